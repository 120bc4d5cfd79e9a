#pragma once

// The texts the editor shows for file failures and name checks; fontconv prints the same.
namespace formats::messages {

inline constexpr char kFileOpenError[] = "File open error!";
inline constexpr char kFileWriteError[] = "File write error!";
inline constexpr char kNotFontTextFile[] = "This file is not a Font File(*.8xfont)!";
inline constexpr char kNotTiFile[] = "This file is not a TI-83 Plus File(*.8xp)!";
inline constexpr char kNotFontProgram[] = "This file is not a Font File(*.8xp)!";
inline constexpr char kNameLength[] = "Please enter 1 to 8 characters.";
inline constexpr char kNameInvalid[] = "Including invalid character(s).\nPlease use [A-Za-z0-9].";
inline constexpr char kNameFirstDigit[] = "The first character must be an alphabet.";

} // namespace formats::messages

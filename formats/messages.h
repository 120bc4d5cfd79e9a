#pragma once

#include <QString>

#include "formats/result.h"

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

// The message for a reader's status (empty for Ok); the reason in the result's detail is not part of it.
QString readMessage(ReadStatus status);

// The message for a writer's status (empty for Ok).
QString writeMessage(WriteStatus status);

// The message followed by the reason, when there is one: "File write error! No space left on device".
QString withReason(const QString& message, const QString& detail);

} // namespace formats::messages

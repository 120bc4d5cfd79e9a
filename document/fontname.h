#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The name of the compiled font program, as every command that makes one takes it: Compile and Send ask
// for it, Compile To takes the file's base name, fontconv takes --name or the base name of a file.
namespace document {

// The question Compile and Send to Calculator ask.
inline constexpr char kFontNamePrompt[] = "Enter the font name(1 to 8 characters).";

struct FontName {
    QString name;     // as given
    QByteArray bytes; // what the program carries (the name's ASCII bytes), when it passed
    QString error;    // why it did not pass; empty when it passed
    bool ok() const { return error.isEmpty(); }
};

// Checked by characters: 1 to 8 of 0-9, A-Z and a-z, not a digit first. A character outside ASCII is one
// character that no check accepts, so "ABCDEFG\u00E9" has 8 characters and an invalid one.
FontName checkFontName(const QString& name);

// fontconv's name: the one given (--name), or else the base name of path, whose failure then also says
// where the name came from.
FontName fontNameFor(const std::optional<QString>& given, const QString& path);

} // namespace document

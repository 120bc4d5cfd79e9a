// The font name every command that makes a program takes: by characters, and where a name taken from a
// file came from.
#include <gtest/gtest.h>

#include "document/fontname.h"

namespace {

TEST(FontName, IsCheckedByCharacters) {
    struct Case {
        const char16_t* name;
        const char* error; // empty: passes
    };
    const Case cases[] = {
        {u"A", ""},
        {u"ABCDEFGH", ""},
        {u"a1b2", ""},
        {u"", "Please enter 1 to 8 characters."},
        {u"ABCDEFGHI", "Please enter 1 to 8 characters."},
        {u"AB CD", "Including invalid character(s).\nPlease use [A-Za-z0-9]."},
        {u"ABCDEFG\u00E9", "Including invalid character(s).\nPlease use [A-Za-z0-9]."},
        {u"1ABC", "The first character must be an alphabet."},
    };
    for (const Case& c : cases) {
        const document::FontName name = document::checkFontName(QString::fromUtf16(c.name));
        EXPECT_EQ(name.error.toStdString(), c.error) << QString::fromUtf16(c.name).toStdString();
        EXPECT_EQ(name.ok(), *c.error == '\0');
        // A name that fails must leave bytes empty, so rejected text cannot reach a program.
        EXPECT_EQ(name.bytes, name.ok() ? QString::fromUtf16(c.name).toLatin1() : QByteArray());
    }
}

TEST(FontName, TakenFromAFileSaysSoWhenItFails) {
    // With no name given, the name is the file's without folder or extension: /tmp/FONTA.8xp gives
    // FONTA.
    EXPECT_TRUE(document::fontNameFor(std::nullopt, QStringLiteral("/tmp/FONTA.8xp")).ok());
    EXPECT_EQ(document::fontNameFor(std::nullopt, QStringLiteral("/tmp/FONTA.8xp")).bytes, "FONTA");
    const document::FontName fromFile =
        document::fontNameFor(std::nullopt, QStringLiteral("/tmp/9lives.8xp"));
    EXPECT_EQ(fromFile.error, QStringLiteral("The first character must be an alphabet. The name comes from "
                                             "/tmp/9lives.8xp; give one with --name."));
    // A name given is checked alone, whatever the file is called.
    EXPECT_TRUE(document::fontNameFor(QStringLiteral("GOOD"), QStringLiteral("/tmp/9lives.8xp")).ok());
    // The given 9x fails although good would pass: there is no fallback to the file, and the
    // message leaves the path out.
    EXPECT_EQ(document::fontNameFor(QStringLiteral("9x"), QStringLiteral("/tmp/good.8xp")).error,
              QStringLiteral("The first character must be an alphabet."));
}

} // namespace

// The shipped default font, data/default.8xfont: its exact bytes and that its shapes fit the names.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "model/charnames.h"
#include "model/glyph.h"

namespace {

struct Loaded {
    model::FontDots dots{};
    std::string error; // empty when every line is " 0 " or " 255 " with CR LF, 8960 of them
};

// Reads the file line by line, accepting only the form the editor writes.
Loaded loadStrict(const std::string& path) {
    Loaded out;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        out.error = "cannot open " + path;
        return out;
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::size_t pos = 0;
    for (int k = 0; k < model::kDotsPerFont; ++k) {
        const std::size_t end = bytes.find("\r\n", pos);
        if (end == std::string::npos) {
            out.error = "line " + std::to_string(k + 1) + " missing or without CR LF";
            return out;
        }
        const std::string_view line(bytes.data() + pos, end - pos);
        if (line != " 0 " && line != " 255 ") {
            out.error = "line " + std::to_string(k + 1) + " is \"" + std::string(line) + "\"";
            return out;
        }
        const int glyph = k / 35, row = k % 35 / 5, column = k % 5;
        out.dots[glyph][row][column] = line == " 0 " ? 1 : 0;
        pos = end + 2;
    }
    if (pos != bytes.size())
        out.error = std::to_string(bytes.size() - pos) + " bytes after line 8960";
    return out;
}

bool isClear(const model::GlyphDots& g) {
    for (const auto& row : g)
        for (auto d : row)
            if (d)
                return false;
    return true;
}

const std::string kFontPath = std::string(FONTEDIT_SOURCE_DIR) + "/data/default.8xfont";

TEST(DefaultFont, IsExactlyTheEditorsWrittenForm) {
    const Loaded font = loadStrict(kFontPath);
    ASSERT_EQ(font.error, "");
}

TEST(DefaultFont, OnlyTheNamelessCharactersAndSpaceAreClear) {
    const Loaded font = loadStrict(kFontPath);
    ASSERT_EQ(font.error, "");
    for (int i = 0; i < model::kGlyphCount; ++i) {
        const std::string_view name = model::kCharNames[i];
        const bool blank = name == "(None)" || name == "(space)";
        EXPECT_EQ(isClear(font.dots[i]), blank) << "character " << i << " \"" << name << "\"";
    }
}

TEST(DefaultFont, DigitsAndLettersAreDistinct) {
    const Loaded font = loadStrict(kFontPath);
    ASSERT_EQ(font.error, "");
    // Within each group, and across them (O against 0, l and I against 1), no two may look alike.
    const std::string groups = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    std::set<model::GlyphDots> seen;
    for (char c : groups) {
        const auto& g = font.dots[static_cast<unsigned char>(c)];
        EXPECT_TRUE(seen.insert(g).second) << "'" << c << "' repeats an earlier shape";
    }
}

TEST(DefaultFont, AccentedLettersDifferFromTheirBaseLetter) {
    const Loaded font = loadStrict(kFontPath);
    ASSERT_EQ(font.error, "");
    // Every name "\"X\" with ..." or "tilde over \"X\"" must not show the bare letter X.
    int checked = 0;
    for (int i = 128; i < model::kGlyphCount; ++i) {
        const std::string_view name = model::kCharNames[i];
        const auto quote = name.find('"');
        if (quote == std::string_view::npos || quote + 2 >= name.size() || name[quote + 2] != '"')
            continue;
        const char base = name[quote + 1];
        if (name.find("with") == std::string_view::npos && name.find("tilde") == std::string_view::npos)
            continue;
        ++checked;
        EXPECT_NE(font.dots[i], font.dots[static_cast<unsigned char>(base)])
            << "character " << i << " " << name;
    }
    EXPECT_GE(checked, 40); // 44 accented letters, the overlined X and Y, the P with circumflex
}

} // namespace

// Wrapping a short text into a few lines of a font within a width, as the
// result panel's reason line is: breaks at spaces, words wider than a line,
// and the ellipsis for what does not fit.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/Font.h"
#include "screens/ingame/WrappedLines.h"

namespace {

// Every character 5 pixels wide and 1 apart: 6 pixels a character, so a
// width of 30 holds five.
Font* EvenFont() {
    Font* font = new Font;
    for (int32_t c = 0; c < 256; c++) font->glyphWidth[c] = 5;
    font->spacing = 1;
    return font;
}

TEST(WrappedLines, BreaksAtSpacesAndEndsWhatDoesNotFitInAnEllipsis) {
    struct Row {
        const char* text;
        int32_t maxLines;
        std::vector<std::string> want;
    };
    const Row rows[] = {
        {"ab cd", 2, {"ab cd"}},
        {"  ab  ", 2, {"ab"}},
        {"", 2, {}},
        {"abc defg hi", 2, {"abc", "de..."}},          // the rest cut, said within the width
        {"abc de fgh", 3, {"abc", "de", "fgh"}},
        {"abcd efghij", 3, {"abcd", "efghi", "j"}},     // a word wider than a line is broken
        {"abcde fghij", 2, {"abcde", "fghij"}},         // the width ends just at a space
        {"ab 1 c", 2, {"ab", "1 c"}},                   // a number keeps its unit
        {"12 abcd", 2, {"12 ab", "cd"}},                // with no other space, where the width ends
        {"a b c d e f g h", 1, {"a..."}},
        {"abcdefghijklmno", 1, {"ab..."}},
        {"abc", 0, {}},
    };
    Font* font = EvenFont();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        char lines[3][kWrappedLineBytes];
        const int32_t n = WrapIntoLines(*font, r.text, 30, lines, r.maxLines);
        std::vector<std::string> got(lines, lines + n);
        EXPECT_EQ(got, r.want);
        for (const std::string& line : got) EXPECT_LE(TextWidth(*font, line.c_str()), 30) << line;
    }
    delete font;
}

// A line holds at most kWrappedLineBytes - 1 characters however wide the room;
// a font too wide for a single character still makes progress.
TEST(WrappedLines, LongLinesAndNarrowRoomsEnd) {
    Font* font = EvenFont();
    const std::string text(1000, 'x');
    char lines[2][kWrappedLineBytes];
    ASSERT_EQ(WrapIntoLines(*font, text.c_str(), 1 << 20, lines, 2), 2);
    EXPECT_EQ(std::string(lines[0]), std::string(kWrappedLineBytes - 1, 'x'));
    EXPECT_EQ(std::string(lines[1]).size(), (size_t)kWrappedLineBytes - 1);
    EXPECT_EQ(std::string(lines[1]).substr(kWrappedLineBytes - 4), "...");

    EXPECT_EQ(WrapIntoLines(*font, "abc", 3, lines, 2), 2);
    EXPECT_STREQ(lines[0], "a");
    EXPECT_STREQ(lines[1], "...");
    EXPECT_EQ(WrapIntoLines(*font, nullptr, 30, lines, 2), 0);
    delete font;
}

}  // namespace

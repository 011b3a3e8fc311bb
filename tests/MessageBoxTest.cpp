// The message box: lines cut at line feeds, spaces and after 20 characters,
// pages by the box height, the end of the text, and drawing kept on the surface.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/Game.h"
#include "graphics/Bitmap.h"
#include "graphics/Font.h"
#include "graphics/Surface.h"
#include "screens/ingame/MessageBox.h"
#include "tests/ScratchDirectory.h"

namespace {

using Page = std::vector<std::string>;

// Builds a game whose 320 x 240 surface draws into pixels, and a font with widths set by hand, so
// line breaks can be worked out with plain sums. Setup gets the address of the vector's storage,
// so pixels must not be resized while the game lives.
class MessageBoxTest : public ::testing::Test {
protected:
    MessageBoxTest() : pixels(320 * 240 + kGuard, kGuardPixel) {
        game = new Game;
        game->SetBaseDirectory(dir.Path().c_str());
        game->surface->Setup(320, 240, pixels.data(), 5, 6, 5);
        // Only the visible area is cleared; the rows behind it keep the guard value, which shows
        // up a write past the end of the surface.
        for (int32_t i = 0; i < 320 * 240; i++) pixels[i] = 0;
        // Every glyph 5 wide plus spacing 1, so the first i + 1 characters
        // measure 6 (i + 1); a cell 16 high gives lines 18 apart.
        font = new Font;
        for (uint8_t& w : font->glyphWidth) w = 5;
        font->spacing = 1;
        font->cellWidth = 5;
        font->cellHeight = 16;
    }
    ~MessageBoxTest() override {
        delete font;
        delete game;
    }

    // Copies the current page out of the box. An empty line becomes an empty string, so it still
    // counts when pages are compared.
    static Page Lines(const MessageBox& box) {
        Page page;
        for (int32_t k = 0; k < box.lineCount; k++) page.push_back(std::string(box.lineStart[k], box.lineLength[k]));
        return page;
    }

    static constexpr int32_t kGuard = 320 * 4;
    static constexpr uint16_t kGuardPixel = 0x1234;
    ScratchDirectory dir;
    std::vector<uint16_t> pixels;
    Game* game = nullptr;
    Font* font = nullptr;
};

struct PagingCase {
    const char* name;
    const char* text;
    int32_t width;
    int32_t height;
    std::vector<Page> pages;   // atEnd is expected on the last page only
};

// The height sets the lines per page: 54 / 18 = 3, 132 / 18 = 7 with the rest dropped, and 20 at
// most. The width sets how far a break is looked for: nine characters measure 54, ten measure 60
// and reach the width. In "one two three four" the spaces at 3 and 7 are in reach and the last one
// wins, so "one two" is the first line.
TEST_F(MessageBoxTest, PagesFollowLineFeedsSpacesAndTheTwentyCharacterCut) {
    // Width 60: characters 0 to 8 are looked at, so a space among them cuts.
    const PagingCase cases[] = {
        {"empty text", "", 60, 54, {{""}}},
        {"short text", "hello", 60, 54, {{"hello"}}},
        {"cut at the last space within the width", "one two three four", 60, 54, {{"one two", "three", "four"}}},
        {"ends exactly on the page's last line", "a\nb\nc", 60, 54, {{"a", "b", "c"}}},
        {"two line feeds give an empty line", "a\n\nb", 60, 54, {{"a", "", "b"}}},
        {"a line feed first gives an empty first line", "\nx", 60, 54, {{"", "x"}}},
        {"line feed first on the second page", "a\nb\nc\n\nd", 60, 54, {{"a", "b", "c"}, {"", "d"}}},
        {"more lines than a page", "a\nb\nc\nd", 60, 54, {{"a", "b", "c"}, {"d"}}},
        {"a final line feed leaves an empty last page", "a\nb\nc\n", 60, 54, {{"a", "b", "c"}, {""}}},
        {"a word wider than the box runs 20 characters; the 21st is skipped", "abcdefghijklmnopqrstuvwxyz", 60,
         54, {{"abcdefghijklmnopqrst", "vwxyz"}}},
        {"the 20-character cut runs past a line feed", "abcdefghijk\nlmnopqrstuvwxyz", 60, 54,
         {{"abcdefghijk\nlmnopqrs", "uvwxyz"}}},
        {"a long word stopped by the end of the text ends there", "abcdefghijkl", 60, 54, {{"abcdefghijkl"}}},
        {"a long word ending on character 20 ends the text", "abcdefghijklmnopqrst", 60, 54,
         {{"abcdefghijklmnopqrst"}}},
        {"a space past the width does not cut", "abcdefghij klm", 60, 54, {{"abcdefghij klm"}}},
        {"a space on the last character within the width cuts", "abcdefgh ijk", 60, 54, {{"abcdefgh", "ijk"}}},
        {"a space on the character that reaches the width does not", "abcdefghi jk", 60, 54, {{"abcdefghi jk"}}},
        {"a 132-pixel box holds 7 lines", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10", 200, 132,
         {{"1", "2", "3", "4", "5", "6", "7"}, {"8", "9", "10"}}},
        {"a box taller than 20 lines holds 20", "a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\nl\nm\nn\no\np\nq\nr\ns\nt\nu\nv",
         60, 1000,
         {{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t"},
          {"u", "v"}}},
    };
    for (const PagingCase& c : cases) {
        SCOPED_TRACE(c.name);
        MessageBox* box = new MessageBox(game, font, c.text, 10, 20, c.width, c.height);
        for (size_t p = 0; p < c.pages.size(); p++) {
            SCOPED_TRACE("page " + std::to_string(p));
            EXPECT_EQ(Lines(*box), c.pages[p]);
            EXPECT_EQ(box->IsAtEnd(), p + 1 == c.pages.size());
            box->NextPage();
        }
        delete box;
    }
}

// The text fills the page exactly, three lines in a box three lines high, so the end must be known
// without a further empty page. A box that moved on regardless would show other lines.
TEST_F(MessageBoxTest, NextPageAtTheEndChangesNothing) {
    const char* text = "a\nb\nc";
    MessageBox* box = new MessageBox(game, font, text, 0, 0, 60, 54);
    ASSERT_TRUE(box->IsAtEnd());
    box->NextPage();
    EXPECT_EQ(box->text, text);
    EXPECT_EQ(Lines(*box), (Page{"a", "b", "c"}));
    EXPECT_TRUE(box->IsAtEnd());
    delete box;
}

TEST_F(MessageBoxTest, LinesAreDrawnTwoPixelsInAndEighteenApartClippedToTheSurface) {
    // A strip of one solid cell: every printable character draws a 5 x 16 block.
    Bitmap* strip = new Bitmap(game->surface);
    ASSERT_TRUE(strip->CreateBlank(5, 16));
    for (int32_t y = 0; y < 16; y++)
        for (int32_t x = 0; x < 5; x++) strip->SetPixel(x, y, 1);
    strip->palette[1] = 0xFFFF;
    font->strip = strip;

    // Two lines from (302, 222): the first runs off the right edge, the
    // second lies wholly below the surface.
    const char* text = "abcdefghijklmnopqrst\nxyz";
    // The height of 40 has room for 40 / 18 = 2 lines, and the twenty letters measure 120, far
    // below the width of 1000.
    MessageBox* box = new MessageBox(game, font, text, 300, 220, 1000, 40);
    ASSERT_EQ(Lines(*box), (Page{"abcdefghijklmnopqrst", "xyz"}));
    box->Draw();
    delete box;

    for (int32_t y = 0; y < 240; y++) {
        for (int32_t x = 0; x < 320; x++) {
            // Glyphs start at 302, 308 and 314; a fourth would start at 320, off the surface. That
            // leaves three blocks of five columns in rows 222 to 237. A glyph wrapped round the
            // right edge would show as ink at the left of a following row.
            bool inked = y >= 222 && y < 238 && x >= 302 && (x - 302) % 6 < 5;
            ASSERT_EQ(pixels[y * 320 + x], inked ? 0xFFFF : 0) << x << "," << y;
        }
    }
    // The second line starts at 222 + 18 = 240, the first guard row, so drawing it unclipped would
    // change these values.
    for (int32_t i = 320 * 240; i < (int32_t)pixels.size(); i++) ASSERT_EQ(pixels[i], kGuardPixel);
}

// A missing font or a null text gives no lines at all, unlike the empty text, which gives one
// empty line. Without a font the box counts as finished at once, and paging and drawing must still
// be possible.
TEST_F(MessageBoxTest, NoFontOrNoTextLaysOutNothing) {
    MessageBox* noFont = new MessageBox(game, nullptr, "text", 0, 0, 60, 54);
    EXPECT_EQ(noFont->lineCount, 0);
    EXPECT_TRUE(noFont->IsAtEnd());
    noFont->NextPage();
    noFont->Draw();
    delete noFont;
    MessageBox* noText = new MessageBox(game, font, nullptr, 0, 0, 60, 54);
    EXPECT_EQ(noText->lineCount, 0);
    delete noText;
}

}  // namespace

// Fonts: glyph measuring, text widths, drawing, outlined fonts, a strip that
// does not load, and the game's own four fonts from the built data.
#include "graphics/Font.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/Game.h"
#include "graphics/Bitmap.h"
#include "graphics/BtmWriter.h"
#include "graphics/Surface.h"
#include "platform/Screenshot.h"
#include "tests/Canvas.h"
#include "tests/ScratchDirectory.h"

namespace {

const uint16_t kRed = 0xF800;
const uint16_t kGreen = 0x07E0;
const uint16_t kBackground = 0x1234;

// A strip of four 6 x 4 cells for "ABCD" (one spare row below the cells):
//   A: pixels at (0, 0) red and (1, 1) green -> width 2
//   B: its only pixel in column 4            -> width 5
//   C: empty within the cell rows; a pixel in the spare row does not count
//   D: a pixel in its last column and last row -> width 6
// Palette: 1 red, 2 green, 3 and up black (3 is the first black entry).
class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        game = new Game;
        game->SetBaseDirectory(dir.Path().c_str());
        Bitmap strip(canvas.surface);
        ASSERT_TRUE(strip.CreateBlank(24, 5));
        strip.palette[1] = kRed;
        strip.palette[2] = kGreen;
        strip.SetPixel(0, 0, 1);
        strip.SetPixel(1, 1, 2);
        strip.SetPixel(6 + 4, 2, 1);
        strip.SetPixel(12 + 2, 4, 1);
        strip.SetPixel(18 + 5, 3, 2);
        ASSERT_TRUE(SaveBtm(strip, game, "Strip.btm"));
        font = LoadFont(game, canvas.surface, "Strip.tga", "ABCD", 6, 4);
        ASSERT_NE(font, nullptr);
        outlined = MakeOutlinedFont(*font);
        ASSERT_NE(outlined, nullptr);
    }
    void TearDown() override {
        delete outlined;
        delete font;
        delete game;
        EXPECT_TRUE(canvas.GuardsIntact());
    }

    // The picture of one text drawn alone on a fresh background.
    std::vector<uint16_t> Drawn(const Font& f, const char* text, int32_t x, int32_t y) {
        canvas.Fill(kBackground);
        DrawText(f, text, x, y);
        return canvas.Pixels();
    }

    ScratchDirectory dir;
    Canvas canvas{40, 20, kBackground};
    Game* game = nullptr;
    Font* font = nullptr;
    Font* outlined = nullptr;
};

TEST_F(FontTest, LoadMeasuresEveryCodeFromItsCell) {
    EXPECT_EQ(font->cellWidth, 6);
    EXPECT_EQ(font->cellHeight, 4);
    EXPECT_EQ(font->spacing, 1);
    struct Case { int32_t code; int32_t glyph; int32_t width; };
    const Case cases[] = {
        {'A', 0, 2}, {'B', 1, 5}, {'C', 2, 0}, {'D', 3, 6},
        {'*', 0, 2},                                 // not in the set: the first cell
        {255, 0, 2},                                 // past the index table: as a character not in the set
        {0, 0, 6}, {10, 0, 6}, {' ', 0, 6}, {'!', 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(font->GlyphOf((uint8_t)c.code), c.glyph);
        EXPECT_EQ(font->glyphWidth[c.code], c.width);
    }
}

TEST_F(FontTest, TextWidthsIncludeTheSpacingAfterEveryCharacter) {
    struct Case { const char* text; int32_t width; };
    const Case cases[] = {
        {"", 0}, {"AB", 2 + 1 + 5 + 1}, {"C", 1}, {" ", 7}, {"*", 3}, {"AB D", 3 + 6 + 7 + 7},
    };
    for (const Case& c : cases) EXPECT_EQ(TextWidth(*font, c.text), c.width) << c.text;
    EXPECT_EQ(TextWidth(*font, nullptr), 0);

    struct Prefix { int32_t count; int32_t width; };
    const Prefix prefixes[] = {{-1, 0}, {0, 3}, {1, 9}, {2, 16}, {50, 16}};
    for (const Prefix& p : prefixes) EXPECT_EQ(TextWidthPrefix(*font, "ABD", p.count), p.width) << p.count;
}

TEST_F(FontTest, DrawTextPlacesGlyphsAtTheirAdvances) {
    Drawn(*font, "AB", 3, 5);
    EXPECT_EQ(canvas.At(3, 5), kRed);     // A (0, 0)
    EXPECT_EQ(canvas.At(4, 6), kGreen);   // A (1, 1)
    EXPECT_EQ(canvas.At(6 + 4, 7), kRed); // B drawn from x 3 + 2 + 1
    int32_t changed = 0;
    for (uint16_t p : canvas.Pixels()) changed += p != kBackground;
    EXPECT_EQ(changed, 3);

    // A character outside the set draws as A; spaces and empty cells only advance.
    EXPECT_EQ(Drawn(*font, "*", 3, 5), Drawn(*font, "A", 3, 5));
    EXPECT_EQ(Drawn(*font, " A", 3, 5), Drawn(*font, "A", 10, 5));
    EXPECT_EQ(Drawn(*font, "CA", 3, 5), Drawn(*font, "A", 4, 5));
    EXPECT_EQ(Drawn(*font, "\xFF", 3, 5), Drawn(*font, "A", 3, 5));

    // The spare row below the cell height is never drawn.
    EXPECT_EQ(Drawn(*font, "C", 0, 0), std::vector<uint16_t>(40 * 20, kBackground));
}

TEST_F(FontTest, VariantsCountTintAndCentre) {
    std::vector<uint16_t> ab = Drawn(*font, "AB", 3, 5);
    canvas.Fill(kBackground);
    DrawTextCount(*font, "ABD", 3, 5, 2);
    EXPECT_EQ(canvas.Pixels(), ab);
    canvas.Fill(kBackground);
    DrawTextCount(*font, "AB", 3, 5, 7);   // more than the text holds
    EXPECT_EQ(canvas.Pixels(), ab);
    canvas.Fill(kBackground);
    DrawTextCount(*font, "AB", 3, 5, 0);
    EXPECT_EQ(canvas.Pixels(), std::vector<uint16_t>(40 * 20, kBackground));

    // "AB" is 9 wide: centred on 20 it starts at 20 - 4.
    std::vector<uint16_t> moved = Drawn(*font, "AB", 16, 5);
    canvas.Fill(kBackground);
    DrawTextCentred(*font, "AB", 20, 5);
    EXPECT_EQ(canvas.Pixels(), moved);

    canvas.Fill(kBackground);
    DrawTextTinted(*font, "A", 3, 5, 0x001F | 0x0700);
    EXPECT_EQ(canvas.At(3, 5), kRed & 0x071F);
    EXPECT_EQ(canvas.At(4, 6), kGreen & 0x071F);
    canvas.Fill(kBackground);
    DrawTextCentredTinted(*font, "AB", 20, 5, 0xFFFF);
    EXPECT_EQ(canvas.Pixels(), moved);
}

TEST_F(FontTest, TextPastTheSurfaceEdgesIsClipped) {
    for (int32_t x : {-30, -5, 35, 38, 1000}) {
        for (int32_t y : {-3, 17, 500}) {
            canvas.Fill(kBackground);
            DrawText(*font, "ABDABD", x, y);
            DrawText(*outlined, "ABDABD", x, y);
        }
    }
    EXPECT_TRUE(canvas.GuardsIntact());
    Drawn(*font, "D", 36, 17);   // D's pixel (5, 3) lands on (41, 20): outside
    int32_t changed = 0;
    for (uint16_t p : canvas.Pixels()) changed += p != kBackground;
    EXPECT_EQ(changed, 0);
}

TEST_F(FontTest, OutlinedFontKeepsAdvancesAndRingsEveryGlyph) {
    EXPECT_EQ(outlined->cellWidth, 8);
    EXPECT_EQ(outlined->cellHeight, 6);
    EXPECT_EQ(outlined->spacing, -1);
    ASSERT_NE(outlined->strip, nullptr);
    EXPECT_EQ(outlined->strip->width, 24 + 2 * 4);
    EXPECT_EQ(outlined->strip->height, 5 + 2);
    EXPECT_EQ(outlined->strip->GetPixel(1, 0), 3);   // first black palette entry, never 0
    for (const char* text : {"", "AB", "C", " ", "*", "AB D", "\xFF"}) {
        EXPECT_EQ(TextWidth(*outlined, text), TextWidth(*font, text)) << text;
    }
    for (int32_t c = 0; c < 256; c++) EXPECT_EQ(outlined->glyphWidth[c], font->glyphWidth[c] + 2) << c;

    // Each glyph drawn alone: the outlined picture is the source picture moved
    // one right and one down, plus black at its four-neighbours (not diagonals).
    const int32_t w = canvas.width, h = canvas.height;
    for (const char* text : {"A", "B", "D", "C"}) {
        SCOPED_TRACE(text);
        std::vector<uint16_t> plain = Drawn(*font, text, 10, 6);
        std::vector<uint16_t> ringed = Drawn(*outlined, text, 10, 6);
        auto glyph = [&](int32_t x, int32_t y) {
            return x >= 0 && y >= 0 && x < w && y < h && plain[(size_t)y * w + x] != kBackground;
        };
        for (int32_t y = 1; y < h; y++) {
            for (int32_t x = 1; x < w; x++) {
                uint16_t want = kBackground;
                if (glyph(x - 1, y - 1)) {
                    want = plain[(size_t)(y - 1) * w + x - 1];
                } else if (glyph(x - 2, y - 1) || glyph(x, y - 1) || glyph(x - 1, y - 2) || glyph(x - 1, y)) {
                    want = 0;
                }
                EXPECT_EQ(ringed[(size_t)y * w + x], want) << x << "," << y;
            }
        }
    }
}

TEST_F(FontTest, OutlineFallsBackToIndex255WithoutABlackEntry) {
    Bitmap strip(canvas.surface);
    ASSERT_TRUE(strip.CreateBlank(6, 4));
    for (int32_t i = 0; i < 256; i++) strip.palette[i] = (uint16_t)(i + 1);
    strip.SetPixel(0, 0, 1);
    ASSERT_TRUE(SaveBtm(strip, game, "Bright.btm"));
    Font* bright = LoadFont(game, canvas.surface, "Bright.tga", "A", 6, 4);
    ASSERT_NE(bright, nullptr);
    Font* ringed = MakeOutlinedFont(*bright);
    ASSERT_NE(ringed, nullptr);
    ASSERT_NE(ringed->strip, nullptr);
    EXPECT_EQ(ringed->strip->GetPixel(1, 0), 255);
    EXPECT_EQ(ringed->strip->GetPixel(1, 1), 1);
    delete ringed;
    delete bright;
}

TEST_F(FontTest, MissingStripMeasuresZeroAndDrawsNothing) {
    Font* missing = LoadFont(game, canvas.surface, "Nowhere.tga", "ABCD", 6, 4);
    ASSERT_NE(missing, nullptr);
    Font* ringed = MakeOutlinedFont(*missing);
    ASSERT_NE(ringed, nullptr);
    EXPECT_EQ(missing->glyphWidth['A'], 0);
    EXPECT_EQ(missing->glyphWidth[' '], 6);   // blanks do not depend on the strip
    EXPECT_EQ(TextWidth(*missing, "AB"), 2);
    EXPECT_EQ(TextWidth(*ringed, "AB"), 2);
    const std::vector<uint16_t> blank(40 * 20, kBackground);
    EXPECT_EQ(Drawn(*missing, "ABCD", 2, 2), blank);
    EXPECT_EQ(Drawn(*ringed, "ABCD", 2, 2), blank);
    delete ringed;
    delete missing;
}

// The game's own fonts from the built data: the sizes the strips are made at,
// every character of the set measured, a line drawn in each font.
TEST(GameFontsTest, InitCreatesTheFourFontsFromTheBuiltStrips) {
    const std::string data = BEAMSET_BINARY_DIR "/data";
    const uint16_t kSky = 0x4B3A;   // a mid blue, so the black outlines show in the picture
    std::vector<uint16_t> pixels(320 * 240, kSky);
    Game* game = new Game;
    game->SetBaseDirectory(data.c_str());
    game->surface->Setup(320, 240, pixels.data(), 5, 6, 5);
    game->Init();
    std::fill(pixels.begin(), pixels.end(), (uint16_t)kSky);   // over the surface's start-up pattern

    struct Expected { int32_t cellWidth, cellHeight, spacing, stripWidth, stripHeight; };
    const Expected expected[4] = {
        {9, 16, 1, 96 * 9, 16}, {8, 12, 1, 96 * 8, 13}, {11, 18, -1, 96 * 11, 18}, {10, 14, -1, 96 * 10, 15},
    };
    const char* line = "Beamset 0123 \xE0\xE9\xC9\xFC\xDF\xE7\xE1\xFA\xF3\xF1\xE4\xF6";
    for (int32_t i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        const Font* f = game->fonts[i];
        ASSERT_NE(f, nullptr);
        ASSERT_NE(f->strip, nullptr);
        ASSERT_FALSE(f->strip->IsEmpty()) << "build the data target first (scripts/make-data.sh)";
        EXPECT_EQ(f->cellWidth, expected[i].cellWidth);
        EXPECT_EQ(f->cellHeight, expected[i].cellHeight);
        EXPECT_EQ(f->spacing, expected[i].spacing);
        EXPECT_EQ(f->strip->width, expected[i].stripWidth);
        EXPECT_EQ(f->strip->height, expected[i].stripHeight);
        for (int32_t g = 0; g < 96; g++) {
            uint8_t c = (uint8_t)"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz.,;:_()/\\!?\xA3$%@+-='<>#0123456789"
                                 "\xE0\xE9\xC9\xFC\xDF\xE7\xE1\xFA\xF3\xF1\xE4\xF6"[g];
            EXPECT_EQ(f->GlyphOf(c), g);
            EXPECT_GT(f->glyphWidth[c], i < 2 ? 0 : 2) << (int)c;
            EXPECT_LE(f->glyphWidth[c], f->cellWidth) << (int)c;
        }
        EXPECT_EQ(TextWidth(*f, line), TextWidth(*game->fonts[i & 1], line));

        int32_t y = 10 + 24 * i;
        DrawTextTinted(*f, line, 10, y, 0xFFFF);
        int32_t changed = 0, outside = 0;
        int32_t right = 10 + TextWidth(*f, line) + 2;
        for (int32_t py = y - 2; py < y + f->cellHeight + 2; py++) {
            for (int32_t px = 0; px < 320; px++) {
                if (pixels[(size_t)py * 320 + px] == kSky) continue;
                bool inside = px >= 10 && px < right && py >= y && py < y + f->cellHeight;
                (inside ? changed : outside)++;
            }
        }
        EXPECT_GT(changed, 100);
        EXPECT_EQ(outside, 0);
    }
    const char* shot = std::getenv("BEAMSET_FONT_SHOT");   // for looking at the picture by hand
    if (shot) WritePng(shot, pixels.data(), 320, 240, 640);
    delete game;
}

}  // namespace

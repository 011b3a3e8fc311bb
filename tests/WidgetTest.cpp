// The widget kinds: both hit tests, label layout by alignment, the three-slice
// button, disabled images, refetching texts after a language change, and taps
// reaching a screen's OnCommand through the screen manager.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/TextTable.h"
#include "game/Game.h"
#include "graphics/Bitmap.h"
#include "graphics/Font.h"
#include "graphics/Surface.h"
#include "tests/ScratchDirectory.h"
#include "ui/ColourBox.h"
#include "ui/ImageWidget.h"
#include "ui/NumberLabel.h"
#include "ui/Panel.h"
#include "ui/Screen.h"
#include "ui/ScreenManager.h"
#include "ui/TextButton.h"
#include "ui/TextLabel.h"

namespace {

struct Command {
    int32_t id;
    Widget* sender;
    int32_t x, y;
};

// A screen that records the commands its widgets send.
class CommandScreen : public Screen {
public:
    explicit CommandScreen(Game* game) : Screen(game) {}
    void OnCommand(int32_t id, Widget* sender, int32_t x, int32_t y) override {
        commands.push_back(Command{id, sender, x, y});
    }
    std::vector<Command> commands;
};

const uint16_t kBackground = 0xFFFF;

class WidgetTest : public ::testing::Test {
protected:
    WidgetTest() : pixels(320 * 240, kBackground) {
        game = new Game;
        // A scratch base directory: no art or texts unless a test writes them.
        game->SetBaseDirectory(dir.Path().c_str());
        game->surface->Setup(320, 240, pixels.data(), 5, 6, 5);
        std::fill(pixels.begin(), pixels.end(), kBackground);   // over the start-up pattern
        // Every glyph 5 wide plus spacing 1, 10 rows high; 'i' is 2 wide. No strip, so
        // nothing is drawn, but every text measures.
        font = new Font;
        for (uint8_t& w : font->glyphWidth) w = 5;
        font->glyphWidth[static_cast<uint8_t>('i')] = 2;
        font->spacing = 1;
        font->cellHeight = 10;
        game->fonts[0] = font;
        screen = new CommandScreen(game);
    }
    ~WidgetTest() override {
        delete screen;
        delete game;
    }

    uint16_t Pixel(int32_t x, int32_t y) const { return pixels[y * 320 + x]; }

    ScratchDirectory dir;
    std::vector<uint16_t> pixels;
    Game* game = nullptr;
    Font* font = nullptr;   // owned by the game
    CommandScreen* screen = nullptr;
};

// A w x h bitmap all of colour index 1, whose palette entry is colour.
Bitmap* SolidBitmap(Surface* surface, int32_t w, int32_t h, uint16_t colour) {
    Bitmap* b = new Bitmap(surface);
    b->CreateBlank(w, h);
    for (int32_t y = 0; y < h; y++)
        for (int32_t x = 0; x < w; x++) b->SetPixel(x, y, 1);
    b->palette[1] = colour;
    return b;
}

TEST_F(WidgetTest, HitTestsExactAndWithMargin) {
    // Every widget covers (20, 30) to (29, 39) on a screen whose origin is (100, 50).
    screen->originX = 100;
    screen->originY = 50;
    Bitmap* art = SolidBitmap(game->surface, 10, 10, 0xF800);
    ImageWidget image(7, art, 20, 30, 0, 0, 10, 10);
    ImageWidget inertImage(-1, art, 20, 30, 0, 0, 10, 10);
    ImageWidget disabledImage(7, art, 20, 30, 0, false);
    ColourBox box(7, 0x001F, 20, 30, 10, 10);
    Panel panel(7, 20, 30, 10, 10, true);
    // Two glyphs are 12 wide: the labels are narrowed to the same rectangle.
    TextLabel label(game, 7, font, 255, 255, 255, "ab", 20, 30, 1);
    label.width = 10;
    TextLabel inertLabel(game, -1, font, 255, 255, 255, "ab", 20, 30, 1);
    inertLabel.width = 10;
    inertLabel.enabled = 0;

    struct Case {
        const char* name;
        Widget* widget;
        bool margin;     // the 2-pixel margin test
        bool sends;      // whether a taken tap reaches OnCommand
        bool takes;      // false: the widget never takes a tap
    } kinds[] = {
        {"image", &image, false, true, true},
        {"image with id -1", &inertImage, false, false, false},
        {"disabled image", &disabledImage, false, false, true},
        {"colour box", &box, false, true, true},
        {"panel", &panel, false, true, true},
        {"label", &label, true, true, true},
        {"disabled label with id -1", &inertLabel, true, true, true},
    };
    struct Point {
        int32_t x, y;
        bool inside, insideMargin;
    } points[] = {
        {120, 80, true, true},     // top-left corner
        {129, 89, true, true},     // bottom-right pixel
        {130, 85, false, true},    // right edge x + width
        {125, 90, false, true},    // bottom edge y + height
        {118, 78, false, true},    // the margin's top-left corner
        {131, 91, false, true},    // the margin's last pixel
        {117, 85, false, false},   // just past the margin on the left
        {132, 85, false, false},   // and on the right
        {125, 77, false, false},   // above
        {125, 92, false, false},   // below
    };
    for (const Case& c : kinds) {
        for (const Point& p : points) {
            screen->commands.clear();
            bool within = c.margin ? p.insideMargin : p.inside;
            bool taken = c.widget->StylusDown(screen, p.x, p.y);
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(p.x) + "," + std::to_string(p.y));
            EXPECT_EQ(taken, within && c.takes);
            if (taken && c.sends) {
                ASSERT_EQ(screen->commands.size(), 1u);
                EXPECT_EQ(screen->commands[0].id, c.widget->id);
                EXPECT_EQ(screen->commands[0].sender, c.widget);
                // Relative to the widget's top-left corner, negative in the margin.
                EXPECT_EQ(screen->commands[0].x, p.x - 120);
                EXPECT_EQ(screen->commands[0].y, p.y - 80);
            } else {
                EXPECT_TRUE(screen->commands.empty());
            }
        }
    }
    delete art;
}

TEST_F(WidgetTest, LabelsArePlacedByAlignmentAroundTheirAnchor) {
    // "abc" is 18 wide and 10 high; "abi" is 15 wide, so the halves round down.
    struct Case {
        const char* text;
        int32_t alignment;
        int32_t x, y;
    } cases[] = {
        {"abc", 1, 100, 50}, {"abc", 2, 82, 50}, {"abc", 3, 91, 50}, {"abc", 4, 91, 45},
        {"abi", 3, 93, 50},  {"abi", 4, 93, 45}, {"abc", 0, 100, 50}, {"abc", 7, 100, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " alignment " + std::to_string(c.alignment));
        TextLabel label(game, 1, font, 0, 0, 0, c.text, 100, 50, c.alignment);
        EXPECT_EQ(label.x, c.x);
        EXPECT_EQ(label.y, c.y);
        EXPECT_EQ(label.width, TextWidth(*font, c.text));
        EXPECT_EQ(label.height, 10);
        EXPECT_EQ(label.length, 3);
        EXPECT_EQ(label.textId, 0);
    }
}

TEST_F(WidgetTest, LabelLengthStopsAt255Characters) {
    std::string longText(300, 'a');
    TextLabel label(game, 1, font, 0, 0, 0, longText.c_str(), 0, 0, 1);
    EXPECT_EQ(label.length, 255);
    // The width measures the whole text: only the length is capped.
    EXPECT_EQ(label.width, 300 * 6);
}

TEST_F(WidgetTest, NumberLabelsFormatAndAlign) {
    struct Case {
        int32_t value;
        int32_t alignment;
        const char* text;
        int32_t x;
    } cases[] = {
        {0, 1, "0", 100},
        {-5, 2, "-5", 88},   // ends exactly at its anchor
        {1234, 3, "1234", 88},
        {-2147483647 - 1, 1, "-2147483648", 100},
        {INT32_MAX, 2, "2147483647", 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        NumberLabel label(3, font, 10, 20, 30, c.value, 100, 50, c.alignment);
        EXPECT_STREQ(label.text, c.text);
        EXPECT_EQ(label.value, c.value);
        EXPECT_EQ(label.length, static_cast<int32_t>(std::string(c.text).size()));
        EXPECT_EQ(label.x, c.x);
        if (c.alignment == 2) {
            EXPECT_EQ(label.x + label.width, 100);
        }
    }
    // The short constructor aligns top-left; a new value lays it out anew.
    NumberLabel label(3, font, 0, 0, 0, 7, 100, 50);
    EXPECT_EQ(label.alignment, 1);
    EXPECT_EQ(label.width, 6);
    label.SetValue(-10);
    EXPECT_STREQ(label.text, "-10");
    EXPECT_EQ(label.width, 18);
}

TEST_F(WidgetTest, TextButtonLayout) {
    const char* texts = "100 abi\r\n";
    dir.Write("t.dat", texts);
    game->texts->LoadFile("t.dat");
    screen->originX = 40;   // moves the art, not the text
    TextButton button(game, 9, 255, 0, 0, 100, 160, 200, 81);
    EXPECT_EQ(button.x, 160 - 40);
    EXPECT_EQ(button.y, 200);
    EXPECT_EQ(button.width, 81);
    EXPECT_EQ(button.height, 22);
    EXPECT_STREQ(button.text, "abi");
    EXPECT_EQ(button.font, font);
    EXPECT_EQ(button.alignment, 3);
    EXPECT_EQ(button.textId, 0);
    EXPECT_EQ(button.colour, game->surface->PackColour(255, 0, 0));
    // The text is 15 wide: (-15) >> 1 is -8, one more than -(15 >> 1).
    EXPECT_EQ(button.textX, 152);
    EXPECT_EQ(button.textY, 203);

    // Margin hit test, relative point from the button's own corner (origin added).
    EXPECT_TRUE(button.StylusDown(screen, 40 + 120 - 2, 200 + 21 + 2));
    ASSERT_EQ(screen->commands.size(), 1u);
    EXPECT_EQ(screen->commands[0].x, -2);
    EXPECT_EQ(screen->commands[0].y, 23);
    EXPECT_FALSE(button.StylusDown(screen, 40 + 120 + 81 + 2, 210));
}

// Art whose pixel at column c is palette index c + 1, drawn with colour c + 1,
// so every drawn pixel names the art column it came from.
TEST_F(WidgetTest, TextButtonArtIsDrawnInThreeSlices) {
    const int32_t artWidth = 90;
    Bitmap* art = new Bitmap(game->surface);
    ASSERT_TRUE(art->CreateBlank(artWidth, 22));
    for (int32_t y = 0; y < 22; y++)
        for (int32_t x = 0; x < artWidth; x++) art->SetPixel(x, y, static_cast<uint8_t>(x + 1));
    for (int32_t i = 0; i < 256; i++) art->palette[i] = static_cast<uint16_t>(i);

    // Runs of (button column, art column, length); the right cap is the art's last 8 columns.
    struct Run {
        int32_t column, source, length;
    };
    struct Case {
        int32_t width;
        std::vector<Run> runs;
    } cases[] = {
        {71, {{0, 0, 8}, {8, 8, 55}, {63, 82, 8}}},                         // one whole tile
        {126, {{0, 0, 8}, {8, 8, 55}, {63, 8, 55}, {118, 82, 8}}},          // two whole tiles
        {100, {{0, 0, 8}, {8, 8, 55}, {63, 8, 29}, {92, 82, 8}}},           // the last tile cut
        {20, {{0, 0, 8}, {8, 8, 4}, {12, 82, 8}}},
        {16, {{0, 0, 8}, {8, 82, 8}}},                                      // caps only
        {12, {{0, 0, 4}, {4, 82, 8}}},                                      // caps overlap
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("width " + std::to_string(c.width));
        std::fill(pixels.begin(), pixels.end(), kBackground);
        DrawButtonArt(*art, 30, 100, c.width);
        std::vector<uint16_t> expected(c.width + 2, kBackground);
        for (const Run& r : c.runs)
            for (int32_t i = 0; i < r.length; i++) expected[1 + r.column + i] = static_cast<uint16_t>(r.source + i + 1);
        for (int32_t row : {100, 121}) {
            std::vector<uint16_t> drawn(pixels.begin() + row * 320 + 29, pixels.begin() + row * 320 + 31 + c.width);
            EXPECT_EQ(drawn, expected) << "row " << row;
        }
        EXPECT_EQ(Pixel(40, 99), kBackground);
        EXPECT_EQ(Pixel(40, 122), kBackground);
    }

    // Through the widget: the manager's art at the button's place plus the screen's origin.
    game->screens->Push(screen);
    delete game->screens->buttonArt;
    game->screens->buttonArt = art;
    screen->originX = 10;
    screen->originY = 5;
    std::fill(pixels.begin(), pixels.end(), kBackground);
    TextButton button(game, 1, 0, 0, 0, 100, 100, 50, 71);
    button.Draw(screen);
    EXPECT_EQ(Pixel(10 + 65 - 1, 55), kBackground);
    EXPECT_EQ(Pixel(10 + 65, 55), 1);
    EXPECT_EQ(Pixel(10 + 65 + 70, 55 + 21), artWidth);
    screen = nullptr;   // the manager owns it now, and the art with it
}

TEST_F(WidgetTest, ImagesDrawTintedOrDimmedAndSkipIndexZero) {
    Bitmap* art = SolidBitmap(game->surface, 4, 3, 0xF81F);
    art->SetPixel(3, 2, 0);   // transparent
    screen->originX = 100;
    screen->originY = 100;
    ImageWidget shown(1, art, 10, 20, 0, true);
    shown.colourMask = 0xFFE0;   // drops blue
    shown.Draw(screen);
    EXPECT_EQ(Pixel(110, 120), 0xF800);
    EXPECT_EQ(Pixel(113, 122), kBackground);
    EXPECT_EQ(Pixel(114, 120), kBackground);

    ImageWidget dimmed(1, art, 30, 40, 4, false);   // centred on (30, 40): top-left (28, 39)
    EXPECT_EQ(dimmed.x, 28);
    EXPECT_EQ(dimmed.y, 39);
    EXPECT_EQ(dimmed.enabled, 0);
    dimmed.Draw(screen);
    uint16_t half = static_cast<uint16_t>((0xF81F >> 1) & game->surface->namedColours[kGrey]);
    EXPECT_EQ(Pixel(128, 139), half);
    EXPECT_EQ(Pixel(131, 141), kBackground);

    // A region: only the source rectangle's pixels.
    art->SetPixel(1, 1, 2);
    art->palette[2] = 0x07E0;
    ImageWidget region(1, art, 0, 0, 1, 1, 1, 1);
    region.Draw(screen);
    EXPECT_EQ(Pixel(100, 100), 0x07E0);
    EXPECT_EQ(Pixel(101, 100), kBackground);
    delete art;
}

TEST_F(WidgetTest, BoxesAndPanels) {
    std::fill(pixels.begin(), pixels.end(), 0xFFFF);
    screen->originX = 5;
    screen->originY = 5;
    ColourBox box(0, 0x1234, 0, 0, 3, 2);
    box.Draw(screen);
    EXPECT_EQ(Pixel(5, 5), 0x1234);
    EXPECT_EQ(Pixel(7, 6), 0x1234);
    EXPECT_EQ(Pixel(8, 6), 0xFFFF);

    uint16_t quarter = static_cast<uint16_t>((0xFFFF >> 2) & game->surface->PackColour(63, 63, 63));
    Panel plain(0, 20, 0, 4, 4, false);
    plain.Draw(screen);
    EXPECT_EQ(Pixel(25, 5), quarter);
    EXPECT_EQ(Pixel(28, 8), quarter);
    EXPECT_EQ(Pixel(29, 8), 0xFFFF);

    Panel framed(0, 40, 0, 4, 4, true);
    framed.Draw(screen);
    for (int32_t i = 0; i < 4; i++) {
        EXPECT_EQ(Pixel(45 + i, 5), 0);
        EXPECT_EQ(Pixel(45 + i, 8), 0);
        EXPECT_EQ(Pixel(45, 5 + i), 0);
        EXPECT_EQ(Pixel(48, 5 + i), 0);
    }
    EXPECT_EQ(Pixel(46, 6), quarter);
    EXPECT_EQ(Pixel(47, 7), quarter);
}

TEST_F(WidgetTest, RefreshFetchesLabelTextsOfTheNewLanguage) {
    dir.Write("one.dat", "100 abc\r\n");
    dir.Write("two.dat", "100 abcdefgh\r\n");
    game->texts->LoadFile("one.dat");
    TextLabel* byId = new TextLabel(game, 1, font, 0, 0, 0, 100, 160, 10, 3);
    TextLabel* literal = new TextLabel(game, 2, font, 0, 0, 0, "abc", 160, 30, 3);
    TextLabel* missing = new TextLabel(game, 3, font, 0, 0, 0, 555, 0, 50, 1);
    TextButton* button = new TextButton(game, 4, 0, 0, 0, 100, 160, 70, 100);
    for (Widget* w : {static_cast<Widget*>(byId), static_cast<Widget*>(literal), static_cast<Widget*>(missing),
                      static_cast<Widget*>(button)})
        screen->AddWidget(w);
    EXPECT_STREQ(byId->text, "abc");
    EXPECT_EQ(byId->textId, 100);
    EXPECT_STREQ(missing->text, "<MISSING>");
    EXPECT_EQ(byId->x, 151);

    game->texts->Clear();
    game->texts->LoadFile("two.dat");
    screen->Refresh();
    EXPECT_STREQ(byId->text, "abcdefgh");
    EXPECT_EQ(byId->length, 8);
    EXPECT_EQ(byId->width, 48);
    EXPECT_EQ(byId->x, 136);
    // A label given its text, and a button, keep what they had.
    EXPECT_STREQ(literal->text, "abc");
    EXPECT_EQ(literal->x, 151);
    EXPECT_EQ(button->textX, 151);
}

TEST_F(WidgetTest, CentredImagesAndTheMenuBackground) {
    struct Case {
        int32_t w, h, x, y;
    } cases[] = {{320, 240, 0, 0}, {11, 7, 155, 117}, {400, 300, -40, -30}};
    for (const Case& c : cases) {
        Bitmap* art = SolidBitmap(game->surface, c.w, c.h, 1);
        ImageWidget* image = static_cast<ImageWidget*>(screen->AddCentredImage(art));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->x, c.x);
        EXPECT_EQ(image->y, c.y);
        EXPECT_EQ(image->width, c.w);
        EXPECT_EQ(image->height, c.h);
        EXPECT_EQ(image->id, 0);
        EXPECT_EQ(image->enabled, 1);
        EXPECT_EQ(image->bitmap, art);
        screen->ClearWidgets();
        delete art;
    }

    // No background file in the base directory: an empty bitmap the caller still
    // owns, and an empty image at the centre.
    Bitmap* background = nullptr;
    Widget* image = screen->AddMenuBackground(&background);
    ASSERT_NE(background, nullptr);
    EXPECT_TRUE(background->IsEmpty());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->x, 160);
    EXPECT_EQ(image->width, 0);
    EXPECT_FALSE(screen->StylusDown(160, 120));
    screen->ClearWidgets();
    delete background;
}

TEST_F(WidgetTest, TapsReachOnCommandThroughTheScreenManager) {
    ScreenManager* manager = game->screens;
    Bitmap* art = SolidBitmap(game->surface, 320, 240, 1);
    CommandScreen* s = screen;
    screen = nullptr;   // the manager owns it from the push on
    manager->Push(s);
    s->AddCentredImage(art);
    ImageWidget* hole = static_cast<ImageWidget*>(s->AddWidget(new ImageWidget(-1, art, 0, 0, 0, 0, 50, 50)));
    ImageWidget* off = static_cast<ImageWidget*>(s->AddWidget(new ImageWidget(6, art, 200, 0, 0, 0, 50, 50)));
    off->enabled = 0;
    TextButton* button = static_cast<TextButton*>(s->AddWidget(new TextButton(game, 5, 0, 0, 0, 0, 160, 100, 80)));

    EXPECT_TRUE(manager->StylusDown(::Point{125, 110}));
    EXPECT_TRUE(manager->StylusUp(::Point{125, 110}));
    // The inert image lets the tap through to the background, which sends id 0.
    EXPECT_TRUE(manager->StylusDown(::Point{10, 10}));
    manager->StylusUp(::Point{10, 10});
    // The disabled image swallows it: the background below hears nothing.
    EXPECT_TRUE(manager->StylusDown(::Point{210, 10}));
    manager->StylusUp(::Point{210, 10});
    ASSERT_EQ(s->commands.size(), 2u);
    EXPECT_EQ(s->commands[0].id, 5);
    EXPECT_EQ(s->commands[0].sender, button);
    EXPECT_EQ(s->commands[0].x, 5);
    EXPECT_EQ(s->commands[0].y, 10);
    EXPECT_EQ(s->commands[1].id, 0);
    EXPECT_NE(s->commands[1].sender, hole);
    EXPECT_EQ(s->commands[1].x, 10);

    // Without the background the inert image's tap is not taken by any screen.
    Widget* background = s->widgets.At(0);
    s->widgets.Remove(background);
    delete background;
    EXPECT_FALSE(manager->StylusDown(::Point{10, 10}));
    manager->StylusUp(::Point{10, 10});
    manager->CloseAll();
    delete art;
}

}  // namespace

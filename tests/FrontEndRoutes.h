// The routes the end-to-end tests take through the game: every place a
// script taps, each from its widget's anchor, size and alignment on the
// screen that shows it, and the scripts built from them. Shared by the
// desktop runs and the browser runs of the same routes.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "game/ReferenceStrokes.h"
#include "tests/ScratchDirectory.h"

namespace routes {
const int32_t W = 320, H = 240;   // the landscape back surface
const int32_t kGerman = 6;        // the language index of German

// Half the cell height of the large font (16) and of the large outlined font
// (18): a tap this far below a label's anchor is on its text.
const int32_t kLargeHalf = 16 / 2;
const int32_t kOutlinedHalf = 18 / 2;

using ::Point;   // landscape surface pixels, the points the reference strokes are in

// ---- Places on the screens, each from its widget's anchor, size and alignment.

// Intro: the backdrop is a centred image that ends the intro at any tap on it.
const Point kIntroBackdrop = {W >> 1, H >> 1};

// Language selection: the list box at (40, 40), its list area 2 pixels in,
// rows 20 high; a row's middle.
inline Point LanguageRow(int32_t row) { return {W >> 1, 40 + 2 + 20 * row + 20 / 2}; }

// Title: text buttons 100 wide, 22 high, centred on x (W - 1) - 100 from their anchor y.
const Point kTitlePlay = {(W - 1) - 100, (H - 1) - 90 + 22 / 2};
const Point kTitleMenu = {(W - 1) - 100, (H - 1) - 60 + 22 / 2};
const Point kTitleExit = {(W - 1) - 100, (H - 1) - 30 + 22 / 2};

// Main menu: labels in the large outlined font, centred horizontally on the point.
const Point kMenuLoad = {80, 80 + kOutlinedHalf};
const Point kMenuOptions = {240, 80 + kOutlinedHalf};
const Point kMenuBack = {160, 190 + kOutlinedHalf};

// Options: the arrows are whole-bitmap images centred on their anchors
// (alignment 4); the leave label ends at (W - 20, H - 20).
const Point kEffectsDown = {247, 83};
const Point kMusicUp = {247, 109};
const Point kOptionsLeave = {(W - 20) - 2, (H - 20) + kOutlinedHalf};

// Game mode: the list box at (2, 20), list area 2 pixels in, rows 88 high; the bridges row.
const Point kBridgesRow = {W >> 1, 20 + 2 + 88 / 2};

// In-game: the menu and zoom-out buttons, 16 x 16 at (2, 2) and (38, 2); the
// briefing's start label (large font) ending at (296, 186); the test button,
// 22 high, centred on x 100 from y 2; the material box, 32 x 32 at (275, 34);
// the result panel's next-level label (large font) ending at (160, 166).
const Point kGameMenu = {2 + 16 / 2, 2 + 16 / 2};
const Point kZoomOut = {38 + 16 / 2, 2 + 16 / 2};
const Point kBriefingStart = {296 - 2, 186 + kLargeHalf};
const Point kTestButton = {100, 2 + 22 / 2};
const Point kMaterialBox = {275 + 32 / 2, 34 + 32 / 2};
const Point kNextLevel = {160 - 2, 166 + kLargeHalf};
// The bridge screen's pause menu: labels (large font) centred on x W >> 1.
const Point kPauseSave = {W >> 1, 100 + kLargeHalf};
const Point kPauseLeave = {W >> 1, 140 + kLargeHalf};

// Slots: slot n's framed panel, 160 x 28 at (80, 40 + 32 (n - 1)); the
// description panel, 100 x 28 at (116, 166), tapped 2 pixels above its bottom
// edge, below the reach of its label (18 high from y 170, hit 2 pixels
// beyond), so that the panel is the sender.
inline Point Slot(int32_t n) { return {80 + 160 / 2, 40 + 32 * (n - 1) + 28 / 2}; }
const Point kDescriptionPanel = {116 + 100 / 2, 166 + 28 - 2};

// Level complete: the text button, 22 high, centred on x (W - 1) - 100 from y (H - 1) - 24.
const Point kCompleteButton = {(W - 1) - 100, (H - 1) - 24 + 22 / 2};

// The keyboard opened from the description panel: origin (panel x - 20,
// panel y - 80), x lowered to 92 and y to 132 when larger.
const Point kKeyboard = {std::min(116 - 20, 92), std::min(166 - 80, 132)};

// A key of the keyboard: row r of n keys, key i centred at
// (origin x + 120 - ((n x 20) >> 1) + 20 i, origin y + 20 r + 14).
inline Point Key(int32_t row, int32_t keys, int32_t i) {
    return {kKeyboard.x + 120 - ((keys * 20) >> 1) + 20 * i, kKeyboard.y + 20 * row + 14};
}
// The keyboard's command labels (large font, top-left at (x, 60)).
inline Point KeyboardLabel(int32_t x) { return {kKeyboard.x + x + 2, kKeyboard.y + 60 + kLargeHalf}; }
const int32_t kCloseLabelX = 8, kDeleteLabelX = 40, kDigitsLabelX = 180;

// The capital keys: "_" types a space.
const char* const kCapitals[3] = {"_ABCDEFGH", "IJKLMNOPQ", "RSTUVWXYZ"};
const char* const kDigits = "0123456789";   // the first row of the digits and signs

// ---- Scripts.

class Script {
public:
    // Every event leaves the screens a few frames to act and draw.
    void Tap(Point p) {
        Line("tap " + Coordinates(p));
        frame += 4;
    }
    void Stroke(Point from, Point to) {
        Line("down " + Coordinates(from));
        frame += 1;
        Line("move " + Coordinates(to));
        frame += 1;
        Line("up " + Coordinates(to));
        frame += 3;
    }
    void Shot(const std::string& name) {
        ShotHere(name);
        frame += 1;
    }
    // A shot of the frame of the event that follows.
    void ShotHere(const std::string& name) { Line("shot " + name); }
    void Wait(int32_t frames) { frame += frames; }
    void Quit() { Line("quit"); }
    int32_t Frame() const { return frame; }
    const std::string& Text() const { return text; }

private:
    static std::string Coordinates(Point p) { return std::to_string(p.x) + " " + std::to_string(p.y); }
    void Line(const std::string& event) { text += std::to_string(frame) + " " + event + "\n"; }

    int32_t frame = 2;
    std::string text;
};

// The row of German in the language list: the languages whose files the data
// holds, in ascending index order.
int32_t GermanRow(const ScratchDirectory& dir);

// MakeReferenceStrokes with dir's data and the build's reference structures;
// empty when the reference cannot be read.
std::vector<ReferenceStroke> ReferenceStrokes(const ScratchDirectory& dir, const char* pack, int32_t level,
                                              bool zoomedOut = false);

// Builds the strokes, stepping the material box to each stroke's material;
// leaves the box on the material it started with.
void Build(Script& script, const std::vector<ReferenceStroke>& strokes);

// Types text on the keyboard's capitals and digits; the capitals are showing.
void Type(Script& script, const std::string& text);

const char* const kDescription = "MY BRIDGE 3";

// From the intro through the options into the first bridge level, two beams
// built, a save into slot 3 under a typed description, and out through the
// title's exit button. A first start picks German from the language list;
// otherwise the language list is not shown. The shots of the screens keep the
// same names either way. dir holds the data (for the language list and the
// level); an empty script when the level's reference cannot be read.
Script SavedGameRoute(const ScratchDirectory& dir, bool firstStart);

// A second start: past the intro straight to the title, the saved game of
// slot 3 loaded, then saved again into slot 4.
Script LoadSlotThreeRoute();
}  // namespace routes

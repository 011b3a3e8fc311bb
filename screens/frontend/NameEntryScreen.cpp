// The name entry keyboard: its panel, the key rows on a 20-pixel grid centred
// on the panel, and the pending-tap count that closes it on a missed tap.
#include "screens/frontend/NameEntryScreen.h"

#include "files/Text.h"
#include "files/TextIds.h"
#include "graphics/Font.h"
#include "graphics/Surface.h"
#include "platform/Keys.h"
#include "screens/ScreenContext.h"
#include "ui/ColourBox.h"
#include "ui/TextLabel.h"

namespace {
const int32_t kLargeFont = 0;
const int32_t kTopLeft = 1;

const int32_t kDeleteId = 4;
const int32_t kCloseId = 5;
const int32_t kCapitalsId = 6;
const int32_t kSmallLettersId = 7;
const int32_t kDigitsId = 8;

// The furthest right and down the keyboard may sit.
const int32_t kMaxX = 92;
const int32_t kMaxY = 132;

const int32_t kPanelWidth = 222;
const int32_t kPanelHeight = 76;
const int32_t kCommandY = 60;

const int32_t kKeyPitch = 20;        // between key centres, across and down
const int32_t kRowCentre = 120;      // every row is centred on origin x + this
const int32_t kGlyphTop = 4;         // from the top of a key row to its glyph
const int32_t kKeyCentreY = 14;      // from the top of a key row to its centre
const int32_t kKeyReach = 8;         // a tap hits a key nearer than this both ways

// "_" types a space. The pound sign is 0xA3 in the game's code page.
const char* const kCapitals[3] = {"_ABCDEFGH", "IJKLMNOPQ", "RSTUVWXYZ"};
const char* const kSmallLetters[3] = {"_abcdefgh", "ijklmnopq", "rstuvwxyz"};
const char* const kDigits[3] = {"0123456789", "<>+-=/%", ".,!\xA3$?"};

int32_t KeyCentreX(int32_t originX, int32_t keys, int32_t i) {
    return originX + kRowCentre - ((keys * kKeyPitch) >> 1) + kKeyPitch * i;
}

int32_t Distance(int32_t a, int32_t b) { return a > b ? a - b : b - a; }

bool OnSomeKey(char c) {
    const char* const* const keySets[3] = {kCapitals, kSmallLetters, kDigits};
    for (int32_t set = 0; set < 3; set++) {
        for (int32_t r = 0; r < 3; r++) {
            for (const char* k = keySets[set][r]; *k; k++) {
                if (*k == c) return true;
            }
        }
    }
    return false;
}
}  // namespace

NameEntryScreen::NameEntryScreen(ScreenContext* game, int32_t x, int32_t y, char* text, int32_t limit)
    : MenuScreen(game), text(text), limit(limit) {
    originX = x > kMaxX ? kMaxX : x;
    originY = y > kMaxY ? kMaxY : y;
    Surface* surface = game ? game->BackSurface() : nullptr;
    Font* font = game ? game->FontAt(kLargeFont) : nullptr;

    AddWidget(new ColourBox(0, surface ? surface->PackColour(0, 0, 0) : 0, 0, 0, kPanelWidth, kPanelHeight));
    AddWidget(new ColourBox(0, surface ? surface->PackColour(64, 64, 128) : 0, 1, 1, kPanelWidth - 2,
                            kPanelHeight - 2));
    AddWidget(new TextLabel(game, kCloseId, font, 255, 255, 255, kTextKeyClose, 8, kCommandY, kTopLeft));
    AddWidget(new TextLabel(game, kDeleteId, font, 255, 255, 255, kTextKeyDelete, 40, kCommandY, kTopLeft));
    AddWidget(new TextLabel(game, kCapitalsId, font, 255, 255, 255, kTextKeyCapitals, 100, kCommandY, kTopLeft));
    AddWidget(new TextLabel(game, kSmallLettersId, font, 255, 255, 255, kTextKeySmallLetters, 140, kCommandY,
                            kTopLeft));
    AddWidget(new TextLabel(game, kDigitsId, font, 255, 255, 255, kTextKeyDigits, 180, kCommandY, kTopLeft));

    UseKeys(kCapitals);
    pendingTaps = 0;
}

NameEntryScreen::~NameEntryScreen() { ClearWidgets(); }

void NameEntryScreen::UseKeys(const char* const* keySet) {
    for (int32_t r = 0; r < 3; r++) rows[r] = keySet[r];
}

void NameEntryScreen::Draw() {
    Screen::Draw();
    Font* font = game ? game->FontAt(kLargeFont) : nullptr;
    if (!font) return;
    for (int32_t r = 0; r < 3; r++) {
        int32_t keys = TextLength(rows[r]);
        for (int32_t i = 0; i < keys; i++) {
            char glyph[2] = {rows[r][i], 0};
            int32_t cx = KeyCentreX(originX, keys, i);
            DrawText(*font, glyph, cx - font->glyphWidth[(uint8_t)glyph[0]] / 2, originY + kKeyPitch * r + kGlyphTop);
        }
    }
}

// A full text takes the tap and keeps what it holds.
void NameEntryScreen::Type(char c) {
    int32_t length = text ? TextLength(text) : limit;
    if (length < limit) {
        text[length] = c;
        text[length + 1] = 0;
    }
}

void NameEntryScreen::DeleteLast() {
    int32_t length = text ? TextLength(text) : 0;
    if (length > 0) text[length - 1] = 0;
}

// Keys leave pendingTaps alone: only taps count towards closing on a miss.
bool NameEntryScreen::KeyDown(int32_t key) {
    if (key == kKeyBackspace) {
        DeleteLast();
    } else if (key == kKeyEnter || key == kKeyEscape) {
        PressWidget(kCloseId);
    } else if (key == kKeySpace) {
        Type(' ');
    } else if (key > ' ' && key < 0x7F && key != '_' && OnSomeKey((char)key)) {
        Type((char)key);
    }
    return true;
}

bool NameEntryScreen::StylusDown(int32_t x, int32_t y) {
    for (int32_t r = 0; r < 3; r++) {
        int32_t keys = TextLength(rows[r]);
        int32_t cy = originY + kKeyPitch * r + kKeyCentreY;
        for (int32_t i = 0; i < keys; i++) {
            int32_t cx = KeyCentreX(originX, keys, i);
            if (Distance(x, cx) >= kKeyReach || Distance(y, cy) >= kKeyReach) continue;
            Type(rows[r][i] == '_' ? ' ' : rows[r][i]);
            pendingTaps--;
            return true;
        }
    }
    return Screen::StylusDown(x, y);
}

void NameEntryScreen::StylusUp() {
    pendingTaps++;
    if (pendingTaps >= 2) Close();
}

void NameEntryScreen::OnCommand(int32_t id, Widget*, int32_t, int32_t) {
    switch (id) {
    case kDeleteId:
        DeleteLast();
        pendingTaps--;
        break;
    case kCloseId:
        Close();
        break;
    case kCapitalsId:
        UseKeys(kCapitals);
        pendingTaps--;
        break;
    case kSmallLettersId:
        UseKeys(kSmallLetters);
        pendingTaps--;
        break;
    case kDigitsId:
        UseKeys(kDigits);
        pendingTaps--;
        break;
    default:
        // The panel's own boxes: a tap on the panel keeps the keyboard open.
        pendingTaps--;
        break;
    }
}

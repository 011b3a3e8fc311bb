// The overwrite question: a panel like the name keyboard's, the question,
// the slot as it is now, and two buttons.
#include "screens/frontend/OverwriteQuestion.h"

#include "files/Text.h"
#include "files/TextIds.h"
#include "graphics/Font.h"
#include "graphics/Surface.h"
#include "platform/Keys.h"
#include "screens/frontend/SlotsScreen.h"
#include "ui/ColourBox.h"
#include "ui/TextButton.h"
#include "ui/TextLabel.h"

namespace {
const int32_t kLargeFont = 0;
const int32_t kLargeOutlinedFont = 2;
const int32_t kSmallFont = 1;
const int32_t kCentredAcross = 3;

const int32_t kQuestionY = 10;       // from the box's top
const int32_t kDescriptionY = 36;
const int32_t kDetailsY = 60;
const int32_t kButtonWidth = 90;
const int32_t kButtonsApart = 60;    // from the box's middle to each button's
}  // namespace

OverwriteQuestion::OverwriteQuestion(ScreenContext* game, SlotsScreen* slots, int32_t slotId,
                                     const char* slotDescription, const SavedGameSummary& summary)
    : MenuScreen(game), slots(slots), slotId(slotId) {
    // The origin stays at the surface's corner: a text button draws its text
    // without it.
    for (int32_t i = 0; slotDescription && i < (int32_t)sizeof description - 1 && slotDescription[i]; i++) {
        description[i] = slotDescription[i];
    }
    CopyText(details, summary.level);
    if (summary.level[0] && summary.savedAt[0]) AppendText(details, "   ");
    AppendText(details, summary.savedAt);

    Surface* surface = game ? game->BackSurface() : nullptr;
    Font* large = game ? game->FontAt(kLargeFont) : nullptr;
    Font* outlined = game ? game->FontAt(kLargeOutlinedFont) : nullptr;
    int32_t middle = kLeft + (kWidth >> 1);
    // id 0 on both boxes: taps on the panel do nothing.
    AddWidget(new ColourBox(0, surface ? surface->PackColour(0, 0, 0) : 0, kLeft, kTop, kWidth, kHeight));
    AddWidget(new ColourBox(0, surface ? surface->PackColour(64, 64, 128) : 0, kLeft + 1, kTop + 1, kWidth - 2,
                            kHeight - 2));
    AddWidget(new TextLabel(game, 0, large, 255, 255, 255, kTextOverwriteQuestion, middle, kTop + kQuestionY,
                            kCentredAcross));
    AddWidget(new TextLabel(game, 0, outlined, 255, 255, 255, description, middle, kTop + kDescriptionY,
                            kCentredAcross));
    AddWidget(new TextButton(game, kYesId, 255, 255, 255, kTextYes, middle - kButtonsApart, kTop + kButtonsY,
                             kButtonWidth));
    AddWidget(new TextButton(game, kNoId, 255, 255, 255, kTextNo, middle + kButtonsApart, kTop + kButtonsY,
                             kButtonWidth));
}

OverwriteQuestion::~OverwriteQuestion() { ClearWidgets(); }

void OverwriteQuestion::DrawContent() {
    Font* small = game ? game->FontAt(kSmallFont) : nullptr;
    if (small && details[0]) DrawTextCentred(*small, details, kLeft + (kWidth >> 1), kTop + kDetailsY);
}

bool OverwriteQuestion::StylusDown(int32_t x, int32_t y) {
    // A command may delete this screen: nothing of it is used after.
    Screen::StylusDown(x, y);
    return true;
}

void OverwriteQuestion::OnCommand(int32_t id, Widget*, int32_t, int32_t) {
    if (id != kYesId && id != kNoId) return;
    SlotsScreen* below = slots;
    int32_t chosen = slotId;
    Close();
    if (id == kYesId && below) below->Choose(chosen);
}

bool OverwriteQuestion::KeyDown(int32_t key) {
    if (key == kKeyEnter) {
        PressWidget(kYesId);
    } else if (key == kKeyEscape) {
        PressWidget(kNoId);
    }
    return true;
}

// The continue offer: a dimmed screen, a framed box with the pack's name and
// two choices, built of the ordinary widgets.
#include "screens/frontend/ContinueOffer.h"

#include "files/Text.h"
#include "files/TextIds.h"
#include "platform/Keys.h"
#include "ui/Panel.h"
#include "ui/TextLabel.h"

namespace {
const int32_t kLargeOutlinedFont = 2;
const int32_t kCentredAcross = 3;
const int32_t kTakeBackId = 3;   // the dimmed screen around the box
}  // namespace

ContinueOffer::ContinueOffer(ScreenContext* game, ContinueOfferListener* listener, int32_t caption, int32_t level)
    : MenuScreen(game), listener(listener), level(level) {
    char number[16];
    FormatDecimal(number, level + 1);
    const char* format = game ? game->Text(kTextContinueAtLevel) : "%i";
    int32_t n = 0;
    while (format[n] && n < (int32_t)sizeof continueText - 1) {
        continueText[n] = format[n];
        n++;
    }
    continueText[n] = 0;
    if (TextLength(continueText) + TextLength(number) < (int32_t)sizeof continueText)
        ReplaceFirst(continueText, "%i", number);

    Font* font = game ? game->FontAt(kLargeOutlinedFont) : nullptr;
    const int32_t centre = kX + (kWidth >> 1);
    // The dimmed screen takes every tap beside the box.
    AddWidget(new Panel(kTakeBackId, 0, 0, 320, 240, false));
    AddWidget(new Panel(0, kX, kY, kWidth, kHeight, true));
    AddWidget(new TextLabel(game, 0, font, 255, 255, 0, caption, centre, kY + 8, kCentredAcross));
    AddWidget(new TextLabel(game, kContinueId, font, 255, 255, 255, continueText, centre, kY + 40, kCentredAcross));
    AddWidget(new TextLabel(game, kFromStartId, font, 255, 255, 255, kTextStartAtFirstLevel, centre, kY + 70,
                            kCentredAcross));
}

void ContinueOffer::OnCommand(int32_t id, Widget*, int32_t, int32_t) {
    // The listener may delete this offer: nothing of it is used after.
    ContinueOfferListener* to = listener;
    if (!to) return;
    if (id == kContinueId) to->OfferAnswered(this, ContinueOfferListener::kContinue);
    else if (id == kFromStartId) to->OfferAnswered(this, ContinueOfferListener::kFromStart);
    else if (id == kTakeBackId) to->OfferAnswered(this, ContinueOfferListener::kTakenBack);
}

bool ContinueOffer::KeyDown(int32_t key) {
    if (key == kKeyEnter) return PressWidget(kContinueId);
    return MenuScreen::KeyDown(key);
}

bool ContinueOffer::OnBackKey() {
    if (listener) listener->OfferAnswered(this, ContinueOfferListener::kTakenBack);
    return true;
}

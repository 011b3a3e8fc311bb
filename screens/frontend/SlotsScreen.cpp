// The save and load slots: a framed panel per slot with its description, the
// description to save, and what a chosen slot does once this screen is gone.
#include "screens/frontend/SlotsScreen.h"

#include "files/Options.h"
#include "files/TextIds.h"
#include "graphics/Bitmap.h"
#include "graphics/Font.h"
#include "graphics/Surface.h"
#include "screens/ScreenContext.h"
#include "screens/frontend/NameEntryScreen.h"
#include "screens/frontend/OverwriteQuestion.h"
#include "ui/Panel.h"
#include "ui/ScreenList.h"
#include "ui/TextLabel.h"
#include "ui/Widget.h"

namespace {
const int32_t kLargeOutlinedFont = 2;
const int32_t kSmallOutlinedFont = 3;
const int32_t kTopLeft = 1;
const int32_t kRight = 2;
const int32_t kCentred = 4;

const int32_t kBackId = 1;
const int32_t kFirstSlotId = 2;   // slot n sends n + 1
const int32_t kDescriptionId = 6;

const int32_t kDescriptionLimit = SlotsScreen::kTextSize - 1;

// The slot panels (x 80 to 239, 28 high, 32 apart from y 40) and the room
// beside them for what a used slot tells.
const int32_t kPanelLeft = 80;
const int32_t kPanelRight = 80 + 160;
const int32_t kPanelTop = 40;
const int32_t kPanelHeight = 28;
const int32_t kRowPitch = 32;
const int32_t kBesidePanel = 4;   // between a panel and the text beside it

// Copies at most size - 1 characters and always ends the copy.
void CopyClipped(char* out, const char* text, int32_t size) {
    int32_t n = 0;
    while (text && n < size - 1 && text[n]) {
        out[n] = text[n];
        n++;
    }
    out[n] = 0;
}
}  // namespace

SlotsScreen::SlotsScreen(ScreenContext* game, bool saveMode) : MenuScreen(game), saveMode(saveMode ? 1 : 0) {
    background = LoadMenuBackground();
    Options* options = game ? game->Settings() : nullptr;
    CopyClipped(description, options ? options->saveDescription : "", kTextSize);
    Surface* surface = game ? game->BackSurface() : nullptr;
    int32_t W = surface ? surface->width : 0;
    int32_t H = surface ? surface->height : 0;
    Font* font = game ? game->FontAt(kLargeOutlinedFont) : nullptr;

    AddCentredImage(background);
    AddWidget(new TextLabel(game, 0, font, 255, 255, 255, saveMode ? kTextSaveTitle : kTextLoadTitle, 160, 12,
                            kCentred));
    AddWidget(new TextLabel(game, kBackId, font, 255, 255, 255, kTextSlotsBack, (W - 1) - 4, (H - 1) - 20, kRight));

    for (int32_t n = 1; n <= kSlots; n++) {
        int32_t k = n - 1;
        int32_t id = n + 1;
        int32_t grey = 255;
        if (game && game->SavedGameExists(n)) {
            char text[256] = {};
            game->SavedGameDescription(n, text);
            CopyClipped(slotTexts[k], text, kTextSize);
            slotUsed[k] = 1;
            game->SummariseSavedGame(n, &summaries[k]);
        } else {
            CopyClipped(slotTexts[k], game ? game->Text(kTextEmptySlot) : "", kTextSize);
            if (!saveMode) {
                grey = 127;
                id = 0;   // nothing to load: cannot be chosen
            }
        }
        AddWidget(new Panel(id, 80, 40 + 32 * k, 160, 28, true));
        AddWidget(new TextLabel(game, id, font, grey, grey, grey, slotTexts[k], 160, 52 + 32 * k, kCentred));
    }

    if (saveMode) {
        AddWidget(new TextLabel(game, 0, font, 255, 255, 255, kTextDescriptionLabel, 100, 170, kRight));
        AddWidget(new Panel(kDescriptionId, 116, 166, 100, 28, true));
        AddWidget(new TextLabel(game, kDescriptionId, font, 255, 255, 255, description, 120, 170, kTopLeft));
    }
}

SlotsScreen::~SlotsScreen() {
    delete background;
    background = nullptr;
    ClearWidgets();
}

bool SlotsScreen::OnBackKey() { return PressWidget(kBackId); }

void SlotsScreen::OnCommand(int32_t id, Widget* sender, int32_t, int32_t) {
    if (id == 0) return;
    if (id == kDescriptionId) {
        // On top of this screen in its own list, so it is drawn over it and
        // asked for the stylus first.
        Screen* keyboard = new NameEntryScreen(context, sender->x + originX - 20, sender->y + originY - 80,
                                               description, kDescriptionLimit);
        if (!keyboard) return;
        if (!container || !container->Add(keyboard)) delete keyboard;
        return;
    }
    int32_t slot = id - kFirstSlotId;
    if (saveMode && slot >= 0 && slot < kSlots && slotUsed[slot]) {
        // Over this screen in its own list, as the keyboard is.
        Screen* question = new OverwriteQuestion(context, this, id, slotTexts[slot], summaries[slot]);
        if (!question) return;
        if (!container || !container->Add(question)) delete question;
        return;
    }
    Choose(id);
}

void SlotsScreen::Choose(int32_t id) {
    choice = id;
    FadeOut();
}

void SlotsScreen::DrawContent() {
    Font* font = game ? game->FontAt(kSmallOutlinedFont) : nullptr;
    if (!font) return;
    // The level on one line level with the description; the date above the
    // time of day, the two lines about the panel's middle.
    for (int32_t k = 0; k < kSlots; k++) {
        if (!slotUsed[k]) continue;
        const SavedGameSummary& facts = summaries[k];
        int32_t middle = originY + kPanelTop + kRowPitch * k + (kPanelHeight >> 1);
        int32_t line = font->cellHeight;
        if (facts.level[0]) {
            DrawText(*font, facts.level, originX + kPanelLeft - kBesidePanel - TextWidth(*font, facts.level),
                     middle - (line >> 1));
        }
        if (facts.savedAt[0]) {
            char date[kDateTimeTextSize];
            CopyClipped(date, facts.savedAt, kDateTextLength + 1);
            const char* time = facts.savedAt + kDateTextLength + 1;
            int32_t x = originX + kPanelRight + kBesidePanel;
            DrawText(*font, date, x, middle - line);
            DrawText(*font, time, x, middle);
        }
    }
}

void SlotsScreen::HasFadedOut() {
    // Everything needed after Close is taken from this screen first.
    ScreenContext* game = context;
    int32_t chosen = choice;
    bool saving = saveMode != 0;
    char text[kTextSize];
    CopyClipped(text, description, kTextSize);

    if (chosen == kBackId) {
        Close();
        return;
    }
    if (chosen < kFirstSlotId || chosen >= kFirstSlotId + kSlots) return;
    Options* options = game ? game->Settings() : nullptr;
    if (options) options->SetSaveDescription(text);
    Close();
    if (!game) return;
    if (saving) {
        game->SaveGame(chosen - 1, text);
    } else {
        game->LoadGame(chosen - 1);
    }
}

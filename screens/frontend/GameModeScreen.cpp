// The game mode selection: a list of three picture rows, each starting its
// kind of game with its level pack, and a button back to the title.
#include "screens/frontend/GameModeScreen.h"

#include "files/PlayerFiles.h"
#include "files/TextIds.h"
#include "graphics/Bitmap.h"
#include "graphics/Blit.h"
#include "graphics/Font.h"
#include "graphics/Surface.h"
#include "screens/ScreenContext.h"
#include "screens/frontend/TitleScreen.h"
#include "ui/ImageWidget.h"
#include "ui/ListBox.h"
#include "ui/ScreenManager.h"
#include "ui/TextButton.h"
#include "ui/TextLabel.h"
#include "world/GamePacks.h"
#include "world/Progress.h"
#include "world/World.h"

namespace {
const int32_t kLargeOutlinedFont = 2;
const int32_t kBackId = 1;
// Offset past kBackId, so one number can hold either answer: row 1 is choice 3, and 0 means
// nothing chosen yet.
const int32_t kFirstRowChoice = 2;   // rows 0..2 are choices 2..4
const int32_t kCentredHorizontally = 3;


int32_t Min(int32_t a, int32_t b) { return a < b ? a : b; }
}  // namespace

GameModeScreen::GameModeScreen(ScreenContext* game) : MenuScreen(game) {
    Surface* surface = game ? game->BackSurface() : nullptr;
    const int32_t W = surface ? surface->width : 0;
    const int32_t H = surface ? surface->height : 0;
    background = new Bitmap(surface);
    if (background) background->LoadFromFile(game, "FrontEnd\\MenuBackground.tga");
    for (int32_t i = 0; i < kRows; i++) {
        pictures[i] = new Bitmap(surface);
        if (pictures[i]) pictures[i]->LoadFromFile(game, kGamePacks[i].picture);
    }
    choice = 0;

    list = new ListBox(game, this, 2, 20, W - 4, H - 48);
    if (list) {
        // Two rows fit the list's height, up to 90 pixels each: a 240-pixel surface gives min(96,
        // 90) - 2 = 88, a 200-pixel one min(76, 90) - 2 = 74.
        list->rowHeight = Min((H - 48) >> 1, 90) - 2;
        list->SetCount(kRows);
        // A refused child is deleted by AddChild, and an unchanged count is the only sign of it.
        // Without this check the list pointer would dangle and the destructor would delete it a
        // second time.
        int32_t before = children.count;
        AddChild(list);
        if (children.count == before) list = nullptr;   // refused and deleted
    }
    AddWidget(new ImageWidget(0, background, 0, 0, 0, 0, 320, 240));
    AddWidget(new TextLabel(game, 0, game ? game->FontAt(kLargeOutlinedFont) : nullptr, 255, 255, 0, kTextChooseGame,
                            160, 2, kCentredHorizontally));
    AddWidget(new TextButton(game, kBackId, 255, 255, 255, kTextBack, (W - 1) - 50, (H - 1) - 24, 80));
}

GameModeScreen::~GameModeScreen() {
    // The list box leaves the children as it goes, so the base does not
    // delete it again.
    delete list;
    list = nullptr;
    ClearWidgets();   // the background widget goes before its bitmap
    delete background;
    background = nullptr;
    for (Bitmap*& picture : pictures) {
        delete picture;
        picture = nullptr;
    }
}

void GameModeScreen::DrawItem(int32_t index, int32_t x, int32_t y) {
    if (index < 0 || index >= kRows) return;
    const int32_t h = list ? list->rowHeight : 0;
    // Trims the picture evenly above and below to fit the row: at h = 88 it starts at picture line
    // ((90 - 88) >> 1) + 1 = 2 and draws 87 lines.
    if (pictures[index]) Blit(*pictures[index], x + 80, y + 1, 0, ((90 - h) >> 1) + 1, 213, h - 1);
    Font* font = game ? game->FontAt(kLargeOutlinedFont) : nullptr;
    if (font) DrawTextCentred(*font, game->Text(kGamePacks[index].caption), x + 40, y + ((h - font->cellHeight) >> 1));
}

// Picks are ignored while an offer is up, which offeredRow shows by being 0 or more. Otherwise the
// pick either opens an offer or sets choice, and Update then starts the fade.
void GameModeScreen::ItemChosen(int32_t index) {
    // Below the last row the list reports an index past it: nothing is chosen.
    if (index < 0 || index >= kRows || offeredRow >= 0) return;
    const Progress progress = CurrentProgress(context, nullptr);
    const int32_t furthest = progress.packs[index].furthest;
    // A draft of the first level is also worth continuing, so a player with furthest at 0 still
    // gets the offer, for level 0.
    if (furthest > 0 || HasDraft(index, 0)) {
        ContinueOffer* offer =
            new ContinueOffer(context, this, kGamePacks[index].caption, furthest > 0 ? furthest : 0);
        if (offer) {
            offeredRow = index;
            AddChild(offer);
            return;
        }
    }
    // -1 leaves the new World at the pack's first level, with no GoToLevel call.
    startLevel = -1;
    choice = index + kFirstRowChoice;
}

bool GameModeScreen::HasDraft(int32_t row, int32_t level) const {
    char draftName[256];
    World::DraftFileName(kGamePacks[row].packName, level, draftName);
    return PlayerFileExists(context, draftName);
}

// Row and level are copied and offeredRow is cleared before the offer closes, since the offer must
// not be touched afterwards and the list has to accept picks again.
void GameModeScreen::OfferAnswered(ContinueOffer* offer, Answer answer) {
    const int32_t row = offeredRow;
    const int32_t level = offer->level;
    offeredRow = -1;
    offer->Close();
    // Taking the offer back leaves choice at 0, so the screen stays up for another pick.
    if (answer == kTakenBack || row < 0) return;
    // Continuing at level 4 stores 4 and starting over stores -1; continuing at level 0 stores 0,
    // which still calls GoToLevel.
    startLevel = answer == kContinue ? level : -1;
    choice = row + kFirstRowChoice;
}

void GameModeScreen::Update() {
    Screen::Update();
    // Row picks and offer answers only set choice; their fade begins here, on the next update.
    if (choice > 0) FadeOut();
}

bool GameModeScreen::OnBackKey() { return PressWidget(kBackId); }

void GameModeScreen::OnCommand(int32_t id, Widget*, int32_t, int32_t) {
    // The background and the heading carry id 0, so a command from them chooses nothing.
    if (id <= 0) return;
    choice = id;
    FadeOut();
}

void GameModeScreen::HasFadedOut() {
    // Everything needed later is copied into locals first, because the screen's members must not
    // be relied on once Close has run.
    ScreenContext* game = context;
    ScreenManager* screens = manager;
    const int32_t chosen = choice;
    if (chosen == kBackId) {
        Close();
        if (screens) screens->Push(new TitleScreen(game));
    } else if (chosen >= kFirstRowChoice && chosen < kFirstRowChoice + kRows) {
        const GamePack& pack = kGamePacks[chosen - kFirstRowChoice];
        const int32_t level = startLevel;
        Close();
        if (!game) return;
        game->StartWorld(pack.mode, pack.packName);
        // Continuing: that level with its structure file or draft, as the
        // level list opens a level.
        World* world = game->CurrentWorld();
        // StartWorld has to come first, as it makes the World that this moves to the level.
        if (level >= 0 && world) world->GoToLevel(level);
    }
}

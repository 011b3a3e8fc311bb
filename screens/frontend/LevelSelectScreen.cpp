// The level selection: the list of present levels, drawn and chosen through
// the list box, and the start of the chosen one.
#include "screens/frontend/LevelSelectScreen.h"

#include "files/FileReader.h"
#include "files/PlayerFiles.h"
#include "files/Text.h"
#include "files/TextIds.h"
#include "graphics/Bitmap.h"
#include "graphics/Font.h"
#include "graphics/Line.h"
#include "graphics/Surface.h"
#include "screens/ScreenContext.h"
#include "ui/ImageWidget.h"
#include "ui/ListBox.h"
#include "ui/ScreenManager.h"
#include "ui/TextButton.h"
#include "ui/TextLabel.h"
#include "world/World.h"

namespace {
// Builds the list of playable levels once, in the constructor, from the structure files that open
// and the progress record, then serves it to the list box by row index. The entries array and its
// count are the shared state: a row's index in the list is its index in the array. Choosing a row
// only stores that index; the next update sees it and starts the level without a fade. Leaving by
// the back button starts nothing.
const int32_t kLargeOutlinedFont = 2;

// A green tick 11 x 9 pixels from (x, y), outlined in black like the font.
void DrawTick(Surface& surface, int32_t x, int32_t y) {
    const uint16_t black = surface.namedColours[kBlack];
    const uint16_t green = surface.PackColour(64, 224, 64);
    // The black pass draws the strokes nine times, shifted by -1 to 1 both ways, which leaves a
    // one-pixel rim around the single green pass. Green must come second or the black would cover
    // it.
    for (int32_t pass = 0; pass < 2; pass++) {
        const uint16_t colour = pass == 0 ? black : green;
        const int32_t w = pass == 0 ? 1 : 0;
        for (int32_t dy = -w; dy <= w; dy++) {
            for (int32_t dx = -w; dx <= w; dx++) {
                DrawLine(surface, x + dx, y + 5 + dy, x + 3 + dx, y + 8 + dy, colour);
                DrawLine(surface, x + 3 + dx, y + 8 + dy, x + 10 + dx, y + 1 + dy, colour);
                // The same two strokes one pixel higher, making the tick two pixels thick.
                DrawLine(surface, x + dx, y + 4 + dy, x + 3 + dx, y + 7 + dy, colour);
                DrawLine(surface, x + 3 + dx, y + 7 + dy, x + 10 + dx, y + dy, colour);
            }
        }
    }
}
const int32_t kCentredAcross = 3;
const int32_t kBackId = 1;
}  // namespace

LevelSelectScreen::LevelSelectScreen(ScreenContext* game) : MenuScreen(game) {
    selected = -1;
    background = LoadMenuBackground();
    Surface* surface = game ? game->BackSurface() : nullptr;
    int32_t W = surface ? surface->width : 0;
    int32_t H = surface ? surface->height : 0;
    Font* font = game ? game->FontAt(kLargeOutlinedFont) : nullptr;

    ClearWidgets();
    children.Clear();
    AddWidget(new ImageWidget(0, background, 0, 0, 0, 0, 320, 240));
    AddWidget(new TextLabel(game, 0, font, 255, 255, 0, kTextChooseLevel, 160, 10, kCentredAcross));
    AddWidget(new TextButton(game, kBackId, 255, 255, 255, kTextLevelListBack, (W - 1) - 100, (H - 1) - 30, 100));
    list = new ListBox(game, this, 10, 40, (W - 1) - 20, (H - 1) - 80);
    if (list) AddChild(list);

    count = 0;
    // Without a record (older builds, or a damaged one) the structure files
    // alone say which levels are listed.
    bool recorded = false;
    Progress progress;
    if (game) recorded = ReadProgress(game, &progress);
    // Without a record each pack gets null, so its levels are listed by file alone. Packs append
    // to the same array, so rows follow the order of the pack table.
    for (int32_t p = 0; p < kGamePackCount; p++) AddPresentLevels(kGamePacks[p], recorded ? &progress.packs[p] : nullptr);

    if (list) {
        // Two pixels above and two below the text, matching the y + 2 in DrawItem: a cell height
        // of 16 gives rows of 20.
        list->rowHeight = (font ? font->cellHeight : 0) + 4;
        list->SetCount(count);
    }
}

LevelSelectScreen::~LevelSelectScreen() {
    delete background;
    background = nullptr;
}

void LevelSelectScreen::AddPresentLevels(const GamePack& pack, const PackProgress* reached) {
    for (int32_t i = 0; i < kLevelsPerPack && count < kMaxEntries; i++) {
        // Written in the next free place; kept only when its file opens, so a
        // missing level leaves no gap.
        LevelEntry& entry = entries[count];
        CopyText(entry.name, pack.listName);
        // Names count from 1 while the index counts from 0: index 4 is shown as 5.
        FormatDecimal(entry.name + TextLength(entry.name), i + 1);
        CopyText(entry.packName, pack.packName);
        entry.mode = pack.mode;
        entry.index = i;
        char structureName[256];
        World::StructureFileName(pack.packName, i, structureName);
        if (!PlayerFileName(structureName, entry.levelFileName, sizeof entry.levelFileName)) continue;
        FileReader reader(context);
        bool present = reader.Open(entry.levelFileName, true);
        reader.Close();
        // Bit i of the record's mask stands for level i, so a mask of 5 ticks the first and third
        // levels even when their files are absent.
        entry.passed = present || (reached && (reached->passed >> i) & 1) ? 1 : 0;
        // The furthest level itself is included: with furthest 2 and no files, indexes 0 to 2 are
        // listed. If count stays, the next level overwrites this entry.
        if (present || (reached && i <= reached->furthest)) count++;
    }
}

void LevelSelectScreen::DrawItem(int32_t index, int32_t x, int32_t y) {
    if (index < 0 || index >= count) return;
    Font* font = game ? game->FontAt(kLargeOutlinedFont) : nullptr;
    if (!font) return;
    DrawText(*font, entries[index].name, x + 4, y + 2);
    Surface* surface = game->BackSurface();
    // The tick follows the name by 8 pixels: at x 10, a name 60 wide puts it at 82.
    if (entries[index].passed && surface) DrawTick(*surface, x + 4 + TextWidth(*font, entries[index].name) + 8, y + 4);
}

void LevelSelectScreen::ItemChosen(int32_t index) {
    if (index < 0 || index >= count) return;   // below the last line
    selected = index;
}

void LevelSelectScreen::Update() {
    if (selected >= 0) HasFadedOut();
}

bool LevelSelectScreen::OnBackKey() { return PressWidget(kBackId); }

void LevelSelectScreen::OnCommand(int32_t id, Widget*, int32_t, int32_t) {
    if (id == kBackId) Close();
}

void LevelSelectScreen::HasFadedOut() {
    if (selected < 0 || selected >= count) return;
    // The entry and the context are copied first, so nothing after Close reads this screen's
    // members.
    LevelEntry entry = entries[selected];
    ScreenContext* game = context;
    Close();
    if (!game) return;
    if (game->Screens()) game->Screens()->CloseAll();
    game->StartWorld(entry.mode, entry.packName);
    // Fetched only after StartWorld, so that the level is set on the world current after the
    // start; a null world is left alone.
    World* world = game->CurrentWorld();
    if (world) world->GoToLevel(entry.index);
}

// The in-game display base: the bars, the briefing, the scroll arrows and
// the material box, and the commands of the tool bar.
#include "screens/ingame/InGameScreen.h"

#include "base/Wrap32.h"
#include "files/Options.h"
#include "files/Text.h"
#include "files/TextIds.h"
#include "files/TextTable.h"
#include "graphics/Bitmap.h"
#include "graphics/Blit.h"
#include "graphics/Font.h"
#include "graphics/Rect.h"
#include "graphics/Surface.h"
#include "graphics/TextBoxes.h"
#include "platform/Keys.h"
#include "screens/ScreenContext.h"
#include "screens/frontend/SlotsScreen.h"
#include "screens/ingame/MessageBox.h"
#include "screens/ingame/RunStrip.h"
#include "sim/Structure.h"
#include "ui/HintLabel.h"
#include "ui/ImageWidget.h"
#include "ui/NumberLabel.h"
#include "ui/Panel.h"
#include "ui/ScreenManager.h"
#include "ui/TextButton.h"
#include "ui/TextLabel.h"
#include "world/LevelState.h"
#include "world/Map.h"
#include "world/RunExplanation.h"
#include "world/RunWatch.h"
#include "world/TestRun.h"
#include "world/UndoHistory.h"
#include "world/World.h"

namespace {
const int32_t kLargeFont = 0;
const int32_t kSmallFont = 1;
const int32_t kSmallOutlinedFont = 3;

const int32_t kTestId = InGameScreen::kStartTest;
const int32_t kStopId = InGameScreen::kStopTest;
const int32_t kMenuId = InGameScreen::kMenu;
const int32_t kQuitId = InGameScreen::kQuit;
const int32_t kResumeId = InGameScreen::kResume;
const int32_t kPhotographId = InGameScreen::kPhotograph;
const int32_t kApplause = 4;

// The reason lines under the figures, centred on the title's x, within the
// panel's 160 pixels less 4 on each side.
const int32_t kReasonCentre = 84;
// Where the reason starts when no note is in the way; AddResultNote can push it lower.
const int32_t kReasonTop = 124;
const int32_t kReasonLineStep = 14;
const int32_t kReasonWidth = 152;
const int32_t kUnitGap = 2;   // pixels between a figure and its unit
const int32_t kNoteGap = 4;   // between a note and the reason under it
// Captions are aligned to end here and their figures start at 128, which leaves 4 pixels between
// them.
const int32_t kResultCaptionRight = 124;
const int32_t kEnglish = 0;   // the language index that writes a decimal point

// Values of world->tool; ToolRow compares against them to light the icon of the current tool.
const int32_t kBuild = 0;
const int32_t kMove = 1;
const int32_t kDelete = 2;

// The row of a tool icon in the HUD art: lit when it is the current tool.
int32_t ToolRow(const World* world, int32_t tool) { return world && world->tool == tool ? 46 : 16; }
}  // namespace

// Loads the art but builds no widgets, as Rebuild is empty in this class; a derived screen fills
// the display.
InGameScreen::InGameScreen(ScreenContext* game, World* world, const InGameIds& ids)
    : WorldScreen(game), ids(ids), runStrip(world), world(world), context(game) {
    Surface* surface = game ? game->BackSurface() : nullptr;
    levelInfoArt = new Bitmap(surface);
    if (levelInfoArt) levelInfoArt->LoadFromFile(game, "HUD\\LevelInfo.tga");
    hudIcons = new Bitmap(surface);
    if (hudIcons) hudIcons->LoadFromFile(game, "HUD\\HUDIcons.tga");
    briefingPage = 0;
}

InGameScreen::~InGameScreen() {
    delete levelInfoArt;
    levelInfoArt = nullptr;
    delete hudIcons;
    hudIcons = nullptr;
}

bool InGameScreen::RunPassed() const { return world && world->run && world->run->Judge().state == RunState::kPassed; }

bool InGameScreen::RunFailed() const { return world && world->run && world->run->Judge().state == RunState::kFailed; }

// The watch is asked last, only when there is a context to play the sound, and its answer limits
// the applause to one showing of a verdict.
void InGameScreen::ApplaudOnce() {
    if (context && world && world->watch && world->watch->FirstShowingOfVerdict()) context->PlayEffect(kApplause);
}

// Arrows first, then the widgets, then the run strip. The material box comes last, so its picture
// and count lie over the panel that the widget list draws.
void InGameScreen::Draw() {
    DrawScrollArrows();
    Screen::Draw();
    DrawRunStrip();
    if (world && !world->IsSimulating()) DrawMaterialBox();
}

void InGameScreen::Update() {
    updateCount = WrapAdd(updateCount, 1);
    // The verdict stays passed for many updates; passRecorded makes RecordPass happen once, until
    // the next start of a test clears it. RunPassed is true only with a world, so world needs no
    // check here.
    if (RunPassed() && !passRecorded) {
        passRecorded = 1;
        world->RecordPass();
    }
}

// Works in three stages: the ids that each derived screen chooses, then the commands that also
// work with the pause menu open, then the tools, which are blocked by it apart from zooming.
void InGameScreen::OnCommand(int32_t id, Widget* sender, int32_t, int32_t) {
    if (!world) return;
    // These ids are members set at run time, so they cannot be case labels and are compared before
    // the switch.
    if (id == ids.load || id == ids.save) {
        manager->Push(new SlotsScreen(context, id == ids.save));
        // The menu is closed behind the slots screen, so play is in view when that screen goes.
        menuShown = 0;
        Rebuild();
        return;
    }
    if (id == ids.nextLevel) {
        // A successful load starts the next level's briefing through LevelStarted.
        world->NextLevel();
        return;
    }
    switch (id) {
    case kStartTest:
        // A run passed before has its record; this one is recorded anew.
        passRecorded = 0;
        world->SaveDraft();
        // The world must be simulating before Rebuild, because BuildTopBar chooses its buttons by
        // that.
        world->StartTest();
        Rebuild();
        return;
    case kStopTest:
        world->OnResetSimulation();
        Rebuild();
        return;
    case kMenu:
        menuShown = !menuShown;
        Rebuild();
        return;
    case kQuit:
        world->leaveRequest = 1;
        return;
    case kResume:
        menuShown = 0;
        Rebuild();
        return;
    case kPhotograph: {
        // Without a map the result is false and the notice says the photograph was not saved.
        const bool saved = world->map && world->map->TakePhotograph();
        if (context) context->ShowNotice(saved ? kTextPhotographSaved : kTextPhotographNotSaved, nullptr);
        return;
    }
    case kStartPlaying:
        briefingShown = 0;
        // Rebuild clears briefingBuilt, so the material box is drawn again before the first hint
        // points at it.
        Rebuild();
        ShowFirstHints();
        return;
    case kNextBriefingPage:
        NextBriefingPage();
        return;
    default:
        break;
    }
    // The structure stays as it is while the pause menu is open.
    if (menuShown && id != kZoomIn && id != kZoomOut) return;
    HintLabel* hint = manager ? manager->Hint() : nullptr;
    // 0 means no hint, as for the material box.
    int32_t hintText = 0;
    bool rebuild = false;
    switch (id) {
    case kBuildTool:
        world->tool = kBuild;
        hintText = kTextHintBuild;
        rebuild = true;
        break;
    case kDeleteTool:
        world->tool = kDelete;
        hintText = kTextHintDelete;
        rebuild = true;
        break;
    case kMoveTool:
        world->tool = kMove;
        hintText = kTextHintMove;
        rebuild = true;
        break;
    // Zooming needs no rebuild: nothing in the top bar depends on the zoom.
    case kZoomIn:
        world->ZoomIn();
        hintText = kTextHintZoomIn;
        break;
    case kZoomOut:
        world->ZoomOut();
        hintText = kTextHintZoomOut;
        break;
    case kMaterialBox:
        // DrawMaterialBox reads the material afresh at each drawing, so no widget has to change.
        world->NextMaterial();
        break;
    case kUndo:
        world->Undo();
        hintText = kTextHintUndo;
        // The undo button exists only while there is something to undo, so it may have to go after
        // this step.
        rebuild = true;
        break;
    default:
        return;
    }
    // The hint goes under the sender before the rebuild deletes it, then
    // clear of the other buttons and the material box.
    if (hintText != 0 && hint && sender) {
        // The order matters: ShowBelow reads the sender, which the rebuild deletes, and
        // KeepHintClear then shifts the hint from the place ShowBelow gave it.
        hint->ShowBelow(hintText, sender);
        KeepHintClear();
    }
    if (rebuild) Rebuild();
}

bool InGameScreen::KeyDown(int32_t key) {
    // Widgets and children get the key first; Escape, Ctrl+Z and the keys of the run see only what
    // they leave.
    if (Screen::KeyDown(key)) return true;
    if (key == kKeyEscape) return PressWidget(kMenuId);
    if (key == (kKeyCtrl | 'z')) return PressWidget(kUndo);
    return RunKey(key);
}

bool InGameScreen::RunKey(int32_t key) {
    RunWatch* watch = world ? world->watch : nullptr;
    // With no active run, or with the pause menu open, no key is taken and the caller learns that
    // it is still free.
    if (!watch || !watch->Active() || menuShown) return false;
    switch (key) {
    case kKeySpace: watch->TogglePause(); return true;
    case '.': watch->StepForward(); return true;
    case ',': watch->StepBack(); return true;
    case '0': watch->SetSpeed(RunWatch::kQuarter); return true;
    case '1': watch->SetSpeed(RunWatch::kNormal); return true;
    case '2': watch->SetSpeed(RunWatch::kDouble); return true;
    case '3': watch->SetSpeed(RunWatch::kFourfold); return true;
    case '4': watch->SetSpeed(RunWatch::kEightfold); return true;
    // Left and right jump by one second of the run, the negative amount going back.
    case kKeyLeft: watch->JumpBy(-RunWatch::kSecondTicks); return true;
    case kKeyRight: watch->JumpBy(RunWatch::kSecondTicks); return true;
    case kKeyHome: watch->JumpTo(0); return true;
    default: return false;
    }
}

bool InGameScreen::StylusDown(int32_t x, int32_t y) {
    // Each press starts without a hold, so a drag can begin only from a press on the timeline
    // itself.
    timelineHeld = 0;
    // The strip lies where no widget is; it is asked first all the same.
    if (runStrip.StylusDown(x, y)) {
        // A press elsewhere on the strip is still used up, but moving the stylus afterwards does
        // not drag.
        timelineHeld = RunStrip::OnTimeline(x, y) ? 1 : 0;
        return true;
    }
    return Screen::StylusDown(x, y);
}

void InGameScreen::StylusMove(int32_t x, int32_t) {
    // Only x counts, so the drag goes on when the stylus slips above or below the strip.
    if (timelineHeld) runStrip.DragTo(x);
}

void InGameScreen::DrawRunStrip() { runStrip.Draw(game); }

void InGameScreen::StylusUp() {
    timelineHeld = 0;
    Screen::StylusUp();
}

bool InGameScreen::Wheel(int32_t steps) {
    if (Screen::Wheel(steps)) return true;
    // The wheel acts as the zoom buttons do: a positive count zooms in, anything else out.
    return PressWidget(steps > 0 ? kZoomIn : kZoomOut);
}

void InGameScreen::LevelStarted() {
    briefingPage = 0;
    // Cleared per level, so a missing briefing text is logged once for each level started.
    briefingMissLogged = 0;
    briefingShown = 1;
    Rebuild();
}

// Empty here. Derived screens override it, and the calls in this class reach their version.
void InGameScreen::Rebuild() {}

void InGameScreen::BuildToolBar() {
    // This panel is only the frame and the click target; the material's picture and the remaining
    // count come from DrawMaterialBox.
    AddWidget(new Panel(kMaterialBox, 275, 34, 32, 32, false));
    // The tool icons lie 30 pixels apart in the art, at 0, 30, 60 and 90; ToolRow gives the row,
    // 46 for the current tool and 16 for the others.
    AddWidget(new ImageWidget(kBuildTool, hudIcons, 180, 2, 0, ToolRow(world, kBuild), 30, 30));
    AddWidget(new ImageWidget(kDeleteTool, hudIcons, 212, 2, 30, ToolRow(world, kDelete), 30, 30));
    AddWidget(new ImageWidget(kMoveTool, hudIcons, 244, 2, 60, ToolRow(world, kMove), 30, 30));
    if (world && world->undo && !world->undo->IsEmpty())
        AddWidget(new ImageWidget(kUndo, hudIcons, 276, 2, 90, 16, 30, 30));
}

void InGameScreen::BuildTopBar() {
    if (world && !world->IsSimulating()) {
        BuildToolBar();
        AddWidget(new TextButton(game, kTestId, 255, 255, 255, kTextStartTest, 100, 2, 80));
    } else {
        // Takes the place of the start button, so only one of the two exists at a time; the tools
        // are left out during a test.
        AddWidget(new TextButton(game, kStopId, 255, 255, 255, kTextStopTest, 100, 2, 80));
    }
    AddWidget(new ImageWidget(kMenuId, hudIcons, 2, 2, 80, 0, 16, 16));
    AddWidget(new ImageWidget(kZoomIn, hudIcons, 20, 2, 48, 0, 16, 16));
    AddWidget(new ImageWidget(kZoomOut, hudIcons, 38, 2, 64, 0, 16, 16));
}

void InGameScreen::BuildPauseMenu() {
    // A first-time hint still on display ends here, as it does when the briefing opens.
    if (manager && manager->Hint()) manager->Hint()->EndFirstTime();
    Surface* surface = game ? game->BackSurface() : nullptr;
    int32_t w = surface ? surface->width : 0;
    Font* large = game ? game->FontAt(kLargeFont) : nullptr;
    // Centred on the surface: a width of 320 puts the 160-pixel panel from 80 to 239, with the
    // labels about 160.
    AddWidget(new Panel(0, (w >> 1) - 80, 40, 160, 160, true));
    AddWidget(new TextLabel(game, 0, large, 255, 255, 0, kTextPaused, w >> 1, 46, 3));
    AddWidget(new TextLabel(game, ids.load, large, 255, 255, 255, kTextLoad, w >> 1, 80, 3));
    AddWidget(new TextLabel(game, ids.save, large, 255, 255, 255, kTextSave, w >> 1, 100, 3));
    AddWidget(new TextLabel(game, kPhotographId, large, 255, 255, 255, ids.photographText, w >> 1, 120, 3));
    AddWidget(new TextLabel(game, kQuitId, large, 255, 255, 255, kTextQuitLevel, w >> 1, 140, 3));
    AddWidget(new TextLabel(game, kResumeId, large, 255, 255, 255, kTextResume, w >> 1, 160, 3));
}

void InGameScreen::BuildResultPanel(bool passed, int32_t nextLevelId) {
    Font* large = game ? game->FontAt(kLargeFont) : nullptr;
    AddWidget(new Panel(0, 4, 26, 160, 160, true));
    if (passed) {
        AddWidget(new TextLabel(game, 0, large, 255, 255, 0, kTextPassed, 84, 32, 3));
        // Offered only after a pass; a failed run has no way on from this panel.
        AddWidget(new TextLabel(game, nextLevelId, large, 255, 255, 255, kTextNextLevel, 160, 166, 2));
    } else {
        AddWidget(new TextLabel(game, 0, large, 255, 255, 0, kTextFailed, 84, 32, 3));
    }
    Structure* structure = world ? world->structure : nullptr;
    // The labels are remembered so that AddResultNotes can put a percent sign after each. The
    // widget list owns them, and AddResultNotes drops these pointers again.
    loadFigures[0] = AddResultRow(kTextHighestPercent, structure ? structure->highestPercent : 0, 56);
    loadFigures[1] = AddResultRow(kTextLowestPeak, structure ? structure->lowestPeak : 0, 72);
    loadFigures[2] = AddResultRow(kTextBestAverage, structure ? structure->bestAverage : 0, 88);
}

// The order is fixed: reasonTop is reset first, the rows of the derived screen may then add notes
// that lower it, and AddResultNotes uses the final value.
void InGameScreen::BuildResult(bool passed) {
    reasonTop = kReasonTop;
    BuildResultPanel(passed, ids.nextLevel);
    AddResultRows();
    AddResultNotes();
}

NumberLabel* InGameScreen::AddResultRow(int32_t textId, int32_t value, int32_t y) {
    Font* small = game ? game->FontAt(kSmallFont) : nullptr;
    AddWidget(new TextLabel(game, 0, small, 255, 255, 255, textId, kResultCaptionRight, y, 2));
    NumberLabel* number = new NumberLabel(0, small, 255, 255, 255, value, 128, y);
    AddWidget(number);
    // Returned so that the caller can place something after the figure; the widget list keeps
    // ownership.
    return number;
}

void InGameScreen::AddResultNote(int32_t textId, int32_t y) {
    Font* small = game ? game->FontAt(kSmallFont) : nullptr;
    AddWidget(new TextLabel(game, 0, small, 192, 192, 192, textId, kResultCaptionRight, y, 2));
    // The reason moves down below it.
    const int32_t below = y + (small ? small->cellHeight : 0) + kNoteGap;
    // Only ever moves the reason down. With a cell height of 10, a note at 120 ends at 134 with
    // the gap, so the reason moves from 124 to 134; a note at 104 ends at 118 and changes nothing.
    if (reasonTop < below) reasonTop = below;
}

void InGameScreen::AddResultNotes() {
    Font* small = game ? game->FontAt(kSmallFont) : nullptr;
    // A reference to each pointer, so that setting it to null below clears the array itself and no
    // pointer is left to a label that the next rebuild deletes.
    for (NumberLabel*& figure : loadFigures) {
        if (figure) {
            // Starts after the figure's actual width: at x 128 and 18 pixels wide, the sign goes
            // to 148.
            const int32_t x = figure->x + figure->width + kUnitGap;
            AddWidget(new TextLabel(game, 0, small, 255, 255, 255, "%", x, figure->y, 1));
        }
        figure = nullptr;
    }
    // Before the early return, so a run without an explanation leaves no count from the previous
    // one.
    reasonLineCount = 0;
    const RunExplanation explanation = world ? ExplainRun(*world) : RunExplanation{0, 0, 0, 0};
    if (explanation.textId == 0 || !small || !game) return;
    Options* options = context ? context->Settings() : nullptr;
    // A point for English or when there are no options, a comma for the other languages.
    const char decimalMark = !options || options->language == kEnglish ? '.' : ',';
    char text[1024 + 32];
    FormatExplanation(text, (int32_t)sizeof text, game->Text(explanation.textId), explanation, decimalMark);
    // The wrapped lines go into a member and not a local array, as the labels made from them
    // outlive this method. At most kReasonLines are kept.
    reasonLineCount = WrapIntoLines(*small, text, kReasonWidth, reasonLines, kReasonLines);
    // Light green for a pass, light orange for a failure.
    const bool passed = explanation.textId == kTextReasonTrainCrossed || explanation.textId == kTextReasonTowerReached;
    const int32_t red = passed ? 160 : 255, green = passed ? 255 : 176, blue = passed ? 160 : 96;
    for (int32_t i = 0; i < reasonLineCount; i++) {
        // Line i stands 14 pixels below the one before: from 124 the lines are at 124, 138 and
        // 152.
        AddWidget(new TextLabel(game, 0, small, red, green, blue, reasonLines[i], kReasonCentre,
                                reasonTop + i * kReasonLineStep, 3));
    }
}

void InGameScreen::NextBriefingPage() {
    // Has no upper limit of its own; BuildBriefing offers the button for it only while the message
    // box is not at its end.
    briefingPage++;
    Rebuild();
}

void InGameScreen::BuildBriefing() {
    Font* large = game ? game->FontAt(kLargeFont) : nullptr;
    // Keeps DrawMaterialBox from drawing until ClearAll resets it.
    briefingBuilt = 1;
    if (manager && manager->Hint()) manager->Hint()->EndFirstTime();
    // The material box steps back while the briefing is open: its panel
    // stays in the list, undrawn, and DrawMaterialBox draws nothing.
    for (int32_t i = 0; i < widgets.count; i++) {
        // The cast is unchecked: the widget with this id has to be a Panel, as BuildToolBar makes
        // it. The loop must also run after BuildTopBar has added it.
        if (widgets.items[i]->id == kMaterialBox) static_cast<Panel*>(widgets.items[i])->hidden = 1;
    }
    AddWidget(new Panel(0, 20, 26, 280, 180, true));

    // Built at full text length, then cut to the title's 256 bytes.
    char text[1024 + 16];
    CopyText(text, game ? game->Text(world && world->mode == kModeTower ? kTextTowerBriefingTitle : kTextBriefingTitle)
                        : "<MISSING>");
    char number[16];
    LevelState* level = context ? context->Level() : nullptr;
    // The index counts from 0 and the title from 1, so index 0 is shown as level 1.
    FormatDecimal(number, (level ? level->levelIndex : 0) + 1);
    // The number is put in by replacing text; the title is never used as a format string.
    ReplaceFirst(text, "%i", number);
    int32_t n = 0;
    while (n < (int32_t)sizeof title - 1 && text[n]) {
        title[n] = text[n];
        n++;
    }
    // The loop stops at the last byte at the latest, so there is room for the NUL.
    title[n] = 0;
    AddWidget(new TextLabel(game, 0, large, 255, 255, 0, title, 160, 36, 4));

    MessageBox* box = new MessageBox(game, large, BriefingText(), 24, 50, 272, 132);
    // Stays true without a box, so the player can still leave the briefing.
    bool atEnd = true;
    if (box) {
        AddChild(box);
        // Each rebuild makes a new box, so the page is reached again by stepping: briefingPage 2
        // means two steps from the first page.
        for (int32_t page = 0; page < briefingPage; page++) box->NextPage();
        atEnd = box->IsAtEnd();
    }
    if (atEnd) {
        // Both buttons use the same place, and the way into play appears only on the last page.
        AddWidget(new TextLabel(game, kStartPlaying, large, 255, 255, 255, kTextResume, 296, 186, 2));
    } else {
        AddWidget(new TextLabel(game, kNextBriefingPage, large, 255, 255, 255, kTextNextPage, 296, 186, 2));
    }
}

const char* InGameScreen::BriefingText() {
    Map* map = world ? world->map : nullptr;
    if (!map) return "";
    // Text number 0 means that the level brings its own words, so no lookup is made and nothing is
    // logged.
    if (map->briefingText == 0) return map->description;
    TextTable* texts = context ? context->Texts() : nullptr;
    // The language text wins when it is found; otherwise the level's own description is returned
    // at the end, which may be empty.
    const char* text = texts ? texts->Lookup(map->briefingText) : nullptr;
    if (text) return text;
    // This method runs at each rebuild of the briefing, so the flag keeps the same line from
    // filling the log.
    if (!briefingMissLogged && game) {
        char line[128];
        char number[16];
        FormatDecimal(number, map->briefingText);
        CopyText(line, "InGameScreen::BriefingText: no language file has text ");
        AppendText(line, number);
        AppendText(line, map->description[0] ? ", the level's own description shown" : ", the briefing left empty");
        game->Log(line);
        briefingMissLogged = 1;
    }
    return map->description;
}

// Removes the widgets, the children such as the briefing's message box, and the mark that a
// briefing is built. A Rebuild starts with it.
void InGameScreen::ClearAll() {
    ClearWidgets();
    children.Clear();
    briefingBuilt = 0;
}

void InGameScreen::DrawScrollArrows() {
    Surface* surface = game ? game->BackSurface() : nullptr;
    if (!world || !levelInfoArt || !surface) return;
    int32_t w = surface->width;
    int32_t h = surface->height;
    if (world->CanScrollLeft()) Blit(*levelInfoArt, 2, (h >> 1) - 8, 0, 32, 11, 17);
    // The art is 11 pixels wide, so w - 13 leaves 2 pixels at the edge, as on the left: at a width
    // of 320 it covers 307 to 317. The lower arrow uses h - 13 in the same way.
    if (world->CanScrollRight()) Blit(*levelInfoArt, w - 13, (h >> 1) - 8, 10, 32, 11, 17);
    if (world->CanScrollUp()) Blit(*levelInfoArt, (w >> 1) - 8, 2, 22, 32, 17, 11);
    if (world->CanScrollDown()) Blit(*levelInfoArt, (w >> 1) - 8, h - 13, 22, 43, 17, 11);
}

void InGameScreen::DrawMaterialBox() {
    Surface* surface = game ? game->BackSurface() : nullptr;
    // A surface can only come from game, so past this line game is not null and is used below
    // without a check.
    if (!world || world->IsSimulating() || !surface || briefingBuilt) return;
    RecordBox(kMaterialBoxX, kMaterialBoxY, kMaterialBoxSize, kMaterialBoxSize, "material box");
    // The panel under it only darkens, which shows nothing on the black
    // around a zoomed-out level: there a frame keeps the box in sight.
    if (world->zoom > 0)
        OutlineRect(*surface, kMaterialBoxX, kMaterialBoxY, kMaterialBoxSize, kMaterialBoxSize,
                    surface->PackColour(160, 160, 160));
    int32_t m = world->material;
    // The pictures lie 30 pixels apart in the art: material 2 starts at 60.
    if (levelInfoArt) Blit(*levelInfoArt, 276, 34, m * 30, 0, 29, 20);
    // The range check keeps the index within the three limits; any other material counts as having
    // none allowed.
    int32_t allowed = world->map && m >= 0 && m < 3 ? world->map->beamLimits[m] : 0;
    int32_t built = world->structure ? world->structure->CountBeams(m) : 0;
    // Can fall below 0 when more is built than allowed, and is shown as it is.
    int32_t remaining = WrapSub(allowed, built);
    char text[16];
    FormatDecimal(text, remaining);
    // Red from 0 downwards: with 10 allowed, 9 built shows a white 1 and 10 built a red 0.
    uint16_t colour = remaining < 1 ? surface->PackColour(255, 64, 64) : surface->namedColours[kWhite];
    Font* font = game->FontAt(kSmallOutlinedFont);
    if (font) DrawTextCentredTinted(*font, text, 291, 54, colour);
}

namespace {
// The top bar's buttons and the material box.
bool IsTopBarControl(int32_t id) {
    switch (id) {
    case kTestId:
    case kStopId:
    case kMenuId:
    case InGameScreen::kBuildTool:
    case InGameScreen::kDeleteTool:
    case InGameScreen::kMoveTool:
    case InGameScreen::kZoomIn:
    case InGameScreen::kZoomOut:
    case InGameScreen::kMaterialBox:
    case InGameScreen::kUndo: return true;
    default: return false;
    }
}

bool Meet(int32_t x, int32_t y, int32_t w, int32_t h, const Widget& r) {
    // All comparisons are strict, so rectangles that only touch do not meet: one from 0 with width
    // 10 misses one starting at 10.
    return x < r.x + r.width && r.x < x + w && y < r.y + r.height && r.y < y + h;
}
}  // namespace

bool InGameScreen::OverTopBar(int32_t x, int32_t y, int32_t width, int32_t height) const {
    for (int32_t i = 0; i < widgets.count; i++) {
        const Widget& w = *widgets.items[i];
        if (IsTopBarControl(w.id) && Meet(x, y, width, height, w)) return true;
    }
    return false;
}

int32_t InGameScreen::BelowTopBar(int32_t x, int32_t y, int32_t width, int32_t height) const {
    // Each pass moves below one control; there are ten at most.
    for (int32_t pass = 0; pass <= widgets.count; pass++) {
        bool moved = false;
        for (int32_t i = 0; i < widgets.count; i++) {
            const Widget& w = *widgets.items[i];
            if (IsTopBarControl(w.id) && Meet(x, y, width, height, w)) {
                // Always further down than before, since a meeting means that y was above the
                // control's lower edge.
                y = w.y + w.height + 1;
                moved = true;
            }
        }
        if (!moved) break;
    }
    return y;
}

void InGameScreen::KeepHintClear() {
    HintLabel* hint = manager ? manager->Hint() : nullptr;
    if (!hint) return;
    // Getting clear of one control may put the hint over another, so the round is repeated, with a
    // fixed number of passes so that it ends in any case.
    for (int32_t pass = 0; pass < 3; pass++) {
        for (int32_t i = 0; i < widgets.count; i++) {
            const Widget& w = *widgets.items[i];
            if (IsTopBarControl(w.id)) hint->MoveClearOf(w.x, w.y, w.width, w.height);
        }
    }
}

void InGameScreen::ShowFirstHints() {
    HintLabel* hint = manager ? manager->Hint() : nullptr;
    Map* map = world ? world->map : nullptr;
    // The material box is not drawn during a test, so there would be nothing to point at.
    if (!hint || !map || world->IsSimulating()) return;
    int32_t offered = 0;
    // Counts the materials the level allows: limits of 10, 0 and 5 give 2, while 10, 0 and 0 give
    // 1 and no hint, as there is no choice to explain.
    for (int32_t m = 0; m < 3; m++) offered += map->beamLimits[m] > 0 ? 1 : 0;
    // The count is checked first, so a level with one material never asks for the hint. The point
    // at 0, 0 is provisional; the place is worked out below from the size of the hint's box.
    if (offered < 2 || !hint->ShowFirstTime(kTextMaterialBoxHint, Point{0, 0}, kFirstHintTime)) return;
    // Beside the box, on its left, level with its middle.
    hint->x = kMaterialBoxX - hint->BoxWidth() - 2;
    // Half the difference in height sets the two middles level; a hint taller than the box starts
    // above it.
    hint->y = kMaterialBoxY + ((kMaterialBoxSize - hint->BoxHeight()) >> 1);
    if (hint->x < 0) {
        // Too wide to stand beside it: below it, against the right edge.
        hint->x = 0;
        hint->y = kMaterialBoxY + kMaterialBoxSize + 1;
        Surface* surface = game ? game->BackSurface() : nullptr;
        // Only a hint narrower than the surface is moved to the right edge; a wider one stays at 0
        // so that its beginning can be read.
        if (surface && hint->BoxWidth() < surface->width) hint->x = surface->width - hint->BoxWidth();
    }
}

// The in-game display shared by the bridge and tower screens: the top bar with
// the menu, zoom and test buttons, the tool bar and material box, the scroll
// arrows, the level briefing, the tool hints, the pause menu and result panel
// and the commands of all of them. The derived screens add when the result
// panel opens and what they draw of their own.
#pragma once
#include <cstdint>

#include "screens/ingame/RunStrip.h"
#include "screens/ingame/WrappedLines.h"
#include "world/WorldScreen.h"

class Bitmap;
class NumberLabel;
class World;
class ScreenContext;

// The ids one kind of screen gives its pause menu's and result panel's
// items (the two kinds number them differently), and the photograph's text.
struct InGameIds {
    int32_t nextLevel;
    int32_t load;
    int32_t save;
    int32_t photographText;
};

class InGameScreen : public WorldScreen {
public:
    // Command ids the bar and the briefing send; the derived screens own the rest.
    static const int32_t kStartPlaying = 1000;
    static const int32_t kNextBriefingPage = 1001;
    static const int32_t kBuildTool = 1002;
    static const int32_t kDeleteTool = 1003;
    static const int32_t kMoveTool = 1004;
    static const int32_t kZoomIn = 1005;
    static const int32_t kZoomOut = 1006;
    static const int32_t kMaterialBox = 1007;
    static const int32_t kUndo = 1008;

    // The test, stop, menu, quit and resume buttons and the photograph item
    // have the same ids on both kinds of screen.
    static const int32_t kStartTest = 1;
    static const int32_t kStopTest = 2;
    static const int32_t kMenu = 3;
    static const int32_t kQuit = 4;
    static const int32_t kResume = 5;
    static const int32_t kPhotograph = 9;

    InGameScreen(ScreenContext* game, World* world, const InGameIds& ids);
    ~InGameScreen() override;

    void Refresh() override { Rebuild(); }
    // Scroll arrows, widgets and children, the run strip, then the material
    // box while building.
    void Draw() override;
    // The commands of the bars, the pause menu, the briefing and the result
    // panel. While the pause menu is open the tools, the material box and
    // undo do nothing: the structure stays as it was until the menu closes.
    void OnCommand(int32_t id, Widget* sender, int32_t x, int32_t y) override;
    // Counts the update, and records a passed run's level as passed (its
    // structure file and the player's progress) the first time the run's
    // verdict is seen passed, whatever the player does next. The derived
    // screens call it first.
    void Update() override;
    // Escape as the menu button, Ctrl+Z as the undo button: each only while
    // its button is there. While a test runs (and no menu is open): space
    // pauses, '.' and ',' step a tick while paused, '1' to '4' play at x1,
    // x2, x4 and x8, '0' at a quarter, the arrows jump a second, Home to
    // the start.
    bool KeyDown(int32_t key) override;
    // A notch up as the zoom-in button, down as zoom-out.
    bool Wheel(int32_t steps) override;
    // A stroke that starts on the run's timeline drags along it.
    bool StylusDown(int32_t x, int32_t y) override;
    void StylusMove(int32_t x, int32_t y) override;
    void StylusUp() override;
    // A new level opens on the briefing's first page.
    void LevelStarted() override;
    // Deletes every widget and child screen and builds them anew for the
    // current state.
    virtual void Rebuild();
    // The material box and the tool buttons, with the current tool lit and
    // the undo button only while there is something to undo.
    virtual void BuildToolBar();

    // Made anew one page further on.
    void NextBriefingPage();
    // Panel, numbered title, the briefing text in a message box turned to
    // briefingPage, and the start or next-page label. The material box is
    // not drawn meanwhile (its panel widget stays); a first-time hint still
    // showing ends, as it does under the pause menu.
    void BuildBriefing();
    // What the briefing shows: the text of the level's briefing id in the
    // current language when the level names one and a language file holds
    // it; otherwise the level's own description, which may be empty. An id
    // that no file holds is logged once per level start.
    const char* BriefingText();
    // An arrow on each side the view can still scroll to.
    void DrawScrollArrows();
    // The run controls, while a test runs.
    void DrawRunStrip();
    // The selected material's icon and the beams of it still allowed, in a
    // framed box (the frame shows where the view around the level is black);
    // not while the briefing is open, whose text runs under it.
    void DrawMaterialBox();
    // Where the material box is: a control labels keep clear of.
    static const int32_t kMaterialBoxX = 275, kMaterialBoxY = 34, kMaterialBoxSize = 32;
    // Whether the rectangle meets a button of the top bar or the material box.
    bool OverTopBar(int32_t x, int32_t y, int32_t width, int32_t height) const;
    // y moved down until the rectangle is clear of the top bar's buttons and
    // the material box.
    int32_t BelowTopBar(int32_t x, int32_t y, int32_t width, int32_t height) const;
    // The shown hint moved clear of the top bar's buttons and the material box.
    void KeepHintClear();
    // When the briefing closes: on the first level with two or more
    // materials met in the session, a hint beside the material box.
    void ShowFirstHints();
    static const uint32_t kFirstHintTime = 4000;   // milliseconds

    // The pause menu holds the run still while it is open.
    bool HoldsRun() const override { return menuShown != 0; }
    bool BlocksEditing() const override { return menuShown != 0; }
    // The run strip's top while it shows.
    int32_t LabelFloor() const override { return runStrip.Shown() ? RunStrip::kTop : 0; }

    const InGameIds ids;
    uint8_t menuShown = 0;
    uint8_t briefingShown = 0;
    uint8_t resultShown = 0;
    uint8_t passRecorded = 0;         // this run's pass is in the player's files
    int32_t updateCount = 0;
    uint8_t timelineHeld = 0;         // a stroke holds the run's timeline
    RunStrip runStrip;                // the run controls while a test runs
    Bitmap* levelInfoArt = nullptr;   // "HUD\LevelInfo.tga", owned
    Bitmap* hudIcons = nullptr;       // "HUD\HUDIcons.tga", owned
    int32_t briefingPage = 0;
    char title[256] = {};
    uint8_t briefingMissLogged = 0;   // this level's missing briefing text is in the log
    // The result panel's reason (RunExplanation) as laid out in the panel.
    static const int32_t kReasonLines = 2;
    int32_t reasonLineCount = 0;
    int32_t reasonTop = 0;            // the reason's first line, below the rows and their notes
    char reasonLines[kReasonLines][kWrappedLineBytes] = {};
    uint8_t briefingBuilt = 0;        // the widgets hold the briefing
    World* world = nullptr;           // the World that owns this screen

protected:
    // The run keys; false when no run is watched or the key is none of them.
    bool RunKey(int32_t key);
    // The run's verdict now; undecided while no test runs.
    bool RunPassed() const;
    bool RunFailed() const;
    // The applause, once per run: not again when the run is watched past its
    // verdict again.
    void ApplaudOnce();
    // The result panel: BuildResultPanel, the rows a screen adds
    // (AddResultRows), then AddResultNotes.
    void BuildResult(bool passed);
    virtual void AddResultRows() {}
    // The top bar both derived screens open their Rebuild with: the tool bar
    // and test button while building, the stop button while testing, then
    // the menu and zoom buttons.
    void BuildTopBar();
    // The pause menu, with this kind of screen's ids and photograph text.
    void BuildPauseMenu();
    // The result panel with its title, the next-level label after a pass,
    // and the three stress rows; the bridge screen adds a fourth row.
    void BuildResultPanel(bool passed, int32_t nextLevelId);
    // A small white caption right-aligned at (124, y) and its value from (128, y).
    NumberLabel* AddResultRow(int32_t textId, int32_t value, int32_t y);
    // A grey line in the small font under a row's caption, right-aligned
    // with it; the reason goes below it.
    void AddResultNote(int32_t textId, int32_t y);
    // Added after the designed panel (and the bridge's cargo row): "%" after
    // each of the three load figures, and the reason the run ended as it did
    // (RunExplanation) in at most two lines of the small font, centred under
    // the rows within the panel, in the current language.
    void AddResultNotes();
    // Every widget and child screen goes.
    void ClearAll();

    ScreenContext* const context;     // the Game, which built this screen

private:
    NumberLabel* loadFigures[3] = {};   // the panel's three load figures until AddResultNotes
};

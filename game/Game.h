// The application object: the three-level chain GameBase -> GameCore -> Game.
// It owns every subsystem for the whole run. The layers below reach what they
// need of it through the narrow contexts they declare themselves (files,
// simulation, screens and widgets, the World), which GameBase provides.
#pragma once
#include <cstdint>

#include "base/Heap.h"
#include "base/Point.h"
#include "game/Notice.h"
#include "screens/ScreenContext.h"
#include "world/LevelState.h"

class MathTables;
class ScreenManager;
class Options;
class Surface;
class TextTable;
class World;
class Font;
class Log;
class WadArchive;
class SoundEffect;
class SoundSpeaker;
class SoundMusic;

class GameBase : public ScreenContext {
public:
    GameBase();
    virtual ~GameBase();

    virtual void Init() = 0;
    void StartWorld(GameMode mode, const char* packName) override = 0;
    virtual void Draw();
    virtual void Update();
    virtual bool StylusDown(Point p);
    virtual bool StylusMove(Point p);
    virtual bool StylusUp(Point p);
    // Desktop keys (platform/Keys.h) and wheel notches: F12 saves a
    // screenshot; the rest go to the top stacked screen, or to the World
    // while no screen is stacked.
    virtual bool KeyDown(int32_t key);
    virtual bool Wheel(int32_t steps);
    // The World in play keeps its draft (World::SaveDraft) and goes.
    void EndWorld();
    // The mouse over the picture with no button held, mapped as a stylus
    // point (upside down included): the widget a tap there would reach on
    // the stacked screens, or on the in-game screen while none is stacked,
    // is drawn lit.
    // Only the look changes. HoverEnd: the mouse left; nothing is lit.
    void Hover(Point p);
    void HoverEnd();
    // The picture on the back surface (without the notice box) as the next
    // free "ScreenshotNNN.png" among the player's files; false (with a log
    // line) when none was written. Either way the notice says so.
    bool SaveScreenshot();
    bool SavedGameExists(int32_t slot) override;
    virtual void SavedGameFileName(int32_t slot, char* out);
    // The slot's file name as the player's files are named (out holds 256
    // bytes); false when it cannot be named.
    bool SavedGamePath(int32_t slot, char* out);
    void SavedGameDescription(int32_t slot, char* out) override;
    void LoadGame(int32_t slot) override;
    void SaveGame(int32_t slot, const char* description) override;
    // Nothing in GameBase.
    void SummariseSavedGame(int32_t slot, SavedGameSummary* out) override;
    void ShowNotice(int32_t textId, const char* detail) override;

    // Appends a line through the log; nothing when the log is missing.
    void Log(const char* text) override;
    // Copies the path, appends a backslash and opens the archive beside it.
    void SetBaseDirectory(const char* path);

    // Plays effect index (0..13, see the sound table); nothing while the
    // effect is missing. Every request is counted in effectRequests.
    void PlayEffect(int32_t index) override;
    void PlayMusic(const char* name, bool loop) override;
    // The speaker opened with the options' volumes; closed with the music stopped.
    void StartSound();
    void StopSound();
    void SetEffectVolume(int32_t index, int32_t level) override;
    // The localised text of an id; "<MISSING>" when the table lacks it or does not exist.
    const char* Text(int32_t id) const override;

    // The contexts of the layers below, answered from the members.
    const char* BaseDirectory() const override { return baseDirectory; }
    WadArchive* Archive() const override { return archive; }
    Surface* BackSurface() const override { return surface; }
    MathTables* Tables() const override { return mathTables; }
    Font* FontAt(int32_t index) const override { return index >= 0 && index < 4 ? fonts[index] : nullptr; }
    ScreenManager* Screens() const override { return screens; }
    LevelState* Level() const override { return levelState; }
    WorldScreen* CreateInGameScreen(World* world) override;
    void PushTitleScreen() override;
    void PushLevelCompleteScreen() override;
    Options* Settings() const override { return options; }
    TextTable* Texts() const override { return texts; }
    World* CurrentWorld() const override { return world; }
    void RequestQuit() override { quitRequest = 1; }
    void ApplyVolumes() override;

    // The player's upside-down display switch (upright while no options exist).
    bool UpsideDown() const;
    // The stylus point the game works with: mirrored across the surface when
    // the display is upside down.
    Point StylusPoint(Point p, bool upsideDown) const;
    // Waits until 33 ms have passed since the previous frame, then notes the
    // time; the frame pacing while the screen manager holds no screen.
    void PaceFrame();

    // Members, in the designed order. Read access is open to every subsystem;
    // each is created by the level of the chain named beside it.
    MathTables* mathTables = nullptr;   // Game
    ScreenManager* screens = nullptr;   // Game
    Options* options = nullptr;         // GameBase
    Surface* surface = nullptr;         // Game
    TextTable* texts = nullptr;         // Game
    World* world = nullptr;             // GameCore::StartWorld
    Font* fonts[4] = {};                // Game::Init
    class Log* log = nullptr;           // GameBase
    SoundSpeaker* speaker = nullptr;    // GameBase
    SoundMusic* music = nullptr;        // music operations
    uint8_t* musicData = nullptr;       // music operations
    char musicName[256] = {};
    char baseDirectory[256] = {};       // ends in a backslash; empty when none was given
    WadArchive* archive = nullptr;      // start-up
    uint8_t quitRequest = 0;
    LevelState* levelState = nullptr;   // GameCore::StartWorld
    SoundEffect* effects[14] = {};      // GameCore

    // How many times each effect was asked to play (tests and the verifier).
    uint32_t effectRequests[14] = {};

    // Frame pacing while the screen manager holds no screen (tick of the last frame).
    uint32_t lastFrameTick = 0;

    // Drawn over the finished picture of every frame while it shows.
    Notice notice;
};

class GameCore : public GameBase {
public:
    GameCore();
    ~GameCore() override;
    // The fourteen effects, empty, then loaded from their files.
    void CreateEffects();
    void DestroyEffects();
    void LoadEffects();
    void Init() override;
    void StartWorld(GameMode mode, const char* packName) override;
    void SavedGameDescription(int32_t slot, char* out) override;
    void LoadGame(int32_t slot) override;
    void SaveGame(int32_t slot, const char* description) override;
    void SummariseSavedGame(int32_t slot, SavedGameSummary* out) override;
};

class Game : public GameCore {
public:
    Game();
    ~Game() override;
    void Init() override;

private:
    // Fonts 1 and 2 from their strips, then their outlined forms as 3 and 4.
    void CreateFonts();
};

// The one Game of the run, kept by the shell.
extern Game* gGame;

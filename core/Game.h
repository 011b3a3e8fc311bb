// The application object: the three-level chain GameBase -> GameCore -> Game.
// It owns every subsystem for the whole run; screens and world objects reach
// the surface, fonts, texts, options and sound through their owner pointer.
#pragma once
#include <cstdint>

#include "core/Heap.h"
#include "core/Point.h"

class MathTables;
class ScreenManager;
class Options;
class Surface;
class TextTable;
class World;
class Font;
class Log;
class WadArchive;
class LevelState;
class SoundEffect;
class SoundSpeaker;
class SoundMusic;

class GameBase : public HeapObject {
public:
    GameBase();
    virtual ~GameBase();

    virtual void Init() = 0;
    virtual void StartWorld(int32_t mode, const char* packName) = 0;
    virtual void Draw();
    virtual void Update();
    virtual bool StylusDown(Point p);
    virtual bool StylusMove(Point p);
    virtual bool StylusUp(Point p);
    virtual bool SavedGameExists(int32_t slot);
    virtual void SavedGameFileName(int32_t slot, char* out);
    virtual void SavedGameDescription(int32_t slot, char* out);
    virtual void LoadGame(int32_t slot);
    virtual void SaveGame(int32_t slot, const char* description);

    // Appends a line through the log; nothing when the log is missing.
    void Log(const char* text);
    // Copies the path, appends a backslash and opens the archive beside it.
    void SetBaseDirectory(const char* path);

    // Plays effect index (0..13, see the sound table); nothing while the
    // effect is missing. Every request is counted in effectRequests.
    void PlayEffect(int32_t index);
    void SetEffectVolume(int32_t index, int32_t level);
    // The localised text of an id; "<MISSING>" when the table lacks it or does not exist.
    const char* Text(int32_t id) const;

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
};

// Per-level counters: the frame counter read by blinking and animation, and
// the index of the level within the current pack.
class LevelState : public HeapObject {
public:
    explicit LevelState(class Game* owner) : owner(owner) {}
    class Game* owner;
    uint32_t frameCounter = 0;
    int32_t levelIndex = 0;
};

class GameCore : public GameBase {
public:
    GameCore();
    ~GameCore() override;
    void Init() override;
    void StartWorld(int32_t mode, const char* packName) override;
    void SavedGameDescription(int32_t slot, char* out) override;
    void LoadGame(int32_t slot) override;
    void SaveGame(int32_t slot, const char* description) override;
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

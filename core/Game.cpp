// The application object: construction and destruction in their fixed order,
// frame and stylus forwarding, saved-game names.
#include "core/Game.h"

#include "core/Log.h"
#include "core/Ticks.h"
#include "files/FileReader.h"
#include "files/Text.h"
#include "files/WadArchive.h"
#include "graphics/Surface.h"
#include "platform/Clock.h"
#include "sim/MathTables.h"

Game* gGame = nullptr;

namespace {
const uint32_t kFramePeriod = 33;   // milliseconds
}

// ---- GameBase

GameBase::GameBase() {
    // Every member starts empty: the object comes zero-filled from the heap.
    log = new ::Log(static_cast<Game*>(this));   // never opened, so its lines are dropped
    Log("GameStarted");
    // Later: the options with their defaults, then the sound system (speaker,
    // open, volumes from the options).
}

GameBase::~GameBase() {
    // Later: the four fonts, the sound system and the options go here. The
    // log, the archive and the World are not destroyed: their memory goes
    // with the heap at exit, as designed.
}

void GameBase::Log(const char* text) {
    if (log) log->Write(text);
}

void GameBase::SetBaseDirectory(const char* path) {
    int32_t n = path ? TextLength(path) : 0;
    // A path with no room for the backslash is refused whole: a cut path would
    // name some other directory.
    if (!path || n + 2 > (int32_t)sizeof baseDirectory) {
        baseDirectory[0] = 0;
        return;
    }
    CopyText(baseDirectory, path);
    AppendText(baseDirectory, "\\");
    delete archive;   // a second call replaces the archive instead of losing it
    archive = new WadArchive(static_cast<Game*>(this));
}

void GameBase::PlayEffect(int32_t index) {
    if (index < 0 || index >= 14) return;
    effectRequests[index]++;
    // Later: the effect plays through the sound system once it exists.
}

void GameBase::SetEffectVolume(int32_t index, int32_t level) {
    (void)index;
    (void)level;
    // Later: the effect's own volume, once the sound system exists.
}

const char* GameBase::Text(int32_t id) const {
    (void)id;
    // Later: the text table's Find once the localised texts exist.
    return "<MISSING>";
}

bool GameBase::UpsideDown() const {
    // The player's upside-down switch lives in the options; until they exist
    // the display is upright.
    return false;
}

Point GameBase::StylusPoint(Point p, bool upsideDown) const {
    if (!upsideDown || !surface) return p;
    return Point{surface->width - p.x - 1, surface->height - p.y - 1};
}

void GameBase::Update() {
    // Later: the screen manager's UpdateScreens, then the World's update and
    // its leave request (title) or pack-finished flag (level complete).
}

void GameBase::Draw() {
    // Later: the World's drawing comes first.
    if (!screens) PaceFrame();
    // Later: with a screen manager its Step draws the screens and paces the frame.
    if (surface) surface->Rotate180(UpsideDown());
}

void GameBase::PaceFrame() {
    for (;;) {
        uint32_t elapsed = Ticks() - lastFrameTick;
        if (elapsed >= kFramePeriod) break;
        PlatformSleep(kFramePeriod - elapsed);
    }
    lastFrameTick = Ticks();
}

bool GameBase::StylusDown(Point p) {
    p = StylusPoint(p, UpsideDown());
    // Later: offered to the screen manager first, then to the World in play.
    (void)p;
    return false;
}

bool GameBase::StylusMove(Point p) {
    p = StylusPoint(p, UpsideDown());
    (void)p;
    return false;
}

bool GameBase::StylusUp(Point p) {
    p = StylusPoint(p, UpsideDown());
    (void)p;
    return false;
}

bool GameBase::SavedGameExists(int32_t slot) {
    char name[256];
    SavedGameFileName(slot, name);
    FileReader reader(static_cast<Game*>(this));
    bool exists = reader.Open(name, true);
    reader.Close();
    return exists;
}

void GameBase::SavedGameFileName(int32_t slot, char* out) {
    CopyText(out, "SavedGame");
    FormatDecimal(out + TextLength(out), slot);
}

void GameBase::SavedGameDescription(int32_t slot, char* out) { SavedGameFileName(slot, out); }

void GameBase::LoadGame(int32_t slot) { (void)slot; }

void GameBase::SaveGame(int32_t slot, const char* description) {
    (void)slot;
    (void)description;
}

// ---- GameCore

GameCore::GameCore() {
    // The level state stays empty until a World starts. Later: the fourteen
    // sound effects, created empty.
}

GameCore::~GameCore() {
    delete levelState;
    levelState = nullptr;
    // Later: the fourteen sound effects.
}

void GameCore::Init() {
    // Later: loads the fourteen sound effects.
}

void GameCore::StartWorld(int32_t mode, const char* packName) {
    // Needs the World: a new level state, then a World for the mode and pack.
    (void)mode;
    (void)packName;
}

void GameCore::SavedGameDescription(int32_t slot, char* out) {
    char name[256];
    SavedGameFileName(slot, name);
    FileReader reader(static_cast<Game*>(this));
    reader.Open(name, true);   // a file that does not open reads as zeros: version 0
    int32_t version = reader.ReadS32();
    if (version < 102) {
        CopyText(out, name);
    } else {
        reader.ReadBytes(out, 20);
        out[20] = 0;   // a description that fills all 20 bytes still ends
    }
    reader.Close();
}

void GameCore::LoadGame(int32_t slot) {
    // Needs the World: the saved header, then a new World reads the body.
    (void)slot;
}

void GameCore::SaveGame(int32_t slot, const char* description) {
    // Needs the World: the 48-byte header, then the World's body.
    (void)slot;
    (void)description;
}

// ---- Game

Game::Game() {
    surface = new Surface;
    if (surface) surface->Setup(1, 1, nullptr, 5, 6, 5);   // the real size comes with the back buffer
    mathTables = new MathTables;
    // Later: the text table (empty) and the screen manager.
}

Game::~Game() {
    // Later: the screen manager and the text table go first.
    delete mathTables;
    mathTables = nullptr;
    delete surface;
    surface = nullptr;
}

void Game::Init() {
    // Later: the options from options.dat, the language's texts, the four fonts.
    GameCore::Init();
}

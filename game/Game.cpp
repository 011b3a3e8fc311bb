// The application object: construction and destruction in their fixed order,
// frame and stylus forwarding, saved-game names.
#include "game/Game.h"

#include <cstdio>
#include <cstdlib>

#include "base/Calendar.h"
#include "base/Log.h"
#include "base/Ticks.h"
#include "files/FileReader.h"
#include "files/FileWriter.h"
#include "files/Options.h"
#include "files/PlayerFiles.h"
#include "files/Text.h"
#include "files/TextIds.h"
#include "files/TextTable.h"
#include "files/WadArchive.h"
#include "graphics/Font.h"
#include "graphics/FontCharacterSet.h"
#include "graphics/Surface.h"
#include "platform/Clock.h"
#include "platform/Keys.h"
#include "platform/Screenshot.h"
#include "screens/frontend/TitleScreen.h"
#include "screens/ingame/BridgeScreen.h"
#include "screens/ingame/LevelCompleteScreen.h"
#include "screens/ingame/TowerScreen.h"
#include "sim/MathTables.h"
#include "ui/ScreenManager.h"
#include "world/GamePacks.h"
#include "world/World.h"

Game* gGame = nullptr;

namespace {
const int32_t kSavedGameVersion = 103;
const int32_t kPackNameVersion = 101;      // the first with a pack name
const int32_t kDescriptionVersion = 102;   // the first with a description
const int32_t kSavedTimeVersion = 103;     // the first that says when it was saved
const int32_t kSavedTextSize = 20;         // description and pack name in a saved game
const int32_t kSavedTimeSize = 12;         // UTC seconds (64 bits), then the zone's minutes
const int32_t kSavedGameHeaderSize = 60;   // the longest header, version 103's
const int32_t kMaxScreenshots = 999;
// No zone is more than a day off UTC; a wider offset is a damaged one.
const int32_t kMaxUtcOffsetMinutes = 1440;
const int32_t kSmallFont = 1;

struct SavedGameHeader {
    int32_t version;
    int32_t storedMode;   // as the file has it
    GameMode mode;        // the pack's
    char packName[kSavedTextSize + 1];
    uint8_t hasSavedTime;
    WallClockReading savedAt;
    int32_t bodyOffset;
};

// Reads the header up to the body; nullptr when it can be loaded, else what is
// wrong with it.
const char* ReadSavedGameHeader(FileReader& reader, SavedGameHeader* header) {
    *header = SavedGameHeader{};
    if (reader.BytesLeft() < 4) return "ends before its version";
    header->version = reader.ReadS32();
    if (header->version > kSavedGameVersion) return "is of an unknown version";
    int32_t used = 4;
    if (header->version >= kDescriptionVersion) {
        char description[kSavedTextSize];
        if (reader.BytesLeft() < kSavedTextSize) return "ends inside its description";
        reader.ReadBytes(description, kSavedTextSize);
        used += kSavedTextSize;
    }
    if (reader.BytesLeft() < 4) return "ends before its mode";
    header->storedMode = reader.ReadS32();
    used += 4;
    if (header->version < kPackNameVersion) {
        CopyText(header->packName, FirstPackOfMode(header->storedMode != kModeTrain ? kModeTower : kModeTrain).packName);
    } else {
        if (reader.BytesLeft() < kSavedTextSize) return "ends inside its pack name";
        // A name that fills all 20 bytes matches no pack.
        reader.ReadBytes(header->packName, kSavedTextSize);
        used += kSavedTextSize;
    }
    if (header->version >= kSavedTimeVersion) {
        if (reader.BytesLeft() < kSavedTimeSize) return "ends inside its save time";
        uint32_t low = (uint32_t)reader.ReadS32();
        uint32_t high = (uint32_t)reader.ReadS32();
        header->savedAt.utcSeconds = (int64_t)(((uint64_t)high << 32) | low);
        header->savedAt.utcOffsetMinutes = reader.ReadS32();
        header->hasSavedTime = 1;
        used += kSavedTimeSize;
    }
    if (!ModeOfPack(header->packName, &header->mode)) return "names no level pack of the game";
    header->bodyOffset = used;
    return nullptr;
}

void LogLoadRefused(GameBase* game, const char* fileName, const char* problem) {
    char line[512];
    std::snprintf(line, sizeof line, "GameCore::LoadGame() %s: %s; the game in play is kept", fileName, problem);
    game->Log(line);
}

void LogSaveFailure(GameBase* game, const char* fileName, const char* problem) {
    char line[512];
    std::snprintf(line, sizeof line, "GameCore::SaveGame() %s: %s", fileName, problem);
    game->Log(line);
}
}  // namespace

// ---- GameBase

GameBase::GameBase() {
    // Every member starts empty: the object comes zero-filled from the heap.
    log = new ::Log(new FileWriter(this));   // never opened, so its lines are dropped
    Log("GameStarted");
    options = new Options(this);
    StartSound();
    // Later: the options with their defaults, then the sound system (speaker,
    // open, volumes from the options).
}

GameBase::~GameBase() {
    for (Font*& font : fonts) {
        delete font;
        font = nullptr;
    }
    StopSound();
    // The log, the archive and the World are not destroyed: their memory goes
    // with the heap at exit, as designed.
    delete options;
    options = nullptr;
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
    archive = new WadArchive(this);
}


const char* GameBase::Text(int32_t id) const {
    return texts ? texts->Find(id) : "<MISSING>";
}

bool GameBase::UpsideDown() const { return options && options->upsideDown; }

void GameBase::PushTitleScreen() {
    if (screens) screens->Push(new TitleScreen(this));
}

void GameBase::PushLevelCompleteScreen() {
    if (screens) screens->Push(new LevelCompleteScreen(this));
}



Point GameBase::StylusPoint(Point p, bool upsideDown) const {
    if (!upsideDown || !surface) return p;
    return Point{surface->width - p.x - 1, surface->height - p.y - 1};
}

void GameBase::Update() {
    if (screens) screens->UpdateScreens();
    if (!world) return;
    world->Update();
    // The leave request is tested first.
    if (world->leaveRequest) {
        world->ShowTitle();
    } else if (world->packFinished) {
        world->ShowLevelComplete();
    } else {
        return;
    }
    EndWorld();
}

void GameBase::EndWorld() {
    // What the player built on a level not yet passed waits for their return.
    if (world) world->SaveDraft();
    delete world;
    world = nullptr;
}

void GameBase::Draw() {
    if (world) world->Draw();
    // The manager paces only while it holds a screen; with none the frames
    // are paced here, or a virtual clock would never move.
    bool managerPaces = screens && screens->screens.count > 0;
    if (screens) screens->Step();
    if (managerPaces) {
        lastFrameTick = screens->lastFrameTick;
    } else {
        PaceFrame();
    }
    // Over every screen, and turned with the rest of the picture; shown on
    // kFrames frames from the one after it was asked for.
    if (surface) notice.Draw(*surface, FontAt(kSmallFont));
    notice.Tick();
    if (surface) surface->Rotate180(UpsideDown());
    if (surface && UpsideDown()) notice.PictureTurned();
}

void GameBase::ShowNotice(int32_t textId, const char* detail) { notice.Show(textId, Text(textId), detail); }

void GameBase::PaceFrame() {
    lastFrameTick = WaitForFramePeriod(lastFrameTick);
    // A screen pushed later measures its first frame from this one.
    if (screens) screens->lastFrameTick = lastFrameTick;
}

bool GameBase::StylusDown(Point p) {
    p = StylusPoint(p, UpsideDown());
    if (screens && screens->StylusDown(p)) return true;
    // The World in play sees what no screen took.
    return world ? world->StylusDown(Vec2{p.x, p.y}) : false;
}

bool GameBase::StylusMove(Point p) {
    p = StylusPoint(p, UpsideDown());
    if (screens && screens->StylusMove(p)) return true;
    return world ? world->StylusMove(Vec2{p.x, p.y}) : false;
}

bool GameBase::KeyDown(int32_t key) {
    if (key == kKeyF12) return SaveScreenshot();
    if (screens && screens->KeyDown(key)) return true;
    return world ? world->KeyDown(key) : false;
}

bool GameBase::Wheel(int32_t steps) {
    if (screens && screens->Wheel(steps)) return true;
    return world ? world->Wheel(steps) : false;
}

void GameBase::Hover(Point p) {
    p = StylusPoint(p, UpsideDown());
    if (!screens || screens->Hover(p)) return;
    if (world) world->Hover(Vec2{p.x, p.y});
}

void GameBase::HoverEnd() {
    if (screens) screens->EndHover();
}

bool GameBase::SaveScreenshot() {
    uint16_t* pixels = surface ? surface->Pixels() : nullptr;
    if (!pixels) return false;
    // Never over an earlier screenshot: the first number not taken.
    char name[32];
    char playerName[256];
    bool named = false;
    for (int32_t n = 1; n <= kMaxScreenshots && !named; n++) {
        std::snprintf(name, sizeof name, "Screenshot%03d.png", (int)n);
        if (!PlayerFileName(name, playerName, sizeof playerName)) break;
        FileReader existing(this);
        named = !existing.Open(playerName, false);
    }
    if (!named) {
        Log("GameBase::SaveScreenshot() no free screenshot name");
        ShowNotice(kTextScreenshotNotSaved, nullptr);
        return false;
    }
    uint8_t* png = nullptr;
    int32_t size = 0;
    // The picture as the game drew it, without a notice box over it.
    notice.SwapCovered(*surface);
    bool saved = EncodePng(pixels, surface->width, surface->height, surface->width * 2, &png, &size);
    notice.SwapCovered(*surface);
    if (saved) {
        // Written whole or not at all, as every player file.
        FileWriter writer(this);
        saved = writer.Open(playerName, false) && writer.WriteBytes(png, size);
        saved = writer.Close() && saved;
    }
    std::free(png);
    char line[400];
    std::snprintf(line, sizeof line, "GameBase::SaveScreenshot() %s %s", saved ? "saved" : "could not write",
                  playerName);
    Log(line);
    if (saved) {
        ShowNotice(kTextScreenshotSaved, name);
    } else {
        ShowNotice(kTextScreenshotNotSaved, nullptr);
    }
    return saved;
}

bool GameBase::StylusUp(Point p) {
    p = StylusPoint(p, UpsideDown());
    if (screens && screens->StylusUp(p)) return true;
    return world ? world->StylusUp(Vec2{p.x, p.y}) : false;
}

bool GameBase::SavedGameExists(int32_t slot) {
    char name[256];
    FileReader reader(this);
    bool exists = SavedGamePath(slot, name) && reader.Open(name, true);
    reader.Close();
    return exists;
}

void GameBase::SavedGameFileName(int32_t slot, char* out) {
    CopyText(out, "SavedGame");
    FormatDecimal(out + TextLength(out), slot);
}

bool GameBase::SavedGamePath(int32_t slot, char* out) {
    char name[256];
    SavedGameFileName(slot, name);
    return PlayerFileName(name, out, 256);
}

void GameBase::SavedGameDescription(int32_t slot, char* out) { SavedGameFileName(slot, out); }

void GameBase::LoadGame(int32_t slot) { (void)slot; }

void GameBase::SaveGame(int32_t slot, const char* description) {
    (void)slot;
    (void)description;
}

void GameBase::SummariseSavedGame(int32_t slot, SavedGameSummary* out) {
    (void)slot;
    *out = SavedGameSummary{};
}

WorldScreen* GameBase::CreateInGameScreen(World* world) {
    if (!world) return nullptr;
    if (world->mode == kModeTrain) return new BridgeScreen(this, world);
    return new TowerScreen(this, world);
}

// ---- GameCore

GameCore::GameCore() {
    // The level state stays empty until a World starts.
    CreateEffects();
}

GameCore::~GameCore() {
    delete levelState;
    levelState = nullptr;
    DestroyEffects();
}

void GameCore::Init() { LoadEffects(); }

void GameCore::StartWorld(GameMode mode, const char* packName) {
    // The World in play ends first: its draft is named by its level number.
    EndWorld();
    delete levelState;
    levelState = new LevelState(this);
    // Its construction loads the pack's first level.
    world = new World(this, mode, packName);
}

void GameCore::SavedGameDescription(int32_t slot, char* out) {
    char name[256];
    SavedGameFileName(slot, out);
    FileReader reader(this);
    // A file that does not open reads as zeros: version 0, so its file name.
    if (SavedGamePath(slot, name)) reader.Open(name, true);
    int32_t version = reader.ReadS32();
    if (version >= kDescriptionVersion) {
        // Never more than the 20 bytes, terminated or not; a file cut short
        // hands out zeros past its end.
        reader.ReadBytes(out, kSavedTextSize);
        out[kSavedTextSize] = 0;
    }
    reader.Close();
}

void GameCore::LoadGame(int32_t slot) {
    char fileName[256];
    char name[256];
    SavedGameFileName(slot, fileName);
    FileReader check(this);
    if (!SavedGamePath(slot, name) || !check.Open(name, true)) {
        LogLoadRefused(this, fileName, "does not open");
        return;
    }
    // Everything that decides whether the game can load is read and checked
    // before the game in play is given up: a damaged file leaves it as it was.
    SavedGameHeader header;
    const char* problem = ReadSavedGameHeader(check, &header);
    int32_t level = 0;
    if (!problem) {
        if (check.BytesLeft() < 4) {
            problem = "ends before its level number";
        } else {
            level = check.ReadS32();
            int32_t levels = PackLevelCount(this, header.packName);
            if (levels < 0) {
                problem = "names a level pack that does not open";
            } else if (level < 0 || level >= levels) {
                problem = "names a level the pack does not have";
            }
        }
    }
    check.Close();
    if (problem) {
        LogLoadRefused(this, fileName, problem);
        return;
    }
    if (header.storedMode != header.mode) {
        char line[512];
        std::snprintf(line, sizeof line, "GameCore::LoadGame() %s: mode %d does not match %s, playing mode %d",
                      fileName, (int)header.storedMode, header.packName, (int)header.mode);
        Log(line);
    }

    FileReader reader(this);
    if (!reader.Open(name, true)) {
        LogLoadRefused(this, fileName, "does not open");
        return;
    }
    EndWorld();
    if (screens) screens->CloseAll();
    StartWorld(header.mode, header.packName);
    uint8_t skipped[kSavedGameHeaderSize];
    reader.ReadBytes(skipped, header.bodyOffset);
    if (world && !world->ReadSavedBody(reader)) {
        char line[512];
        std::snprintf(line, sizeof line, "GameCore::LoadGame() %s: construction damaged, level %d loaded without it",
                      fileName, (int)level);
        Log(line);
    }
    reader.Close();
}

void GameCore::SaveGame(int32_t slot, const char* description) {
    char fileName[256];
    SavedGameFileName(slot, fileName);
    // A file that could not be loaded back is never written over a good one.
    GameMode packMode = kModeTrain;
    if (!world || !world->structure || !ModeOfPack(world->packName, &packMode)) {
        LogSaveFailure(this, fileName, "no level of the game's packs in play");
        ShowNotice(kTextGameNotSaved, nullptr);
        return;
    }
    char name[256];
    FileWriter writer(this);
    // The writer replaces the file whole or not at all.
    if (!SavedGamePath(slot, name) || !writer.Open(name, false)) {
        LogSaveFailure(this, fileName, "cannot be created");
        ShowNotice(kTextGameNotSaved, nullptr);
        return;
    }
    // At most 19 characters, so the description always ends inside its 20 bytes.
    char text[kSavedTextSize] = {};
    for (int32_t i = 0; description && i < kSavedTextSize - 1 && description[i]; i++) text[i] = description[i];
    char pack[kSavedTextSize] = {};
    for (int32_t i = 0; i < kSavedTextSize - 1 && world->packName[i]; i++) pack[i] = world->packName[i];
    WallClockReading now = PlatformWallClock();
    writer.WriteU32(kSavedGameVersion);
    writer.WriteBytes(text, kSavedTextSize);
    writer.WriteU32((uint32_t)world->mode);
    writer.WriteBytes(pack, kSavedTextSize);
    writer.WriteU32((uint32_t)(uint64_t)now.utcSeconds);
    writer.WriteU32((uint32_t)((uint64_t)now.utcSeconds >> 32));
    writer.WriteU32((uint32_t)now.utcOffsetMinutes);
    world->WriteSavedBody(writer);
    if (!writer.Close()) {
        LogSaveFailure(this, fileName, "could not be written; the old file is kept");
        ShowNotice(kTextGameNotSaved, nullptr);
        return;
    }
    ShowNotice(kTextGameSaved, nullptr);
}

void GameCore::SummariseSavedGame(int32_t slot, SavedGameSummary* out) {
    *out = SavedGameSummary{};
    char name[256];
    FileReader reader(this);
    if (!SavedGamePath(slot, name) || !reader.Open(name, true)) return;
    SavedGameHeader header;
    bool readable = !ReadSavedGameHeader(reader, &header);
    if (readable && header.hasSavedTime && header.savedAt.utcOffsetMinutes >= -kMaxUtcOffsetMinutes &&
        header.savedAt.utcOffsetMinutes <= kMaxUtcOffsetMinutes) {
        // The clock as it read where it was saved; a moment the calendar
        // cannot show leaves the date out.
        int64_t utc = header.savedAt.utcSeconds;
        int64_t shift = (int64_t)header.savedAt.utcOffsetMinutes * 60;
        if (utc > -kMaxUtcOffsetMinutes * 60LL && utc < INT64_MAX - kMaxUtcOffsetMinutes * 60LL) {
            FormatDateTime(utc + shift, out->savedAt);
        }
    }
    // The level only when loading would play it.
    if (readable && reader.BytesLeft() >= 4) {
        int32_t level = reader.ReadS32();
        const GamePack* pack = FindGamePack(header.packName);
        int32_t levels = pack ? PackLevelCount(this, header.packName) : -1;
        if (pack && level >= 0 && level < levels) {
            CopyText(out->level, pack->listName);
            FormatDecimal(out->level + TextLength(out->level), level + 1);
        }
    }
    reader.Close();
}

// ---- Game

Game::Game() {
    surface = new Surface;
    if (surface) surface->Setup(1, 1, nullptr, 5, 6, 5);   // the real size comes with the back buffer
    mathTables = new MathTables;
    texts = new TextTable(this);   // empty until Init loads a language
    screens = new ScreenManager(this);
}

Game::~Game() {
    delete screens;
    screens = nullptr;
    delete texts;
    texts = nullptr;
    delete mathTables;
    mathTables = nullptr;
    delete surface;
    surface = nullptr;
}

void Game::Init() {
    if (options) options->Load();
    // Loading the options sets the volumes they hold.
    ApplyVolumes();
    if (texts) texts->LoadLanguage(options ? options->language : 0);
    CreateFonts();
    GameCore::Init();
}

void Game::CreateFonts() {
    // The small strip is 13 rows high; its glyphs use the top 12, as designed.
    fonts[0] = LoadFont(this, surface, "Fonts\\Font9x16.tga", kFontCharacterSet, 9, 16);
    fonts[1] = LoadFont(this, surface, "Fonts\\Font8x13.tga", kFontCharacterSet, 8, 12);
    if (fonts[0]) fonts[2] = MakeOutlinedFont(*fonts[0]);
    if (fonts[1]) fonts[3] = MakeOutlinedFont(*fonts[1]);
}

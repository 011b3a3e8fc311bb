// Scratch files, the shared Game and the heap balance of the fuzz bodies.
#include "fuzz/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "base/Heap.h"
#include "platform/Audio.h"
#include "game/Game.h"
#include "graphics/Surface.h"
#include "screens/ScreenContext.h"
#include "ui/ScreenManager.h"
#include "world/LevelState.h"
#include "world/World.h"

namespace {
// Empty means no directory has been made yet; FuzzDirectory and RemoveDirectory both test for
// that.
std::string gDirectory;

Game* gGameOfFuzz = nullptr;

// Accepts every call and keeps nothing: samples get the id -1 and music reports that it did not
// load.
class SilentAudio : public PlatformAudio {
public:
    bool Open() override { return true; }
    void Close() override {}
    int32_t LoadSample(const uint8_t*, int32_t) override { return -1; }
    void FreeSample(int32_t) override {}
    void SetSampleVolume(int32_t, int32_t) override {}
    void PlaySample(int32_t) override {}
    bool LoadMusic(const uint8_t*, int32_t) override { return false; }
    void PlayMusic(bool) override {}
    void StopMusic() override {}
    void SetMusicVolume(int32_t) override {}
    void SetEffectsVolume(int32_t) override {}
};
SilentAudio gSilentAudio;

// The Game's speaker comes from the system allocator: it goes before the
// leak check at exit.
void DestroyGame() {
    delete gGameOfFuzz;
    gGameOfFuzz = nullptr;
}

void RemoveDirectory() {
    // With an error code, a failed removal is ignored instead of throwing filesystem_error during
    // exit.
    std::error_code ec;
    if (!gDirectory.empty()) std::filesystem::remove_all(gDirectory, ec);
}
}  // namespace

const char* FuzzDirectory() {
    if (gDirectory.empty()) {
        std::string pattern = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        pattern += "/beamset-fuzz-XXXXXX";
        // mkdtemp replaces the six X characters in the string's own buffer, so pattern then holds
        // the real path.
        if (!mkdtemp(pattern.data())) {
            std::fprintf(stderr, "fuzz: cannot make a scratch directory\n");
            std::abort();
        }
        gDirectory = pattern;
        std::atexit(RemoveDirectory);
    }
    return gDirectory.c_str();
}

void WriteFuzzFile(const char* name, const uint8_t* data, size_t size, char* gameName) {
    std::string path = std::string(FuzzDirectory()) + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    // Buffered bytes may reach the disk only at fclose, so its result counts too. An empty input
    // skips fwrite and leaves an empty file.
    if (!f || (size > 0 && std::fwrite(data, 1, size, f) != size) || std::fclose(f) != 0) {
        std::fprintf(stderr, "fuzz: cannot write %s\n", path.c_str());
        std::abort();
    }
    size_t n = 0;
    // Stops at 255 characters so the NUL fits in 256; "/tmp/a" becomes "\tmp\a".
    for (; n < path.size() && n < 255; n++) gameName[n] = path[n] == '/' ? '\\' : path[n];
    gameName[n] = 0;
}

Game* FuzzGame() {
    static uint16_t pixels[320 * 240];
    if (!gGameOfFuzz) {
        // Called before DestroyGame is registered: exit handlers run in reverse order, so the Game
        // goes before its directory is removed.
        const char* directory = FuzzDirectory();
        gGameOfFuzz = new Game;
        if (!gGameOfFuzz) std::abort();
        gGameOfFuzz->SetBaseDirectory(directory);
        gGameOfFuzz->surface->Setup(320, 240, pixels, 5, 6, 5);
        std::atexit(DestroyGame);
    }
    return gGameOfFuzz;
}

// Works with no World loaded, since deleting nullptr does nothing. The pointers are cleared
// because the same Game serves the next input.
void EndFuzzWorld(Game* game) {
    if (game->screens) game->screens->CloseAll();
    delete game->world;
    game->world = nullptr;
    delete game->levelState;
    game->levelState = nullptr;
}

// nullptr is the start state: the recorder.
QuietAudio::QuietAudio() { SetPlatformAudio(&gSilentAudio); }
QuietAudio::~QuietAudio() { SetPlatformAudio(nullptr); }

void FuzzCheck(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz: does not hold: %s\n", what);
    // abort makes libFuzzer report a crash and keep the input that caused it.
    std::abort();
}

void FuzzKeep(uint32_t value) {
    // Volatile makes each store count as a visible effect; the sum may wrap.
    static volatile uint32_t kept;
    kept = kept + value;
}

// Declare it after FuzzGame and before the objects under test: locals are destroyed in reverse
// order, so those are gone when the destructor compares.
HeapBalance::HeapBalance() : before(ProgramHeap().BytesInUse()) {}

HeapBalance::~HeapBalance() {
    ProgramHeap().CheckIntegrity();
    uint32_t after = ProgramHeap().BytesInUse();
    if (after != before) {
        std::fprintf(stderr, "fuzz: the game heap held %u bytes before the input and %u after it\n", before, after);
        std::abort();
    }
}

// The entry point of the browser build: the page passes its query as the
// command line; the game's data is preloaded under /data and the player's
// files live under /player, kept by the page in the browser's storage.
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "files/Options.h"
#include "files/TextTable.h"
#include "game/Game.h"
#include "game/GameShell.h"
#include "game/LevelStartCheck.h"
#include "platform/Audio.h"
#include "platform/Backend.h"
#include "platform/CommandLine.h"
#include "platform/InstallPath.h"
#include "platform/Script.h"
#include "platform/UserDir.h"
#include "platform/web/WebAudio.h"
#include "platform/web/WebBackend.h"

namespace {
const int kExitBadInput = 2;
}

// What the page asks of the game for the few lines it shows itself beside the
// picture, so that they speak the language the player chose. Both answer at
// any time: before the game is up and after it has gone, -1 and nullptr.
extern "C" {
// The language's index as TextTable numbers them; -1 until the game is up.
EMSCRIPTEN_KEEPALIVE int32_t beamset_language() {
    return gGame && gGame->Settings() ? gGame->Settings()->language : -1;
}

// The text of this id in the current language, Latin-1 as the game's fonts
// draw it; nullptr when there is none (yet).
EMSCRIPTEN_KEEPALIVE const char* beamset_text(int32_t id) {
    return gGame && gGame->Texts() ? gGame->Texts()->Lookup(id) : nullptr;
}
}

int main(int argc, char** argv) {
    CommandLine commandLine;
    std::string error;
    if (!ParseCommandLine(argc, argv, &commandLine, &error)) {
        std::fprintf(stderr, "beamset: %s\n", error.c_str());
        return kExitBadInput;
    }
    SetInstallPathOverride("/data");
    SetUserDirectory("/player");
    Script script;
    if (commandLine.scriptPath && !script.Load(commandLine.scriptPath, &error)) {
        std::fprintf(stderr, "beamset: %s\n", error.c_str());
        return kExitBadInput;
    }
    LevelStart levelStart = {};
    if (commandLine.packName && !CheckLevelStart(commandLine, &levelStart, &error)) {
        std::fprintf(stderr, "beamset: %s\n", error.c_str());
        return kExitBadInput;
    }
    WebBackend backend(commandLine.frames, commandLine.scriptPath ? &script : nullptr);
    WebAudio audio;
    SetPlatformBackend(&backend);
    SetPlatformAudio(&audio);
    int status = RunGameShell(commandLine.packName ? &levelStart : nullptr);
    SetPlatformAudio(nullptr);
    SetPlatformBackend(nullptr);
    WebBackend::EndRun(status);
    return status;
}

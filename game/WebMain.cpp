// The entry point of the browser build: the page passes its query as the
// command line; the game's data is preloaded under /data and the player's
// files live under /player, kept by the page in the browser's storage.
#include <cstdio>
#include <string>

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

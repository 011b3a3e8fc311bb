// The entry point: reads the command line, picks the backend, runs the shell.
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "files/PlayerFiles.h"
#include "game/GameShell.h"
#include "game/LevelStartCheck.h"
#include "platform/Backend.h"
#include "platform/CommandLine.h"
#include "platform/InstallPath.h"
#include "platform/Script.h"
#include "platform/SessionRecorder.h"
#include "platform/UserDir.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlBackend.h"

namespace {
// Exit statuses beyond the designed 0.
const int kExitNoDisplay = 1;
// The same value RunGameShell returns when the level to start in does not load, so both kinds of
// bad input look alike to the caller.
const int kExitBadInput = 2;

// stat follows symbolic links, so a link to a directory counts as one.
bool IsDirectory(const char* path) {
    struct stat st;
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const char* path) {
    struct stat st;
    return stat(path, &st) == 0;
}

// --user-dir, else the XDG place. The directory itself is made by the first
// write, so a run that saves nothing leaves no trace.
bool ChooseUserDirectory(const CommandLine& commandLine, std::string* error) {
    if (commandLine.userDir) {
        // A path that does not exist yet is accepted; only one that exists as something else is
        // refused.
        if (Exists(commandLine.userDir) && !IsDirectory(commandLine.userDir)) {
            *error = std::string("--user-dir: '") + commandLine.userDir + "' is a file, not a directory";
            return false;
        }
        if (!SetUserDirectory(commandLine.userDir)) {
            *error = std::string("--user-dir: '") + commandLine.userDir +
                     "' cannot be used (too long or has a backslash)";
            return false;
        }
        return true;
    }
    char dir[4096];
    // Unlike a bad --user-dir, a missing default is only a warning: the function still returns
    // true and the game runs.
    if (!DefaultUserDirectory(dir, sizeof dir) || !SetUserDirectory(dir)) {
        std::fprintf(stderr, "beamset: no player directory (set HOME or use --user-dir); player files stay in the "
                             "data directory\n");
    }
    return true;
}

// --record: a file that cannot be written is said in one line, and the game
// goes on unrecorded. The top line names the options the replay needs again.
void StartRecording(const CommandLine& commandLine, int argc, char** argv, SessionRecorder* recorder) {
    if (!commandLine.recordPath) return;
    std::string comment = std::string(VersionLine()) + " recording of:";
    for (int i = 1; i < argc; i++) {
        // Leaves out --record and the path after it, since a replay does not need them: "--pack P
        // --record F --level 2" is noted as "--pack P --level 2".
        if (std::string(argv[i]) == "--record") {
            i++;
            continue;
        }
        comment += std::string(" ") + argv[i];
    }
    std::string error;
    // Only a recorder that opened is installed, so after a failure the session has none.
    if (recorder->Open(commandLine.recordPath, comment, &error)) {
        SetSessionRecorder(recorder);
    } else {
        std::fprintf(stderr, "beamset: %s\n", error.c_str());
    }
}
}  // namespace

int main(int argc, char** argv) {
    CommandLine commandLine;
    std::string error;
    if (!ParseCommandLine(argc, argv, &commandLine, &error)) {
        std::fprintf(stderr, "beamset: %s\n%s\n", error.c_str(), CommandLineUsage());
        return kExitBadInput;
    }
    // Help and version are answered before any directory is looked at, so they work without game
    // data.
    if (commandLine.help) {
        std::printf("%s\n", CommandLineUsage());
        return 0;
    }
    if (commandLine.version) {
        std::printf("%s\n", VersionLine());
        return 0;
    }
    if (commandLine.dataDir) {
        if (!IsDirectory(commandLine.dataDir)) {
            std::fprintf(stderr, "beamset: --data: '%s' is not a directory\n", commandLine.dataDir);
            return kExitBadInput;
        }
        // Has to come before the first ReadInstallPath, because the file migration, the level
        // check and the shell's start-up all ask for the path that way.
        SetInstallPathOverride(commandLine.dataDir);
    }
    if (!ChooseUserDirectory(commandLine, &error)) {
        std::fprintf(stderr, "beamset: %s\n", error.c_str());
        return kExitBadInput;
    }
    char dataDir[768] = {};
    // Runs after the player directory is chosen and before the shell starts, so the Game finds the
    // player files already moved. Without a data directory there is nothing to migrate from.
    if (ReadInstallPath(dataDir, sizeof dataDir)) MigratePlayerFiles(dataDir);
    Script script;
    if (commandLine.scriptPath && !script.Load(commandLine.scriptPath, &error)) {
        std::fprintf(stderr, "beamset: %s\n", error.c_str());
        return kExitBadInput;
    }
    const Script* scriptToPlay = commandLine.scriptPath ? &script : nullptr;
    // Lives in main because the shell keeps only a pointer to it; its packName in turn points into
    // commandLine, so both must outlast RunGameShell.
    LevelStart levelStart = {};
    if (commandLine.packName && !CheckLevelStart(commandLine, &levelStart, &error)) {
        std::fprintf(stderr, "beamset: %s\n", error.c_str());
        return kExitBadInput;
    }
    // A null pointer tells the shell to open with the intro.
    const LevelStart* startIn = commandLine.packName ? &levelStart : nullptr;

    int status;
    // Declared outside the two branches so that it outlives the backend and can be finished after
    // the shell has ended.
    SessionRecorder recorder;
    if (commandLine.headless) {
        HeadlessBackend backend(commandLine.frames, scriptToPlay);
        StartRecording(commandLine, argc, argv, &recorder);
        SetPlatformBackend(&backend);
        status = RunGameShell(startIn);
        // The backend is local to this branch, so the global pointer is cleared before it goes out
        // of scope.
        SetPlatformBackend(nullptr);
    } else {
        SdlBackend::Settings settings;
        settings.scale = commandLine.scale;
        settings.portrait = commandLine.portrait;
        settings.fullscreen = commandLine.fullscreen;
        settings.frames = commandLine.frames;
        settings.script = scriptToPlay;
        SdlBackend backend(settings);
        // Opened before the recording starts, so a run without a display ends here and creates no
        // recording file.
        if (!backend.Open(&error)) {
            // The plain reason would only repeat the message, so the text in brackets is added
            // just for other errors.
            if (error == "no display") {
                std::fprintf(stderr, "beamset: no display; use --headless\n");
            } else {
                std::fprintf(stderr, "beamset: no display; use --headless (%s)\n", error.c_str());
            }
            return kExitNoDisplay;
        }
        SdlAudio audio;
        StartRecording(commandLine, argc, argv, &recorder);
        SetPlatformBackend(&backend);
        SetPlatformAudio(&audio);
        status = RunGameShell(startIn);
        // Both pointers are cleared while audio and backend still exist, in the reverse of the
        // order they were set.
        SetPlatformAudio(nullptr);
        SetPlatformBackend(nullptr);
    }
    // Detached first, so nothing can be recorded into a recorder that is already finished.
    SetSessionRecorder(nullptr);
    recorder.Finish();
    return status;
}

/*
 * Turns the pack name and level number from the command line into a LevelStart, testing them in
 * turn: the name against the known packs, then the data directory, then the pack itself for its
 * number of levels. The first test that fails writes error and returns false. start is filled
 * along the way, so its values count only after true.
 */
#include "game/LevelStartCheck.h"

#include "platform/InstallPath.h"
#include "world/GamePacks.h"

bool CheckLevelStart(const CommandLine& commandLine, LevelStart* start, std::string* error) {
    start->packName = commandLine.packName;
    start->level = commandLine.level;
    if (!ModeOfPack(commandLine.packName, &start->mode)) {
        *error = std::string("--pack: unknown level pack '") + commandLine.packName + "' (";
        for (int32_t i = 0; i < kGamePackCount; i++)
            *error += std::string(i == 0 ? "" : i + 1 == kGamePackCount ? " or " : ", ") + kGamePacks[i].packName;
        *error += ")";
        return false;
    }
    char dataDir[768] = {};
    if (!ReadInstallPath(dataDir, sizeof dataDir)) {
        *error = "--pack: no data directory; use --data DIR";
        return false;
    }
    std::string path = std::string(dataDir) + "/" + commandLine.packName;
    int32_t count = PackLevelCount(nullptr, path.c_str());
    if (count < 0) {
        *error = std::string("--pack: cannot read '") + path + "'";
        return false;
    }
    if (commandLine.level >= count) {
        *error = "--level " + std::to_string(commandLine.level) + ": '" + commandLine.packName + "' has levels 0 to " +
                 std::to_string(count - 1);
        // With no levels the range would read "0 to -1", so an empty pack gets its own text.
        if (count == 0) *error = std::string("--level: '") + commandLine.packName + "' has no levels";
        return false;
    }
    return true;
}

// The levels subcommand: level sources into a level pack, and optionally the
// reference structures into structure files.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "sim/MathTables.h"
#include "tools/Tools.h"
#include "tools/levels/LevelPackWriter.h"
#include "tools/levels/LevelSource.h"
#include "world/World.h"

namespace {
const char kLevelsUsage[] =
    "usage: beamset-tools levels SRC... -o PACK.exp [--pictures DIR] [--grd-dir DIR]\n"
    "                             [--pack-version 102|103|104]\n"
    "Compiles level sources (the format is described in content/README.md) into a\n"
    "level pack, in the order the files and their levels are given. With --grd-dir\n"
    "every level that carries a reference structure also gets its structure file\n"
    "there, named as the game names it for this pack (Bridges.exp: Bridge0.grd...).\n"
    "With --pictures a picture file that is not beside its source is looked up\n"
    "by the same relative name in DIR. The pack version is 104 unless given; only\n"
    "104 carries the levels' briefing text ids, 102 and 103 are the older layouts.\n"
    "Errors name the file and line; the exit status is then 2.\n";

// Without a slash the path is returned whole; "out/Bridges.exp" gives "Bridges.exp".
std::string BaseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
}

// Parses the sources while reading the arguments, then checks them together, builds the reference
// structures, and writes the pack before the structure files. It returns 0 on success or help and
// 2 on failure.
int ToolLevels(int argc, char** argv) {
    if (WantsHelp(argc, argv)) {
        std::fputs(kLevelsUsage, stdout);
        return 0;
    }
    const char* output = nullptr;
    const char* grdDir = nullptr;
    const char* pictureDir = nullptr;
    int32_t version = kPackVersionWithBriefing;
    LevelSources sources;
    std::string error;
    int32_t fileCount = 0;
    // Index 0 is already an option or a source, so argv must start after the subcommand's name.
    for (int i = 0; i < argc; i++) {
        // An option that needs a value but comes last fails the second test and ends up in the
        // unknown option branch.
        if (std::strcmp(argv[i], "-o") == 0 && i + 1 < argc) {
            output = argv[++i];
        } else if (std::strcmp(argv[i], "--grd-dir") == 0 && i + 1 < argc) {
            grdDir = argv[++i];
        } else if (std::strcmp(argv[i], "--pictures") == 0 && i + 1 < argc) {
            pictureDir = argv[++i];
        } else if (std::strcmp(argv[i], "--pack-version") == 0 && i + 1 < argc) {
            i++;
            if (std::strcmp(argv[i], "102") != 0 && std::strcmp(argv[i], "103") != 0 &&
                std::strcmp(argv[i], "104") != 0) {
                std::fprintf(stderr, "beamset-tools levels: pack version '%s' is not 102, 103 or 104\n", argv[i]);
                return 2;
            }
            // Only the three exact strings get this far, so atoi cannot meet other text.
            version = std::atoi(argv[i]);
        } else if (argv[i][0] == '-') {
            std::fprintf(stderr, "beamset-tools levels: unknown option '%s'\n", argv[i]);
            std::fputs(kLevelsUsage, stderr);
            return 2;
        } else {
            fileCount++;
            // Each file appends to the same sources, so the order of the arguments sets the order
            // of the levels in the pack.
            if (!ParseLevelSource(argv[i], &sources, &error)) {
                std::fprintf(stderr, "%s\n", error.c_str());
                return 2;
            }
        }
    }
    if (!output || fileCount == 0) {
        std::fputs(kLevelsUsage, stderr);
        return 2;
    }
    // Options may follow the sources, so the fallback applies once all are read.
    if (pictureDir) UsePictureDirectory(&sources, pictureDir);
    // Has to wait until the last file is parsed, because a level may use a picture that a later
    // file declares.
    if (!CheckLevelSources(sources, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }

    // Every reference structure is checked before anything is written.
    MathTables* math = new MathTables;
    if (!math) {
        std::fprintf(stderr, "beamset-tools levels: out of memory\n");
        return 2;
    }
    // Runs parallel to sources.levels: the same index means the same level in both.
    std::vector<ReferenceStructure> structures(sources.levels.size());
    bool ok = true;
    // Testing ok in the condition stops at the first failure, so error keeps that level's message.
    for (size_t i = 0; ok && i < sources.levels.size(); i++) {
        ok = BuildReferenceStructure(sources.levels[i], *math, &structures[i], &error);
    }
    // Freed before ok is tested, so the failure path releases it too.
    delete math;
    if (!ok) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    if (!WriteLevelPack(sources, output, version, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    if (grdDir) {
        // Structure files are named after the pack's file name alone, without its directory.
        std::string pack = BaseName(output);
        for (size_t i = 0; i < sources.levels.size(); i++) {
            // Skipped levels still use up their index, so the number passed on is the level's
            // position in the pack: if only levels 0 and 2 have structures, 0 and 2 are used.
            if (sources.levels[i].joints.empty() && sources.levels[i].beams.empty()) continue;
            char name[256];
            World::StructureFileName(pack.c_str(), (int32_t)i, name);
            std::string path = std::string(grdDir) + "/" + name;
            if (!WriteStructureFile(path.c_str(), structures[i])) {
                std::fprintf(stderr, "beamset-tools levels: cannot write '%s'\n", path.c_str());
                // The pack and any structure files written before this one stay on disk.
                return 2;
            }
        }
    }
    return 0;
}

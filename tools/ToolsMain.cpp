// beamset-tools: the offline tools, one binary with subcommands.
#include <cstdio>
#include <cstring>

#include "tools/Tools.h"

namespace {
// One row of the command table. main compares name exactly and calls run, while PrintUsage prints
// only summary. The summary repeats the command name as text, so renaming a command means changing
// both strings.
struct Subcommand {
    const char* name;
    int (*run)(int argc, char** argv);
    const char* summary;
};

// Rows are listed in the usage text in this order, and main runs the first name that matches, so
// names must be unique. A tool declared in Tools.h can be reached from the command line only
// through a row here.
const Subcommand kSubcommands[] = {
    {"btm", ToolBtm, "btm IN.tga OUT.btm     encode a TGA picture into the game's BTM cache form"},
    {"tga", ToolTga, "tga IN.btm OUT.tga     decode a BTM picture into a 32-bit TGA"},
    {"wad", ToolWad, "wad OUT.dat DIR        pack every file under DIR into an archive"},
    {"unwad", ToolUnwad, "unwad ARCHIVE OUTDIR [SUFFIX]   copy the files packed in an archive back out"},
    {"levels", ToolLevels, "levels SRC... -o PACK.exp [--grd-dir DIR]   compile level sources into a level pack"},
    {"fonts", ToolFonts, "fonts OUTDIR [--font-dir DIR]   rasterise the two font strips into OUTDIR/Fonts"},
    {"texts", ToolTexts, "texts SRC.txt OUT.dat  compile a UTF-8 language source into the game's text file"},
    {"art-sprites", ToolArtSprites, "art-sprites OUTDIR     draw the sprite sheets Beamset.tga and Train.tga"},
    {"art-terrain", ToolArtTerrain, "art-terrain OUTDIR     draw the terrain pieces into OUTDIR/terrain"},
    {"art-ui", ToolArtUi, "art-ui OUTDIR          draw the front-end, HUD and intro pictures"},
    {"verify", ToolVerify, "verify --data DIR --pack NAME --level N [--structure FILE.grd] ...   run one test headless"},
    {"soak", ToolSoak, "soak --data DIR --reference DIR --user-dir DIR [--levels N] ...   play every level in turn, checking the heap"},
    {"contact-sheet", ToolContactSheet, "contact-sheet DATA_DIR OUT_DIR [--reference DIR]   every picture and level as PNGs for review"},
    {"sounds", ToolSounds, "sounds OUTDIR          synthesise the sound effects into OUTDIR/sounds/"},
    {"music", ToolMusic, "music OUT.mod [--score FILE]   compose the title music module"},
    {"icons", ToolIcons, "icons IN.tga OUTDIR [--crop X Y SIZE] [--name NAME]   the desktop icons at 16 to 256 pixels"},
};

// The caller picks the stream: stdout when help was asked for, stderr when the command line was
// wrong.
void PrintUsage(FILE* to) {
    std::fprintf(to, "usage: beamset-tools COMMAND [ARGS...]\n\ncommands:\n");
    for (const Subcommand& s : kSubcommands) std::fprintf(to, "  %s\n", s.summary);
    std::fprintf(to, "\n'beamset-tools COMMAND --help' describes one command.\n");
}
}

int main(int argc, char** argv) {
    if (argc < 2) {
        PrintUsage(stderr);
        return 2;
    }
    // Only the first argument is tested, so "wad --help" goes on to the table and the tool
    // receives "--help" itself.
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        PrintUsage(stdout);
        return 0;
    }
    for (const Subcommand& s : kSubcommands) {
        // Both the program and command names are dropped: for "beamset-tools wad a.dat dir" the
        // tool gets argc 2 and argv[0] is "a.dat". Its result becomes the exit status.
        if (std::strcmp(argv[1], s.name) == 0) return s.run(argc - 2, argv + 2);
    }
    std::fprintf(stderr, "beamset-tools: unknown command '%s'\n", argv[1]);
    PrintUsage(stderr);
    return 2;
}

// Subcommands of beamset-tools. Each takes the arguments after its own name
// and returns the exit status: 0 success, 1 failure, 2 bad input or usage.
#pragma once

int ToolBtm(int argc, char** argv);     // btm IN.tga OUT.btm
int ToolTga(int argc, char** argv);     // tga IN.btm OUT.tga
int ToolWad(int argc, char** argv);     // wad OUT.dat DIR
int ToolUnwad(int argc, char** argv);   // unwad ARCHIVE OUTDIR [SUFFIX]
int ToolLevels(int argc, char** argv);  // levels SRC... -o PACK.exp [--grd-dir DIR]
int ToolVerify(int argc, char** argv);  // verify --data DIR --pack NAME --level N [...]
int ToolSoak(int argc, char** argv);    // soak --data DIR --reference DIR --user-dir DIR [...]
int ToolContactSheet(int argc, char** argv);  // contact-sheet DATA_DIR OUT_DIR [--reference DIR]
int ToolSounds(int argc, char** argv);  // sounds OUTDIR
int ToolMusic(int argc, char** argv);   // music OUT.mod [--score FILE]
int ToolArtSprites(int argc, char** argv);  // art-sprites OUTDIR
int ToolArtTerrain(int argc, char** argv);  // art-terrain OUTDIR
int ToolArtUi(int argc, char** argv);   // art-ui OUTDIR
int ToolFonts(int argc, char** argv);   // fonts OUTDIR [--font-dir DIR]
int ToolTexts(int argc, char** argv);   // texts SRC.txt OUT.dat
int ToolIcons(int argc, char** argv);   // icons IN.tga OUTDIR [--crop X Y SIZE] [--name NAME]

// True when the arguments ask for help ("--help" or "-h" anywhere).
bool WantsHelp(int argc, char** argv);

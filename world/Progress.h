// The player's progress in each pack: the furthest level reached and the
// levels passed, kept in "Progress.dat" among the player's files. A level is
// reached when the one before it is passed. Builds before the record kept
// only the structure files of passed levels: without a record (or with a
// damaged one) the progress is what those files say.
#pragma once
#include <cstdint>

#include "world/GamePacks.h"

class FileContext;

// The levels a pack can have: the level list looks this far.
const int32_t kLevelsPerPack = 20;

struct PackProgress {
    int32_t furthest = -1;   // the furthest level reached; -1 before any pass
    uint32_t passed = 0;     // bit n: level n passed
};

struct Progress {
    PackProgress packs[kGamePackCount];
};

// The pack's place in kGamePacks; -1 for a name that is none of them.
int32_t PackIndex(const char* packName);
// Whether the player has a structure file for the level (the file reader
// finds it loose or in the archive, as the level list looks).
bool StructureFileExists(FileContext* files, const char* packName, int32_t level);
// The record as stored; false (and no progress in out) when there is none
// or it is damaged, a damaged one costing a line in the log.
bool ReadProgress(FileContext* files, Progress* out);
// Written whole or not at all.
bool WriteProgress(FileContext* files, const Progress& progress);
// What the player has reached: the record when there is one, otherwise what
// the structure files say (each one passed; the level after the last of them
// reached). recorded, when given, tells which.
Progress CurrentProgress(FileContext* files, bool* recorded);
// The level counts as passed and the next one, if the pack has it, as reached.
void NotePass(Progress* progress, int32_t packIndex, int32_t level, int32_t levelCount);
// NotePass on the player's progress, written back at once; false when the
// record could not be written.
bool RecordPassedLevel(FileContext* files, const char* packName, int32_t level);

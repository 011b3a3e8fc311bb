// What the fuzz bodies share: a scratch directory of this process for the
// readers that only take a file, one Game to load into, and a check that an
// input leaves the game heap as it found it.
#pragma once
#include <cstddef>
#include <cstdint>

class Game;

// Host path of this process's directory (under /dev/shm when there is one),
// without a trailing slash; made on first use, removed with its files at exit.
const char* FuzzDirectory();
// Writes the bytes to FuzzDirectory()/name, replacing it. gameName (256
// bytes) receives the file's absolute game name ("\dev\shm\...\name").
void WriteFuzzFile(const char* name, const uint8_t* data, size_t size, char* gameName);
// One Game for the whole process: base directory FuzzDirectory(), a 320 x 240
// surface, nothing loaded. Bodies leave it without a World when they return.
Game* FuzzGame();
// Drops the World, its level state and any stacked screens an input made.
void EndFuzzWorld(Game* game);

// While it lives the game's sound goes to a device that does nothing: the
// recorder tests use would keep every call of millions of inputs.
class QuietAudio {
public:
    QuietAudio();
    ~QuietAudio();
};

// Stops the run with one line naming what failed to hold.
void FuzzCheck(bool holds, const char* what);
// Keeps a value computed from everything read, so the reads are not optimised away.
void FuzzKeep(uint32_t value);

// Stops the run when an input leaves more or fewer bytes in use on the game
// heap than before it, or leaves the heap's lists broken: a leak inside the
// heap (invisible to LeakSanitizer) or a write over a chunk header.
class HeapBalance {
public:
    HeapBalance();
    ~HeapBalance();

private:
    uint32_t before;
};

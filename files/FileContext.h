// What the file streams take from the running game: the directory the game's
// files live in, the archive opened there, and the log for their complaints.
// The Game provides it; tools and tests may pass nullptr, and names are then
// used as they are.
#pragma once

#include "base/Heap.h"

class WadArchive;

// The contexts form one chain, each layer's adding to the one below; the
// Game derives from the top of it.
class FileContext : public HeapObject {
public:
    // Ends in a backslash; empty when none was given.
    virtual const char* BaseDirectory() const = 0;
    // nullptr while no archive is open.
    virtual WadArchive* Archive() const = 0;
    virtual void Log(const char* text) = 0;

protected:
    ~FileContext() = default;
};

// The text log: one line per call, CR LF, restarted after 100 lines. The
// game creates it but never opens it, so during play every line is dropped.
#pragma once
#include <cstdint>

#include "core/Heap.h"

class Game;
class FileWriter;

class Log : public HeapObject {
public:
    explicit Log(Game* owner);
    ~Log();
    bool Open(const char* fileName);
    void Write(const char* text);
    bool Enabled() const { return enabled; }

private:
    Game* owner;
    FileWriter* writer = nullptr;
    uint8_t enabled = 0;
    char fileName[83] = {};
    int32_t lines = 0;
};

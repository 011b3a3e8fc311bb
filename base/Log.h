// The text log: one line per call, CR LF, restarted after 100 lines. The
// game creates it but never opens it, so during play every line is dropped.
#pragma once
#include <cstdint>

#include "base/Heap.h"

// The file the log writes through, opened and closed around every line. The
// file streams provide it (FileWriter is one), so the ground needs no files.
class LogFile : public HeapObject {
public:
    virtual ~LogFile() = default;
    virtual bool Open(const char* name, bool append) = 0;
    virtual bool WriteBytes(const void* source, int32_t n) = 0;
    virtual bool Close() = 0;
};

class Log : public HeapObject {
public:
    // The log owns file from here on; nullptr drops every line.
    explicit Log(LogFile* file);
    ~Log();
    bool Open(const char* fileName);
    void Write(const char* text);
    bool Enabled() const { return enabled; }

private:
    LogFile* writer = nullptr;
    uint8_t enabled = 0;
    char fileName[83] = {};
    int32_t lines = 0;
};

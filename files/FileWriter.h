// Buffered little-endian writer. A file opened without append is written to a
// temporary file beside it and renamed over the old one at Close, so a file
// is replaced whole or not at all.
#pragma once
#include <cstdint>
#include <cstdio>

#include "base/Log.h"

class FileContext;

class FileWriter : public LogFile {
public:
    static const int32_t kBufferSize = 1024;

    // owner gives the base directory for relative names; nullptr uses names
    // as they are.
    explicit FileWriter(FileContext* owner);
    ~FileWriter() override;   // closes (and so commits) an open file

    bool Open(const char* name, bool append) override;
    bool WriteBytes(const void* source, int32_t n) override;
    bool WriteU8(uint8_t v);
    bool WriteU16(uint16_t v);
    bool WriteU32(uint32_t v);
    void Flush();
    // Finishes the file. Returns false when any write failed; the previous
    // version of a replaced file is then left untouched.
    bool Close() override;
    bool IsOpen() const { return open; }

private:
    FILE* file = nullptr;
    FileContext* owner = nullptr;
    uint8_t buffer[kBufferSize];
    int32_t count = 0;
    uint8_t open = 0;
    uint8_t failed = 0;
    uint8_t replacing = 0;
    uint8_t playerFile = 0;   // inside the player's directory: failures are reported
    char finalPath[256];
    char tempPath[264];
};

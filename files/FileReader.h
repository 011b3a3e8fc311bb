// Buffered little-endian reader over a loose file or an entry of Wad.dat.
// Reads past the end of the data hand out zeros.
#pragma once
#include <cstdint>
#include <cstdio>

#include "base/Heap.h"

class FileContext;

class FileReader : public HeapObject {
public:
    static const int32_t kBufferSize = 1024;

    // owner gives the base directory, the archive and the log; it may be
    // nullptr (tools), in which case names are used as they are.
    explicit FileReader(FileContext* owner);
    ~FileReader();

    bool Open(const char* name, bool archiveAllowed);
    void Close();
    bool IsOpen() const { return open || inArchive; }

    bool ReadBytes(void* destination, int32_t n);
    uint8_t ReadU8();
    uint16_t ReadU16();
    int32_t ReadS32();
    int32_t BytesLeft() const { return remaining + chunkLength - position; }
    int32_t Size() const { return size; }
    // Loose files only.
    void Seek(int32_t offset);
    // destination holds at most destinationSize - 1 characters and a NUL.
    void ReadLine(char* destination, int32_t destinationSize = 1024);
    int32_t ReadDecimal();

    // Used by the archive to share its open file with readers of its entries.
    FILE* File() const { return file; }

private:
    void Refill();

    FILE* file = nullptr;
    FileContext* owner = nullptr;
    int32_t position = kBufferSize;
    uint8_t* buffer = nullptr;
    int32_t chunkLength = 0;
    uint8_t open = 0;
    int32_t size = 0;
    int32_t remaining = 0;
    uint8_t inArchive = 0;
    int32_t archiveOffset = 0;
    FILE* archiveFile = nullptr;
};

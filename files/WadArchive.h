// Directory of Wad.dat, read once; the archive file stays open for the run.
#pragma once
#include <cstdint>

#include "base/Heap.h"
#include "files/FileReader.h"

class FileContext;

struct WadEntry {
    char* name;       // owned
    int32_t offset;   // from the start of the data area
    int32_t size;
};

class WadArchive : public HeapObject {
public:
    // Opens "Wad.dat" in the owner's base directory (loose file only).
    explicit WadArchive(FileContext* owner);
    // Opens the given archive file name; for tools and tests.
    WadArchive(FileContext* owner, const char* fileName);
    ~WadArchive();

    const WadEntry* Find(const char* name) const;
    int32_t DataStart() const { return dataStart; }
    int32_t EntryCount() const { return entryCount; }
    const WadEntry& Entry(int32_t i) const { return entries[i]; }
    FILE* File() const { return reader.File(); }

private:
    void ReadDirectory();

    FileContext* owner;
    FileReader reader;
    int32_t dataStart = 0;
    int32_t entryCount = 0;
    WadEntry* entries = nullptr;
};

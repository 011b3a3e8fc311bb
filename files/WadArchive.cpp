// Reads the directory of Wad.dat once and answers lookups by exact name.
#include "files/WadArchive.h"

#include "files/FileContext.h"
#include "files/Text.h"

namespace {
// Smallest directory entry: name length, a one-byte name (its NUL), size, offset.
const int32_t kSmallestEntry = 13;
const int32_t kLongestName = 256;   // counting the NUL
}

WadArchive::WadArchive(FileContext* owner) : WadArchive(owner, "Wad.dat") {}

WadArchive::WadArchive(FileContext* owner, const char* fileName) : owner(owner), reader(owner) {
    if (reader.Open(fileName, false)) ReadDirectory();
}

WadArchive::~WadArchive() {
    for (int32_t i = 0; i < entryCount; i++) HeapFree(entries[i].name);
    HeapFree(entries);
    reader.Close();
}

const WadEntry* WadArchive::Find(const char* name) const {
    if (!name) return nullptr;
    for (int32_t i = 0; i < entryCount; i++) {
        if (TextEqual(entries[i].name, name)) return &entries[i];
    }
    return nullptr;
}

// The directory is not trusted: a count, length, size or offset that does not
// fit the file empties the whole archive (the loose files are used instead)
// and writes one log line.
void WadArchive::ReadDirectory() {
    int32_t fileSize = reader.Size();
    if (reader.BytesLeft() < 4) {
        if (owner) owner->Log("WadArchive::ReadDirectory() archive too short, ignored");
        return;
    }
    int32_t count = reader.ReadS32();
    if (count <= 0) return;

    bool damaged = count > (fileSize - 4) / kSmallestEntry;
    if (!damaged) {
        entries = (WadEntry*)HeapAlloc(sizeof(WadEntry) * (size_t)count);
        damaged = entries == nullptr;
    }
    for (int32_t i = 0; i < count && !damaged; i++) {
        WadEntry& e = entries[i];
        int32_t length = reader.BytesLeft() >= 4 ? reader.ReadS32() : 0;
        damaged = length <= 0 || length > kLongestName || reader.BytesLeft() < length + 8;
        if (!damaged) e.name = (char*)HeapAlloc((size_t)length);
        if (damaged || !e.name) {
            damaged = true;
            break;
        }
        reader.ReadBytes(e.name, length);
        e.size = reader.ReadS32();
        e.offset = reader.ReadS32();
        damaged = e.name[length - 1] != 0 || e.size < 0 || e.offset < 0;
    }
    if (!damaged) {
        dataStart = fileSize - reader.BytesLeft();
        int64_t dataSize = (int64_t)fileSize - dataStart;
        for (int32_t i = 0; i < count && !damaged; i++) {
            damaged = (int64_t)entries[i].offset + entries[i].size > dataSize;
        }
    }
    if (damaged) {
        // Entries come zero-filled, so names never read are nullptr.
        for (int32_t i = 0; entries && i < count; i++) HeapFree(entries[i].name);
        HeapFree(entries);
        entries = nullptr;
        dataStart = 0;
        if (owner) owner->Log("WadArchive::ReadDirectory() damaged directory, archive ignored");
        return;
    }
    entryCount = count;
}

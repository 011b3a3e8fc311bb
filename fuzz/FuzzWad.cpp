// The Wad.dat directory on arbitrary bytes, then every entry it keeps read
// through the archive the way the game reads its packed files.
#include "files/FileContext.h"
#include "files/FileReader.h"
#include "files/WadArchive.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTargets.h"

namespace {
// Names used as they are, with this archive behind them.
class ArchiveFiles : public FileContext {
public:
    const char* BaseDirectory() const override { return ""; }
    WadArchive* Archive() const override { return archive; }
    void Log(const char*) override {}
    WadArchive* archive = nullptr;
};
}  // namespace

int FuzzWad(const uint8_t* data, size_t size) {
    char name[256];
    WriteFuzzFile("Wad.dat", data, size, name);
    HeapBalance balance;
    WadArchive* archive = new WadArchive(nullptr, name);
    FuzzCheck(archive != nullptr, "the archive is made");
    FuzzCheck(archive->EntryCount() >= 0 && archive->DataStart() >= 0 && archive->DataStart() <= (int32_t)size,
              "the directory lies inside the file");
    ArchiveFiles files;
    files.archive = archive;
    uint32_t sum = 0;
    for (int32_t i = 0; i < archive->EntryCount() && i < 16; i++) {
        const WadEntry& e = archive->Entry(i);
        FuzzCheck(e.name && e.offset >= 0 && e.size >= 0 &&
                      (int64_t)archive->DataStart() + e.offset + e.size <= (int64_t)size,
                  "a kept entry lies inside the file");
        // Of entries sharing a name the first is the one read.
        const WadEntry* found = archive->Find(e.name);
        FuzzCheck(found != nullptr, "a kept entry is found by its name");
        // The game asks the archive for relative names only; others name loose files.
        if (e.name[0] == '\\' || (e.name[0] != 0 && e.name[1] == ':')) continue;
        FileReader reader(&files);
        if (!reader.Open(e.name, true)) continue;
        FuzzCheck(reader.BytesLeft() == found->size, "an entry reads as long as the directory says");
        while (reader.BytesLeft() > 0) sum += reader.ReadU8();
    }
    FuzzKeep(sum);
    delete archive;
    return 0;
}

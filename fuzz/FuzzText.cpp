// A language file on arbitrary bytes, loaded twice over itself (the second
// pass replaces every text), then looked up.
#include "files/Text.h"
#include "files/TextTable.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTargets.h"

int FuzzText(const uint8_t* data, size_t size) {
    char name[256];
    WriteFuzzFile("fuzz.dat", data, size, name);
    HeapBalance balance;
    TextTable* table = new TextTable(nullptr);
    FuzzCheck(table != nullptr, "the table is made");
    table->LoadFile(name);
    int32_t count = table->Count();
    table->LoadFile(name);
    FuzzCheck(table->Count() == count, "loading the same file again adds no entry");
    for (int32_t i = 0; i < table->Count(); i++) {
        const TextEntry* e = table->Entry(i);
        FuzzCheck(e && e->text && TextLength(e->text) <= TextTable::kMaxTextLength, "every text fits its limit");
        FuzzCheck(table->Find(e->id) != nullptr, "every id is found");
    }
    FuzzKeep((uint32_t)TextLength(table->Find(0)));
    delete table;
    return 0;
}

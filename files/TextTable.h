// The localised texts: numbered strings loaded from a language file over the
// English one, looked up by id.
#pragma once
#include <cstdint>

#include "base/Heap.h"

class FileContext;

struct TextEntry : HeapObject {
    int32_t id = 0;
    char* text = nullptr;   // owned, from HeapAlloc, at most kMaxTextLength characters
};

class TextTable : public HeapObject {
public:
    static const int32_t kInitialCapacity = 100;
    static const int32_t kMaxTextLength = 1023;

    // owner gives the base directory and the archive the files are read from;
    // it may be nullptr (tools and tests), in which case names are used as they are.
    explicit TextTable(FileContext* owner);
    ~TextTable();

    // The text of the first entry with this id, "<MISSING>" when there is none.
    // The text belongs to the table.
    const char* Find(int32_t id) const;
    // The same, but nullptr when there is none: for callers that have a
    // text of their own to show instead.
    const char* Lookup(int32_t id) const;
    // Releases every entry; the array keeps its capacity.
    void Clear();
    // Reads a text file, the loose file first, then the archive; a file that
    // opens in neither leaves the table unchanged.
    void LoadFile(const char* name);
    // Clear, English, then the language's own file on top when it has one.
    void LoadLanguage(int32_t index);

    // name receives at most 255 characters and a NUL; false for an index
    // without a language (3 and anything outside 0..7).
    static bool LanguageFile(int32_t index, char* name);
    static bool LanguageName(int32_t index, char* name);

    int32_t Count() const { return count; }
    int32_t Capacity() const { return capacity; }
    const TextEntry* Entry(int32_t i) const { return entries[i]; }

private:
    void Set(int32_t id, const char* text, int32_t length);

    int32_t count = 0;
    int32_t capacity = 0;
    TextEntry** entries = nullptr;   // owned, as are the entries and their texts
    FileContext* owner = nullptr;
};

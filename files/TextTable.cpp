// Localised text table: language files of "id text" lines ending with 9999.
#include "files/TextTable.h"

#include "files/FileReader.h"
#include "files/Text.h"

namespace {
const int32_t kEndId = 9999;
const char* const kMissing = "<MISSING>";
const char* const kEnglishFile = "Languages\\EnglishText.dat";

struct Language {
    const char* name;   // nullptr: no language at this index
    const char* file;
};

const Language kLanguages[] = {
    {"English", "Languages\\EnglishText.dat"},
    {"French", "Languages\\FrenchText.dat"},
    {"Italian", "Languages\\ItalianText.dat"},
    {nullptr, nullptr},
    {"Finnish", "Languages\\FinnishText.dat"},
    {"Spanish", "Languages\\SpanishText.dat"},
    {"German", "Languages\\GermanText.dat"},
    {"Polish", "Languages\\PolishText.dat"},
};
const int32_t kLanguageCount = (int32_t)(sizeof kLanguages / sizeof kLanguages[0]);

const Language* LanguageAt(int32_t index) {
    if (index < 0 || index >= kLanguageCount || !kLanguages[index].name) return nullptr;
    return &kLanguages[index];
}

// Reads one entry's text after its id: leading blanks skipped, then up to the
// first byte below 32. The text is cut at kMaxTextLength characters and the
// rest of its line consumed. Returns the length.
int32_t ReadEntryText(FileReader& reader, char* text) {
    int32_t n = 0;
    uint8_t c = 0;
    for (;;) {
        if (reader.BytesLeft() <= 0) return 0;
        c = reader.ReadU8();
        if (c == '\n' || c == '\r') return 0;
        if (c > 32) break;
    }
    text[n++] = (char)c;
    while (reader.BytesLeft() > 0) {
        c = reader.ReadU8();
        if (c < 32) break;
        if (n < TextTable::kMaxTextLength) text[n++] = (char)c;
    }
    text[n] = 0;
    return n;
}
}

TextTable::TextTable(FileContext* owner) : owner(owner) {
    entries = (TextEntry**)HeapAlloc(kInitialCapacity * sizeof(TextEntry*));
    capacity = entries ? kInitialCapacity : 0;
}

TextTable::~TextTable() {
    Clear();
    HeapFree(entries);
}

const char* TextTable::Find(int32_t id) const {
    const char* text = Lookup(id);
    return text ? text : kMissing;
}

const char* TextTable::Lookup(int32_t id) const {
    for (int32_t i = 0; i < count; i++) {
        if (entries[i]->id == id) return entries[i]->text;
    }
    return nullptr;
}

void TextTable::Clear() {
    for (int32_t i = 0; i < count; i++) {
        HeapFree(entries[i]->text);
        delete entries[i];
        entries[i] = nullptr;
    }
    count = 0;
}

void TextTable::Set(int32_t id, const char* text, int32_t length) {
    char* copy = (char*)HeapAlloc((size_t)length + 1);
    if (!copy) return;
    for (int32_t i = 0; i < length; i++) copy[i] = text[i];
    copy[length] = 0;

    for (int32_t i = 0; i < count; i++) {
        if (entries[i]->id == id) {
            HeapFree(entries[i]->text);
            entries[i]->text = copy;
            return;
        }
    }

    if (count >= capacity) {
        // Grows by one pointer at a time, as designed: files hold a few hundred texts.
        TextEntry** grown = (TextEntry**)HeapAlloc(((size_t)count + 1) * sizeof(TextEntry*));
        if (!grown) {
            HeapFree(copy);
            return;
        }
        for (int32_t i = 0; i < count; i++) grown[i] = entries[i];
        HeapFree(entries);
        entries = grown;
        capacity = count + 1;
    }
    TextEntry* entry = new TextEntry;
    if (!entry) {
        HeapFree(copy);
        return;
    }
    entry->id = id;
    entry->text = copy;
    entries[count++] = entry;
}

void TextTable::LoadFile(const char* name) {
    FileReader reader(owner);
    if (!reader.Open(name, false) && !reader.Open(name, true)) return;

    char text[kMaxTextLength + 1];
    // The closing 9999 ends the file; the end of the data ends a file that lacks it.
    while (reader.BytesLeft() > 0) {
        int32_t id = reader.ReadDecimal();
        if (id == kEndId) break;
        // Only blanks after the last entry: no id was there to read.
        if (id == 0 && reader.BytesLeft() <= 0) break;
        int32_t length = ReadEntryText(reader, text);
        text[length] = 0;
        ReplaceAll(text, "\\n", "\n");
        Set(id, text, TextLength(text));
    }
    reader.Close();
}

void TextTable::LoadLanguage(int32_t index) {
    Clear();
    LoadFile(kEnglishFile);
    char name[256];
    if (LanguageFile(index, name)) LoadFile(name);
}

bool TextTable::LanguageFile(int32_t index, char* name) {
    const Language* language = LanguageAt(index);
    if (!language) return false;
    CopyText(name, language->file);
    return true;
}

bool TextTable::LanguageName(int32_t index, char* name) {
    const Language* language = LanguageAt(index);
    if (!language) return false;
    CopyText(name, language->name);
    return true;
}

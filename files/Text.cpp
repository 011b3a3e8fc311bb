// String operations on NUL-terminated byte strings in caller-owned buffers.
#include "files/Text.h"

#include <cstring>

// Copies, measures, compares, searches and edits strings without allocating. No function here is
// told the size of a buffer, so callers must make sure of the room first. CopyText and AppendText
// return the address of the final NUL, which lets calls be chained without measuring the front
// again. The replacing and cutting functions find their places with TextFind and so change nothing
// for an empty pattern.
char* CopyText(char* destination, const char* source) {
    while ((*destination = *source) != 0) {
        destination++;
        source++;
    }
    return destination;
}

char* AppendText(char* destination, const char* source) {
    return CopyText(destination + TextLength(destination), source);
}

int32_t TextLength(const char* text) {
    int32_t n = 0;
    while (text[n] != 0) n++;
    return n;
}

bool TextEqual(const char* a, const char* b) {
    while (*a != 0 && *a == *b) {
        a++;
        b++;
    }
    return *a == *b;
}

const char* TextFind(const char* text, const char* pattern) {
    // An empty pattern would match everywhere and stall the replacing loops.
    if (pattern[0] == 0) return nullptr;
    for (const char* at = text; *at != 0; at++) {
        int32_t i = 0;
        while (pattern[i] != 0 && at[i] == pattern[i]) i++;
        if (pattern[i] == 0) return at;
    }
    return nullptr;
}

char* TextFind(char* text, const char* pattern) {
    // The inner cast picks the const overload; without it this function would call itself.
    return const_cast<char*>(TextFind(const_cast<const char*>(text), pattern));
}

namespace {
// Replaces the pattern found at 'at' and returns the position just after the
// inserted replacement.
char* ReplaceAt(char* at, int32_t patternLength, const char* replacement) {
    int32_t replacementLength = TextLength(replacement);
    char* rest = at + patternLength;
    // The two places may overlap, hence memmove, and the + 1 carries the NUL: putting xyz for %1
    // in ab%1cd moves cd from offset 4 to 5.
    std::memmove(at + replacementLength, rest, (size_t)TextLength(rest) + 1);
    std::memcpy(at, replacement, (size_t)replacementLength);
    return at + replacementLength;
}
}

bool ReplaceFirst(char* text, const char* pattern, const char* replacement) {
    char* at = TextFind(text, pattern);
    if (!at) return false;
    ReplaceAt(at, TextLength(pattern), replacement);
    return true;
}

void ReplaceAll(char* text, const char* pattern, const char* replacement) {
    int32_t patternLength = TextLength(pattern);
    // The search resumes after each replacement, so one that contains the pattern is not replaced
    // again without end.
    char* from = text;
    while (char* at = TextFind(from, pattern)) from = ReplaceAt(at, patternLength, replacement);
}

bool CutAtLast(char* text, const char* pattern) {
    char* last = nullptr;
    // Stepping by one also finds overlapping matches: aa in aaa is found at 0 and 1, leaving a.
    for (char* at = TextFind(text, pattern); at; at = TextFind(at + 1, pattern)) last = at;
    if (!last) return false;
    *last = 0;
    return true;
}

void FormatDecimal(char* destination, int32_t value) {
    // Work on the unsigned magnitude so that the smallest value has one too.
    uint32_t magnitude = value < 0 ? 0u - (uint32_t)value : (uint32_t)value;
    // Ten digits hold the largest magnitude, 2147483648; they are stored last first, 305 as 5, 0,
    // 3.
    char digits[10];
    int32_t n = 0;
    do {
        digits[n++] = (char)('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) *destination++ = '-';
    while (n > 0) *destination++ = digits[--n];
    *destination = 0;
}

// The texts subcommand: a UTF-8 language source into the game's numbered
// Latin-1 text file, refusing anything the game's reader or fonts would lose.
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "graphics/FontCharacterSet.h"
#include "tools/Tools.h"

namespace {
// Compiles a language source into numbered text lines. ParseSource takes the file line by line,
// splits each line into id and text, has ToLatin1 convert and check the text, and collects the
// entries in source order. The first error ends the run with its line number. ToolTexts builds the
// whole output in memory and creates the output file only after the source has parsed, so a faulty
// source never replaces an earlier result. Status 2 means a usage or source problem, 1 an output
// problem.
const char kUsage[] =
    "usage: beamset-tools texts SRC.txt OUT.dat\n"
    "Compiles a UTF-8 language source into the game's text file (Latin-1, one\n"
    "'ID TEXT' line per entry, ending with 9999).\n"
    "Source lines: 'ID TEXT' (ID 0..9998, then spaces or a tab, then the text to\n"
    "the end of the line, trailing spaces kept; '\\n' in a text is a line break),\n"
    "blank lines, and comment lines starting with '#'. Every character must be\n"
    "one the game's fonts draw (or a space). Errors: 'file:line: reason', exit 2.\n";

const int kLastId = 9998;          // 9999 ends the file
const size_t kMaxTextBytes = 1023; // the game's entry limit

struct Entry {
    int id;
    std::string text;   // Latin-1
};

// The line is set as soon as a line is read, before it is checked, so a failure reports the line
// being worked on. The reason is filled in just before a false return.
struct Failure {
    int line = 0;
    std::string reason;
};

// Shows the character itself only for printable ASCII: 0x41 gives 'A' (U+0041), while 0x20AC gives
// just U+20AC, as a raw control or non-ASCII byte could garble the message.
std::string Describe(uint32_t code) {
    char buffer[64];
    if (code >= 0x20 && code < 0x7F) std::snprintf(buffer, sizeof buffer, "'%c' (U+%04X)", (char)code, (unsigned)code);
    else std::snprintf(buffer, sizeof buffer, "U+%04X", (unsigned)code);
    return buffer;
}

// Decodes one UTF-8 line into Latin-1 bytes the fonts can draw.
bool ToLatin1(const std::string& utf8, std::string& out, std::string& reason) {
    out.clear();
    size_t i = 0;
    while (i < utf8.size()) {
        uint8_t b = (uint8_t)utf8[i];
        uint32_t code;
        int extra;
        // The lead byte gives the top bits and the number of bytes to follow. For 0xC3 0xA9, code
        // starts as 3 with one extra byte, and the loop below makes (3 << 6) | 0x29 = 0xE9. A
        // continuation byte in lead position matches no case and is refused.
        if (b < 0x80) { code = b; extra = 0; }
        else if ((b & 0xE0) == 0xC0) { code = b & 0x1F; extra = 1; }
        else if ((b & 0xF0) == 0xE0) { code = b & 0x0F; extra = 2; }
        else if ((b & 0xF8) == 0xF0) { code = b & 0x07; extra = 3; }
        else { reason = "invalid UTF-8"; return false; }
        // The last byte of the sequence is at i + extra and must lie inside the string. This has
        // to come before the loop that reads those bytes.
        if (i + (size_t)extra >= utf8.size()) {
            reason = "invalid UTF-8 (sequence cut short)";
            return false;
        }
        for (int k = 1; k <= extra; k++) {
            uint8_t c = (uint8_t)utf8[i + k];
            if ((c & 0xC0) != 0x80) {
                reason = "invalid UTF-8";
                return false;
            }
            code = (code << 6) | (c & 0x3F);
        }
        // Smallest code that needs each number of extra bytes. 0xC0 0x80 decodes to 0, which is
        // below 0x80, so it is refused as overlong. Surrogates and codes past U+10FFFF need no
        // test of their own, because the Latin-1 limit below refuses them.
        static const uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        if (code < kSmallest[extra]) {
            reason = "invalid UTF-8 (overlong form)";
            return false;
        }
        i += (size_t)extra + 1;
        // This also refuses a tab inside a text; tabs are accepted only around the id, where
        // ParseSource skips them.
        if (code < 0x20 || code == 0x7F) {
            reason = "control character " + Describe(code) + " in a text (the game ends a text at it)";
            return false;
        }
        if (code > 0xFF) {
            reason = "character " + Describe(code) + " is outside Latin-1";
            return false;
        }
        // The cast loses nothing, since codes above 0xFF were refused just before.
        if (!FontHasCharacter((uint8_t)code)) {
            reason = "character " + Describe(code) + " has no glyph in the game's fonts";
            return false;
        }
        out.push_back((char)code);
    }
    return true;
}

// Parses the whole source; the first error stops it.
bool ParseSource(FILE* f, std::vector<Entry>& entries, Failure& failure) {
    std::map<int, int> firstLine;   // id -> line that defined it
    std::string line;
    int lineNumber = 0;
    // Keeps the character that ended the last line, so the outer loop stops after a final line
    // that has no line feed.
    int c = 0;
    while (c != EOF) {
        line.clear();
        while ((c = std::fgetc(f)) != EOF && c != '\n') line.push_back((char)c);
        // A file ending in a line feed leads to one more empty read, which is not a line and must
        // not be counted.
        if (c == EOF && line.empty()) break;
        lineNumber++;
        failure.line = lineNumber;
        // The source is opened in binary mode, so CR LF endings arrive whole and the CR would
        // otherwise fail as a control character.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A UTF-8 byte order mark is dropped from the first line only; elsewhere it is treated as
        // text.
        if (lineNumber == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);

        size_t p = 0;
        while (p < line.size() && (line[p] == ' ' || line[p] == '\t')) p++;
        if (p == line.size() || line[p] == '#') continue;
        if (line[p] < '0' || line[p] > '9') {
            failure.reason = "expected an id (a decimal number) at the start of the line";
            return false;
        }
        size_t digitsStart = p;
        while (p < line.size() && line[p] >= '0' && line[p] <= '9') p++;
        // The length test comes first so that std::stol never sees a number too big for it. Five
        // digits are allowed for leading zeros: 00042 is id 42, but 000042 is refused.
        if (p - digitsStart > 5 || std::stol(line.substr(digitsStart, p - digitsStart)) > kLastId) {
            failure.reason = "id " + line.substr(digitsStart, p - digitsStart) + " is out of range 0.." +
                             std::to_string(kLastId) + " (9999 ends the file and is added by the tool)";
            return false;
        }
        int id = std::stoi(line.substr(digitsStart, p - digitsStart));
        // A line may end right after the id, which makes an empty text, but 12abc is an error.
        if (p < line.size() && line[p] != ' ' && line[p] != '\t') {
            failure.reason = "the id must be followed by a space or a tab";
            return false;
        }
        while (p < line.size() && (line[p] == ' ' || line[p] == '\t')) p++;

        // The blanks after the id have all been skipped, so a text cannot begin with a space.
        Entry entry{id, std::string()};
        std::string reason;
        if (!ToLatin1(line.substr(p), entry.text, reason)) {
            failure.reason = reason;
            return false;
        }
        // Measured after conversion: an e with an acute accent takes two bytes in the source but
        // counts as one here.
        if (entry.text.size() > kMaxTextBytes) {
            failure.reason = "text of id " + std::to_string(id) + " is " + std::to_string(entry.text.size()) +
                             " bytes long; the game holds at most " + std::to_string(kMaxTextBytes);
            return false;
        }
        // Ids are compared as numbers, so 7 and 007 are duplicates.
        auto seen = firstLine.find(id);
        if (seen != firstLine.end()) {
            failure.reason = "id " + std::to_string(id) + " is defined twice (first on line " + std::to_string(seen->second) + ")";
            return false;
        }
        firstLine[id] = lineNumber;
        entries.push_back(entry);
    }
    // fgetc returns EOF for a read error as well as for the end of the file; only ferror tells a
    // broken read from a complete source.
    if (std::ferror(f)) {
        failure.reason = "read error";
        return false;
    }
    return true;
}
}

int ToolTexts(int argc, char** argv) {
    if (WantsHelp(argc, argv)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc != 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const char* sourceName = argv[0];
    const char* outName = argv[1];
    FILE* in = std::fopen(sourceName, "rb");
    if (!in) {
        std::fprintf(stderr, "%s: cannot open the source\n", sourceName);
        return 2;
    }
    std::vector<Entry> entries;
    Failure failure;
    bool parsed = ParseSource(in, entries, failure);
    std::fclose(in);
    if (!parsed) {
        std::fprintf(stderr, "%s:%d: %s\n", sourceName, failure.line, failure.reason.c_str());
        return 2;
    }

    // Always a space after the id, even before an empty text: the game's
    // reader swallows the byte after the digits, and a swallowed line feed
    // would make the next line this entry's text.
    std::string bytes;
    for (const Entry& e : entries) bytes += std::to_string(e.id) + " " + e.text + "\n";
    // Cannot clash with an entry, because ParseSource refuses ids above 9998.
    bytes += "9999\n";
    FILE* out = std::fopen(outName, "wb");
    if (!out) {
        std::fprintf(stderr, "texts: cannot create %s\n", outName);
        return 1;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // fclose stands first so that the stream is closed even after a short write, and so that an
    // error while flushing buffered bytes is noticed.
    if (std::fclose(out) != 0 || !ok) {
        std::fprintf(stderr, "texts: cannot write %s\n", outName);
        return 1;
    }
    return 0;
}

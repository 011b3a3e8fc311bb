// The language files and font strips as the content tools build them: every
// text the code names exists in every language, draws with the fonts and fits
// the place it is shown; the strips are what the font loader measures; the
// text compiler refuses what the game would lose.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "files/FileReader.h"
#include "files/TextIds.h"
#include "graphics/Bitmap.h"
#include "graphics/FontCharacterSet.h"
#include "graphics/TgaReader.h"
#include "tests/ScratchDirectory.h"
#include "tests/ToolRunner.h"

namespace {
const char* const kLanguages[] = {"English", "French", "Italian", "Finnish", "Spanish", "German", "Polish"};

using TextFile = std::map<int32_t, std::string>;

// Reads a text file the way the game does: decimal id, blanks skipped, text
// to the first byte below 32, "\n" pairs as line feeds, until 9999.
bool ReadTextFile(const std::string& path, TextFile& out, std::string& error) {
    FileReader reader(nullptr);
    if (!reader.Open(path.c_str(), false)) {
        error = "cannot open " + path;
        return false;
    }
    for (;;) {
        if (reader.BytesLeft() <= 0) {
            error = "no closing 9999";
            return false;
        }
        int32_t id = reader.ReadDecimal();
        if (id == 9999) return true;
        std::string text;
        bool started = false;
        while (reader.BytesLeft() > 0) {
            uint8_t c = reader.ReadU8();
            if (!started && c <= 32 && c != '\n' && c != '\r') continue;
            if (c < 32) break;
            started = true;
            text.push_back((char)c);
        }
        for (size_t at; (at = text.find("\\n")) != std::string::npos;) text.replace(at, 2, "\n");
        if (out.count(id)) {
            error = "id " + std::to_string(id) + " twice";
            return false;
        }
        out[id] = text;
    }
}

// The ids files/TextIds.h names, read from the header itself so that a new
// constant is checked without anyone listing it twice.
std::map<std::string, int32_t> NamedIds() {
    std::ifstream in(std::string(BEAMSET_SOURCE_DIR) + "/files/TextIds.h");
    std::stringstream all;
    all << in.rdbuf();
    std::string text = all.str();
    std::map<std::string, int32_t> ids;
    std::regex constant(R"(const int32_t (kText\w+) = (\d+);)");
    for (std::sregex_iterator it(text.begin(), text.end(), constant), end; it != end; ++it) {
        ids[(*it)[1]] = std::stoi((*it)[2]);
    }
    return ids;
}

// A shipped level's briefing as its source names it.
struct ShippedBriefing {
    std::string source;    // "bridges/01-first-crossing.lvl"
    int32_t pack;          // 0 Bridges.exp, 1 Towers.exp, 2 Suspension.exp
    int32_t level;         // in its pack, from 0
    int32_t id = 0;        // 0 when the source names none
    std::string literal;   // the description lines joined by line feeds
};

// Reads the level sources of the three packs (the files of a folder make the
// pack in the order of their names; 00-pictures.lvl has no level).
std::vector<ShippedBriefing> ShippedBriefings() {
    const char* const folders[] = {"bridges", "towers", "suspension"};
    std::vector<ShippedBriefing> out;
    for (int32_t pack = 0; pack < 3; pack++) {
        std::string folder = std::string(BEAMSET_SOURCE_DIR) + "/content/levels/" + folders[pack];
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder)) {
            if (e.path().extension() == ".lvl") names.push_back(e.path().filename());
        }
        std::sort(names.begin(), names.end());
        int32_t level = 0;
        for (const std::string& name : names) {
            std::ifstream in(folder + "/" + name);
            std::string line;
            for (bool first = true; std::getline(in, line);) {
                if (line.rfind("level ", 0) == 0) {
                    out.push_back(ShippedBriefing{std::string(folders[pack]) + "/" + name, pack, level++});
                    first = true;
                } else if (line.rfind("briefing ", 0) == 0 && !out.empty()) {
                    out.back().id = std::stoi(line.substr(9));
                } else if (line.rfind("description ", 0) == 0 && !out.empty()) {
                    std::string text = line.substr(12);
                    for (size_t at; (at = text.find("\\n")) != std::string::npos;) text.replace(at, 2, "\n");
                    out.back().literal += (first ? "" : "\n") + text;
                    first = false;
                }
            }
        }
    }
    return out;
}

struct Strip {
    Bitmap bitmap{nullptr};
    int32_t cellWidth = 0;
    int32_t cellHeight = 0;   // rows the game draws
    int32_t widths[256] = {};

    // The loader's measuring: last used column + 1, 6 for codes up to 32,
    // cell 0 ("A") for characters outside the set.
    void Measure() {
        for (int32_t c = 0; c < 256; c++) {
            if (c <= 32) {
                widths[c] = 6;
                continue;
            }
            int32_t cell = 0;
            for (int32_t i = 0; i < kFontCharacterCount; i++) {
                if ((uint8_t)kFontCharacterSet[i] == c) {
                    cell = i;
                    break;
                }
            }
            widths[c] = 0;
            for (int32_t x = 0; x < cellWidth; x++) {
                for (int32_t y = 0; y < cellHeight; y++) {
                    if (bitmap.GetPixel(cell * cellWidth + x, y)) widths[c] = x + 1;
                }
            }
        }
    }
    // The width of the first n characters with the loaded fonts' spacing of 1.
    int32_t Width(const std::string& text, size_t n = std::string::npos) const {
        int32_t w = 0;
        for (size_t i = 0; i < text.size() && i < n; i++) w += widths[(uint8_t)text[i]] + 1;
        return w;
    }
};

// Lines a message box of the given size lays out on its first page, and
// whether that page reaches the end of the text.
int32_t FirstPageLines(const Strip& font, const std::string& text, int32_t width, int32_t height, bool* atEnd) {
    int32_t maxLines = height / (font.cellHeight + 2);
    size_t p = 0;
    int32_t lines = 0;
    *atEnd = false;
    while (lines < maxLines) {
        size_t cut = 20;
        size_t i = 0;
        bool finished = false;
        while (font.Width(text.substr(p), i + 1) < width) {
            char c = p + i < text.size() ? text[p + i] : '\0';
            if (c == '\n') {
                cut = i;
                break;
            }
            if (c == '\0') {
                *atEnd = finished = true;
                cut = i;
                break;
            }
            if (c == ' ') cut = i;
            i++;
        }
        lines++;
        p += cut + 1;
        if (finished) break;
    }
    return lines;
}

// Every line a message box of the given width lays the text out in, page
// after page, as the game does; forced is set when a line had to be cut
// inside a word (a word wider than the box loses its 21st character).
std::vector<std::string> BoxLines(const Strip& font, const std::string& text, int32_t width, bool* forced) {
    std::vector<std::string> lines;
    *forced = false;
    size_t p = 0;
    for (bool finished = false; !finished;) {
        size_t cut = 20;
        size_t i = 0;
        bool broken = false;
        while (font.Width(text.substr(p), i + 1) < width) {
            char c = p + i < text.size() ? text[p + i] : '\0';
            if (c == '\n' || c == '\0') {
                cut = i;
                broken = true;
                finished = c == '\0';
                break;
            }
            if (c == ' ') {
                cut = i;
                broken = true;
            }
            i++;
        }
        *forced = *forced || !broken;
        lines.push_back(text.substr(p, cut));
        p += cut + 1;
        if (p > text.size()) finished = true;
    }
    return lines;
}

class LanguageFilesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        scratch = new ScratchDirectory;
        ToolRun fonts = RunTool("fonts " + Quoted(scratch->Path()));
        fontsBuilt = fonts.status == 0;
        fontsError = fonts.err;
        for (const char* name : kLanguages) {
            std::string source = std::string(BEAMSET_SOURCE_DIR) + "/content/languages/" + name + ".txt";
            std::string out = scratch->Path(std::string(name) + "Text.dat");
            ToolRun run = RunTool("texts " + Quoted(source) + " " + Quoted(out));
            std::string error = run.err;
            TextFile file;
            if (run.status == 0 && !ReadTextFile(out, file, error)) file.clear();
            files[name] = file;
            errors[name] = run.status == 0 ? error : "texts exit " + std::to_string(run.status) + ": " + run.err;
        }
        large = LoadStrip("Fonts/Font9x16.tga", 9, 16);
        small = LoadStrip("Fonts/Font8x13.tga", 8, 12);
    }
    static void TearDownTestSuite() {
        delete large;
        delete small;
        delete scratch;
        large = small = nullptr;
        scratch = nullptr;
        files.clear();
        errors.clear();
    }
    static Strip* LoadStrip(const std::string& name, int32_t cellWidth, int32_t cellHeight) {
        Strip* strip = new Strip;
        strip->cellWidth = cellWidth;
        strip->cellHeight = cellHeight;
        FileReader reader(nullptr);
        if (reader.Open(scratch->Path(name).c_str(), false)) ReadTga(strip->bitmap, reader);
        strip->Measure();
        return strip;
    }
    void SetUp() override {
        ASSERT_TRUE(fontsBuilt) << fontsError;
        for (const char* name : kLanguages) ASSERT_FALSE(files[name].empty()) << name << ": " << errors[name];
    }

    static ScratchDirectory* scratch;
    static bool fontsBuilt;
    static std::string fontsError;
    static std::map<std::string, TextFile> files;
    static std::map<std::string, std::string> errors;
    static Strip* large;
    static Strip* small;
};

ScratchDirectory* LanguageFilesTest::scratch = nullptr;
bool LanguageFilesTest::fontsBuilt = false;
std::string LanguageFilesTest::fontsError;
std::map<std::string, TextFile> LanguageFilesTest::files;
std::map<std::string, std::string> LanguageFilesTest::errors;
Strip* LanguageFilesTest::large = nullptr;
Strip* LanguageFilesTest::small = nullptr;

TEST_F(LanguageFilesTest, EveryNamedIdIsInEveryLanguageAndNoOtherIds) {
    std::map<std::string, int32_t> ids = NamedIds();
    ASSERT_FALSE(ids.empty());
    // The shipped levels name their briefings' ids in their sources.
    for (const ShippedBriefing& b : ShippedBriefings()) {
        if (b.id) ids["the briefing of " + b.source] = b.id;
    }
    for (const char* name : kLanguages) {
        const TextFile& file = files[name];
        for (const auto& [constant, id] : ids) EXPECT_TRUE(file.count(id)) << name << " lacks " << constant << " (" << id << ")";
        // A stray id is a mistyped one: the text it was meant for falls back to English.
        for (const auto& entry : file) EXPECT_TRUE(files["English"].count(entry.first)) << name << " defines unknown id " << entry.first;
    }
    for (const auto& entry : files["English"]) {
        bool named = false;
        for (const auto& [constant, id] : ids) named = named || id == entry.first;
        EXPECT_TRUE(named) << "English id " << entry.first << " has no constant in files/TextIds.h and is no level's briefing";
    }
}

TEST_F(LanguageFilesTest, TextsDrawWithTheFontsAndKeepTheirPlaceholders) {
    const TextFile& english = files["English"];
    for (const char* name : kLanguages) {
        for (const auto& [id, text] : files[name]) {
            for (char c : text) {
                EXPECT_TRUE(c == '\n' || FontHasCharacter((uint8_t)c))
                    << name << " id " << id << " has byte " << (int)(uint8_t)c << " without a glyph";
            }
            auto placeholders = [](const std::string& s) {
                int n = 0;
                for (size_t at = s.find("%i"); at != std::string::npos; at = s.find("%i", at + 2)) n++;
                return n;
            };
            EXPECT_EQ(placeholders(text), placeholders(english.at(id))) << name << " id " << id;
            EXPECT_FALSE(text.empty()) << name << " id " << id;
        }
        // Only the first "%i" is replaced; a stray "%" would show as it stands.
        for (int32_t id : {45, 47, 69, 70}) EXPECT_EQ(files[name][id].find("%i") != std::string::npos, true) << name << " " << id;
        // The gap label is prefix + number + suffix with nothing between.
        EXPECT_EQ(files[name][67].back(), ' ') << name << ": the gap prefix lost its trailing space";
    }
}

TEST_F(LanguageFilesTest, TextsFitWhereTheyAreShown) {
    struct Room {
        int32_t id;
        bool largeFont;
        int32_t maxWidth;
        const char* place;
    };
    const Room rooms[] = {
        {2, true, 88, "title button"}, {3, true, 88, "title button"}, {7, true, 88, "title button"},
        {4, true, 68, "game mode back button"},
        {5, true, 150, "main menu"}, {8, true, 150, "main menu"}, {9, true, 150, "main menu"},
        {10, true, 150, "main menu"}, {48, true, 150, "main menu"},
        {20, true, 300, "heading"}, {200, true, 300, "heading"}, {9100, true, 300, "heading"},
        {9010, true, 300, "heading"}, {9011, true, 300, "heading"}, {9060, true, 300, "heading"},
        {21, true, 74, "game mode row"}, {22, true, 74, "game mode row"},
        {40, true, 156, "pause menu"}, {41, true, 156, "pause menu"}, {42, true, 156, "pause menu"},
        {43, true, 156, "pause menu"}, {44, true, 156, "pause menu"}, {50, true, 156, "pause menu"},
        {51, true, 156, "pause menu"}, {46, true, 150, "briefing"},
        {60, true, 156, "result title"}, {61, true, 156, "result title"}, {66, true, 150, "result panel"},
        {62, false, 116, "result row"}, {63, false, 116, "result row"}, {64, false, 116, "result row"},
        {65, false, 116, "result row"},
        {100, true, 68, "test button"}, {101, true, 68, "test button"},
        {121, true, 70, "tower progress box"}, {120, false, 150, "rubber band"},
        {140, true, 300, "heading"}, {142, true, 88, "button"}, {201, true, 88, "button"},
        {160, false, 150, "hint"}, {161, false, 150, "hint"}, {162, false, 150, "hint"},
        {163, false, 150, "hint"}, {164, false, 150, "hint"}, {165, false, 150, "hint"},
        {9000, true, 30, "keyboard"}, {9001, true, 56, "keyboard"}, {9002, true, 36, "keyboard"},
        {9003, true, 36, "keyboard"}, {9004, true, 36, "keyboard"},
        {9012, true, 150, "slots back"}, {9013, true, 90, "slots name label"}, {9014, true, 156, "slot panel"},
        {9061, true, 200, "options caption"}, {9062, true, 200, "options caption"}, {9063, true, 140, "options leave"},
        {9240, true, 284, "overwrite question"}, {9241, true, 80, "question button"},
        {9242, true, 80, "question button"}, {9243, false, 288, "notice"}, {9244, false, 288, "notice"},
        {9245, false, 288, "notice"}, {9246, false, 288, "notice"}, {9248, false, 288, "notice"},
    };
    for (const char* name : kLanguages) {
        TextFile& file = files[name];
        for (const Room& room : rooms) {
            const Strip& font = room.largeFont ? *large : *small;
            EXPECT_LE(font.Width(file[room.id]), room.maxWidth)
                << name << " id " << room.id << " \"" << file[room.id] << "\" is too wide for the " << room.place;
        }
        // Texts with a number put in: the widest the number gets.
        auto filled = [&](int32_t id, const char* number) {
            std::string s = file[id];
            s.replace(s.find("%i"), 2, number);
            return s;
        };
        EXPECT_LE(large->Width(filled(45, "20")), 270) << name;
        EXPECT_LE(large->Width(filled(47, "20")), 270) << name;
        EXPECT_LE(small->Width(file[67] + "999" + file[68]), 150) << name;
        EXPECT_LE(small->Width(filled(70, "-999")), 150) << name;
        EXPECT_LE(small->Width(file[9247] + " Screenshot999.png"), 288) << name;
        // The target label lives in a 20-byte buffer.
        EXPECT_LE(filled(69, "-999").size(), 19u) << name;
        // Slot texts are 20-byte buffers too.
        EXPECT_LE(file[9014].size(), 19u) << name;
        // The level complete screen shows only the first page of its box.
        bool atEnd = false;
        int32_t lines = FirstPageLines(*large, file[141], 272, 152, &atEnd);
        EXPECT_TRUE(atEnd) << name << ": the congratulation needs more than one page (" << lines << " lines)";
    }
}

TEST_F(LanguageFilesTest, ShippedBriefingsAreTheLevelsTextsAndFitOnePage) {
    std::vector<ShippedBriefing> briefings = ShippedBriefings();
    ASSERT_EQ(briefings.size(), 60u);
    const TextFile& english = files["English"];
    for (const ShippedBriefing& b : briefings) {
        // The pack's block of files/TextIds.h, one id a level.
        EXPECT_EQ(b.id, kBriefingIdsFirst + 100 * b.pack + b.level) << b.source;
        ASSERT_LE(b.id, kBriefingIdsLast) << b.source;
        // The level keeps the English text as its own, for when no file has the id.
        EXPECT_EQ(english.count(b.id) ? english.at(b.id) : "", b.literal) << b.source;
        for (const char* name : kLanguages) {
            const std::string& text = files[name][b.id];
            bool forced = false;
            std::vector<std::string> lines = BoxLines(*large, text, 272, &forced);
            std::string shown;
            for (const std::string& line : lines) shown += "\n  | " + line;
            // Seven lines of the large font in the 132-pixel box: one page, so
            // the briefing starts at once, and no word cut for lack of room.
            EXPECT_LE(lines.size(), 7u) << name << " " << b.id << shown;
            EXPECT_FALSE(forced) << name << " " << b.id << shown;
        }
    }
}

TEST_F(LanguageFilesTest, FontStripsAreWhatTheLoaderMeasures) {
    struct Expected {
        const Strip* strip;
        int32_t width, height;
    };
    for (const Expected& e : {Expected{large, 864, 16}, Expected{small, 768, 13}}) {
        const Bitmap& b = e.strip->bitmap;
        ASSERT_EQ(b.width, e.width);
        ASSERT_EQ(b.height, e.height);
        int32_t w = e.strip->cellWidth;
        std::vector<std::string> cells;
        for (int32_t cell = 0; cell < kFontCharacterCount; cell++) {
            std::string pixels;
            bool firstColumn = false;
            for (int32_t y = 0; y < b.height; y++) {
                for (int32_t x = 0; x < w; x++) {
                    uint8_t index = b.GetPixel(cell * w + x, y);
                    pixels.push_back(index ? '#' : '.');
                    if (!index) continue;
                    // Tinting ANDs the glyph colour with the text colour: glyphs are white.
                    EXPECT_EQ(b.palette[index], 0xFFFF) << "cell " << cell;
                    EXPECT_LT(y, e.strip->cellHeight) << "cell " << cell << " has ink in a row the game never draws";
                    if (x == 0) firstColumn = true;
                }
            }
            EXPECT_TRUE(firstColumn) << "cell " << cell << " ('" << kFontCharacterSet[cell] << "') does not start at column 0";
            // A font without the character would give the same placeholder box every time.
            for (size_t other = 0; other < cells.size(); other++) {
                EXPECT_NE(pixels, cells[other]) << "cells " << other << " and " << cell << " are the same picture";
            }
            cells.push_back(pixels);
        }
        // Proportional text: a narrow letter measures narrower than a wide one.
        EXPECT_LT(e.strip->widths['i'], e.strip->widths['m']);
        EXPECT_LE(e.strip->widths['m'], w);
    }
}

TEST(TextsToolTest, WritesWhatTheGameReadsBack) {
    ScratchDirectory dir;
    dir.Write("src.txt",
              "\xEF\xBB\xBF# a comment\n"
              "\n"
              "100 Hello\r\n"
              "101\n"
              "102 Two\\nlines\n"
              "   103\tGap: \n"
              "104 \xC3\xA0\xC3\xA9\xC3\x89\xC3\xBC\xC3\x9F\xC2\xA3 0\n"
              "9998 last\n");
    ToolRun run = RunTool("texts " + Quoted(dir.Path("src.txt")) + " " + Quoted(dir.Path("out.dat")));
    ASSERT_EQ(run.status, 0) << run.err;
    TextFile file;
    std::string error;
    ASSERT_TRUE(ReadTextFile(dir.Path("out.dat"), file, error)) << error;
    EXPECT_EQ(file, (TextFile{{100, "Hello"},
                              {101, ""},
                              {102, "Two\nlines"},
                              {103, "Gap: "},
                              {104, "\xE0\xE9\xC9\xFC\xDF\xA3 0"},
                              {9998, "last"}}));
    std::string bytes = dir.ReadText("out.dat");
    EXPECT_EQ(bytes.substr(bytes.size() - 5), "9999\n");
}

TEST(TextsToolTest, RefusesWhatTheGameWouldLose) {
    struct Case {
        const char* source;
        int line;
        const char* reason;   // part of the message
    };
    const Case cases[] = {
        {"1 ok\n2 Przesu\xC5\x84\n", 2, "outside Latin-1"},
        {"1 tr\xC3\xA8s\n", 1, "no glyph"},
        {"1 a \"quote\"\n", 1, "no glyph"},
        {"1 tab\there\n", 1, "control character"},
        {"1 a\n\n1 b\n", 3, "defined twice (first on line 1)"},
        {"9999 end\n", 1, "out of range"},
        {"123456 big\n", 1, "out of range"},
        {"-5 negative\n", 1, "expected an id"},
        {"text without id\n", 1, "expected an id"},
        {"12abc\n", 1, "followed by a space"},
        {"1 bad \xC3\n", 1, "invalid UTF-8"},
        {"1 bad \xC0\xA0\n", 1, "invalid UTF-8"},
        {"1 bad \xFF\n", 1, "invalid UTF-8"},
    };
    ScratchDirectory dir;
    for (const Case& c : cases) {
        dir.Write("bad.txt", std::string(c.source));
        ToolRun run = RunTool("texts " + Quoted(dir.Path("bad.txt")) + " " + Quoted(dir.Path("out.dat")));
        EXPECT_EQ(run.status, 2) << c.source;
        std::string where = dir.Path("bad.txt") + ":" + std::to_string(c.line) + ": ";
        EXPECT_EQ(run.err.rfind(where, 0), 0u) << c.source << " gave: " << run.err;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << c.source << " gave: " << run.err;
    }
    // The game keeps at most 1,023 bytes of a text: 1,023 passes, 1,024 does not.
    dir.Write("long.txt", "1 " + std::string(1023, 'a') + "\n");
    EXPECT_EQ(RunTool("texts " + Quoted(dir.Path("long.txt")) + " " + Quoted(dir.Path("out.dat"))).status, 0);
    dir.Write("long.txt", "1 " + std::string(1024, 'a') + "\n");
    ToolRun run = RunTool("texts " + Quoted(dir.Path("long.txt")) + " " + Quoted(dir.Path("out.dat")));
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(":1: "), std::string::npos) << run.err;
    EXPECT_EQ(RunTool("texts " + Quoted(dir.Path("missing.txt")) + " " + Quoted(dir.Path("out.dat"))).status, 2);
}

TEST(FontsToolTest, SameBytesEveryRunAndAClearErrorWithoutTheFont) {
    ScratchDirectory dir;
    ASSERT_EQ(RunTool("fonts " + Quoted(dir.Path("a"))).status, 0);
    ASSERT_EQ(RunTool("fonts " + Quoted(dir.Path("b"))).status, 0);
    for (const char* name : {"Fonts/Font9x16.tga", "Fonts/Font8x13.tga"}) {
        EXPECT_EQ(dir.Read(std::string("a/") + name), dir.Read(std::string("b/") + name)) << name;
    }
    ToolRun run = RunTool("fonts " + Quoted(dir.Path("c")) + " --font-dir " + Quoted(dir.Path("nowhere")));
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find("DejaVuSans-Bold.ttf is missing"), std::string::npos) << run.err;
}
}

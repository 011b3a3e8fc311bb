// Localised text table: parsing of language files, layering over English,
// growth of the entry array, damaged files and the real built language files.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/TextIds.h"
#include "files/TextTable.h"
#include "game/Game.h"
#include "tests/ScratchDirectory.h"

namespace {
// Drives a text table with small language files written into a scratch directory, then checks its
// look-ups, entry count and capacity. The fixture builds a game rooted at that directory and a
// table on top of it; Load writes one file and parses it, while the language tests write the
// English and German files and choose between them by index. Two parameterised suites send rows of
// well-formed and damaged bytes through the same Load. Teardown compares the program heap with its
// level before the table existed, so a fixture test is also a leak check unless it turns
// heapBalanced off.
const char* const kEnglish = "Languages/EnglishText.dat";
// Language index 6. LanguageFile reports the same name with a backslash, while the tests write it
// with a forward slash.
const char* const kGerman = "Languages/GermanText.dat";

// A game whose base directory is a scratch directory, and a table reading through it.
class TextTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        game = new Game;
        ASSERT_NE(game, nullptr);
        game->SetBaseDirectory(dir.Path().c_str());
        // Measured after the game is set up but before the table is made, so only what the table
        // allocates counts towards the balance.
        heapBefore = ProgramHeap().BytesInUse();
        table = new TextTable(game);
        ASSERT_NE(table, nullptr);
    }
    // The table was built on the game, so it is deleted first. The game must still be alive at the
    // comparison, because heapBefore includes whatever the game itself had allocated by then.
    void TearDown() override {
        delete table;
        // Every entry, text and array went back to the heap.
        if (heapBalanced) {
            EXPECT_EQ(ProgramHeap().BytesInUse(), heapBefore);
        }
        // Runs even when the balance is not checked, so a write past a heap block shows up in
        // those tests too.
        ProgramHeap().CheckIntegrity();
        delete game;
    }
    // Loading does not clear the table. A second Load overwrites t.dat but adds to the entries
    // already held, or replaces them, and the growth test depends on that.
    void Load(const std::string& bytes) {
        dir.Write("t.dat", bytes);
        table->LoadFile("t.dat");
    }

    ScratchDirectory dir;
    Game* game = nullptr;
    TextTable* table = nullptr;
    uint32_t heapBefore = 0;
    bool heapBalanced = true;   // false for tests that make the game itself allocate
};

// In "101\r\n" the byte swallowed after the digits is the carriage return; the line feed then ends
// the text at once. The entry therefore exists with an empty text, which is different from the
// <MISSING> of an id that was not read. The closing 9999 adds no entry, hence a count of 2.
TEST_F(TextTableTest, HelloEmptyAndMissing) {
    Load("100 Hello\r\n101\r\n9999\r\n");
    EXPECT_STREQ(table->Find(100), "Hello");
    EXPECT_STREQ(table->Find(101), "");
    EXPECT_STREQ(table->Find(102), "<MISSING>");
    EXPECT_EQ(table->Count(), 2);
}

// A search over no entries must still hand back a string rather than null, for id 0 as well.
TEST_F(TextTableTest, EmptyTableGivesMissing) {
    EXPECT_STREQ(table->Find(0), "<MISSING>");
    EXPECT_STREQ(table->Find(100), "<MISSING>");
}

// One row: the bytes of the file, the id looked up after loading and the text it must give. A row
// that expects no entry asks for <MISSING>.
struct ParseCase {
    const char* what;
    std::string file;
    int32_t id;
    std::string text;
};
// GoogleTest finds this by argument-dependent look-up. Without it a failing row would be printed
// as the raw bytes of the struct.
void PrintTo(const ParseCase& c, std::ostream* out) { *out << c.what; }

class TextTableParseTest : public TextTableTest, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(TextTableParseTest, ReadsTheEntry) {
    Load(GetParam().file);
    EXPECT_EQ(std::string(table->Find(GetParam().id)), GetParam().text) << GetParam().what;
}

// In the first row the C++ literal "\\n" puts two bytes in the file, a backslash and an n, which
// the parser joins into one line feed; the real line feed after them ends the text. Tests are
// named by row number because the descriptions contain spaces, which test names may not.
INSTANTIATE_TEST_SUITE_P(
    Entries, TextTableParseTest,
    ::testing::Values(
        ParseCase{"backslash n becomes a line feed", "100 One\\nTwo\\n\n9999\n", 100, "One\nTwo\n"},
        ParseCase{"blanks before the text skipped, inner and trailing spaces kept", "100 \t  A  b \n9999\n", 100,
                  "A  b "},
        ParseCase{"the text ends at the first byte below 32", "100 a\tb\n9999\n", 100, "a"},
        ParseCase{"words and blank lines between entries are skipped", "title\n\n\n100 X\nnotes\n101 Y\n9999\n", 101,
                  "Y"},
        ParseCase{"a space then a line feed gives the empty text", "101 \n102 Z\n9999\n", 101, ""},
        // The byte after the digits is swallowed even when it is the line feed,
        // so the next line becomes the text (as designed).
        ParseCase{"a bare line feed after the id is swallowed", "101\n102 Z\n9999\n", 101, "102 Z"},
        ParseCase{"a later line of the same id replaces the text", "100 Old\n100 New\n9999\n", 100, "New"},
        ParseCase{"nothing after 9999 is read", "100 A\n9999\n101 B\n", 101, "<MISSING>"},
        ParseCase{"Latin-1 letters are kept", "100 Gr\xfc\xdf Gott \xe9t\xe9\n9999\n", 100,
                  "Gr\xfc\xdf Gott \xe9t\xe9"}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return "Case" + std::to_string(info.index); });

// Damaged files load what they can, stay inside their buffers and end.
struct DamagedCase {
    const char* what;
    std::string file;
    // Entries expected after the load, damaged ones included. The row with the overlong id expects
    // 2 but looks up only 101: the other entry is counted, while the id it ends up under is left
    // open.
    int32_t count;
    // Look-ups that must hold after the load. The list may be empty, as for the NUL bytes, where
    // the count alone is checked.
    std::vector<std::pair<int32_t, std::string>> texts;
};
void PrintTo(const DamagedCase& c, std::ostream* out) { *out << c.what; }

class TextTableDamagedTest : public TextTableTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(TextTableDamagedTest, LoadsWhatItCan) {
    Load(GetParam().file);
    EXPECT_EQ(table->Count(), GetParam().count) << GetParam().what;
    for (const auto& [id, text] : GetParam().texts) {
        EXPECT_EQ(std::string(table->Find(id)), text) << GetParam().what << ", id " << id;
    }
}

// The end of the file closes an entry as a line end would: "101 Wor" keeps its partial text and a
// bare "101" still makes an empty entry. The NUL file is built with a length because a literal
// would stop at its first NUL. In the 5,000-byte row, finding 101 and a count of 2 show that the
// 3,977 bytes beyond the cut were not parsed as further entries.
INSTANTIATE_TEST_SUITE_P(
    Files, TextTableDamagedTest,
    ::testing::Values(
        DamagedCase{"empty file", "", 0, {{0, "<MISSING>"}}},
        DamagedCase{"only blanks", " \r\n\t\n", 0, {{0, "<MISSING>"}}},
        DamagedCase{"only NUL bytes", std::string(3000, '\0'), 0, {}},
        DamagedCase{"truncated in a text", "100 Hello\n101 Wor", 2, {{100, "Hello"}, {101, "Wor"}}},
        DamagedCase{"truncated after an id", "100 Hello\n101", 2, {{101, ""}}},
        DamagedCase{"no closing 9999", "100 A\n101 B\n\n  ", 2, {{100, "A"}, {101, "B"}}},
        DamagedCase{"negative id", "100 A\n-5 Neg\n101 B\n9999\n", 3, {{-5, "Neg"}, {101, "B"}}},
        DamagedCase{"id too long for 32 bits", "99999999999999 A\n101 B\n9999\n", 2, {{101, "B"}}},
        DamagedCase{"a 5,000-byte line is cut at 1,023 and the rest of the line skipped",
                    "100 " + std::string(5000, 'x') + "\n101 After\n9999\n", 2,
                    {{100, std::string(1023, 'x')}, {101, "After"}}},
        DamagedCase{"bytes from 0x80 up are kept as they are", "100 \x80\xff\x9f!\n9999\n", 1, {{100, "\x80\xff\x9f!"}}}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(TextTableTest, MissingFileLeavesTheTableUnchanged) {
    Load("100 Kept\n9999\n");
    table->LoadFile("Nowhere.dat");
    EXPECT_EQ(table->Count(), 1);
    EXPECT_STREQ(table->Find(100), "Kept");
}

// Both files go into one table, English first. Id 100 is overwritten in place, and 101 and 102
// keep their English text, so a partial translation still gives a text for each id English has.
TEST_F(TextTableTest, LanguageFileOverEnglishReplacesOnlyItsIds) {
    dir.Write(kEnglish, "100 Play\n101 Exit\n102 Back\n9999\n");
    dir.Write(kGerman, "100 Spielen\n9999\n");
    table->LoadLanguage(6);
    EXPECT_EQ(table->Count(), 3);
    EXPECT_STREQ(table->Find(100), "Spielen");
    EXPECT_STREQ(table->Find(101), "Exit");
    EXPECT_STREQ(table->Find(102), "Back");
    // The replaced entry keeps its place in the first-loaded order.
    EXPECT_EQ(table->Entry(0)->id, 100);
}

// Id 200 exists only in the German file, so it shows whether the table was emptied before the
// switch. Checking id 100 alone would not, because English overwrites that one anyway.
TEST_F(TextTableTest, LoadLanguageStartsFromEnglishEachTime) {
    dir.Write(kEnglish, "100 Play\n9999\n");
    dir.Write(kGerman, "100 Spielen\n200 Nur Deutsch\n9999\n");
    table->LoadLanguage(6);
    ASSERT_STREQ(table->Find(200), "Nur Deutsch");

    // Index 3 and indexes outside the table have no file: English only.
    for (int32_t index : {3, -1, 8, 1000}) {
        table->LoadLanguage(index);
        EXPECT_STREQ(table->Find(100), "Play") << index;
        EXPECT_STREQ(table->Find(200), "<MISSING>") << index;
        EXPECT_EQ(table->Count(), 1) << index;
    }
    // A language whose file is missing falls back to English.
    table->LoadLanguage(1);
    EXPECT_STREQ(table->Find(100), "Play");
}

// A missing English file does not stop the load: the chosen language is still read, but there is
// nothing beneath it to fill its gaps.
TEST_F(TextTableTest, NoEnglishFileLeavesOnlyTheLanguagesTexts) {
    table->LoadLanguage(0);
    EXPECT_EQ(table->Count(), 0);
    EXPECT_STREQ(table->Find(100), "<MISSING>");
    dir.Write(kGerman, "100 Spielen\n9999\n");
    table->LoadLanguage(6);
    EXPECT_STREQ(table->Find(100), "Spielen");
    EXPECT_STREQ(table->Find(101), "<MISSING>");
}

// Ids 1 to 100 fill the initial capacity exactly. The line "50 Replaced" then arrives at a full
// array, so the existing id has to be found before any growth is considered. Ids 101 and 102 each
// add one slot.
TEST_F(TextTableTest, ArrayGrowsByOneWhenFullAndKeepsItsCapacityOnClear) {
    ASSERT_EQ(table->Capacity(), 100);
    std::string file;
    for (int32_t id = 1; id <= 100; id++) file += std::to_string(id) + " T" + std::to_string(id) + "\n";
    file += "50 Replaced\n9999\n";
    Load(file);
    EXPECT_EQ(table->Count(), 100);
    EXPECT_EQ(table->Capacity(), 100);   // replacing an id does not grow the array

    Load("101 New\n9999\n");
    EXPECT_EQ(table->Count(), 101);
    EXPECT_EQ(table->Capacity(), 101);
    Load("102 Newer\n9999\n");
    EXPECT_EQ(table->Capacity(), 102);
    // The entries keep their loading order when the array grows: entry 0 has id 1, and entry 101
    // has id 102.
    for (int32_t i = 0; i < table->Count(); i++) EXPECT_EQ(table->Entry(i)->id, i + 1);
    EXPECT_STREQ(table->Find(1), "T1");
    EXPECT_STREQ(table->Find(50), "Replaced");
    EXPECT_STREQ(table->Find(102), "Newer");

    table->Clear();
    EXPECT_EQ(table->Count(), 0);
    EXPECT_EQ(table->Capacity(), 102);
    EXPECT_STREQ(table->Find(1), "<MISSING>");
}

// Needs no table or game, as both functions are static. Index 3 is a gap inside the range, and -1
// and 8 lie just outside it. The buffers start as "untouched" to show that a false result also
// leaves the caller's buffer alone.
TEST(TextTableLanguagesTest, NamesAndFilesByIndex) {
    struct Row {
        int32_t index;
        const char* name;   // nullptr: none
        const char* file;
    };
    const Row rows[] = {
        {-1, nullptr, nullptr},
        {0, "English", "Languages\\EnglishText.dat"},
        {1, "French", "Languages\\FrenchText.dat"},
        {2, "Italian", "Languages\\ItalianText.dat"},
        {3, nullptr, nullptr},
        {4, "Finnish", "Languages\\FinnishText.dat"},
        {5, "Spanish", "Languages\\SpanishText.dat"},
        {6, "German", "Languages\\GermanText.dat"},
        {7, "Polish", "Languages\\PolishText.dat"},
        {8, nullptr, nullptr},
    };
    for (const Row& row : rows) {
        char name[256] = "untouched";
        char file[256] = "untouched";
        EXPECT_EQ(TextTable::LanguageName(row.index, name), row.name != nullptr) << row.index;
        EXPECT_EQ(TextTable::LanguageFile(row.index, file), row.file != nullptr) << row.index;
        EXPECT_STREQ(name, row.name ? row.name : "untouched") << row.index;
        EXPECT_STREQ(file, row.file ? row.file : "untouched") << row.index;
    }
}

TEST_F(TextTableTest, GameInitLoadsEnglishAndTextForwards) {
    dir.Write(kEnglish, "2 Play\n9999\n");
    dir.Write(kGerman, "2 Spielen\n9999\n");
    heapBalanced = false;
    ASSERT_NE(game->texts, nullptr);
    EXPECT_STREQ(game->Text(2), "<MISSING>");   // empty until Init
    game->Init();
    EXPECT_STREQ(game->Text(2), "Play");
    EXPECT_STREQ(game->Text(3), "<MISSING>");

    // The pointer is cleared after the delete so that Text sees null, its case for having no
    // table, rather than freed memory.
    delete game->texts;
    game->texts = nullptr;
    EXPECT_STREQ(game->Text(2), "<MISSING>");
}

// The language files the data build packs into Wad.dat, read through the archive.
TEST_F(TextTableTest, RealLanguageFilesLoadFromTheArchive) {
    heapBalanced = false;
    const std::string wad = std::string(BEAMSET_BINARY_DIR) + "/data/Wad.dat";
    ASSERT_TRUE(std::filesystem::exists(wad)) << "build the data target first (scripts/make-data.sh)";
    std::error_code ec;
    std::filesystem::create_symlink(wad, dir.Path("Wad.dat"), ec);
    ASSERT_FALSE(ec) << ec.message();
    // SetUp already set this directory, but Wad.dat was not in it then, so the call is repeated
    // once the link exists.
    game->SetBaseDirectory(dir.Path().c_str());   // opens the archive now beside it
    ASSERT_NE(game->archive, nullptr);

    // The order matters: english is filled in the same order, and the last check takes english[1]
    // as the text of kTextExit.
    const int32_t ids[] = {kTextPlay, kTextExit, kTextBack, kTextLanguage, kTextMainMenu, kTextPaused,
                           kTextPassed, kTextFailed, kTextGapPrefix};
    table->LoadLanguage(0);
    std::vector<std::string> english;
    for (int32_t id : ids) {
        english.push_back(table->Find(id));
        EXPECT_STRNE(table->Find(id), "<MISSING>") << "English " << id;
    }
    EXPECT_GT(table->Count(), 50);

    table->LoadLanguage(6);
    int32_t differ = 0;
    for (size_t i = 0; i < std::size(ids); i++) {
        EXPECT_STRNE(table->Find(ids[i]), "<MISSING>") << "German " << ids[i];
        // Compares contents, since the left side is a std::string, and adds 1 for each difference.
        // Some words may be the same in both languages, so only one difference in total is
        // required.
        differ += english[i] != table->Find(ids[i]);
    }
    EXPECT_GT(differ, 0) << "the German texts did not replace the English ones";

    // A loose file is preferred to the archive's copy.
    dir.Write(kGerman, std::to_string(kTextPlay) + " Loose\n9999\n");
    table->LoadLanguage(6);
    EXPECT_STREQ(table->Find(kTextPlay), "Loose");
    // The loose German file holds only kTextPlay. Getting the English Exit here shows that it
    // replaces the archive's German file as a whole instead of being merged with it.
    EXPECT_STREQ(table->Find(kTextExit), english[1].c_str());
}
}

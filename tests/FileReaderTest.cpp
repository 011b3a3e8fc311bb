// File reader: chunked refills, name resolution, archive look-up, text parsing.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "files/FileReader.h"
#include "files/WadArchive.h"
#include "game/Game.h"
#include "tests/ScratchDirectory.h"

namespace {
std::vector<uint8_t> Pattern(size_t n, uint32_t seed) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; i++) v[i] = (uint8_t)((i * 7 + seed) % 251 + 1);
    return v;
}

// A game whose base directory is the scratch directory, with its log open
// so that the lines of the reader can be checked.
class FileReaderGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        game = new Game;
        ASSERT_NE(game, nullptr);
        game->SetBaseDirectory(dir.Path().c_str());
        ASSERT_NE(game->log, nullptr);
        ASSERT_TRUE(game->log->Open("ZEBLog.txt"));
    }
    void TearDown() override { delete game; }

    // The log lines written since the header.
    std::vector<std::string> LogLines() const {
        std::string text = dir.ReadText("ZEBLog.txt");
        std::vector<std::string> lines;
        size_t at = text.find('\0');
        at = at == std::string::npos ? 0 : at + 1;
        for (size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
            lines.push_back(text.substr(at, end - at));
        return lines;
    }

    ScratchDirectory dir;
    Game* game = nullptr;
};
}

TEST(FileReaderTest, ReadsAFileInChunksAndGivesZerosPastTheEnd) {
    ScratchDirectory dir;
    std::vector<uint8_t> data = Pattern(2500, 3);
    dir.Write("f.bin", data);

    FileReader* r = new FileReader(nullptr);
    ASSERT_TRUE(r->Open(dir.Path("f.bin").c_str(), true));
    EXPECT_TRUE(r->IsOpen());
    EXPECT_EQ(r->Size(), 2500);
    EXPECT_EQ(r->BytesLeft(), 2500);

    std::vector<uint8_t> got(2500);
    // Reads that straddle both chunk boundaries (1,024 and 2,048).
    r->ReadBytes(got.data(), 1000);
    EXPECT_EQ(r->BytesLeft(), 1500);
    r->ReadBytes(got.data() + 1000, 1100);
    EXPECT_EQ(r->BytesLeft(), 400);
    r->ReadBytes(got.data() + 2100, 400);
    EXPECT_EQ(r->BytesLeft(), 0);
    EXPECT_EQ(got, data);

    // The buffer still holds bytes of the second chunk beyond the 452 valid
    // ones; none of them may come out.
    for (int i = 0; i < 1500; i++) ASSERT_EQ(r->ReadU8(), 0) << i;
    delete r;
}

// ReadBytes hands out what as many ReadU8 calls would, position included:
// across chunk boundaries, past the end and after a seek.
TEST(FileReaderTest, ReadBytesMatchesByteAfterByteReading) {
    ScratchDirectory dir;
    std::vector<uint8_t> data = Pattern(2500, 7);
    dir.Write("f.bin", data);
    FileReader* bytes = new FileReader(nullptr);
    FileReader* block = new FileReader(nullptr);
    ASSERT_TRUE(bytes->Open(dir.Path("f.bin").c_str(), true));
    ASSERT_TRUE(block->Open(dir.Path("f.bin").c_str(), true));
    struct Step {
        int32_t seek;   // -1: no seek before the read
        int32_t length;
    };
    const Step steps[] = {{-1, 3},   {-1, 1021}, {-1, 1},   {-1, 2047}, {-1, 900}, {-1, 5},
                          {100, 2},  {100, 1500}, {2400, 300}, {-1, 1024}, {0, 0},  {2500, 10}};
    for (const Step& step : steps) {
        if (step.seek >= 0) {
            bytes->Seek(step.seek);
            block->Seek(step.seek);
        }
        std::vector<uint8_t> one(step.length), many(step.length, 0xEE);
        for (int32_t i = 0; i < step.length; i++) one[i] = bytes->ReadU8();
        block->ReadBytes(many.data(), step.length);
        EXPECT_EQ(one, many) << "seek " << step.seek << ", length " << step.length;
        EXPECT_EQ(bytes->BytesLeft(), block->BytesLeft()) << "seek " << step.seek << ", length " << step.length;
    }
    // The same for the two- and four-byte reads, on both sides of a chunk's
    // end and of the file's.
    for (int32_t at : {0, 1019, 1020, 1021, 1022, 1023, 1024, 2045, 2046, 2047, 2048, 2496, 2497, 2498, 2499}) {
        bytes->Seek(at);
        block->Seek(at);
        uint32_t lo = bytes->ReadU8();
        uint32_t word = lo | (uint32_t)bytes->ReadU8() << 8;
        EXPECT_EQ(block->ReadU16(), word) << at;
        word |= (uint32_t)bytes->ReadU8() << 16;
        word |= (uint32_t)bytes->ReadU8() << 24;
        block->Seek(at);
        EXPECT_EQ((uint32_t)block->ReadS32(), word) << at;
        EXPECT_EQ(bytes->BytesLeft(), block->BytesLeft()) << at;
        // And from inside a chunk already loaded (a seek leaves none).
        bytes->Seek(at);
        bytes->ReadU8();
        block->Seek(at);
        block->ReadU8();
        uint32_t inside = bytes->ReadU8() | (uint32_t)bytes->ReadU8() << 8 | (uint32_t)bytes->ReadU8() << 16 |
                          (uint32_t)bytes->ReadU8() << 24;
        EXPECT_EQ((uint32_t)block->ReadS32(), inside) << at;
    }
    delete bytes;
    delete block;
}

TEST(FileReaderTest, LittleEndianValues) {
    ScratchDirectory dir;
    dir.Write("v.bin", std::vector<uint8_t>{0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 0x66, 0x00, 0x00, 0x80, 0xAB});
    FileReader* r = new FileReader(nullptr);
    ASSERT_TRUE(r->Open(dir.Path("v.bin").c_str(), false));
    EXPECT_EQ(r->ReadU16(), 0x1234);
    EXPECT_EQ(r->ReadS32(), -2);
    EXPECT_EQ(r->ReadS32(), (int32_t)0x80000066);
    EXPECT_EQ(r->ReadU8(), 0xAB);
    delete r;
}

TEST(FileReaderTest, SeekRefillsFromTheOffset) {
    ScratchDirectory dir;
    std::vector<uint8_t> data = Pattern(2500, 9);
    dir.Write("f.bin", data);
    FileReader* r = new FileReader(nullptr);
    ASSERT_TRUE(r->Open(dir.Path("f.bin").c_str(), false));
    r->ReadU8();
    r->Seek(2000);
    EXPECT_EQ(r->BytesLeft(), 500);
    EXPECT_EQ(r->ReadU8(), data[2000]);
    r->Seek(3);
    EXPECT_EQ(r->ReadU8(), data[3]);
    // Offsets outside the file (from damaged data) land at the end.
    for (int32_t bad : {2501, -1}) {
        r->Seek(bad);
        EXPECT_EQ(r->BytesLeft(), 0);
        EXPECT_EQ(r->ReadS32(), 0);
    }
    delete r;
}

TEST(FileReaderTest, MissingAndOverlongNamesFailToOpen) {
    ScratchDirectory dir;
    FileReader* r = new FileReader(nullptr);
    EXPECT_FALSE(r->Open(dir.Path("missing.bin").c_str(), true));
    EXPECT_FALSE(r->IsOpen());
    EXPECT_EQ(r->ReadS32(), 0);

    std::string longName = dir.Path(std::string(255 - dir.Path().size(), 'n'));
    ASSERT_EQ(longName.size(), 256u);
    dir.Write(longName.substr(dir.Path().size() + 1), "x");
    EXPECT_FALSE(r->Open(longName.c_str(), false));
    std::string fits = longName.substr(0, 255);
    dir.Write(fits.substr(dir.Path().size() + 1), "y");
    EXPECT_TRUE(r->Open(fits.c_str(), false));
    EXPECT_EQ(r->ReadU8(), 'y');
    delete r;
}

TEST(FileReaderTest, ReadLine) {
    struct Case {
        std::string data;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"  abc\r\ndef", {"abc", "def"}},
        {"one\n\n\ttwo words \r\n", {"one", "two words ", ""}},
        // Bytes 0x80 and above are skipped before the first character only.
        {"\xe9\xff" "caf\xe9\n", {"caf\xe9"}},
        {"", {""}},
    };
    ScratchDirectory dir;
    FileReader* r = new FileReader(nullptr);
    for (const Case& c : cases) {
        dir.Write("t.txt", c.data);
        ASSERT_TRUE(r->Open(dir.Path("t.txt").c_str(), false));
        for (const std::string& expected : c.lines) {
            char line[64];
            std::memset(line, 'z', sizeof(line));
            r->ReadLine(line, sizeof(line));
            EXPECT_EQ(std::string(line), expected) << c.data;
        }
        EXPECT_LE(r->BytesLeft(), 0) << c.data;
    }
    delete r;
}

TEST(FileReaderTest, ReadLineCutsAtTheDestinationSize) {
    ScratchDirectory dir;
    dir.Write("t.txt", "abcdefgh\nxy\n");
    FileReader* r = new FileReader(nullptr);
    ASSERT_TRUE(r->Open(dir.Path("t.txt").c_str(), false));
    char line[8];
    std::memset(line, 'z', sizeof(line));
    r->ReadLine(line, 4);
    EXPECT_STREQ(line, "abc");
    EXPECT_EQ(line[4], 'z');
    r->ReadLine(line, 4);
    EXPECT_STREQ(line, "xy");
    delete r;
}

TEST(FileReaderTest, ReadDecimal) {
    ScratchDirectory dir;
    dir.Write("n.txt", "x-12;Z 100 Hello\r\n0\n-\t7 2147483647 9999");
    FileReader* r = new FileReader(nullptr);
    ASSERT_TRUE(r->Open(dir.Path("n.txt").c_str(), false));
    EXPECT_EQ(r->ReadDecimal(), -12);
    EXPECT_EQ(r->ReadU8(), 'Z');   // the semicolon was consumed, nothing more
    EXPECT_EQ(r->ReadDecimal(), 100);
    EXPECT_EQ(r->ReadU8(), 'H');
    EXPECT_EQ(r->ReadDecimal(), 0);
    EXPECT_EQ(r->ReadDecimal(), 0);   // a lone minus ends at the tab
    EXPECT_EQ(r->ReadDecimal(), 7);
    EXPECT_EQ(r->ReadDecimal(), 2147483647);
    EXPECT_EQ(r->ReadDecimal(), 9999);   // ends with the data
    EXPECT_EQ(r->BytesLeft(), 0);
    EXPECT_EQ(r->ReadDecimal(), 0);      // nothing left: no endless search
    delete r;
}

TEST_F(FileReaderGameTest, NamesResolveAgainstTheBaseDirectoryUnlessAbsolute) {
    ScratchDirectory other;
    other.Write("abs.txt", "A");
    dir.Write("sub/rel.txt", "R");

    FileReader* r = new FileReader(game);
    ASSERT_TRUE(r->Open("sub\\rel.txt", true));
    EXPECT_EQ(r->ReadU8(), 'R');

    // A name starting with a backslash is used as it is.
    std::string absolute = other.GameDirectory() + "abs.txt";
    ASSERT_TRUE(r->Open(absolute.c_str(), true));
    EXPECT_EQ(r->ReadU8(), 'A');

    // So is a name with a drive letter; it does not exist here.
    EXPECT_FALSE(r->Open("C:\\nowhere.txt", true));
    delete r;

    std::vector<std::string> lines = LogLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], std::string(game->baseDirectory) + "sub\\rel.txt");
    EXPECT_EQ(lines[1], absolute);
    EXPECT_EQ(lines[2], "C:\\nowhere.txt");
}

TEST(FileReaderArchiveTest, ArchiveEntryComesFirstOnlyWhenAllowed) {
    ScratchDirectory dir;
    // Entries: "a.btm" (1,500 bytes, spans two chunks) and "Upper.wav" (3 bytes).
    std::vector<uint8_t> entryData = Pattern(1500, 1);
    Bytes wad;
    wad.S32(2).S32(6).Text("a.btm").S32(1500).S32(0).S32(10).Text("Upper.wav").S32(3).S32(1500);
    wad.v.insert(wad.v.end(), entryData.begin(), entryData.end());
    wad.Text("WAV", false);
    dir.Write("Wad.dat", wad.v);
    dir.Write("a.btm", "loose");
    dir.Write("upper.wav", "small");

    Game* game = new Game;
    game->SetBaseDirectory(dir.Path().c_str());
    ASSERT_NE(game->archive, nullptr);
    ASSERT_EQ(game->archive->EntryCount(), 2);
    ASSERT_TRUE(game->log->Open("ZEBLog.txt"));

    FileReader* r = new FileReader(game);
    ASSERT_TRUE(r->Open("a.btm", true));
    EXPECT_EQ(r->Size(), 1500);
    std::vector<uint8_t> got(1500);
    r->ReadBytes(got.data(), 1500);
    EXPECT_EQ(got, entryData);
    EXPECT_EQ(r->BytesLeft(), 0);
    EXPECT_EQ(r->ReadU8(), 0);   // not the next entry's bytes
    EXPECT_EQ(dir.ReadText("ZEBLog.txt"), std::string("Log open\r\n", 11));

    ASSERT_TRUE(r->Open("a.btm", false));
    EXPECT_EQ(r->Size(), 5);
    EXPECT_EQ(r->ReadU8(), 'l');

    // Look-ups are case-sensitive: the loose file serves the small letters.
    ASSERT_TRUE(r->Open("upper.wav", true));
    EXPECT_EQ(r->ReadU8(), 's');
    ASSERT_TRUE(r->Open("Upper.wav", true));
    EXPECT_EQ(r->ReadU8(), 'W');
    delete r;

    std::string log = dir.ReadText("ZEBLog.txt");
    std::string base = game->baseDirectory;
    EXPECT_EQ(log, std::string("Log open\r\n", 11) + base + "a.btm\r\n" + base + "upper.wav\r\n");
    delete game;
}

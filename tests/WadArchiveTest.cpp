// Wad archive: directory layout, look-ups, shared file, damaged directories.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "files/FileReader.h"
#include "files/Text.h"
#include "files/WadArchive.h"
#include "game/Game.h"
#include "tests/ScratchDirectory.h"

namespace {
// The two-file archive: a.btm (10 bytes) and b.wav (5 bytes).
std::vector<uint8_t> TwoFileArchive() {
    Bytes b;
    // The count comes first, then for each entry the name length with its NUL, the name, the size
    // and the offset. Offsets count from the end of the directory, so b.wav starts at 10, right
    // after the ten bytes of a.btm.
    b.S32(2).S32(6).Text("a.btm").S32(10).S32(0).S32(6).Text("b.wav").S32(5).S32(10);
    for (int i = 0; i < 15; i++) b.v.push_back((uint8_t)(100 + i));
    return b.v;
}
}

TEST(WadArchiveTest, ReadsTheDirectoryAndFindsExactNames) {
    ScratchDirectory dir;
    dir.Write("Wad.dat", TwoFileArchive());
    // Given a path of its own, the archive can be read without a Game.
    WadArchive* wad = new WadArchive(nullptr, dir.Path("Wad.dat").c_str());
    ASSERT_EQ(wad->EntryCount(), 2);
    // The count takes 4 bytes and each entry 4 + 6 + 4 + 4 = 18, so the data begins at 4 + 2 * 18
    // = 40.
    EXPECT_EQ(wad->DataStart(), 40);

    const WadEntry* a = wad->Find("a.btm");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->size, 10);
    EXPECT_EQ(a->offset, 0);
    const WadEntry* b = wad->Find("b.wav");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->size, 5);
    // Stays relative to the data start, as stored: in the file itself b.wav begins at 40 + 10 =
    // 50.
    EXPECT_EQ(b->offset, 10);

    // A name must match in case and in full length: another case, a prefix, a trailing space and
    // the empty name all miss.
    EXPECT_EQ(wad->Find("A.BTM"), nullptr);
    EXPECT_EQ(wad->Find("a.bt"), nullptr);
    EXPECT_EQ(wad->Find("a.btm "), nullptr);
    EXPECT_EQ(wad->Find(""), nullptr);
    delete wad;
}

TEST(WadArchiveTest, FirstOfTwoEqualNamesWins) {
    ScratchDirectory dir;
    Bytes b;
    // Both entries are named x and hold one byte each, "1" and "2". The last Text call writes
    // those data bytes without a NUL.
    b.S32(2).S32(2).Text("x").S32(1).S32(0).S32(2).Text("x").S32(1).S32(1).Text("12", false);
    dir.Write("Wad.dat", b.v);
    WadArchive* wad = new WadArchive(nullptr, dir.Path("Wad.dat").c_str());
    ASSERT_EQ(wad->EntryCount(), 2);
    // The addresses are compared because the names are equal and could not tell the entries apart.
    // This also pins that Find returns the archive's own entry and not a copy.
    EXPECT_EQ(wad->Find("x"), &wad->Entry(0));
    delete wad;
}

TEST(WadArchiveTest, EmptyArchives) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // 0xFFFFFFF0 is -16 as a signed 32-bit number. The plain negative count is followed by a
    // well-formed entry, which must not be read either.
    const Case cases[] = {
        {"count 0", Bytes().S32(0).v},
        {"negative count", Bytes().S32(-1).S32(6).Text("a.btm").S32(0).S32(0).v},
        {"huge count read as negative", Bytes().S32((int32_t)0xFFFFFFF0).v},
    };
    ScratchDirectory dir;
    for (const Case& c : cases) {
        dir.Write("Wad.dat", c.bytes);
        WadArchive* wad = new WadArchive(nullptr, dir.Path("Wad.dat").c_str());
        EXPECT_EQ(wad->EntryCount(), 0) << c.what;
        EXPECT_EQ(wad->Find("a.btm"), nullptr) << c.what;
        delete wad;
    }
    // A missing file still gives a usable object with no entries, so callers can search it without
    // a special case.
    WadArchive* none = new WadArchive(nullptr, dir.Path("NoSuch.dat").c_str());
    EXPECT_EQ(none->EntryCount(), 0);
    EXPECT_EQ(none->Find("a.btm"), nullptr);
    delete none;
}

// One bad field is enough to drop the whole directory: no entry survives, not even a sound one
// read earlier.
TEST(WadArchiveTest, DamagedDirectoryEmptiesTheArchive) {
    // The intact archive is 55 bytes long. Its first entry ends at byte 22 and its directory at
    // 40, so a cut at 30 leaves a.btm complete and b.wav broken. Cutting one byte off the end
    // leaves only the data of b.wav short.
    std::vector<uint8_t> whole = TwoFileArchive();
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Most of the range cases have 10 data bytes, so size 11 at offset 0 and size 1 at offset 10
    // are each one byte too far. In the last case 0x7FFFFFFF + 5 does not fit a signed 32-bit sum;
    // if it wrapped to a negative number, a plain comparison with the file size would let it
    // through.
    const Case cases[] = {
        {"shorter than a count", {2, 0}},
        {"cut inside the directory", std::vector<uint8_t>(whole.begin(), whole.begin() + 30)},
        {"cut inside the data", std::vector<uint8_t>(whole.begin(), whole.end() - 1)},
        {"count larger than the file can hold", Bytes().S32(1000000).S32(6).Text("a.btm").S32(0).S32(0).v},
        {"name length past the end", Bytes().S32(1).S32(5000).Text("a.btm").S32(0).S32(0).v},
        {"name length 0", Bytes().S32(1).S32(0).S32(0).S32(0).Fill(8, 0).v},
        {"name length negative", Bytes().S32(1).S32(-6).Text("a.btm").S32(0).S32(0).v},
        {"name longer than 255", Bytes().S32(1).S32(300).Fill(299, 'n').Fill(1, 0).S32(0).S32(0).v},
        {"name without its NUL", Bytes().S32(1).S32(5).Text("a.btm", false).S32(0).S32(0).S32(0).v},
        {"size past the end", Bytes().S32(1).S32(6).Text("a.btm").S32(11).S32(0).Fill(10, 1).v},
        {"negative size", Bytes().S32(1).S32(6).Text("a.btm").S32(-1).S32(0).Fill(10, 1).v},
        {"offset past the end", Bytes().S32(1).S32(6).Text("a.btm").S32(1).S32(10).Fill(10, 1).v},
        {"negative offset", Bytes().S32(1).S32(6).Text("a.btm").S32(1).S32(-4).Fill(10, 1).v},
        {"offset plus size overflowing", Bytes().S32(1).S32(6).Text("a.btm").S32(0x7FFFFFFF).S32(5).Fill(10, 1).v},
    };
    ScratchDirectory dir;
    for (const Case& c : cases) {
        dir.Write("Wad.dat", c.bytes);
        // Taken before the archive exists and compared after its deletion, so memory claimed for a
        // directory that is then rejected has to be given back.
        uint32_t heapBefore = ProgramHeap().BytesInUse();
        WadArchive* wad = new WadArchive(nullptr, dir.Path("Wad.dat").c_str());
        EXPECT_EQ(wad->EntryCount(), 0) << c.what;
        EXPECT_EQ(wad->Find("a.btm"), nullptr) << c.what;
        delete wad;
        EXPECT_EQ(ProgramHeap().BytesInUse(), heapBefore) << c.what;
    }
}

TEST(WadArchiveTest, DamageIsLoggedOnceAndLooseFilesServe) {
    ScratchDirectory dir;
    std::vector<uint8_t> whole = TwoFileArchive();
    dir.Write("Wad.dat", std::vector<uint8_t>(whole.begin(), whole.begin() + 30));
    dir.Write("a.btm", "loose");
    dir.Write("ZEBLog.txt", "");
    Game* game = new Game;
    // Open the log first so the archive's own lines are kept.
    CopyText(game->baseDirectory, dir.GameDirectory().c_str());
    ASSERT_TRUE(game->log->Open("ZEBLog.txt"));
    // The base directory was filled in directly because SetBaseDirectory would set up an archive
    // by itself. Here the test needs the log open first.
    WadArchive* wad = new WadArchive(game);
    EXPECT_EQ(wad->EntryCount(), 0);
    std::string log = dir.ReadText("ZEBLog.txt");
    // The explicit length 11 takes in the literal's closing NUL after its 10 characters, so that
    // NUL is expected in the log file too.
    EXPECT_EQ(log, std::string("Log open\r\n", 11) + dir.GameDirectory() + "Wad.dat\r\n" +
                       "WadArchive::ReadDirectory() damaged directory, archive ignored\r\n");

    game->archive = wad;
    FileReader* r = new FileReader(game);
    ASSERT_TRUE(r->Open("a.btm", true));
    // The letter l begins the loose file, while the archive's data starts with byte 100, so this
    // shows which of the two was opened.
    EXPECT_EQ(r->ReadU8(), 'l');
    delete r;
    delete game;
}

TEST(WadArchiveTest, InterleavedReadersEachGetTheirOwnBytes) {
    ScratchDirectory dir;
    const int32_t n = 3000;
    Bytes b;
    b.S32(2).S32(4).Text("one").S32(n).S32(0).S32(4).Text("two").S32(n).S32(n);
    // The first file uses the values 0 to 199 and the second 206 to 255. The ranges do not
    // overlap, so a byte taken from the wrong file fails at once.
    for (int32_t i = 0; i < n; i++) b.v.push_back((uint8_t)(i % 200));
    for (int32_t i = 0; i < n; i++) b.v.push_back((uint8_t)(255 - i % 50));
    dir.Write("Wad.dat", b.v);

    Game* game = new Game;
    // This also picks up Wad.dat from the directory, so the file has to be written beforehand.
    game->SetBaseDirectory(dir.Path().c_str());
    ASSERT_NE(game->archive, nullptr);
    ASSERT_EQ(game->archive->EntryCount(), 2);
    FileReader* one = new FileReader(game);
    FileReader* two = new FileReader(game);
    ASSERT_TRUE(one->Open("one", true));
    ASSERT_TRUE(two->Open("two", true));
    // Reading 700 bytes at a time makes the two readers refill alternately.
    std::vector<uint8_t> chunk(700);
    for (int32_t at = 0; at < n; at += 700) {
        // 3000 is four chunks of 700 and a last one of 200.
        int32_t len = n - at < 700 ? n - at : 700;
        one->ReadBytes(chunk.data(), len);
        for (int32_t i = 0; i < len; i++) ASSERT_EQ(chunk[i], (uint8_t)((at + i) % 200)) << at + i;
        two->ReadBytes(chunk.data(), len);
        for (int32_t i = 0; i < len; i++) ASSERT_EQ(chunk[i], (uint8_t)(255 - (at + i) % 50)) << at + i;
    }
    // The count is per entry: the first reader reaches 0 although the second file's bytes follow
    // in the archive.
    EXPECT_EQ(one->BytesLeft(), 0);
    EXPECT_EQ(two->BytesLeft(), 0);
    delete one;
    delete two;
    delete game;
}

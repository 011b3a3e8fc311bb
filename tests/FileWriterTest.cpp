// File writer: byte order, buffering, and whole-or-nothing replacement.
#include <csignal>
#include <string>
#include <vector>

#include <sys/resource.h>

#include <gtest/gtest.h>

#include "files/FileWriter.h"
#include "game/Game.h"
#include "tests/ScratchDirectory.h"

// Exercises FileWriter against real files in a scratch directory, reading them back to check what
// reached the disk. Each test opens a writer, writes through its buffer and closes it, and Close
// reports whether the whole sequence succeeded. Opening with true appends in place, while false
// leaves the old file visible until Close replaces it. Most tests pass a null game and full paths;
// the last one passes a Game, whose base directory then prefixes the names.
TEST(FileWriterTest, ValuesAreLittleEndian) {
    ScratchDirectory dir;
    FileWriter* w = new FileWriter(nullptr);
    ASSERT_TRUE(w->Open(dir.Path("v.bin").c_str(), false));
    w->WriteU32(102);
    w->WriteU16(0xBEEF);
    w->WriteU8(0x7F);
    w->WriteU32(0xFFFFFFFE);
    EXPECT_TRUE(w->Close());
    EXPECT_EQ(dir.Read("v.bin"),
              (std::vector<uint8_t>{0x66, 0, 0, 0, 0xEF, 0xBE, 0x7F, 0xFE, 0xFF, 0xFF, 0xFF}));
    delete w;
}

TEST(FileWriterTest, FlushesWhenTheBufferFills) {
    ScratchDirectory dir;
    // Appending writes in place, so the file shows each flush as it happens.
    FileWriter* w = new FileWriter(nullptr);
    ASSERT_TRUE(w->Open(dir.Path("log.bin").c_str(), true));
    std::vector<uint8_t> block(1023, 0x5A);
    w->WriteBytes(block.data(), 1023);
    // At 1023 bytes the buffer is one short of full, so nothing has reached the file yet; the next
    // single byte makes 1024 and triggers the flush.
    EXPECT_EQ(dir.Read("log.bin").size(), 0u);
    w->WriteU8(0x5A);
    EXPECT_EQ(dir.Read("log.bin").size(), 1024u);
    EXPECT_TRUE(w->Close());
    EXPECT_EQ(dir.Read("log.bin").size(), 1024u);
    delete w;
}

TEST(FileWriterTest, AppendKeepsWhatIsThere) {
    ScratchDirectory dir;
    dir.Write("a.txt", "old;");
    FileWriter* w = new FileWriter(nullptr);
    ASSERT_TRUE(w->Open(dir.Path("a.txt").c_str(), true));
    w->WriteBytes("new", 3);
    EXPECT_TRUE(w->Close());
    EXPECT_EQ(dir.ReadText("a.txt"), "old;new");
    delete w;
}

TEST(FileWriterTest, ReplacesTheOldFileOnlyAtClose) {
    ScratchDirectory dir;
    dir.Write("options.dat", "old");
    FileWriter* w = new FileWriter(nullptr);
    ASSERT_TRUE(w->Open(dir.Path("options.dat").c_str(), false));
    std::vector<uint8_t> big(3000, 'n');
    w->WriteBytes(big.data(), 3000);
    // 3000 bytes overflow the 1024-byte buffer, so data has already been flushed, yet the old name
    // still reads as before.
    EXPECT_EQ(dir.ReadText("options.dat"), "old");
    EXPECT_TRUE(w->Close());
    EXPECT_EQ(dir.Read("options.dat"), big);
    EXPECT_FALSE(dir.Exists("options.dat.tmp"));

    // The writer is reusable, and its destructor finishes an open file.
    ASSERT_TRUE(w->Open(dir.Path("options.dat").c_str(), false));
    w->WriteBytes("last", 4);
    delete w;
    EXPECT_EQ(dir.ReadText("options.dat"), "last");
}

TEST(FileWriterTest, FailedWriteKeepsTheOldFile) {
    ScratchDirectory dir;
    dir.Write("SavedGame1", "previous save");

    // A file size limit makes the system refuse the second flush.
    rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // The first flush of 1024 bytes fits under 1500, but the second would end at 2048. Only the
    // soft limit drops, so it can be raised again afterwards.
    small.rlim_cur = 1500;
    // By default SIGXFSZ ends the process; ignored, it lets the write fail with an error instead.
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

    FileWriter* w = new FileWriter(nullptr);
    // The result is kept for later because an ASSERT returning here would leave the limit and
    // signal handler changed for later tests.
    bool opened = w->Open(dir.Path("SavedGame1").c_str(), false);
    std::vector<uint8_t> data(4000, 'x');
    w->WriteBytes(data.data(), 4000);
    bool closed = w->Close();

    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    delete w;

    EXPECT_TRUE(opened);
    EXPECT_FALSE(closed);
    EXPECT_EQ(dir.ReadText("SavedGame1"), "previous save");
    EXPECT_FALSE(dir.Exists("SavedGame1.tmp"));
}

TEST(FileWriterTest, MissingDirectoryFailsToOpen) {
    ScratchDirectory dir;
    FileWriter* w = new FileWriter(nullptr);
    EXPECT_FALSE(w->Open(dir.Path("no/such/dir/f.bin").c_str(), false));
    EXPECT_FALSE(w->IsOpen());
    EXPECT_FALSE(w->WriteU32(1));
    EXPECT_FALSE(dir.Exists("no"));
    delete w;
}

TEST(FileWriterTest, NamesAreRelativeToTheBaseDirectory) {
    ScratchDirectory dir;
    ASSERT_TRUE(std::filesystem::create_directory(dir.Path("Saves")));
    Game* game = new Game;
    game->SetBaseDirectory(dir.Path().c_str());
    FileWriter* w = new FileWriter(game);
    // The backslash acts as a directory separator, as the read of Saves/level1.grd shows.
    ASSERT_TRUE(w->Open("Saves\\level1.grd", false));
    w->WriteU8('g');
    EXPECT_TRUE(w->Close());
    EXPECT_EQ(dir.ReadText("Saves/level1.grd"), "g");

    // Paths that would not fit 255 characters are refused.
    std::string tooLong(256 - dir.GameDirectory().size(), 'n');
    // Directory plus name come to 256 characters here; dropping one gives 255, the longest
    // accepted.
    EXPECT_FALSE(w->Open(tooLong.c_str(), false));
    EXPECT_TRUE(w->Open(tooLong.substr(1).c_str(), false));
    delete w;
    delete game;
}

// Log: header, one line per write, restart after 100 lines.
#include <string>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "files/FileWriter.h"
#include "tests/ScratchDirectory.h"

namespace {
// The length is passed because a string built from the bare literal would stop at the NUL: 10
// visible and line-end characters plus the NUL make 11.
const std::string kHeader("Log open\r\n", 11);   // ends with one NUL byte
}

TEST(LogTest, OpenWritesTheHeader) {
    ScratchDirectory dir;
    // Older contents are put there first, so the comparison below also shows that opening replaces
    // the file instead of appending to it.
    dir.Write("ZEBLog.txt", "an older run's lines\r\n");
    Log* log = new Log(new FileWriter(nullptr));
    EXPECT_FALSE(log->Enabled());
    ASSERT_TRUE(log->Open(dir.Path("ZEBLog.txt").c_str()));
    EXPECT_TRUE(log->Enabled());
    EXPECT_EQ(dir.ReadText("ZEBLog.txt"), kHeader);
    delete log;
}

TEST(LogTest, TheHundredAndFirstLineStartsTheFileOver) {
    ScratchDirectory dir;
    Log* log = new Log(new FileWriter(nullptr));
    ASSERT_TRUE(log->Open(dir.Path("ZEBLog.txt").c_str()));
    // The header does not count towards the hundred: after 100 writes the file still holds it in
    // front of all the lines.
    std::string expected = kHeader;
    for (int i = 1; i <= 100; i++) {
        std::string line = "line " + std::to_string(i);
        log->Write(line.c_str());
        expected += line + "\r\n";
    }
    EXPECT_EQ(dir.ReadText("ZEBLog.txt"), expected);
    log->Write("line 101");
    // A restarted file begins directly with the new line, without the header that opening writes.
    EXPECT_EQ(dir.ReadText("ZEBLog.txt"), "line 101\r\n");
    // The restarted file counts that line: 99 more are appended, the next restarts.
    for (int i = 102; i <= 200; i++) log->Write("more");
    log->Write("line 201");
    EXPECT_EQ(dir.ReadText("ZEBLog.txt"), "line 201\r\n");
    delete log;
}

TEST(LogTest, UnopenedOrFailedLogWritesNothing) {
    ScratchDirectory dir;
    Log* log = new Log(new FileWriter(nullptr));
    log->Write("dropped");
    EXPECT_FALSE(log->Open(dir.Path("missing/ZEBLog.txt").c_str()));
    EXPECT_FALSE(log->Enabled());
    log->Write("dropped");
    EXPECT_FALSE(dir.Exists("missing"));

    // The name field holds 82 characters.
    std::string longName = dir.Path(std::string(83 - dir.Path().size(), 'L'));
    // With the separator the path is 84 characters long. The scratch path itself must not exceed
    // 83, as the subtraction is unsigned and would wrap.
    EXPECT_FALSE(log->Open(longName.c_str()));
    EXPECT_FALSE(dir.Exists(longName.substr(dir.Path().size() + 1)));
    delete log;
}

// The game's command line: accepted forms, refusals, defaults.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/CommandLine.h"

namespace {
// Feeds ParseCommandLine argument lists written in the tests, then checks the fields it fills or
// the error it gives. Parse takes its list by value and puts a program name in front, because the
// parser does not treat the first argument as an option.
bool Parse(std::vector<const char*> args, CommandLine* out, std::string* error) {
    args.insert(args.begin(), "beamset");
    return ParseCommandLine((int)args.size(), (char**)args.data(), out, error);
}
}

TEST(CommandLineTest, DefaultsAndEveryOption) {
    CommandLine c;
    std::string error;
    ASSERT_TRUE(Parse({}, &c, &error));
    EXPECT_EQ(c.dataDir, nullptr);
    EXPECT_EQ(c.userDir, nullptr);
    EXPECT_FALSE(c.headless);
    EXPECT_EQ(c.frames, -1);
    EXPECT_EQ(c.scale, 3);

    EXPECT_EQ(c.packName, nullptr);
    EXPECT_EQ(c.level, 0);

    // The values sit on edges: 0 frames is a real count, unlike the default -1, and 16 is the
    // largest scale accepted, since 17 is refused below.
    ASSERT_TRUE(Parse({"--data", "d", "--headless", "--frames", "0", "--script", "s.txt", "--scale", "16",
                       "--portrait", "--fullscreen", "--pack", "Towers.exp", "--level", "7", "--user-dir", "u",
                       "--help", "--version"},
                      &c, &error))
        << error;
    EXPECT_STREQ(c.dataDir, "d");
    EXPECT_TRUE(c.headless);
    EXPECT_EQ(c.frames, 0);
    EXPECT_STREQ(c.scriptPath, "s.txt");
    EXPECT_EQ(c.scale, 16);
    EXPECT_TRUE(c.portrait);
    EXPECT_TRUE(c.fullscreen);
    EXPECT_STREQ(c.packName, "Towers.exp");
    EXPECT_EQ(c.level, 7);
    EXPECT_STREQ(c.userDir, "u");
    EXPECT_TRUE(c.help);
    EXPECT_TRUE(c.version);
}

TEST(CommandLineTest, RefusesBadOptionsWithOneLine) {
    // A level needs a pack: "--level 2" alone is refused, though "--level 7" passes above beside
    // "--pack". 99999999999 does not fit in 32 bits.
    std::vector<std::vector<const char*>> bad = {
        {"--bogus"}, {"--frames"}, {"--frames", "-1"}, {"--frames", "3x"}, {"--frames", "99999999999"},
        {"--scale", "0"}, {"--scale", "17"}, {"--data"}, {"--script", ""}, {"headless"},
        {"--pack"}, {"--level", "2"}, {"--pack", "Bridges.exp", "--level", "-1"}, {"--pack", "Bridges.exp", "--level"},
        {"--user-dir"}, {"--user-dir", ""},
    };
    for (const auto& args : bad) {
        // Fresh for each case, so an earlier message cannot satisfy the non-empty check.
        CommandLine c;
        std::string error;
        EXPECT_FALSE(Parse(args, &c, &error)) << args[0];
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

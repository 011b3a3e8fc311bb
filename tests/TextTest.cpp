// String utilities: replacing, cutting, formatting.
#include <climits>
#include <cstring>

#include <gtest/gtest.h>

#include "files/Text.h"

// Checks the string helpers, which edit zero-terminated text in place in the caller's buffer. They
// are given no buffer size, so each buffer here is large enough for the longest result, and
// literals are first copied into an array before being changed. Replacing and number formatting
// run through tables of input and expected result.
TEST(TextTest, CopyAndAppendReturnTheNewTerminator) {
    char buffer[32] = "zzzzzzzzzzzzzzzzzzzz";
    char* end = CopyText(buffer, "ab");
    EXPECT_EQ(end, buffer + 2);
    // The buffer held a z at this position, so the zero can only come from CopyText.
    EXPECT_EQ(*end, 0);
    end = AppendText(buffer, "cde");
    EXPECT_EQ(end, buffer + 5);
    EXPECT_STREQ(buffer, "abcde");
    EXPECT_EQ(TextLength(buffer), 5);
    EXPECT_EQ(TextLength(""), 0);
}

TEST(TextTest, EqualNeedsSameLengthAndBytes) {
    EXPECT_TRUE(TextEqual("abc", "abc"));
    EXPECT_TRUE(TextEqual("", ""));
    EXPECT_FALSE(TextEqual("abc", "ab"));
    EXPECT_FALSE(TextEqual("ab", "abc"));
    EXPECT_FALSE(TextEqual("abc", "ABC"));
    // Latin-1 bytes compare as bytes.
    EXPECT_FALSE(TextEqual("\xe9", "\xc9"));
}

TEST(TextTest, FindGivesFirstOccurrence) {
    const char* text = "abcabc";
    EXPECT_EQ(TextFind(text, "bc"), text + 1);
    EXPECT_EQ(TextFind(text, "abcabc"), text);
    // The pattern is one byte longer than the text, so the comparison has to stop at the
    // terminator.
    EXPECT_EQ(TextFind(text, "abcabcd"), nullptr);
    EXPECT_EQ(TextFind(text, "x"), nullptr);
    EXPECT_EQ(TextFind("", "a"), nullptr);
}

TEST(TextTest, ReplaceFirst) {
    struct Case {
        const char* text;
        const char* pattern;
        const char* replacement;
        bool found;
        const char* result;
    };
    // The rows make the tail move right (level_.grd becomes level_12.grd), move left (1xyz2
    // becomes 1a2) and vanish. Without a match the result is false and the text stays as it was.
    const Case cases[] = {
        {"x.tga.tga", ".tga", ".btm", true, "x.btm.tga"},
        {"cab", "ab", "xyz", true, "cxyz"},
        {"1xyz2", "xyz", "a", true, "1a2"},
        {"abc", "abc", "", true, ""},
        {"FrontEnd\\Title", ".tga", ".btm", false, "FrontEnd\\Title"},
        {"level_.grd", "_", "_12", true, "level_12.grd"},
        {"Tga", "tga", "btm", false, "Tga"},
        {"abc", "", "x", false, "abc"},   // an empty pattern never matches
    };
    for (const Case& c : cases) {
        char buffer[64];
        std::strcpy(buffer, c.text);
        EXPECT_EQ(ReplaceFirst(buffer, c.pattern, c.replacement), c.found) << c.text;
        EXPECT_STREQ(buffer, c.result) << c.text;
    }
}

TEST(TextTest, ReplaceAllResumesAfterTheReplacement) {
    struct Case {
        const char* text;
        const char* pattern;
        const char* replacement;
        const char* result;
    };
    // In banana each a becomes aa and the search goes on behind it; searching the replacement
    // again would never end. For aaaa the first pair becomes a, the next pair another a, giving
    // aa, while rescanning would shrink it to a single a.
    const Case cases[] = {
        {"banana", "a", "aa", "baanaanaa"},
        {"one\\ntwo\\n", "\\n", "\n", "one\ntwo\n"},
        {"aaaa", "aa", "a", "aa"},
        {"abc", "x", "y", "abc"},
        {"abc", "", "y", "abc"},
    };
    for (const Case& c : cases) {
        char buffer[64];
        std::strcpy(buffer, c.text);
        ReplaceAll(buffer, c.pattern, c.replacement);
        EXPECT_STREQ(buffer, c.result) << c.text;
    }
}

TEST(TextTest, CutAtLast) {
    char text[64] = "abcab";
    EXPECT_TRUE(CutAtLast(text, "ab"));
    EXPECT_STREQ(text, "abc");

    // Only the last of the two names is cut, and the backslash before it stays.
    char path[64] = "\\Program Files\\Runner.exe\\Runner.exe";
    EXPECT_TRUE(CutAtLast(path, "Runner.exe"));
    EXPECT_STREQ(path, "\\Program Files\\Runner.exe\\");

    char none[64] = "\\Games\\Beamset";
    EXPECT_FALSE(CutAtLast(none, "Runner.exe"));
    EXPECT_STREQ(none, "\\Games\\Beamset");
}

TEST(TextTest, FormatDecimalCoversTheWholeRange) {
    struct Case {
        int32_t value;
        const char* text;
    };
    // INT32_MIN has no positive counterpart in 32 bits, so a plain negation would overflow. It is
    // also the longest result: 11 characters and the terminator, 12 of the 16 bytes.
    const Case cases[] = {
        {-7, "-7"},
        {0, "0"},
        {10, "10"},
        {-1000000, "-1000000"},
        {INT32_MAX, "2147483647"},
        {INT32_MIN, "-2147483648"},
    };
    for (const Case& c : cases) {
        char buffer[16];
        // With no zero bytes in the buffer, the string comparison succeeds only if FormatDecimal
        // writes the terminator itself.
        std::memset(buffer, 'z', sizeof(buffer));
        FormatDecimal(buffer, c.value);
        EXPECT_STREQ(buffer, c.text);
    }
}

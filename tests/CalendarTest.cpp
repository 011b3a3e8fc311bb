// The saved-game dates: the moments that catch a calendar out, then a sweep
// over every century against the C library's own calendar.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>

#include "base/Calendar.h"

TEST(CalendarTest, MomentsReadAsTheirMinute) {
    struct Case {
        int64_t seconds;
        const char* text;
    } cases[] = {
        {0, "1970-01-01 00:00"},
        {59, "1970-01-01 00:00"},
        {86399, "1970-01-01 23:59"},
        {951782400, "2000-02-29 00:00"},        // 2000 is a leap year
        {4107542340, "2100-02-28 23:59"},       // 2100 is not
        {4107542400, "2100-03-01 00:00"},
        {1797516120, "2026-12-17 14:02"},
        {1798761600, "2027-01-01 00:00"},
        {253402300799, "9999-12-31 23:59"},
    };
    for (const Case& c : cases) {
        char text[kDateTimeTextSize];
        EXPECT_TRUE(FormatDateTime(c.seconds, text)) << c.seconds;
        EXPECT_STREQ(text, c.text) << c.seconds;
    }
    for (int64_t outside : {(int64_t)-1, (int64_t)253402300800, INT64_MIN, INT64_MAX}) {
        char text[kDateTimeTextSize];
        std::memset(text, 'X', sizeof text);
        EXPECT_FALSE(FormatDateTime(outside, text)) << outside;
        EXPECT_STREQ(text, "") << outside;
    }
}

TEST(CalendarTest, AgreesWithTheCLibraryFrom1970To9999) {
    // A step that is no whole number of days, minutes or years, so the sweep
    // lands on every time of day and every day of the year in turn.
    const int64_t step = 86400LL * 97 + 3671;
    int32_t checked = 0;
    for (int64_t t = 0; t <= 253402300799LL; t += step) {
        std::time_t when = (std::time_t)t;
        std::tm utc = {};
        ASSERT_NE(gmtime_r(&when, &utc), nullptr);
        char expected[32];
        std::strftime(expected, sizeof expected, "%Y-%m-%d %H:%M", &utc);
        char text[kDateTimeTextSize];
        ASSERT_TRUE(FormatDateTime(t, text));
        ASSERT_STREQ(text, expected) << t;
        checked++;
    }
    EXPECT_GT(checked, 30000);
}

// Calendar dates for the player to read: a moment as "2026-12-17 14:02".
#pragma once
#include <cstdint>

// "YYYY-MM-DD HH:MM" and the NUL.
const int32_t kDateTimeTextSize = 17;
// The date part is the first 10 characters, the time of day the last 5.
const int32_t kDateTextLength = 10;

// The minute that holds `seconds` after 1970-01-01 00:00 on the proleptic
// Gregorian calendar (a local time is passed already shifted by its zone).
// out holds kDateTimeTextSize bytes; a moment before 1970 or after the year
// 9999 gives false and an empty text.
bool FormatDateTime(int64_t seconds, char* out);

// Days since 1970 to year, month and day by whole 400-year eras, so every day
// of every year comes out without a table or a loop over the years.
#include "base/Calendar.h"

namespace {
const int64_t kSecondsPerDay = 86400;
const int64_t kLastSecond = 253402300799LL;   // 9999-12-31 23:59:59

void Put(char* out, int32_t value, int32_t digits) {
    for (int32_t i = digits - 1; i >= 0; i--) {
        out[i] = (char)('0' + value % 10);
        value /= 10;
    }
}
}  // namespace

bool FormatDateTime(int64_t seconds, char* out) {
    out[0] = 0;
    if (seconds < 0 || seconds > kLastSecond) return false;
    int64_t days = seconds / kSecondsPerDay;
    int32_t ofDay = (int32_t)(seconds % kSecondsPerDay);
    // Count from 0000-03-01, so that the leap day ends each counted year.
    int64_t z = days + 719468;
    int64_t era = z / 146097;
    int32_t dayOfEra = (int32_t)(z - era * 146097);
    int32_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    int32_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    int32_t shiftedMonth = (5 * dayOfYear + 2) / 153;   // 0 is March
    int32_t day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    int32_t month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    int32_t year = (int32_t)(yearOfEra + era * 400) + (month <= 2 ? 1 : 0);

    Put(out, year, 4);
    out[4] = '-';
    Put(out + 5, month, 2);
    out[7] = '-';
    Put(out + 8, day, 2);
    out[10] = ' ';
    Put(out + 11, ofDay / 3600, 2);
    out[13] = ':';
    Put(out + 14, ofDay / 60 % 60, 2);
    out[16] = 0;
    return true;
}

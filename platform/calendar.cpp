/*
 * Wraps the C library's conversions so that the Windows and POSIX variants report success alike.
 */
#include "platform/calendar.h"

bool local_calendar(int64_t seconds, std::tm *fields) {
    std::time_t t = static_cast<std::time_t>(seconds);
#if defined(_WIN32)
    return localtime_s(fields, &t) == 0;
#else
    return localtime_r(&t, fields) != nullptr;
#endif
}

bool utc_calendar(int64_t seconds, std::tm *fields) {
    std::time_t t = static_cast<std::time_t>(seconds);
#if defined(_WIN32)
    return gmtime_s(fields, &t) == 0;
#else
    return gmtime_r(&t, fields) != nullptr;
#endif
}

// mktime also reads tm_isdst; a negative value there lets it work out daylight saving itself.
int64_t seconds_from_local_calendar(std::tm *fields) { return static_cast<int64_t>(std::mktime(fields)); }

// The C library's calendar conversions in their re-entrant forms.  They read
// the process's zone settings, which the C library keeps in shared storage:
// callers hold the time lock (time_lock.h) around every use.
#pragma once

#include <cstdint>
#include <ctime>

// The local calendar fields of `seconds` since the epoch; false when the C
// library cannot represent them.
bool local_calendar(int64_t seconds, std::tm *fields);
// The same in UTC.
bool utc_calendar(int64_t seconds, std::tm *fields);
// Seconds since the epoch of local calendar fields (normalised in place);
// -1 when the C library cannot represent them.
int64_t seconds_from_local_calendar(std::tm *fields);

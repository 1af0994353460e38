// The Date constructor and the Date prototype object.  A Date holds a time
// value in "Value": milliseconds since 1970-01-01 00:00:00 UTC, NaN for an
// invalid date.
//
// The calendar arithmetic is exact over every time value a Date can hold:
// fields come from floor divisions done in 64-bit integers, and the year is
// found from an estimate, not from a search over a fixed span of years.
// Every index into the name tables is range-checked.
//
// Local time comes from the C library's re-entrant conversions under the
// process-wide time lock: exactly for the years 1970 to 2099, and by the
// zone's offset at the epoch (E, in minutes, local minus UTC) outside them.
// When the lock cannot be had within 5000 ms, local time is UTC.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "builtins/builtins.h"
#include "builtins/class_shape.h"
#include "builtins/installers.h"
#include "object/object.h"
#include "platform/calendar.h"
#include "platform/time_lock.h"
#include "vm/conversions.h"

namespace {

constexpr double MsPerDay = 86400000.0;
constexpr double MsPerHour = 3600000.0;
constexpr double MsPerMinute = 60000.0;
constexpr double MsPerSecond = 1000.0;
// The largest time value TimeClip lets through.
constexpr double LargestTime = 8.64e16;
// Years beyond these give a NaN day from MakeDay.
constexpr double YearLimit = 274000;

const char *const WeekDayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char *const MonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Days before each month in a common year; the last entry is the year's length.
const int DaysBeforeMonth[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};

template <size_t N>
const char *name_at(const char *const (&names)[N], double index) {
    return index >= 0 && index < static_cast<double>(N) ? names[static_cast<size_t>(index)] : "???";
}

// x modulo y with the sign of y: in [0, y).
double modulo(double x, double y) {
    double r = std::fmod(x, y);
    return r < 0 ? r + y : r;
}

// floor(t / unit), exact for every whole number of milliseconds.
double floor_div(double t, double unit) {
    if (IsNaN(t) || IsInfinite(t)) return MakeNaN();
    if (std::fabs(t) < 9.0e18 && t == std::floor(t)) {
        int64_t n = static_cast<int64_t>(t), u = static_cast<int64_t>(unit);
        int64_t q = n / u;
        if (n % u != 0 && n < 0) q--;
        return static_cast<double>(q);
    }
    return std::floor(t / unit);
}

// ---- calendar --------------------------------------------------------------

double Day(double t) { return floor_div(t, MsPerDay); }
double WeekDay(double t) { return modulo(Day(t) + 4, 7); }
double HourFromTime(double t) { return modulo(floor_div(t, MsPerHour), 24); }
double MinFromTime(double t) { return modulo(floor_div(t, MsPerMinute), 60); }
double SecFromTime(double t) { return modulo(floor_div(t, MsPerSecond), 60); }
double MsFromTime(double t) { return modulo(t, MsPerSecond); }

bool IsLeapYear(double y) { return modulo(y, 4) == 0 && (modulo(y, 100) != 0 || modulo(y, 400) == 0); }

double DayFromYear(double y) {
    return 365 * (y - 1970) + std::floor((y - 1969) / 4) - std::floor((y - 1901) / 100) +
           std::floor((y - 1601) / 400);
}

// The year holding t; NaN for NaN and for times far past any a Date holds.
double YearFromTime(double t) {
    if (IsNaN(t) || std::fabs(t) > 2 * LargestTime) return MakeNaN();
    double day = Day(t);
    double y = std::floor(day / 365.2425) + 1970;
    while (DayFromYear(y) > day) y--;
    while (DayFromYear(y + 1) <= day) y++;
    return y;
}

// The first day of month `month` (0 to 11) of year `year`, counted within the year.
double DayWithinYearOfMonth(double year, int month) {
    return DaysBeforeMonth[month] + (month >= 2 && IsLeapYear(year) ? 1 : 0);
}

// Sets *month (0 to 11) and *date (1 to 31) of t; false when t is NaN.
bool MonthAndDate(double t, double *month, double *date) {
    double year = YearFromTime(t);
    if (IsNaN(year)) return false;
    double d = Day(t) - DayFromYear(year);
    int m = 0;
    while (m < 11 && d >= DayWithinYearOfMonth(year, m + 1)) m++;
    *month = m;
    *date = d - DayWithinYearOfMonth(year, m) + 1;
    return true;
}

double MonthFromTime(double t) {
    double month, date;
    return MonthAndDate(t, &month, &date) ? month : MakeNaN();
}

double DateFromTime(double t) {
    double month, date;
    return MonthAndDate(t, &month, &date) ? date : MakeNaN();
}

bool AllFinite(std::initializer_list<double> values) {
    for (double v : values)
        if (IsNaN(v) || IsInfinite(v)) return false;
    return true;
}

// Computed in doubles: large fields give large (later clipped) times, never
// an out-of-range integer conversion.
double MakeTime(double hours, double minutes, double seconds, double ms) {
    if (!AllFinite({hours, minutes, seconds, ms})) return MakeNaN();
    return std::floor(ms) + std::floor(seconds) * MsPerSecond + std::floor(minutes) * MsPerMinute +
           std::floor(hours) * MsPerHour;
}

double MakeDay(double year, double month, double date) {
    if (!AllFinite({year, month, date})) return MakeNaN();
    double m = std::floor(month);
    double ym = std::floor(year) + std::floor(m / 12);
    if (ym >= YearLimit || ym <= -YearLimit) return MakeNaN();
    int mn = static_cast<int>(modulo(m, 12));
    return DayFromYear(ym) + DayWithinYearOfMonth(ym, mn) + std::floor(date) - 1;
}

double MakeDate(double day, double time) {
    if (!AllFinite({day, time})) return MakeNaN();
    return day * MsPerDay + time;
}

double TimeClip(double t) {
    if (IsNaN(t) || IsInfinite(t) || std::fabs(std::floor(t)) > LargestTime) return MakeNaN();
    return std::floor(t);
}

// ---- local time --------------------------------------------------------------

// Milliseconds of the calendar fields' day and time, plus sec and ms.
double TimeOfFields(const std::tm &b, double sec, double ms) {
    return (DayFromYear(1900.0 + b.tm_year) + b.tm_yday) * MsPerDay + b.tm_hour * MsPerHour +
           b.tm_min * MsPerMinute + sec * MsPerSecond + ms;
}

// E: the local clock minus UTC at calendar time 0, in minutes (negative west
// of UTC).  The caller holds the time lock.
double EpochOffsetMinutes() {
    std::tm b{};
    if (!local_calendar(0, &b)) return 0;
    return TimeOfFields(b, 0, 0) / MsPerMinute;
}

bool InCalendarRange(double year) { return year >= 1970 && year <= 2099; }

double LocalTime(double t) {
    double ms = MsFromTime(t), sec = SecFromTime(t), year = YearFromTime(t);
    TimeLockGuard lock;
    if (!lock.held()) return t;
    std::tm b{};
    if (InCalendarRange(year) && local_calendar(static_cast<int64_t>(floor_div(t, MsPerSecond)), &b))
        return TimeOfFields(b, sec, ms);
    return t + EpochOffsetMinutes() * MsPerMinute;
}

double UTCFromLocal(double t) {
    double ms = MsFromTime(t), sec = SecFromTime(t), year = YearFromTime(t);
    TimeLockGuard lock;
    if (!lock.held()) return t;
    if (InCalendarRange(year)) {
        int64_t s = static_cast<int64_t>(floor_div(t, MsPerSecond));
        std::tm local{}, fields{}, utc{};
        if (local_calendar(s, &local) && utc_calendar(s, &fields)) {
            fields.tm_isdst = local.tm_isdst;
            int64_t u = seconds_from_local_calendar(&fields);
            if (u < 0) u = 0;
            if (utc_calendar(u, &utc)) return TimeOfFields(utc, sec, ms);
        }
    }
    return t - EpochOffsetMinutes() * MsPerMinute;
}

double CurrentTime() {
    using namespace std::chrono;
    return static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

// ---- text --------------------------------------------------------------------

// Reads a time value from text, as calendar fields (month, day, year,
// hours, minutes, seconds) found by their punctuation and month names.
double DateParse(const char *s) {
    int month = 0, day = 1, year = 1970, hours = 0, minutes = 0, seconds = 0;
    bool month_is_number = false;
    size_t length = std::strlen(s);
    auto read_date = [&](const char *from, const char *format) {
        if (std::sscanf(from, format, &month, &day, &year) >= 1) month_is_number = true;
    };
    if (length == 8) {
        if (std::strchr(s, ':')) {
            std::sscanf(s, "%2d:%2d:%2d:", &hours, &minutes, &seconds);
        } else if (std::strchr(s, '/')) {
            read_date(s, "%2d/%2d/%2d");
            year += 1900;
        }
    } else if (length == 10) {
        if (std::strchr(s, '/')) read_date(s, "%2d/%2d/%4d");
    } else {
        for (int m = 0; m < 12; m++) {
            if (!std::strstr(s, MonthNames[m])) continue;
            month = m;
            if (const char *digit = std::strpbrk(s, "0123456789")) std::sscanf(digit, "%2d", &day);
            break;
        }
        // The first mark with two characters before it.
        auto mark = [&](char c) -> const char * {
            for (const char *p = s + 2; p < s + length; p++)
                if (*p == c) return p - 2;
            return nullptr;
        };
        if (const char *p = mark(':')) std::sscanf(p, "%2d:%2d:%2d:", &hours, &minutes, &seconds);
        if (const char *p = mark('/')) read_date(p, "%2d/%2d/%4d");
        if (length > 3) {
            auto digit = [](char c) { return c >= '0' && c <= '9'; };
            for (size_t i = length - 4 + 1; i-- > 0;) {
                if (digit(s[i]) && digit(s[i + 1]) && digit(s[i + 2]) && digit(s[i + 3])) {
                    std::sscanf(s + i, "%4d", &year);
                    break;
                }
            }
        }
    }
    if (month_is_number) month--;
    return MakeDate(MakeDay(year, month, day), MakeTime(hours, minutes, seconds, 0));
}

// A text read as a time: UTC when it says so, else local.
double TimeFromText(const char *text) {
    double t = DateParse(text);
    return std::strstr(text, "UTC") ? t : UTCFromLocal(t);
}

enum class TextForm { Full, Utc, DateOnly, TimeOnly, CallForm };

char *DateText(double t, TextForm form) {
    double year = YearFromTime(t), month = MonthFromTime(t), date = DateFromTime(t);
    if (IsNaN(year)) return StrDup("Invalid Date\n");
    int y = static_cast<int>(std::fabs(year)), d = static_cast<int>(date);
    int h = static_cast<int>(HourFromTime(t)), m = static_cast<int>(MinFromTime(t));
    int sec = static_cast<int>(SecFromTime(t));
    const char *week_day = name_at(WeekDayNames, WeekDay(t)), *month_name = name_at(MonthNames, month);
    char text[64];
    switch (form) {
        case TextForm::Full:
            std::snprintf(text, sizeof text, "%s %s %02d %02d:%02d:%02d %04d\n", week_day, month_name, d, h, m, sec, y);
            break;
        case TextForm::Utc:
            std::snprintf(text, sizeof text, "%s %s %02d %02d:%02d:%02d %04d UTC\n", week_day, month_name, d, h, m,
                          sec, y);
            break;
        case TextForm::DateOnly:
            std::snprintf(text, sizeof text, "%s %02d %04d\n", month_name, d, y);
            break;
        case TextForm::TimeOnly:
            std::snprintf(text, sizeof text, "%02d:%02d:%02d.%d\n", h, m, sec, static_cast<int>(MsFromTime(t)));
            break;
        case TextForm::CallForm:
            // The C library's asctime layout.
            std::snprintf(text, sizeof text, "%s %s %2d %02d:%02d:%02d %d\n", week_day, month_name, d, h, m, sec, y);
            break;
    }
    return StrDup(text);
}

// ---- reading arguments and `this` ----------------------------------------------

// The fields of a Date made from parts, in argument order.
enum Field { Year, Month, Date, Hours, Minutes, Seconds, Milliseconds, FieldCount, WeekDayField };

double FieldOf(double t, int field) {
    switch (field) {
        case Year: return YearFromTime(t);
        case Month: return MonthFromTime(t);
        case Date: return DateFromTime(t);
        case Hours: return HourFromTime(t);
        case Minutes: return MinFromTime(t);
        case Seconds: return SecFromTime(t);
        case Milliseconds: return MsFromTime(t);
        default: return WeekDay(t);
    }
}

// MakeDate of (year, month [, date, hours, minutes, seconds, ms]): an omitted
// date is 1, the others 0; a year from 0 to 99 means 1900 to 1999.
double TimeFromParts(Script *s, Value *args, int argc) {
    double fields[FieldCount] = {0, 0, 1, 0, 0, 0, 0};
    for (int i = 0; i < argc && i < FieldCount; i++) fields[i] = NumberOf(s, Resolved(args[i]));
    double year = fields[Year];
    if (!IsNaN(year) && std::floor(year) >= 0 && std::floor(year) <= 99) fields[Year] = 1900 + std::floor(year);
    return MakeDate(MakeDay(fields[Year], fields[Month], fields[Date]),
                    MakeTime(fields[Hours], fields[Minutes], fields[Seconds], fields[Milliseconds]));
}

// `this` as a Date object, or null after raising "Type Error".
ScriptObject *this_date(Script *s, Value self) {
    self = Resolved(self);
    if (IsObjectOfClass(self, ObjectClass::Date)) return self.payload.object;
    script_raise(s, "Type Error");
    return nullptr;
}

double time_value_of(ScriptObject *o) {
    Value v = GetValueByName("Value", o);
    return is(v, ValueType::Number) ? v.payload.number : MakeNaN();
}

void set_time_value(Script *s, ScriptObject *o, double t) {
    if (Property *p = FindInternalProperty("Value", o)) StoreValue(s, p, number_value(t));
}

enum class Zone { Local, Utc };

double InZone(double t, Zone zone) { return zone == Zone::Local ? LocalTime(t) : t; }

// ---- the constructor and its statics ----------------------------------------------

Value *DateConstruct(Value *result, Script *s, Value, Value *args, int argc) {
    ArgumentTexts argument_texts(args, argc);
    double t;
    if (argc == 0) {
        t = CurrentTime();
    } else if (argc == 1) {
        Value given = Resolved(args[0]);
        Value primitive = is(given, ValueType::Object) ? ToPrimitive(s, given, HintString) : given;
        if (is(primitive, ValueType::String)) {
            t = TimeFromText(primitive.payload.text);
            if (!is(given, ValueType::String)) std::free(primitive.payload.text);
        } else {
            t = TimeClip(NumberOf(s, primitive));
        }
    } else {
        t = TimeClip(UTCFromLocal(TimeFromParts(s, args, argc)));
    }
    *result = object_value(MakeWrapper(s, ObjectClass::Date, number_value(t)));
    return result;
}

// Date(...) as a function: the current local time as text, in the C
// library's asctime layout.
Value *DateCall(Value *result, Script *, Value, Value *args, int argc) {
    ArgumentTexts argument_texts(args, argc);
    *result = string_value(DateText(LocalTime(std::floor(CurrentTime())), TextForm::CallForm));
    return result;
}

Value *DateParseStatic(Value *result, Script *s, Value, Value *args, int argc) {
    ArgumentTexts argument_texts(args, argc);
    double t = 0;
    if (argc > 0) {
        ConvertedText text(s, Resolved(args[0]));
        if (*text.c_str()) t = TimeFromText(text.c_str());
    }
    *result = number_value(t);
    return result;
}

Value *DateUTC(Value *result, Script *s, Value, Value *args, int argc) {
    ArgumentTexts argument_texts(args, argc);
    *result = number_value(argc < 2 ? CurrentTime() : TimeClip(TimeFromParts(s, args, argc)));
    return result;
}

Value *DateNow(Value *result, Script *, Value, Value *args, int argc) {
    ArgumentTexts argument_texts(args, argc);
    *result = number_value(CurrentTime());
    return result;
}

// ---- the prototype's methods -----------------------------------------------------

template <TextForm Form>
Value *DateToText(Value *result, Script *s, Value self, Value *args, int argc) {
    ArgumentTexts argument_texts(args, argc);
    ScriptObject *o = this_date(s, self);
    double t = o ? time_value_of(o) : 0;
    *result = o ? string_value(DateText(Form == TextForm::Utc ? t : LocalTime(t), Form)) : null_value();
    return result;
}

Value *DateGetTime(Value *result, Script *s, Value self, Value *args, int argc) {
    ArgumentTexts argument_texts(args, argc);
    ScriptObject *o = this_date(s, self);
    *result = o ? number_value(time_value_of(o)) : null_value();
    return result;
}

template <int F, Zone Z>
Value *DateGetField(Value *result, Script *s, Value self, Value *args, int argc) {
    ArgumentTexts argument_texts(args, argc);
    ScriptObject *o = this_date(s, self);
    *result = o ? number_value(FieldOf(InZone(time_value_of(o), Z), F)) : null_value();
    return result;
}

Value *DateGetTimezoneOffset(Value *result, Script *s, Value self, Value *args, int argc) {
    ArgumentTexts argument_texts(args, argc);
    if (!this_date(s, self)) {
        *result = null_value();
        return result;
    }
    TimeLockGuard lock;
    *result = number_value(lock.held() ? EpochOffsetMinutes() : 0);
    return result;
}

// What the setters share: with arguments, `set` changes the Date `this`
// (kept alive while the arguments convert); the result is its time value.
template <class Set>
Value *set_date(Value *result, Script *s, Value self, Value *args, int argc, Set &&set) {
    ArgumentTexts argument_texts(args, argc);
    ScriptObject *o = this_date(s, self);
    if (!o) {
        *result = null_value();
        return result;
    }
    HeldObject hold(s, o);
    if (argc > 0) set(o);
    *result = number_value(time_value_of(o));
    return result;
}

Value *DateSetTime(Value *result, Script *s, Value self, Value *args, int argc) {
    return set_date(result, s, self, args, argc,
                    [&](ScriptObject *o) { set_time_value(s, o, TimeClip(NumberOf(s, Resolved(args[0])))); });
}

// setHours(h [, m [, s [, ms]]]) and its kin: the arguments replace the
// fields from `First` on to the end of its group (the date: year, month,
// date; the time: hours to ms); the other fields stay as they are.
template <int First, Zone Z>
Value *DateSetFields(Value *result, Script *s, Value self, Value *args, int argc) {
    return set_date(result, s, self, args, argc, [&](ScriptObject *o) {
        constexpr bool date_group = First <= Date;
        constexpr int first_of_group = date_group ? Year : Hours;
        constexpr int last = date_group ? Date : Milliseconds;
        // The arguments are converted first: a valueOf may change the date.
        double given[FieldCount];
        for (int f = First; f <= last && f - First < argc; f++) given[f] = NumberOf(s, Resolved(args[f - First]));
        double t = InZone(time_value_of(o), Z);
        double fields[FieldCount];
        for (int f = first_of_group; f <= last; f++) fields[f] = f - First < argc && f >= First ? given[f] : FieldOf(t, f);
        double made;
        if (date_group)
            made = MakeDate(MakeDay(fields[Year], fields[Month], fields[Date]), modulo(t, MsPerDay));
        else
            made = MakeDate(Day(t), MakeTime(fields[Hours], fields[Minutes], fields[Seconds], fields[Milliseconds]));
        set_time_value(s, o, TimeClip(Z == Zone::Local ? UTCFromLocal(made) : made));
    });
}

}  // namespace

ScriptObject *MakeDateConstructor(Script *s) {
    ScriptObject *o = NewConstructorObject(s, DateCall, DateConstruct);
    AddMethod(s, o, "parse", DateParseStatic, DontEnum | DontDelete);
    AddMethod(s, o, "UTC", DateUTC, DontEnum | DontDelete);
    AddMethod(s, o, "Now", DateNow, DontEnum | DontDelete);
    FinishConstructorObject(s, o, 7);
    return o;
}

ScriptObject *MakeDatePrototype(Script *s) {
    ScriptObject *o = NewPrototypeObject(s, ObjectClass::Date);
    PrependProperty(s, "Value", number_value(MakeNaN()), Internal, o);
    PrependProperty(s, "constructor", object_value(nullptr), 0, o);
    AddMethod(s, o, "toString", DateToText<TextForm::Full>);
    AddMethod(s, o, "toLocaleString", DateToText<TextForm::Full>);
    AddMethod(s, o, "toUTCString", DateToText<TextForm::Utc>);
    AddMethod(s, o, "toDateString", DateToText<TextForm::DateOnly>);
    AddMethod(s, o, "toTimeString", DateToText<TextForm::TimeOnly>);
    AddMethod(s, o, "valueOf", DateGetTime);
    AddMethod(s, o, "getTime", DateGetTime);
    AddMethod(s, o, "getFullYear", DateGetField<Year, Zone::Local>);
    AddMethod(s, o, "getUTCFullYear", DateGetField<Year, Zone::Utc>);
    AddMethod(s, o, "getMonth", DateGetField<Month, Zone::Local>);
    AddMethod(s, o, "getUTCMonth", DateGetField<Month, Zone::Utc>);
    AddMethod(s, o, "getDate", DateGetField<Date, Zone::Local>);
    AddMethod(s, o, "getUTCDate", DateGetField<Date, Zone::Utc>);
    AddMethod(s, o, "getDay", DateGetField<WeekDayField, Zone::Local>);
    AddMethod(s, o, "getUTCDay", DateGetField<WeekDayField, Zone::Utc>);
    AddMethod(s, o, "getHours", DateGetField<Hours, Zone::Local>);
    AddMethod(s, o, "getUTCHours", DateGetField<Hours, Zone::Utc>);
    AddMethod(s, o, "getMinutes", DateGetField<Minutes, Zone::Local>);
    AddMethod(s, o, "getUTCMinutes", DateGetField<Minutes, Zone::Utc>);
    AddMethod(s, o, "getSeconds", DateGetField<Seconds, Zone::Local>);
    AddMethod(s, o, "getUTCSeconds", DateGetField<Seconds, Zone::Utc>);
    AddMethod(s, o, "getMilliseconds", DateGetField<Milliseconds, Zone::Local>);
    AddMethod(s, o, "getUTCMilliseconds", DateGetField<Milliseconds, Zone::Utc>);
    AddMethod(s, o, "getTimezoneOffset", DateGetTimezoneOffset);
    AddMethod(s, o, "setTime", DateSetTime);
    AddMethod(s, o, "setMilliseconds", DateSetFields<Milliseconds, Zone::Local>);
    AddMethod(s, o, "setUTCMilliseconds", DateSetFields<Milliseconds, Zone::Utc>);
    AddMethod(s, o, "setSeconds", DateSetFields<Seconds, Zone::Local>);
    AddMethod(s, o, "setUTCSeconds", DateSetFields<Seconds, Zone::Utc>);
    AddMethod(s, o, "setMinutes", DateSetFields<Minutes, Zone::Local>);
    AddMethod(s, o, "setUTCMinutes", DateSetFields<Minutes, Zone::Utc>);
    AddMethod(s, o, "setHours", DateSetFields<Hours, Zone::Local>);
    AddMethod(s, o, "setUTCHours", DateSetFields<Hours, Zone::Utc>);
    AddMethod(s, o, "setDate", DateSetFields<Date, Zone::Local>);
    AddMethod(s, o, "setUTCDate", DateSetFields<Date, Zone::Utc>);
    AddMethod(s, o, "setMonth", DateSetFields<Month, Zone::Local>);
    AddMethod(s, o, "setUTCMonth", DateSetFields<Month, Zone::Utc>);
    AddMethod(s, o, "setFullYear", DateSetFields<Year, Zone::Local>);
    AddMethod(s, o, "setUTCFullYear", DateSetFields<Year, Zone::Utc>);
    return o;
}

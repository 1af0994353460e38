// The language's type conversions, comparisons and numeric helpers.  Every
// other subsystem converts through these; none keeps a copy of its own.
//
// Ownership: ToString of a String returns the same text (no copy); every
// other ToString result is a fresh heap text.  Use ConvertedText when the
// text is only read, so nothing is ever freed twice.
#pragma once

#include <cstddef>
#include <cstdint>

#include "vm/machine_state.h"

// The longest text a script can build (64 MiB); longer results raise
// "Range Error", so a script that doubles a string in a loop runs out of its
// budget instead of the host's memory.
constexpr size_t MaxTextLength = TM_MAX_TEXT_LENGTH;

// Hints for ToPrimitive / DefaultValue.
constexpr int HintNumber = 1;
constexpr int HintString = 2;

Value ToPrimitive(Machine *script, Value value, int hint);
Value DefaultValue(Machine *script, int hint, ScriptObject *object);
Value ToBoolean(Value value);
Value ToNumber(Machine *script, Value value);
Value ToInteger(Machine *script, Value value);
Value ToInt32(Machine *script, Value value);
Value ToUint32(Machine *script, Value value);
// ToInt32 and ToUint32 as integers; a Number already in range converts by
// truncation alone.
int32_t Int32Of(Machine *script, const Value &value);
uint32_t Uint32Of(Machine *script, const Value &value);
Value ToUint16(Machine *script, Value value);
Value ToString(Machine *script, Value value);
// Wraps a Boolean, Number or String in a new object; Undefined and Null raise
// "Type Error" and come back unchanged; anything else comes back unchanged.
Value *ToObject(Value *result, Machine *script, Value value);

// The x < y test: 1 true, 0 false, -1 undefined (a NaN was involved).
double relational_compare(Machine *script, Value x, Value y);
int abstract_equals(Machine *script, Value x, Value y);
int strict_equals(Value x, Value y);

// Truncates toward zero to 64 bits and keeps the low 32; NaN, infinities and
// magnitudes of 2^63 or more give 0.  A Number within 32 bits is only
// truncated.
int32_t IntFromWideNumber(double n);
inline int32_t IntFromNumber(double n) {
    return n > -2147483649.0 && n < 2147483648.0 ? static_cast<int32_t>(n) : IntFromWideNumber(n);
}

// Shorthands: the double of ToNumber / ToInteger.
double NumberOfConverted(Machine *script, Value value);
inline double NumberOf(Machine *script, Value value) {
    return is(value, ValueType::Number) ? value.payload.number : NumberOfConverted(script, value);
}
double IntegerOf(Machine *script, Value value);
// ToBoolean as a C++ bool.
bool TruthOf(Value value);

// Number <-> text, independent of the C locale.  NumberToText formats as
// "%.10g" (with "NaN", "Infinity", "-Infinity", "0" for -0) into a heap text.
char *NumberToText(double n);
// Parses the longest decimal prefix (leading white space, sign, digits,
// fraction, exponent).  *consumed gets the number of characters used (0 when
// nothing parsed).
double ParseDecimalPrefix(const char *text, int *consumed);

double MakeNaN();
double MakePositiveInfinity();
double MakeNegativeInfinity();
double MakeZero();
inline bool IsNaN(double d) { return d != d; }
inline bool IsInfinite(double d) { return d == __builtin_inf() || d == -__builtin_inf(); }
bool IsPositiveInfinity(double d);
bool IsNegativeInfinity(double d);
bool IsPositiveZero(double d);
bool IsNegativeZero(double d);

// The text of a Value for reading: borrows a String's own text, owns any
// converted text, and frees only what it owns.
class ConvertedText {
public:
    ConvertedText(Machine *script, const Value &value);
    ~ConvertedText();
    ConvertedText(const ConvertedText &) = delete;
    ConvertedText &operator=(const ConvertedText &) = delete;
    const char *c_str() const { return text_; }
    // A heap text the caller owns (a copy when the text was borrowed).
    char *release();

private:
    char *text_;
    bool owned_;
};

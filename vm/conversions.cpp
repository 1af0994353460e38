/*
 * Converts script values between types and builds the language's comparisons on those conversions.
 * An Object first goes through ToPrimitive and DefaultValue, which call its native valueOf and
 * toString; the primitive that comes back then takes the same path as any other value. Number
 * conversions share ParseDecimalPrefix for text and a floating-point modulo for the fixed-width
 * integers. Text ownership runs through everything: a String passed in stays its owner's, while a
 * String obtained from an Object must be freed by whoever asked for the conversion. Failed
 * conversions raise "Type Error" on the machine and still return a value, so callers test what
 * they got.
 */
#include "vm/conversions.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "object/factory.h"
#include "object/object.h"
#include "platform/fault.h"

namespace {

inline uint64_t bits_of(double d) {
    uint64_t b;
    std::memcpy(&b, &d, sizeof b);
    return b;
}
inline double double_of(uint64_t b) {
    double d;
    std::memcpy(&d, &b, sizeof d);
    return d;
}

// Bit 63 is the sign of an IEEE double. Testing it tells -0 from 0, which == cannot.
constexpr uint64_t SignMask = 0x8000000000000000ULL;

// Bounds the recursion of conversions that call natives that convert again.
class DepthGuard {
public:
    // The count is given back by hand before the fault, because an object whose constructor is
    // left early gets no destructor call.
    explicit DepthGuard(Machine *s) : s_(s) {
        if (s_ && ++s_->native_depth > MaxNativeDepth) {
            --s_->native_depth;
            raise_fault();
        }
    }
    // vm_run counts its entries in the same native_depth, so a conversion made inside a run never
    // reaches 0 here and leaves settling to that run, whose natives may still hold released
    // records. Only a conversion started outside any run settles on its own.
    ~DepthGuard() {
        if (s_ && --s_->native_depth == 0) run_guarded([&] { settle_releases(s_); });
    }

private:
    Machine *s_;
};

// Functions and References are not primitive here, so a native that returns one counts as having
// given no primitive.
bool is_primitive(const Value &v) {
    switch (type_of(v)) {
        case ValueType::Undefined:
        case ValueType::Null:
        case ValueType::Boolean:
        case ValueType::String:
        case ValueType::Number:
            return true;
        default:
            return false;
    }
}

inline bool is_digit(char c) { return c >= '0' && c <= '9'; }
inline bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The sign-magnitude integer part of n (n finite, not NaN).
inline double truncate(double n) { return n < 0 ? -std::floor(-n) : std::floor(n); }

// fmod keeps the sign of its dividend, so a negative remainder is moved up by 2^32: -1 becomes
// 4294967295. The result stays below 2^32, which the signed fold in ToInt32 relies on.
double modulo_2_32(double n) {
    double t = truncate(n);
    double k = std::fmod(t, 4294967296.0);
    if (k < 0) k += 4294967296.0;
    return k;
}

}  // namespace

// IsNaN only asks whether a value differs from itself, so NaNs with other payload bits are
// recognised just as well.
double MakeNaN() { return double_of(0x7FFFFFFFFFFFFFFFULL); }
double MakePositiveInfinity() { return double_of(0x7FF0000000000000ULL); }
double MakeNegativeInfinity() { return double_of(0xFFF0000000000000ULL); }
double MakeZero() { return 0.0; }
bool IsPositiveInfinity(double d) { return IsInfinite(d) && !(bits_of(d) & SignMask); }
bool IsNegativeInfinity(double d) { return IsInfinite(d) && (bits_of(d) & SignMask); }
// Compares bits because 0.0 == -0.0 holds for doubles.
bool IsPositiveZero(double d) { return bits_of(d) == 0; }
bool IsNegativeZero(double d) { return bits_of(d) == SignMask; }

int32_t IntFromWideNumber(double n) {
    // Casting a double outside the int64_t range is undefined, so the range test must come before
    // the cast; NaN needs its own test because it fails every comparison. ToInt32 differs for huge
    // values: 2^63 + 2048 gives 0 here but 2048 there.
    if (IsNaN(n) || IsInfinite(n) || std::fabs(n) >= 9223372036854775808.0) return 0;
    int64_t wide = static_cast<int64_t>(n);
    // Narrowing through unsigned types keeps the low 32 bits: 4294967298 becomes 2, and
    // -4294967297 becomes -1.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(wide)));
}

// Finds the end of the number by hand first, then lets from_chars read exactly that span. For "
// -12.5e3abc" the span is "12.5e3", the value -12500 and *consumed 8, as white space and sign are
// counted too.
double ParseDecimalPrefix(const char *text, int *consumed) {
    const char *p = text;
    while (is_space(*p)) p++;
    bool negative = false;
    // The sign is taken here because from_chars accepts no leading plus.
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    const char *digits = p;
    while (is_digit(*p)) p++;
    int int_digits = static_cast<int>(p - digits);
    int frac_digits = 0;
    if (*p == '.') {
        const char *f = p + 1;
        while (is_digit(*f)) f++;
        frac_digits = static_cast<int>(f - (p + 1));
        // A point belongs to the number only with a digit on at least one side: "5." and ".5" use
        // two characters, "." alone uses none.
        if (int_digits > 0 || frac_digits > 0) p = f;
    }
    if (int_digits == 0 && frac_digits == 0) {
        // A zero count is how ToNumber tells text without a number from a real "0". The pointer
        // may be null when the caller does not need the count.
        if (consumed) *consumed = 0;
        return 0;
    }
    const char *end = p;
    if (*p == 'e' || *p == 'E') {
        const char *e = p + 1;
        if (*e == '+' || *e == '-') e++;
        // Without a digit after it the "e" is left unread, so "2em" gives 2 with one character
        // consumed.
        if (is_digit(*e)) {
            while (is_digit(*e)) e++;
            end = e;
        }
    }
    // from_chars reads the digits the same way whatever locale the host set.
    double value = 0;
    auto parsed = std::from_chars(digits, end, value, std::chars_format::general);
    // from_chars leaves value unchanged in this case, so without this branch an overflow such as
    // "1e999" would come out as 0.
    if (parsed.ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: strtod's infinity or zero.
        const char *e = digits;
        while (e < end && *e != 'e' && *e != 'E') e++;
        value = (e < end && e[1] == '-') ? 0.0 : MakePositiveInfinity();
    }
    // Negating last also gives "-0" its negative zero and "-1e999" its negative infinity.
    if (negative) value = -value;
    if (consumed) *consumed = static_cast<int>(end - text);
    return value;
}

char *NumberToText(double n) {
    if (IsNaN(n)) return StrDup("NaN");
    // Negative zero equals 0 as well, so it prints without a sign.
    if (n == 0) return StrDup("0");
    if (IsPositiveInfinity(n)) return StrDup("Infinity");
    if (IsNegativeInfinity(n)) return StrDup("-Infinity");
    // to_chars writes no terminator; both calls below are given one byte less than the buffer so
    // that the '\0' fits. The whole-number path stops short of 1e10 because that value has eleven
    // digits and "%.10g" writes it as "1e+10".
    char buffer[100];
    // A whole Number of at most ten digits is its digits under "%.10g": the
    // integer conversion gives them at a fraction of the cost.
    if (n > -1e10 && n < 1e10 && n == static_cast<double>(static_cast<int64_t>(n))) {
        *std::to_chars(buffer, buffer + sizeof buffer - 1, static_cast<int64_t>(n)).ptr = '\0';
        return StrDup(buffer);
    }
    // "%.10g", independent of the C locale.
    auto result = std::to_chars(buffer, buffer + sizeof buffer - 1, n, std::chars_format::general, 10);
    *result.ptr = '\0';
    // Ten significant digits do not always round-trip: 12345678901 becomes "1.23456789e+10".
    return StrDup(buffer);
}

// Tries the two methods in the order the hint asks for and returns the first primitive. Any other
// hint gives Null without calling anything.
Value DefaultValue(Machine *s, int hint, ScriptObject *o) {
    const char *order[2];
    if (hint == HintNumber) {
        order[0] = "valueOf";
        order[1] = "toString";
    } else if (hint == HintString) {
        order[0] = "toString";
        order[1] = "valueOf";
    } else {
        return null_value();
    }
    DepthGuard guard(s);
    Value last = null_value();
    bool called = false;
    for (const char *name : order) {
        Property *p = FindProperty(name, o);
        // Only native functions are called; a property of either name holding something else is
        // passed over as if absent.
        if (!p || !is(p->value, ValueType::NativeFunction)) continue;
        Value result = null_value();
        native_of(p->value)(&result, s->script, object_value(o), nullptr, 0);
        if (is_primitive(result)) return result;
        // A method that gives back an object (Object.prototype.valueOf does)
        // makes way for the next one; only when none gives a primitive is
        // the conversion an error.
        called = true;
        last = result;
    }
    // With neither method callable, Null comes back and no error is raised, so such an object
    // converts to 0 or "null". After a failed call the last non-primitive is returned, which
    // callers must check for.
    if (called) script_raise(s, "Type Error");
    return last;
}

// Callers decide ownership by comparing input and output: a String that came from an Object is
// theirs to free, a String passed in is the same text and is not.
Value ToPrimitive(Machine *s, Value v, int hint) {
    if (!is(v, ValueType::Object)) return v;
    return DefaultValue(s, hint, v.payload.object);
}

Value ToBoolean(Value v) { return boolean_value(TruthOf(v)); }

bool TruthOf(Value v) {
    switch (type_of(v)) {
        case ValueType::Boolean:
            return v.payload.number == 1.0;
        case ValueType::String:
            // Only emptiness matters, so the text "0" is true; a null text counts as empty.
            return v.payload.text && v.payload.text[0] != '\0';
        case ValueType::Number:
            return !(v.payload.number == 0 || IsNaN(v.payload.number));
        case ValueType::Object:
            return true;
        default:
            return false;
    }
}

Value ToNumber(Machine *s, Value v) {
    switch (type_of(v)) {
        case ValueType::Undefined:
            return number_value(MakeNaN());
        case ValueType::Null:
            return number_value(0);
        case ValueType::Boolean:
            return number_value(v.payload.number == 1.0 ? 1 : 0);
        case ValueType::Number:
            return v;
        case ValueType::String: {
            const char *t = v.payload.text ? v.payload.text : "";
            // The parser would report nothing consumed for an empty text, which would turn into
            // NaN below.
            if (t[0] == '\0') return number_value(0);
            int consumed = 0;
            double d = ParseDecimalPrefix(t, &consumed);
            // A numeric prefix is enough: "12px" gives 12, "px" gives NaN.
            return number_value(consumed ? d : MakeNaN());
        }
        case ValueType::Object: {
            Value p = ToPrimitive(s, v, HintNumber);
            // No primitive came of it ("Type Error" raised): stop here.
            if (!is_primitive(p)) return number_value(MakeNaN());
            Value n = ToNumber(s, p);
            // The text was made by the conversion and n no longer needs it, so it is freed here; a
            // String argument is never freed.
            if (is(p, ValueType::String)) std::free(p.payload.text);
            return n;
        }
        default:
            return number_value(0);
    }
}

// Reading the payload unchecked is sound because every path of ToNumber returns a Number.
double NumberOfConverted(Machine *s, Value v) { return ToNumber(s, v).payload.number; }

Value ToInteger(Machine *s, Value v) {
    double n = NumberOf(s, v);
    if (IsNaN(n)) return number_value(0);
    // Returning n itself keeps the sign of a zero and of an infinity.
    if (n == 0 || IsInfinite(n)) return number_value(n);
    return number_value(truncate(n));
}

double IntegerOf(Machine *s, Value v) { return ToInteger(s, v).payload.number; }

Value ToInt32(Machine *s, Value v) {
    double n = NumberOf(s, v);
    if (IsNaN(n) || n == 0 || IsInfinite(n)) return number_value(0);
    double k = modulo_2_32(n);
    // The upper half of the unsigned range stands for the negatives: 4294967295 becomes -1 and
    // 2147483648 becomes -2147483648.
    return number_value(k >= 2147483648.0 ? k - 4294967296.0 : k);
}

int32_t Int32Of(Machine *s, const Value &v) {
    // The bounds lie one beyond the int32_t range and are exclusive, since truncation brings
    // -2147483648.5 back to -2147483648. NaN fails both comparisons and takes the general path.
    if (is(v, ValueType::Number) && v.payload.number > -2147483649.0 && v.payload.number < 2147483648.0)
        return static_cast<int32_t>(v.payload.number);
    return static_cast<int32_t>(NumberOf(s, ToInt32(s, v)));
}

uint32_t Uint32Of(Machine *s, const Value &v) {
    // Fractions above -1 truncate to 0, so they may take the short path too.
    if (is(v, ValueType::Number) && v.payload.number > -1.0 && v.payload.number < 4294967296.0)
        return static_cast<uint32_t>(v.payload.number);
    return static_cast<uint32_t>(NumberOf(s, ToUint32(s, v)));
}

Value ToUint32(Machine *s, Value v) {
    double n = NumberOf(s, v);
    if (IsNaN(n) || n == 0 || IsInfinite(n)) return number_value(0);
    return number_value(modulo_2_32(n));
}

Value ToUint16(Machine *s, Value v) {
    double n = NumberOf(s, v);
    if (IsNaN(n) || n == 0 || IsInfinite(n)) return number_value(0);
    // The same wrap as for 32 bits: 65537.9 gives 1 and -1 gives 65535.
    double k = std::fmod(truncate(n), 65536.0);
    if (k < 0) k += 65536.0;
    return number_value(k);
}

Value ToString(Machine *s, Value v) {
    switch (type_of(v)) {
        case ValueType::Undefined:
            return string_value(StrDup("undefined"));
        case ValueType::Null:
            return string_value(StrDup("null"));
        case ValueType::Boolean:
            return string_value(StrDup(v.payload.number == 1.0 ? "true" : "false"));
        case ValueType::String:
            return v;
        case ValueType::Number:
            return string_value(NumberToText(v.payload.number));
        case ValueType::Object: {
            Value p = ToPrimitive(s, v, HintString);
            // No primitive came of it ("Type Error" raised): stop here.
            if (!is_primitive(p)) return string_value(StrDup(""));
            // A String from the object passes through uncopied, and its text becomes the caller's.
            return ToString(s, p);
        }
        case ValueType::PendingFunction:
        case ValueType::MathFunction:
        case ValueType::NativeFunction:
            return string_value(StrDup("function"));
        default:
            return string_value(StrDup("unknown type"));
    }
}

Value *ToObject(Value *result, Machine *s, Value v) {
    // Follows one level, so the value the record holds decides the case, not the Reference.
    if (is(v, ValueType::Reference)) v = v.payload.property->value;
    switch (type_of(v)) {
        case ValueType::Undefined:
        case ValueType::Null:
            script_raise(s, "Type Error");
            *result = v;
            return result;
        case ValueType::Boolean:
        case ValueType::Number:
            *result = object_value(
                MakeWrapper(s, is(v, ValueType::Boolean) ? ObjectClass::Boolean : ObjectClass::Number, v));
            return result;
        case ValueType::String:
            *result = object_value(MakeStringWrapper(s, v.payload.text, std::strlen(v.payload.text)));
            return result;
        default:
            *result = v;
            return result;
    }
}

// Converts x before y, so methods with side effects run in that order. Two Strings compare by
// bytes, making "10" less than "9"; any other pair compares as Numbers. The -1 must be tested for
// explicitly, since it is true as a condition.
double relational_compare(Machine *s, Value x, Value y) {
    Value px = ToPrimitive(s, x, HintNumber);
    Value py = ToPrimitive(s, y, HintNumber);
    // Marks texts the conversion made. They are freed only at the end, because the comparison
    // still reads them.
    bool own_x = is(x, ValueType::Object) && is(px, ValueType::String);
    bool own_y = is(y, ValueType::Object) && is(py, ValueType::String);
    double result;
    if (is(px, ValueType::String) && is(py, ValueType::String)) {
        result = std::strcmp(px.payload.text, py.payload.text) < 0 ? 1 : 0;
    } else {
        double nx = NumberOf(s, px), ny = NumberOf(s, py);
        if (IsNaN(nx) || IsNaN(ny)) result = -1;
        else if (nx == ny) result = 0;
        else if (IsPositiveInfinity(nx)) result = 0;
        else if (IsPositiveInfinity(ny)) result = 1;
        else if (IsNegativeInfinity(ny)) result = 0;
        else if (IsNegativeInfinity(nx)) result = 1;
        else result = nx < ny ? 1 : 0;
    }
    if (own_x) std::free(px.payload.text);
    if (own_y) std::free(py.payload.text);
    return result;
}

// Each step either decides or rewrites one operand (both, for two References) towards a common
// type and goes round again. For true == "1", x becomes 1, then y becomes 1, and the third step
// compares two Numbers. If sixteen steps settle nothing, the answer is 0.
int abstract_equals(Machine *s, Value x, Value y) {
    // Texts made by conversions along the way, freed before returning.
    char *made[4] = {};
    int made_count = 0;
    // A text is kept only when an Object was converted; a String that came in as an operand
    // belongs to the caller. Freeing waits until after the loop because x or y may still point at
    // the text.
    auto keep = [&](const Value &v, const Value &from) {
        if (is(v, ValueType::String) && is(from, ValueType::Object) && made_count < 4) made[made_count++] = v.payload.text;
    };
    int result = 0;
    for (int step = 0; step < 16; step++) {
        if (x.type == y.type) {
            switch (type_of(x)) {
                case ValueType::Undefined:
                case ValueType::Null:
                    result = 1;
                    break;
                case ValueType::Boolean:
                    result = x.payload.number == y.payload.number;
                    break;
                case ValueType::String:
                    result = std::strcmp(x.payload.text, y.payload.text) == 0;
                    break;
                case ValueType::Number:
                    result = !IsNaN(x.payload.number) && !IsNaN(y.payload.number) && x.payload.number == y.payload.number;
                    break;
                case ValueType::Object:
                    result = x.payload.object == y.payload.object;
                    break;
                case ValueType::Reference:
                    // Two References are followed together and the values judged afresh, whereas
                    // strict_equals compares the records themselves.
                    x = x.payload.property->value;
                    y = y.payload.property->value;
                    continue;
                default:
                    result = 0;
                    break;
            }
            break;
        }
        if ((is(x, ValueType::Undefined) && is(y, ValueType::Null)) ||
            (is(x, ValueType::Null) && is(y, ValueType::Undefined))) {
            result = 1;
            break;
        }
        if (is(x, ValueType::Boolean)) {
            x = ToNumber(s, x);
            continue;
        }
        if (is(y, ValueType::Boolean)) {
            y = ToNumber(s, y);
            continue;
        }
        if (is(x, ValueType::String) && is(y, ValueType::Number)) {
            x = ToNumber(s, x);
            continue;
        }
        if (is(x, ValueType::Number) && is(y, ValueType::String)) {
            y = ToNumber(s, y);
            continue;
        }
        if ((is(x, ValueType::String) || is(x, ValueType::Number)) && is(y, ValueType::Object)) {
            Value p = ToPrimitive(s, y, HintNumber);
            keep(p, y);
            if (is(p, ValueType::Object)) break;  // no primitive: unequal
            y = p;
            continue;
        }
        if (is(x, ValueType::Object) && (is(y, ValueType::String) || is(y, ValueType::Number))) {
            Value p = ToPrimitive(s, x, HintNumber);
            keep(p, x);
            if (is(p, ValueType::Object)) break;
            x = p;
            continue;
        }
        if (is(x, ValueType::Reference)) {
            x = x.payload.property->value;
            continue;
        }
        if (is(y, ValueType::Reference)) {
            y = y.payload.property->value;
            continue;
        }
        // Pairs no rule covers are unequal, such as null and 0.
        result = 0;
        break;
    }
    for (int i = 0; i < made_count; i++) std::free(made[i]);
    return result;
}

int strict_equals(Value x, Value y) {
    if (x.type != y.type) return 0;
    switch (type_of(x)) {
        case ValueType::Undefined:
        case ValueType::Null:
            return 1;
        case ValueType::Boolean:
            return x.payload.number == y.payload.number;
        case ValueType::String:
            return std::strcmp(x.payload.text, y.payload.text) == 0;
        case ValueType::Number:
            return !IsNaN(x.payload.number) && !IsNaN(y.payload.number) && x.payload.number == y.payload.number;
        case ValueType::Object:
            return x.payload.object == y.payload.object;
        case ValueType::Reference:
            // Two References are equal only when they name the same record, even if separate
            // records hold equal values.
            return x.payload.property == y.payload.property;
        default:
            return 0;
    }
}

// A borrowed text is not copied, so this object must not outlive the String it was made from. The
// empty literal stands in for a null text and is never freed, as owned_ stays false.
ConvertedText::ConvertedText(Machine *s, const Value &v) : text_(nullptr), owned_(false) {
    if (is(v, ValueType::String)) {
        text_ = v.payload.text ? v.payload.text : const_cast<char *>("");
        return;
    }
    Value t = ToString(s, v);
    text_ = t.payload.text;
    owned_ = true;
}

ConvertedText::~ConvertedText() {
    if (owned_) std::free(text_);
}

char *ConvertedText::release() {
    char *t = owned_ ? text_ : StrDup(text_);
    // Leaves the object readable as an empty text and stops the destructor from freeing what the
    // caller now owns. A second call returns a fresh copy of the empty text.
    text_ = const_cast<char *>("");
    owned_ = false;
    return t;
}

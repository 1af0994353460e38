// The Number constructor and prototype.  A Number object keeps its value in
// the internal property "Value"; the prototype itself wraps 0.
//
// The formatters print as the C library's "%.<d>f" and "%#.<d>e" would in the
// "C" locale, whatever locale the host set.  Their argument must be a plain
// decimal digit count from 0 to 99 (for toPrecision: a significant-digit
// count from 1 to 100); any other argument formats as if none were given.  A
// text longer than 99 characters (toFixed of 1e300) gives the number's
// ordinary text instead.
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "builtins/builtins.h"
#include "builtins/class_shape.h"
#include "builtins/installers.h"
#include "builtins/native_guards.h"
#include "object/object.h"
#include "vm/conversions.h"

namespace {

constexpr uint32_t ConstantFlags = ReadOnly | DontEnum | DontDelete;
// The formatters' texts fit a 100-byte buffer.
constexpr int MaxFormattedLength = 99;

double argument_number(Script *s, Value *args, int argc) { return argc > 0 ? NumberOf(s, Resolved(args[0])) : 0; }

// The wrapped value of a Number `this`; "Type Error" for anything else.
bool wrapped_value(Script *s, Value self, Value *out) {
    self = Resolved(self);
    if (!IsObjectOfClass(self, ObjectClass::Number)) {
        script_raise(s, "Type Error");
        return false;
    }
    Property *p = FindInternalProperty("Value", self.payload.object);
    *out = p ? p->value : number_value(0);
    return true;
}

// The number the formatters print: the "Value" of whatever object `this` is,
// or `this` itself converted when it is not an object.
double formatted_number(Script *s, Value self) {
    self = Resolved(self);
    if (is(self, ValueType::Object)) {
        Property *p = self.payload.object ? FindInternalProperty("Value", self.payload.object) : nullptr;
        if (!p) return MakeNaN();
        return is(p->value, ValueType::Number) ? p->value.payload.number : NumberOf(s, p->value);
    }
    return NumberOf(s, self);
}

// The digit count a text names: 0 to 99 written with decimal digits only;
// -1 for any other text.
int digit_count_of(const char *text) {
    if (!*text) return -1;
    int count = 0;
    for (const char *p = text; *p; p++) {
        if (*p < '0' || *p > '9') return -1;
        count = count * 10 + (*p - '0');
        if (count > MaxFormattedLength) return -1;
    }
    return count;
}

int digit_count_argument(Script *s, Value *args, int argc) {
    if (argc == 0) return -1;
    ConvertedText text(s, Resolved(args[0]));
    return digit_count_of(text.c_str());
}

// Prints `v` in fixed or exponential notation with `precision` digits after
// the point; false when the text would not fit.
bool print_number(double v, bool exponential, int precision, char (&out)[MaxFormattedLength + 1]) {
    char wide[512];
    auto format = exponential ? std::chars_format::scientific : std::chars_format::fixed;
    auto [end, error] = std::to_chars(wide, wide + sizeof wide - 1, v, format, precision);
    if (error != std::errc()) return false;
    *end = '\0';
    size_t length = static_cast<size_t>(end - wide);
    // "%#e" keeps the point even without fraction digits.
    bool add_point = exponential && precision == 0 && !IsNaN(v) && !IsInfinite(v);
    if (length + (add_point ? 1 : 0) > static_cast<size_t>(MaxFormattedLength)) return false;
    if (add_point) {
        char *e = std::strchr(wide, 'e');
        std::memmove(e + 1, e, std::strlen(e) + 1);
        *e = '.';
    }
    std::memcpy(out, wide, std::strlen(wide) + 1);
    return true;
}

Value formatted(double v, bool exponential, int precision) {
    char text[MaxFormattedLength + 1];
    if (!print_number(v, exponential, precision, text)) return string_value(NumberToText(v));
    return string_value(StrDup(text));
}

char *hexadecimal_text(uint32_t n) {
    char text[16];
    int k = 0;
    char digits[16];
    do {
        digits[k++] = "0123456789ABCDEF"[n & 15];
        n >>= 4;
    } while (n);
    for (int i = 0; i < k; i++) text[i] = digits[k - 1 - i];
    text[k] = '\0';
    return StrDup(text);
}

char *binary_text(uint32_t n) {
    char text[40];
    int k = 0;
    char digits[40];
    do {
        digits[k++] = static_cast<char>('0' + (n & 1));
        n >>= 1;
    } while (n);
    for (int i = 0; i < k; i++) text[i] = digits[k - 1 - i];
    text[k] = '\0';
    return StrDup(text);
}

Value *NumberCall(Value *result, Script *s, Value, Value *args, int argc) {
    ArgumentTexts texts(args, argc);
    *result = number_value(argument_number(s, args, argc));
    return result;
}

Value *NumberToString(Value *result, Script *s, Value self, Value *args, int argc) {
    ArgumentTexts texts(args, argc);
    Value v;
    if (!wrapped_value(s, self, &v)) {
        *result = undefined_value();
        return result;
    }
    int radix = 10;
    if (argc > 0 && !is(args[0], ValueType::Undefined)) radix = IntFromNumber(IntegerOf(s, args[0]));
    if (radix == 16 || radix == 2) {
        // Fractions are dropped; negative numbers print as unsigned 32-bit.
        uint32_t n = static_cast<uint32_t>(IntFromNumber(IntegerOf(s, v)));
        *result = string_value(radix == 16 ? hexadecimal_text(n) : binary_text(n));
    } else {
        *result = string_value(NumberToText(NumberOf(s, v)));
    }
    return result;
}

Value *NumberValueOf(Value *result, Script *s, Value self, Value *args, int argc) {
    ArgumentTexts texts(args, argc);
    Value v;
    *result = wrapped_value(s, self, &v) ? v : undefined_value();
    return result;
}

Value *NumberToFixed(Value *result, Script *s, Value self, Value *args, int argc) {
    ArgumentTexts texts(args, argc);
    int digits = digit_count_argument(s, args, argc);
    *result = formatted(formatted_number(s, self), false, digits < 0 ? 0 : digits);
    return result;
}

Value *NumberToExponential(Value *result, Script *s, Value self, Value *args, int argc) {
    ArgumentTexts texts(args, argc);
    int digits = digit_count_argument(s, args, argc);
    *result = formatted(formatted_number(s, self), true, digits < 0 ? 6 : digits);
    return result;
}

Value *NumberToPrecision(Value *result, Script *s, Value self, Value *args, int argc) {
    ArgumentTexts texts(args, argc);
    int digits = -1;
    if (argc > 0) {
        char *text = NumberToText(NumberOf(s, Resolved(args[0])) - 1);
        digits = digit_count_of(text);
        std::free(text);
    }
    double v = formatted_number(s, self);
    *result = digits < 0 ? string_value(NumberToText(v)) : formatted(v, true, digits);
    return result;
}

}  // namespace

Value *NumberConstruct(Value *result, Script *s, Value, Value *args, int argc) {
    ArgumentTexts texts(args, argc);
    double value = argument_number(s, args, argc);
    *result = object_value(MakeWrapper(s, ObjectClass::Number, number_value(value)));
    return result;
}

ScriptObject *MakeNumberConstructor(Script *s) {
    ScriptObject *o = NewConstructorObject(s, NumberCall, NumberConstruct);
    FinishConstructorObject(s, o, 1);
    PrependProperty(s, "MAX_VALUE", number_value(std::numeric_limits<double>::max()), ConstantFlags, o);
    PrependProperty(s, "MIN_VALUE", number_value(std::numeric_limits<double>::denorm_min()), ConstantFlags, o);
    PrependProperty(s, "NaN", number_value(MakeNaN()), ConstantFlags, o);
    PrependProperty(s, "POSITIVE_INFINITY", number_value(MakePositiveInfinity()), ConstantFlags, o);
    PrependProperty(s, "NEGATIVE_INFINITY", number_value(MakeNegativeInfinity()), ConstantFlags, o);
    return o;
}

ScriptObject *MakeNumberPrototype(Script *s) {
    ScriptObject *o = NewPrototypeObject(s, ObjectClass::Number);
    PrependProperty(s, "Value", number_value(0), Internal, o);
    PrependProperty(s, "constructor", object_value(nullptr), 0, o);
    AddMethod(s, o, "toString", NumberToString);
    AddMethod(s, o, "toLocaleString", NumberToString);
    AddMethod(s, o, "valueOf", NumberValueOf);
    AddMethod(s, o, "toExponential", NumberToExponential);
    AddMethod(s, o, "toPrecision", NumberToPrecision);
    AddMethod(s, o, "toFixed", NumberToFixed);
    return o;
}

// The members of the Math object.  One-argument routines are MathFunctions
// (a double in, a double out); the others are natives that convert their
// own arguments.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "builtins/builtins.h"
#include "builtins/installers.h"
#include "builtins/native_guards.h"
#include "object/object.h"
#include "vm/conversions.h"

namespace {

// Supplies the functions and constants of the Math object and installs them through
// FillMathObject. Single-argument functions are plain double routines stored with math_value, so
// they never see a Value. The others are natives that free their String arguments through
// ArgumentTexts, convert with NumberOf or IntegerOf and write the answer into result. MathRandom
// also advances the generator kept in the Script, so its results depend on the draws made before
// it.
constexpr double Ln2 = 0.6931471805599453;
constexpr double Log10Of2 = 0.30102999566398120;
constexpr double Log2OfE = 1.4426950408889634;

// Logarithms and powers of e go through base 2.
double MathSqrt(double x) { return std::sqrt(x); }
// Zero gives minus infinity and a negative number NaN, as std::log2 does, and the factor keeps
// both. For 8 the result is 3 * 0.693147, about 2.079442.
double MathLog(double x) { return Ln2 * std::log2(x); }
double MathLog10(double x) { return Log10Of2 * std::log2(x); }
double MathExp(double x) { return std::exp2(x * Log2OfE); }
double MathCos(double x) { return std::cos(x); }
double MathAcos(double x) { return std::acos(x); }
double MathAsin(double x) { return std::asin(x); }
double MathAtan(double x) { return std::atan(x); }
double MathTan(double x) { return std::tan(x); }
double MathCeil(double x) { return std::ceil(x); }
double MathFloor(double x) { return std::floor(x); }
double MathSin(double x) { return std::sin(x); }
double MathAbs(double x) { return std::fabs(x); }

// Halves round up, except that everything from -0.5 up to 0 rounds to -0.
double MathRound(double x) {
    // Negative zero needs its own test because -0 < 0 is false; without it floor(-0 + 0.5) would
    // give +0.
    if (IsNegativeZero(x) || (x >= -0.5 && x < 0)) return -0.0;
    return std::floor(x + 0.5);
}

Value *MathPow(Value *result, Script *s, Value, Value *args, int argc) {
    ArgumentTexts texts(args, argc);
    // Any count but two gives null, and then no argument is converted.
    if (argc != 2) *result = null_value();
    else *result = number_value(std::pow(NumberOf(s, args[0]), NumberOf(s, args[1])));
    return result;
}

// The first argument is y and the second x, as in std::atan2: atan2(1, 0) is about 1.5708.
Value *MathAtan2(Value *result, Script *s, Value, Value *args, int argc) {
    ArgumentTexts texts(args, argc);
    if (argc != 2) *result = null_value();
    else *result = number_value(std::atan2(NumberOf(s, args[0]), NumberOf(s, args[1])));
    return result;
}

// The scan stops at the first NaN; ties keep the earlier value.
Value *extreme(Value *result, Script *s, Value *args, int argc, bool largest) {
    ArgumentTexts texts(args, argc);
    // The starting value is also the result when there are no arguments, so max() is minus
    // infinity.
    double best = largest ? MakeNegativeInfinity() : MakePositiveInfinity();
    for (int i = 0; i < argc; i++) {
        double d = NumberOf(s, args[i]);
        // NaN compares false with everything, so without this test it would be skipped instead of
        // becoming the result. Arguments after it are not converted.
        if (IsNaN(d)) {
            best = d;
            break;
        }
        if (largest ? d > best : d < best) best = d;
    }
    *result = number_value(best);
    return result;
}

Value *MathMax(Value *result, Script *s, Value, Value *args, int argc) { return extreme(result, s, args, argc, true); }
Value *MathMin(Value *result, Script *s, Value, Value *args, int argc) { return extreme(result, s, args, argc, false); }

// random(): [0, 1) in steps of 1/32768.  random(k): an integer in [0, k).
// random(a, b): an integer between a and b inclusive, whichever is larger.
Value *MathRandom(Value *result, Script *s, Value, Value *args, int argc) {
    ArgumentTexts texts(args, argc);
    int32_t r = next_random(s->random);  // the Script's own generator: 0 to 32767
    // The largest draw gives 32767 / 32768, so unit stays below 1.
    double unit = r / 32768.0;
    if (argc == 1) {
        int32_t k = IntFromNumber(IntegerOf(s, args[0]));
        *result = number_value(std::floor(unit * k));
    } else if (argc == 2) {
        // The bounds are held in 64 bits because hi - lo + 1 can reach 2^32, which would overflow
        // 32.
        int64_t lo = IntFromNumber(IntegerOf(s, args[0]));
        int64_t hi = IntFromNumber(IntegerOf(s, args[1]));
        // After the swap the span is at least 1, so the remainder below never divides by zero. For
        // random(5, 3) and a draw of 10, lo is 3, the span is 3 and the result is 3 + 10 % 3 = 4.
        if (hi < lo) std::swap(lo, hi);
        *result = number_value(static_cast<double>(lo + r % (hi - lo + 1)));
    } else {
        *result = number_value(unit);
    }
    return result;
}

void add(Script *s, ScriptObject *math, const char *name, Value value) { DefineProperty(s, name, value, math); }

}  // namespace

void FillMathObject(Script *s, ScriptObject *math) {
    add(s, math, "sqrt", math_value(MathSqrt));
    add(s, math, "log", math_value(MathLog));
    add(s, math, "log10", math_value(MathLog10));
    add(s, math, "exp", math_value(MathExp));
    add(s, math, "cos", math_value(MathCos));
    add(s, math, "acos", math_value(MathAcos));
    add(s, math, "asin", math_value(MathAsin));
    add(s, math, "atan", math_value(MathAtan));
    add(s, math, "tan", math_value(MathTan));
    add(s, math, "ceil", math_value(MathCeil));
    add(s, math, "floor", math_value(MathFloor));
    add(s, math, "sin", math_value(MathSin));
    add(s, math, "abs", math_value(MathAbs));
    add(s, math, "pow", native_value(MathPow));
    add(s, math, "atan2", native_value(MathAtan2));
    add(s, math, "max", native_value(MathMax));
    add(s, math, "min", native_value(MathMin));
    add(s, math, "random", native_value(MathRandom));
    add(s, math, "round", math_value(MathRound));
    add(s, math, "PI", number_value(3.141592653589793));
    add(s, math, "DEG", number_value(57.295779513082));
    add(s, math, "PHI", number_value(1.61803398874989));
    add(s, math, "E", number_value(2.718281828459045));
    add(s, math, "GAMMA", number_value(0.577215664901));
    add(s, math, "LN10", number_value(2.302585092994046));
    // LN2 and LOG2E repeat the values of Ln2 and Log2OfE above as separate literals, so a change
    // to one does not reach the other.
    add(s, math, "LN2", number_value(0.6931471805599453));
    add(s, math, "LOG2E", number_value(1.4426950408889634));
    add(s, math, "LOG10E", number_value(0.4342944819032518));
    add(s, math, "SQRT1_2", number_value(0.7071067811865476));
    add(s, math, "SQRT2", number_value(1.4142135623730951));
}

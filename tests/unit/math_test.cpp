// The Math members and the global functions isNaN, isFinite, parseFloat and
// parseInt, called directly.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "builtin_fixture.h"
#include "builtins/installers.h"
#include "vm/conversions.h"

namespace {

using Arg = std::variant<double, const char *>;

const double Nan = std::nan("");
const double Inf = HUGE_VAL;

// Builds a Math object of its own on the script that the base fixture provides, so members can be
// called without running any script code. The base has to be set up first and torn down last,
// because the object is allocated and released through that script.
class MathTest : public BuiltinTest {
protected:
    void SetUp() override {
        BuiltinTest::SetUp();
        math = AllocObject(script);
        FillMathObject(script, math);
    }
    void TearDown() override {
        ReleaseObject(script, math);
        BuiltinTest::TearDown();
    }

    // Keeps the argument order and turns each text into a script string. An empty list yields a
    // count of zero, which is how calls without arguments are tested.
    std::vector<Value> values(const std::vector<Arg> &args) {
        std::vector<Value> out;
        for (const Arg &a : args) {
            if (std::holds_alternative<double>(a)) out.push_back(number_value(std::get<double>(a)));
            else out.push_back(text(std::get<const char *>(a)));
        }
        return out;
    }

    // Calls a member of Math, or a global function; the result as text, with
    // -0 told apart from 0.
    std::string invoke(const char *name, const std::vector<Arg> &args) {
        // A name found on Math wins over a global one, and the object it came from is also passed
        // as "this".
        ScriptObject *holder = FindOwnProperty(name, math) ? math : global();
        Value f = GetValueByName(name, holder);
        Value r = null_value();
        // These members are bare functions from double to double, with no conversion of arguments.
        // A case for one of them must give a number first: a text makes std::get throw, and an
        // empty list makes at() throw.
        if (is(f, ValueType::MathFunction)) {
            r = number_value(math_of(f)(std::get<double>(args.at(0))));
        } else if (is(f, ValueType::NativeFunction)) {
            std::vector<Value> argv = values(args);
            native_of(f)(&r, script, object_value(holder), argv.data(), static_cast<int>(argv.size()));
        } else {
            // Reached for a missing name, and also for a constant such as PI, which cannot be
            // called.
            return "<no member>";
        }
        if (is(r, ValueType::Null)) return "null";
        if (is(r, ValueType::Boolean)) return r.payload.number == 1.0 ? "true" : "false";
        // ToString is reached only after this test, since -0 and 0 compare equal and the sign
        // would otherwise be easy to lose.
        if (is(r, ValueType::Number) && IsNegativeZero(r.payload.number)) return "-0";
        return take(ToString(script, r));
    }

    ScriptObject *math = nullptr;
};

// Expected values are the script's own text for a result, with at most ten significant digits, so
// the square root of 2 reads 1.414213562.
struct MathCase {
    const char *name;
    std::vector<Arg> args;
    const char *expected;
};

// Adds the parameter to the plain fixture, so the TEST_F cases below can share MathTest without
// needing one.
class MathCaseTest : public MathTest, public ::testing::WithParamInterface<MathCase> {};

TEST_P(MathCaseTest, Computes) {
    const MathCase &c = GetParam();
    EXPECT_EQ(invoke(c.name, c.args), c.expected) << c.name;
    // Wrong argument counts and NaN results are ordinary outcomes here and must not raise a script
    // error.
    EXPECT_EQ(script->error_flag, 0);
}

// pow and atan2 answer null unless they get exactly two arguments. Halves round towards positive
// infinity, so 2.5 gives 3 and -2.5 gives -2, and a negative input that rounds to zero keeps its
// sign. max and min convert texts, and a NaN among the arguments decides the result.
INSTANTIATE_TEST_SUITE_P(
    Math, MathCaseTest,
    ::testing::Values(
        MathCase{"pow", {2.0}, "null"}, MathCase{"pow", {2.0, 10.0}, "1024"},
        MathCase{"pow", {"2", "0.5"}, "1.414213562"}, MathCase{"pow", {2.0, 1.0, 1.0}, "null"},
        MathCase{"atan2", {1.0, 0.0}, "1.570796327"}, MathCase{"atan2", {0.0, -1.0}, "3.141592654"},
        MathCase{"atan2", {1.0}, "null"}, MathCase{"max", {}, "-Infinity"}, MathCase{"min", {}, "Infinity"},
        MathCase{"max", {1.0, Nan, 3.0}, "NaN"}, MathCase{"max", {1.0, "5", 3.0}, "5"},
        MathCase{"min", {3.0, 1.0, 2.0}, "1"}, MathCase{"min", {"x", "leftover"}, "NaN"},
        MathCase{"max", {-0.0, 0.0}, "-0"}, MathCase{"round", {-0.5}, "-0"}, MathCase{"round", {-0.51}, "-1"},
        MathCase{"round", {0.49999}, "0"}, MathCase{"round", {2.5}, "3"}, MathCase{"round", {-2.5}, "-2"},
        MathCase{"round", {-0.4}, "-0"}, MathCase{"round", {-0.0}, "-0"}, MathCase{"round", {Nan}, "NaN"},
        MathCase{"log", {0.0}, "-Infinity"}, MathCase{"log", {-1.0}, "NaN"},
        MathCase{"log", {2.718281828459045}, "1"}, MathCase{"log10", {1000.0}, "3"},
        MathCase{"exp", {1.0}, "2.718281828"}, MathCase{"exp", {0.0}, "1"}, MathCase{"sqrt", {-1.0}, "NaN"},
        MathCase{"sqrt", {16.0}, "4"}, MathCase{"abs", {-3.0}, "3"}, MathCase{"floor", {-1.5}, "-2"},
        MathCase{"ceil", {-1.5}, "-1"}, MathCase{"cos", {0.0}, "1"}));

// A 0x prefix beats the radix, so "0x10" with 2 is 16. Radix 4 reads "123" as 16 + 8 + 3 = 27,
// whereas 3 and 36 leave "12" decimal. A radix of 16 + 2^32 acts as 16. parseFloat stops at the x
// of "0x10" and gives 0. Without arguments isNaN and isFinite are both false.
INSTANTIATE_TEST_SUITE_P(
    Globals, MathCaseTest,
    ::testing::Values(
        MathCase{"parseInt", {"  -0x1A"}, "-26"}, MathCase{"parseInt", {"0x10", 2.0}, "16"},
        MathCase{"parseInt", {"12", 3.0}, "12"}, MathCase{"parseInt", {"101", 2.0}, "5"},
        MathCase{"parseInt", {"010"}, "10"}, MathCase{"parseInt", {"z"}, "NaN"}, MathCase{"parseInt", {}, "NaN"},
        MathCase{"parseInt", {"ff", 16.0}, "255"}, MathCase{"parseInt", {"777", 8.0}, "511"},
        MathCase{"parseInt", {"123", 4.0}, "27"}, MathCase{"parseInt", {"12", 36.0}, "12"},
        MathCase{"parseInt", {"1e3"}, "1"}, MathCase{"parseInt", {"+7"}, "7"}, MathCase{"parseInt", {"-"}, "NaN"},
        MathCase{"parseInt", {"0x"}, "NaN"}, MathCase{"parseInt", {12.9}, "12"},
        MathCase{"parseInt", {"\t\v\f\r\n 42"}, "42"}, MathCase{"parseInt", {"1F", 16.0 + 4294967296.0}, "31"},
        MathCase{"parseFloat", {"3.5e2xyz"}, "350"}, MathCase{"parseFloat", {"abc"}, "NaN"},
        MathCase{"parseFloat", {" .5"}, "0.5"}, MathCase{"parseFloat", {"-1.5e-3"}, "-0.0015"},
        MathCase{"parseFloat", {"Infinity"}, "NaN"}, MathCase{"parseFloat", {"0x10"}, "0"},
        MathCase{"parseFloat", {"1e999"}, "Infinity"}, MathCase{"parseFloat", {}, "NaN"},
        MathCase{"isNaN", {"abc"}, "true"}, MathCase{"isNaN", {}, "false"}, MathCase{"isNaN", {1.0}, "false"},
        MathCase{"isFinite", {Inf}, "false"}, MathCase{"isFinite", {Nan}, "false"},
        MathCase{"isFinite", {"12"}, "true"}, MathCase{"isFinite", {}, "false"}));

TEST_F(MathTest, ParseIntOfAnOverlongRunIsInfinite) {
    // This is 10^400, beyond the largest double of about 1.8e308, so the sum has to overflow to
    // infinity instead of wrapping. The string must outlive the call because Arg holds only a
    // pointer.
    std::string digits = "1" + std::string(400, '0');
    EXPECT_EQ(invoke("parseInt", {digits.c_str()}), "Infinity");
}

TEST_F(MathTest, RandomStaysInRange) {
    // Both bounds are inclusive. Without arguments the top is 32767/32768, about 0.99996948. A
    // single argument is paired with 0, so -4 gives -4 to 0. The widest case spans 2^32 values,
    // one more than an unsigned 32-bit integer can hold.
    struct {
        std::vector<Arg> args;
        double low, high;
        bool whole;
    } cases[] = {
        {{}, 0, 0.9999695, false},
        {{6.0}, 0, 5, true},
        {{1.0, 6.0}, 1, 6, true},
        {{6.0, 1.0}, 1, 6, true},  // bounds in either order
        {{5.0, 4.0}, 4, 5, true},  // hi = lo - 1 never divides by zero
        {{-2147483648.0, 2147483647.0}, -2147483648.0, 2147483647.0, true},
        {{0.0}, 0, 0, true},
        {{-4.0}, -4, 0, true},
    };
    for (auto &c : cases) {
        for (int i = 0; i < 300; i++) {
            std::vector<Value> argv = values(c.args);
            Value r = null_value();
            // Called directly because invoke returns text of ten significant digits, too short for
            // the 1/32768 check below.
            native_of(GetValueByName("random", math))(&r, script, object_value(math), argv.data(),
                                                     static_cast<int>(argv.size()));
            ASSERT_TRUE(is(r, ValueType::Number));
            double d = r.payload.number;
            EXPECT_GE(d, c.low);
            EXPECT_LE(d, c.high);
            // Multiplying by a power of two is exact in a double, so a value on the grid gives a
            // whole number with no rounding error.
            if (c.whole) EXPECT_EQ(d, std::floor(d));
            else EXPECT_EQ(d * 32768, std::floor(d * 32768)) << "steps of 1/32768";
        }
    }
}

TEST_F(MathTest, MembersInTheirOrder) {
    std::vector<std::string> names;
    // The list runs from the newest property to the oldest; inserting at the front restores the
    // order of creation.
    for (Property *p = math->properties; p; p = p->next) names.insert(names.begin(), p->name);
    std::string joined;
    for (auto &n : names) joined += n + " ";
    EXPECT_EQ(joined,
              "sqrt log log10 exp cos acos asin atan tan ceil floor sin abs pow atan2 max min random round "
              "PI DEG PHI E GAMMA LN10 LN2 LOG2E LOG10E SQRT1_2 SQRT2 ");
    // The constants carry no flags either, unlike those on the Number constructor.
    for (Property *p = math->properties; p; p = p->next) EXPECT_EQ(p->flags, 0u) << p->name;
    // Compared for exact equality, so the stored constant has to match this literal to the last
    // bit.
    EXPECT_EQ(GetValueByName("DEG", math).payload.number, 57.295779513082);
    EXPECT_EQ(GetValueByName("PI", math).payload.number, 3.141592653589793);
    // The type decides which branch of invoke applies: round takes one bare double, random a full
    // argument list.
    EXPECT_EQ(GetValueByName("round", math).type, TM_MATH_FUNCTION);
    EXPECT_EQ(GetValueByName("random", math).type, TM_NATIVE_FUNCTION);
}

}  // namespace

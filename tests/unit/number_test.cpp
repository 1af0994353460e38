// Boolean and Number: constructors and call forms, the wrapped "Value",
// radix conversion, and the formatters (including arguments that must never
// reach a format string).
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "builtin_fixture.h"
#include "builtins/installers.h"
#include "vm/conversions.h"

namespace {

using Arg = std::variant<double, const char *>;

// Calls the Boolean and Number built-ins directly on the base fixture's script. Values are wrapped
// by the real constructors, members are called with the wrapper as "this", and results are turned
// into text for comparison. Wrappers stay alive until TearDown, so a test may use one as often as
// it likes.
class NumberTest : public BuiltinTest {
protected:
    std::vector<Value> values(const std::vector<Arg> &args) {
        std::vector<Value> out;
        for (const Arg &a : args) {
            if (std::holds_alternative<double>(a)) out.push_back(number_value(std::get<double>(a)));
            else out.push_back(text(std::get<const char *>(a)));
        }
        return out;
    }
    // A wrapper made by a constructor and held as a variable would hold it.
    Value wrap(NativeFunction construct, Value v) {
        // The constructor is called with a null "this" and exactly one argument. Its object comes
        // back with a reference count of zero, so it is retained here as a variable would do.
        Value made = null_value();
        construct(&made, script, null_value(), &v, 1);
        RetainObject(script, made.payload.object);
        wrappers.push_back(made.payload.object);
        return made;
    }
    void TearDown() override {
        // The references go back while the script still exists; the base TearDown has to come
        // last.
        for (ScriptObject *o : wrappers) ReleaseObject(script, o);
        BuiltinTest::TearDown();
    }
    // Other types show as their type number, so an unexpected object or null fails with a readable
    // mismatch.
    std::string shown(Value v) {
        if (is(v, ValueType::String)) return take(v);
        // A boolean keeps its truth value in the number payload, as 1.0 for true.
        if (is(v, ValueType::Boolean)) return v.payload.number == 1.0 ? "true" : "false";
        if (is(v, ValueType::Number)) return take(ToString(script, v));
        return "<type " + std::to_string(v.type) + ">";
    }
    // Names and flags of an object's properties, newest first.
    static std::string listing(ScriptObject *o) {
        std::string out;
        for (Property *p = o->properties; p; p = p->next)
            out += std::string(p->name) + ":" + std::to_string(p->flags) + " ";
        return out;
    }
    // One retained reference for each entry; anything added here must have been retained first.
    std::vector<ScriptObject *> wrappers;
};

// The value is wrapped in a Number, then the member is called on it with these arguments.
struct NumberCase {
    double value;
    const char *member;
    std::vector<Arg> args;
    const char *expected;
};

// Shares the fixture with the TEST_F cases, which take no parameter.
class NumberMemberTest : public NumberTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(NumberMemberTest, Prints) {
    const NumberCase &c = GetParam();
    Value n = wrap(NumberConstruct, number_value(c.value));
    EXPECT_EQ(shown(call(n.payload.object, c.member, n, values(c.args))), c.expected)
        << c.value << "." << c.member;
    // Holds for every row, odd arguments included: a bad digit count falls back to other output
    // and never raises.
    EXPECT_EQ(script->error_flag, 0);
}

const double Nan = std::nan("");
const double Inf = HUGE_VAL;

// With radix 2 or 16 the number is first cut to 32 bits: 3.7 becomes 3, -1 becomes FFFFFFFF, 2^32
// + 10 becomes A and NaN becomes 0. Radix 8 leaves 10 as decimal "10", and without a radix the
// fraction survives.
INSTANTIATE_TEST_SUITE_P(
    Radix, NumberMemberTest,
    ::testing::Values(NumberCase{255, "toString", {16.0}, "FF"}, NumberCase{-1, "toString", {16.0}, "FFFFFFFF"},
                      NumberCase{255, "toString", {2.0}, "11111111"}, NumberCase{16, "toString", {2.0}, "10000"},
                      NumberCase{0, "toString", {2.0}, "0"},
                      NumberCase{-1, "toString", {2.0}, "11111111111111111111111111111111"},
                      NumberCase{10, "toString", {8.0}, "10"}, NumberCase{3.7, "toString", {16.0}, "3"},
                      NumberCase{1.5, "toString", {}, "1.5"}, NumberCase{4294967296.0 + 10, "toString", {16.0}, "A"},
                      NumberCase{255, "toString", {"16"}, "FF"}, NumberCase{255, "toLocaleString", {16.0}, "FF"},
                      NumberCase{1.0 / 3, "toString", {}, "0.3333333333"}, NumberCase{Nan, "toString", {16.0}, "0"},
                      NumberCase{12, "valueOf", {}, "12"}));

// Rounding works on the stored binary value: 1.005 lies just below its decimal form and gives
// 1.00, and the exact tie 2.5 goes to the even 2. toPrecision counts all digits, so 4 leaves three
// after the point, 1.235e+02. With none left the point stays, as in 1.e+02. Infinities and NaN
// come out in lower case.
INSTANTIATE_TEST_SUITE_P(
    Formatters, NumberMemberTest,
    ::testing::Values(NumberCase{3.14159, "toFixed", {2.0}, "3.14"}, NumberCase{3.14159, "toFixed", {}, "3"},
                      NumberCase{2.5, "toFixed", {0.0}, "2"}, NumberCase{1.005, "toFixed", {2.0}, "1.00"},
                      NumberCase{-1.5, "toFixed", {3.0}, "-1.500"}, NumberCase{3.14159, "toFixed", {"07"}, "3.1415900"},
                      NumberCase{123.456, "toExponential", {2.0}, "1.23e+02"},
                      NumberCase{123.456, "toExponential", {}, "1.234560e+02"},
                      NumberCase{123.456, "toExponential", {0.0}, "1.e+02"},
                      NumberCase{1e-300, "toExponential", {1.0}, "1.0e-300"},
                      NumberCase{123.456, "toPrecision", {4.0}, "1.235e+02"},
                      NumberCase{123.456, "toPrecision", {1.0}, "1.e+02"},
                      NumberCase{123.456, "toPrecision", {}, "123.456"},
                      NumberCase{Inf, "toFixed", {2.0}, "inf"}, NumberCase{-Inf, "toExponential", {}, "-inf"},
                      NumberCase{Nan, "toFixed", {}, "nan"}));

// Anything but a plain digit count from 0 to 99 formats as if no argument
// were given, and a text that would not fit 99 characters is the number's
// ordinary text.  toPrecision converts its argument to a number first, so
// '3%n' asks for 3 digits.
INSTANTIATE_TEST_SUITE_P(
    UnsafeArguments, NumberMemberTest,
    ::testing::Values(NumberCase{1, "toFixed", {"1f%n"}, "1"}, NumberCase{1, "toFixed", {"%s%s%s"}, "1"},
                      NumberCase{1, "toFixed", {"2f"}, "1"}, NumberCase{1, "toFixed", {-1.0}, "1"},
                      NumberCase{1, "toFixed", {100.0}, "1"}, NumberCase{1, "toFixed", {2.5}, "1"},
                      NumberCase{1, "toFixed", {""}, "1"}, NumberCase{1, "toFixed", {"99999999999999999999"}, "1"},
                      NumberCase{1, "toExponential", {"1e%n"}, "1.000000e+00"},
                      NumberCase{1, "toPrecision", {"3%n"}, "1.00e+00"}, NumberCase{1, "toPrecision", {0.0}, "1"},
                      NumberCase{1, "toPrecision", {101.0}, "1"}, NumberCase{1e300, "toFixed", {}, "1e+300"},
                      NumberCase{-1e300, "toFixed", {2.0}, "-1e+300"},
                      NumberCase{1.5, "toExponential", {99.0}, "1.5"}));

TEST_F(NumberTest, ConstructAndCallConvert) {
    struct {
        std::vector<Arg> args;
        // The Call form must give this same number. Text is read as far as it makes sense, so "
        // 4e2x" is 400; no argument means 0, whereas unreadable text means NaN.
        double construct_value;
    } cases[] = {{{"12"}, 12}, {{"x"}, Nan}, {{}, 0}, {{" 4e2x"}, 400}};
    ScriptObject *number = global_object("Number");
    for (auto &c : cases) {
        std::vector<Value> args = values(c.args);
        Value made = call(number, "Construct", null_value(), args);
        ASSERT_TRUE(is(made, ValueType::Object));
        ScriptObject *o = made.payload.object;
        EXPECT_EQ(class_of(o), ObjectClass::Number);
        EXPECT_EQ(o->prototype, global_object("NumberPrototype"));
        // Nothing owns the new object yet. This loop does not go through wrap, so it releases the
        // object itself further down.
        EXPECT_EQ(RefCountOf(o), 0);
        Property *value = FindOwnProperty("Value", o);
        // Stops the test before the null pointer would be followed below.
        ASSERT_NE(value, nullptr);
        EXPECT_TRUE(value->flags & Internal);
        // Compared as text because NaN is never equal to itself, while both sides print alike.
        EXPECT_EQ(take(ToString(script, value->value)), take(ToString(script, number_value(c.construct_value))));
        ReleaseObject(script, o);

        // Without construction the result is a bare number, not a wrapper object.
        Value called = call(number, "Call", null_value(), values(c.args));
        EXPECT_TRUE(is(called, ValueType::Number));
        EXPECT_EQ(shown(called), take(ToString(script, number_value(c.construct_value))));
    }
    // The prototype is itself a Number holding 0, so its members work on it directly.
    Value proto = object_value(global_object("NumberPrototype"));
    EXPECT_EQ(shown(call(proto.payload.object, "valueOf", proto)), "0");
}

TEST_F(NumberTest, BooleanWrapsAndPrints) {
    struct {
        std::vector<Arg> args;
        const char *text;
    } cases[] = {{{""}, "false"}, {{"a"}, "true"}, {{0.0}, "false"}, {{Nan}, "false"}, {{}, "false"}, {{2.0}, "true"}};
    ScriptObject *boolean = global_object("Boolean");
    for (auto &c : cases) {
        Value made = call(boolean, "Construct", null_value(), values(c.args));
        ASSERT_TRUE(is(made, ValueType::Object));
        // Held by hand because wrap passes exactly one argument, and one of these cases needs
        // none.
        RetainObject(script, made.payload.object);
        wrappers.push_back(made.payload.object);
        EXPECT_EQ(class_of(made.payload.object), ObjectClass::Boolean);
        EXPECT_EQ(shown(call(made.payload.object, "toString", made)), c.text);
        // valueOf returns a boolean and toString a text; shown gives both the same spelling, so
        // one expected value serves for the two.
        EXPECT_EQ(shown(call(made.payload.object, "valueOf", made)), c.text);
        EXPECT_EQ(shown(call(boolean, "Call", null_value(), values(c.args))), c.text);
    }
    Value proto = object_value(global_object("BooleanPrototype"));
    // The prototype wraps false and passes its own type check.
    EXPECT_EQ(shown(call(proto.payload.object, "toString", proto)), "false");
    EXPECT_EQ(script->error_flag, 0);
}

TEST_F(NumberTest, MembersCheckTheirThis) {
    struct {
        const char *prototype;
        const char *member;
        // The constructor of the other wrapper class, or nullptr to pass a bare number as "this";
        // these members must reject both.
        NativeFunction wrong_wrapper;
    } cases[] = {{"NumberPrototype", "toString", BooleanConstruct},
                 {"NumberPrototype", "valueOf", BooleanConstruct},
                 {"NumberPrototype", "toLocaleString", nullptr},
                 {"BooleanPrototype", "toString", NumberConstruct},
                 {"BooleanPrototype", "valueOf", nullptr}};
    for (auto &c : cases) {
        // A raise leaves the flag set, so without this reset an earlier case could make a later
        // one pass.
        script->error_flag = 0;
        Value self = c.wrong_wrapper ? wrap(c.wrong_wrapper, number_value(1)) : number_value(1);
        Value r = call(global_object(c.prototype), c.member, self);
        // A string result is heap text that the caller has to free, even when the call also raised
        // an error.
        if (is(r, ValueType::String)) std::free(r.payload.text);
        EXPECT_EQ(script->error_flag, 1) << c.prototype << "." << c.member;
        EXPECT_NE(last_message().find("Type Error"), std::string::npos);
    }
}

// Unlike toString and valueOf, toFixed converts whatever "this" it gets: a wrapped true counts as
// 1 and prints 1.0. The exact tie 2.25 rounds to the even digit, 2.2.
TEST_F(NumberTest, FormattersReadAnyThis) {
    Value boolean = wrap(BooleanConstruct, boolean_value(true));
    EXPECT_EQ(shown(call(global_object("NumberPrototype"), "toFixed", boolean, {number_value(1)})), "1.0");
    EXPECT_EQ(shown(call(global_object("NumberPrototype"), "toFixed", number_value(2.25), {number_value(1)})), "2.2");
    EXPECT_EQ(script->error_flag, 0);
}

TEST_F(NumberTest, FormattersIgnoreTheHostLocale) {
    // A host may switch the numeric locale; only "C"-style output is valid.
    const char *previous = std::setlocale(LC_NUMERIC, nullptr);
    // The string returned by setlocale may be overwritten by the next call, so the name is copied
    // before the locale changes.
    std::string saved = previous ? previous : "C";
    // Either locale will do, since both write a decimal comma. When both calls fail the locale is
    // unchanged, so skipping here leaves nothing to restore.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma installed";
    Value n = wrap(NumberConstruct, number_value(3.14159));
    EXPECT_EQ(shown(call(n.payload.object, "toFixed", n, {number_value(2)})), "3.14");
    EXPECT_EQ(shown(call(n.payload.object, "toExponential", n, {number_value(1)})), "3.1e+00");
    // The locale is process-wide and would otherwise leak into later tests.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST_F(NumberTest, ConstructorConstantsAndMembersInOrder) {
    // A fresh object apart from the global Number, so the test has to release it.
    ScriptObject *c = MakeNumberConstructor(script);
    // The listing starts with the newest property, so it reads in reverse order of creation. A new
    // member or a changed flag has to be reflected here.
    EXPECT_EQ(listing(c),
              "NEGATIVE_INFINITY:7 POSITIVE_INFINITY:7 NaN:7 MIN_VALUE:7 MAX_VALUE:7 length:7 prototype:7 "
              "Construct:8 Call:8 ");
    // Doubling must overflow to infinity, which shows that the value is at the top of the range.
    EXPECT_EQ(GetValueByName("MAX_VALUE", c).payload.number * 2, HUGE_VAL);
    // Halving must give zero, which holds for the smallest subnormal but not for the smallest
    // normal double, whose half is still representable. The next check rules out a plain zero.
    EXPECT_EQ(GetValueByName("MIN_VALUE", c).payload.number / 2, 0.0);
    EXPECT_GT(GetValueByName("MIN_VALUE", c).payload.number, 0.0);
    EXPECT_TRUE(IsNaN(GetValueByName("NaN", c).payload.number));
    // A return of 0 means that the constant was not deleted.
    EXPECT_EQ(DeleteProperty(script, "MAX_VALUE", c), 0);
    ReleaseObject(script, c);

    ScriptObject *p = MakeNumberPrototype(script);
    // Members on the prototype carry no flags, while the wrapped "Value" has the same flag as
    // Construct and Call above.
    EXPECT_EQ(listing(p),
              "toFixed:0 toPrecision:0 toExponential:0 valueOf:0 toLocaleString:0 toString:0 constructor:0 Value:8 ");
    EXPECT_EQ(class_of(p), ObjectClass::Number);
    ReleaseObject(script, p);

    ScriptObject *b = MakeBooleanPrototype(script);
    // The Boolean prototype follows the same pattern, with "Value" created first and therefore
    // listed last.
    EXPECT_EQ(listing(b), "valueOf:0 toString:0 constructor:0 Value:8 ");
    EXPECT_EQ(class_of(b), ObjectClass::Boolean);
    ReleaseObject(script, b);
}

}  // namespace

// Conversions and operators on Values, as tables of cases.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>

#include "api/script.h"
#include "compiler/pools.h"
#include "object/object.h"
#include "tamsel.h"
#include "vm/conversions.h"
#include "vm/opcodes.h"

namespace {

// Checks the engine's conversions and operators directly on Values, without running a script. Most
// tests walk a local table of inputs and expected results, and report the input when a row fails.
// The fixture gives every test a fresh Script compiled from empty text, which the conversion calls
// take as their context, and two helpers that turn a Value into text and text into a Value. The
// last test works on the instruction words of a Script instead and needs no fixture.
class Conversions : public ::testing::Test {
protected:
    void SetUp() override { script = tm_script_from_source(""); }
    void TearDown() override { tm_script_free(script); }

    // The result is copied into a std::string because text made by the conversion is freed when t
    // goes out of scope.
    std::string text_of(Value v) {
        ConvertedText t(script, v);
        return t.c_str();
    }
    // The Value keeps the pointer it is given, so the text has to outlive it. The cast merely
    // satisfies the parameter type; the literal must not be written to or freed.
    Value str(const char *t) { return string_value(const_cast<char *>(t)); }

    Script *script = nullptr;
};

TEST_F(Conversions, NumberToText) {
    // Text carries at most ten significant digits. 29999999994 has eleven, so it becomes
    // 2.999999999e+10, and 9999999999.5 rounds up to 1e+10. Trailing zeros go, which is why
    // 123456789012 ends in 89 before its exponent. Negative zero loses its sign.
    struct Case {
        double n;
        const char *text;
    } cases[] = {
        {0.1, "0.1"},         {1.0 / 3, "0.3333333333"}, {1234567.891, "1234567.891"}, {100, "100"},
        {-0.0, "0"},          {std::nan(""), "NaN"},     {-INFINITY, "-Infinity"},     {INFINITY, "Infinity"},
        {1e21, "1e+21"},      {-2.5, "-2.5"},            {123456789012.0, "1.23456789e+11"},
        // Whole Numbers of up to ten digits are their digits; from 1e10 on, the exponent form.
        {9999999999.0, "9999999999"}, {-9999999999.0, "-9999999999"}, {1e10, "1e+10"}, {-1e10, "-1e+10"},
        {29999999994.0, "2.999999999e+10"}, {4294967296.0, "4294967296"}, {-7, "-7"}, {9999999999.5, "1e+10"},
    };
    for (const Case &c : cases) EXPECT_EQ(text_of(number_value(c.n)), c.text) << c.n;
}

TEST_F(Conversions, TextToNumber) {
    // The longest numeric start of the text counts and the rest is ignored: "4e2x" is 400, and
    // "0x1A" stops at the x and gives 0. Empty text is 0, but a lone blank is NaN, as is text with
    // no number at its start, even "Infinity". Too large a number becomes infinite.
    struct Case {
        const char *text;
        double n;  // NaN expected when std::isnan
    } cases[] = {
        {"", 0}, {"  42  ", 42}, {"4e2x", 400}, {"x4", NAN}, {" ", NAN}, {"12px", 12}, {"0x1A", 0},
        {".5", 0.5}, {"-3.25", -3.25}, {"+7", 7}, {"1e999", INFINITY}, {"Infinity", NAN}, {"5.", 5},
    };
    for (const Case &c : cases) {
        double n = NumberOf(script, str(c.text));
        // NaN compares unequal even to itself, so EXPECT_EQ could not check these rows.
        if (std::isnan(c.n)) EXPECT_TRUE(std::isnan(n)) << c.text;
        else EXPECT_EQ(n, c.n) << c.text;
    }
    EXPECT_EQ(NumberOf(script, boolean_value(true)), 1);
    EXPECT_EQ(NumberOf(script, null_value()), 0);
    EXPECT_TRUE(std::isnan(NumberOf(script, undefined_value())));
}

TEST_F(Conversions, NumbersIgnoreTheHostLocale) {
    // Both locales write a decimal comma. Conversions that followed the host would stop at the
    // point in "1.5" and print 2.25 as "2,25". A null result means that the locale is not
    // installed and nothing changed, so the second is tried.
    const char *chosen = std::setlocale(LC_ALL, "de_DE.UTF-8");
    if (!chosen) chosen = std::setlocale(LC_ALL, "fr_FR.UTF-8");
    EXPECT_EQ(NumberOf(script, str("1.5")), 1.5);
    EXPECT_EQ(text_of(number_value(2.25)), "2.25");
    // The locale belongs to the whole process, so it is set back for the tests that follow.
    std::setlocale(LC_ALL, "C");
}

TEST_F(Conversions, IntegerConversions) {
    struct Case {
        // Fractions are cut toward zero, then the value wraps modulo 2^32 or 2^16. -3.7 becomes
        // -3, which is 4294967293 unsigned and 65533 in 16 bits. NaN and infinity give 0.
        double in, int32, uint32, uint16;
    } cases[] = {
        {4294967295.0, -1, 4294967295.0, 65535}, {2147483648.0, -2147483648.0, 2147483648.0, 0},
        {-2147483649.0, 2147483647, 2147483647, 65535}, {3.7, 3, 3, 3},
        {-3.7, -3, 4294967293.0, 65533}, {NAN, 0, 0, 0}, {INFINITY, 0, 0, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ToInt32(script, number_value(c.in)).payload.number, c.int32) << c.in;
        EXPECT_EQ(ToUint32(script, number_value(c.in)).payload.number, c.uint32) << c.in;
        EXPECT_EQ(ToUint16(script, number_value(c.in)).payload.number, c.uint16) << c.in;
    }
    EXPECT_EQ(IntegerOf(script, number_value(-2.5)), -2);
    EXPECT_EQ(IntegerOf(script, number_value(NAN)), 0);
    // 4294967297 is 2^32 + 1 and wraps to 1. 1e19 lies beyond the signed 64-bit range and gives 0
    // instead of a wrapped remainder.
    EXPECT_EQ(IntFromNumber(4294967297.0), 1);
    EXPECT_EQ(IntFromNumber(-1.9), -1);
    EXPECT_EQ(IntFromNumber(1e19), 0);
    EXPECT_EQ(IntFromNumber(NAN), 0);
}

TEST_F(Conversions, Truthiness) {
    EXPECT_FALSE(TruthOf(str("")));
    // Text is true when it is not empty; its numeric value does not matter.
    EXPECT_TRUE(TruthOf(str("0")));
    EXPECT_FALSE(TruthOf(number_value(-0.0)));
    EXPECT_FALSE(TruthOf(number_value(NAN)));
    EXPECT_TRUE(TruthOf(number_value(-1)));
    EXPECT_FALSE(TruthOf(undefined_value()));
    EXPECT_FALSE(TruthOf(null_value()));
    EXPECT_FALSE(TruthOf(native_value(nullptr)));
}

TEST_F(Conversions, RelationalCompare) {
    struct Case {
        Value x, y;
        // 1 means less, 0 not less, and -1 that the two have no order because one is NaN. Two
        // texts compare by character, so "10" is less than "9"; with a number on one side both
        // compare as numbers, and 10 is not less than 9.
        double less;
    } cases[] = {
        {str("10"), str("9"), 1},          {str("10"), number_value(9), 0},  {number_value(NAN), number_value(1), -1},
        {number_value(1), number_value(1), 0}, {number_value(-INFINITY), number_value(-1e308), 1},
        {str("ab"), str("abc"), 1},        {number_value(INFINITY), number_value(INFINITY), 0},
    };
    for (const Case &c : cases) EXPECT_EQ(relational_compare(script, c.x, c.y), c.less);
}

TEST_F(Conversions, Equality) {
    struct Case {
        Value x, y;
        // The loose comparison converts, so "1" equals 1; the strict one also needs equal types.
        // null equals undefined loosely, but not 0.
        int loose, strict;
    } cases[] = {
        {null_value(), undefined_value(), 1, 0}, {null_value(), number_value(0), 0, 0},
        {str("1"), number_value(1), 1, 0},      {str("abc"), number_value(1), 0, 0},
        {boolean_value(true), number_value(1), 1, 0}, {number_value(NAN), number_value(NAN), 0, 0},
        {number_value(0.0), number_value(-0.0), 1, 1}, {str("a"), str("a"), 1, 1},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(abstract_equals(script, c.x, c.y), c.loose);
        EXPECT_EQ(strict_equals(c.x, c.y), c.strict);
    }
    Value f = native_value(nullptr);
    EXPECT_EQ(strict_equals(f, f), 0) << "function values are never strictly equal";
}

TEST_F(Conversions, NumericHelpersWorkOnBits) {
    EXPECT_TRUE(IsNaN(MakeNaN()));
    EXPECT_TRUE(IsPositiveInfinity(MakePositiveInfinity()));
    EXPECT_TRUE(IsNegativeInfinity(MakeNegativeInfinity()));
    // NaN and infinity share the same exponent bits, so the test must look at the fraction as
    // well.
    EXPECT_FALSE(IsInfinite(MakeNaN()));
    EXPECT_TRUE(IsPositiveZero(MakeZero()));
    // -0.0 == 0.0 holds in C++, so the sign bit has to tell the two zeros apart.
    EXPECT_TRUE(IsNegativeZero(-0.0));
    EXPECT_FALSE(IsPositiveZero(-0.0));
}

TEST_F(Conversions, ConvertedTextFreesOnlyWhatItMade) {
    char *own = StrDup("kept");
    {
        ConvertedText borrowed(script, string_value(own));
        // The same pointer comes back, so a string Value is lent out and not copied.
        EXPECT_EQ(borrowed.c_str(), own);
        ConvertedText made(script, number_value(5));
        EXPECT_STREQ(made.c_str(), "5");
        // release hands the text to the caller, who must free it; the destructor then leaves it
        // alone.
        char *released = made.release();
        EXPECT_STREQ(released, "5");
        std::free(released);
    }
    EXPECT_STREQ(own, "kept");  // still alive: the borrowed text was not freed
    std::free(own);
}

TEST(Instructions, SkipInstructionStepsOverOperands) {
    Script *s = tm_script_from_source("");
    // Drops what the empty source compiled to, so that the words below start at index 0.
    s->code_length = 0;
    // BIND_PARAM has two operands, READ one and END none, so pc moves to 3, 5 and 6.
    int32_t words[] = {BIND_PARAM, 1, 2, READ, 0, END, PUSH_SCOPE, 0};
    for (int32_t w : words) emit_word(w, s);
    int pc = 0;
    EXPECT_EQ(skip_instruction(s, &pc), BIND_PARAM);
    EXPECT_EQ(pc, 3);
    EXPECT_EQ(skip_instruction(s, &pc), READ);
    EXPECT_EQ(pc, 5);
    EXPECT_EQ(skip_instruction(s, &pc), END);
    EXPECT_EQ(pc, 6);
    // -1 marks a word that is no opcode, as distinct from 0 for an opcode without operands.
    EXPECT_EQ(operand_count(0), -1);
    EXPECT_EQ(operand_count(52), -1);
    EXPECT_EQ(operand_count(120), -1);
    EXPECT_EQ(operand_count(PLACEHOLDER), 0);
    tm_script_free(s);
}

}  // namespace

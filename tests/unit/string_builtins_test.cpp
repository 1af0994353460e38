// The String constructor and the text members of the String prototype, and
// the shape of RegExp objects, called directly as natives.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "builtin_fixture.h"
#include "vm/conversions.h"

namespace {

// Fixture for calling the String and RegExp natives directly, without running a script. A test
// builds its receiver with string_object, passes it to a member through the inherited `call`, and
// compares the text that shown makes of the result. Objects made this way are released by the test
// itself.
class StringBuiltins : public BuiltinTest {
protected:
    Value string_object(const char *t) {
        Value arg = text(t), result = null_value();
        StringConstruct(&result, script, null_value(), &arg, 1);
        return result;
    }
    // Turns a result into text so that one table column can hold results of different types.
    // Numbers go through "%g", which keeps six significant digits, enough for the small codes and
    // indexes expected here.
    static std::string shown(Value v) {
        if (is(v, ValueType::Number)) {
            // Handled before printf, whose spelling of NaN (with or without a sign) differs
            // between platforms.
            if (std::isnan(v.payload.number)) return "NaN";
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%g", v.payload.number);
            return buffer;
        }
        if (is(v, ValueType::Null)) return "null";
        // The quotes keep a text apart from a number: the text 5 shows as '5', the number as 5.
        return "'" + take(v) + "'";
    }
};

Value n(double d) { return number_value(d); }
Value t(const char *s) { return string_value(StrDup(s)); }

// Each case pins an argument rule. An infinite position counts as 0, so substring(1, Infinity) has
// its ends swapped to 0 and 1 and gives 'a'. A missing argument to compare acts as an empty text.
// A negative length makes substr take the characters before the start: substr(3, -2) of "abcdef"
// gives 'bc'.
TEST_F(StringBuiltins, Members) {
    struct Case {
        const char *method;
        const char *self;
        std::vector<Value> args;
        // The result as shown spells it. Bytes above 127 differ by member: charCodeAt reads 0xE9
        // as signed (233 - 256 = -23), compare orders it after "a", and the case conversions leave
        // it alone.
        const char *expected;
    };
    // Texts in `args` are heap copies, each consumed by its one call.
    Case cases[] = {
        {"charAt", "abc", {}, "''"},
        {"charAt", "abc", {n(1)}, "'b'"},
        {"charAt", "abc", {n(-1)}, "''"},
        {"charAt", "abc", {n(3)}, "''"},
        {"charAt", "abc", {n(INFINITY)}, "'a'"},
        {"charCodeAt", "abc", {}, "NaN"},
        {"charCodeAt", "abc", {n(1)}, "98"},
        {"charCodeAt", "\xE9", {n(0)}, "-23"},
        {"charCodeAt", "abc", {n(5)}, "NaN"},
        {"compare", "b", {t("a")}, "1"},
        {"compare", "a", {t("b")}, "-1"},
        {"compare", "a", {t("a")}, "0"},
        {"compare", "a", {}, "1"},
        {"compare", "", {}, "0"},
        {"compare", "\xE9", {t("a")}, "1"},
        {"concat", "a", {t("b"), n(1)}, "'ab1'"},
        {"indexOf", "abcabc", {t("c"), n(3)}, "5"},
        {"indexOf", "abc", {t(""), n(1)}, "1"},
        {"indexOf", "abc", {t(""), n(3)}, "-1"},
        {"indexOf", "abc", {t("x")}, "-1"},
        {"indexOf", "abc", {}, "-1"},
        {"indexOf", "abc", {t("a"), n(-4)}, "0"},
        {"lastIndexOf", "abcabc", {t("bc")}, "4"},
        {"lastIndexOf", "abcabc", {t("bc"), n(4)}, "1"},
        {"lastIndexOf", "abc", {t("c"), n(3)}, "2"},
        {"lastIndexOf", "abc", {t("c"), n(99)}, "2"},
        {"lastIndexOf", "abc", {t(""), n(1)}, "2"},
        {"lastIndexOf", "abc", {t("abcd")}, "-1"},
        {"lastIndexOf", "", {t("")}, "-1"},
        {"toUpperCase", "aBc\xE9", {}, "'ABC\xE9'"},
        {"toLowerCase", "AbC\xC9", {}, "'abc\xC9'"},
        {"substring", "abcdef", {n(4), n(1)}, "'bcd'"},
        {"substring", "abc", {n(-5), n(2)}, "'ab'"},
        {"substring", "abc", {n(1), n(INFINITY)}, "'a'"},
        {"substring", "abc", {n(1)}, "'bc'"},
        {"substr", "abcdef", {n(-2)}, "'ef'"},
        {"substr", "abcdef", {n(-10), n(2)}, "'ab'"},
        {"substr", "abcdef", {n(1), n(3)}, "'bcd'"},
        {"substr", "abcdef", {n(3), n(-2)}, "'bc'"},
        {"substr", "abc", {n(9)}, "''"},
        {"toString", "x", {}, "'x'"},
        {"valueOf", "", {t("ignored")}, "''"},
    };
    for (Case &c : cases) {
        // A new receiver for each case, so nothing a member does to one can reach the next. The
        // method is looked up from this object, which also exercises its prototype link.
        Value self = string_object(c.self);
        EXPECT_EQ(shown(call(self.payload.object, c.method, self, c.args)), c.expected)
            << c.method << " on '" << c.self << "'";
        ReleaseObject(script, self.payload.object);
    }
}

TEST_F(StringBuiltins, ConstructorAndCall) {
    ScriptObject *constructor = global_object("String");
    Value ab = string_object("ab");
    EXPECT_EQ(class_of(ab.payload.object), ObjectClass::String);
    EXPECT_EQ(ab.payload.object->prototype, GetPrototypeByName(script, "StringPrototype"));
    EXPECT_EQ(GetValueByName("length", ab.payload.object).payload.number, 2);
    // Nothing holds a newly constructed object yet, so its count is zero and the test has to
    // release it.
    EXPECT_EQ(RefCountOf(ab.payload.object), 0);
    ReleaseObject(script, ab.payload.object);

    Value empty = call(constructor, "Construct", null_value());
    // Without arguments the hidden "Value" must be an empty text and not a null pointer, which
    // EXPECT_STREQ would tell apart.
    EXPECT_STREQ(FindInternalProperty("Value", empty.payload.object)->value.payload.text, "");
    ReleaseObject(script, empty.payload.object);

    EXPECT_EQ(shown(call(constructor, "Call", null_value(), {n(5)})), "'5'");
    EXPECT_EQ(shown(call(constructor, "Call", null_value())), "''");
    EXPECT_EQ(shown(call(constructor, "Call", null_value(), {t("kept"), t("dropped")})), "'kept'");
    EXPECT_EQ(shown(call(constructor, "fromCharCode", null_value(), {n(72), n(105)})), "'Hi'");
    // Only the low byte of a code is kept: 321 - 256 = 65, which is 'A'.
    EXPECT_EQ(shown(call(constructor, "fromCharCode", null_value(), {n(321)})), "'A'");
    // 256 has a low byte of zero, which ends the text, so the 66 after it is lost.
    EXPECT_EQ(shown(call(constructor, "fromCharCode", null_value(), {n(65), n(256), n(66)})), "'A'");
    EXPECT_EQ(shown(call(constructor, "fromCharCode", null_value())), "''");
}

TEST_F(StringBuiltins, ToStringNeedsAStringObject) {
    ScriptObject *prototype = GetPrototypeByName(script, "StringPrototype");
    // The prototype is accepted as a receiver and reads as an empty text. The error flag is
    // checked before the failing call below, which sets it.
    EXPECT_EQ(shown(call(prototype, "toString", object_value(prototype))), "''");
    EXPECT_EQ(script->error_flag, 0);
    // A plain number is refused as `this`: the call leaves Null and raises the error through the
    // script's flag and messages.
    EXPECT_TRUE(is(call(prototype, "toString", n(1)), ValueType::Null));
    EXPECT_EQ(script->error_flag, 1);
    EXPECT_NE(last_message().find("Type Error"), std::string::npos);
}

TEST_F(StringBuiltins, RegExpObjects) {
    Value args[2] = {t("a+"), t("gi")};
    Value r = null_value();
    RegExpConstruct(&r, script, null_value(), args, 2);
    ASSERT_TRUE(is(r, ValueType::Object));
    ScriptObject *o = r.payload.object;
    EXPECT_EQ(class_of(o), ObjectClass::RegExp);
    EXPECT_EQ(o->prototype, GetPrototypeByName(script, "RegExPrototype"));
    EXPECT_STREQ(GetValueByName("source", o).payload.text, "a+");
    EXPECT_EQ(GetValueByName("global", o).payload.number, 1);
    EXPECT_EQ(GetValueByName("ignoreCase", o).payload.number, 1);
    EXPECT_EQ(GetValueByName("multiline", o).payload.number, 0);
    EXPECT_EQ(GetValueByName("lastIndex", o).payload.number, 0);
    EXPECT_EQ(script->error_flag, 0);

    ScriptObject *constructor = global_object("RegExp");
    EXPECT_TRUE(is(call(constructor, "Call", null_value()), ValueType::Null));
    // Given an existing RegExp, Call hands back that same object, so `o` is released only once, at
    // the end. An explicit undefined for the flags counts as leaving them out.
    EXPECT_EQ(call(constructor, "Call", null_value(), {r}).payload.object, o);
    EXPECT_EQ(call(constructor, "Call", null_value(), {r, undefined_value()}).payload.object, o);
    // A text source makes a separate object, which needs its own release.
    Value fresh = call(constructor, "Call", null_value(), {t("a"), t("g")});
    EXPECT_NE(fresh.payload.object, o);
    EXPECT_EQ(class_of(fresh.payload.object), ObjectClass::RegExp);
    ReleaseObject(script, fresh.payload.object);
    ReleaseObject(script, o);

    // One unknown flag and one repeated flag; both are refused.
    for (const char *flags : {"x", "gg"}) {
        // A Script for each round starts with a clear error flag, and message 0 is then the one
        // this constructor call raised.
        Script *s = tm_script_from_source("");
        Value bad[2] = {t("a"), t(flags)};
        Value made = null_value();
        RegExpConstruct(&made, s, null_value(), bad, 2);
        EXPECT_EQ(s->error_flag, 1) << flags;
        EXPECT_NE(std::string(tm_get_msg(s, 0)).find("Syntax Error"), std::string::npos) << flags;
        // Raising the error doesn't stop construction, so the caller still gets an object and must
        // release it while its Script exists.
        EXPECT_EQ(class_of(made.payload.object), ObjectClass::RegExp) << "still made";
        ReleaseObject(s, made.payload.object);
        tm_script_free(s);
    }
}

}  // namespace

// Regular expressions on PCRE2: how many matcher calls a search costs, who
// frees compiled patterns, and the messages that end a run (bad flags and
// patterns, runaway matches, results past the text limit, a wrong `this`).
//
// The unit-test binary is linked with PCRE2's match and free wrapped (see
// tests/CMakeLists.txt), so the tests count the calls the library makes.
#include <gtest/gtest.h>

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <functional>
#include <string>

#include "builtin_fixture.h"

extern "C" {
int __real_pcre2_match_8(const pcre2_code_8 *, PCRE2_SPTR8, PCRE2_SIZE, PCRE2_SIZE, uint32_t, pcre2_match_data_8 *,
                         pcre2_match_context_8 *);
void __real_pcre2_code_free_8(pcre2_code_8 *);
}

namespace {
int match_calls = 0;
int patterns_freed = 0;
}  // namespace

extern "C" int __wrap_pcre2_match_8(const pcre2_code_8 *code, PCRE2_SPTR8 subject, PCRE2_SIZE length,
                                    PCRE2_SIZE offset, uint32_t options, pcre2_match_data_8 *data,
                                    pcre2_match_context_8 *context) {
    match_calls++;
    return __real_pcre2_match_8(code, subject, length, offset, options, data, context);
}

extern "C" void __wrap_pcre2_code_free_8(pcre2_code_8 *code) {
    if (code) patterns_freed++;
    __real_pcre2_code_free_8(code);
}

namespace {

class Patterns : public BuiltinTest {
protected:
    Value regexp(const char *source, const char *flags = "") {
        Value args[2] = {text(source), text(flags)}, result = null_value();
        RegExpConstruct(&result, script, null_value(), args, 2);
        return result;
    }
    Value string_object(const std::string &t) {
        Value arg = text(t.c_str()), result = null_value();
        StringConstruct(&result, script, null_value(), &arg, 1);
        return result;
    }
};

// A search that finds nothing searches the subject once, whatever its
// length, for every member that looks for a first match.
TEST_F(Patterns, AFailedSearchIsOneMatcherCall) {
    const std::string megabyte(1 << 20, 'a');
    Value subject = string_object(megabyte);
    Value x = regexp("x"), global_x = regexp("x", "g");
    ScriptObject *string_prototype = GetPrototypeByName(script, "StringPrototype");
    ScriptObject *regexp_prototype = GetPrototypeByName(script, "RegExPrototype");
    struct Case {
        const char *name;
        std::function<Value()> call;
    } cases[] = {
        {"search", [&] { return call(string_prototype, "search", subject, {x}); }},
        {"match", [&] { return call(string_prototype, "match", subject, {global_x}); }},
        {"match text", [&] { return call(string_prototype, "match", subject, {text("x")}); }},
        {"replace", [&] { return call(string_prototype, "replace", subject, {global_x, text("y")}); }},
        {"split", [&] { return call(string_prototype, "split", subject, {x}); }},
        {"exec", [&] { return call(regexp_prototype, "exec", x, {text(megabyte.c_str())}); }},
        {"test", [&] { return call(regexp_prototype, "test", global_x, {text(megabyte.c_str())}); }},
    };
    for (const Case &c : cases) {
        match_calls = 0;
        Value result = c.call();
        EXPECT_EQ(match_calls, 1) << c.name;
        ReleaseValue(script, result);
    }
    // \G ties a match to where the search starts: later offsets are tried one by one.
    Value tied = regexp("\\Gb");
    match_calls = 0;
    Value found = call(regexp_prototype, "exec", tied, {text("ab")});
    EXPECT_EQ(match_calls, 2);
    ASSERT_TRUE(is(found, ValueType::Object));
    EXPECT_EQ(GetValueByName("index", found.payload.object).payload.number, 1);
    ReleaseValue(script, found);
    EXPECT_EQ(script->error_flag, 0);
    for (Value v : {subject, x, global_x, tied}) ReleaseValue(script, v);
}

// Compiled patterns are freed by PCRE2's own release: a RegExp object's with
// the object, a literal's with the Script, a text pattern's after its call.
TEST_F(Patterns, CompiledPatternsAreFreedByPcre2) {
    patterns_freed = 0;
    Value r = regexp("a+", "g");
    EXPECT_EQ(patterns_freed, 0);
    ReleaseValue(script, r);
    EXPECT_EQ(patterns_freed, 1);

    Value subject = string_object("abc");
    Value found = call(GetPrototypeByName(script, "StringPrototype"), "search", subject, {text("b")});
    EXPECT_EQ(found.payload.number, 1);
    EXPECT_EQ(patterns_freed, 2);
    ReleaseValue(script, subject);

    // The third is held by an object that holds itself, which only the
    // Script's end frees.
    Script *s = tm_script_from_source(
        "var r = /a/; var t = /b/g; var o = new Object(); o.self = o; o.r = new RegExp('c'); o = null;");
    tm_script_exec(s);
    EXPECT_EQ(patterns_freed, 2);
    tm_script_free(s);
    EXPECT_EQ(patterns_freed, 5);

    // A pattern PCRE2 refused leaves "Match" empty: nothing to free, nothing found.
    Value broken = regexp("(");
    EXPECT_EQ(script->error_flag, 1);
    script->error_flag = 0;
    Value none = call(GetPrototypeByName(script, "RegExPrototype"), "exec", broken, {text("(")});
    EXPECT_TRUE(is(none, ValueType::Null));
    ReleaseValue(script, broken);
    EXPECT_EQ(patterns_freed, 5);
}

struct MessageCase {
    const char *source;
    const char *message;  // the last message, after its line number
};

// Each case ends its run with the message (raised, so counted as no error).
const MessageCase message_cases[] = {
    {"var r = new RegExp('a', 'xgy');", "Exception raised:  Syntax Error"},
    {"var r = new RegExp('a', 'gig');", "Exception raised:  Syntax Error"},
    {"var r = new RegExp('a(');", "Exception raised:  RegExp compilation failed at offset 2: missing closing "
                                  "parenthesis\n"},
    {"var m = 'abc'.match('[b');", "Exception raised:  RegExp compilation failed at offset 2: missing "
                                   "terminating ] for character class\n"},
    {"var n = 'abc'.search('?');", "Exception raised:  RegExp compilation failed at offset 0: quantifier does "
                                   "not follow a repeatable item\n"},
    {"var s = 'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaac'; var r = /(a+)+$/; var t = r.test(s);",
     "Exception raised:  RegExp matching failed: match limit exceeded"},
    {"var p = RegExp.prototype; var t = p.test('a');", "Exception raised:  Type Error"},
    {"var o = new Object(); o.exec = RegExp.prototype.exec; var t = o.exec('a');",
     "Exception raised:  Type Error"},
    {"var o = new Object(); o.f = RegExp.prototype.toString; var t = o.f();", "Exception raised:  Type Error"},
    {"var o = new Object(); o.match = String.prototype.match; var t = o.match(/a/);",
     "Exception raised:  Type Error"},
    {"var o = new Object(); o.search = String.prototype.search; var t = o.search('a');",
     "Exception raised:  Type Error"},
    // Results past the text limit (64 MiB): a replacement, a "$" expansion,
    // the pieces and groups of a split and of a global match.
    {"var s = 'x'; var i; for (i = 0; i < 25; i++) s = s + s; var t = s.replace('x', s + 'xx');",
     "Exception raised:  Range Error"},
    {"var s = 'x'; var r = '$&'; var i; for (i = 0; i < 15; i++) s = s + s; for (i = 0; i < 12; i++) r = r + r; "
     "var t = s.replace(/x+/, r);",
     "Exception raised:  Range Error"},
    {"var s = 'x'; var i; for (i = 0; i < 14; i++) s = s + s; var t = s.split(/(?=(x*))/);",
     "Exception raised:  Range Error"},
    {"var s = 'x'; var i; for (i = 0; i < 14; i++) s = s + s; var t = s.match(/(?=(x*))/g);",
     "Exception raised:  Range Error"},
};

class RunEndsWithMessage : public ::testing::TestWithParam<MessageCase> {};

TEST_P(RunEndsWithMessage, AndNothingAfterIt) {
    std::string source = std::string(GetParam().source) + "\nvar after = 1;";
    Script *s = tm_script_from_source(source.c_str());
    ASSERT_EQ(tm_get_errcount(s), 0) << tm_get_msg(s, 0);
    tm_script_exec(s);
    ASSERT_GT(tm_get_msgcount(s), 0);
    std::string last = tm_get_msg(s, tm_get_msgcount(s) - 1);
    EXPECT_EQ(last.substr(last.find(": ") + 2), GetParam().message);
    EXPECT_EQ(tm_get_errcount(s), 0);
    EXPECT_FALSE(is(GetValueByName("after", &s->global_record.object), ValueType::Number));
    tm_script_free(s);
}

INSTANTIATE_TEST_SUITE_P(Cases, RunEndsWithMessage, ::testing::ValuesIn(message_cases),
                         [](const auto &info) { return "case" + std::to_string(info.index); });

}  // namespace

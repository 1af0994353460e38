// What a host learns when something goes wrong, through the public header:
// the line of the failing instruction, the token of a syntax error, errors
// recorded once, and recovering from a failed run.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "tamsel.h"

namespace {

std::string printed;
// Appends, so output from several prints or runs adds up until the next Session clears it.
void capture(const char *text) { printed += text; }

// Copies each message into a string of its own, so the list can still be compared after the Script
// records more or is freed.
std::vector<std::string> messages_of(Script *s) {
    std::vector<std::string> out;
    for (int i = 0; i < tm_get_msgcount(s); i++) out.push_back(tm_get_msg(s, i));
    return out;
}

// Owns one Script from compile to free. The captured output is shared by all Sessions, and
// constructing one empties it, so a test must check what a first Session printed before it makes a
// second.
struct Session {
    Script *script;
    explicit Session(const char *source, const char *name = nullptr) {
        script = tm_script_from_source_named(source, name);
        tm_set_output_handler(script, capture);
        printed.clear();
    }
    ~Session() { tm_script_free(script); }
    // Runs the top level once and returns every message the Script holds by then, including those
    // from compiling or from earlier runs, not just the new ones.
    std::vector<std::string> exec() {
        Value r = tm_script_exec(script);
        if (r.type == TM_STRING) tm_free(r.payload.text);
        return messages_of(script);
    }
};

// A source and the full message expected from it, line number included. It serves both the
// run-time cases below and the syntax errors further down.
struct LineCase {
    const char *source;
    const char *message;
};

// Each failing instruction sits on a line of its own; none on the last one.
const LineCase line_cases[] = {
    {"x = 1;\nundefinedFunction();\nprint 'not reached';\n", "2: Call failed for member function undefinedFunction"},
    {"function f(o) {\n  var a = 1;\n  return o.m();\n}\nf(null);\nprint 'x';", "3: CallMember called for non Reference"},
    {"a = [1];\nb = 2;\nc = a[-1];\nprint 'x';", "3: Exception raised:  Range Error in Array index"},
    // A comparator's error names the comparator's line, not the sort's.
    {"function cmp(a, b) {\n  return a.x.y();\n}\nl = [2, 1];\nl.sort(cmp);\nprint 'x';", "2: CallMember called for non Reference"},
    // An error after a nested run ended names the caller's line again.
    {"function cmp(a, b) { return a - b; }\nl = [2, 1];\nl.sort(cmp);\nn = 5;\nn();\nprint 'x';", "5: Call failed for member function n"},
    // An eval text counts its own lines.
    {"x = 1;\ny = 2;\neval('y = 1;\\nz = nothing();');\nprint 'x';", "2: Call failed for member function nothing"},
    // Several statements on one line, split across lines, in a body.
    {"function g() {\n  x = 1; y = 2;\n  z = x +\n    q();\n}\ng();", "4: Call failed for member function q"},
};

class FailingLine : public ::testing::TestWithParam<LineCase> {};

// The source must compile cleanly first, so that the message found afterwards comes from the run.
// Only the last message is compared, and the empty output shows that the print placed after the
// failing line in most cases was never reached.
TEST_P(FailingLine, IsTheLineOfTheInstruction) {
    Session run(GetParam().source);
    ASSERT_EQ(tm_get_errcount(run.script), 0) << tm_get_msg(run.script, 0);
    std::vector<std::string> messages = run.exec();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), GetParam().message);
    EXPECT_EQ(printed, "");
}

INSTANTIATE_TEST_SUITE_P(Cases, FailingLine, ::testing::ValuesIn(line_cases));

TEST(Diagnostics, AFunctionMadeAtRunTimeCountsItsBodysLines) {
    Session run("f = new Function('a', 'x = 1;\\nreturn a.b.c();');\ny = 1;\nf(2);\nprint 'x';");
    EXPECT_EQ(run.exec(), std::vector<std::string>{"2: CallMember called for non Reference"});
}

TEST(Diagnostics, AFailedConversionIsRecordedOnce) {
    Session run("o = new Object();\no.toString = o.valueOf;\nv = '' + o;\nw = o < 1;");
    EXPECT_EQ(run.exec(), std::vector<std::string>{"3: Exception raised:  Type Error"});
    EXPECT_EQ(tm_get_errcount(run.script), 0);
    EXPECT_EQ(tm_has_failed(run.script), 1);
}

TEST(Diagnostics, SyntaxErrorsNameTheToken) {
    const LineCase cases[] = {
        {"x = 1;\ny = (2;", "2: syntax error ';'"},
        {"x = 1\n", "2: syntax error end of input"},
        {"if (a) {\n  x = 'text' 'more';\n}", "2: syntax error \"more\""},
        {"x = 12 13;", "1: syntax error '13'"},
        {"x = a b;", "1: syntax error 'b'"},
        {"x = 1 === ;", "1: syntax error ';'"},
        {"x = 1 and;", "1: syntax error ';'"},
        {"x = y ===== z;", "1: syntax error '=='"},
        {"x = @;", "1: syntax error '@'"},
        {"var var;", "1: syntax error 'var'"},
    };
    for (const LineCase &c : cases) {
        // A source that does not compile still yields a Script, which carries the messages and has
        // to be freed like any other.
        Script *s = tm_script_from_source(c.source);
        ASSERT_GE(tm_get_msgcount(s), 1) << c.source;
        EXPECT_STREQ(tm_get_msg(s, 0), c.message) << c.source;
        EXPECT_EQ(tm_has_failed(s), 1);
        tm_script_free(s);
    }
}

// Of the 100 letters the message keeps the first 40, then three dots and the closing quote.
TEST(Diagnostics, ALongStringTokenIsCut) {
    std::string source = "x = 1 '" + std::string(100, 'a') + "';";
    Script *s = tm_script_from_source(source.c_str());
    EXPECT_EQ(std::string(tm_get_msg(s, 0)), "1: syntax error \"" + std::string(40, 'a') + "...\"");
    tm_script_free(s);
}

TEST(Diagnostics, ScriptsCarryTheirNames) {
    Script *named = tm_script_from_source_named("x = 1;", "job.js");
    Script *unnamed = tm_script_from_source("x = 1;");
    EXPECT_STREQ(tm_get_name(named), "job.js");
    EXPECT_STREQ(tm_get_name(unnamed), "");
    EXPECT_STREQ(tm_get_name(nullptr), "");
    // The messages themselves do not name the script.
    tm_eval(named, "y = ;");
    EXPECT_STREQ(tm_get_msg(named, 0), "1: syntax error ';'");
    tm_script_free(named);
    tm_script_free(unnamed);
    // Compares the version the library reports with the one in the header this test was built
    // with.
    EXPECT_STREQ(tm_version(), TAMSEL_VERSION);
}

TEST(Diagnostics, AFileScriptIsNamedByItsPath) {
    // A writable array, since mkstemp replaces the six X characters in place; the name expected
    // below is the path after that change.
    char path[] = "/tmp/tamsel_named_XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "x = 1;\n", 7), 7);
    close(fd);
    Script *s = tm_script_from_file(path);
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(tm_get_name(s), path);
    tm_script_free(s);
    unlink(path);
}

// A syntax error inside eval or new Function does not stop the calling script: "after" is still
// printed behind the error count. The second Session clears the output, so the last check sees
// only the Function report.
TEST(Diagnostics, AFailedEvalReportsThroughTheOutputHandler) {
    Session run("x = eval('y = ;');\nprint 'after';");
    EXPECT_EQ(run.exec(), std::vector<std::string>{"1: syntax error ';'"});
    EXPECT_EQ(printed, "\r\n\t1 Eval Error(s) found!\r\nafter");
    Session function("f = new Function('return +;');\nprint 'after';");
    function.exec();
    EXPECT_EQ(printed, "\r\n\t1 Function Error(s) found!\r\nafter");
}

// ---- recovering from a failed run --------------------------------------------

TEST(Recovery, AHostClearsAFailedCallAndCallsAgain) {
    Session run("function broken() { return missing(); }\nfunction works(a) { return a * 2; }");
    ASSERT_EQ(tm_get_errcount(run.script), 0);
    Value result{};
    tm_call_by_name(run.script, "broken", nullptr, 0, &result);
    EXPECT_EQ(tm_has_failed(run.script), 1);
    Value arg = tm_number(21);
    // Without clearing, the Script stays stopped, as it always did.
    tm_call_by_name(run.script, "works", &arg, 1, &result);
    // The refused call overwrites the result with null, so a host can't mistake a value from an
    // earlier call for a new one.
    EXPECT_EQ(result.type, TM_NULL);
    tm_clear_error(run.script);
    EXPECT_EQ(tm_has_failed(run.script), 0);
    tm_call_by_name(run.script, "works", &arg, 1, &result);
    ASSERT_EQ(result.type, TM_NUMBER);
    EXPECT_EQ(result.payload.number, 42);
    // The message of the failed call stays.
    EXPECT_EQ(messages_of(run.script), std::vector<std::string>{"1: Call failed for member function missing"});
    // A top level that failed runs again from its start.
    Session top("n = n + 1;\nif (n == 1) x = missing();\nprint n;");
    top.exec();
    EXPECT_EQ(tm_has_failed(top.script), 1);
    tm_clear_error(top.script);
    top.exec();
    // Globals survive the failure. The first run raises n to 1 and stops at missing() before
    // printing; the second starts at the top, makes n 2, skips the failing call and prints it.
    EXPECT_EQ(printed, "2");
}

// Clearing lifts only a failed run, not a failed compile: even f, which is complete before the
// faulty line, can't be called. The last two calls show that a null Script is accepted.
TEST(Recovery, AScriptThatFailedToCompileStaysStopped) {
    Session run("function f() { return 1; }\nx = ;");
    EXPECT_EQ(tm_has_failed(run.script), 1);
    tm_clear_error(run.script);
    EXPECT_EQ(tm_has_failed(run.script), 1);
    Value result{};
    tm_call_by_name(run.script, "f", nullptr, 0, &result);
    EXPECT_EQ(result.type, TM_NULL);
    EXPECT_EQ(tm_has_failed(nullptr), 0);
    tm_clear_error(nullptr);
}

// Reached from the host function through the Script's user data pointer, so it must outlive the
// runs that use it.
struct HostState {
    int calls = 0;
    const char *refusal = nullptr;
};

// Counts its calls in the host's state and refuses negative numbers.
Value *checked(Script *s, Value, Value *args, int argc, Value *result) {
    HostState *state = static_cast<HostState *>(tm_get_user_data(s));
    state->calls++;
    // String arguments belong to the host function, so it frees them whatever happens next. The
    // checks below read only the type and the number, never the freed text.
    for (int i = 0; i < argc; i++)
        if (args[i].type == TM_STRING) tm_free(args[i].payload.text);
    if (argc < 1 || args[0].type != TM_NUMBER || args[0].payload.number < 0) {
        tm_raise(s, state->refusal);
        // Clearing from inside the run is refused: the run stops first.
        tm_clear_error(s);
        // The result is left as it came in, since the raised error ends the run before the script
        // could use it.
        return result;
    }
    *result = tm_number(args[0].payload.number + 1);
    return result;
}

TEST(Recovery, AHostFunctionRaisesAnErrorThatEndsTheRun) {
    HostState state;
    state.refusal = "negative input";
    Session run("a = checked(1);\nprint a;\nb = checked(-1);\nprint 'not reached';");
    // Must come before the run, because the host function uses the state pointer without checking
    // it.
    tm_set_user_data(run.script, &state);
    EXPECT_EQ(tm_get_user_data(run.script), &state);
    tm_add_global_property(run.script, "checked", tm_host_function(checked));
    EXPECT_EQ(run.exec(), std::vector<std::string>{"3: Exception raised:  negative input"});
    EXPECT_EQ(printed, "2");
    EXPECT_EQ(state.calls, 2);
    EXPECT_EQ(tm_has_failed(run.script), 1);
    EXPECT_EQ(tm_get_errcount(run.script), 0);
    tm_raise(nullptr, "ignored");
    EXPECT_EQ(tm_get_user_data(nullptr), nullptr);
}

// One buffer supplies both names and is overwritten after each use. Had the properties kept the
// pointer, both lookups in show would miss; with copies, 7 and "x" join to "7x".
TEST(Properties, AddedNamesAreCopied) {
    Session run("function show() { print o['0'] + o.label; }");
    ScriptObject *o = tm_construct_object(run.script);
    char name[8];
    std::strcpy(name, "0");
    tm_add_property(run.script, o, name, tm_number(7));
    std::strcpy(name, "label");
    Value label{};
    tm_write_str("x", &label);
    tm_add_property(run.script, o, name, label);
    std::strcpy(name, "zzzzz");  // the host's buffer changes; the properties keep their names
    // Hands the object over to the script's global, so the test doesn't free it itself.
    tm_add_global_property(run.script, "o", tm_object(o));
    Value result{};
    tm_call_by_name(run.script, "show", nullptr, 0, &result);
    EXPECT_EQ(printed, "7x");
}

}  // namespace

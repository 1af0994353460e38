// Running scripts through the public interface: calls by name, instruction
// budgets and resumption, and the input and output hooks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tamsel.h"

namespace {

// Tests compile a source into the fixture's Script, drive it with calls by name or top-level runs,
// and check the returned Value, the messages and the printed text. Host handlers are plain
// function pointers without a context argument, so what they write and read lives at namespace
// scope: `printed` collects output and is cleared before each test, while the input queue is
// filled by the test that reads. A Script must be compiled before it is called, and the fixture
// frees the one it still holds at the end.
std::string printed;
void capture(const char *text) { printed += text; }

std::vector<const char *> input_lines;
size_t input_next = 0;
// A null line marks the end of input. The const_cast only fits the handler's signature: the queued
// lines are string literals, so they must be neither written nor freed.
void supply(char **line) { *line = input_next < input_lines.size() ? const_cast<char *>(input_lines[input_next++]) : nullptr; }

class Running : public ::testing::Test {
protected:
    void SetUp() override { printed.clear(); }
    // This also runs after a failed ASSERT; a test that compiled nothing leaves a null pointer,
    // which tm_script_free accepts.
    void TearDown() override { tm_script_free(script); }

    // Overwrites `script` without freeing it, so a test that compiles a second time has to free
    // the first Script itself.
    void compile(const char *source) {
        script = tm_script_from_source(source);
        ASSERT_NE(script, nullptr);
        ASSERT_EQ(tm_get_errcount(script), 0) << tm_get_msg(script, 0);
        tm_set_output_handler(script, capture);
    }
    // The result starts as TM_UNDEFINED so that a TM_NULL seen by a test was really written by the
    // call. String arguments pass to the engine and are not freed here; a string result belongs to
    // the caller, who releases it with tm_free.
    Value call(const char *name, std::vector<Value> args = {}) {
        Value result;
        result.type = TM_UNDEFINED;
        tm_call_by_name(script, name, args.empty() ? nullptr : args.data(), static_cast<int>(args.size()), &result);
        return result;
    }
    static Value text(const char *t) {
        Value v{};
        tm_write_str(t, &v);
        return v;
    }
    std::string last_message() {
        int n = tm_get_msgcount(script);
        return n ? tm_get_msg(script, n - 1) : "";
    }

    Script *script = nullptr;
};

TEST_F(Running, CallByNameWorksBeforeTheTopLevelRan) {
    compile("function add(a, b) { return a + b; } print('top level ran');");
    // Compiling alone makes the function callable: 2 + 3 gives 5 while `printed` stays empty,
    // because the top-level print has not run.
    Value r = call("add", {tm_number(2), tm_number(3)});
    ASSERT_EQ(r.type, TM_NUMBER);
    EXPECT_EQ(r.payload.number, 5);
    EXPECT_EQ(printed, "");
}

TEST_F(Running, CallByNameTakesOverStringArgumentsAndHandsBackStrings) {
    compile("function greet(who, n) { return 'hi ' + who + n + arguments.length; }");
    Value r = call("greet", {text("bob"), text("!")});
    ASSERT_EQ(r.type, TM_STRING);
    EXPECT_STREQ(r.payload.text, "hi bob!2");
    tm_free(r.payload.text);
}

TEST_F(Running, CallByNameOfAMissingNameRunsNothingAndSaysSo) {
    compile("function f() { print('ran'); }");
    Value r = call("nothing_here", {text("dropped")});
    EXPECT_EQ(r.type, TM_NULL);
    EXPECT_EQ(printed, "");
    EXPECT_EQ(last_message(), "1: no function named nothing_here");
    // A note, not an error: the Script goes on.
    EXPECT_EQ(tm_get_errcount(script), 0);
    EXPECT_EQ(tm_has_failed(script), 0);
}

TEST_F(Running, CallByNameOfANonFunctionIsAnError) {
    compile("var n = 5;");
    // The top level has not run, so n does not hold 5 yet, but its name is known. That makes this
    // a counted error, unlike a missing name, which only leaves a note.
    EXPECT_EQ(call("n").type, TM_NULL);
    EXPECT_EQ(tm_get_errcount(script), 1);
    EXPECT_NE(last_message().find("Call failed for function"), std::string::npos);
}

TEST_F(Running, ObjectResultsAreHandedToTheHost) {
    compile("var kept; function fresh() { return {v: 7}; } function held() { kept = {v: 8}; return kept; }");
    for (int i = 0; i < 3; i++) {
        Value r = call("fresh");
        ASSERT_EQ(r.type, TM_OBJECT);
        EXPECT_EQ(tm_get_property_data(tm_get_property(r.payload.object, "v")).payload.number, 7);
        // Nothing in the script holds it: the host's reference, count 0.
        EXPECT_EQ(tm_get_property_data(tm_get_property(r.payload.object, "#RefCount")).payload.number, 0);
        tm_free_object(script, r.payload.object);
    }
    // This object is not freed by the test: the global `kept` holds the one counted reference, so
    // it stays the script's.
    Value r = call("held");
    ASSERT_EQ(r.type, TM_OBJECT);
    EXPECT_EQ(tm_get_property_data(tm_get_property(r.payload.object, "#RefCount")).payload.number, 1)
        << "held by `kept` only";
}

TEST_F(Running, ARunStoppedByAnErrorHandsOutOnlyWhatSurvivesIt) {
    // The last expression statement's value was held only by the block the
    // error left behind: it goes with the block, and the result is null.
    compile("{ var b = [1]; b; b.f(); }");
    EXPECT_EQ(tm_script_exec(script).type, TM_NULL);
    // Freed by hand because the next compile overwrites the pointer.
    tm_script_free(script);
    // Held by a global, it is handed out alive.
    compile("var b = [1, 2]; b; b.f();");
    Value r = tm_script_exec(script);
    ASSERT_EQ(r.type, TM_OBJECT);
    EXPECT_EQ(tm_get_property_data(tm_get_property(r.payload.object, "length")).payload.number, 2);
}

TEST_F(Running, NothingRunsAfterAnError) {
    compile("function boom() { var n = 1; n(); } function later() { print('ran'); return 1; }");
    // Calling the number n raises the one error. It sticks to the Script: the later call and the
    // top-level run both return null without executing anything.
    call("boom");
    EXPECT_EQ(tm_get_errcount(script), 1);
    EXPECT_EQ(call("later").type, TM_NULL);
    EXPECT_EQ(tm_script_exec(script).type, TM_NULL);
    EXPECT_EQ(printed, "");
}

TEST_F(Running, ExitEndsTheRunButNotTheScript) {
    compile("function stop() { print('a'); exit; print('b'); } function go() { return 3; }");
    EXPECT_EQ(call("stop").type, TM_NULL);
    // An exit is not remembered as an error is: the next call runs normally and returns 3.
    EXPECT_EQ(call("go").payload.number, 3);
    EXPECT_EQ(printed, "a");
    EXPECT_EQ(tm_get_errcount(script), 0);
}

// Puts possible stops inside a constructor, a prototype method, a switch, a for-in and a with. The
// sum goes 0, 1 (i = 2), 7 (i = 3 adds 6), 8 (i = 5). For i = 1 and 4 the continue skips the rest
// of the loop body, so nothing is printed. The last statement makes the run's result a number.
const char *budget_program =
    "function Item(v) { this.v = v; }"
    "Item.prototype.twice = function () { return this.v * 2; };"
    "var sum = 0;"
    "for (var i = 0; i < 6; i++) {"
    "  var it = new Item(i);"
    "  switch (i % 3) { case 0: sum += it.twice(); break; case 1: continue; default: sum += 1; }"
    "  for (var k in {a: 1, b: 2}) print(k);"
    "  with (it) print(v);"
    "}"
    "print(' ' + sum);"
    "x = sum;";

TEST_F(Running, BudgetedRunsResumeWhereTheyStopped) {
    compile(budget_program);
    // The run without a budget is the reference for both the output and the result of the sliced
    // runs.
    Value whole = tm_script_exec(script);
    std::string expected = printed;
    ASSERT_EQ(whole.type, TM_NUMBER);
    tm_script_free(script);

    for (int budget : {1, 3, 7, 50}) {
        SCOPED_TRACE(budget);
        printed.clear();
        compile(budget_program);
        Value r;
        int runs = 0;
        do {
            // The budget is set again before every slice; a run without a fresh one would go on to
            // the end. The cap on runs keeps a program that never finishes from hanging the test.
            tm_set_threshold(script, budget);
            r = tm_script_exec(script);
            runs++;
        } while (r.type == TM_SUSPENDED && runs < 100000);
        EXPECT_GT(runs, 1);
        EXPECT_EQ(printed, expected);
        ASSERT_EQ(r.type, TM_NUMBER);
        EXPECT_EQ(r.payload.number, whole.payload.number);
        tm_script_free(script);
        // Cleared so that TearDown does not free the last round's Script a second time.
        script = nullptr;
    }
}

TEST_F(Running, CallsByNameLeaveASuspendedRunAlone) {
    compile(
        "function peek() { return 'peek'; }"
        "for (var i = 0; i < 5; i++) { print(i); }"
        "x = 1;");
    tm_set_threshold(script, 10);
    Value r = tm_script_exec(script);
    ASSERT_EQ(r.type, TM_SUSPENDED);
    std::string before = printed;

    Value p = call("peek");
    ASSERT_EQ(p.type, TM_STRING);
    EXPECT_STREQ(p.payload.text, "peek");
    tm_free(p.payload.text);
    // A native called by name returns its own result, whatever the
    // suspended run left on the stack.
    Value n = call("parseInt", {text("42")});
    ASSERT_EQ(n.type, TM_NUMBER);
    EXPECT_EQ(n.payload.number, 42);
    EXPECT_EQ(printed, before);

    // No new budget is set, so this slice runs to the end. The output "01234" over both slices
    // shows that no iteration was lost or repeated by the calls in between.
    r = tm_script_exec(script);
    ASSERT_EQ(r.type, TM_NUMBER);
    EXPECT_EQ(printed, "01234");
}

TEST_F(Running, ABudgetSetBeforeACallByNameStaysForTheNextRun) {
    compile("function f() { var a = 1; a++; a++; a++; return a; } for (var i = 0; i < 100; i++) { }");
    tm_set_threshold(script, 2);
    // f needs more than two instructions yet returns 1 + 3 = 4, so the call does not draw on the
    // budget. It is still pending for the top level, which suspends.
    EXPECT_EQ(call("f").payload.number, 4);
    EXPECT_EQ(tm_script_exec(script).type, TM_SUSPENDED);
}

TEST_F(Running, EachBudgetCountsFromZero) {
    compile("x = 1; y = 2; z = 3;");
    tm_set_threshold(script, 1000);
    EXPECT_EQ(tm_script_exec(script).type, TM_NUMBER);
    // The instructions of the finished run do not count against the next budget.
    tm_set_threshold(script, 3);
    Value r = tm_script_exec(script);
    ASSERT_EQ(r.type, TM_SUSPENDED);
    // A position above 0 shows that the new run got some instructions done before it stopped,
    // instead of being charged for the earlier one.
    EXPECT_GT(r.payload.position, 0);
}

TEST_F(Running, ReadTakesLinesFromTheInputHandler) {
    compile("read(a); read(b); print(a + '|' + (b == null) + '|' + typeof b);");
    // One line for two reads: the second gets null, whose typeof is "object".
    input_lines = {"first line"};
    input_next = 0;
    tm_set_input_handler(script, supply);
    tm_script_exec(script);
    EXPECT_EQ(printed, "first line|true|object");
}

}  // namespace

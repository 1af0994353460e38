// The host calling back into a Script: between the slices of a suspended
// run, from host functions and handlers while a run is in progress, and with
// objects it built itself.  The sanitizer build (whose pools keep nothing)
// reports any record used after it was freed.
#include <gtest/gtest.h>

#include <string>

#include "tamsel.h"

namespace {

std::string printed;
void capture(const char *text) { printed += text; }

Script *compile(const char *source) {
    Script *s = tm_script_from_source(source);
    EXPECT_NE(s, nullptr);
    EXPECT_EQ(tm_get_errcount(s), 0) << tm_get_msg(s, 0);
    tm_set_output_handler(s, capture);
    printed.clear();
    return s;
}

// Runs the top level to its end in slices of `budget`, calling `between`
// after every slice; returns the number of slices.
template <class F>
int run_in_slices(Script *s, int budget, F between) {
    int slices = 0;
    for (;;) {
        tm_set_threshold(s, budget);
        Value r = tm_script_exec(s);
        slices++;
        if (r.type != TM_SUSPENDED || slices > 100000) return slices;
        between(slices);
    }
}

double global_number(Script *s, const char *name) {
    Value v = tm_get_property_data(tm_get_global_property(s, name));
    return v.type == TM_NUMBER ? v.payload.number : -1;
}

// The suspended run waits in `o.p = slow(100)` with a Reference to o.p on its
// stack while the host deletes o.p, drops o or runs functions that do.
const char *const SlowAssignment =
    "var o = {p: 0}, kept = o, other = {}, inside = 0;"
    "function slow(n) { inside = 1; var s = 0; for (var i = 0; i < n; i++) s += i; return s; }"
    "function dropAll() { delete o.p; o = 0; other.a = 1; other.b = 2; other.c = 3; return 1; }"
    "o.p = slow(100);"
    "var finished = kept.p;";

struct BetweenSlices {
    const char *name;
    int budget;
    const char *eval_text;  // evaluated once the run is inside slow(); null for none
    const char *call_name;  // called by name once the run is inside slow(); null for none
    double finished;        // the value of `finished` at the end
};

class HostCallsBetweenSlices : public ::testing::TestWithParam<BetweenSlices> {};

TEST_P(HostCallsBetweenSlices, LeaveTheSuspendedRunIntact) {
    const BetweenSlices &c = GetParam();
    Script *s = compile(SlowAssignment);
    bool disturbed = false;
    run_in_slices(s, c.budget, [&](int) {
        if (disturbed) {
            tm_eval(s, "var t = [1, {a: 2}];");  // churns records between slices
            return;
        }
        if (global_number(s, "inside") == 1) {
            disturbed = true;
            if (c.eval_text) tm_eval(s, c.eval_text);
            if (c.call_name) {
                Value r;
                tm_call_by_name(s, c.call_name, nullptr, 0, &r);
                EXPECT_EQ(r.type, TM_NUMBER);
            }
        }
    });
    EXPECT_TRUE(disturbed);
    EXPECT_EQ(tm_get_errcount(s), 0) << tm_get_msg(s, 0);
    EXPECT_EQ(global_number(s, "finished"), c.finished);
    tm_script_free(s);
}

INSTANTIATE_TEST_SUITE_P(
    Interface, HostCallsBetweenSlices,
    ::testing::Values(
        // A deleted target is made anew by the assignment, as a fresh one would be.
        BetweenSlices{"EvalDeletesTheTarget", 7, "delete o.p", nullptr, 4950},
        BetweenSlices{"EvalDeletesTheTargetInTinySlices", 1, "delete o.p", nullptr, 4950},
        BetweenSlices{"EvalDropsTheObject", 5, "o = 0; delete kept.p", nullptr, 4950},
        BetweenSlices{"CallDropsTheObject", 5, nullptr, "dropAll", 4950},
        BetweenSlices{"CallInTinySlices", 1, nullptr, "dropAll", 4950}),
    [](const ::testing::TestParamInfo<BetweenSlices> &info) { return std::string(info.param.name); });

// Names resolve on the global scope between slices, not in the function the
// run was suspended in, though that function has just read the same name.
TEST(Interface, EvalBetweenSlicesRunsOnTheGlobalScope) {
    Script *s = compile(
        "var x = 'global';"
        "function inner() { var x = 'local'; var s = 0; for (var i = 0; i < 50; i++) s += i + x.length; return x; }"
        "var got = inner();");
    run_in_slices(s, 20, [&](int slice) {
        if (slice != 2) return;
        tm_eval(s, "print(x);");
        tm_eval(s, "var added = 1;");
    });
    EXPECT_EQ(printed, "global");
    EXPECT_EQ(global_number(s, "added"), 1);
    EXPECT_STREQ(tm_get_property_data(tm_get_global_property(s, "got")).payload.text, "local");
    tm_script_free(s);
}

// An object the host adds to a Script is counted by the property that holds
// it: passing it to script functions never frees it under the property.
TEST(Interface, AddedObjectsAreCountedByTheirProperty) {
    Script *s = compile(
        "function use(x) { return x.v; }"
        "function replace() { h2 = 0; return 1; }");
    ScriptObject *built = tm_construct_object(s);
    tm_add_property(s, built, "v", tm_number(7));
    tm_add_global_property(s, "h", tm_object(built));
    ScriptObject *second = tm_construct_object(s);
    tm_add_property(s, second, "v", tm_number(8));
    tm_add_global_property(s, "h2", tm_object(second));
    tm_script_exec(s);
    for (int i = 0; i < 3; i++) {
        Value arg = tm_object(built);
        Value r;
        tm_call_by_name(s, "use", &arg, 1, &r);
        ASSERT_EQ(r.type, TM_NUMBER);
        EXPECT_EQ(r.payload.number, 7);
    }
    EXPECT_EQ(tm_get_property_data(tm_get_property(built, "v")).payload.number, 7);
    Value r;
    tm_call_by_name(s, "replace", nullptr, 0, &r);  // the script drops the last count of `second`
    EXPECT_EQ(tm_get_errcount(s), 0);
    tm_script_free(s);
}

// ---- callbacks that call back into the interface ---------------------------

Script *running = nullptr;
int host_calls = 0;

Value *free_the_script(Script *s, Value, Value *, int, Value *result) {
    host_calls++;
    tm_script_free(s);
    return result;
}

Value *exec_again(Script *s, Value, Value *, int, Value *result) {
    host_calls++;
    *result = tm_script_exec(s);
    return result;
}

void free_from_handler(const char *) {
    host_calls++;
    tm_script_free(running);
}

// Freed from a host function: the run stops there and the Script goes when
// tm_script_exec returns (LeakSanitizer and AddressSanitizer check both).
TEST(Interface, ScriptFreedByAHostFunctionGoesWhenTheRunReturns) {
    host_calls = 0;
    Script *s = compile("var o = {a: [1, 2]}; function f(x) { quit(); print('after'); } f(o); print('not reached');");
    tm_add_global_property(s, "quit", tm_host_function(free_the_script));
    tm_script_exec(s);
    EXPECT_EQ(host_calls, 1);
    EXPECT_EQ(printed, "");
}

TEST(Interface, ScriptFreedByTheOutputHandlerGoesWhenTheCallReturns) {
    host_calls = 0;
    Script *s = compile("function f(x) { print('bye'); print('more'); return 1; }");
    tm_set_output_handler(s, free_from_handler);
    running = s;
    Value r;
    tm_call_by_name(s, "f", nullptr, 0, &r);
    EXPECT_EQ(host_calls, 1);
}

// tm_script_exec from inside the run is refused with a message: the run goes
// on and the top level is not run again.
TEST(Interface, ExecFromAHostFunctionIsRefused) {
    host_calls = 0;
    Script *s = compile("var n = 0; function f() { n++; var r = again(); print(typeof r); } f(); f();");
    tm_add_global_property(s, "again", tm_host_function(exec_again));
    tm_script_exec(s);
    EXPECT_EQ(host_calls, 2);
    EXPECT_EQ(printed, "objectobject");  // the refused call gives Null
    EXPECT_EQ(global_number(s, "n"), 2);
    EXPECT_EQ(tm_get_errcount(s), 0);
    ASSERT_GT(tm_get_msgcount(s), 0);
    EXPECT_NE(std::string(tm_get_msg(s, 0)).find("tm_script_exec refused: the script is running"), std::string::npos);
    tm_script_free(s);
}

}  // namespace

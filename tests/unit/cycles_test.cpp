// The cycle collector: objects that only cycles hold are freed while the
// script runs, and nothing the engine or the host still reaches is.
#include <gtest/gtest.h>

#include <string>

#include "api/script.h"
#include "live_objects.h"
#include "object/object.h"
#include "tamsel.h"

namespace {

// Runs scripts that build reference cycles and checks both sides of the collector: garbage cycles
// go away during the run, and objects still in use stay. Scripts are built with compiled(), which
// sends their output to capture(), and the text gathers in this one string, so a test clears it
// before a run whose output it compares. The first test counts live objects, the second reads what
// scripts print, and the third reads objects through pointers that the host kept. churn() in the
// script text creates enough garbage to set off collections at a chosen moment.
std::string printed;
void capture(const char *text) { printed += text; }

// Makes enough self-held objects to pass the collection threshold twice.
const std::string Churn =
    "function churn() { var i; var t; for (i = 0; i < " + std::to_string(2 * CycleMinimum + 100) +
    "; i++) { t = new Object(); t.self = t; } }\n";

Script *compiled(const std::string &source) {
    Script *s = tm_script_from_source(source.c_str());
    // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
    // function that returns one.
    EXPECT_EQ(tm_get_errcount(s), 0) << tm_get_msg(s, 0);
    tm_set_output_handler(s, capture);
    return s;
}

// Joins all messages, so that comparing with "" shows the full text of whatever went wrong.
std::string messages(Script *s) {
    std::string all;
    for (int i = 0; i < tm_get_msgcount(s); i++) all += std::string(tm_get_msg(s, i)) + "\n";
    return all;
}

// Frees every cycle left at the end of a run (nothing runs, so nothing is a root).
void collect_now(Script *s) { CollectCycles(s, SettleRoots{}); }

// One way of forming a cycle. The declarations run once, ahead of the loop; the iteration text is
// its body.
struct Shape {
    const char *name;
    const char *declarations;
    const char *iteration;  // leaves its garbage cycle behind when run again
};

TEST(Cycles, AreFreedWhileTheScriptRuns) {
    const Shape shapes[] = {
        {"pair", "", "a = new Object(); b = new Object(); a.b = b; b.a = a;"},
        {"self", "", "a = new Object(); a.self = a;"},
        {"ring of arrays", "", "a = [1, 2]; b = [a]; a[2] = b;"},
        {"through a prototype link", "function F() { } ", "a = new Object(); F.prototype = a; b = new F(); a.child = b;"},
        {"with what the cycle alone holds", "", "a = new Object(); a.self = a; a.tail = {x: {y: [1]}};"},
        {"arguments object", "function f(x) { var o = new Object(); o.args = arguments; arguments[1] = o; } ",
         "f(1);"},
    };
    for (const Shape &shape : shapes) {
        SCOPED_TRACE(shape.name);
        // Runs the shape in a fresh Script and returns how many objects are alive at the end. The
        // count is taken before the Script is freed, and with collect set the leftover cycles are
        // removed first.
        auto live_after = [&](int iterations, bool collect) {
            std::string source = std::string(shape.declarations) + "var a; var b; var i; for (i = 0; i < " +
                                 std::to_string(iterations) + "; i++) { " + shape.iteration + " }";
            Script *s = compiled(source);
            tm_script_exec(s);
            EXPECT_EQ(messages(s), "");
            if (collect) collect_now(s);
            int live = LiveObjectCount(s);
            tm_script_free(s);
            return live;
        };
        // Without a collector this would leave at least 6 * CycleMinimum objects, twice the margin
        // of 3 * CycleMinimum allowed below.
        int iterations = 6 * CycleMinimum;
        // The baseline: a single iteration, whose objects the globals still hold, plus the
        // engine's own objects.
        int last_only = live_after(1, true);
        // Without collections every iteration would leave one or more objects.
        EXPECT_LT(live_after(iterations, false), last_only + 3 * CycleMinimum);
        // What is left at the end is only what the last iteration made.
        EXPECT_EQ(live_after(iterations, true), last_only);
    }
}

// A script that drops the ordinary references to an object while the engine is still using it,
// with the output that proves the object survived.
struct Survivor {
    const char *name;
    const char *source;
    const char *output;
};

TEST(Cycles, LeaveWhatTheEngineStillReaches) {
    // In the first case o = null leaves the object with its self link and the running call.
    // churn() then passes the collection threshold inside that call, and print must still find 7.
    // The other cases do the same with values waiting on the stack and with an array in the middle
    // of a sort.
    const Survivor cases[] = {
        {"this of a running method", "function m() { o = null; churn(); print(this.v); }"
                                     "o = new Object(); o.self = o; o.v = 7; o.m = m; o.m();",
         "7"},
        {"assignment target waiting on the stack",
         "function mk() { var o = new Object(); o.self = o; return o; } function setup() { a = new Object(); "
         "a.b = mk(); } function g() { a.b = null; churn(); return 5; } setup(); a.b.c = g(); print('ok');",
         "ok"},
        {"argument waiting on the stack", "function mk() { var o = new Object(); o.self = o; o.v = 3; return o; }"
                                          "function g() { churn(); return 1; } function first(x, y) { return x.v; }"
                                          "print(first(mk(), g()));",
         "3"},
        {"sort comparator of a dropped array",
         "function cmp(x, y) { churn(); return x.v - y.v; } function item(v) { var o = new Object(); o.self = o; "
         "o.v = v; return o; } arr = [item(3), item(1), item(2)]; arr.self = arr; "
         "function show(a) { arr = null; a.sort(cmp); print(a[0].v + ',' + a[1].v + ',' + a[2].v); } show(arr);",
         "1,2,3"},
    };
    for (const Survivor &c : cases) {
        SCOPED_TRACE(c.name);
        printed.clear();
        // Churn comes first because the case's script calls churn().
        Script *s = compiled(Churn + c.source);
        tm_script_exec(s);
        EXPECT_EQ(messages(s), "");
        EXPECT_EQ(printed, c.output);
        tm_script_free(s);
    }
}

// A bare pointer that takes no count, just as a host might keep one.
ScriptObject *stashed = nullptr;
// Remembers an object argument and hands the result back untouched; other arguments are ignored.
Value *stash(Script *, Value, Value *args, int argc, Value *result) {
    if (argc > 0 && args[0].type == TM_OBJECT) stashed = args[0].payload.object;
    return result;
}

// Returns -1 for a missing or non-number property, which none of the expected values equals.
double number_of(ScriptObject *o, const char *name) {
    Property *p = tm_get_property(o, name);
    return p && p->value.type == TM_NUMBER ? p->value.payload.number : -1;
}

// Objects reach the host in three ways: looked up as a global, returned by a call, and passed to a
// host function. Each one links to itself and loses its other script references, so without
// protection the collector would take it for garbage.
TEST(Cycles, LeaveWhatTheHostWasHanded) {
    Script *s = compiled(Churn +
                         "function mk() { var o = new Object(); o.self = o; o.v = 4; return o; }"
                         "keep = new Object(); keep.self = keep; keep.v = 9;"
                         "function give() { var o = new Object(); o.self = o; o.v = 6; stash(o); }");
    Value host_function{TM_HOST_FUNCTION, 0, {}};
    host_function.payload.host = stash;
    // The name must be bound before give() runs; the top-level code only defines give().
    tm_add_global_property(s, "stash", host_function);
    tm_script_exec(s);

    // A global the host looked up, then dropped by the script.
    ScriptObject *kept = tm_get_global_property(s, "keep")->value.payload.object;
    tm_eval(s, "keep = null; churn();");
    // A call's result that only holds itself.
    Value made;
    tm_call_by_name(s, "mk", nullptr, 0, &made);
    ASSERT_EQ(made.type, TM_OBJECT);
    // An argument of a host function.
    Value ignored;
    // When give() returns its local is gone, which leaves the object its self link and the host's
    // pointer.
    tm_call_by_name(s, "give", nullptr, 0, &ignored);
    tm_call_by_name(s, "churn", nullptr, 0, &ignored);
    // churn() has set off collections during a run; this one covers the idle state between calls.
    collect_now(s);

    EXPECT_EQ(messages(s), "");
    // The objects are read through the host's pointers, which must still lead to live objects
    // here. After tm_script_free they must not be used.
    EXPECT_EQ(number_of(kept, "v"), 9);
    EXPECT_EQ(number_of(made.payload.object, "v"), 4);
    ASSERT_NE(stashed, nullptr);
    EXPECT_EQ(number_of(stashed, "v"), 6);
    tm_script_free(s);
}

}  // namespace

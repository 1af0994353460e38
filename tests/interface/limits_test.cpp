// Hard limits on a run (steps, time, memory) through the public interface:
// wherever the script spends its time, in the engine, inside built-ins or in
// runs nested inside them, a limit passed ends the run with one message and
// the Script can be freed.  The per-Script random generator is here too.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "tamsel.h"

namespace {

void quiet(const char *) {}

// Every message of the Script, one per line.
std::string messages_of(Script *s) {
    std::string all;
    for (int i = 0; i < tm_get_msgcount(s); i++) all += std::string(tm_get_msg(s, i)) + "\n";
    return all;
}

int count_of(const std::string &text, const std::string &part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) n++;
    return n;
}

Script *compiled(const char *source) {
    Script *s = tm_script_from_source(source);
    EXPECT_NE(s, nullptr);
    if (s) {
        EXPECT_EQ(tm_get_errcount(s), 0) << messages_of(s);
        tm_set_output_handler(s, quiet);
    }
    return s;
}

// Runs the top level in slices of `budget` instructions; the number of slices.
int run_in_slices(Script *s, int budget) {
    Value r{};
    int slices = 0;
    do {
        tm_set_threshold(s, budget);
        r = tm_script_exec(s);
        slices++;
    } while (r.type == TM_SUSPENDED && slices < 1000);
    return slices;
}

// How a case is run: the top level, a call by name or an eval.
enum class Entry { TopLevel, CallByName, Eval };

struct Runaway {
    const char *name;
    const char *source;
    Entry entry;
    const char *text;  // the name called or the text evaluated
};

// Scripts that would run for minutes or for ever, each spending its time in
// another place.  Under a step limit of 200,000 each must stop at once.
const Runaway runaways[] = {
    {"EngineLoop", "while (1) { x = 1; }", Entry::TopLevel, nullptr},
    {"ConstructorLoop", "function F() { while (1) {} } x = new F();", Entry::TopLevel, nullptr},
    {"SortComparator", "function c(a, b) { while (1) {} } a = new Array(3, 1, 2); a.sort(c);", Entry::TopLevel,
     nullptr},
    {"QSortComparatorOverManyElements",
     "function c(a, b) { return a - b; } a = new Array(); for (i = 0; i < 12000; i++) a[i] = 12000 - i; "
     "a.sort(c);",
     Entry::TopLevel, nullptr},
    {"EvalLoop", "eval('while (1) {}');", Entry::TopLevel, nullptr},
    {"CallLoop", "function g() { while (1) {} } g.call(null);", Entry::TopLevel, nullptr},
    {"ApplyLoop", "function g() { while (1) {} } g.apply(null, new Array(1, 2));", Entry::TopLevel, nullptr},
    {"ConversionsInALoop", "s = 'x'; for (i = 0; i < 14; i++) s = s + s; a = s.split(''); while (1) { t = a + ''; }",
     Entry::TopLevel, nullptr},
    {"JoinOfALongArray", "a = new Array(60000000); s = a.join('x');", Entry::TopLevel, nullptr},
    {"JoinsInALoop", "s = 'x'; for (i = 0; i < 14; i++) s = s + s; a = s.split(''); while (1) { t = a.join(','); }",
     Entry::TopLevel, nullptr},
    {"SplitsInALoop",
     "s = 'x'; for (i = 0; i < 16; i++) s = s + s; while (1) { a = s.split(''); }", Entry::TopLevel, nullptr},
    {"ReplacesInALoop",
     "s = 'ab'; for (i = 0; i < 16; i++) s = s + s; while (1) { t = s.replace(/a/g, 'c'); }", Entry::TopLevel,
     nullptr},
    {"ConcatsInALoop", "s = 'x'; for (i = 0; i < 14; i++) s = s + s; a = s.split(''); while (1) { b = a.concat(a); }",
     Entry::TopLevel, nullptr},
    {"SortsInALoop", "s = 'x'; for (i = 0; i < 14; i++) s = s + s; a = s.split(''); while (1) { a.sort(); }",
     Entry::TopLevel, nullptr},
    {"ShiftsInALoop", "s = 'x'; for (i = 0; i < 14; i++) s = s + s; a = s.split(''); while (1) { a.unshift(a.shift()); }",
     Entry::TopLevel, nullptr},
    {"WithInALoop", "s = 'x'; for (i = 0; i < 14; i++) s = s + s; a = s.split(''); while (1) { with (a) { x = 1; } }",
     Entry::TopLevel, nullptr},
    {"StringGrowth", "s = 'x'; while (1) { s = s + s.substring(0, 1000); }", Entry::TopLevel, nullptr},
    {"BacktrackingPattern", "s = 'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa!'; r = s.match(/(a|aa)+$/);", Entry::TopLevel,
     nullptr},
    {"CallByName", "function spin() { while (1) {} }", Entry::CallByName, "spin"},
    {"EvalFromTheHost", "x = 1;", Entry::Eval, "while (1) {}"},
};

class RunawayScript : public ::testing::TestWithParam<Runaway> {};

TEST_P(RunawayScript, StopsAtTheStepLimitWithOneMessage) {
    const Runaway &c = GetParam();
    Script *s = compiled(c.source);
    ASSERT_NE(s, nullptr);
    tm_set_step_limit(s, 200000);
    auto started = std::chrono::steady_clock::now();
    Value result{};
    if (c.entry == Entry::TopLevel) result = tm_script_exec(s);
    else if (c.entry == Entry::CallByName) tm_call_by_name(s, c.text, nullptr, 0, &result);
    else result = tm_eval(s, c.text);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_LT(seconds, 20.0);  // a bound on a hang, not on speed
    std::string all = messages_of(s);
    EXPECT_EQ(count_of(all, "step limit exceeded"), 1) << all;
    EXPECT_EQ(tm_get_msgcount(s), 1) << all;
    EXPECT_GE(tm_get_errcount(s), 1);
    EXPECT_NE(result.type, TM_SUSPENDED);
    // Nothing runs afterwards, and the Script is freed whole (the sanitizers
    // check that nothing leaked).
    Value again{};
    tm_call_by_name(s, "spin", nullptr, 0, &again);
    EXPECT_EQ(tm_get_msgcount(s), 1);
    tm_script_free(s);
}

INSTANTIATE_TEST_SUITE_P(Limits, RunawayScript, ::testing::ValuesIn(runaways),
                         [](const ::testing::TestParamInfo<Runaway> &info) { return std::string(info.param.name); });

// An error ends the run before its next instruction wherever it was raised,
// even when the built-in that met it goes on taking steps afterwards.
TEST(Errors, StopTheRunBeforeItsNextInstruction) {
    const char *sources[] = {
        // join goes on converting and charging after the conversion failed
        ("var o = {}; o.toString = function () { nosuch(); };"
         "var a = [o, 1, 2, 3, 4, 5, 6, 7, 8, 9]; var t = a.join(','); reached = 1;"),
        // a run nested in sort
        "var a = [3, 1, 2, 5, 4]; a.sort(function (x, y) { nosuch(); }); reached = 1;",
        // a constructor that raises
        "var r = new RegExp('('); reached = 1;",
        // a loop whose body fails on its first pass
        "var i; for (i = 0; i < 100; i++) { nosuch(); } reached = 1;",
    };
    for (const char *source : sources) {
        Script *s = compiled(source);
        tm_script_exec(s);
        EXPECT_EQ(tm_has_failed(s), 1) << source;
        EXPECT_EQ(tm_get_msgcount(s), 1) << source << "\n" << messages_of(s);
        Property *reached = tm_get_global_property(s, "reached");
        EXPECT_TRUE(!reached || tm_get_property_data(reached).type != TM_NUMBER) << source;
        tm_script_free(s);
    }
}

TEST(StepLimit, CountsEachRunFromZeroAndAllowsExactlyItsSteps) {
    // Three instructions per iteration, and one for the end.
    Script *s = compiled("function f(n) { var i = 0; while (i < n) { i++; } return i; }");
    tm_set_step_limit(s, 5000);
    for (int run = 0; run < 3; run++) {
        Value r{};
        tm_call_by_name(s, "f", std::vector<Value>{tm_number(100)}.data(), 1, &r);
        ASSERT_EQ(r.type, TM_NUMBER) << messages_of(s);
        EXPECT_EQ(r.payload.number, 100);
    }
    EXPECT_EQ(tm_get_msgcount(s), 0);
    Value r{};
    tm_call_by_name(s, "f", std::vector<Value>{tm_number(100000)}.data(), 1, &r);
    EXPECT_EQ(messages_of(s).find("step limit exceeded") != std::string::npos, true) << messages_of(s);
    tm_script_free(s);
}

TEST(StepLimit, ACallsEntryCountsAsTheInstructionsItRuns) {
    // Slices of one instruction run every instruction of a call's entry (its
    // block, its own name, its parameters) one by one; a whole run may take
    // an entry at once, and must count the same steps, so the smallest limit
    // that lets it finish is the number of slices.
    const char *source =
        "function f(a, b) { return a + b; } var g = function (c) { return c; };"
        "var t = 0; for (i = 0; i < 5; i++) { t = f(t, i) + g(1) + f(); } print t;";
    Script *sliced = compiled(source);
    int steps = run_in_slices(sliced, 1);
    EXPECT_EQ(tm_get_msgcount(sliced), 0) << messages_of(sliced);
    tm_script_free(sliced);
    for (int limit : {steps - 1, steps}) {
        Script *s = compiled(source);
        tm_set_step_limit(s, limit);
        tm_script_exec(s);
        EXPECT_EQ(count_of(messages_of(s), "step limit exceeded"), limit < steps ? 1 : 0) << limit;
        tm_script_free(s);
    }
}

// The smallest step limit under which `source` runs to its end.
int64_t smallest_limit(const std::string &source) {
    int64_t low = 1, high = 1 << 20;
    while (low < high) {
        int64_t mid = (low + high) / 2;
        Script *s = compiled(source.c_str());
        tm_set_step_limit(s, mid);
        tm_script_exec(s);
        (tm_has_failed(s) ? low = mid + 1 : high = mid);
        tm_script_free(s);
    }
    return low;
}

TEST(StepLimit, ATextsLengthReadWithoutAWrapperTakesTheStepsOfTheRead) {
    // A text's length is read without a wrapper; an object's is read from it.
    const char *setup = "var s = 'abcdef'; var o = {length: 6}; var n = 0; var i; ";
    EXPECT_EQ(smallest_limit(std::string(setup) + "for (i = 0; i < 50; i++) { n += s.length; }"),
              smallest_limit(std::string(setup) + "for (i = 0; i < 50; i++) { n += o.length; }"));
}

TEST(StepLimit, ATextJoinedWhereItLiesTakesTheStepsOfAJoin) {
    // Two texts on the stack are joined where the left one lies; a text and
    // a Number that converts to as many characters are joined into a new
    // text.  Both charge the same steps for the same length, and make the
    // same texts.  (The left text is 4 bytes short of a whole number of the
    // bytes a step pays for: the 7 more cross into the next.)
    auto source = [](const char *right) {
        return std::string("var s = 'ab'; var i; var t; for (i = 0; i < 10; i++) { s = s + s; } "
                           "s = s.substring(0, 2044); for (i = 0; i < 20; i++) { t = (s + '') + ") +
               right + "; }";
    };
    EXPECT_EQ(smallest_limit(source("'1234567'")), smallest_limit(source("1234567")));
    Script *s = compiled((source("'12' + 345") + " var u = 'ab' + 'cd' + 'ef';").c_str());
    tm_script_exec(s);
    Property *t = tm_get_global_property(s, "t"), *u = tm_get_global_property(s, "u");
    ASSERT_TRUE(t && t->value.type == TM_STRING && u && u->value.type == TM_STRING) << messages_of(s);
    std::string joined;
    for (int k = 0; k < 1022; k++) joined += "ab";
    EXPECT_EQ(std::string(t->value.payload.text), joined + "12345");
    EXPECT_EQ(std::string(u->value.payload.text), "abcdef");
    tm_script_free(s);
}

// A function that only computes what it returns is worked out without a
// call; one that reads a name bound nowhere (which the read binds) is called,
// with as many instructions.  Both take the same steps, a budgeted run goes
// in as many slices, and a limit passed is reported on the same line.
TEST(StepLimit, ATextComparedWhereItStandsTakesTheStepsOfTheComparison) {
    // A text compared with a literal or with a text below it is not copied;
    // Numbers compared alike take as many instructions.
    for (std::string test : {"a == L", "L != a", "b === a", "a !== b"}) {
        auto source = [&](const char *a, const char *b, const char *literal) {
            std::string condition = test;
            if (size_t at = condition.find('L'); at != std::string::npos) condition.replace(at, 1, literal);
            return std::string("var a = ") + a + "; var b = " + b + "; var n = 0; var i; for (i = 0; i < 20; i++) { if (" +
                   condition + ") { n++; } }";
        };
        EXPECT_EQ(smallest_limit(source("'x'", "'y'", "'x'")), smallest_limit(source("1", "2", "1"))) << test;
    }
}

// The messages of a run stopped by a step limit.
std::string stopped_at(const std::string &source, int64_t limit) {
    Script *s = compiled(source.c_str());
    tm_set_step_limit(s, limit);
    tm_script_exec(s);
    std::string messages = messages_of(s);
    tm_script_free(s);
    return messages;
}

TEST(StepLimit, ACallWorkedOutWithoutTheCallTakesItsSteps) {
    const char *loop = "var t = 0;\nvar i;\nfor (i = 0; i < 30; i++) {\n t = f(i, 2) + t + g(i);\n}\n";
    for (std::string body : {"return (a + B) * 3 % 7;",
                             "if (a > B) { return a - B; } else if (a < 9) { return 0; } return B > 1 ? a : -a;",
                             "if (!(a > B)) { { return -a; } } { return a && B ? a % 5 : ~a; }"}) {
        std::string source =
            "function f(a, b) {\n " + body + "\n}\nfunction g(x) {\n return ((3 * x - 2) * (N ? 2 : 2) + 1) % 7;\n}\n" + loop;
        // (b ? b : b) is b; (q ? b : b) too, but q is bound nowhere.
        auto with = [&](const char *name) {
            std::string made = source;
            for (size_t at; (at = made.find('B')) != std::string::npos;) made.replace(at, 1, std::string("(") + name + " ? b : b)");
            made.replace(made.find('N'), 1, name[0] == 'q' ? "q" : "x");
            return made;
        };
        std::string pure = with("b"), called = with("q");
        int64_t needed = smallest_limit(pure);
        EXPECT_EQ(needed, smallest_limit(called)) << body;
        // Wherever the limit passes, it is reported on the same line.
        for (int64_t limit = 1; limit < needed; limit++)
            ASSERT_EQ(stopped_at(pure, limit), stopped_at(called, limit)) << body << " " << limit;
        for (int budget : {1, 7, 50}) {
            Script *p = compiled(pure.c_str()), *c = compiled(called.c_str());
            EXPECT_EQ(run_in_slices(p, budget), run_in_slices(c, budget)) << body << " " << budget;
            tm_script_free(p);
            tm_script_free(c);
        }
    }
}

TEST(StepLimit, AReadAsAValueTakesTheStepsOfItsTwoInstructions) {
    // A Number, Boolean, null or Object read from a variable, a member or an
    // element is pushed in one go, and an assignment of such a value, or an
    // increment or compound assignment of a Number, made a statement inside a
    // call drops its value at once; a Text is copied by the read's second
    // instruction, and its assignment, increment and compound assignment go
    // the general way.
    // Both take the same steps, and a limit passed among them is reported
    // alike.  `@` stands for the value read.
    const char *const reads[] = {
        "var x = @; var y; var i;\nfor (i = 0; i < 30; i++) {\n    y = x;\n}",
        "function f() {\n    var x = @; var y; var i;\n    for (i = 0; i < 30; i++) {\n        y = x;\n    }\n}\nf();",
        "function f() {\n    var r = {m: @}; var y; var i;\n    for (i = 0; i < 30; i++) {\n        y = r.m;\n    }\n}\nf();",
        "function f() {\n    var a = [@, @]; var y; var i;\n    for (i = 0; i < 30; i++) {\n        y = a[1];\n    }\n}\nf();",
        "function f() {\n    var x; var i;\n    for (i = 0; i < 30; i++) {\n        x = @;\n        x++;\n        x *= 3;\n    }\n}\nf();",
    };
    auto source = [](const char *read, const char *value) {
        std::string text = std::string("var n = 1, b = true, z = null, o = {}, t = 't';\n") + read;
        for (size_t at; (at = text.find('@')) != std::string::npos;) text.replace(at, 1, value);
        return text;
    };
    for (const char *read : reads) {
        const std::string text = source(read, "t");
        for (const char *value : {"n", "b", "z", "o"}) {
            int64_t needed = smallest_limit(source(read, value));
            EXPECT_EQ(needed, smallest_limit(text)) << read << " " << value;
            for (int64_t limit = needed - 12; limit < needed; limit++)
                ASSERT_EQ(stopped_at(source(read, value), limit), stopped_at(text, limit))
                    << read << " " << value << " " << limit;
        }
    }
}

TEST(StepLimit, ACompareFunctionWorkedOutWithoutACallTakesTheStepsOfItsCalls) {
    // The exchange sort makes as many comparisons whatever they answer, so a
    // function that only subtracts and one that also reads a name bound
    // nowhere (which the read binds) take as many steps.
    for (const char *function : {"function f(x, y) { return x - (N ? y : y); }",
                                 "f = function (x, y) { return y - (N ? x : x); };",
                                 "function f(x, y) { return x - N; }", "function f(x, y) { return N - x; }",
                                 "function f(x, y) { return N < x; }",
                                 "function f(x, y) { if (x.k != y.k) { return x.k - (N ? y.k : y.k); } return 0; }"}) {
        std::string source = std::string(function) + "var a = [5, 3, 9, 1, 7, 2, 8, 6, 4, 0];";
        if (std::string(function).find("x.k") != std::string::npos)
            source += "var i; for (i = 0; i < a.length; i++) { a[i] = {k: a[i] % 4}; }";
        source += "a.sort(f);";
        std::string pure = source, called = source;
        pure.replace(pure.find('N'), 1, "y");
        called.replace(called.find('N'), 1, "q");
        EXPECT_EQ(smallest_limit(pure), smallest_limit(called)) << function;
    }
}

// What the Script printed, gathered by the output handler.
std::string printed;
void gather(const char *text) { printed += text; }

TEST(StepLimit, InstructionsPassedTogetherTakeTheStepsTheyTakeOneByOne) {
    // A comparison and the conditional jump after it, a loop's way round (its
    // block's end, its continue point, its update and the jumps between), a
    // literal or a call's result and the DEREF after it: slices of one
    // instruction run them one by one, a whole run may pass them together.
    // Both must count the same steps and print the same.  (Texts are not
    // built here: building one counts steps of its own.)
    const char *const sources[] = {
        "var t = 0; var i; for (i = 0; i < 9; i++) { t = t + i; } print(t);",
        "var t = 0; var i = 9; while (i != 0) { i = i - 1; if (i == 4 || i > 6) { t++; } } print(t);",
        "var i; var j; var n = 0; for (i = 0; i < 4; i++) { for (j = i; j >= 0; j -= 2) { n += j; } } print(n);",
        "var i = 0; var k = null; var b = true; var s = 'x'; while (b) { i++; b = i < 5 && k == null; s = 'y'; } "
        "print(s);",
        "function f(x) { if (x < 2) { return x; } return f(x - 1) + f(x - 2); } print(f(7) + 1);",
        "function g(x) { return x * 2; } var i; var t = 0; for (i = 0; i < 6; i++) { t = g(i) + Math.floor(i / 2); } "
        "print(t);",
        "var t = 0; var i; for (i = 0; i < 5; i++) { if (i > 2) { continue; } t = t * 10 + i; } print(t);",
        // Returns of Number arithmetic, worked out on Numbers alone, and the
        // calls that cannot be (a remainder of a negative Number, a Boolean
        // argument, a missing one).
        "function a(i, j) { return 1 / ((i + j) * (i + j + 1) / 2 + i + 1); } function neg(x) { return -x; } "
        "function lt(x, y) { return x * 2 < y - 1; } function m(x, y) { return (x % y) * 3; } var i; var t = 0; "
        "for (i = -1; i < 2; i++) { t = t + a(i + 3, 2) + neg(i) + m(i, 3) + a(true, i + 3) + neg(); "
        "if (lt(i, 2)) { t = t + 100; } } print(Math.floor(t * 1000));",
    };
    for (const char *source : sources) {
        Script *one_by_one = compiled(source);
        printed.clear();
        tm_set_output_handler(one_by_one, gather);
        int steps = run_in_slices(one_by_one, 1);
        std::string expected = printed;
        EXPECT_EQ(tm_get_msgcount(one_by_one), 0) << messages_of(one_by_one);
        tm_script_free(one_by_one);
        EXPECT_EQ(smallest_limit(source), steps) << source;
        for (int budget : {0, 2, 3, 7}) {
            Script *s = compiled(source);
            printed.clear();
            tm_set_output_handler(s, gather);
            if (budget) run_in_slices(s, budget);
            else tm_script_exec(s);
            EXPECT_EQ(printed, expected) << source << " " << budget;
            tm_script_free(s);
        }
        // A limit passed anywhere stops the run with one message.
        for (int64_t limit = 1; limit < steps; limit++)
            ASSERT_EQ(count_of(stopped_at(source, limit), "step limit exceeded"), 1) << source << " " << limit;
    }
}

TEST(Budget, AHostCallWhileSuspendedInsideACallLeavesItsThisAsItWas) {
    // A text's method takes the text the member was read from, as a String
    // object's does, even when the host stores over the variable while the
    // run is suspended between the read and the call.  Each run stops once,
    // after `budget` instructions, while the host stores over the variable;
    // the last run that sees the new text is the last stopped before the read.
    auto last_changed = [](const char *setup, const char *variable, const char *changed) {
        int last = 0;
        for (int budget = 1; budget < 40; budget++) {
            std::string source = std::string(setup) + "\nfunction change() { " + variable + " = " + changed +
                                 "; }\nvar r = " + variable + ".charAt(1 + 0 + 0 + 0);";
            Script *s = compiled(source.c_str());
            tm_set_threshold(s, budget);
            if (tm_script_exec(s).type == TM_SUSPENDED) {
                Value ignored;
                tm_call_by_name(s, "change", nullptr, 0, &ignored);
                tm_script_exec(s);
            }
            Property *r = tm_get_global_property(s, "r");
            if (r && r->value.type == TM_STRING && std::string(r->value.payload.text) == "y") last = budget;
            tm_script_free(s);
        }
        return last;
    };
    int text = last_changed("var u = new String('abc'); var t = 'abc';", "t", "'xyz'");
    EXPECT_GT(text, 0);
    EXPECT_EQ(text, last_changed("var t = 'abc'; var u = new String('abc');", "u", "new String('xyz')"));
}

TEST(StepLimit, RemovedWithZero) {
    Script *s = compiled("for (i = 0; i < 100000; i++) {}");
    tm_set_step_limit(s, 1000);
    tm_set_step_limit(s, 0);
    tm_script_exec(s);
    EXPECT_EQ(tm_get_msgcount(s), 0) << messages_of(s);
    tm_script_free(s);
}

TEST(StepLimit, EachSliceOfABudgetedRunIsARunOfItsOwn) {
    // 200 slices of 1000 instructions each: no slice passes the limit of 5000.
    Script *s = compiled("for (i = 0; i < 50000; i++) {} print i;");
    tm_set_step_limit(s, 5000);
    EXPECT_GT(run_in_slices(s, 1000), 100);
    EXPECT_EQ(tm_get_msgcount(s), 0) << messages_of(s);
    tm_script_free(s);
}

TEST(StepLimit, BudgetSuspendsANestedRunOnlyWhereTheTopLevelStands) {
    // The comparator's instructions do not spend the budget: the slice that
    // sorts suspends right after the sort, never inside it.
    Script *s = compiled(
        "function c(a, b) { return a - b; } a = new Array(5, 4, 3, 2, 1); a.sort(c); print a.join(',');");
    int slices = run_in_slices(s, 1);
    EXPECT_EQ(tm_get_msgcount(s), 0) << messages_of(s);
    EXPECT_LT(slices, 40);
    tm_script_free(s);
}

TEST(TimeLimit, StopsLoopsInTheEngineAndInBuiltins) {
    const char *sources[] = {
        "while (1) { x = 1; }",
        "a = new Array(); for (i = 0; i < 20000; i++) a[i] = 'x' + i; while (1) { s = a.join(','); }",
        "function c(a, b) { while (1) {} } a = new Array(3, 1, 2); a.sort(c);",
    };
    for (const char *source : sources) {
        Script *s = compiled(source);
        tm_set_time_limit(s, 100);
        auto started = std::chrono::steady_clock::now();
        tm_script_exec(s);
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        EXPECT_LT(seconds, 20.0) << source;  // a bound on a hang, not on speed
        EXPECT_EQ(messages_of(s), "1: time limit exceeded\n") << source;
        tm_script_free(s);
    }
}

TEST(MemoryLimit, StopsScriptsThatHoldMoreAndMore) {
    const char *sources[] = {
        // Texts held in an array.
        "a = new Array(); i = 0; while (1) { a[i] = 'some text that grows the array ' + i; i++; }",
        // Big texts, few records.
        "s = 'x'; for (i = 0; i < 20; i++) s = s + s; a = new Array(); i = 0; while (1) { a[i] = s + i; i++; }",
        // A chain of objects.
        "head = null; while (1) { o = new Object(); o.next = head; o.n = 1; head = o; }",
        // Recursion that never returns.
        "function down(n) { return down(n + 1); } down(0);",
    };
    for (const char *source : sources) {
        Script *s = compiled(source);
        tm_set_memory_limit(s, 32 << 20);
        tm_script_exec(s);
        std::string all = messages_of(s);
        EXPECT_EQ(count_of(all, "memory limit exceeded"), 1) << source << "\n" << all;
        tm_script_free(s);
    }
}

TEST(MemoryLimit, WhatIsFreedDoesNotCount) {
    const struct {
        const char *source;
        int limit;
    } cases[] = {
        // Each round builds 8 MB of texts and drops them again: under a 64 MB
        // limit the 50 rounds run to the end.
        {"s = 'x'; for (i = 0; i < 13; i++) s = s + s; "
         "for (r = 0; r < 50; r++) { a = new Array(); for (i = 0; i < 1000; i++) a[i] = s + i; a = null; }",
         64 << 20},
        // 5,000 pairs that hold each other and 8 KB of text each, 40 MB in
        // all, under an 8 MB limit: what only cycles hold is freed first.
        {"s = 'x'; for (i = 0; i < 13; i++) s = s + s; "
         "for (r = 0; r < 5000; r++) { a = new Object(); b = new Object(); a.t = s + r; a.b = b; b.a = a; }",
         8 << 20},
    };
    for (const auto &c : cases) {
        Script *s = compiled(c.source);
        tm_set_memory_limit(s, c.limit);
        tm_script_exec(s);
        EXPECT_EQ(tm_get_msgcount(s), 0) << c.source << "\n" << messages_of(s);
        tm_script_free(s);
    }
}

// ---- the random generator -------------------------------------------------

std::string draws(Script *s, int count) {
    std::string out;
    for (int i = 0; i < count; i++) {
        Value r = tm_eval(s, "r = Math.random(32768);");
        out += std::to_string(static_cast<int>(r.payload.number)) + " ";
    }
    return out;
}

TEST(RandomGenerator, ScriptsSeededAlikeDrawAlike) {
    Script *a = compiled("x = 1;");
    Script *b = compiled("function f() {} y = 2;");
    tm_seed_random(a, 12345);
    tm_seed_random(b, 12345);
    std::string from_a = draws(a, 20);
    EXPECT_EQ(from_a, draws(b, 20));
    tm_seed_random(a, 12346);
    EXPECT_NE(draws(a, 20), from_a);
    tm_script_free(a);
    tm_script_free(b);
}

TEST(RandomGenerator, DrawsSpanFifteenBits) {
    Script *s = compiled("lo = 1; hi = 0; for (i = 0; i < 20000; i++) { r = Math.random(); "
                         "if (r < lo) lo = r; if (r > hi) hi = r; }");
    tm_script_exec(s);
    Value lo = tm_get_property_data(tm_get_global_property(s, "lo"));
    Value hi = tm_get_property_data(tm_get_global_property(s, "hi"));
    EXPECT_GE(lo.payload.number, 0.0);
    EXPECT_LT(lo.payload.number, 0.001);
    EXPECT_LT(hi.payload.number, 1.0);
    EXPECT_GT(hi.payload.number, 0.999);
    tm_script_free(s);
}

}  // namespace

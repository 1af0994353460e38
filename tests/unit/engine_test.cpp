// The execution engine: the dispatch loop's checks on hand-assembled code,
// the operand-stack and scope bookkeeping of calls and scans, holders that
// never pile up, and the top-level result.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "api/script.h"
#include "compiler/pools.h"
#include "object/object.h"
#include "tamsel.h"
#include "vm/opcodes.h"
#include "vm/vm.h"

namespace {

std::string printed;
void capture(const char *text) { printed += text; }

class Engine : public ::testing::Test {
protected:
    void SetUp() override { printed.clear(); }
    void TearDown() override { tm_script_free(script); }

    // A Script compiled from source, printing into `printed`.
    void compile(const char *source) {
        script = tm_script_from_source(source);
        ASSERT_NE(script, nullptr);
        ASSERT_EQ(tm_get_errcount(script), 0) << tm_get_msg(script, 0);
        tm_set_output_handler(script, capture);
    }
    // An empty Script whose top-level code is emitted by hand.
    void begin() {
        compile("");
        script->code_length = 0;
    }
    void emit(std::initializer_list<int32_t> words) {
        for (int32_t w : words) emit_word(w, script);
    }
    int number(double n) { return intern_number(script, n); }

    std::string messages() {
        std::string all;
        for (int i = 0; i < tm_get_msgcount(script); i++) all += std::string(tm_get_msg(script, i)) + "\n";
        return all;
    }
    int global_property_count() {
        int n = 0;
        for (Property *p = script->global_record.object.properties; p; p = p->next) n++;
        return n;
    }

    Script *script = nullptr;
};

TEST_F(Engine, UnassignedOpcodesStopTheRun) {
    for (int32_t opcode : {0, 2, 19, 27, 28, 31, 52, 53, 66, 93, 101, 120, -5}) {
        SCOPED_TRACE(opcode);
        begin();
        emit({PUSH_NUMBER, number(1), opcode, PRINT, END});
        tm_script_exec(script);
        EXPECT_EQ(tm_get_errcount(script), 1);
        EXPECT_NE(messages().find("Invalid Instruction"), std::string::npos);
        EXPECT_EQ(printed, "");
        EXPECT_EQ(script->value_stack_top, 0) << "the run's stack entries are dropped";
        tm_script_free(script);
        script = nullptr;
    }
}

TEST_F(Engine, MarkersDoNothingWhenRun) {
    begin();
    emit({PLACEHOLDER, SWITCH_END, LOOP_END, CONTINUE_POINT, LOOP_START, SWITCH_START, PUSH_NUMBER, number(7), PRINT,
          END});
    tm_script_exec(script);
    EXPECT_EQ(printed, "7");
    EXPECT_EQ(tm_get_msgcount(script), 0);
}

TEST_F(Engine, PopOnAnEmptyStackIsAnError) {
    begin();
    emit({POP, END});
    tm_script_exec(script);
    EXPECT_EQ(tm_get_errcount(script), 1);
    EXPECT_NE(messages().find("stack underflow"), std::string::npos);
    // The flag stays: nothing runs any more.
    tm_script_exec(script);
    EXPECT_EQ(tm_get_errcount(script), 1);
}

TEST_F(Engine, NestedRunNeverPopsItsCallersEntries) {
    // A function body that pops more than it pushed must not eat the
    // entries of the run that called it.
    compile("function f() { return 1; }");
    int32_t *body = static_cast<int32_t *>(std::malloc(sizeof(int32_t) * 4));
    body[0] = POP;
    body[1] = RETURN;
    body[2] = END;
    body[3] = 0;  // no line table
    Property *f = FindProperty("f", &script->global_record.object);
    ASSERT_NE(f, nullptr);
    Property *code = FindInternalProperty("#func", f->value.payload.object);
    ASSERT_NE(code, nullptr);
    std::free(code->value.payload.code);
    code->value.payload.code = body;
    script->value_stack[script->value_stack_top++] = number_value(5);
    Value result;
    tm_call_by_name(script, "f", nullptr, 0, &result);
    EXPECT_NE(messages().find("stack underflow"), std::string::npos);
    ASSERT_EQ(script->value_stack_top, 1);
    EXPECT_EQ(script->value_stack[0].payload.number, 5);
}

TEST_F(Engine, PoppingTheGlobalScopeOnlyLeavesAMessage) {
    begin();
    emit({POP_SCOPE, WITH_END, END});
    tm_script_exec(script);
    EXPECT_EQ(tm_get_errcount(script), 0);
    EXPECT_EQ(messages(), "1: tried to delete the GLOBAL scope\n1: tried to delete the GLOBAL scope\n");
}

TEST_F(Engine, LoopsReuseTheirHolders) {
    // Wrappers for member access on primitives, object and array literals,
    // native results and returned objects all need holders; running the same
    // instructions again must reuse them, at the top level as in a function.
    const char *loop =
        "function mk(v) { return {v: v}; }"
        "var s = 'a,b,c'; var i = 0; var n = 0;"
        "while (i < LIMIT) { a = [i]; n = s.length + a.concat(a).length + mk(i).v; o = {k: [i]}; i++; }"
        "function inner() { var j = 0; while (j < LIMIT) { n = s.length + mk(j).v; j++; } return n; }"
        "inner();";
    auto count_after = [&](int limit) {
        std::string source = loop;
        for (size_t at; (at = source.find("LIMIT")) != std::string::npos;)
            source.replace(at, 5, std::to_string(limit));
        compile(source.c_str());
        tm_script_exec(script);
        EXPECT_EQ(tm_get_msgcount(script), 0) << messages();
        int count = global_property_count();
        tm_script_free(script);
        script = nullptr;
        return count;
    };
    EXPECT_EQ(count_after(3), count_after(50));
}

TEST_F(Engine, ReturnRestoresTheCallersStack) {
    // The switch's discriminant is still on the stack when `return` leaves it.
    compile(
        "function f(x) { switch (x) { case 1: return 10; } return 0; }"
        "function g(x) { while (true) { switch (x) { case 2: return 20; } } }"
        "y = f(1) + 1; z = g(2) + 2;");
    tm_script_exec(script);
    EXPECT_EQ(tm_get_msgcount(script), 0) << messages();
    EXPECT_EQ(GetValueByName("y", &script->global_record.object).payload.number, 11);
    EXPECT_EQ(GetValueByName("z", &script->global_record.object).payload.number, 22);
    EXPECT_EQ(script->value_stack_top, 0);
}

TEST_F(Engine, ErrorsInsideCallsUnwindFramesScopesAndCode) {
    compile("function inner() { { x = missing(); } } function outer() { var a = 1; inner(); } outer();");
    int32_t *top = script->code;
    tm_script_exec(script);
    EXPECT_EQ(tm_get_errcount(script), 1);
    EXPECT_EQ(script->frame_top, -1);
    EXPECT_EQ(script->scope_chain->object, &script->global_record.object);
    EXPECT_EQ(script->scope_chain->next, nullptr);
    EXPECT_EQ(script->code, top);
    EXPECT_EQ(script->value_stack_top, 0);
}

struct ErrorCase {
    const char *source;
    const char *message;  // the last message
    int errors;           // counted errors (raised ones count none)
};

const ErrorCase error_cases[] = {
    {"x = 'abc'[0];", "2: invalid typeid for GetProperty", 1},
    {"Math.max += 1;", "2: left side cannot be assigned to  max", 1},
    {"var a = [1]; x = a[-1];", "2: Exception raised:  Range Error in Array index", 0},
    {"var a = [1, 2]; a.length = 1.5;", "2: Exception raised:  Range Error", 0},
    {"x = ('x' in 5);", "2: Exception raised:  Type Error", 0},
    {"function f() { return g; } function g() {} f()();", "2: CallMember called for non Reference", 1},
    {"var n = 5; n();", "2: Call failed for member function n", 1},
    {"x = new Math();", "2: Constructor must be of Function Class", 1},
    {"x = new Function.prototype();", "2: Constructor does not implement Construct method", 1},
    {"x = new 5();", "2: Not a constructor", 1},
};

class RunTimeError : public Engine, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(RunTimeError, EndsTheRunWithItsMessage) {
    // The failing statement sits on line 2 of 3: its message names line 2.
    std::string source = "y = 0;\n" + std::string(GetParam().source) + "\nprint('not reached');";
    compile(source.c_str());
    tm_script_exec(script);
    EXPECT_EQ(printed, "");
    ASSERT_GT(tm_get_msgcount(script), 0);
    EXPECT_STREQ(tm_get_msg(script, tm_get_msgcount(script) - 1), GetParam().message);
    EXPECT_EQ(tm_get_errcount(script), GetParam().errors);
}

INSTANTIATE_TEST_SUITE_P(Cases, RunTimeError, ::testing::ValuesIn(error_cases),
                         [](const auto &info) { return "case" + std::to_string(info.index); });

TEST_F(Engine, ElementOfANonObjectOnlyWarns) {
    compile("var n = 5; x = n[0]; print(x);");
    tm_script_exec(script);
    EXPECT_EQ(printed, "null");
    EXPECT_EQ(messages(), "1: warning: PROPERTY does not belong to an object n\n");
    EXPECT_EQ(tm_get_errcount(script), 0);
}

TEST_F(Engine, IncrementAndForInNeedReferences) {
    begin();
    emit({PUSH_NUMBER, number(1), PRE_INC, POP, END});
    tm_script_exec(script);
    EXPECT_EQ(messages(), "1: Reference Error\n");
    EXPECT_EQ(tm_get_errcount(script), 1);
    tm_script_free(script);

    begin();
    emit({PUSH_NUMBER, number(1), PUSH_NULL, FOR_IN_NEXT, 6, END, END});
    tm_script_exec(script);
    EXPECT_EQ(messages(), "1: Exception raised:  Reference Error\n");
}

struct ResultCase {
    const char *source;
    int type;
    double number;
};

// The top-level result is the value of the last top-level expression
// statement; a String, or an object that would not outlive the run, is Null.
const ResultCase result_cases[] = {
    {"x = 1 + 2;", TM_NUMBER, 3},
    {"x = 'text';", TM_NULL, 0},
    {"x = true;", TM_BOOLEAN, 1},
    {"var x = 5;", TM_NULL, 0},
    {"function F() {} { new F(); }", TM_NULL, 0},
    {"function f() { x = 4; return 9; } f();", TM_NUMBER, 9},
    {"", TM_NULL, 0},
};

class TopLevelResult : public Engine, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(TopLevelResult, IsTheLastStatementsValue) {
    compile(GetParam().source);
    Value v = tm_script_exec(script);
    EXPECT_EQ(v.type, GetParam().type);
    if (v.type == TM_NUMBER || v.type == TM_BOOLEAN) {
        EXPECT_EQ(v.payload.number, GetParam().number);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TopLevelResult, ::testing::ValuesIn(result_cases),
                         [](const auto &info) { return "case" + std::to_string(info.index); });

TEST_F(Engine, HeldObjectResultSurvivesTheRun) {
    compile("function F() { this.v = 3; } o = new F();");
    Value v = tm_script_exec(script);
    ASSERT_EQ(v.type, TM_OBJECT);
    EXPECT_EQ(GetValueByName("v", v.payload.object).payload.number, 3);
    EXPECT_EQ(RefCountOf(v.payload.object), 2) << "held by o and by the holder of `new`";
}

TEST_F(Engine, HiddenHoldersCountTheirObjects) {
    compile(
        "var keep; function F() { var self = this; keep = self; }"
        "f = new F();"
        "function A() { return arguments; }"
        "args = A(1, 2);"
        "function S() { return this; }"
        "function T() { var s = S; return s(); }"
        "t = T();");
    tm_script_exec(script);
    EXPECT_EQ(tm_get_msgcount(script), 0) << messages();
    ScriptObject *f = GetValueByName("f", &script->global_record.object).payload.object;
    EXPECT_EQ(GetValueByName("keep", &script->global_record.object).payload.object, f);
    EXPECT_EQ(RefCountOf(f), 3) << "f, keep and the holder of `new`";
    ScriptObject *args = GetValueByName("args", &script->global_record.object).payload.object;
    EXPECT_EQ(GetValueByName("length", args).payload.number, 2);
    EXPECT_EQ(GetValueByName("t", &script->global_record.object).payload.object, &script->global_record.object)
        << "a call through a binding without an owner runs on the global object";
}

TEST_F(Engine, HoldersNamesAreTheScriptsOnePerInstruction) {
    // Holders keep the names and flags they always had; the names are the
    // Script's, one per instruction, and are never freed with a holder.
    compile(
        "function make() { return {v: 1}; }"
        "a = make(); b = make();"
        "function twice() { var i; for (i = 0; i < 2; i++) c = make(); }"
        "twice(); twice();");
    tm_script_exec(script);
    ASSERT_EQ(tm_get_msgcount(script), 0) << messages();
    std::vector<Property *> holders;
    for (Property *p = script->global_record.object.properties; p; p = p->next)
        if (p->name[0] == '#' && p->flags == uint32_t{DontEnum | Internal | NameOwned}) holders.push_back(p);
    ASSERT_EQ(holders.size(), 2u) << "the top level's two calls";
    for (Property *p : holders) EXPECT_FALSE(NameIsOwned(p));
    EXPECT_STRNE(holders[0]->name, holders[1]->name);
    EXPECT_EQ(GetValueByName("v", holders[0]->value.payload.object).payload.number, 1);
}

TEST_F(Engine, ObjectLiteralsNameTheirPropertiesWithTheScriptsOneCopy) {
    // Keys that are names or texts share the Script's copy across every
    // object the literal makes; number keys, the empty key and keys made in
    // an eval read back as before.
    compile(
        "function make(v) { return {key: v, 'two words': 2, 3: 'three', '': 4}; }"
        "a = make(1); b = make(2); c = {key: 5, key: 6};"
        "var i, total = 0;"
        "for (i = 0; i < 40; i++) { eval('o = {k' + i + ': ' + i + ', key: 1};'); total += o['k' + i] + o.key; }"
        "print(a.key + ' ' + b['key'] + ' ' + a['two words'] + ' ' + a[3] + ' ' + a[''] + ' ' + c.key + ' ' + total);");
    tm_script_exec(script);
    ASSERT_EQ(tm_get_msgcount(script), 0) << messages();
    EXPECT_EQ(printed, "1 2 2 three 4 5 820") << "the first of repeated keys stands, as before";
    auto own = [&](const char *global, const char *name) {
        ScriptObject *o = GetValueByName(global, &script->global_record.object).payload.object;
        for (Property *p = o->properties; p; p = p->next)
            if (std::string(p->name) == name) return p;
        return static_cast<Property *>(nullptr);
    };
    for (const char *name : {"key", "two words"}) {
        Property *in_a = own("a", name), *in_b = own("b", name);
        ASSERT_TRUE(in_a && in_b) << name;
        EXPECT_EQ(in_a->name, in_b->name) << name;
        EXPECT_FALSE(NameIsOwned(in_a)) << name;
        EXPECT_EQ(in_a->flags & NameOwned, 0u) << name;
    }
    ASSERT_NE(own("c", "key"), nullptr);
    int keys = 0;
    for (Property *p = own("c", "key")->owner->properties; p; p = p->next) keys += std::string(p->name) == "key";
    EXPECT_EQ(keys, 1) << "a repeated key names one property";
}

TEST_F(Engine, CallsByNameLeaveNoHolderOnTheGlobalObject) {
    compile("function fresh() { var o = {v: 1}; return o; }");
    int before = global_property_count();
    for (int i = 0; i < 3; i++) {
        Value r;
        tm_call_by_name(script, "fresh", nullptr, 0, &r);
        ASSERT_EQ(r.type, TM_OBJECT);
        EXPECT_EQ(RefCountOf(r.payload.object), 0);
        tm_free_object(script, r.payload.object);
    }
    EXPECT_EQ(global_property_count(), before);
}

TEST_F(Engine, BreakPastTheLastLoopKeepsTheCallersScopes) {
    // `break 9` finds one loop: it resumes after that loop with the scopes it
    // had there, so the rest of the body pops only its own scopes.
    compile(
        "function deep() { { { for (var a = 0; a < 3; a++) { if (a == 1) break 9; } } } return 'back'; }"
        "{ var keep = 'kept'; r = deep(); print(r + ' ' + keep); }");
    tm_script_exec(script);
    EXPECT_EQ(printed, "back kept");
    EXPECT_EQ(messages(), "");
}

}  // namespace

namespace {

int live_objects(Script *s) {
    int n = 0;
    for (ObjectRecord *r = s->live_objects; r; r = r->next) n++;
    return n;
}

// A loop whose test reads s.length and whose body builds an object literal
// and calls a function that returns an object runs in flat memory: the
// number of live objects afterwards does not depend on the iteration count.
TEST(EngineMemory, LoopsRunInFlatMemory) {
    auto live_after = [](int iterations) {
        std::string source = "function make(i) { return {id: i, tags: [i, i]}; } var s = 'abc'; var last;"
                             "for (var i = 0; i < " + std::to_string(iterations) + " + s.length; i++) {"
                             "  var o = {n: i, inner: {deep: [i]}}; last = make(i); o.ref = last; }";
        Script *s = tm_script_from_source(source.c_str());
        EXPECT_EQ(tm_get_errcount(s), 0);
        tm_script_exec(s);
        EXPECT_EQ(tm_get_msgcount(s), 0) << tm_get_msg(s, 0);
        int live = live_objects(s);
        tm_script_free(s);
        return live;
    };
    EXPECT_EQ(live_after(10), live_after(3000));
}

// Top-level evals from the host leave nothing behind: the holders their
// instructions made go with their code.
TEST(EngineMemory, EvalsFromTheHostRunInFlatMemory) {
    auto live_after = [](int evals) {
        Script *s = tm_script_from_source("var keep = [];");
        tm_script_exec(s);
        for (int i = 0; i < evals; i++) {
            Value r = tm_eval(s, "t = [1, {a: 2}]; t;");
            EXPECT_EQ(r.type, TM_OBJECT);
        }
        Value last = tm_eval(s, "keep = {b: [3]}; keep;");
        EXPECT_EQ(last.type, TM_OBJECT);
        EXPECT_EQ(tm_get_msgcount(s), 0) << tm_get_msg(s, 0);
        int live = live_objects(s);
        tm_script_free(s);
        return live;
    };
    EXPECT_EQ(live_after(10), live_after(2000));
}

// Garbage made inside a run that a native started (a constructor here) is
// reclaimed while that run goes on, not when the outermost run ends.
int live_seen = 0;
Value *probe(Script *s, Value, Value *, int, Value *result) {
    live_seen = live_objects(s);
    return result;
}

TEST(EngineMemory, NestedRunsReclaimAsTheyGo) {
    auto live_inside = [](int iterations) {
        std::string source = "function Maker(n) { for (var i = 0; i < n; i++) { var g = {i: i, next: {i: [i]}}; }"
                             "  probe(); } var made = new Maker(" + std::to_string(iterations) + ");";
        Script *s = tm_script_from_source(source.c_str());
        Value host{};
        host.type = TM_HOST_FUNCTION;
        host.payload.host = probe;
        tm_add_global_property(s, "probe", host);
        tm_script_exec(s);
        EXPECT_EQ(tm_get_msgcount(s), 0) << tm_get_msg(s, 0);
        tm_script_free(s);
        return live_seen;
    };
    int few = live_inside(10);
    EXPECT_LT(live_inside(5000) - few, 4 * SettleMinimum);
}

}  // namespace

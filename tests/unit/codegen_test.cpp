// Code generation: the emitted layouts, function bodies in their own
// arrays, hidden globals, and the compiler's state after errors.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "api/script.h"
#include "code_listing.h"
#include "compiler/codegen.h"
#include "compiler/compiler.h"
#include "object/object.h"
#include "tamsel.h"

namespace {

// Compiles small scripts from source text and checks what the compiler leaves behind, mostly by
// comparing readable listings of the emitted words with expected ones. One table drives the layout
// checks of top-level code. The later tests look into the Script itself: the global record, the
// hidden globals that hold functions and regex literals, the pools, and the compile state after an
// error. Each test makes its own Script with tm_script_from_source and releases it with
// tm_script_free, so properties, objects and code pointers taken from it are good until that call.
// The compiled code is not executed here, so the bindings seen are those of compile time.
struct LayoutCase {
    const char *source;
    // Instructions are joined by "; " with their operands after the opcode. A jump operand is @
    // plus a word index into the same array, so one more word in front of a target shifts the
    // number. In `if (a) x = 1;` PUSH_NAME takes words 0-1, DEREF 2, JUMP_IF_FALSE 3-4 and the
    // body 5-11, which makes the target @12. Hidden globals are listed as #hidden, so a case does
    // not depend on the generated name.
    const char *listing;
};

// Positions in the comments are the word indexes that the targets name.
// Literals, like every NewExpression used as a value, are followed by DEREF
// (which leaves a non-reference alone).
const LayoutCase layout_cases[] = {
    {"", "END"},
    {"x = 1 + 2 * 3;",
     "PUSH_NAME x; PUSH_NUMBER 1; DEREF; PUSH_NUMBER 2; DEREF; PUSH_NUMBER 3; DEREF; MUL; ADD; ASSIGN; POP; END"},
    {"x = a - b - c;",
     "PUSH_NAME x; PUSH_NAME a; DEREF; PUSH_NAME b; DEREF; SUB; PUSH_NAME c; DEREF; SUB; ASSIGN; POP; END"},
    {"x = a == b < c;",
     "PUSH_NAME x; PUSH_NAME a; DEREF; PUSH_NAME b; DEREF; PUSH_NAME c; DEREF; LT; EQ; ASSIGN; POP; END"},
    {"x = a ? b : c ? d : e;",
     "PUSH_NAME x; PUSH_NAME a; DEREF; PUSH_NAME b; DEREF; PUSH_NAME c; DEREF; PUSH_NAME d; DEREF; "
     "PUSH_NAME e; DEREF; CONDITIONAL; CONDITIONAL; ASSIGN; POP; END"},
    {"x = -a * b;", "PUSH_NAME x; PUSH_NAME a; DEREF; NEG; PUSH_NAME b; DEREF; MUL; ASSIGN; POP; END"},
    {"x = !a && b || c;",
     "PUSH_NAME x; PUSH_NAME a; DEREF; NOT; PUSH_NAME b; DEREF; AND; PUSH_NAME c; DEREF; OR; ASSIGN; POP; END"},
    {"x = typeof a + void b;",
     "PUSH_NAME x; PUSH_NAME a; DEREF; TYPEOF; PUSH_NAME b; DEREF; VOID; ADD; ASSIGN; POP; END"},
    {"x = a | b ^ c & d;",
     "PUSH_NAME x; PUSH_NAME a; DEREF; PUSH_NAME b; DEREF; PUSH_NAME c; DEREF; PUSH_NAME d; DEREF; BIT_AND; "
     "BIT_XOR; BIT_OR; ASSIGN; POP; END"},
    {"x = a << 1 + 2;",
     "PUSH_NAME x; PUSH_NAME a; DEREF; PUSH_NUMBER 1; DEREF; PUSH_NUMBER 2; DEREF; ADD; SHL; ASSIGN; POP; END"},
    {"x = a = b;", "PUSH_NAME x; PUSH_NAME a; PUSH_NAME b; DEREF; ASSIGN; ASSIGN; POP; END"},
    {"x >>>= 'k' in o;", "PUSH_NAME x; PUSH_STRING \"k\"; DEREF; PUSH_NAME o; DEREF; IN; USHR_ASSIGN; POP; END"},
    {"print a, b;", "PUSH_NAME a; DEREF; PUSH_NAME b; DEREF; COMMA; PRINT; END"},
    {"x = true; y = false; z = null;",
     "PUSH_NAME x; PUSH_BOOLEAN 1; DEREF; ASSIGN; POP; PUSH_NAME y; PUSH_BOOLEAN 0; DEREF; ASSIGN; POP; "
     "PUSH_NAME z; PUSH_NULL; DEREF; ASSIGN; POP; END"},
    {"x++; --o.p;", "PUSH_NAME x; POST_INC; POP; PUSH_NAME o; GET_MEMBER p; PRE_DEC; POP; END"},
    {"f(a, b);", "PUSH_NAME f; PUSH_NAME a; DEREF; PUSH_NAME b; DEREF; CALL 2; POP; END"},
    {"o.m(1)[k].p = new C(2);",
     "PUSH_NAME o; GET_MEMBER m; PUSH_NUMBER 1; DEREF; CALL 1; PUSH_NAME k; DEREF; GET_ELEMENT; GET_MEMBER p; "
     "PUSH_NAME C; PUSH_NUMBER 2; DEREF; NEW 1; DEREF; ASSIGN; POP; END"},
    {"x = new C;", "PUSH_NAME x; PUSH_NAME C; DEREF; ASSIGN; POP; END"},
    {"delete o.p", "PUSH_NAME o; GET_MEMBER p; DELETE; POP; END"},
    {"x = delete (o[1]);", "PUSH_NAME x; PUSH_NAME o; PUSH_NUMBER 1; DEREF; GET_ELEMENT; DELETE; ASSIGN; POP; END"},
    {"read(x) exit; ;", "READ x; EXIT; PLACEHOLDER; END"},
    {"var a = 1, b;", "PUSH_NUMBER 1; DEREF; DEFINE_VAR a; DECLARE_VAR b; END"},
    {"{ var y = 1; }", "PUSH_SCOPE; PUSH_NUMBER 1; DEREF; DEFINE_VAR y; POP_SCOPE; END"},
    {"try { a(); } catch (e) { b(); }",
     "PUSH_SCOPE; PUSH_NAME a; CALL 0; POP; POP_SCOPE; PUSH_SCOPE; PUSH_NAME b; CALL 0; POP; POP_SCOPE; END"},
    {"with (o) x = 1;",
     "PUSH_NAME o; DEREF; WITH_BEGIN; PUSH_NAME x; PUSH_NUMBER 1; DEREF; ASSIGN; POP; WITH_END; END"},
    {"x = [1, , 2];",
     "PUSH_NAME x; PUSH_NUMBER 1; DEREF; PUSH_NULL; PUSH_NUMBER 2; DEREF; ARRAY_LITERAL 3; ASSIGN; POP; END"},
    {"x = [, ,]; y = [1, 2, ]; z = [];",
     "PUSH_NAME x; PUSH_NULL; PUSH_NULL; ARRAY_LITERAL 2; ASSIGN; POP; PUSH_NAME y; PUSH_NUMBER 1; DEREF; "
     "PUSH_NUMBER 2; DEREF; ARRAY_LITERAL 2; ASSIGN; POP; PUSH_NAME z; ARRAY_LITERAL 0; ASSIGN; POP; END"},
    {"x = {a: 1, 'b': 2, 3: c}; y = {};",
     "PUSH_NAME x; PUSH_STRING \"a\"; PUSH_NUMBER 1; DEREF; PUSH_STRING \"b\"; PUSH_NUMBER 2; DEREF; "
     "PUSH_NUMBER 3; PUSH_NAME c; DEREF; OBJECT_LITERAL 3; ASSIGN; POP; PUSH_NAME y; OBJECT_LITERAL 0; ASSIGN; "
     "POP; END"},
    // 0 LOOP_START, 1 test, 4 JUMP_IF_FALSE, 6 body, 13 CONTINUE_POINT, 14 JUMP, 16 LOOP_END
    {"while (a) x = 1;",
     "LOOP_START; PUSH_NAME a; DEREF; JUMP_IF_FALSE @16; PUSH_NAME x; PUSH_NUMBER 1; DEREF; ASSIGN; POP; "
     "CONTINUE_POINT; JUMP @1; LOOP_END; END"},
    // A test that starts with a literal is jumped to at its first word (1).
    {"while ({a: 1} == x) ;",
     "LOOP_START; PUSH_STRING \"a\"; PUSH_NUMBER 1; DEREF; OBJECT_LITERAL 1; PUSH_NAME x; DEREF; EQ; "
     "JUMP_IF_FALSE @18; PLACEHOLDER; CONTINUE_POINT; JUMP @1; LOOP_END; END"},
    {"while ([a] == x) ;",
     "LOOP_START; PUSH_NAME a; DEREF; ARRAY_LITERAL 1; PUSH_NAME x; DEREF; EQ; JUMP_IF_FALSE @16; PLACEHOLDER; "
     "CONTINUE_POINT; JUMP @1; LOOP_END; END"},
    // 0 LOOP_START, 1 body, 8 CONTINUE_POINT, 9 test, 12 JUMP_IF_TRUE @1, 14 LOOP_END
    {"do x = 1; while (a);",
     "LOOP_START; PUSH_NAME x; PUSH_NUMBER 1; DEREF; ASSIGN; POP; CONTINUE_POINT; PUSH_NAME a; DEREF; "
     "JUMP_IF_TRUE @1; LOOP_END; END"},
    // 2 init, 9 test, 16 JUMP_IF_FALSE end, 18 JUMP body, 20 update, 24 JUMP test, 26 body,
    // 33 CONTINUE_POINT, 34 JUMP update, 36 LOOP_END, 37 POP_SCOPE
    {"for (i = 0; i < 3; i++) x = i;",
     "PUSH_SCOPE; LOOP_START; PUSH_NAME i; PUSH_NUMBER 0; DEREF; ASSIGN; POP; PUSH_NAME i; DEREF; PUSH_NUMBER 3; "
     "DEREF; LT; JUMP_IF_FALSE @36; JUMP @26; PUSH_NAME i; POST_INC; POP; JUMP @9; PUSH_NAME x; PUSH_NAME i; "
     "DEREF; ASSIGN; POP; CONTINUE_POINT; JUMP @20; LOOP_END; POP_SCOPE; END"},
    // Empty parts: the test is PUSH_BOOLEAN 1 at 2, the update is its JUMP back at 8.
    {"for (;;) break;",
     "PUSH_SCOPE; LOOP_START; PUSH_BOOLEAN 1; JUMP_IF_FALSE @16; JUMP @10; JUMP @2; PUSH_NUMBER 1; BREAK; "
     "CONTINUE_POINT; JUMP @8; LOOP_END; POP_SCOPE; END"},
    {"for (var i = 0; ; ) continue;",
     "PUSH_SCOPE; LOOP_START; PUSH_NUMBER 0; DEREF; DEFINE_VAR i; PUSH_BOOLEAN 1; JUMP_IF_FALSE @19; JUMP @15; "
     "JUMP @7; CONTINUE; CONTINUE_POINT; JUMP @13; LOOP_END; POP_SCOPE; END"},
    // 4 target, 9 FOR_IN_NEXT end, 18 CONTINUE_POINT, 19 JUMP target, 21 LOOP_END
    {"for (var k in o) x = k;",
     "PUSH_SCOPE; LOOP_START; DECLARE_VAR k; PUSH_NAME k; PUSH_NAME o; DEREF; FOR_IN_NEXT @21; PUSH_NAME x; "
     "PUSH_NAME k; DEREF; ASSIGN; POP; CONTINUE_POINT; JUMP @4; LOOP_END; POP_SCOPE; END"},
    {"for (o.k in p) ;",
     "PUSH_SCOPE; LOOP_START; PUSH_NAME o; GET_MEMBER k; PUSH_NAME p; DEREF; FOR_IN_NEXT @15; PLACEHOLDER; "
     "CONTINUE_POINT; JUMP @2; LOOP_END; POP_SCOPE; END"},
    {"if (a) x = 1;", "PUSH_NAME a; DEREF; JUMP_IF_FALSE @12; PUSH_NAME x; PUSH_NUMBER 1; DEREF; ASSIGN; POP; END"},
    // 3 JUMP_IF_FALSE else (14), 12 JUMP end (21)
    {"if (a) x = 1; else x = 2;",
     "PUSH_NAME a; DEREF; JUMP_IF_FALSE @14; PUSH_NAME x; PUSH_NUMBER 1; DEREF; ASSIGN; POP; JUMP @21; "
     "PUSH_NAME x; PUSH_NUMBER 2; DEREF; ASSIGN; POP; END"},
    // The else belongs to the inner if: its jumps are 8 -> 19 and 17 -> 26; the outer if skips to 26.
    {"if (a) if (b) x = 1; else x = 2;",
     "PUSH_NAME a; DEREF; JUMP_IF_FALSE @26; PUSH_NAME b; DEREF; JUMP_IF_FALSE @19; PUSH_NAME x; PUSH_NUMBER 1; "
     "DEREF; ASSIGN; POP; JUMP @26; PUSH_NAME x; PUSH_NUMBER 2; DEREF; ASSIGN; POP; END"},
    // 3 SWITCH_START, 7 CASE_TEST -> 19 (the default's statements), 29 CASE_TEST -> 38 (POP)
    {"switch (a) { case 1: x = 1; break; default: x = 2; case 2: x = 3; }",
     "PUSH_NAME a; DEREF; SWITCH_START; PUSH_NUMBER 1; DEREF; CASE_TEST @19; PUSH_NAME x; PUSH_NUMBER 1; DEREF; "
     "ASSIGN; POP; PUSH_NUMBER 1; BREAK; PUSH_NAME x; PUSH_NUMBER 2; DEREF; ASSIGN; POP; PUSH_NUMBER 2; DEREF; "
     "CASE_TEST @38; PUSH_NAME x; PUSH_NUMBER 3; DEREF; ASSIGN; POP; POP; SWITCH_END; END"},
    {"while (a) switch (b) { case 1: break 2; }",
     "LOOP_START; PUSH_NAME a; DEREF; JUMP_IF_FALSE @23; PUSH_NAME b; DEREF; SWITCH_START; PUSH_NUMBER 1; DEREF; "
     "CASE_TEST @18; PUSH_NUMBER 2; BREAK; POP; SWITCH_END; CONTINUE_POINT; JUMP @1; LOOP_END; END"},
    {"x = /ab+c/gi;", "PUSH_NAME x; PUSH_NAME #hidden; DEREF; ASSIGN; POP; END"},
    {"function f(a) { return a; }", "PUSH_NAME #hidden; DEREF; DEFINE_VAR f; END"},
    {"x = function () { };", "PUSH_NAME x; PUSH_NAME #hidden; DEREF; ASSIGN; POP; END"},
};

// The parameter is one row of the table. The Script is made in the test body and not in a member,
// so no compiler state passes from row to row.
class LayoutTest : public ::testing::TestWithParam<LayoutCase> {};

// The whole listing is compared as one string, so a missing, extra or reordered instruction fails
// the row, and so does a jump that lands one word off.
TEST_P(LayoutTest, EmitsTheLayout) {
    const LayoutCase &c = GetParam();
    Script *s = tm_script_from_source(c.source);
    ASSERT_NE(s, nullptr);
    // This counts messages and not errors, so a mere note, which leaves the error count at 0,
    // fails the row too.
    EXPECT_EQ(tm_get_msgcount(s), 0) << c.source << ": " << tm_get_msg(s, 0);
    EXPECT_EQ(top_listing(s), c.listing) << c.source;
    tm_script_free(s);
}

// Each row becomes a test of its own, so one broken layout does not hide the others. Rows are
// numbered by position, and a row inserted in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Shapes, LayoutTest, ::testing::ValuesIn(layout_cases));

// The stack effects of the instruction table agree with the code the
// compiler emits: straight-line statements leave the stack as they found it.
TEST(InstructionTable, StatementsLeaveTheStackAsTheyFoundIt) {
    // The source has no jumps, loops or function bodies, so walking the words in order visits them
    // as a run would and one running depth is enough. For `x = 1 + 2 * 3;` the depth goes 1, 2, 3,
    // 4 with the pushes, then 3 after MUL, 2 after ADD, 1 after ASSIGN and 0 after POP.
    Script *s = tm_script_from_source(
        "x = 1 + 2 * 3; y = [1, 2, x]; z = {a: 1, b: 'two'}; f(1, 2, y); o.m(z.a, -x); x += y[0]++;"
        "var v = new F(1); print typeof x, void v; delete o.k; w = 'k' in o ? !x : ~x; x = (a, b);");
    // A failed compile would make the walk below meaningless, so the test stops here with the
    // first message.
    ASSERT_EQ(tm_get_errcount(s), 0) << tm_get_msg(s, 0);
    int depth = 0;
    // The header has no increment because skip_instruction moves pc by the length of the
    // instruction, operands included.
    for (int pc = 0; pc < end_of_code(s->code);) {
        int32_t op = s->code[pc];
        int taken = 0, left = 0;
        // The word after the opcode is passed along because some effects depend on it: CALL 2
        // takes the function and two arguments and leaves one result. The bounds check keeps the
        // read inside the code when the opcode is its last word, and 0 stands in for the operand.
        ASSERT_TRUE(stack_effect(op, pc + 1 < s->code_length ? s->code[pc + 1] : 0, &taken, &left))
            << "unknown opcode " << op << " at " << pc;
        depth += left - taken;
        // A negative depth means that an instruction takes more than the code before it has
        // pushed.
        EXPECT_GE(depth, 0) << opcode_name(op) << " at " << pc;
        // From here on pc is the index of the following instruction, so the message below reports
        // that position, while op still names the one just counted.
        skip_instruction(s, &pc);
        // In this source these three opcodes close a statement: POP drops the value of an
        // expression statement, while PRINT and DEFINE_VAR consume theirs. Checking at each of
        // them pins a wrong effect to its statement, where a check at the end alone could let two
        // errors cancel out.
        if (op == POP || op == PRINT || op == DEFINE_VAR) {
            EXPECT_EQ(depth, 0) << "after " << opcode_name(op) << " at " << pc;
        }
    }
    EXPECT_EQ(depth, 0);
    tm_script_free(s);
}

// The function objects held by hidden globals, newest first.
std::vector<ScriptObject *> hidden_functions(Script *s) {
    // The pointers are borrowed from the Script. The order is that of the property list, so tests
    // that index the result rely on new globals being put at its head.
    std::vector<ScriptObject *> found;
    // A leading '#' marks a hidden global. The #func property, which holds the body's code,
    // narrows the hidden objects to functions.
    for (Property *p = s->global_record.object.properties; p; p = p->next)
        if (p->name[0] == '#' && p->value.type == TM_OBJECT && FindInternalProperty("#func", p->value.payload.object))
            found.push_back(p->value.payload.object);
    return found;
}

// Finds the hidden global that holds exactly this object, by pointer. A visible name bound to the
// same object, such as f for a declared function, does not match because its name lacks the
// leading '#'. Returns nullptr when no hidden global holds the object.
Property *hidden_holder(Script *s, ScriptObject *object) {
    for (Property *p = s->global_record.object.properties; p; p = p->next)
        if (p->name[0] == '#' && p->value.type == TM_OBJECT && p->value.payload.object == object) return p;
    return nullptr;
}

// A declared function is reachable through two global properties after compiling: the hidden one,
// which owns it, and its visible name, which borrows it. The test checks both, then that the
// body's code refers to the same hidden name.
TEST(Functions, DeclarationBodyAndBindings) {
    Script *s = tm_script_from_source("function f(a, b) { return a + f(b); }");
    ASSERT_EQ(tm_get_msgcount(s), 0) << tm_get_msg(s, 0);
    Property *f = FindOwnProperty("f", &s->global_record.object);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->value.type, TM_OBJECT) << "bound before any code runs";
    // If the name owned the object as well, one count would stand for two owners, and dropping
    // both would release it twice.
    EXPECT_TRUE(f->flags & NotOwned) << "the name borrows the object";
    ScriptObject *function = f->value.payload.object;
    Property *holder = hidden_holder(s, function);
    ASSERT_NE(holder, nullptr);
    // Scripts must not be able to overwrite or delete the hidden global, since emitted code
    // reaches the function by that name. Masking both flags and comparing with both requires the
    // two together; a plain truth test would pass with either one.
    EXPECT_EQ(holder->flags & (ReadOnly | DontDelete), ReadOnly | DontDelete);
    EXPECT_FALSE(holder->flags & NotOwned);
    // Two properties point at the object, yet the count is 1, which is what NotOwned on the
    // visible name means.
    EXPECT_EQ(RefCountOf(function), 1) << "the hidden global holds the one count";
    // The body binds its own name, then the parameters; inside, f is the pending function's name.
    EXPECT_EQ(body_listing(s, function),
              "PUSH_SCOPE; PUSH_NAME #hidden; DEFINE_VAR f; BIND_PARAM 1 a; BIND_PARAM 2 b; PUSH_NAME a; DEREF; "
              "PUSH_NAME f; PUSH_NAME b; DEREF; CALL 1; DEREF; ADD; RETURN_VALUE; POP_SCOPE; RETURN; END");
    // The body's PUSH_NAME names the same hidden global as the top level's.
    const int32_t *body = FindInternalProperty("#func", function)->value.payload.code;
    // Word 0 of the body is PUSH_SCOPE, so its PUSH_NAME is word 1 with the operand in word 2. The
    // top level starts with the PUSH_NAME itself, so there the operand is word 1.
    EXPECT_EQ(body[1], PUSH_NAME);
    EXPECT_EQ(s->code[0], PUSH_NAME);
    // Both arrays hold indexes into the Script's one name pool, so equal operands mean the same
    // name. The listings cannot show this, since they print #hidden for both.
    EXPECT_EQ(body[2], s->code[1]);
    EXPECT_STREQ(s->name_pool[body[2]], holder->name);
    tm_script_free(s);
}

// Covers the two kinds of function expression. The anonymous one has no name to bind, so its body
// goes from PUSH_SCOPE straight to its parameter; the named one first defines its name from the
// hidden global, inside its own scope.
TEST(Functions, ExpressionsEndWithEndAndNamedOnesBindTheirName) {
    Script *s = tm_script_from_source("x = function (a) { return a; }; y = function g() { return g; };");
    ASSERT_EQ(tm_get_msgcount(s), 0) << tm_get_msg(s, 0);
    // The list is newest first, so index 1 is the function assigned to x and index 0 is g, which
    // was compiled after it.
    std::vector<ScriptObject *> functions = hidden_functions(s);
    ASSERT_EQ(functions.size(), 2u);
    EXPECT_EQ(body_listing(s, functions[1]),
              "PUSH_SCOPE; BIND_PARAM 1 a; PUSH_NAME a; DEREF; RETURN_VALUE; POP_SCOPE; RETURN; END");
    EXPECT_EQ(body_listing(s, functions[0]),
              "PUSH_SCOPE; PUSH_NAME #hidden; DEFINE_VAR g; PUSH_NAME g; DEREF; RETURN_VALUE; POP_SCOPE; RETURN; END");
    // No visible global names either function yet, because the assignments to x and y have not
    // run. The hidden global accounts for the one count.
    for (ScriptObject *function : functions) EXPECT_EQ(RefCountOf(function), 1);
    EXPECT_EQ(FindOwnProperty("g", &s->global_record.object), nullptr) << "an expression's name stays inside it";
    tm_script_free(s);
}

// A body compiled in the middle of another must not leave words in the outer array or upset its
// jump targets. In the outer body inner takes just PUSH_NAME, DEREF and DEFINE_VAR, as a
// declaration does at the top level.
TEST(Functions, NestedBodiesKeepTheirOwnArrays) {
    Script *s = tm_script_from_source(
        "function outer(n) { function inner() { return n; } while (n) { n--; } return inner; }\n"
        "z = outer;");
    ASSERT_EQ(tm_get_msgcount(s), 0) << tm_get_msg(s, 0);
    EXPECT_EQ(top_listing(s), "PUSH_NAME #hidden; DEREF; DEFINE_VAR outer; PUSH_NAME z; PUSH_NAME outer; DEREF; "
                              "ASSIGN; POP; END");
    Property *outer = FindOwnProperty("outer", &s->global_record.object);
    ASSERT_NE(outer, nullptr);
    // Jump targets count from word 0 of the body's own array. The words up to DEFINE_VAR inner
    // fill 0-12 and LOOP_START is 13, so the loop test is at 14, where JUMP goes back to, and
    // LOOP_END is at 28.
    EXPECT_EQ(body_listing(s, outer->value.payload.object),
              "PUSH_SCOPE; PUSH_NAME #hidden; DEFINE_VAR outer; BIND_PARAM 1 n; PUSH_NAME #hidden; DEREF; "
              "DEFINE_VAR inner; LOOP_START; PUSH_NAME n; DEREF; JUMP_IF_FALSE @28; PUSH_SCOPE; PUSH_NAME n; "
              "POST_DEC; POP; POP_SCOPE; CONTINUE_POINT; JUMP @14; LOOP_END; PUSH_NAME inner; DEREF; RETURN_VALUE; "
              "POP_SCOPE; RETURN; END");
    EXPECT_EQ(FindOwnProperty("inner", &s->global_record.object), nullptr) << "inner is bound when outer runs";
    // The nested function is held by a hidden global as well, although its name is not a global.
    EXPECT_EQ(hidden_functions(s).size(), 2u);
    tm_script_free(s);
}

// Each statement compiles to 11 words, so the 300 of them need 3300 words in the body's array,
// besides its prologue and ending.
TEST(Functions, LongBodiesGrowTheirArray) {
    std::string text = "function f() {";
    for (int i = 0; i < 300; i++) text += " x = x + 1;";
    text += " }";
    Script *s = tm_script_from_source(text.c_str());
    ASSERT_EQ(tm_get_msgcount(s), 0);
    std::string body = body_listing(s, FindOwnProperty("f", &s->global_record.object)->value.payload.object);
    // The expected ending is 22 characters long. Finding it intact shows that the words written
    // last arrived in the grown array.
    EXPECT_EQ(body.substr(body.size() - 22), "POP_SCOPE; RETURN; END");
    tm_script_free(s);
}

// The regex object is made while compiling and the code merely names it, so evaluating the literal
// again yields the same object and builds no new one.
TEST(Regex, LiteralIsBuiltOnceAndHeldByAHiddenGlobal) {
    Script *s = tm_script_from_source("x = /ab+c/gi;");
    ASSERT_EQ(tm_get_msgcount(s), 0) << tm_get_msg(s, 0);
    // Words 0 and 1 push x, so the literal's PUSH_NAME is word 2 and the name index is word 3.
    ASSERT_EQ(s->code[2], PUSH_NAME);
    const char *name = s->name_pool[s->code[3]];
    Property *holder = FindOwnProperty(name, &s->global_record.object);
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->value.type, TM_OBJECT);
    // The assignment to x has not run, so the hidden global holds the one count.
    EXPECT_EQ(RefCountOf(holder->value.payload.object), 1);
    // The flags arrived as an identifier token after the body.
    bool flags_seen = false;
    // name_pool_last is the index of the last entry, not a count, hence the <=.
    for (int i = 0; i <= s->name_pool_last; i++) flags_seen |= std::strcmp(s->name_pool[i], "gi") == 0;
    EXPECT_TRUE(flags_seen);
    tm_script_free(s);
}

// Building the regex at compile time means that its constructor can raise before any script code
// runs. The exception has to turn into a normal compile error with a line number, and the Script
// must still be usable enough to read its messages and be freed.
TEST(Regex, ConstructorRaisingIsACompileError) {
    // Flags other than g, i and m make the constructor raise "Syntax Error".
    Script *s = tm_script_from_source("x = /a/q;");
    EXPECT_EQ(tm_get_errcount(s), 1);
    EXPECT_EQ(s->error_flag, 1);
    // Message 0 is read next, so the test must stop here if there is none.
    ASSERT_GE(tm_get_msgcount(s), 1);
    EXPECT_STREQ(tm_get_msg(s, 0), "1: Exception raised:  Syntax Error");
    tm_script_free(s);
}

// The error strikes with a function, its scope, a loop and a block still open. The end of the
// parse has to close them all, or later code would be emitted into the broken body or looked up in
// its scope.
TEST(Recovery, ErrorInsideABodyIsUnwoundWhenTheParseEnds) {
    Script *s = tm_script_from_source("function f(a) { while (a) { x = ; } }\nvar v = 1;\nbreak;");
    EXPECT_EQ(tm_get_msg(s, 0), std::string("1: syntax error ';'"));
    // What follows the error stays inside the broken body, so the `break`
    // is not reported again as misplaced (an eval text with a syntax error
    // must not raise errors that stop the running script).
    EXPECT_EQ(tm_get_msgcount(s), 1);
    // code points at the array being filled, which is the body's own while a function is compiled.
    // It must be back at the top level's array.
    EXPECT_EQ(s->code, s->top_code);
    // An index of -1 means that no frame is left open.
    EXPECT_EQ(s->frame_top, -1);
    // A scope without a next one is the outermost, so just the global scope remains.
    EXPECT_EQ(s->scope_chain->next, nullptr);
    EXPECT_EQ(s->function_depth, 0);
    EXPECT_EQ(s->loop_depth, 0);
    Property *f = FindOwnProperty("f", &s->global_record.object);
    ASSERT_NE(f, nullptr);
    // While its body is being compiled a function's name holds a pending marker. One left behind
    // would be a value that stands for no finished function.
    EXPECT_NE(f->value.type, TM_PENDING_FUNCTION);
    tm_script_free(s);
}

// parse can be called while scopes are already open, and has to unwind to the state at its own
// entry, not down to the global scope. Otherwise an eval with a syntax error would pull away the
// scopes of the code that called it.
TEST(Recovery, ParseReentersAndUnwindsToItsOwnEntry) {
    Script *s = tm_script_from_source("x = 1;");
    ASSERT_EQ(tm_get_errcount(s), 0);
    // A second parse on the same Script, as eval does, inside a scope of the run.
    push_compile_scope(s);
    ScopeNode *run_scope = s->scope_chain;
    // The first text fails inside a block inside a function body, so several levels need closing.
    // The second is valid and shows that the next parse starts from a sound state.
    const char *texts[] = {"y = function () { { z = ; } };", "q = 2;"};
    // The new code follows what the first compile emitted, so the listing is taken from this index
    // on.
    int from = s->code_length;
    for (const char *text : texts) {
        s->source_text = text;
        s->source_length = static_cast<int>(std::strlen(text));
        // parse reads from source_pos, so without this reset the second text would be entered at
        // the place where the first one ended.
        s->source_pos = 0;
        parse(s);
        // The scope pushed above must still be the innermost one.
        EXPECT_EQ(s->scope_chain, run_scope) << text;
        EXPECT_EQ(s->frame_top, -1);
        EXPECT_EQ(s->code, s->top_code);
        EXPECT_EQ(s->function_depth, 0);
    }
    // The one error comes from the first text; the second adds none.
    EXPECT_EQ(tm_get_errcount(s), 1);
    std::string listing = code_listing(s, s->code + from, s->code_length - from);
    const std::string tail = "PUSH_NAME q; PUSH_NUMBER 2; DEREF; ASSIGN; POP";
    // Only the end of the listing is compared, so it does not matter which words the broken text
    // left in front.
    EXPECT_EQ(listing.substr(listing.size() - tail.size()), tail) << listing;
    pop_compile_scope(s);
    // The text is a string literal that the Script did not allocate, so the pointer is cleared
    // before the Script is freed.
    s->source_text = nullptr;
    tm_script_free(s);
}

// Popping the global scope, or popping an empty chain, must leave a message and return, without
// counting as an error or removing the global scope.
TEST(Scopes, PoppingTooFarIsANote) {
    Script *s = tm_script_from_source("");
    pop_compile_scope(s);
    EXPECT_STREQ(tm_get_msg(s, 0), "1: tried to delete the GLOBAL scope");
    EXPECT_EQ(tm_get_errcount(s), 0);
    ASSERT_NE(s->scope_chain, nullptr);
    ScopeNode *global = s->scope_chain;
    // Detaches the chain to reach the second case. The global scope is kept in a local and put
    // back below, so that the Script is whole again when it is freed.
    s->scope_chain = nullptr;
    pop_compile_scope(s);
    EXPECT_STREQ(tm_get_msg(s, 1), "1: tried to delete a NULL scope");
    s->scope_chain = global;
    tm_script_free(s);
}

// Equal literals share one pool entry, whatever their spelling: 1 and 1.0, 'a' and "a", 0x10 and
// 16.
TEST(Pools, LiteralsAreInterned) {
    Script *s = tm_script_from_source("x = 1 + 1.0 + 'a' + \"a\" + 'undefined'; y = x; z = 0x10 + 16;");
    ASSERT_EQ(tm_get_errcount(s), 0);
    // Two equal numbers share an index; the string "undefined" is index 0.
    EXPECT_EQ(s->code[3], s->code[6]);
    // PUSH_NAME x takes words 0-1, the two numbers have their operands at 3 and 6, and ADD is word
    // 8. That puts the string operands at 10, 14 and 18.
    EXPECT_EQ(s->code[10], s->code[14]);
    EXPECT_EQ(s->code[18], 0);
    int sixteen = 0;
    // The comparison adds 1 for each entry equal to 16, so a duplicate entry would give 2.
    for (int i = 0; i <= s->number_pool_last; i++) sixteen += s->number_pool[i] == 16;
    EXPECT_EQ(sixteen, 1);
    tm_script_free(s);
}

// Compiles the same text in eight threads, 40 times each, with a Script of its own for every
// compile. State shared between Scripts inside the compiler would show up as an error or a
// different listing.
TEST(Threads, ScriptsCompileIndependently) {
    const char *text =
        "function f(n) { var s = 0; for (var i = 0; i < n; i++) { s += i; } return s; }\n"
        "x = [f(3), {a: /r+/g}, function g() { return g; }];";
    Script *reference = tm_script_from_source(text);
    ASSERT_EQ(tm_get_errcount(reference), 0);
    // The listing is copied into a string, so the reference Script can be freed before the threads
    // start; they share just this constant text.
    const std::string expected = top_listing(reference);
    tm_script_free(reference);
    std::vector<std::thread> threads;
    // Each thread writes its own slot and the vector keeps its size, so no lock is needed.
    std::vector<int> mismatches(8, 0);
    // The lambda takes t by value because the loop changes it while threads already run; the rest
    // is captured by reference and outlives the joins.
    for (int t = 0; t < 8; t++)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 40; i++) {
                Script *s = tm_script_from_source(text);
                if (tm_get_errcount(s) != 0 || top_listing(s) != expected) mismatches[t]++;
                tm_script_free(s);
            }
        });
    // The counts may be read only after the joins.
    for (std::thread &thread : threads) thread.join();
    for (int count : mismatches) EXPECT_EQ(count, 0);
}

}  // namespace

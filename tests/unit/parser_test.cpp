// The grammar: which texts are programs, and the exact messages of those
// that are not.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <unistd.h>

#include "api/script.h"
#include "compiler/compiler.h"
#include "compiler/pools.h"
#include "code_listing.h"
#include "tamsel.h"

namespace {

// Compiles small source texts and compares the messages, the error count and the compiler's state
// afterwards with what is expected. Most of the grammar is covered by a table, with one
// parameterized test per row; separate tests cover deep nesting, reading from a file and the
// literal pools. messages_of joins a Script's messages with newlines, so one string comparison
// checks their number, order and wording. Each test compiles into a fresh Script and frees it, so
// no messages or pool entries carry over between cases.
std::string messages_of(Script *s) {
    std::string out;
    for (int i = 0; i < tm_get_msgcount(s); i++) {
        if (i) out += '\n';
        out += tm_get_msg(s, i);
    }
    return out;
}

struct ProgramCase {
    const char *source;
    const char *messages;  // newline-separated; "" for a clean compile
    // Warnings are not counted: a redeclared variable has a message in its row but 0 here.
    int errors;
};

const ProgramCase program_cases[] = {
    // Accepted shapes.
    {"", "", 0},
    {"x = 1;", "", 0},
    {";;", "", 0},
    {"a.b;", "", 0},
    {"f(1)(2).c[3];", "", 0},
    {"x++; --x; o.p++;", "", 0},
    {"delete o.p x = 1;", "", 0},
    {"delete (o.p);", "", 0},
    {"read(x) read(y);", "", 0},
    {"exit;", "", 0},
    {"print 1, 2;", "", 0},
    {"new C(1);", "", 0},
    {"x = new C;", "", 0},
    {"(a).b = 1;", "", 0},
    {"var a = 1, b = 2, c;", "", 0},
    {"for (var i = 0, j = 1; i < j; i++) j++;", "", 0},
    {"for (i = 0, j = 1; i < j; i++, j--) ;", "", 0},
    {"for (;;) break;", "", 0},
    {"for (var k in o) ;", "", 0},
    {"for (o.k in p) ;", "", 0},
    {"if (a) if (b) x = 1; else x = 2;", "", 0},
    {"while (a) { do x++; while (b); }", "", 0},
    {"switch (a) { case 1: x = 1; break; default: x = 2; case 2: }", "", 0},
    {"switch (a) { }", "", 0},
    {"with (o) { x = 1; }", "", 0},
    {"try { a(); } catch (e) { b(); } finally { c(); }", "", 0},
    {"try { } finally { }", "", 0},
    {"function f(a, b) { return a + b; } x = f(1, 2);", "", 0},
    {"x = function () { return; };", "", 0},
    {"x = function g(n) { return g(n - 1); };", "", 0},
    {"function f() { function g() { return f; } return g; }", "", 0},
    {"x = a ? b : c ? d : e;", "", 0},
    {"x = [1, , 2, ]; y = {}; z = {a: 1, 'b': [], 3: {c: 2}};", "", 0},
    {"x = /ab+c/gi; y = /a/; z = [/b/, /c/m];", "", 0},
    {"x = a and b or not c;", "", 0},
    {"x = this;", "", 0},
    {"while (a) { break 2; }", "", 0},
    // A literal is a Primary, so a MemberExpression statement.
    {"'text'; 1;", "", 0},
    // Rejected: the dialect's restricted statements and reserved words.
    {"a + b;", "1: syntax error '+'", 1},
    {"x = 1", "1: syntax error end of input", 1},
    {"x = 1\ny = 2;", "2: syntax error 'y'", 1},
    {"a\n+\nb;", "2: syntax error '+'", 1},
    {"a = 1, b = 2;", "1: syntax error ','", 1},
    {"throw x;", "1: syntax error 'throw'", 1},
    {"x = class;", "1: syntax error 'class'", 1},
    {"new C;", "1: syntax error ';'", 1},
    {"f()++;", "1: syntax error '++'", 1},
    {"for (var a, b in o) ;", "1: syntax error 'in'", 1},
    {"l: x = 1;", "1: syntax error ':'", 1},
    {"{a: 1};", "1: syntax error ':'", 1},
    {"break x;", "1: syntax error 'x'", 1},
    {"x = #;", "1: syntax error '#'", 1},
    {"a + b + c + d;", "1: syntax error '+'", 1},
    {"a + b; x = 1; c + d; y = 2;", "1: syntax error '+'\n1: syntax error '+'", 2},
    {"x = ;\n\ny = 1; z = ;", "1: syntax error ';'\n3: syntax error ';'", 2},
    {"x = ; y = ;", "1: syntax error ';'", 1},
    {"if (a) x = 1; else", "1: syntax error end of input", 1},
    // Misplaced statements and constants.
    {"return;", "1: return  used outside of definition", 1},
    {"\nreturn 1;", "2: return  used outside of definition", 1},
    {"break;", "1: break  used outside of loop/switch body", 1},
    {"continue;", "1: continue  used outside of loop/switch body", 1},
    {"function f() { break; }", "1: break  used outside of loop/switch body", 1},
    {"while (a) { function f() { continue; } }", "1: continue  used outside of loop/switch body", 1},
    {"while (a) break 0;", "1: invalid break constant", 1},
    {"switch (a) { case 1: break 0.5; }", "1: invalid break constant", 1},
    {"var x;\nvar x;", "2: warning: identifier redeclared x", 0},
    {"var x, y, x;", "1: warning: identifier redeclared x", 0},
    {"{ var x; } var x;", "", 0},
    // Lexical errors end or mark the program.
    {"x = 010;", "1: decimal numbers should not start with a 0 character", 1},
    {"x = \"abc", "1: fatal:unterminated string\n1: syntax error end of input", 2},
    {"x = /ab", "1: line terminator in regular expression\n1: syntax error end of input", 2},
    {"x = 1; /* open", "1: End Of File in comment encountered", 1},
};

class ProgramTest : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(ProgramTest, MessagesAndErrorCount) {
    const ProgramCase &c = GetParam();
    Script *s = tm_script_from_source(c.source);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(messages_of(s), c.messages) << c.source;
    EXPECT_EQ(tm_get_errcount(s), c.errors) << c.source;
    // The flag is 0 or 1 and not a count: rows with two errors still expect 1, and rows with only
    // a warning expect 0.
    EXPECT_EQ(s->error_flag, c.errors > 0 ? 1 : 0) << c.source;
    // Whatever happened, the compiler is back at the top level.
    EXPECT_EQ(s->code, s->top_code);
    // -1 means that no frame is left open, which must also hold when an error struck inside a
    // function or loop body.
    EXPECT_EQ(s->frame_top, -1);
    EXPECT_EQ(s->function_depth, 0);
    EXPECT_EQ(s->loop_depth, 0);
    EXPECT_EQ(s->regex_allowed, 0);
    // An ASSERT, because the next lines read through the pointer. The chain must hold exactly one
    // entry, the global object.
    ASSERT_NE(s->scope_chain, nullptr);
    EXPECT_EQ(s->scope_chain->object, &s->global_record.object);
    EXPECT_EQ(s->scope_chain->next, nullptr);
    // end_of_code gives the position of END, so the line table's mark is expected in the word
    // right after it, even for a program that was rejected.
    EXPECT_EQ(s->code[end_of_code(s->code) + 1], LineTableMark) << "the top level ends with END and its lines";
    tm_script_free(s);
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramTest, ::testing::ValuesIn(program_cases));

std::string repeated(const char *piece, int times) {
    std::string out;
    for (int i = 0; i < times; i++) out += piece;
    return out;
}

// Each input nests through a different construct: parentheses, blocks, unary minus, function
// bodies and loops. The functions are never closed, so the overflow has to be hit before the end
// of input, or a different message would appear.
TEST(Parser, DeepNestingOverflowsTheStackCleanly) {
    const std::string inputs[] = {
        "x = " + repeated("(", 20000) + "1" + repeated(")", 20000) + ";",
        repeated("{", 20000) + repeated("}", 20000),
        "x = " + repeated("- ", 20000) + "1;",
        repeated("function f() {", 4000),
        repeated("while (a) ", 20000) + ";",
    };
    for (const std::string &text : inputs) {
        Script *s = tm_script_from_source(text.c_str());
        ASSERT_NE(s, nullptr);
        // The overflow must end the compile with this one message and no syntax errors trailing
        // behind it. The label is cut to 20 characters because the texts are very long.
        EXPECT_EQ(messages_of(s), "1: parser stack overflow") << text.substr(0, 20);
        EXPECT_EQ(tm_get_errcount(s), 1);
        // Parsing may stop thousands of functions or loops deep, so the code pointer, frames and
        // scope chain must all be unwound to the top level.
        EXPECT_EQ(s->code, s->top_code);
        EXPECT_EQ(s->frame_top, -1);
        EXPECT_EQ(s->scope_chain->next, nullptr);
        tm_script_free(s);
    }
}

// Together with the 20000 parentheses above, this places the limit for that shape between 3000 and
// 20000 levels; a smaller parser stack could break this test.
TEST(Parser, NestingBelowTheLimitIsAccepted) {
    std::string text = "x = " + repeated("(", 3000) + "1" + repeated(")", 3000) + ";";
    Script *s = tm_script_from_source(text.c_str());
    EXPECT_EQ(messages_of(s), "");
    tm_script_free(s);
}

TEST(Parser, CompilesFromAFile) {
    // An array and not a pointer to a literal, since mkstemp writes the chosen name over the X
    // characters.
    char path[] = "/tmp/tamsel_parser_XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    const char text[] = "x = 1e+2;\ny = 'a\\'b' + 0x10;\nz = 1e+w;\n";
    // The size leaves out the terminating null, which would otherwise end up in the source file.
    ASSERT_EQ(write(fd, text, sizeof text - 1), static_cast<ssize_t>(sizeof text - 1));
    close(fd);
    Script *s = tm_script_from_file(path);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(messages_of(s), "3: syntax error 'e'") << "1e+w is 1, e, +, w";
    // Once compiling is done, the Script must no longer point at the source file; its input is
    // stdin again.
    EXPECT_EQ(s->input_file, stdin);
    tm_script_free(s);
    unlink(path);
}

}  // namespace

// The literal pools keep one entry per distinct name, text and number, and
// find it again however many entries there are.
TEST(LiteralPools, EqualLiteralsShareTheirFirstEntry) {
    Script *s = tm_script_from_source("");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(intern_string(s, "undefined"), 0);  // made by the setup, before any lookup
    // These first positions anchor the checks below: new entries are numbered in sequence, so
    // "text 5" must land at first_text + 5.
    int first_text = intern_string(s, "text 0");
    int first_name = intern_name_index(s, "name0");
    int zero = intern_number(s, 0.0);
    for (int i = 1; i < 20000; i++) {
        std::string n = std::to_string(i);
        // An ASSERT, so that the first wrong position ends the test instead of repeating the
        // failure for thousands of entries.
        ASSERT_EQ(intern_string(s, ("text " + n).c_str()), first_text + i);
        intern_name_index(s, ("name" + n).c_str());
        intern_number(s, i);
    }
    // The oldest and newest texts are looked up again after some 20000 additions; a lookup that
    // lost an entry as the pool grew would add a new one and return a different position.
    EXPECT_EQ(intern_string(s, "text 0"), first_text);
    EXPECT_EQ(intern_string(s, "text 19999"), first_text + 19999);
    EXPECT_EQ(intern_name_index(s, "name0"), first_name);
    // name7 was the seventh name added after name0, so its text must be the one stored at
    // first_name + 7.
    EXPECT_STREQ(intern_name(s, "name7"), s->name_pool[first_name + 7]);
    // Numbers compare as the language compares them: -0 is 0, NaN is never equal.
    EXPECT_EQ(intern_number(s, -0.0), zero);
    EXPECT_EQ(intern_number(s, 5.0), intern_number(s, 5.0));
    double nan = std::nan("");
    // NaN differs even from itself, so a lookup finds no match and each call adds another entry.
    int first_nan = intern_number(s, nan);
    EXPECT_NE(intern_number(s, nan), first_nan);
    tm_script_free(s);
}

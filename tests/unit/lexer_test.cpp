// The lexer: token sequences for tricky inputs, read both from a text and
// from a stream, with the messages each input records.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "api/script.h"
#include "compiler/lexer.h"
#include "tamsel.h"

namespace {

// Renders what the lexer yields as plain text, so that token sequences, recorded messages and the
// final line can be compared with expected strings. Inputs are lent to a Script by pointing its
// source fields at them, or through a temporary file; next_token is then called until it returns
// zero or less, and the loan is undone before the script is freed. The table cases run through
// both kinds of input. The remaining tests set the same fields by hand to check keywords, end of
// input, buffer limits and regular-expression mode.
std::string token_text(Script *s, int token, YYSTYPE &value) {
    char buf[64];
    // The token decides which member of value may be read: strings and numbers carry an index into
    // the script's pools, not the literal itself.
    switch (token) {
        case TK_IDENTIFIER: return std::string("id:") + value.text;
        case TK_FUNCTION_NAME: return std::string("fn:") + value.property->name;
        case TK_STRING: return std::string("str:") + s->string_pool[value.position];
        case TK_NUMBER:
            // Seventeen significant digits tell any two doubles apart, so a literal that is off in
            // its last bit fails. The cost is that 0.3 shows as 0.29999999999999999 in the
            // expected text.
            std::snprintf(buf, sizeof buf, "num:%.17g", s->number_pool[value.position]);
            return buf;
        case TK_REGEX: {
            std::string body = std::string("re:") + value.regex;
            // The body is heap memory owned by whoever took the token. It is freed once copied, so
            // a regex value can be rendered only once and must not be read afterwards.
            std::free(value.regex);
            return body;
        }
    }
    struct Named { int token; const char *name; };
    static const Named names[] = {
        {TK_STRICT_NE, "STRICT_NE"}, {TK_NE, "NE"}, {TK_STRICT_EQ, "STRICT_EQ"}, {TK_EQ, "EQ"},
        {TK_LT, "LT"}, {TK_LE, "LE"}, {TK_LSHIFT, "LSHIFT"}, {TK_LSHIFT_ASSIGN, "LSHIFT_ASSIGN"},
        {TK_GT, "GT"}, {TK_GE, "GE"}, {TK_RSHIFT, "RSHIFT"}, {TK_RSHIFT_ASSIGN, "RSHIFT_ASSIGN"},
        {TK_URSHIFT, "URSHIFT"}, {TK_URSHIFT_ASSIGN, "URSHIFT_ASSIGN"}, {TK_INCREMENT, "INCREMENT"},
        {TK_ADD_ASSIGN, "ADD_ASSIGN"}, {TK_DECREMENT, "DECREMENT"}, {TK_SUB_ASSIGN, "SUB_ASSIGN"},
        {TK_AND, "AND"}, {TK_AND_ASSIGN, "AND_ASSIGN"}, {TK_OR, "OR"}, {TK_OR_ASSIGN, "OR_ASSIGN"},
        {TK_MUL_ASSIGN, "MUL_ASSIGN"}, {TK_MOD_ASSIGN, "MOD_ASSIGN"}, {TK_XOR_ASSIGN, "XOR_ASSIGN"},
        {TK_DIV_ASSIGN, "DIV_ASSIGN"}, {TK_NOT, "NOT"}, {TK_VAR, "VAR"}, {TK_THROW, "THROW"},
        {TK_IN, "IN"}, {TK_INSTANCEOF, "INSTANCEOF"},
    };
    for (const Named &n : names)
        if (n.token == token) return n.name;
    // Single-character tokens are their own character code, so '+' shows as "+". A named token
    // missing from the table falls through to "#" and its number, which still makes a readable
    // mismatch.
    if (token > 0 && token < 256) return std::string(1, static_cast<char>(token));
    return "#" + std::to_string(token);
}

struct LexCase {
    const char *input;
    const char *tokens;    // space-separated
    const char *messages;  // newline-separated
    int last_line;
};

enum class Source { Text, Stream };

// Lexes the whole input and renders its tokens and messages.
void lex_all(Source source, const char *input, std::string &tokens, std::string &messages, int &line) {
    Script *s = tm_script_from_source("");
    // The ASSERT macros return from the enclosing function, which therefore has to be void and
    // hand its results back through references.
    ASSERT_NE(s, nullptr);
    FILE *file = nullptr;
    if (source == Source::Text) {
        s->source_text = input;
        s->source_length = static_cast<int>(std::strlen(input));
        s->source_pos = 0;
    } else {
        file = std::tmpfile();
        ASSERT_NE(file, nullptr);
        std::fputs(input, file);
        // Moves back to the start and allows the switch from writing to reading; without it the
        // lexer would begin at the end of the file.
        std::rewind(file);
        s->input_file = file;
    }
    tokens.clear();
    // The guard turns a lexer that never reports the end into a failed comparison after 1000
    // tokens instead of a hang.
    for (int guard = 0; guard < 1000; guard++) {
        YYSTYPE value{};
        int token = next_token(s, &value);
        // A failed literal stops the loop too: for x = "abc only id:x and = are collected, and the
        // error shows in the messages.
        if (token <= 0) break;
        if (!tokens.empty()) tokens += ' ';
        tokens += token_text(s, token, value);
    }
    // The messages belong to the script, so they are copied out before it is freed.
    messages.clear();
    for (int i = 0; i < s->message_count; i++) {
        if (i) messages += '\n';
        messages += s->messages[i];
    }
    line = s->line;
    if (source == Source::Text) {
        // The position never passes the terminator, however often the lexer is asked.
        EXPECT_LE(s->source_pos, s->source_length + 1);
        YYSTYPE value{};
        next_token(s, &value);
        next_token(s, &value);
        EXPECT_LE(s->source_pos, s->source_length + 1);
    }
    // The text belongs to the caller and the stream is closed just below, so the script lets go of
    // both before it is freed.
    s->source_text = nullptr;
    s->input_file = stdin;
    if (file) std::fclose(file);
    tm_script_free(s);
}

// 299 characters is the longest string content the lexer keeps.
const std::string long_a(299, 'a');

// Operators take the longest match, so a---b is a, --, -, b. Hex literals keep their low 32 bits
// as a signed number: 0xFFFFFFFF is -1, and 0x123456789 becomes 0x23456789, or 591751049. 010 is
// decimal 10 with a message. An exponent without digits is left for the next token, so 2e is 2 and
// then e. A $ may only start a name, so a$b is two names. Unknown escapes drop the backslash.
// Unterminated strings are worded differently for double and single quotes.
const LexCase lex_cases[] = {
    {"", "", "", 1},
    {"a!==b a!=b", "id:a STRICT_NE id:b id:a NE id:b", "", 1},
    {"a===b==c=d", "id:a STRICT_EQ id:b EQ id:c = id:d", "", 1},
    {"!a ! = !==", "NOT id:a NOT = STRICT_NE", "", 1},
    {">>>= >>= >> > >= >>> <<= << <= <",
     "URSHIFT_ASSIGN RSHIFT_ASSIGN RSHIFT GT GE URSHIFT LSHIFT_ASSIGN LSHIFT LE LT", "", 1},
    {"++ += + -- -= - && &= & || |= | *= * %= % ^= ^ /= /",
     "INCREMENT ADD_ASSIGN + DECREMENT SUB_ASSIGN - AND AND_ASSIGN & OR OR_ASSIGN | MUL_ASSIGN * MOD_ASSIGN % "
     "XOR_ASSIGN ^ DIV_ASSIGN /", "", 1},
    {"+++ a---b", "INCREMENT + id:a DECREMENT - id:b", "", 1},
    {"(){}[];,.:?~", "( ) { } [ ] ; , . : ? ~", "", 1},
    {"#`@\f", "# ` @ \f", "", 1},
    {"0xFF 0x7FFFFFFF 0xFFFFFFFF 0x80000000 0Xa", "num:255 num:2147483647 num:-1 num:-2147483648 num:10", "", 1},
    {"0x123456789", "num:591751049", "", 1},
    {"010", "num:10", "1: decimal numbers should not start with a 0 character", 1},
    {"0 0.5 .5 5. 5e3 1e+2 1.5E-1 2e 3e+x 4.e1", "num:0 num:0.5 num:0.5 num:5 num:5000 num:100 num:0.14999999999999999 "
     "num:2 id:e num:3 id:e + id:x num:40", "", 1},
    {"0.x 1.2.3", "num:0 id:x num:1.2 num:0.29999999999999999", "", 1},
    {"'it\\'s' \"a\\qb\" \"\\t\\n\\\\\" '\\x41\\u0041\\v\\0' \"'\" '\"'",
     "str:it's str:aqb str:\t\n\\ str:x41u0041v0 str:' str:\"", "", 1},
    {"\"a\\\nb\" c", "str:a\nb id:c", "", 1},
    {"a$b $_x9 _ x_1", "id:a id:$b id:$_x9 id:_ id:x_1", "", 1},
    {"this that", "id:this id:that", "", 1},
    {"and or not throw in instanceof var", "AND OR NOT THROW IN INSTANCEOF VAR", "", 1},
    {"Var VAR", "id:Var id:VAR", "", 1},
    {"a /* x\n\n\n */ b // c\n d", "id:a id:b id:d", "", 5},
    {"a\r\n/**/\n\n010", "id:a num:10", "4: decimal numbers should not start with a 0 character", 4},
    {"a // comment at the end", "id:a", "", 1},
    {"a /* open\n", "id:a", "2: End Of File in comment encountered", 2},
    {"x = \"abc", "id:x =", "1: fatal:unterminated string", 1},
    {"x = 'abc\n'", "id:x =", "1: fatal error:unterminated string", 1},
    {"x = \"ab\\", "id:x =", "1: fatal:unterminated string", 1},
    {"x = 'ab\\", "id:x =", "1: fatal error:unterminated string", 1},
};

class LexerTest : public ::testing::TestWithParam<std::tuple<LexCase, Source>> {};

TEST_P(LexerTest, TokensAndMessages) {
    const auto &[c, source] = GetParam();
    std::string tokens, messages;
    int line = 0;
    // A failed ASSERT inside lex_all leaves only that function. The line then stays 0, which no
    // case expects, so the test fails in any event.
    lex_all(source, c.input, tokens, messages, line);
    EXPECT_EQ(tokens, c.tokens) << "input: " << c.input;
    EXPECT_EQ(messages, c.messages) << "input: " << c.input;
    EXPECT_EQ(line, c.last_line) << "input: " << c.input;
}

// Combine builds its tuples in this order, and the structured binding in the test body relies on
// it.
INSTANTIATE_TEST_SUITE_P(TextAndStream, LexerTest,
                         ::testing::Combine(::testing::ValuesIn(lex_cases),
                                            ::testing::Values(Source::Text, Source::Stream)));

TEST(Lexer, EveryKeywordHasItsToken) {
    const struct { const char *word; int token; } keywords[] = {
        {"and", TK_AND}, {"boolean", TK_BOOLEAN}, {"break", TK_BREAK}, {"byte", TK_BYTE}, {"case", TK_CASE},
        {"catch", TK_CATCH}, {"char", TK_CHAR}, {"class", TK_CLASS}, {"const", TK_CONST},
        {"continue", TK_CONTINUE}, {"default", TK_DEFAULT}, {"delete", TK_DELETE}, {"do", TK_DO},
        {"else", TK_ELSE}, {"enum", TK_ENUM}, {"exit", TK_EXIT}, {"export", TK_EXPORT}, {"false", TK_FALSE},
        {"finally", TK_FINALLY}, {"float", TK_FLOAT}, {"for", TK_FOR}, {"function", TK_FUNCTION},
        {"goto", TK_GOTO}, {"if", TK_IF}, {"in", TK_IN}, {"instanceof", TK_INSTANCEOF}, {"int", TK_INT},
        {"interface", TK_INTERFACE}, {"new", TK_NEW}, {"not", TK_NOT}, {"null", TK_NULL}, {"or", TK_OR},
        {"print", TK_PRINT}, {"read", TK_READ}, {"return", TK_RETURN}, {"static", TK_STATIC},
        {"switch", TK_SWITCH}, {"this", TK_IDENTIFIER}, {"throw", TK_THROW}, {"true", TK_TRUE},
        {"try", TK_TRY}, {"typeof", TK_TYPEOF}, {"var", TK_VAR}, {"void", TK_VOID}, {"while", TK_WHILE},
        {"with", TK_WITH},
    };
    // A row added to or dropped from the table must be matched here. "this" has a row although it
    // lexes as an ordinary identifier.
    EXPECT_EQ(sizeof keywords / sizeof keywords[0], 46u);
    Script *s = tm_script_from_source("");
    for (const auto &k : keywords) {
        s->source_text = k.word;
        s->source_length = static_cast<int>(std::strlen(k.word));
        s->source_pos = 0;
        YYSTYPE value{};
        EXPECT_EQ(next_token(s, &value), k.token) << k.word;
        // A longer word is an identifier.
        std::string longer = std::string(k.word) + "x";
        // The script only borrows this text, which dies with the iteration. The next round
        // replaces the pointer before anything is read, and the last one is cleared after the
        // loop.
        s->source_text = longer.c_str();
        s->source_length = static_cast<int>(longer.size());
        s->source_pos = 0;
        EXPECT_EQ(next_token(s, &value), TK_IDENTIFIER) << longer;
    }
    s->source_text = nullptr;
    tm_script_free(s);
}

// Traced for "x": the name takes position 0, the terminator moves the position to 2 and is pushed
// back to 1. The second call reads it again, returns 0 and leaves 2, where further reads give EOF
// without moving.
TEST(Lexer, TerminatorIsReadExactlyOnce) {
    Script *s = tm_script_from_source("");
    s->source_text = "x";
    s->source_length = 1;
    s->source_pos = 0;
    YYSTYPE value{};
    EXPECT_EQ(next_token(s, &value), TK_IDENTIFIER);
    EXPECT_EQ(s->source_pos, 1) << "the terminator that ended the name was pushed back";
    EXPECT_EQ(next_token(s, &value), 0);
    EXPECT_EQ(s->source_pos, 2);
    EXPECT_EQ(read_char(s), EOF);
    EXPECT_EQ(s->source_pos, 2);
    s->source_text = nullptr;
    tm_script_free(s);
}

TEST(Lexer, OverlongStringsAndNamesStayInTheirBuffers) {
    std::string tokens, messages;
    int line;
    // The first literal is three characters too long and the second only one. The x between them
    // shows that the excess is skipped up to the closing quote instead of being lexed as new
    // tokens.
    std::string text = "\"" + long_a + "bcd\" x '" + long_a + "b'";
    lex_all(Source::Text, text.c_str(), tokens, messages, line);
    EXPECT_EQ(tokens, "str:" + long_a + " id:x str:" + long_a);
    EXPECT_EQ(messages, "1: string too large " + long_a + "\n1: string literal is too large " + long_a)
        << "one message per literal";

    // Names are cut to 99 characters without a message, and the other 51 are consumed, so the next
    // token is y.
    std::string name(150, 'n');
    lex_all(Source::Stream, (name + " y").c_str(), tokens, messages, line);
    EXPECT_EQ(tokens, "id:" + name.substr(0, 99) + " id:y");
    EXPECT_EQ(messages, "");
}

// In regular-expression mode the next token is a body up to the first "/".
struct RegexCase {
    const char *input;
    const char *tokens;
    const char *messages;
    int regex_allowed_after;
};

// Inputs begin just after the opening slash. A backslash does not protect a slash, so a\/b ends
// with the body a\. A line break or the end of input gives an empty body, one message and a
// cleared regex_allowed, while a good body leaves the flag at 1.
const RegexCase regex_cases[] = {
    {"ab+c/gi;", "re:ab+c", "", 1},
    {"/x", "re:", "", 1},
    {"a\\/b", "re:a\\", "", 1},
    {"ab\ncd/", "re:", "1: line terminator in regular expression", 0},
    {"ab\r/", "re:", "1: line terminator in regular expression", 0},
    {"ab", "re:", "1: line terminator in regular expression", 0},
};

TEST(Lexer, RegexBody) {
    for (const RegexCase &c : regex_cases) {
        Script *s = tm_script_from_source("");
        s->source_text = c.input;
        s->source_length = static_cast<int>(std::strlen(c.input));
        s->source_pos = 0;
        s->regex_allowed = 1;
        YYSTYPE value{};
        int token = next_token(s, &value);
        // This also frees the body, so value.regex is dead from here on.
        EXPECT_EQ(token_text(s, token, value), c.tokens) << c.input;
        EXPECT_EQ(s->message_count ? std::string(s->messages[0]) : "", c.messages) << c.input;
        EXPECT_EQ(s->regex_allowed, c.regex_allowed_after) << c.input;
        EXPECT_LE(s->source_pos, s->source_length + 1);
        s->source_text = nullptr;
        tm_script_free(s);
    }
}

// Pins both sides of the limit: 511 characters come back whole, while 512 give an empty body, a
// message and a cleared flag.
TEST(Lexer, RegexBodyLimitIs511Characters) {
    for (int length : {511, 512}) {
        std::string text = std::string(length, 'r') + "/";
        Script *s = tm_script_from_source("");
        s->source_text = text.c_str();
        s->source_length = static_cast<int>(text.size());
        s->source_pos = 0;
        s->regex_allowed = 1;
        YYSTYPE value{};
        // The regex member is meaningful only for this token, so any other one must stop the test
        // before it is read.
        ASSERT_EQ(next_token(s, &value), TK_REGEX);
        if (length == 511) {
            EXPECT_EQ(std::strlen(value.regex), 511u);
            EXPECT_EQ(s->message_count, 0);
        } else {
            EXPECT_STREQ(value.regex, "");
            ASSERT_EQ(s->message_count, 1);
            EXPECT_STREQ(s->messages[0], "1: regular expression literal too large(512 bytes)");
            EXPECT_EQ(s->regex_allowed, 0);
        }
        // Even the empty body of a rejected literal is the caller's to free.
        std::free(value.regex);
        s->source_text = nullptr;
        tm_script_free(s);
    }
}

}  // namespace

/*
 * Turns the Script's input into tokens for the parser, one for each call of next_token, which
 * leaves a literal's or name's value in `value`. The first character picks a reader; the reader
 * takes what belongs to the token and pushes back a character that belongs to the next. Input
 * passes through read_char, unread_char and at_end, which hide whether it comes from source_text
 * or input_file. The current line, the regex_allowed flag and the pools of strings and numbers are
 * kept in the Script. note_token records a token there, and describe_last_token words it for an
 * error message.
 */
#include "compiler/lexer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "compiler/pools.h"
#include "object/object.h"
#include "vm/conversions.h"

namespace {

struct Keyword {
    const char *spelling;
    int token;
};

// Sorted by spelling in byte order: searched by binary search.
constexpr Keyword Keywords[] = {
    {"and", TK_AND},         {"boolean", TK_BOOLEAN},   {"break", TK_BREAK},
    {"byte", TK_BYTE},       {"case", TK_CASE},         {"catch", TK_CATCH},
    {"char", TK_CHAR},       {"class", TK_CLASS},       {"const", TK_CONST},
    {"continue", TK_CONTINUE}, {"default", TK_DEFAULT}, {"delete", TK_DELETE},
    {"do", TK_DO},           {"else", TK_ELSE},         {"enum", TK_ENUM},
    {"exit", TK_EXIT},       {"export", TK_EXPORT},     {"false", TK_FALSE},
    {"finally", TK_FINALLY}, {"float", TK_FLOAT},       {"for", TK_FOR},
    {"function", TK_FUNCTION}, {"goto", TK_GOTO},       {"if", TK_IF},
    {"in", TK_IN},           {"instanceof", TK_INSTANCEOF}, {"int", TK_INT},
    {"interface", TK_INTERFACE}, {"new", TK_NEW},       {"not", TK_NOT},
    {"null", TK_NULL},       {"or", TK_OR},             {"print", TK_PRINT},
    {"read", TK_READ},       {"return", TK_RETURN},     {"static", TK_STATIC},
    {"switch", TK_SWITCH},   {"this", TK_THIS},         {"throw", TK_THROW},
    {"true", TK_TRUE},       {"try", TK_TRY},           {"typeof", TK_TYPEOF},
    {"var", TK_VAR},         {"void", TK_VOID},         {"while", TK_WHILE},
    {"with", TK_WITH},
};
// Guards the number of entries but not their order: a keyword put in the wrong place still
// compiles, and the binary search may then miss it or its neighbours.
static_assert(sizeof Keywords / sizeof Keywords[0] == 46);

// bsearch passes the searched word first and the table entry second. The loop stops at the first
// difference or at the word's end, so "in" against "int" compares 0 with 't' and sorts before it.
// Bytes are compared unsigned to agree with the table's byte order.
int keyword_compare(const void *key, const void *entry) {
    const unsigned char *a = static_cast<const unsigned char *>(key);
    const unsigned char *b = reinterpret_cast<const unsigned char *>(static_cast<const Keyword *>(entry)->spelling);
    while (*a && *a == *b) a++, b++;
    return *a - *b;
}

// Returns 0 for a word that is no keyword, which read_word tests as false. The match is exact and
// case matters: "If" is an ordinary identifier.
int find_keyword(const char *word) {
    const void *found = std::bsearch(word, Keywords, sizeof Keywords / sizeof Keywords[0], sizeof(Keyword),
                                     keyword_compare);
    return found ? static_cast<const Keyword *>(found)->token : 0;
}

bool is_letter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(int c) { return c >= '0' && c <= '9'; }
// -1 marks a character that is no hex digit, since 0 is a valid digit value; read_hex stops on it.
int hex_digit_value(int c) {
    if (is_digit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads the next character; when it equals `expected` it is consumed and
// true comes back, otherwise it is pushed back.
bool take_if(Script *s, int expected) {
    // At the end of the input nothing is lost: unread_char ignores EOF and steps back over the
    // closing 0, so the next read meets the end again.
    int c = read_char(s);
    if (c == expected) return true;
    unread_char(s, c);
    return false;
}

// `matched` when the next character is `next` (consumed), else `otherwise`.
int choose(Script *s, int next, int matched, int otherwise) { return take_if(s, next) ? matched : otherwise; }

// The body of a regular-expression literal, up to the closing "/".  Errors
// end the body early and leave regex_allowed cleared.
int read_regex_body(Script *s, YYSTYPE *value) {
    char buffer[LiteralBufferSize];
    int length = 0;
    for (;;) {
        int c = read_char(s);
        if (c == '/') break;
        if (c == '\n' || c == '\r' || at_end(s)) {
            // The end of the input ends the line as well.
            script_error(s, "line terminator in regular expression");
            s->regex_allowed = 0;
            length = 0;
            break;
        }
        // The test comes before the store, so at most LiteralBufferSize - 1 characters are kept.
        // The character that no longer fits is dropped, and what follows it is read as ordinary
        // tokens because the flag is cleared.
        if (length == LiteralBufferSize - 1) {
            script_error(s, "regular expression literal too large(512 bytes)");
            s->regex_allowed = 0;
            // With a length of 0 the caller still gets a TK_REGEX token, but with none of the text
            // collected so far.
            length = 0;
            break;
        }
        buffer[length++] = static_cast<char>(c);
    }
    value->regex = StrDup(buffer, length);
    return TK_REGEX;
}

char escaped(int c) {
    switch (c) {
        case 'b': return '\b';
        case 'f': return '\f';
        case 'n': return '\n';
        case 'r': return '\r';
        case 't': return '\t';
        default: return static_cast<char>(c);
    }
}

// A string literal after its opening quote.  Past StringLimit characters the
// size error is recorded once and the rest of the literal is dropped.
int read_string(Script *s, int quote, YYSTYPE *value) {
    // Up to StringLimit characters and a closing zero are stored, so StringLimit has to stay below
    // LiteralBufferSize.
    char buffer[LiteralBufferSize];
    int length = 0;
    bool too_large = false;
    for (;;) {
        int c = read_char(s);
        bool escape = c == '\\';
        if (escape) c = read_char(s);
        // An escaped character never ends the literal, but the end of the input does.
        if (at_end(s) || (c == '\n' && !escape)) {
            script_error(s, quote == '"' ? "fatal:unterminated string" : "fatal error:unterminated string");
            return 0;
        }
        // The quote is compared only for unescaped characters; translating first and comparing
        // afterwards would let \" close the literal.
        if (escape) c = escaped(c);
        else if (c == quote) break;
        if (length == StringLimit) {
            if (!too_large) {
                // Closed here so that the error can show the part that was kept. Reading goes on
                // to the closing quote; otherwise the rest of the literal would come out as
                // tokens. The shortened string is still interned and returned.
                buffer[length] = '\0';
                script_error(s, quote == '"' ? "string too large" : "string literal is too large", buffer);
                too_large = true;
            }
            continue;
        }
        buffer[length++] = static_cast<char>(c);
    }
    buffer[length] = '\0';
    value->position = intern_string(s, buffer);
    return TK_STRING;
}

// `first` has been consumed already. A leading 0 needs one more character to tell hex, a fraction
// and a plain 0 apart; other numbers go straight to read_decimal.
int read_number(Script *s, int first, YYSTYPE *value) {
    double number;
    if (first == '0') {
        int c = read_char(s);
        if (c == 'x' || c == 'X') {
            number = read_hex(s);
        } else if (is_digit(c)) {
            // The error is recorded, yet a token is still made so that parsing can go on: 017 is
            // read in base ten and gives 17.
            script_error(s, "decimal numbers should not start with a 0 character");
            unread_char(s, c);
            number = read_decimal(s, '0');
        } else if (c == '.') {
            unread_char(s, c);
            number = read_decimal(s, '0');
        } else {
            unread_char(s, c);
            number = 0;
        }
    } else {
        number = read_decimal(s, first);
    }
    value->position = intern_number(s, number);
    return TK_NUMBER;
}

// An identifier or keyword starting with `first`.
int read_word(Script *s, int first, YYSTYPE *value) {
    // Characters past IdentifierLimit are consumed but not stored, so two longer names that agree
    // in their first IdentifierLimit characters are the same name.
    char buffer[IdentifierLimit + 1];
    int length = 0;
    buffer[length++] = static_cast<char>(first);
    for (;;) {
        int c = read_char(s);
        if (!is_letter(c) && !is_digit(c) && c != '_') {
            unread_char(s, c);
            break;
        }
        if (length < IdentifierLimit) buffer[length++] = static_cast<char>(c);
    }
    buffer[length] = '\0';

    if (int token = find_keyword(buffer)) {
        // `this` is handed to the grammar as an identifier with a fixed text, so TK_THIS itself is
        // not returned from here. Keywords are tested before globals, so a global cannot take over
        // a keyword's spelling.
        if (token != TK_THIS) return token;
        value->text = "this";
        return TK_IDENTIFIER;
    }
    // The token kind depends on the global record at the moment the word is read: a name bound to
    // a PendingFunction becomes TK_FUNCTION_NAME and carries its binding. Any change of that
    // binding must happen before the parser reads the name as lookahead.
    if (Property *p = FindProperty(buffer, &s->global_record.object)) {
        if (is(p->value, ValueType::PendingFunction)) {
            value->property = p;
            return TK_FUNCTION_NAME;
        }
        // A known global lends its own stored name, so no new one is interned.
        value->text = p->name;
        return TK_IDENTIFIER;
    }
    value->text = intern_name(s, buffer);
    return TK_IDENTIFIER;
}

// "/*" has been read: skips to "*/".  False at the end of the input.
bool skip_block_comment(Script *s) {
    for (;;) {
        int c = read_char(s);
        if (at_end(s)) {
            script_error(s, "End Of File in comment encountered");
            return false;
        }
        if (c == '\n') s->line++;
        else if (c == '*' && take_if(s, '/')) return true;
    }
}

// "//" has been read: skips past the line feed.  False at the end of the input.
bool skip_line_comment(Script *s) {
    for (;;) {
        int c = read_char(s);
        if (at_end(s)) return false;
        if (c == '\n') {
            // The line feed is consumed here and next_token will not see it, so the line has to be
            // counted here.
            s->line++;
            return true;
        }
    }
}

// The spellings of the tokens made of several characters.  Where two
// spellings make one token ("&&" and "and"), the operator is named.
struct Spelling {
    int token;
    const char *text;
};
constexpr Spelling OperatorSpellings[] = {
    {TK_OR_ASSIGN, "|="},   {TK_XOR_ASSIGN, "^="},   {TK_AND_ASSIGN, "&="},  {TK_URSHIFT_ASSIGN, ">>>="},
    {TK_RSHIFT_ASSIGN, ">>="}, {TK_LSHIFT_ASSIGN, "<<="}, {TK_SUB_ASSIGN, "-="}, {TK_MOD_ASSIGN, "%="},
    {TK_DIV_ASSIGN, "/="},  {TK_MUL_ASSIGN, "*="},   {TK_ADD_ASSIGN, "+="},  {TK_OR, "||"},
    {TK_AND, "&&"},         {TK_STRICT_NE, "!=="},   {TK_STRICT_EQ, "==="},  {TK_NE, "!="},
    {TK_EQ, "=="},          {TK_LE, "<="},           {TK_LT, "<"},           {TK_GE, ">="},
    {TK_GT, ">"},           {TK_URSHIFT, ">>>"},     {TK_RSHIFT, ">>"},      {TK_LSHIFT, "<<"},
    {TK_NOT, "!"},          {TK_INCREMENT, "++"},    {TK_DECREMENT, "--"},
};

// Operators are searched before Keywords, so a token with two spellings comes out as the operator:
// TK_AND gives "&&". Null means that the token has no fixed spelling.
const char *spelling_of(int token) {
    for (const Spelling &s : OperatorSpellings)
        if (s.token == token) return s.text;
    for (const Keyword &k : Keywords)
        if (k.token == token) return k.spelling;
    return nullptr;
}

}  // namespace

// Names are kept as pointers and literals as pool indexes, without copying, so both must still be
// valid when describe_last_token runs.
void note_token(Script *s, int token, const YYSTYPE &value) {
    s->last_token = token;
    // Cleared first, so that a token without a value does not keep the text or index of the one
    // before it.
    s->last_token_text = nullptr;
    s->last_token_index = 0;
    switch (token) {
        case TK_IDENTIFIER:
            s->last_token_text = value.text;
            break;
        case TK_FUNCTION_NAME:
            s->last_token_text = value.property ? value.property->name : nullptr;
            break;
        case TK_STRING:
        case TK_NUMBER:
            s->last_token_index = value.position;
            break;
        default:
            break;
    }
}

// Writes at most `size` bytes, the closing zero included. The order of the tests matters: tokens
// with a value of their own come before the fixed spellings, and the plain character codes come
// last.
void describe_last_token(Script *s, char *buffer, int size) {
    int token = s->last_token;
    const char *spelling = spelling_of(token);
    if (token == 0) {
        std::snprintf(buffer, size, "end of input");
    } else if ((token == TK_IDENTIFIER || token == TK_FUNCTION_NAME) && s->last_token_text) {
        std::snprintf(buffer, size, "'%.40s'", s->last_token_text);
    } else if (token == TK_STRING && s->last_token_index >= 0 && s->last_token_index <= s->string_pool_last) {
        // The index was checked against the pool's last entry, which is itself valid. A string of
        // 40 characters is shown whole; one of 41 is cut to 40 and followed by dots.
        const char *text = s->string_pool[s->last_token_index];
        std::snprintf(buffer, size, std::strlen(text) > 40 ? "\"%.40s...\"" : "\"%s\"", text);
    } else if (token == TK_NUMBER && s->last_token_index >= 0 && s->last_token_index <= s->number_pool_last) {
        char *text = NumberToText(s->number_pool[s->last_token_index]);
        std::snprintf(buffer, size, "'%s'", text);
        // NumberToText hands over an allocated buffer, which is released once the text has been
        // copied out.
        std::free(text);
    } else if (token == TK_REGEX) {
        std::snprintf(buffer, size, "regular expression");
    } else if (spelling) {
        std::snprintf(buffer, size, "'%s'", spelling);
    } else if (token > ' ' && token < 127) {
        // A printable ASCII character is shown as itself; a control character or a byte above 126
        // is given by number, as in "character code 200".
        std::snprintf(buffer, size, "'%c'", token);
    } else {
        std::snprintf(buffer, size, "character code %d", token);
    }
}

// For source_text the end arrives in two steps: one 0 that moves source_pos past source_length,
// then EOF without moving. The 0 can be pushed back like any other character.
int read_char(Script *s) {
    if (!s->source_text) return std::fgetc(s->input_file);
    // Without the unsigned cast a byte of 128 or more could come out negative, and 255 would look
    // like EOF.
    if (s->source_pos < s->source_length) return static_cast<unsigned char>(s->source_text[s->source_pos++]);
    if (s->source_pos == s->source_length) {
        s->source_pos++;
        return 0;
    }
    return EOF;
}

void unread_char(Script *s, int c) {
    // Reading EOF moved nothing, so stepping back for it would return a character that was already
    // used.
    if (c == EOF) return;
    // For source_text the value of `c` is not used, only the position steps back; characters must
    // therefore be returned last read first.
    if (!s->source_text) std::ungetc(c, s->input_file);
    else if (s->source_pos > 0) s->source_pos--;
}

// Becomes true only after a read has run into the end, so it is tested after read_char, not
// before. It also tells the closing 0 from a zero byte inside source_text.
bool at_end(Script *s) {
    if (!s->source_text) return std::feof(s->input_file) || std::ferror(s->input_file);
    return s->source_pos > s->source_length;
}

// Reads the digits after "0x"; with none the result is 0.
int32_t read_hex(Script *s) {
    uint32_t number = 0;
    for (;;) {
        int c = read_char(s);
        int digit = hex_digit_value(c);
        if (digit < 0) {
            unread_char(s, c);
            break;
        }
        // Bits above 32 are shifted out, so only the last eight digits count: 0x123456789 becomes
        // 0x23456789. The result is then taken as signed, and 0xFFFFFFFF gives -1.
        number = (number << 4) | static_cast<uint32_t>(digit);
    }
    return static_cast<int32_t>(number);
}

// Collects the number's text and converts it at the end. For "12.5e-3;" the text grows from "12"
// to "12.5" to "12.5e-3", and the semicolon is pushed back. A number has one point at most, so
// "1.2.3" is read as 1.2 and then .3.
double read_decimal(Script *s, int first) {
    std::string text(1, static_cast<char>(first));
    // Returns the character that ended the digits, already consumed; it is tested for a point or
    // an exponent, and the last one is pushed back before the conversion.
    auto take_digits = [&] {
        int c;
        while (is_digit(c = read_char(s))) text += static_cast<char>(c);
        return c;
    };
    int c = take_digits();
    if (first != '.' && c == '.') {
        text += '.';
        c = take_digits();
    }
    if (c == 'e' || c == 'E') {
        // An exponent counts only when a digit follows the letter, directly or after a sign. In
        // "2em" the m is pushed back here and the e, still in `c`, further down, so the number is
        // 2 and the name em follows.
        int sign = read_char(s);
        int digit = sign;
        if (sign == '+' || sign == '-') digit = read_char(s);
        if (is_digit(digit)) {
            text += 'e';
            if (sign != digit) text += static_cast<char>(sign);
            text += static_cast<char>(digit);
            c = take_digits();
        } else {
            // Not an exponent: the letter starts the next token.
            unread_char(s, digit);
            if (sign != digit) unread_char(s, sign);
        }
    }
    unread_char(s, c);
    return ParseDecimalPrefix(text.c_str(), nullptr);
}

// Returns 0 at the end of the input. Operators and punctuation of one character are returned as
// their character code unless they have a token of their own, and the longest operator wins.
int next_token(Script *s, YYSTYPE *value) {
    // Tested before blanks are skipped, because the opening slash has been read and spaces after
    // it belong to the expression.
    if (s->regex_allowed) return read_regex_body(s, value);
    for (;;) {
        int c;
        do c = read_char(s);
        while (c == ' ' || c == '\t');
        if (at_end(s)) return 0;

        if (c == '"' || c == '\'') return read_string(s, c, value);
        if (is_digit(c)) return read_number(s, c, value);
        if (is_letter(c) || c == '$' || c == '_') return read_word(s, c, value);
        switch (c) {
            case '\n':
                s->line++;
                continue;
            case '\r':
                continue;
            case '.': {
                int next = read_char(s);
                // Only a look ahead: the digit goes back so that read_decimal can collect it after
                // the point.
                unread_char(s, next);
                if (!is_digit(next)) return '.';
                value->position = intern_number(s, read_decimal(s, '.'));
                return TK_NUMBER;
            }
            case '/':
                if (take_if(s, '*')) {
                    if (!skip_block_comment(s)) return 0;
                    continue;
                }
                if (take_if(s, '/')) {
                    if (!skip_line_comment(s)) return 0;
                    continue;
                }
                return choose(s, '=', TK_DIV_ASSIGN, '/');
            case '!':
                if (!take_if(s, '=')) return TK_NOT;
                return take_if(s, '=') ? TK_STRICT_NE : TK_NE;
            case '=':
                if (!take_if(s, '=')) return '=';
                return take_if(s, '=') ? TK_STRICT_EQ : TK_EQ;
            case '<':
                if (take_if(s, '<')) return take_if(s, '=') ? TK_LSHIFT_ASSIGN : TK_LSHIFT;
                return take_if(s, '=') ? TK_LE : TK_LT;
            case '>':
                // Each failed take_if leaves its character for the next test. In ">>=" the third
                // test for ">" meets "=", puts it back, and the test for "=" then takes it.
                if (take_if(s, '>')) {
                    if (take_if(s, '>')) return take_if(s, '=') ? TK_URSHIFT_ASSIGN : TK_URSHIFT;
                    return take_if(s, '=') ? TK_RSHIFT_ASSIGN : TK_RSHIFT;
                }
                return take_if(s, '=') ? TK_GE : TK_GT;
            case '+':
                if (take_if(s, '+')) return TK_INCREMENT;
                return choose(s, '=', TK_ADD_ASSIGN, '+');
            case '-':
                if (take_if(s, '-')) return TK_DECREMENT;
                return choose(s, '=', TK_SUB_ASSIGN, '-');
            case '&':
                if (take_if(s, '&')) return TK_AND;
                return choose(s, '=', TK_AND_ASSIGN, '&');
            case '|':
                if (take_if(s, '|')) return TK_OR;
                return choose(s, '=', TK_OR_ASSIGN, '|');
            case '*':
                return choose(s, '=', TK_MUL_ASSIGN, '*');
            case '%':
                return choose(s, '=', TK_MOD_ASSIGN, '%');
            case '^':
                return choose(s, '=', TK_XOR_ASSIGN, '^');
            // A character with no rule above goes to the parser as its own code, without an error
            // from here.
            default:
                return c;
        }
    }
}

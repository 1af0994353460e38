// The lexer: turns the Script's input (source_text or input_file) into the
// tokens the parser asks for, one at a time.  It keeps no state of its own:
// position, line and the regular-expression mode live in the Script.
#pragma once

#include <cstdint>

#include "compiler/script.h"
#include "grammar.tab.h"

// Longest identifier kept (the rest of a longer name is read and dropped, so
// every use of such a name means the same cut name).
constexpr int IdentifierLimit = 99;
// Longest string literal; later characters are read and dropped after one
// "string too large" message.
constexpr int StringLimit = 299;
// Size of the literal buffer: a regular-expression body holds at most 511
// characters.
constexpr int LiteralBufferSize = 512;

// The next character of the input, or EOF.  From a text the terminator is
// returned once as the character 0; after it the position never moves and
// EOF comes back.
int read_char(Script *script);
// Pushes back the character just read (EOF is ignored).
void unread_char(Script *script, int c);
// True once the terminator of a text, or the end of a stream, has been read.
bool at_end(Script *script);

// The hexadecimal digits after a consumed "0x", as a signed 32-bit integer
// (the low 32 bits of the digits: 0xFFFFFFFF is -1).
int32_t read_hex(Script *script);
// A decimal literal whose first character (a digit or a point) has been
// consumed and is passed in: digits, an optional fraction, an optional
// exponent.  Independent of the C locale.
double read_decimal(Script *script, int first);

// Reads one token and fills *value as the parser expects: a name text for
// TK_IDENTIFIER, a Property for TK_FUNCTION_NAME, a pool index for TK_STRING
// and TK_NUMBER, a heap body for TK_REGEX (the parser takes it over).
// Returns 0 at the end of the input or after a fatal lexical error.
int next_token(Script *script, YYSTYPE *value);

// Remembers the token just read (its code and what names it) for a syntax
// error to describe.
void note_token(Script *script, int token, const YYSTYPE &value);
// Room for a token's description.
constexpr int TokenDescriptionSize = 64;
// The last token read as a syntax error shows it: 'name', '==', "text",
// '42', or end of input.
void describe_last_token(Script *script, char *buffer, int size);

// The message list: every diagnostic of a Script, one formatted line each.
// The compiler and the engine record into it; the host reads it through the
// interface.
#pragma once

struct Run;  // vm/machine.h

constexpr int MessageSlots = 50;
constexpr int MessageLineSize = 512;  // a formatted line, terminator included

struct MessageList {
    char *messages[MessageSlots];
    int message_count;
    int line;         // the line the compiler records messages against
    int error_count;  // syntax errors and run-time errors recorded
    int error_flag;   // set by a run-time error: every engine entry stops
    // The innermost engine run, while one is in progress and no compilation
    // runs inside it: a message recorded then carries the line of the
    // instruction it executes (vm/line_table.h) instead of `line`.
    const Run *running;
    // The name the host gave the script (a file's path); heap, owned; null
    // for none.
    char *script_name;
};

// Recording messages.  Lines are "%d: %s" or "%d: %s %s" with the line of
// the running instruction, or the compiler's line when none runs; the list
// keeps 50 lines of at most 511 characters, dropping later lines and cutting
// longer ones.  A raise while the error flag is already set follows from the
// error recorded first and is not recorded again.
void script_add_message(MessageList *list, const char *text, const char *extra = nullptr);
void script_error(MessageList *list, const char *text, const char *extra = nullptr);
int script_syntax_error(MessageList *list, const char *text, const char *extra = nullptr);
void script_raise(MessageList *list, const char *text);

// The message list: every diagnostic of a Script, one formatted line each.
// The compiler and the engine record into it; the host reads it through the
// interface.
#pragma once

constexpr int MessageSlots = 50;
constexpr int MessageLineSize = 512;  // a formatted line, terminator included

struct MessageList {
    char *messages[MessageSlots];
    int message_count;
    int line;         // the line messages are recorded against
    int error_count;  // syntax errors and run-time errors recorded
    int error_flag;   // set by a run-time error: every engine entry stops
};

// Recording messages.  Lines are "%d: %s" or "%d: %s %s" with the current
// line; the list keeps 50 lines of at most 511 characters, dropping later
// lines and cutting longer ones.
void script_add_message(MessageList *list, const char *text, const char *extra = nullptr);
void script_error(MessageList *list, const char *text, const char *extra = nullptr);
int script_syntax_error(MessageList *list, const char *text);
void script_raise(MessageList *list, const char *text);

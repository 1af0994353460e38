// The message list: every diagnostic of a Script, one formatted line each.
#include <cstdio>

#include "vm/messages.h"

#include "object/object.h"
#include "vm/line_table.h"
#include "vm/machine_state.h"

namespace {

int message_line(const MessageList *s) {
    int line = s->running ? running_line(*s->running) : 0;
    return line > 0 ? line : s->line;
}

}  // namespace

void script_add_message(MessageList *s, const char *text, const char *extra) {
    if (s->message_count >= MessageSlots) return;  // the list is full: later lines are dropped
    char line[MessageLineSize];
    int number = message_line(s);
    if (extra)
        std::snprintf(line, sizeof line, "%d: %s %s", number, text ? text : "", extra);
    else
        std::snprintf(line, sizeof line, "%d: %s", number, text ? text : "");
    s->messages[s->message_count++] = StrDup(line);
}

void script_error(MessageList *s, const char *text, const char *extra) {
    s->error_count++;
    script_add_message(s, text, extra);
    s->error_flag = 1;
    // Every list is a Machine's: its engine looks at the flag at its next step.
    BringCheckForward(static_cast<Machine *>(s));
}

int script_syntax_error(MessageList *s, const char *text, const char *extra) {
    s->error_count++;
    script_add_message(s, text, extra);
    return 0;
}

void script_raise(MessageList *s, const char *text) {
    // A conversion that failed may be tried again by the same instruction
    // (both operands of `+`): the first raise stands for all of them.
    if (s->error_flag) return;
    script_add_message(s, "Exception raised: ", text);
    s->error_flag = 1;
    BringCheckForward(static_cast<Machine *>(s));
}

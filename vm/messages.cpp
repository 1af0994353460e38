// The message list: every diagnostic of a Script, one formatted line each.
#include <cstdio>

#include "vm/messages.h"

#include "object/object.h"

void script_add_message(MessageList *s, const char *text, const char *extra) {
    if (s->message_count >= MessageSlots) return;  // the list is full: later lines are dropped
    char line[MessageLineSize];
    if (extra)
        std::snprintf(line, sizeof line, "%d: %s %s", s->line, text ? text : "", extra);
    else
        std::snprintf(line, sizeof line, "%d: %s", s->line, text ? text : "");
    s->messages[s->message_count++] = StrDup(line);
}

void script_error(MessageList *s, const char *text, const char *extra) {
    s->error_count++;
    script_add_message(s, text, extra);
    s->error_flag = 1;
}

int script_syntax_error(MessageList *s, const char *text) {
    s->error_count++;
    script_add_message(s, text);
    return 0;
}

void script_raise(MessageList *s, const char *text) {
    script_add_message(s, "Exception raised: ", text);
    s->error_flag = 1;
}

// The run-time scope chain, and decimal formatting for the names the engine makes.
#include "vm/machine.h"

ScriptObject *push_scope(Machine *s) { return PushScope(s); }

void pop_scope(Machine *s) {
    if (const char *refused = PopScope(s)) script_add_message(s, refused);
}

void pop_scopes_to(Machine *s, ScopeNode *target) {
    while (s->scope_chain && s->scope_chain != target && s->scope_chain->next) pop_scope(s);
}

ScopeNode *global_scope_node(Machine *s) {
    ScopeNode *node = s->scope_chain;
    while (node && node->next) node = node->next;
    return node;
}

char *format_decimal(char *out, int64_t n) {
    uint64_t magnitude = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
    if (n < 0) *out++ = '-';
    char digits[20];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    while (count > 0) *out++ = digits[--count];
    *out = '\0';
    return out;
}

bool is_counted_object(Machine *s, const ScriptObject *o) {
    return o && o != &s->global_object && !IsDeclaredFunction(o);
}

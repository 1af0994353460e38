// The run-time scope chain, and decimal formatting for the names the engine makes.
#include "vm/machine.h"

ScriptObject *push_scope(Machine *s) { return PushScope(s); }

void push_block_scope(Machine *s) { PushLazyScope(s); }

void pop_scope(Machine *s) {
    if (const char *refused = PopScope(s)) script_add_message(s, refused);
}

void pop_scopes_to(Machine *s, ScopeNode *target) {
    while (s->scope_chain && s->scope_chain != target && s->scope_chain->next)
        if (!PopLazyScopeToPool(s)) pop_scope(s);
}

ScopeNode *global_scope_node(Machine *s) {
    ScopeNode *node = s->scope_chain;
    while (node && node->next) node = node->next;
    return node;
}

// The run-time scope chain and the holders that keep temporary objects alive.
#include <cstring>

#include "vm/machine.h"
#include "vm/vm.h"

namespace {

// A holder is a property of the innermost scope that keeps a temporary object counted. hold_object
// names it after the instruction index and code address, and vm_release_holders later finds it by
// that address. Both compare the flags for equality, so this exact combination marks a holder.
constexpr uint32_t HolderFlags = DontEnum | Internal | NameOwned;

}  // namespace

ScriptObject *push_scope(Script *s) { return PushScope(s); }

void pop_scope(Script *s) { PopScope(s); }

// The bottom node stays even when `target` is null or not in the chain.
void pop_scopes_to(Script *s, ScopeNode *target) {
    while (s->scope_chain && s->scope_chain != target && s->scope_chain->next) pop_scope(s);
}

ScopeNode *global_scope_node(Script *s) {
    ScopeNode *node = s->scope_chain;
    while (node && node->next) node = node->next;
    return node;
}

char *format_decimal(char *out, int64_t n) {
    // Negating after the cast to unsigned keeps the lowest int64_t defined: its magnitude is
    // 9223372036854775808.
    uint64_t magnitude = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
    if (n < 0) *out++ = '-';
    char digits[20];
    int count = 0;
    // The body runs once even for zero, which gives "0"; digits come out lowest first and are
    // copied back reversed.
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    while (count > 0) *out++ = digits[--count];
    *out = '\0';
    return out;
}

bool is_counted_object(Script *s, const ScriptObject *o) {
    return o && o != &s->global_object && !IsDeclaredFunction(o);
}

// Writes the address of `code` in hexadecimal at `out` and returns the
// position of the terminator.
char *format_code_address(char *out, const int32_t *code) {
    char digits[2 * sizeof(uintptr_t)];
    int count = 0;
    for (uintptr_t address = reinterpret_cast<uintptr_t>(code); address || count == 0; address >>= 4)
        digits[count++] = "0123456789abcdef"[address & 15];
    while (count > 0) *out++ = digits[--count];
    *out = '\0';
    return out;
}

void hold_object(Script *s, int pc, const int32_t *code, ScriptObject *o, bool counted, bool always) {
    // `always` admits declared functions too, but never null or the global object.
    if (!o || o == &s->global_object || (!always && !is_counted_object(s, o))) return;
    // "#%d%x": the instruction's index, then the code array's address in hexadecimal.
    char name[48];
    name[0] = '#';
    // Index 12 with code at 0x7f00 gives "#127f00".
    format_code_address(format_decimal(name + 1, pc), code);
    ScriptObject *scope = innermost_scope(s);
    if (Property *p = FindOwnPropertyWhere(scope, [&](const Property *q) {
            return q->flags == HolderFlags && SameName(q->name, name);
        })) {
        // The new object is retained before the old one is released, so holding the same object
        // again cannot drop its last count. With `counted`, the holder takes over the caller's
        // count.
        Value old = p->value;
        if (!counted) RetainObject(s, o);
        p->value = object_value(o);
        if (is(old, ValueType::Object)) ReleaseObject(s, old.payload.object);
        return;
    }
    if (!counted) RetainObject(s, o);
    PrependProperty(s, StrDup(name), object_value(o), HolderFlags, scope);
}

void vm_release_holders(Script *s, const int32_t *code, const Value &result) {
    char suffix[2 * sizeof(uintptr_t) + 1];
    size_t suffix_length = static_cast<size_t>(format_code_address(suffix, code) - suffix);
    ScriptObject *kept = is(result, ValueType::Object) && is_counted_object(s, result.payload.object)
                             ? result.payload.object
                             : nullptr;
    // This extra count carries the result through the deletion of its own holder.
    if (kept) RetainObject(s, kept);
    DeletePropertiesWhere(s, innermost_scope(s), [&](const Property *p) {
        size_t length = p->flags == HolderFlags ? std::strlen(p->name) : 0;
        // The length test demands '#' and at least one index digit before the address.
        return length > suffix_length + 1 && std::strcmp(p->name + length - suffix_length, suffix) == 0;
    });
    if (kept) DropCountKeepingObject(s, kept);
}

void hand_over(Script *s, ScriptObject *o) {
    if (!is_counted_object(s, o)) return;
    // Other owners remain, so a plain release suffices; a last count is dropped without freeing
    // the object.
    if (RefCountOf(o) > 1) ReleaseObject(s, o);
    else DropCountKeepingObject(s, o);
}

// What the engine holds without counts, and how it stays sound.
//
// The operand stack holds Object values and References to property records
// without counts; so do the natives and host functions running under an
// entry.  The object model defers releases while a run is in progress or
// suspended and settles only what nothing can reach (object/object.h says
// how), so such a pointer never meets a recycled record.  What stays for the
// engine to do is here:
//  - a record deleted while a Reference to it waited on the stack is
//    Detached: a write through it goes to the owner's property of the same
//    name (write_target), as a fresh assignment would;
//  - a temporary object that nothing counts yet (a literal, a call's result,
//    a wrapper) is kept by a holder, a hidden property of the innermost scope
//    named after the instruction that made it, so that it lives as long as
//    the scope and running the instruction again replaces it;
//  - an object handed out of the engine to the host keeps the counts the
//    script holds, or count 0 as the host's own reference (hand_over).
#include <charconv>
#include <cstring>
#include <vector>

#include "vm/machine.h"
#include "vm/vm.h"

namespace {

// A holder's record says its name is its own, as it always has; the name is
// in fact the Script's (see holder_name), which the record knows as interned.
constexpr uint32_t HolderFlags = DontEnum | Internal | NameOwned;

}  // namespace

Property *write_target_of_detached(Machine *s, Property *p) {
    ScriptObject *o = p->owner;
    if (!o) return nullptr;
    if (Property *own = FindOwnProperty(p->name, o)) return own;
    if (!CanPut(p->name, o)) return nullptr;
    bool owned = NameIsOwned(p);
    char *name = owned ? StrDup(p->name) : p->name;
    return PrependProperty(s, name, null_value(), owned ? uint32_t{NameOwned} : 0u, o);
}

// Writes the address of `code` in hexadecimal at `out` and returns the
// position of the terminator.
char *format_code_address(char *out, const int32_t *code) {
    out = std::to_chars(out, out + 2 * sizeof(uintptr_t), reinterpret_cast<uintptr_t>(code), 16).ptr;
    *out = '\0';
    return out;
}

namespace {

// Holders' names kept at most: past this many instructions that made one,
// further holders own copies of their names.
constexpr int HolderNameLimit = 1 << 16;

// "#%d%x": the instruction's index, then the code array's address in
// hexadecimal, which is written once for a run of holds in one array.
// Returns the terminator's position.
char *format_holder_name(Machine *s, char *name, int pc, const int32_t *code) {
    if (code != s->holder_code || !s->holder_suffix_length) {
        s->holder_suffix_length = static_cast<int>(format_code_address(s->holder_suffix, code) - s->holder_suffix);
        s->holder_code = code;
    }
    name[0] = '#';
    char *suffix = FormatDecimal(name + 1, pc);
    std::memcpy(suffix, s->holder_suffix, static_cast<size_t>(s->holder_suffix_length) + 1);
    return suffix + s->holder_suffix_length;
}

// The slot of `table` (of `slots`, a power of two) that holds the name of
// instruction `pc` in `code`, or the free slot where it would go.
KeptHolderName &holder_slot(KeptHolderName *table, int slots, const int32_t *code, int pc) {
    auto key = reinterpret_cast<uintptr_t>(code) ^ (static_cast<uintptr_t>(pc) * 0x9E3779B97F4A7C15u);
    size_t mask = static_cast<size_t>(slots - 1);
    for (size_t at = (key ^ (key >> 29)) & mask;; at = (at + 1) & mask) {
        KeptHolderName &slot = table[at];
        if (!slot.name || (slot.code == code && slot.pc == pc)) return slot;
    }
}

// The Script's copy of the name of the holders of instruction `pc` in
// `code`, made the first time; null when the table is full.  One name per
// instruction: two holders' names are the same text only when they are the
// same copy.
const char *holder_name(Machine *s, int pc, const int32_t *code) {
    if (s->holder_name_slots > 0) {
        if (const char *kept = holder_slot(s->holder_names, s->holder_name_slots, code, pc).name) return kept;
    }
    if (s->holder_name_count >= HolderNameLimit) return nullptr;
    if (2 * (s->holder_name_count + 1) > s->holder_name_slots) {
        size_t count = s->holder_name_slots > 0 ? 2 * static_cast<size_t>(s->holder_name_slots) : 64;
        auto *table = static_cast<KeptHolderName *>(std::calloc(count, sizeof(KeptHolderName)));
        int slots = static_cast<int>(count);
        if (!table) throw std::bad_alloc();
        for (int i = 0; i < s->holder_name_slots; i++) {
            const KeptHolderName &old = s->holder_names[i];
            if (old.name) holder_slot(table, slots, old.code, old.pc) = old;
        }
        CountHeldBytes(s, static_cast<int64_t>(sizeof(KeptHolderName)) * (slots - s->holder_name_slots));
        std::free(s->holder_names);
        s->holder_names = table;
        s->holder_name_slots = slots;
    }
    char text[48];
    char *end = format_holder_name(s, text, pc, code);
    char *name = StrDup(text, static_cast<size_t>(end - text));
    holder_slot(s->holder_names, s->holder_name_slots, code, pc) = KeptHolderName{code, pc, name};
    s->holder_name_count++;
    return name;
}

}  // namespace

void free_holder_names(Machine *s) {
    for (int i = 0; i < s->holder_name_slots; i++) std::free(s->holder_names[i].name);
    std::free(s->holder_names);
    s->holder_names = nullptr;
    s->holder_name_slots = s->holder_name_count = 0;
}

void hold_object(Machine *s, int pc, const int32_t *code, ScriptObject *o, bool counted, bool always) {
    if (!o || o == &s->global_record.object || (!always && !is_counted_object(s, o))) return;
    const char *kept = holder_name(s, pc, code);
    char text[48];
    const char *name = kept;
    if (!kept) {
        format_holder_name(s, text, pc, code);
        name = text;
    }
    ScriptObject *scope = innermost_scope(s);
    // A list that never held a name like it holds no such holder; a holder
    // whose name is kept is told from others by the name's address.
    if (Property *p = MayHoldName(scope, name) ? FindOwnPropertyWhere(scope, [&](const Property *q) {
            if (q->flags != HolderFlags) return false;
            if (q->name == name) return true;
            return !(kept && PropertyRecordOf(q)->name_interned) && SameName(q->name, name);
        }) : nullptr) {
        Value old = p->value;
        if (!counted) RetainObject(s, o);
        p->value = object_value(o);
        if (is(old, ValueType::Object)) ReleaseObject(s, old.payload.object);
        return;
    }
    if (!counted) RetainObject(s, o);
    if (!kept) {
        PrependProperty(s, StrDup(name), object_value(o), HolderFlags, scope);
        return;
    }
    MarkNameInterned(PrependProperty(s, name, object_value(o), HolderFlags, scope));
}

void vm_release_holders(Machine *s, const int32_t *code, const Value &result) {
    char suffix[2 * sizeof(uintptr_t) + 1];
    size_t suffix_length = static_cast<size_t>(format_code_address(suffix, code) - suffix);
    ScriptObject *kept = is(result, ValueType::Object) && is_counted_object(s, result.payload.object)
                             ? result.payload.object
                             : nullptr;
    if (kept) RetainObject(s, kept);
    DeletePropertiesWhere(s, innermost_scope(s), [&](const Property *p) {
        size_t length = p->flags == HolderFlags ? std::strlen(p->name) : 0;
        return length > suffix_length + 1 && std::strcmp(p->name + length - suffix_length, suffix) == 0;
    });
    if (kept) DropCountKeepingObject(s, kept);
}

void hand_over(Machine *s, ScriptObject *o) {
    if (!is_counted_object(s, o)) return;
    if (RefCountOf(o) > 1) ReleaseObject(s, o);
    else DropCountKeepingObject(s, o);
}

namespace {

// Calls `f(roots)` with what the engine reaches without counts: the operand
// stack, `extra` and the functions whose bodies are running.
template <class F>
void with_engine_roots(Machine *s, const Value *extra, int extra_count, F &&f) {
    std::vector<ScriptObject *> running;
    for (int i = 0; i <= s->frame_top && i < s->frame_capacity; i++) running.push_back(s->frames[i].function);
    f(SettleRoots{{s->value_stack, static_cast<size_t>(s->value_stack_top)},
                  {extra, static_cast<size_t>(extra_count)},
                  {running.data(), running.size()}});
}

}  // namespace

void settle_releases(Machine *s, const Value *extra, int extra_count) {
    if (!HasPendingReleases(s)) {
        s->settle_due = 0;
        return;
    }
    with_engine_roots(s, extra, extra_count, [&](const SettleRoots &roots) { SettleReleases(s, roots); });
}

void collect_cycles(Machine *s) {
    with_engine_roots(s, nullptr, 0, [&](const SettleRoots &roots) { CollectCycles(s, roots); });
}

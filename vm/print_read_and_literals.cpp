// The statements of the language's own (print, read) and the expression
// statement's end, plus the array and object literals.
#include <cstdio>
#include <cstring>

#include "object/factory.h"
#include "vm/conversions.h"
#include "vm/machine.h"
#include "vm/vm.h"

namespace {

constexpr int ReadLineSize = 264;

// One line of standard input without its line end; Null at end of input.
// Longer lines are cut and the rest of the line is skipped.
Value read_standard_input() {
    char line[ReadLineSize];
    if (!std::fgets(line, sizeof line, stdin)) return null_value();
    size_t length = std::strlen(line);
    if (length > 0 && line[length - 1] == '\n') {
        line[--length] = '\0';
    } else if (length == sizeof line - 1) {
        int c;
        while ((c = std::getc(stdin)) != EOF && c != '\n') {
        }
    }
    return string_value(StrDup(line));
}

// The value of a top-level expression statement, kept with a count so that
// the run's result never names a released object.
void record_completion(Machine *s, Property *completion, const Value &v) {
    const Value &x = value_of(v);
    switch (type_of(x)) {
        case ValueType::Undefined:
        case ValueType::Null:
        case ValueType::Boolean:
        case ValueType::Number:
        case ValueType::Object:
            StoreValue(s, completion, x);
            break;
        default:
            StoreValue(s, completion, null_value());
            break;
    }
}

}  // namespace

void op_pop(Run &run) {
    if (!need_values(run, 1)) return;
    Value v = take_value(run);
    if (run.completion && run.script->frame_top == run.base_frame) record_completion(run.script, run.completion, v);
    drop_owned(v);
}

void op_print(Run &run) {
    Machine *s = run.script;
    if (!need_values(run, 1)) return;
    Value v = take_value(run);
    {
        ConvertedText text(s, value_of(v));
        vm_write_output(s, text.c_str());
    }
    drop_owned(v);
}

void vm_write_output(Machine *s, const char *text) {
    if (s->output_handler) s->output_handler(text);
    else std::fputs(text, stdout);
}

void op_read(Run &run) {
    Machine *s = run.script;
    const char *name = s->name_pool[read_operand(run)];
    Property *p = nullptr;
    for (ScopeNode *node = s->scope_chain; node && !p; node = node->next) p = FindProperty(name, node->object);
    if (!p) return;
    if (is(p->value, ValueType::Reference)) p = p->value.payload.property;
    Value line = null_value();
    if (s->input_handler) {
        char *text = nullptr;
        s->input_handler(&text);
        if (text) line = string_value(StrDup(text));
    } else {
        line = read_standard_input();
    }
    // The input handler may have deleted the variable.
    p = write_target(s, p);
    if (!p || (p->flags & (ReadOnly | Internal))) drop_owned(line);
    else store_moved(s, p, line);
}

void op_array_literal(Run &run) {
    Machine *s = run.script;
    int count = read_operand(run);
    if (!need_values(run, count)) return;
    Value array = null_value();
    {
        PoppedArguments elements(run, count);
        bool length_refused = false;
        array = object_value(MakeArray(s, elements.data(), count, &length_refused));
        if (length_refused) script_raise(s, "Range Error");
    }
    push_value(s, array);
    if (is(array, ValueType::Object)) hold_here(run, array.payload.object);
}

namespace {

// The name pool's copy of an object literal's key `name`, the pair'th from
// the end of the literal at `pc` of `code`, or null when the pool has none.
const char *pooled_key(Machine *s, int pc, const int32_t *code, int pair, const char *name) {
    if (!s->pooled_name || !KeyIsPooled(name)) return nullptr;
    auto site = reinterpret_cast<uintptr_t>(code) ^ static_cast<uintptr_t>(pc) * 0x9E3779B1u ^
                static_cast<uintptr_t>(pair);
    const char *&slot = s->pooled_keys[(site ^ site >> 9) % PooledKeySlots];
    if (slot && std::strcmp(slot, name) == 0) return slot;
    const char *pooled = s->pooled_name(s, name);
    if (pooled) slot = pooled;
    return pooled;
}

}  // namespace

void op_object_literal(Run &run) {
    Machine *s = run.script;
    int pairs = read_operand(run);
    if (pairs < 0 || !need_values(run, 2 * pairs)) return;
    ScriptObject *o = MakePlainObject(s);
    hold_here(run, o);
    // The pairs come off the stack last first, so the first pair ends up at the head.
    for (int i = 0; i < pairs; i++) {
        Value v = owned_copy(take_value(run));
        Value key = owned_copy(take_value(run));
        char *name = is(key, ValueType::String) ? key.payload.text : ToString(s, key).payload.text;
        if (name[0] == '#') {
            // Hidden names stay out of scripts' reach.
            std::free(name);
            drop_owned(v);
            continue;
        }
        const char *pooled = is(key, ValueType::String) ? pooled_key(s, run.op_pc, run.code, i, name) : nullptr;
        Property *p;
        if (pooled) {
            std::free(name);
            p = FindOwnPropertyByInternedName(pooled, o);
            if (!p) MarkNameInterned(p = PrependProperty(s, pooled, null_value(), 0, o));
        } else {
            p = FindOwnProperty(name, o);
            if (p) std::free(name);
            else p = PrependProperty(s, name, null_value(), NameOwned, o);
        }
        store_moved(s, p, v);
    }
    push_value(s, object_value(o));
}

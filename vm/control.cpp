// Control transfer: conditional jumps, switch case tests, the forward scans
// of break and continue, the for-in step and the with statement.
//
// break and continue find their targets by scanning forward for markers.  A
// scan keeps its own nesting depth (the start markers of loops and switches
// raise it, their end markers lower it), so only the ends of the structures
// that enclose the jump count.  The scope instructions it passes are replayed
// on paper and applied only up to the point where it resumes.
#include <vector>

#include "vm/conversions.h"
#include "vm/limits.h"
#include "vm/machine.h"

namespace {

// Scope and stack effects of the code a scan passed over.
struct ScanEffect {
    int scope_pops = 0;      // scopes of the running code to pop
    int scope_pushes = 0;    // empty scopes opened by the passed code and still open
    int switches_left = 0;   // switches whose end was passed: their discriminants go

    void push_scope() { scope_pushes++; }
    void pop_scope() {
        if (scope_pushes > 0) scope_pushes--;
        else scope_pops++;
    }
};

void apply_scan(Run &run, const ScanEffect &effect) {
    Machine *s = run.script;
    // The discriminants go first: scopes are popped once nothing pushed inside them is on the stack.
    for (int i = 0; i < effect.switches_left && s->value_stack_top > run.base_stack; i++) drop_owned(take_value(run));
    for (int i = 0; i < effect.scope_pops; i++) pop_scope(s);
    for (int i = 0; i < effect.scope_pushes; i++) push_block_scope(s);
}

// Replays one passed instruction; false for the ones the caller decides on.
bool replay(int32_t opcode, int &depth, ScanEffect &effect) {
    switch (opcode) {
        case LOOP_START:
        case SWITCH_START:
            depth++;
            return true;
        case PUSH_SCOPE:
        case WITH_BEGIN:
            effect.push_scope();
            return true;
        case POP_SCOPE:
        case WITH_END:
            effect.pop_scope();
            return true;
        default:
            return false;
    }
}

const char ForInCounterName[] = "#count";

// The for-in counter of the innermost scope: 0 on the first step, then +1.
int next_for_in_step(Machine *s) {
    ScriptObject *scope = innermost_scope(s);
    if (Property *count = FindProperty(ForInCounterName, scope)) {
        count->value.payload.number += 1;
        return IntFromNumber(count->value.payload.number);
    }
    constexpr uint32_t flags = ReadOnly | DontEnum | Internal;
    Property *count = scope == &s->global_record.object ? DefineProperty(s, ForInCounterName, number_value(0), scope)
                                                  : SetOwnProperty(s, ForInCounterName, number_value(0), scope);
    if (count) count->flags |= flags;
    return 0;
}

bool enumerable(const Property *p) { return !(p->flags & (DontEnum | Internal)) && p->name[0] != '#'; }

}  // namespace

void op_jump_if(Run &run, bool when) {
    int target = read_operand(run);
    if (!need_values(run, 1)) return;
    Value v = take_value(run);
    bool truth = TruthOf(value_of(v));
    drop_owned(v);
    if (truth == when) run.pc = target;
}

void op_case_test(Run &run) {
    int target = read_operand(run);
    if (!need_values(run, 2)) return;
    Value c = take_value(run);
    Value &d = stack_top(run);
    if (d.aux == SwitchFallMark) {
        drop_owned(c);
        return;
    }
    bool equal = strict_equals(value_of(d), value_of(c)) != 0;
    drop_owned(c);
    if (equal) d.aux = SwitchFallMark;
    else run.pc = target;
}

void op_break(Run &run) {
    Machine *s = run.script;
    if (!need_values(run, 1)) return;
    Value count = take_value(run);
    int levels = IntFromNumber(NumberOf(s, value_of(count)));
    drop_owned(count);

    int scan = run.pc;
    int resume = run.pc;
    int depth = 0;
    ScanEffect effect, at_resume;
    for (;;) {
        int32_t opcode = skip_instruction(s, &scan);
        if (opcode == END) break;
        if (replay(opcode, depth, effect)) continue;
        if (opcode != LOOP_END && opcode != SWITCH_END) continue;
        if (depth > 0) {
            depth--;
            continue;
        }
        if (opcode == SWITCH_END) effect.switches_left++;
        resume = scan;
        at_resume = effect;
        if (--levels == 0) break;
    }
    apply_scan(run, at_resume);
    run.pc = resume;
}

void op_continue(Run &run) {
    Machine *s = run.script;
    int scan = run.pc;
    int depth = 0;
    ScanEffect effect;
    for (;;) {
        int32_t opcode = skip_instruction(s, &scan);
        if (opcode == END) {
            run.pc = -1;
            return;
        }
        if (replay(opcode, depth, effect)) continue;
        if (opcode == LOOP_END || opcode == SWITCH_END) {
            if (depth > 0) depth--;
            else if (opcode == SWITCH_END) effect.switches_left++;
            continue;
        }
        if (opcode == CONTINUE_POINT && depth == 0) break;
    }
    apply_scan(run, effect);
    run.pc = scan;
}

void op_for_in_next(Run &run) {
    Machine *s = run.script;
    int target = read_operand(run);
    if (!need_values(run, 2)) return;
    Value subject = take_value(run);
    Value variable = take_value(run);
    if (!is(variable, ValueType::Reference)) {
        script_raise(s, "Reference Error");
        drop_owned(subject);
        drop_owned(variable);
        return;
    }
    Property *slot = write_target(s, variable.payload.property);
    bool writable = slot && !(slot->flags & (ReadOnly | Internal));
    if (writable) store_value(s, slot, null_value());

    Value x = owned_copy(subject);  // subject itself, or a copy when it was a Reference
    if (is(x, ValueType::Null) || is(x, ValueType::Undefined)) {
        run.pc = target;
        return;
    }
    int step = next_for_in_step(s);
    ScriptObject *o = nullptr;
    bool wrapped = false;
    if (is(x, ValueType::Object)) {
        o = x.payload.object;
    } else {
        Value wrapper = null_value();
        ToObject(&wrapper, s, x);
        if (is(wrapper, ValueType::Object)) {
            o = wrapper.payload.object;
            wrapped = true;
        }
    }
    drop_owned(x);
    int index = 0;
    int visited = 0;
    Property *found = FindOwnPropertyWhere(o, [&](const Property *p) {
        visited++;
        return enumerable(p) && index++ == step;
    });
    charge_steps(s, visited);  // a limit passed ends the run after this instruction
    if (!found) run.pc = target;
    else if (writable && (slot = write_target(s, slot)) != nullptr)
        store_moved(s, slot, string_value(StrDup(found->name)));
    if (wrapped) ReleaseObject(s, o);
}

void op_with_begin(Run &run) {
    Machine *s = run.script;
    if (!need_values(run, 1)) return;
    Value v = take_value(run);
    Value x = owned_copy(v);
    ScriptObject *scope = push_scope(s);
    switch (type_of(x)) {
        case ValueType::Object:
            copy_into_scope(s, x.payload.object, scope);
            break;
        case ValueType::Boolean:
        case ValueType::Number:
        case ValueType::String: {
            Value wrapper = null_value();
            ToObject(&wrapper, s, x);
            if (is(wrapper, ValueType::Object)) {
                copy_into_scope(s, wrapper.payload.object, scope);
                ReleaseObject(s, wrapper.payload.object);
            }
            break;
        }
        default:
            break;  // with (null) and the like: an empty scope
    }
    if (is(v, ValueType::Reference)) drop_owned(x);
    else drop_owned(v);
}

void copy_into_scope(Machine *s, ScriptObject *o, ScriptObject *scope) {
    set_class(scope, class_of(o));
    std::vector<ScriptObject *> chain;
    for (ScriptObject *level = o; level && chain.size() < 100000; level = level->prototype) chain.push_back(level);
    int64_t members = 0;
    for (ScriptObject *level : chain) members += PropertyCount(level);
    if (!charge_steps(s, members)) return;
    // From the most distant prototype to the object itself: nearer members win.
    for (auto level = chain.rbegin(); level != chain.rend(); ++level) {
        ForEachOwnProperty(*level, [&](Property *p) {
            if ((p->flags & Internal) || p->name[0] == '#') return;
            Property *copy = FindOwnProperty(p->name, scope);
            if (!copy) copy = PrependProperty(s, StrDup(p->name), null_value(), NameOwned, scope);
            // The copy owns what it holds: a String is duplicated, an Object counted.
            StoreValue(s, copy, p->value);
            uint32_t borrowed = NotOwned & copy->flags;
            if (is(p->value, ValueType::Code) || is(p->value, ValueType::PendingFunction)) borrowed = NotOwned;
            copy->flags = (p->flags & ~(NameOwned | NotOwned)) | NameOwned | borrowed;
        });
    }
}

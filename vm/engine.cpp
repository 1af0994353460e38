// The engine's entry and its dispatch loop.
//
// Every entry of vm_run records the frame depth, scope chain, code array and
// operand-stack depth it found and puts them back when it ends, however it
// ends (an error, `exit`, a fault), except when an instruction budget
// suspends it: a suspended run keeps its frames, scopes and stack so that the
// next tm_script_exec continues it.
#include <array>
#include <cassert>
#include <cstdlib>
#include <cstring>

#include "platform/fault.h"
#include "vm/conversions.h"
#include "vm/limits.h"
#include "vm/machine.h"
#include "vm/vm.h"

namespace {

const char CompletionName[] = "#completion";

// What an entry found, put back when it ends unless dismissed.
class EntryState {
public:
    explicit EntryState(Machine *s)
        : s_(s), frame_top_(s->frame_top), scope_(s->scope_chain), code_(s->code), stack_(s->value_stack_top) {}
    ~EntryState() { unwind(); }
    // Puts back what the entry found, now rather than when it ends.
    void unwind() {
        if (!restore_) return;
        restore_ = false;
        // A call that returned has put everything back itself.
        if (s_->frame_top == frame_top_ && s_->value_stack_top == stack_ && s_->scope_chain == scope_ &&
            s_->code == code_)
            return;
        run_guarded([&] {
            int frame_top = s_->frame_top;
            s_->frame_top = frame_top_;
            truncate_stack(s_, stack_);  // before the scopes: see PopScope
            pop_scopes_to(s_, scope_);
            release_frames_above(s_, frame_top, frame_top_);
            s_->code = code_;
        });
    }
    EntryState(const EntryState &) = delete;
    EntryState &operator=(const EntryState &) = delete;

    // A resumable top-level run unwinds to the state every such run starts from.
    void restore_to_top_level() {
        frame_top_ = -1;
        scope_ = global_scope_node(s_);
        code_ = s_->top_code;
        stack_ = 0;
    }
    void dismiss() { restore_ = false; }
    int frame_top() const { return frame_top_; }
    int stack() const { return stack_; }

private:
    Machine *s_;
    int frame_top_;
    ScopeNode *scope_;
    int32_t *code_;
    int stack_;
    bool restore_ = true;
};

// Counts nested engine entries and sets the settle floor: an entry inside a
// native leaves older records to the enclosing runs, whose natives may hold
// them.  When the entry ends (after EntryState has unwound the stack) what it
// released is settled; the outermost entry settles everything.
class EntryDepth {
public:
    explicit EntryDepth(Machine *s)
        : s_(s),
          saved_floor_(s->settle_floor),
          saved_objects_(s->settle_mark_objects),
          saved_properties_(s->settle_mark_properties),
          saved_settle_at_(s->settle_at),
          saved_settle_due_(s->settle_due) {
        bool outermost = s->native_depth == 0;
        s->settle_floor = outermost ? 0 : s->allocation_serial + 1;
        s->settle_mark_objects = outermost ? 0 : s->pending_objects.count;
        s->settle_mark_properties = outermost ? 0 : s->pending_properties.count;
        s->settle_at = s->pending_objects.count + s->pending_properties.count + SettleMinimum;
        s->settle_due = 0;
        ++s->native_depth;
    }
    ~EntryDepth() {
        --s_->native_depth;
        run_guarded([&] { settle_releases(s_); });
        s_->settle_floor = saved_floor_;
        s_->settle_mark_objects = saved_objects_;
        s_->settle_mark_properties = saved_properties_;
        // The enclosing run keeps its own pace: what this entry left pending
        // counts towards its next settle.
        s_->settle_at = saved_settle_at_;
        s_->settle_due = saved_settle_due_ ||
                         s_->pending_objects.count + s_->pending_properties.count >= saved_settle_at_;
    }
    EntryDepth(const EntryDepth &) = delete;
    EntryDepth &operator=(const EntryDepth &) = delete;

private:
    Machine *s_;
    uint64_t saved_floor_;
    int saved_objects_, saved_properties_;
    int saved_settle_at_;
    int saved_settle_due_;
};

// Makes `run` the one whose instruction messages name, for as long as it
// lasts; the enclosing run's comes back when it ends, however it ends.
class RunningGuard {
public:
    RunningGuard(Machine *s, const Run *run) : s_(s), saved_(s->running) { s->running = run; }
    ~RunningGuard() { s_->running = saved_; }
    RunningGuard(const RunningGuard &) = delete;
    RunningGuard &operator=(const RunningGuard &) = delete;

private:
    Machine *s_;
    const Run *saved_;
};

void free_string_arguments(Value *args, int argc) {
    for (int i = 0; i < argc; i++) drop_owned(args[i]);
}

Property *completion_property(Machine *s) {
    if (Property *p = FindOwnProperty(CompletionName, &s->global_record.object)) return p;
    return PrependProperty(s, CompletionName, null_value(), ReadOnly | DontEnum | DontDelete | Internal,
                           &s->global_record.object);
}

// The run's result from the completion slot: the value of the last top-level
// expression statement, Null for a String or when the object would not
// survive being handed out.  The slot is left Null.
Value take_completion(Machine *s, Property *p) {
    Value v = p->value;
    bool owned = !(p->flags & NotOwned);
    p->value = null_value();
    p->flags &= ~NotOwned;
    if (owned) TextMovedOut(s, v);
    if (!is(v, ValueType::Object) || !owned || !is_counted_object(s, v.payload.object)) return v;
    ScriptObject *o = v.payload.object;
    // Counts are read below: what the run released must be settled first.
    settle_releases(s, &v, 1);
    if (RefCountOf(o) > 1) {
        ReleaseObject(s, o);
        return v;
    }
    ReleaseObject(s, o);
    return null_value();
}

void execute(Run &run);

// Where the dispatch loop settles what was released, when enough was: at
// every jump (so every loop), statement end and call, which no long-running
// code avoids; checking before every instruction would cost more than it finds.
inline void settle_point(Machine *s) {
    if (!SettleDue(s)) [[likely]]
        return;
    settle_releases(s);
    if (CycleCollectionDue(s)) collect_cycles(s);
}

}  // namespace

void grow_value_stack(Machine *s) {
    int capacity = s->value_stack_capacity > 0 ? s->value_stack_capacity * 2 : 30;
    Value *stack = static_cast<Value *>(std::realloc(s->value_stack, sizeof(Value) * capacity));
    if (!stack) throw std::bad_alloc();
    CountHeldBytes(s, static_cast<int64_t>(sizeof(Value)) * (capacity - s->value_stack_capacity));
    s->value_stack = stack;
    s->value_stack_capacity = capacity;
}

bool stack_underflow(Run &run) {
    script_error(run.script, "stack underflow");
    return false;
}

void truncate_stack(Machine *s, int depth) {
    if (depth < 0) depth = 0;
    int top = s->value_stack_top;
    while (top > depth) drop_owned(s->value_stack[--top]);
    if (top < s->value_stack_top) s->value_stack_top = top;
}

Value followed_copy(const Value &v) {
    Value r = FollowReference(v);
    if (is(r, ValueType::Reference)) return null_value();
    if (is(r, ValueType::String)) r.payload.text = StrDup(r.payload.text);
    return r;
}

PoppedArguments::PoppedArguments(Run &run, int count) : count_(count) {
    values_ = inline_;
    if (count > Inline) {
        values_ = static_cast<Value *>(std::malloc(sizeof(Value) * count));
        if (!values_) throw std::bad_alloc();
    }
    Machine *s = run.script;
    Value *from = s->value_stack + s->value_stack_top - count;
    for (int i = 0; i < count; i++) values_[i] = owned_copy(from[i]);
    s->value_stack_top -= count;
}

PoppedArguments::~PoppedArguments() {
    if (values_ != inline_) std::free(values_);
}

namespace {

// The top level from resume_pc, or a text eval compiled into the current
// code array.  Only the host's top-level run takes the budget and resumes a
// suspended run; eval starts a run of its own.
void run_top_level(Run &run, EntryState &state, Value *result) {
    Machine *s = run.script;
    bool resumable = run.outermost && s->code == (s->suspended_code ? s->suspended_code : s->top_code);
    if (resumable) {
        state.restore_to_top_level();
        run.threshold = s->threshold;
        run.pc = s->resume_pc;
        s->threshold = -1;
        s->resume_pc = 0;
        // The entry's first instruction looks at the limits, and so sets the
        // countdown to the end of the budget.
        s->limits.budget = run.threshold > 0 ? run.threshold : 0;
    }
    run.base_stack = state.stack();
    run.base_frame = state.frame_top();

    Property *completion = completion_property(s);
    run.completion = completion;
    Value saved = completion->value;
    uint32_t saved_flags = completion->flags;
    bool resuming = resumable && s->suspended_code;
    if (resumable) {
        s->suspended_code = nullptr;
        s->run_suspended = false;
        if (!resuming) StoreValue(s, completion, null_value());
    } else {
        completion->value = null_value();
        completion->flags &= ~NotOwned;
    }
    execute(run);
    if (run.suspended) {
        state.dismiss();
        *result = make_value(ValueType::Suspended);
        result->payload.position = s->resume_pc;
        return;
    }
    // A run stopped by an error may leave scopes and stack entries that are
    // the last holders of the completion value: they go first, so that the
    // value is handed out only if something still holds it.
    state.unwind();
    *result = take_completion(s, completion);
    if (!resumable) {
        completion->value = saved;
        completion->flags = saved_flags;
    }
}

// A function Value called with `args` (whose texts it takes over).
void run_function(Run &run, EntryState &state, const Value &callee, Value *args, int argc, Value *result) {
    run.base_stack = state.stack();
    run.base_frame = state.frame_top();
    if (enter_function(run, callee, args, argc, result)) {
        execute(run);
        if (run.returned) *result = take_value(run);
    }
}

// The value `name` has along the scope chain; null when nothing has the name.
Property *find_by_name(Machine *s, const char *name) {
    Property *found = nullptr;
    for (ScopeNode *node = s->scope_chain; node && !found; node = node->next) found = FindProperty(name, node->object);
    return found;
}

}  // namespace

// The shared core of the three entries: refusals, the entry guards, the Run.
Value *vm_run(Value *result, Machine *s, const char *name, Value *function, Value *args, int argc) {
    if (!result) return result;
    *result = null_value();
    if (!s) return result;
    if (!args || argc < 0) argc = 0;
    if (s->error_flag || s->exit_requested || s->native_depth >= MaxNativeDepth) {
        free_string_arguments(args, argc);
        if (s->native_depth >= MaxNativeDepth) raise_fault();
        return result;
    }
    if (s->lent_texts > 0) own_lent_texts(s);
    if (s->native_depth > 0) make_activation_of_running_call(s);
    Property *named = nullptr;
    if (name && name[0] && !(named = find_by_name(s, name))) {
        script_add_message(s, "no function named", name);
        free_string_arguments(args, argc);
        return result;
    }
    bool outermost = s->native_depth == 0;
    LimitedEntry limited(s);
    EntryDepth depth(s);
    EntryState state(s);

    Run run{};
    run.script = s;
    run.outermost = outermost;
    run.code = s->code;
    run.op_pc = -1;  // no instruction yet: a message takes the compiler's line
    RunningGuard running(s, &run);
    if (named) run_function(run, state, named->value, args, argc, result);
    else if (function) run_function(run, state, *function, args, argc, result);
    else run_top_level(run, state, result);
    if (outermost && !s->free_requested) {
        s->exited = s->exit_requested;
        s->exit_requested = 0;
    }
    return result;
}

namespace {

// The engine steps the instruction table names: each runs one instruction
// (its opcode word already read) and says whether the run goes on.  Most
// are an instruction handler that always goes on.
template <void (*Handler)(Run &)>
inline bool step(Run &run, int32_t) {
    Handler(run);
    return true;
}
template <void (*Handler)(Run &, int32_t)>
inline bool step_with_opcode(Run &run, int32_t opcode) {
    Handler(run, opcode);
    return true;
}
// A block's scope opened next (a loop's or an if's body) is opened at once,
// counted as if it had run, when the countdown to the limits lets it run now.
TAMSEL_INLINED_STEP void pass_push_scope(Run &run) {
    Machine *s = run.script;
    if (run.code[run.pc] == PUSH_SCOPE && s->steps_until_check > 0 && PushLazyScopeFromPool(s)) {
        s->steps_until_check--;
        run.op_pc = run.pc++;
    }
}

// A JUMP next (a loop going round) goes where it leads at once, counted as
// if it had run, when the countdown to the limits lets it run now and its
// target is in the code.
TAMSEL_INLINED_STEP void pass_jump(Run &run) {
    Machine *s = run.script;
    if (run.code[run.pc] != JUMP || s->steps_until_check <= 0) return;
    int target = run.code[run.pc + 1];
    if (target < 0) return;
    s->steps_until_check--;
    run.op_pc = run.pc;
    run.pc = target;
    settle_point(s);
    pass_push_scope(run);
}

// A Boolean a conditional jump takes next (a loop's or an if's condition):
// the jump is made at once, counted as if it had run, when the countdown to
// the limits lets it run now and its target is in the code.  True when it
// was; the caller then leaves nothing on the stack.
TAMSEL_INLINED_STEP bool pass_jump_if(Run &run, bool truth) {
    Machine *s = run.script;
    int32_t next = run.code[run.pc];
    if ((next != JUMP_IF_FALSE && next != JUMP_IF_TRUE) || s->steps_until_check <= 0) return false;
    int target = run.code[run.pc + 1];
    if (target < 0) return false;
    s->steps_until_check--;
    run.op_pc = run.pc;
    bool taken = truth == (next == JUMP_IF_TRUE);
    run.pc = taken ? target : run.pc + 2;
    settle_point(s);
    pass_push_scope(run);
    // A for loop's condition held: the JUMP next leads into its body.
    if (!taken) pass_jump(run);
    return true;
}

// Two operands on top of the stack: `worked_out(opcode, a, b, result)` gives
// the result at once where it can, and it replaces them (or, a Boolean, goes
// straight to a conditional jump next); anything else goes through the
// operators' conversions.
template <class F>
TAMSEL_INLINED_STEP bool step_operands(Run &run, int32_t opcode, F worked_out) {
    Machine *s = run.script;
    int top = s->value_stack_top;
    if (top - run.base_stack >= 2) [[likely]] {
        Value &a = s->value_stack[top - 2];
        if (Value result; worked_out(opcode, a, s->value_stack[top - 1], result)) {
            if (is(result, ValueType::Boolean) && pass_jump_if(run, result.payload.number == 1.0)) {
                s->value_stack_top = top - 2;
                return true;
            }
            a = result;
            s->value_stack_top = top - 1;
            return true;
        }
    }
    op_binary(run, opcode);
    return true;
}
// Two Numbers, as arithmetic and comparisons mostly find them.
TAMSEL_INLINED_STEP bool two_numbers(int32_t opcode, const Value &a, const Value &b, Value &result) {
    return is(a, ValueType::Number) && is(b, ValueType::Number) &&
           numbers_operation(opcode, a.payload.number, b.payload.number, &result);
}
TAMSEL_INLINED_STEP bool step_binary(Run &run, int32_t opcode) { return step_operands(run, opcode, two_numbers); }
// ==, !=, === and !== where the answer needs no conversion: two Numbers, two
// Booleans, or two values among null, undefined and Objects (an Object
// equals only itself).
TAMSEL_INLINED_STEP bool step_equality(Run &run, int32_t opcode) {
    return step_operands(run, opcode, [](int32_t op, const Value &a, const Value &b, Value &result) {
        if (two_numbers(op, a, b, result)) return true;
        auto unconverted = [](const Value &v) {
            return is(v, ValueType::Null) || is(v, ValueType::Undefined) || is(v, ValueType::Object);
        };
        bool booleans = is(a, ValueType::Boolean) && is(b, ValueType::Boolean);
        if (!booleans && !(unconverted(a) && unconverted(b))) return false;
        bool equal;
        if (a.type == b.type) equal = booleans ? a.payload.number == b.payload.number
                                      : !is(a, ValueType::Object) || a.payload.object == b.payload.object;
        else equal = (op == EQ || op == NE) && !is(a, ValueType::Object) && !is(b, ValueType::Object);
        result = boolean_value(equal == (op == EQ || op == STRICT_EQ));
        return true;
    });
}
// && and || (both operands evaluated) of two Booleans, as conditions mostly
// join them.
inline bool step_logical(Run &run, int32_t opcode) {
    return step_operands(run, opcode, [](int32_t op, const Value &a, const Value &b, Value &result) {
        if (!is(a, ValueType::Boolean) || !is(b, ValueType::Boolean)) return false;
        bool x = a.payload.number == 1.0, y = b.payload.number == 1.0;
        result = boolean_value(op == AND ? x && y : x || y);
        return true;
    });
}
// A value with nothing to count or free: storing it or overwriting it needs
// nothing of the store rule.
inline bool is_plain(const Value &v) {
    return is(v, ValueType::Number) || is(v, ValueType::Boolean) || is(v, ValueType::Null) ||
           is(v, ValueType::Undefined);
}

// A Reference to a writable record still in its list.
inline Property *plain_target(const Value &target) {
    if (!is(target, ValueType::Reference)) return nullptr;
    Property *p = target.payload.property;
    return p->flags & (ReadOnly | Internal | Detached) ? nullptr : p;
}

// A statement's value inside a call that the POP next only drops, a value
// with nothing to free: the POP is counted and passed over at once when the
// countdown to the limits lets it run now.  True when it was.
inline bool pass_pop(Run &run) {
    Machine *s = run.script;
    if (run.code[run.pc] != POP || s->frame_top == run.base_frame || s->steps_until_check <= 0) return false;
    s->steps_until_check--;
    run.op_pc = run.pc++;
    settle_point(s);
    // A loop's update ends in the JUMP back to its condition.
    pass_jump(run);
    return true;
}

// Stores the plain value `v` into the writable record `p` that the two
// entries on top of the stack (`top` entries deep) stand for, an array's
// "length" kept in step, and leaves `v` in their place, or nothing when a POP
// next drops it at once.
inline void store_in_place(Run &run, Property *p, Value v, int top) {
    Machine *s = run.script;
    ScriptObject *array = p->owner;
    if (array && class_of(array) == ObjectClass::Array && !element_below_length(s, array, p)) store_value(s, p, v);
    else p->value = v;
    if (pass_pop(run)) {
        s->value_stack_top = top - 2;
        return;
    }
    s->value_stack[top - 2] = v;
    s->value_stack_top = top - 1;
}

// A store through the Reference beneath the value on top into a writable
// record: `stored(p, v, result)` gives the plain value to store where it
// can; anything else goes the general way (`general`).
template <class F, class G>
inline bool step_store(Run &run, F stored, G general) {
    Machine *s = run.script;
    int top = s->value_stack_top;
    if (top - run.base_stack >= 2) [[likely]] {
        Property *p = plain_target(s->value_stack[top - 2]);
        if (Value result; p && stored(p, s->value_stack[top - 1], result)) {
            store_in_place(run, p, result, top);
            return true;
        }
    }
    general();
    return true;
}
// A plain value stored over a plain value, as most loops do.  An array's
// records keep its "length" in step through the array rules.
inline bool step_assign(Run &run, int32_t) {
    return step_store(
        run,
        [](Property *p, const Value &v, Value &result) {
            result = v;
            return is_plain(v) && is_plain(p->value);
        },
        [&] { op_assign(run); });
}
// A compound assignment of a Number to a Number, when the operator takes a
// few machine operations.
inline bool step_compound_assign(Run &run, int32_t opcode) {
    return step_store(
        run,
        [opcode](Property *p, const Value &v, Value &result) {
            return is(p->value, ValueType::Number) && is(v, ValueType::Number) &&
                   numbers_operation(operator_of_assignment(opcode), p->value.payload.number, v.payload.number,
                                     &result);
        },
        [&] { op_compound_assign(run, opcode); });
}

// ++ and -- of a Number held by a writable record.
inline bool step_increment(Run &run, int32_t opcode) {
    Machine *s = run.script;
    int top = s->value_stack_top;
    if (top > run.base_stack) [[likely]] {
        Value &target = s->value_stack[top - 1];
        Property *p = plain_target(target);
        if (p && is(p->value, ValueType::Number)) {
            double old = p->value.payload.number;
            double updated = (opcode == PRE_INC || opcode == POST_INC) ? old + 1 : old - 1;
            p->value.payload.number = updated;
            if (pass_pop(run)) s->value_stack_top = top - 1;
            else target = number_value(opcode == PRE_INC || opcode == PRE_DEC ? updated : old);
            return true;
        }
    }
    op_increment(run, opcode);
    return true;
}

// The steps that may leave the program counter negative (a jump's target, a
// return to the entry's caller, a failed element access) end the run then:
// the loop need not test the counter before every other instruction.
template <bool (*Step)(Run &, int32_t)>
inline bool may_end(Run &run, int32_t opcode) {
    return Step(run, opcode) && run.pc >= 0;
}

inline bool step_end(Run &, int32_t) { return false; }
inline bool step_exit(Run &run, int32_t) {
    run.script->exit_requested = 1;
    return false;
}
// EQ, NE, STRICT_EQ and STRICT_NE: on two texts, all compare their bytes.
bool is_text_equality(int32_t opcode) {
    return opcode == EQ || opcode == NE || opcode == STRICT_EQ || opcode == STRICT_NE;
}
// Such an equality's answer for two texts that are `equal` or not.
Value text_equality(int32_t opcode, bool equal) {
    return boolean_value(equal == (opcode == EQ || opcode == STRICT_EQ));
}

// A text read as a value right before an equality with another text (one
// below it on the stack, or a literal pushed next) is compared where it
// stands instead of copied: the instructions passed over are counted, when
// the countdown to the limits lets them run now.  Any other text is copied.
// `top` is a Reference to a record that holds a text.
[[gnu::noinline]] void deref_text(Run &run) {
    Machine *s = run.script;
    Value &top = stack_top(run);
    const char *text = top.payload.property->value.payload.text;
    const int32_t *next = run.code + run.pc;
    if (s->steps_until_check >= 3 && next[0] == PUSH_STRING && next[2] == DEREF && is_text_equality(next[3])) {
        top = text_equality(next[3], std::strcmp(text, s->string_pool[next[1]]) == 0);
        s->steps_until_check -= 3;
        run.op_pc = run.pc + 3;
        run.pc += 4;
        return;
    }
    if (s->steps_until_check > 0 && is_text_equality(next[0]) && s->value_stack_top - run.base_stack >= 2) {
        Value &below = s->value_stack[s->value_stack_top - 2];
        if (is(below, ValueType::String)) {
            bool equal = std::strcmp(below.payload.text, text) == 0;
            drop_owned(below);
            below = text_equality(next[0], equal);
            s->value_stack_top--;
            s->steps_until_check--;
            run.op_pc = run.pc++;
            return;
        }
    }
    top = followed_copy(top);
}

inline bool step_deref(Run &run, int32_t) {
    if (!need_values(run, 1)) return true;
    Value &top = stack_top(run);
    if (!is(top, ValueType::Reference)) return true;
    const Value &designated = top.payload.property->value;
    if (!is(designated, ValueType::Reference) && !is(designated, ValueType::String)) top = designated;
    else if (is(designated, ValueType::String)) deref_text(run);
    else top = followed_copy(top);
    return true;
}
inline bool step_push_number(Run &run, int32_t) {
    push_value(run.script, number_value(run.script->number_pool[read_operand(run)]));
    pass_deref(run);
    return true;
}
inline bool step_comma(Run &run, int32_t) {
    if (need_values(run, 2)) {
        Value b = take_value(run);
        drop_owned(stack_top(run));
        stack_top(run) = b;
    }
    return true;
}
// Loop and switch markers and placeholders only guide the scans of break
// and continue.
inline bool step_marker(Run &, int32_t) { return true; }
// A conditional jump mostly takes a Boolean a comparison left.
template <bool When>
inline bool step_jump_if(Run &run, int32_t) {
    Machine *s = run.script;
    int top = s->value_stack_top;
    if (top > run.base_stack && is(s->value_stack[top - 1], ValueType::Boolean)) [[likely]] {
        bool truth = s->value_stack[top - 1].payload.number == 1.0;
        s->value_stack_top = top - 1;
        int target = read_operand(run);
        if (truth == When) run.pc = target;
    } else {
        op_jump_if(run, When);
    }
    settle_point(s);
    if (run.pc >= 0) pass_push_scope(run);
    return true;
}
inline bool step_jump(Run &run, int32_t) {
    run.pc = read_operand(run);
    settle_point(run.script);
    if (run.pc >= 0) pass_push_scope(run);
    return true;
}
inline bool step_return_value(Run &run, int32_t) {
    op_return(run, true);
    return true;
}
inline bool step_return(Run &run, int32_t) {
    op_return(run, false);
    return true;
}
inline bool step_push_scope(Run &run, int32_t) {
    if (!PushLazyScopeFromPool(run.script)) push_block_scope(run.script);
    return true;
}
// A loop body's block ends at the loop's continue point, which a JUMP to
// the loop's update follows: both are passed at once when the countdown to
// the limits lets them run now.
inline bool step_pop_scope(Run &run, int32_t) {
    Machine *s = run.script;
    if (!PopLazyScopeToPool(s)) pop_scope(s);
    if (run.code[run.pc] == CONTINUE_POINT && s->steps_until_check > 0) {
        s->steps_until_check--;
        run.op_pc = run.pc++;
        pass_jump(run);
    }
    return true;
}
inline bool step_pop(Run &run, int32_t) {
    Machine *s = run.script;
    int top = s->value_stack_top;
    // Inside a call, a statement's value is only dropped.
    if (top > run.base_stack && s->frame_top != run.base_frame) [[likely]] {
        s->value_stack_top = top - 1;
        drop_owned(s->value_stack[top - 1]);
    } else {
        op_pop(run);
    }
    settle_point(s);
    return true;
}
inline bool step_call(Run &run, int32_t) {
    settle_point(run.script);
    op_call(run);
    return true;
}
inline bool step_new(Run &run, int32_t) {
    settle_point(run.script);
    op_new(run);
    return true;
}
inline bool step_push_boolean(Run &run, int32_t) {
    push_value(run.script, boolean_value(read_operand(run) != 0));
    pass_deref(run);
    return true;
}
inline bool step_push_string(Run &run, int32_t) {
    push_value(run.script, string_value(StrDup(run.script->string_pool[read_operand(run)])));
    pass_deref(run);
    return true;
}
inline bool step_instanceof(Run &run, int32_t) {
    if (need_values(run, 2)) {
        drop_owned(take_value(run));
        drop_owned(stack_top(run));
        stack_top(run) = boolean_value(false);
    }
    return true;
}
inline bool step_void(Run &run, int32_t) {
    if (need_values(run, 1)) {
        drop_owned(stack_top(run));
        stack_top(run) = undefined_value();
    }
    return true;
}
inline bool step_push_null(Run &run, int32_t) {
    push_value(run.script, null_value());
    pass_deref(run);
    return true;
}

// The countdown to the limits ran out before an instruction: false when a
// limit has passed, or when the budget of the slice is spent (the run is
// then suspended at this instruction).
[[gnu::noinline]] bool look_at_limits(Run &run) {
    Machine *s = run.script;
    if (s->error_flag | s->exit_requested) {
        // The run stops before this instruction, which takes no step.
        s->steps_until_check++;
        return false;
    }
    if (!check_limits(s, true)) return false;
    if (run.threshold <= 0 || !budget_spent(s)) return true;
    s->resume_pc = run.pc;
    s->suspended_code = run.code;
    s->run_suspended = true;
    run.suspended = true;
    return false;
}

// Opcode numbers are below this.
constexpr int OpcodeSlots = 128;
#define TAMSEL_BELOW_SLOTS(name, number, operands, taken, left, engine_step, meaning) \
    static_assert(number > 0 && number < OpcodeSlots);
TAMSEL_OPCODES(TAMSEL_BELOW_SLOTS)
#undef TAMSEL_BELOW_SLOTS

// Each opcode number's place in the instruction table's order; the numbers
// no opcode has come after the table.
constexpr auto place_of_opcode = [] {
    std::array<uint8_t, OpcodeSlots> place{};
    int count = 0;
#define TAMSEL_COUNT(...) count++;
    TAMSEL_OPCODES(TAMSEL_COUNT)
#undef TAMSEL_COUNT
    place.fill(static_cast<uint8_t>(count));
    int at = 0;
#define TAMSEL_PLACE(name, ...) place[name] = static_cast<uint8_t>(at++);
    TAMSEL_OPCODES(TAMSEL_PLACE)
#undef TAMSEL_PLACE
    return place;
}();

// One instruction after another until the code ends, the entry frame
// returns, an error is recorded, a limit passes or the budget runs out.  The
// dispatch is made from the instruction table; a step that may end the run
// says so.
//
// An error or an exit zeroes the countdown to the limits (and keeps it at
// zero while it stands), so the countdown is the one word each step tests
// for all of them.
//
// Where the compiler can jump to a label's address and optimizes, every step
// ends in a dispatch of its own (which predicts the next instruction from
// this one); elsewhere one switch dispatches them all.  (Unoptimized, each of
// those dispatches would keep its own stack slots, and a frame of the loop
// would grow several times, with every nested run.)
//
// GCC would store the instruction's index and the next one's as one vector,
// which takes more instructions than two stores.
#if defined(__GNUC__) && !defined(__clang__)
#define TAMSEL_SCALAR_STORES [[gnu::optimize("no-tree-slp-vectorize")]]
#else
#define TAMSEL_SCALAR_STORES
#endif
TAMSEL_SCALAR_STORES void execute(Run &run) {
    Machine *s = run.script;
    if ((s->error_flag | s->exit_requested) && s->steps_until_check > 0) BringCheckForward(s);
    if (run.pc < 0) return;
    int32_t opcode;
#define TAMSEL_FETCH()                                                           \
    assert(!(s->error_flag | s->exit_requested) || s->steps_until_check <= 0); \
    assert(run.pc >= 0);                                                       \
    if (--s->steps_until_check < 0 && !look_at_limits(run)) [[unlikely]]      \
        return;                                                                \
    run.op_pc = run.pc;                                                        \
    opcode = run.code[run.pc++];
#if defined(__GNUC__) && defined(__OPTIMIZE__)
    static const void *const step_in_order[] = {
#define TAMSEL_LABEL_OF(name, ...) &&step_##name,
        TAMSEL_OPCODES(TAMSEL_LABEL_OF)
#undef TAMSEL_LABEL_OF
        &&invalid};
    // The step of each opcode number, made once: a dispatch reads one table.
#define TAMSEL_SLOT(n) step_in_order[place_of_opcode[n]],
#define TAMSEL_SLOTS8(n) TAMSEL_SLOT(n) TAMSEL_SLOT(n + 1) TAMSEL_SLOT(n + 2) TAMSEL_SLOT(n + 3) \
    TAMSEL_SLOT(n + 4) TAMSEL_SLOT(n + 5) TAMSEL_SLOT(n + 6) TAMSEL_SLOT(n + 7)
#define TAMSEL_SLOTS32(n) TAMSEL_SLOTS8(n) TAMSEL_SLOTS8(n + 8) TAMSEL_SLOTS8(n + 16) TAMSEL_SLOTS8(n + 24)
    static const void *const step_at[OpcodeSlots] = {TAMSEL_SLOTS32(0) TAMSEL_SLOTS32(32) TAMSEL_SLOTS32(64)
                                                         TAMSEL_SLOTS32(96)};
    static_assert(OpcodeSlots == 128);
#undef TAMSEL_SLOTS32
#undef TAMSEL_SLOTS8
#undef TAMSEL_SLOT
#define TAMSEL_NEXT()                                                                                          \
    do {                                                                                                       \
        TAMSEL_FETCH()                                                                                         \
        goto *step_at[static_cast<uint32_t>(opcode) < OpcodeSlots ? static_cast<uint32_t>(opcode) : 0u];       \
    } while (0)
    TAMSEL_NEXT();
#define TAMSEL_STEP(name, number, operands, taken, left, engine_step, meaning) \
    step_##name:                                                               \
    if (!engine_step(run, name)) return;                                       \
    TAMSEL_NEXT();
    TAMSEL_OPCODES(TAMSEL_STEP)
#undef TAMSEL_STEP
#undef TAMSEL_NEXT
invalid:
    script_error(s, "Invalid Instruction");
#else
    for (;;) {
        TAMSEL_FETCH()
        switch (opcode) {
#define TAMSEL_DISPATCH(name, number, operands, taken, left, engine_step, meaning) \
    case name:                                                                      \
        if (!engine_step(run, name)) return;                                        \
        break;
            TAMSEL_OPCODES(TAMSEL_DISPATCH)
#undef TAMSEL_DISPATCH
            default:
                script_error(s, "Invalid Instruction");
                return;
        }
    }
#endif
#undef TAMSEL_FETCH
}
#undef TAMSEL_SCALAR_STORES

}  // namespace

// The engine's shared state and helpers: one Run per entry of vm_run, the
// operand stack, scopes, holders and stores.  The instruction handlers in
// engine.cpp, access.cpp, calls.cpp, control.cpp, operators.cpp and
// print_read_and_literals.cpp all work on a Run; scope_chain.cpp keeps the
// scope chain and lifetimes.cpp says what the engine holds without counts.
//
// Ownership on the operand stack: a String entry owns its text; Object values
// and References hold no counts (lifetimes.cpp says why that is sound).
#pragma once

#include <cstdint>
#include <cstring>
#include <cstdlib>

#include "vm/machine_state.h"
#include "object/factory.h"
#include "object/object.h"
#include "vm/opcodes.h"

struct Run {
    Machine *script;
    int32_t *code;       // the current code array (mirrors script->code)
    int pc;              // index of the next word to read
    int op_pc;           // index of the opcode of the instruction being run
    int base_stack;      // operand-stack depth below which this run never pops
    int base_frame;      // frame_top at entry; frames above it belong to this run
    int threshold;       // instruction budget; 0 or less for none
    bool outermost;      // no other engine entry is active
    bool suspended;      // the budget ran out
    bool returned;       // the entry frame returned with a value on the stack
    Property *completion;  // records the value of top-level expression statements
};

// A hidden flag in the aux word of a switch's discriminant: a case matched,
// so every later case test of the same switch falls through.
constexpr uint32_t SwitchFallMark = 0x46414C4Cu;

// ---- operand stack ---------------------------------------------------------

void grow_value_stack(Machine *script);

[[gnu::always_inline]] inline void push_value(Machine *s, const Value &v) {
    if (s->value_stack_top >= s->value_stack_capacity) [[unlikely]] grow_value_stack(s);
    s->value_stack[s->value_stack_top++] = v;
}

// True when at least `count` entries of this run are on the stack; otherwise
// records "stack underflow" (the run then stops before its next instruction).
bool stack_underflow(Run &run);
inline bool need_values(Run &run, int count) {
    return run.script->value_stack_top - run.base_stack >= count || stack_underflow(run);
}

inline Value &stack_top(Run &run) { return run.script->value_stack[run.script->value_stack_top - 1]; }
inline Value &stack_at(Run &run, int below_top) {
    return run.script->value_stack[run.script->value_stack_top - 1 - below_top];
}
// Removes the top entry and hands it to the caller (who owns its String text).
inline Value take_value(Run &run) { return run.script->value_stack[--run.script->value_stack_top]; }

// Frees what a stack entry owns (a String's text).
inline void drop_owned(const Value &v) {
    if (is(v, ValueType::String)) std::free(v.payload.text);
}
// Drops stack entries down to `depth`, freeing their texts.
void truncate_stack(Machine *script, int depth);

// The record a write through a Reference goes to: the record itself or, for
// one deleted while the Reference waited on the stack (a call in the middle
// of an assignment deleted it), the owner's property of the same name, made
// anew as a fresh assignment would.  Null for a deleted binding (no owner) or
// when the owner refuses a new property.  (lifetimes.cpp)
Property *write_target_of_detached(Machine *script, Property *property);
inline Property *write_target(Machine *script, Property *property) {
    if (!(property->flags & Detached)) [[likely]] return property;
    return write_target_of_detached(script, property);
}

// The value a Reference designates (one step), or the value itself.
inline const Value &value_of(const Value &v) { return is(v, ValueType::Reference) ? v.payload.property->value : v; }
// A stack-owned copy of what `v` designates: References are followed (through
// References held in properties too) and a String reached that way is copied.
Value followed_copy(const Value &reference);
inline Value owned_copy(const Value &v) {
    if (!is(v, ValueType::Reference)) return v;
    const Value &designated = v.payload.property->value;
    if (!is(designated, ValueType::Reference) && !is(designated, ValueType::String)) return designated;
    return followed_copy(v);
}

inline int32_t read_operand(Run &run) { return run.code[run.pc++]; }

// A DEREF after an instruction that leaves a value, not a Reference (a
// literal, a call's result), finds nothing to do: it is counted and passed
// over at once when the countdown to the limits lets it run now.
inline void pass_deref(Run &run) {
    Machine *s = run.script;
    if (run.code[run.pc] == DEREF && s->steps_until_check > 0) {
        s->steps_until_check--;
        run.op_pc = run.pc++;
    }
}

// ---- scopes (scope_chain.cpp) ------------------------------------------------

inline ScriptObject *innermost_scope(Machine *s) {
    return s->scope_chain ? ScopeObject(s, s->scope_chain) : &s->global_record.object;
}
// A fresh empty scope object on the chain; the chain holds one count of it.
ScriptObject *push_scope(Machine *script);
// Opens a block's scope, whose object is made when first needed.
void push_block_scope(Machine *script);
// Drops the innermost scope ("tried to delete ..." messages at the bottom).
void pop_scope(Machine *script);
// Pops scopes until `node` is the head (never the global scope).
void pop_scopes_to(Machine *script, ScopeNode *node);
// The node of the global object: the last of the chain.
ScopeNode *global_scope_node(Machine *script);

// ---- holders (lifetimes.cpp) -------------------------------------------------

// Keeps `object` alive in the innermost scope under a hidden name tied to the
// instruction at `pc` of `code`: running that instruction again there reuses
// the holder and releases the object it held before.  With `counted` the
// caller has already given the object the holder's count.  Declared functions
// and the global object need no holder, except with `always` (transient
// wrappers, which nothing else can reach).
void hold_object(Machine *script, int pc, const int32_t *code, ScriptObject *object, bool counted = false,
                 bool always = false);
// A holder for an object made by the current instruction.
inline void hold_here(Run &run, ScriptObject *object) { hold_object(run.script, run.op_pc, run.code, object); }
// True for objects that take counts (everything but declared functions and the global object).
inline bool is_counted_object(Machine *s, const ScriptObject *o) {
    return o && o != &s->global_record.object && (class_of(o) != ObjectClass::Function || !IsDeclaredFunction(o));
}

// ---- stores ----------------------------------------------------------------

// The store rule with the array rules: releases the old value (unless
// NotOwned), keeps an Array's "length" current, copies a String, counts an
// Object.  Does not test ReadOnly.  Returns false when the array rules
// refused the value ("Range Error" raised) and nothing was stored.
bool store_value(Machine *script, Property *property, const Value &value);
// The same for a Value the caller owns: a String's text is moved, not copied.
bool store_moved(Machine *script, Property *property, Value value);
// Writes a Number without the array rules (increment and decrement).
void store_number(Machine *script, Property *property, double number);

// ---- bindings (access.cpp) ---------------------------------------------------

// The global property a hidden name (a function's holder) stands for, or null.
// A function's body looks up its own holder at every entry, so the record is
// remembered per name.
void grow_hidden_slots(Machine *script, int name_index);
inline Property *hidden_global(Machine *s, int index, const char *name) {
    if (index >= s->hidden_slot_count) [[unlikely]] grow_hidden_slots(s, index);
    if (Property *p = RecallGlobal(s, s->hidden_slots[index], name)) return p;
    return FindProperty(name, &s->global_record.object);
}
// What a `var` declaration does to its binding: stores the value, then resets
// the flags to what the value asks (keeping whether the name is owned).
void define_binding(Machine *script, Property *binding, Value value);
// Binds a binding that holds a null it does not own, outside any array, to
// `value`, taken over: a value with nothing to count or free (a Reference
// among them) is written in place, anything else goes through the store rule.
void bind_fresh(Machine *script, Property *binding, Value value);
// Binds parameter `position` of a call made without an arguments object:
// `binding`, fresh (null, flags 0), takes its argument from where it waits
// on the operand stack, or stays null when the call passed none.  A Number
// moves in at once; anything else goes the general way.
void fill_lean_parameter_general(Machine *script, CodeFrame &frame, int position, Property *binding);
inline void fill_lean_parameter(Machine *s, CodeFrame &frame, int position, Property *binding) {
    int at = frame.lean_args_at + position - 1;
    if (position >= 1 && position <= frame.frame_argc && at < s->value_stack_top &&
        is(s->value_stack[at], ValueType::Number)) {
        binding->value = s->value_stack[at];
        s->value_stack[at] = null_value();
        binding->flags |= LeanParam | static_cast<uint32_t>(position) << LeanPositionShift;
        return;
    }
    fill_lean_parameter_general(s, frame, position, binding);
}

// Drops one count of an object handed out of the engine; an object that
// nothing else holds keeps count 0 (the receiver's reference).
void hand_over(Machine *script, ScriptObject *object);

// ---- instruction handlers ---------------------------------------------------

// access.cpp
// A name along the scope chain, searched for (and made when missing).
void op_push_name_searched(Run &run);
// The binding a read of the name at `index` finds along the scope chain, as
// PUSH_NAME finds it; null when the read would make one.  Not for hidden
// names.
Property *binding_read_quietly(Machine *script, int index);
// The usual case first: a name found where it was found last time.  Under
// the same chain epoch (see ObjectHeap) the answer is the one remembered;
// otherwise the name was bound where it was found last time, in a scope that
// only scopes whose name filters rule the name out come before, to a value
// that is not a Reference.  When the innermost scope's filter lets the name
// through, its list is searched here: mostly the block of a call made since
// the name was last found (a short list).  Hidden names are never remembered
// as found and have no filter bit here: they take the search.
inline void op_push_name(Run &run) {
    Machine *s = run.script;
    int index = run.code[run.pc];
    if (index < s->name_lookup_count) [[likely]] {
        NameLookup &last = s->name_lookups[index];
        Property *p = nullptr;
        if (last.epoch == s->chain_epoch) [[likely]] {
            p = last.found.property;
        } else {
            ScopeNode *first = ScopeWithObject(s->scope_chain);
            for (ScopeNode *node = first; node; node = node->outer) {
                if (Recalls(last.found, node->object)) {
                    p = last.found.property;
                    break;
                }
                if (RecordOf(node->object)->name_filter & last.filter_bit) {
                    if (node != first) break;
                    p = FindOwnPropertyByInternedNameInFilter(s->name_pool[index], node->object);
                    if (!p) continue;  // the filter let through a name the scope does not bind
                    Remember(last.found, node->object, p);
                    break;
                }
            }
            if (p) last.epoch = s->chain_epoch;
        }
        if (p) {
            const Value &v = p->value;
            // A binding to another record (a function's own name, bound to
            // its holder; a parameter bound to its argument slot) stands for
            // that record.
            if (is(v, ValueType::Reference)) [[unlikely]] {
                if (v.payload.property) {
                    run.pc++;
                    push_value(s, v);
                    return;
                }
            } else {
                // A read of the value (PUSH_NAME, DEREF) takes both steps at
                // once when the countdown lets the DEREF run now; a Text is
                // copied by the DEREF itself.
                if (run.code[run.pc + 1] == DEREF && !is(v, ValueType::String) && s->steps_until_check > 0) {
                    s->steps_until_check--;
                    run.op_pc = run.pc + 1;
                    run.pc += 2;
                    push_value(s, v);
                    return;
                }
                run.pc++;
                push_value(s, reference_value(p));
                return;
            }
        }
    }
    op_push_name_searched(run);
}
void op_define_var(Run &run);
void op_declare_var(Run &run);
void op_bind_param(Run &run);
// A member searched for on its object (made when missing).
void op_get_member_searched(Run &run);
// The own property a read of the member named at `index` finds on `o` when
// the read makes nothing (no shadow of an inherited member, no fresh one);
// null when it would make something.
Property *member_read_quietly(Machine *script, int index, ScriptObject *o);
// What the steps of the dispatch loop share is inlined into each where the
// compiler optimizes; an unoptimized build keeps one copy, since each inlined
// copy would keep stack slots of its own in the frame of the dispatch loop.
#if defined(__OPTIMIZE__)
#define TAMSEL_INLINED_STEP [[gnu::always_inline]] inline
#else
#define TAMSEL_INLINED_STEP inline
#endif

// The entry `slot` becomes a Reference to `p`; when a DEREF comes next and
// the record holds neither a Reference nor a Text, it becomes the value at
// once, the DEREF counted as if it had run, when the countdown to the limits
// lets it run now.
TAMSEL_INLINED_STEP void refer_or_read(Run &run, Value &slot, Property *p) {
    Machine *s = run.script;
    const Value &v = p->value;
    if (run.code[run.pc] == DEREF && !is(v, ValueType::Reference) && !is(v, ValueType::String) &&
        s->steps_until_check > 0) {
        s->steps_until_check--;
        run.op_pc = run.pc++;
        slot = v;
        return;
    }
    slot = reference_value(p);
}
// Where a member read of the name at `index` on `object` is remembered: a
// slot chosen by both.
inline MemberLookup &member_lookup(Machine *s, int index, const ScriptObject *object) {
    auto key = (reinterpret_cast<uintptr_t>(object) >> 4) ^ (static_cast<uintptr_t>(index) * 0x9E3779B1u);
    return s->member_lookups[(key ^ (key >> 8)) % MemberLookupSlots];
}
// The usual case first: an object's member where it was found last time,
// while the object's list is unchanged.
inline void op_get_member(Run &run) {
    Machine *s = run.script;
    int index = run.code[run.pc];
    int top = s->value_stack_top;
    if (top > run.base_stack) [[likely]] {
        Value &base = s->value_stack[top - 1];
        const Value &target = value_of(base);
        if (is(target, ValueType::Object)) {
            const MemberLookup &last = member_lookup(s, index, target.payload.object);
            if (last.found.key == index && Recalls(last.found, target.payload.object)) {
                run.pc++;
                refer_or_read(run, base, last.found.property);
                return;
            }
        }
    }
    op_get_member_searched(run);
}
// True for a Number that is a whole number from 0 to 2^32 - 1.
inline bool is_index_number(const Value &v) {
    if (!is(v, ValueType::Number)) return false;
    double n = v.payload.number;
    return n >= 0 && n <= 4294967295.0 && n == static_cast<double>(static_cast<uint32_t>(n));
}

// An array's own "length": the entry its list's index keeps, when it has
// one; otherwise remembered by the array's address while the array and its
// list stay the same.  Element stores in a loop find it at once.
inline Property *own_length_of(Machine *s, ScriptObject *array) {
    if (const PropertyIndex *index = RecordOf(array)->index) return index->length;
    RememberedLookup &last = LookupSlotOf(s->length_lookups, array);
    if (Recalls(last, array)) return last.property;
    Property *p = FindOwnLength(array);
    Remember(last, array, p);
    return p;
}

// True when `p`, a record of `array`, is an element by a shared name below
// the array's whole Number length: a store into it leaves the length as it is.
inline bool element_below_length(Machine *s, ScriptObject *array, const Property *p) {
    int64_t index = SharedElementIndex(p->name);
    if (index < 0) return false;
    Property *length = own_length_of(s, array);
    return length && is_index_number(length->value) && static_cast<double>(index) < length->value.payload.number;
}
// a[b] by the general rules; `own_element_missed` says that b, a whole
// Number, was already looked up as an element of a and `found` (null, or
// inherited) is what FindVisibleElement found.
void op_get_element_searched(Run &run, bool own_element_missed, Property *found = nullptr);
// The usual case first: an object's own element at a whole-Number index.
inline void op_get_element(Run &run) {
    Machine *s = run.script;
    int top = s->value_stack_top;
    if (top - run.base_stack >= 2) [[likely]] {
        Value &base = s->value_stack[top - 2];
        const Value &key = s->value_stack[top - 1];
        const Value &target = value_of(base);
        if (is(target, ValueType::Object) && is(key, ValueType::Number)) {
            if (is_index_number(key)) {
                ScriptObject *o = target.payload.object;
                auto element = static_cast<uint32_t>(key.payload.number);
                Property *p = IndexedOwnElement(element, o);
                if (!p) p = FindVisibleElement(element, o);
                if (p && p->owner == o) {
                    s->value_stack_top = top - 1;
                    refer_or_read(run, base, p);
                    return;
                }
                op_get_element_searched(run, true, p);
                return;
            }
        }
    }
    op_get_element_searched(run, false);
}
void op_assign(Run &run);
void op_compound_assign(Run &run, int32_t opcode);
void op_increment(Run &run, int32_t opcode);
void op_delete(Run &run);
void op_typeof(Run &run);
void op_in(Run &run);

// calls.cpp
void op_call(Run &run);
// Stack entries that lend a text method call its text from a record take a
// copy of it instead: script code is about to run, which may store over the
// record.
void own_lent_texts(Machine *script);
void op_new(Run &run);
void op_return(Run &run, bool with_value);
// Calls a function Value at entry; true when a script body was entered and
// the dispatch loop must run it.  Natives store their result in *result.
bool enter_function(Run &run, const Value &function, Value *args, int argc, Value *result);
// The frames from `frame_top` down to above `depth` have ended without
// returning (an unwind): the counts they held go.
void release_frames_above(Machine *script, int frame_top, int depth);

// control.cpp
void op_jump_if(Run &run, bool when);
void op_case_test(Run &run);
void op_break(Run &run);
void op_continue(Run &run);
void op_for_in_next(Run &run);
void op_with_begin(Run &run);
void copy_into_scope(Machine *script, ScriptObject *object, ScriptObject *scope);

// operators.cpp
// a op b for the binary operator opcodes (ADD ... USHR, AND, OR, comparisons).
// Operands are values, not References; nothing is freed; a String result is
// a fresh heap text.
Value binary_operation(Machine *script, int32_t opcode, const Value &a, const Value &b);
// True for the operators that compare their operands (a Boolean answer).
constexpr bool is_comparison(int32_t opcode) {
    switch (opcode) {
        case LT: case GT: case LE: case GE: case EQ: case STRICT_EQ: case NE: case STRICT_NE: return true;
        default: return false;
    }
}
// a op b for two Numbers where the operator takes a few machine operations:
// the arithmetic, the comparisons, the equalities, and the bitwise operators
// and shifts on Numbers that are already 32-bit integers; false for the others.
// Inlined into every step that uses it where the compiler optimizes (see
// TAMSEL_INLINED_STEP).
TAMSEL_INLINED_STEP bool numbers_operation(int32_t opcode, double x, double y, Value *result) {
    // Both operands as 32-bit integers, when they are whole numbers in range.
    auto int32s = [x, y](int32_t *i, int32_t *j) {
        if (!(x >= -2147483648.0 && x <= 2147483647.0 && y >= -2147483648.0 && y <= 2147483647.0)) return false;
        *i = static_cast<int32_t>(x);
        *j = static_cast<int32_t>(y);
        return *i == x && *j == y;
    };
    int32_t i, j;
    switch (opcode) {
        case ADD: *result = number_value(x + y); return true;
        case SUB: *result = number_value(x - y); return true;
        case MUL: *result = number_value(x * y); return true;
        case DIV: *result = number_value(x / y); return true;
        case MOD:
            // A whole dividend from 0 and a positive whole divisor: the
            // remainder is the integer one (a zero dividend, perhaps -0, is
            // its own remainder).
            if (!int32s(&i, &j) || i < 0 || j <= 0) return false;
            *result = number_value(i == 0 ? x : i % j);
            return true;
        case BIT_AND: if (!int32s(&i, &j)) return false; *result = number_value(i & j); return true;
        case BIT_OR: if (!int32s(&i, &j)) return false; *result = number_value(i | j); return true;
        case BIT_XOR: if (!int32s(&i, &j)) return false; *result = number_value(i ^ j); return true;
        case SHL:
            if (!int32s(&i, &j)) return false;
            *result = number_value(static_cast<int32_t>(static_cast<uint32_t>(i) << (j & 31)));
            return true;
        case SHR: if (!int32s(&i, &j)) return false; *result = number_value(i >> (j & 31)); return true;
        case USHR:
            if (!int32s(&i, &j)) return false;
            *result = number_value(static_cast<uint32_t>(i) >> (j & 31));
            return true;
        case LT: *result = boolean_value(x < y); return true;
        case GT: *result = boolean_value(x > y); return true;
        case LE: *result = boolean_value(x <= y); return true;
        case GE: *result = boolean_value(x >= y); return true;
        case EQ: case STRICT_EQ: *result = boolean_value(x == y); return true;
        case NE: case STRICT_NE: *result = boolean_value(!(x == y)); return true;
        default: return false;
    }
}
// a op b for two Texts where the operator compares them (by their bytes, as
// unsigned characters); false for the other operators.  Texts that differ
// in their first byte are told apart by it.
TAMSEL_INLINED_STEP bool texts_operation(int32_t opcode, const char *x, const char *y, Value *result) {
    if (!is_comparison(opcode)) return false;
    int order = x[0] != y[0] ? (static_cast<unsigned char>(x[0]) < static_cast<unsigned char>(y[0]) ? -1 : 1)
                             : std::strcmp(x, y);
    switch (opcode) {
        case LT: *result = boolean_value(order < 0); return true;
        case GT: *result = boolean_value(order > 0); return true;
        case LE: *result = boolean_value(order <= 0); return true;
        case GE: *result = boolean_value(order >= 0); return true;
        case EQ: case STRICT_EQ: *result = boolean_value(order == 0); return true;
        default: *result = boolean_value(order != 0); return true;
    }
}
// The binary operator behind a compound assignment opcode.
constexpr int32_t operator_of_assignment(int32_t opcode) {
    switch (opcode) {
        case ADD_ASSIGN:
            return ADD;
        case MUL_ASSIGN:
            return MUL;
        case DIV_ASSIGN:
            return DIV;
        case MOD_ASSIGN:
            return MOD;
        case SUB_ASSIGN:
            return SUB;
        case SHL_ASSIGN:
            return SHL;
        case SHR_ASSIGN:
            return SHR;
        case USHR_ASSIGN:
            return USHR;
        case AND_ASSIGN:
            return BIT_AND;
        case XOR_ASSIGN:
            return BIT_XOR;
        case OR_ASSIGN:
            return BIT_OR;
        default:
            return 0;
    }
}

void op_binary(Run &run, int32_t opcode);
void op_unary(Run &run, int32_t opcode);
void op_conditional(Run &run);

// print_read_and_literals.cpp
void op_print(Run &run);
void op_read(Run &run);
void op_array_literal(Run &run);
void op_object_literal(Run &run);
void op_pop(Run &run);

// The top `count` stack entries taken off the stack as an argument array in
// source order (References followed, the Strings reached so copied).  The
// texts of String arguments pass to whoever receives the array.
class PoppedArguments {
public:
    PoppedArguments(Run &run, int count);
    ~PoppedArguments();
    PoppedArguments(const PoppedArguments &) = delete;
    PoppedArguments &operator=(const PoppedArguments &) = delete;
    Value *data() { return values_; }
    int count() const { return count_; }

private:
    static constexpr int Inline = 16;
    Value inline_[Inline];
    Value *values_;
    int count_;
};

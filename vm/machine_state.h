// The machine: the part of a Script the engine owns.  It is built on the
// object heap and the message list, and holds the program (the code and the
// literal pools the compiler fills), the operand stack, the frames, the
// budget and the handlers.  The compiler writes the program and uses the
// frames to save enclosing bodies; the Script record composes the machine
// with the compiler's own state (compiler/script.h).
#pragma once

#include <cstdint>
#include <cstdio>

#include "object/heap.h"
#include "platform/random.h"
#include "vm/messages.h"

// A saved code array: at compile time the enclosing body of a nested
// function; at run time a call frame.
struct CodeFrame {
    int32_t return_pc;       // where the caller resumes; -1 for an entry frame
    int32_t saved_length;    // compile time: enclosing code_length
    int32_t saved_capacity;  // compile time: enclosing code_capacity
    int32_t frame_argc;      // run time: argument count
    int32_t stack_depth;     // run time: operand-stack depth to restore on return
    ScopeNode *saved_scope;  // run time: scope chain at call time
    int32_t *saved_code;     // the enclosing / caller's code array
    ScriptObject *function;  // run time: the function whose body runs (kept while it runs)
    // Run time, a call made without an arguments object (see vm/calls.cpp):
    // the activation's "arguments" record, which holds the function until
    // the object is made; the scope the parameters are bound in; and where
    // the arguments wait on the operand stack for their parameters.  Null
    // once the object is made, and for every other call.
    Property *lean_arguments;
    ScriptObject *lean_scope;
    int32_t lean_args_at;
    // Run time, a call made without its activation too (its body names none
    // of "Global", "arguments" and `eval`; one that reads `this` binds it in
    // its block, `this_binding`): the activation is made when anything could
    // see it, from `this_value` and the function.  Meanwhile the frame holds
    // the counts the activation would: `this` and the function when they are
    // counted objects (held_this, held_function).
    bool awaiting_activation;
    Value this_value;
    Property *this_binding;  // "this" in the block of a body that reads it, or null
    ScriptObject *held_this;
    ScriptObject *held_function;
};

// A call made without an arguments object, whose arguments wait for their
// parameters on the operand stack.
inline bool runs_without_arguments(const CodeFrame &frame) {
    return frame.lean_arguments || frame.awaiting_activation;
}

// The hard limits a host sets on each outermost run (vm/limits.h), and
// where the run in progress stands against them and against its budget.
// The countdown to the next look at them is in the heap, which brings that
// look forward when memory passes its limit.
struct RunLimits {
    int64_t step_limit;     // steps of one outermost run; 0: none
    int64_t time_limit_ms;  // milliseconds of one outermost run; 0: none

    int64_t deadline_ns;        // steady-clock time at which the run passes its time limit
    int64_t next_clock_step;    // steps taken at which the clock is next read
    int64_t native_steps;       // steps not taken by the instructions of the outermost run itself
    int64_t budget;             // instructions of the resumable slice in progress; 0: none
    int entry_depth;            // engine entries in progress
    const char *passed;         // the message of the limit this run passed; null while none
};

// Text methods a Script registers at most (Machine::text_methods).
constexpr int TextMethodLimit = 16;

// A holder's name, kept for the Script's life: every holder made by one
// instruction of one code array shares it.
struct KeptHolderName {
    const int32_t *code;
    int pc;
    char *name;  // null: a free slot
};

// What the engine remembers of one name's lookups along the scope chain:
// the scope it was last found in, and the innermost scope last searched in
// vain.
struct NameLookup {
    // The chain epoch (see ObjectHeap) under which the name was last found as
    // `found`, by PUSH_NAME's short path or by the search; 0 until it is.
    uint64_t epoch;
    RememberedLookup found;
    RememberedLookup passed;
    // The name's NameFilterBit, 0 until first needed; always 0 for a hidden
    // name, which PUSH_NAME's short path leaves to the search.
    uint64_t filter_bit;
};

// The own property a member name was last found as on an object; the
// lookup's key is the name's index in the name pool.
struct MemberLookup {
    RememberedLookup found;
};
static_assert(sizeof(void *) != 8 || sizeof(MemberLookup) == 32);
constexpr int MemberLookupSlots = 1024;

constexpr int CodeLookupSlots = 16;
constexpr int LengthLookupSlots = 8;

constexpr int PooledKeySlots = 64;

struct Machine : ObjectHeap, MessageList {
    // The Script this machine belongs to, as host and built-in functions receive it.
    Script *script;

    // The program: the code array being run or compiled, the top-level one
    // (`code` points elsewhere while a body runs or compiles), and the
    // literal pools instructions index.
    int32_t *code;
    int32_t code_length;
    int32_t code_capacity;
    int32_t *top_code;
    char **name_pool;
    int name_pool_last;
    const char *this_name;  // the pool's "this", once a body that names it was read
    int name_pool_capacity;
    char **string_pool;
    int string_pool_last;
    int string_pool_capacity;
    // The name pool's copy of `text`, or null when the pool holds none (it
    // only looks); installed with the pools.  An object literal's properties
    // take their names from it (see KeyIsPooled).
    const char *(*pooled_name)(Machine *machine, const char *text);
    // The pooled names object literals' keys were last found as, by the
    // instruction and the key's place in it (a slot may hold another key's
    // name: the text is compared before the name is taken).
    const char *pooled_keys[PooledKeySlots];
    double *number_pool;
    int number_pool_last;
    int number_pool_capacity;

    // The global property each hidden name (a declared function's holder)
    // was found in, by name index.
    RememberedGlobal *hidden_slots;
    int hidden_slot_count;
    // Where each name was last found along the scope chain, by name index.
    NameLookup *name_lookups;
    int name_lookup_count;
    // The own property each member name was last found as, by name index.
    MemberLookup member_lookups[MemberLookupSlots];
    // The code record last found on function objects, by the object's address.
    RememberedLookup code_lookups[CodeLookupSlots];
    // The "length" record (or its absence) last found on arrays, by address.
    RememberedLookup length_lookups[LengthLookupSlots];
    // The built-in members of texts that read their text and convert their
    // arguments, nothing else: a text's call of one needs no wrapper (see
    // op_call).  Stack entries that lend such a call its text from a record,
    // at most this many (0: none).
    NativeFunction text_methods[TextMethodLimit];
    int text_method_count;
    int lent_texts;
    // The code array whose address holders' names were last written with,
    // and that address in hexadecimal.
    const int32_t *holder_code;
    char holder_suffix[2 * sizeof(uintptr_t) + 1];
    int holder_suffix_length;
    // Holders' names by instruction (an open-addressed table of a power of
    // two slots, at most half of them used).
    KeptHolderName *holder_names;
    int holder_name_slots;
    int holder_name_count;

    Value *value_stack;
    int value_stack_top;
    int value_stack_capacity;

    CodeFrame *frames;
    int frame_top;        // index of the top frame; -1 when empty
    int frame_capacity;

    // The budget: instructions for the next slice, and where a suspended run
    // stopped (resume_pc indexes suspended_code; null when no suspended run
    // is pending).  The slice in progress is counted with the limits.
    int threshold;
    int resume_pc;
    int32_t *suspended_code;

    RunLimits limits;
    RandomGenerator random;

    OutputHandler output_handler;
    InputHandler input_handler;
    // The host's own pointer, for its host functions (tm_set_user_data).
    void *user_data;

    // Set by `exit`: every engine entry still running ends, the outermost clears it.
    int exit_requested;
    // The last outermost run ended with `exit`.
    int exited;
    // Calls of the interface in progress, and a tm_script_free that waits
    // for the outermost of them to return (a requested exit then stands).
    int interface_depth;
    int free_requested;
};

// True for an object literal's key that the compiler also puts in the name
// pool: not empty, not hidden, not starting with a digit (a key such as "0"
// names an element, whose names are kept their own way).  Every object the
// literal makes then names its property with the pool's one copy instead of
// a text of its own.
inline bool KeyIsPooled(const char *key) { return key[0] && key[0] != '#' && !(key[0] >= '0' && key[0] <= '9'); }

// Settles what was released (ObjectHeap's deferred release), keeping what
// the operand stack, the running bodies and `extra` reach.  (lifetimes.cpp)
void settle_releases(Machine *machine, const Value *extra = nullptr, int extra_count = 0);
// Frees the objects that only cycles among themselves hold (object/object.h),
// keeping what the engine reaches; only between instructions, where nothing
// but the operand stack and the running bodies holds objects without counts.
// (lifetimes.cpp)
void collect_cycles(Machine *machine);

// Largest nesting of engine entries and recursive conversions before a fault.
constexpr int MaxNativeDepth = 200;

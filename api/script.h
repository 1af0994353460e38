// The Script record: one compiled script with its code, global object,
// pools, stacks and message list.  Everything the compiler and the engine
// keep between calls lives here; nothing is global.
#pragma once

#include <cstdint>
#include <cstdio>

#include "object/value.h"

// One link of a scope chain, innermost first; the last node holds the global object.
struct ScopeNode {
    ScriptObject *object;
    ScopeNode *next;
};

struct ParseEntry;  // compiler/codegen.h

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
};

// The allocation unit of an object: links into the Script's list of live
// objects, then the object the rest of the system sees.
struct ObjectRecord {
    ObjectRecord *previous;
    ObjectRecord *next;
    uint64_t serial;      // allocation order (see Script::settle_floor)
    int32_t queue_state;  // where a deferred release stands (object/object.cpp)
    ScriptObject object;
};

// The allocation unit of a property: the record hosts see, then its serial
// (behind the record, so that the fields a lookup reads sit where they would
// in a bare record).
struct PropertyRecord {
    Property property;
    uint64_t serial;
};

// A recycling pool: taking pops the last record given back.
template <class T>
struct RecordPool {
    T **items = nullptr;
    int count = 0;
    int capacity = 0;
};

constexpr int MessageSlots = 50;
constexpr int PrototypeSlotCount = 8;
constexpr int MessageLineSize = 512;  // a formatted line, terminator included

struct Script {
    int32_t *code;
    int32_t code_length;
    int32_t code_capacity;
    ScriptObject global_object;
    ScopeNode *scope_chain;

    char **name_pool;
    int name_pool_last;
    int name_pool_capacity;
    char **string_pool;
    int string_pool_last;
    int string_pool_capacity;
    double *number_pool;
    int number_pool_last;
    int number_pool_capacity;

    FILE *input_file;
    const char *source_text;  // not owned
    int source_pos;
    int source_length;        // length of source_text, for at_end

    int function_depth;
    int loop_depth;
    int regex_allowed;
    int error_count;
    int line;
    int error_flag;

    char *messages[MessageSlots];
    int message_count;

    RecordPool<ScriptObject> free_objects;
    RecordPool<Property> free_properties;
    RecordPool<ScopeNode> free_scope_nodes;

    Value *value_stack;
    int value_stack_top;
    int value_stack_capacity;

    CodeFrame *frames;
    int frame_top;        // index of the top frame; -1 when empty
    int frame_capacity;

    int resume_pc;
    int threshold;
    int instruction_counter;

    OutputHandler output_handler;
    InputHandler input_handler;

    // The top-level code array; `code` points elsewhere while a body runs or compiles.
    int32_t *top_code;
    // Depth of nested engine entries and native recursion (bounded).
    int native_depth;
    // Depth of nested script-function calls (bounded by TM_MAX_CALL_DEPTH).
    int call_depth;

    // The code array a budget-suspended run stopped in (resume_pc indexes
    // it); null when no suspended run is pending.
    int32_t *suspended_code;
    // Set by `exit`: every engine entry still running ends, the outermost clears it.
    int exit_requested;
    // Where the parse in progress began (what a syntax error unwinds to);
    // null when no parse is running.
    ParseEntry *parse_entry;
    // Every allocated object that is not in the free pool.
    ObjectRecord *live_objects;
    // The global properties that held the prototypes when last looked up
    // (validated on use; forgotten whenever a property record is freed).
    Property *prototype_slots[PrototypeSlotCount];

    // Deferred release (object/object.h): objects whose count reached zero
    // and property records taken out of their lists while a run was in
    // progress or suspended, waiting for the next settle.
    RecordPool<ScriptObject> pending_objects;
    RecordPool<Property> pending_properties;
    // Pending records beyond which the engine settles between instructions,
    // and the flag that says so (one test per instruction).
    int settle_at;
    int settle_due;
    // Pending objects right after the last settle: when a pool runs dry and
    // more have been queued since, the next instruction settles (the queued
    // objects may hold many records).
    int settled_objects;
    // The serial of the newest object or property record.
    uint64_t allocation_serial;
    // Records with a smaller serial may be held by natives of enclosing runs:
    // a settle leaves them pending.
    uint64_t settle_floor;
    // Where the innermost engine entry's part of the pending lists begins.
    int settle_mark_objects;
    int settle_mark_properties;
    // Calls of the interface in progress, and a tm_script_free that waits
    // for the outermost of them to return.
    int interface_depth;
    int free_requested;
};

// Largest nesting of engine entries and recursive conversions before a fault.
constexpr int MaxNativeDepth = 200;

// Recording messages.  Lines are "%d: %s" or "%d: %s %s" with the current
// line; the list keeps 50 lines of at most 511 characters, dropping later
// lines and cutting longer ones.
void script_add_message(Script *script, const char *text, const char *extra = nullptr);
void script_error(Script *script, const char *text, const char *extra = nullptr);
int script_syntax_error(Script *script, const char *text);
void script_raise(Script *script, const char *text);

// Appends one word to `code`, doubling the array when full; returns its index.
int emit_word(int32_t word, Script *script);

// Sets up every field of a freshly allocated Script (pools, stacks, code,
// global object) and builds the global environment.
void script_setup(Script *script);
// Releases everything the Script owns, and the record itself.
void script_destroy(Script *script);

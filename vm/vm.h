// The engine's entry.
#pragma once

#include "vm/machine_state.h"

// Runs code on the Script and fills *result (Null by default):
//  - no name and no function: the top level, from resume_pc;
//  - a name: the function of that name, looked up along the scope chain;
//  - a function Value: that function with `args` (argc of them).
// The callee takes over the texts of String arguments.  Returns `result`.
Value *vm_run(Value *result, Machine *script, const char *name, Value *function, Value *args, int argc);

// Writes `text` where `print` writes: to the output handler, or to
// standard output when none is set.
void vm_write_output(Machine *script, const char *text);

// Releases the holders that instructions of `code` made in the innermost
// scope (for a code array that is about to be freed, such as an eval's).  An
// object `result` survives them as a temporary of the caller.
void vm_release_holders(Machine *script, const int32_t *code, const Value &result);
// Frees the names holders share, once no record can hold them.
void free_holder_names(Machine *script);
// Registers `method`, a built-in member of texts that only reads its text
// (`this`) and converts its arguments, so that a text's call of it goes
// without a wrapper.
void vm_add_text_method(Machine *script, NativeFunction method);

// A call made without an arguments object gets it now, before text compiled
// at run time (an eval) runs in its scope chain and may name it.
void make_arguments_of_running_call(Machine *script);
// A call made without its activation gets it now: text is about to compile
// or an engine entry to run inside it, where either could see it.
void make_activation_of_running_call(Machine *script);

// Installed as the heap's lean_parameter_leaving: a parameter that holds its
// argument itself is about to leave `scope`, so its call gets the arguments
// object first.
void lean_parameter_leaving(ObjectHeap *heap, ScriptObject *scope, Property *binding);

// A function whose body, past its plain entry, only computes what it
// returns from its parameters, the names its caller's scopes bind, their
// members and literals (a pure return: `return a - b;`, as compare
// functions mostly are); `body` is null for any other.  Its compiled form is
// good while the Script's count of such forms freed is `freed_stamp`.
struct PureProgram;
struct PureFunction {
    const int32_t *body = nullptr;
    int parameters = 0;
    const PureProgram *program = nullptr;
    uint64_t freed_stamp = 0;
    // A body that returns one operator's answer on two of its parameters
    // (`return y - x;`): the operator's opcode (0 for any other body), the
    // parameters' positions, and the steps a call takes.
    int32_t opcode = 0;
    int32_t left = 0;
    int32_t right = 0;
    int32_t steps = 0;
};
PureFunction vm_pure_function(Machine *script, const Value &function);

// A call of such a function, worked out without making it: the steps of
// the call are taken and *result is what it would return, a plain value.
// False, with nothing done, when the call must be made as any other (a
// value would need a conversion, the answer is a Text or an Object, or the
// call would stop, fail, or meet a look at the limits among its steps).
bool vm_run_pure_function(Machine *script, const PureFunction &pure, const Value *args, int argc, Value *result);

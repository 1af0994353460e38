// The engine's entry.
#pragma once

#include "vm/machine_state.h"

// Runs code on the Script and fills *result (Null by default):
//  - no name and no function: the top level, from resume_pc;
//  - a name: the function of that name, looked up along the scope chain;
//  - a function Value: that function with `args` (argc of them).
// The callee takes over the texts of String arguments.  Returns `result`.
Value *vm_run(Value *result, Machine *script, const char *name, Value *function, Value *args, int argc);

// Releases the holders that instructions of `code` made in the innermost
// scope (for a code array that is about to be freed, such as an eval's).  An
// object `result` survives them as a temporary of the caller.
void vm_release_holders(Machine *script, const int32_t *code, const Value &result);

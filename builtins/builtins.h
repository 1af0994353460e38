// The built-in library: the global environment and the natives reached by
// name from outside their own files.  The objects they make come from the
// object model's factory (object/factory.h), as everyone else's do.  Every native has the NativeFunction form:
// (result, script, this, args, argc) -> result; it owns the texts of its
// String arguments.
#pragma once

#include "compiler/script.h"
#include "object/factory.h"

// Fills the global object of a freshly set-up Script (adds the global
// functions, constants, Math, Info and every constructor and prototype).
void BuildGlobalEnvironment(Script *script);

// The constructors of the built-in classes.
Value *ObjectConstruct(Value *result, Script *script, Value this_value, Value *args, int argc);
Value *ObjectCall(Value *result, Script *script, Value this_value, Value *args, int argc);
Value *ArrayConstruct(Value *result, Script *script, Value this_value, Value *args, int argc);
Value *BooleanConstruct(Value *result, Script *script, Value this_value, Value *args, int argc);
Value *NumberConstruct(Value *result, Script *script, Value this_value, Value *args, int argc);
Value *StringConstruct(Value *result, Script *script, Value this_value, Value *args, int argc);
Value *RegExpConstruct(Value *result, Script *script, Value this_value, Value *args, int argc);

// Compilation at run time: the global "eval" and the Function constructor.
Value *GlobalEval(Value *result, Script *script, Value this_value, Value *args, int argc);
Value *FunctionConstruct(Value *result, Script *script, Value this_value, Value *args, int argc);
// The summary after a text of `kind` ("Eval", "Function") failed to compile
// with `count` errors, written where `print` writes.
void ReportCompileErrors(Script *script, const char *kind, int count);

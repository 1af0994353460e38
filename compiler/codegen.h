// Code generation: the helpers that the grammar's actions call.  Code is
// appended to the Script's current code array as it is parsed; forward
// jumps are reserved as holes and patched when their statement ends.
#pragma once

#include <vector>

#include "compiler/script.h"
#include "object/value.h"
#include "vm/opcodes.h"

// A function whose body is being compiled.
struct FunctionCompile {
    Property *name;           // the declared name's binding (PendingFunction meanwhile); null for an expression
    int enclosing_loop_depth; // break and continue do not reach out of a body
};

// Where the current parse began.  A syntax error and the end of the parse
// unwind the compiler back to it (compiler_unwind).
struct ParseEntry {
    int frame_depth;
    ScopeNode *scope;
    int function_depth;
    int loop_depth;
    std::vector<FunctionCompile> functions;  // innermost last
};

// Emitting.  Each returns the index of the opcode word.
int emit_op(Script *script, Opcode op);
int emit_op(Script *script, Opcode op, int32_t operand);
int emit_op(Script *script, Opcode op, int32_t first, int32_t second);
// Reserves two PLACEHOLDER words; returns the index of the first.
int emit_hole(Script *script);
// Turns a hole into `op target`.
void patch_hole(Script *script, int hole, Opcode op, int32_t target);

// The compile-time scope chain (the Script's scope_chain).  A pushed entry
// holds one count of its fresh object; popping releases it.
void push_compile_scope(Script *script);
void pop_compile_scope(Script *script);
Property *find_in_innermost_scope(Script *script, const char *name);
Property *find_in_scopes(Script *script, const char *name);
// Adds a binding with a zero payload of `type` to the innermost scope object.
Property *declare_name(Script *script, const char *name, ValueType type);
void check_return(Script *script, const char *keyword);
void check_loop(Script *script, const char *keyword);

// An identifier used as a value: declared (as Null) when no scope has it.
int emit_identifier(Script *script, const char *name);
// A var declaration: DEFINE_VAR (with an initialiser) or DECLARE_VAR.
int emit_var_declaration(Script *script, const char *name, Opcode op);
void declare_catch_name(Script *script, const char *name);
// `break` (number_index < 0) or `break n` (n's number_pool index).
int emit_break(Script *script, int number_index);

// Functions.  A body is compiled into its own code array; the enclosing one
// waits in a CodeFrame.
Property *function_name(Script *script, const char *name);
void begin_function(Script *script, Property *name);
void open_function_scope(Script *script);
void bind_parameter(Script *script, int position, const char *name);
void end_function_declaration(Script *script, Property *name, int parameter_count, int hole);
// `name` is null for an anonymous expression (then `hole` is unused).
int end_function_expression(Script *script, const char *name, int parameter_count, int hole);

// A regular-expression literal, built now and kept in a hidden global.
// Takes over `body`.
int emit_regex_literal(Script *script, char *body, const char *flags);

// Puts the compiler back where the current parse began.
void unwind_to_entry(Script *script);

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
    int line_depth;                          // the line tables open (compiler/line_recording.h)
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

// Statements with jumps.  Code is emitted in source order, so the grammar
// reserves each jump as a hole in its place (most targets lie ahead) and
// notes the code positions around it as it parses; the statement's last
// action hands them to one of the end_ functions below, which patch the
// holes, close the statement and return `start`, its first word.  In the
// layouts, `name:` marks the position held in the field of that name.
//
// A loop lies between LOOP_START and LOOP_END and a switch between
// SWITCH_START and SWITCH_END: break resumes after the end marker, and
// continue at the loop's CONTINUE_POINT, which the grammar emits right after
// the body.  Both find their target by scanning forward, so these markers
// carry no operands.

// Opens a while or do-while loop: LOOP_START.
int begin_loop(Script *script);
// Opens a for or for-in loop: a scope for the loop's own names, then
// LOOP_START.  Returns the PUSH_SCOPE.
int begin_for_loop(Script *script);

// while (condition) body
//   start:          LOOP_START
//   condition:      condition
//   condition_hole: JUMP_IF_FALSE end
//                   body
//                   CONTINUE_POINT
//   body_done_hole: JUMP condition
//   end:            LOOP_END
struct WhileLoop {
    int start;
    int condition;
    int condition_hole;
    int body_done_hole;
    int end;
};
int end_while_loop(Script *script, const WhileLoop &loop);

// do body while (condition);
//   start:          LOOP_START
//   body:           body
//                   CONTINUE_POINT
//                   condition
//   condition_hole: JUMP_IF_TRUE body
//                   LOOP_END
struct DoWhileLoop {
    int start;
    int body;
    int condition_hole;
};
int end_do_while_loop(Script *script, const DoWhileLoop &loop);

// for (init; condition; update) body
// The update comes before the body, as in the source, and is jumped over
// on the way in.  A left-out condition is PUSH_BOOLEAN 1; a
// left-out update is no code (`update` is then update_done_hole).
//   start:            PUSH_SCOPE LOOP_START
//                     init, POP (for an expression)
//   condition:        condition
//   condition_hole:   JUMP_IF_FALSE end
//   skip_update_hole: JUMP body
//   update:           update, POP
//   update_done_hole: JUMP condition
//   body:             body
//                     CONTINUE_POINT
//   body_done_hole:   JUMP update
//   end:              LOOP_END POP_SCOPE
struct ForLoop {
    int start;
    int condition;
    int condition_hole;
    int skip_update_hole;
    int update;
    int update_done_hole;
    int body;
    int body_done_hole;
    int end;
};
int end_for_loop(Script *script, const ForLoop &loop);

// for (target in subject) body
// The target and the subject are pushed anew on every pass; FOR_IN_NEXT
// counts the passes in the loop's scope.
//   start:          PUSH_SCOPE LOOP_START
//                   DECLARE_VAR name (for `var name`)
//   target:         target, as a reference
//                   subject
//   next_hole:      FOR_IN_NEXT end (stores the next member name in the target, or leaves)
//                   body
//                   CONTINUE_POINT
//   body_done_hole: JUMP target
//   end:            LOOP_END POP_SCOPE
struct ForInLoop {
    int start;
    int target;
    int next_hole;
    int body_done_hole;
    int end;
};
int end_for_in_loop(Script *script, const ForInLoop &loop);

// if (condition) then
//   start:          condition
//   condition_hole: JUMP_IF_FALSE end
//                   then
//   end:
struct IfStatement {
    int start;
    int condition_hole;
    int end;
};
int end_if(Script *script, const IfStatement &statement);

// if (condition) then else otherwise
//   start:          condition
//   condition_hole: JUMP_IF_FALSE otherwise
//                   then
//   then_done_hole: JUMP end
//   otherwise:      otherwise
//   end:
struct IfElseStatement {
    int start;
    int condition_hole;
    int then_done_hole;
    int otherwise;
    int end;
};
int end_if_else(Script *script, const IfElseStatement &statement);

// switch (discriminant) { clauses }
//   start:  discriminant
//           SWITCH_START
//           clauses, in source order (a default clause is its statements alone)
//           POP SWITCH_END
// Opens the switch after its discriminant: SWITCH_START.
int begin_switch(Script *script);
// Closes the switch that begins at `start`.
int end_switch(Script *script, int start);

// case value: statements
// CASE_TEST goes on to the statements when the value equals the
// discriminant or an earlier clause matched, and else skips them to the
// next clause.
//   start:     value
//   test_hole: CASE_TEST next
//              statements
//   next:
struct SwitchCase {
    int start;
    int test_hole;
    int next;
};
int end_case(Script *script, const SwitchCase &clause);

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

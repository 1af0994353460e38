// What the engine notes about compiled bodies, once per body: what a call
// of it needs (its shape), where its entry binds its names, and the
// compiled form of a pure return.  (calls.cpp, pure_return.cpp)
#pragma once

#include <cstdint>

#include "vm/machine.h"

// What a body needs of its call, found once per body by reading its code:
// the number of parameters it binds, or NeedsArguments when it names
// `arguments` or `eval`, or redeclares a parameter (a `var` of the name cuts
// the parameter loose from its argument slot, whose value stays behind).
// PlainEntry is added when the body begins with a plain entry (below).
constexpr int32_t NeedsArguments = -1;
constexpr int32_t PlainEntry = 1 << 16;
constexpr int32_t ParameterMask = PlainEntry - 1;
// PureReturn is added to PlainEntry when the body then only computes what it
// returns (a pure return: pure_return.cpp).
constexpr int32_t PureReturn = 1 << 17;
// NoActivation is added when the body does not name "Global": nothing it
// runs can see its activation but through `this`, and a call without an
// arguments object then makes it only when something else could (see
// enter_body).  ReadsThis is added when the body names "this".
constexpr int32_t NoActivation = 1 << 18;
constexpr int32_t ReadsThis = 1 << 19;

// A plain entry: the body's block (PUSH_SCOPE); then the function's own
// name bound to the function its hidden holder keeps (PUSH_NAME #holder,
// DEFINE_VAR name), four placeholders (a function declared without a name)
// or nothing (a function expression without one); then BIND_PARAM 1 to
// `parameters`, every name distinct, at most ShapedBlockLimit bindings in
// all.  Such an entry runs at once when a call needs no arguments object:
// enter_plainly does what those instructions would.
constexpr int BindParamWords = 3;

// Where a body's entry puts its own name and its parameters.
struct EntryLayout {
    bool named;        // PUSH_NAME #holder, DEFINE_VAR name at words 1 to 4
    int parameters_at; // the first BIND_PARAM
    int steps;         // instructions before it
};

inline EntryLayout entry_layout(const int32_t *body) {
    // (A body without a name of its own may begin with a read of a name.)
    if (body[1] == PUSH_NAME && body[3] == DEFINE_VAR) return {true, 5, 3};
    if (body[1] == PLACEHOLDER && body[2] == PLACEHOLDER && body[3] == PLACEHOLDER && body[4] == PLACEHOLDER)
        return {false, 5, 5};
    return {false, 1, 1};
}

// The note kept for `body` (object/heap.h), read from its code the first
// time; the one found moves to the front of its set.  The reference stays
// good until the next note is looked up.  (code_note_searched looks past the
// front note of the set, which code_note has looked at.)
CodeNote &code_note_searched(Machine *script, const int32_t *body);
inline CodeNote &code_note(Machine *script, const int32_t *body) {
    if (script->code_notes) {
        CodeNote &first = script->code_notes[CodeNoteSet(body)][0];
        if (first.code == body) return first;
    }
    return code_note_searched(script, body);
}
// The shape of `body` (above).
inline int32_t body_shape(Machine *script, const int32_t *body) { return code_note(script, body).note; }
// True when the body of `parameters` parameters past its plain entry is a
// pure return (pure_return.cpp).
bool is_pure_return(Machine *script, const int32_t *body, int32_t parameters);

// The compiled form of a pure return, kept with its body's note.
struct PureProgram;
// The compiled form of the pure return whose note is `note`, made now if
// it was not yet.
const PureProgram *compile_pure_program(Machine *script, CodeNote &note);
inline const PureProgram *pure_program(Machine *script, CodeNote &note) {
    return note.derived ? static_cast<const PureProgram *>(note.derived) : compile_pure_program(script, note);
}
// When the program only returns an operator's answer on two parameters:
// true, with its opcode, their positions and the steps a call takes.
bool pure_operation(const PureProgram *program, int32_t *opcode, int32_t *left, int32_t *right, int32_t *steps);
// Works out a call of a pure return on `this_value` (null: the global
// "this", which a call from a native runs on) and `args`, none of them more
// than its parameters: *result is what the call would return, *steps the
// steps it would take (its entry and each instruction run), *last the index
// of the return it would run last.  False when an operator would convert
// an Object (which may run script code) or make a Text (`+` only adds
// Numbers), a member is not an own member of an object or a name is bound
// nowhere (the read would make it), or the answer is neither a plain value,
// a Text nor an Object: the call must then be made.  A Text or an Object
// answer is borrowed from where it was read.
bool run_pure_return(Machine *script, const PureProgram *program, const Value *this_value, const Value *args,
                     int argc, Value *result, int *steps, int *last);
// What a function entered from a native runs on: the global "this", which
// call and apply set for the duration of their run.  (calls.cpp)
Value global_this_value(Machine *script);

// The instruction set: an opcode word followed by 0, 1 or 2 operand words.
//
// Every opcode is listed once, in TAMSEL_OPCODES below, with its number, its
// operand words, its effect on the operand stack, the engine step that runs
// it and what it does; the enum, the operand lengths, the names, the stack
// effects and the engine's dispatch are all made from that list.  Stack effects count entries taken and entries left; a negative count
// of entries taken depends on the first operand n: -1 is n + 1 (callee and
// arguments), -2 is n, -3 is 2 * n.
#pragma once

#include <cstdint>

// A forward declaration is enough here, because skip_instruction takes the machine only by
// pointer. The .cpp file, which reads the machine's code array, includes vm/machine_state.h for
// the full definition. Code that only needs opcode numbers, names or stack effects can therefore
// include this header without pulling in the object heap, the message list and the rest of the
// machine's state.
struct Machine;

// X(name, number, operand words, entries taken, entries left, engine step, meaning)
#define TAMSEL_OPCODES(X)                                                                                            \
    X(END, 1, 0, 0, 0, step_end, "end of the code array: the run, or a body reached without a return, ends")         \
    X(DEREF, 20, 0, 1, 1, step_deref, "a Reference on top becomes a copy of the value it designates")                \
    X(ADD, 21, 0, 2, 1, step_binary, "a + b (text when either primitive is a String)")               \
    X(SUB, 22, 0, 2, 1, step_binary, "a - b")                                                        \
    X(MUL, 23, 0, 2, 1, step_binary, "a * b")                                                        \
    X(DIV, 24, 0, 2, 1, step_binary, "a / b")                                                        \
    X(NEG, 25, 0, 1, 1, step_with_opcode<op_unary>, "-a")                                                            \
    X(CASE_TEST, 26, 1, 1, 0, may_end<step<op_case_test>>, "[target] takes a case value; jumps unless it equals the discriminant beneath") \
    X(PUSH_NAME, 29, 1, 0, 1, step<op_push_name>, "[name] a Reference to the name along the scope chain (made if missing)") \
    X(PUSH_NUMBER, 30, 1, 0, 1, step_push_number, "[number] a Number from the pool")                                 \
    X(EXIT, 32, 0, 0, 0, step_exit, "ends every engine entry of the run")                                            \
    X(READ, 33, 1, 0, 0, step<op_read>, "[name] reads one input line into the variable")                             \
    X(DEFINE_VAR, 34, 1, 1, 0, step<op_define_var>, "[name] stores the value into the innermost scope's binding")    \
    X(DECLARE_VAR, 35, 1, 0, 0, step<op_declare_var>, "[name] makes an undefined binding in the innermost scope unless one exists") \
    X(COMMA, 36, 0, 2, 1, step_comma, "a, b: keeps b")                                                               \
    X(PRINT, 37, 0, 1, 0, step<op_print>, "writes the value's text")                                                 \
    X(SWITCH_END, 38, 0, 0, 0, step_marker, "marks the end of a switch for break and continue scans")                \
    X(PLACEHOLDER, 39, 0, 0, 0, step_marker, "does nothing: an empty statement or a word patched later")             \
    X(JUMP_IF_TRUE, 40, 1, 1, 0, may_end<step_jump_if<true>>, "[target] jumps when the value is true")                         \
    X(GT, 41, 0, 2, 1, step_binary, "a > b")                                                         \
    X(LT, 42, 0, 2, 1, step_binary, "a < b")                                                         \
    X(EQ, 43, 0, 2, 1, step_equality, "a == b")                                                        \
    X(GE, 44, 0, 2, 1, step_binary, "a >= b")                                                        \
    X(LE, 45, 0, 2, 1, step_binary, "a <= b")                                                        \
    X(NE, 46, 0, 2, 1, step_equality, "a != b")                                                        \
    X(AND, 47, 0, 2, 1, step_logical, "a && b, both evaluated")                                       \
    X(OR, 48, 0, 2, 1, step_logical, "a || b, both evaluated")                                        \
    X(NOT, 49, 0, 1, 1, step_with_opcode<op_unary>, "!a")                                                            \
    X(JUMP, 50, 1, 0, 0, may_end<step_jump>, "[target] jumps")                                                                \
    X(JUMP_IF_FALSE, 51, 1, 1, 0, may_end<step_jump_if<false>>, "[target] jumps when the value is false")                      \
    X(ASSIGN, 54, 0, 2, 1, step_assign, "stores b through the Reference a; leaves b")                            \
    X(RETURN_VALUE, 55, 0, 1, 0, may_end<step_return_value>, "returns the value to the caller, whose CALL leaves it")         \
    X(RETURN, 56, 0, 0, 0, may_end<step_return>, "returns undefined to the caller")                                           \
    X(PUSH_SCOPE, 57, 0, 0, 0, step_push_scope, "opens a block scope")                                               \
    X(POP_SCOPE, 58, 0, 0, 0, step_pop_scope, "closes the innermost scope")                                          \
    X(POP, 59, 0, 1, 0, step_pop, "ends an expression statement (a top-level value is the run's result)")            \
    X(GET_MEMBER, 60, 1, 1, 1, step<op_get_member>, "[name] a Reference to the member of the value (made if missing)") \
    X(CALL, 61, 1, -1, 1, step_call, "[count] calls the Reference below the arguments; leaves the result")           \
    X(NEW, 62, 1, -1, 1, step_new, "[count] constructs with the function below the arguments; leaves the object")    \
    X(PUSH_BOOLEAN, 63, 1, 0, 1, step_push_boolean, "[0 or 1] a Boolean")                                            \
    X(PUSH_STRING, 64, 1, 0, 1, step_push_string, "[string] a String from the pool")                                 \
    X(GET_ELEMENT, 65, 0, 2, 1, may_end<step<op_get_element>>, "a[b]: a Reference to the element (made if missing)")          \
    X(BIND_PARAM, 67, 2, 0, 0, step<op_bind_param>, "[position, name] binds a parameter to its argument slot")       \
    X(LOOP_END, 68, 0, 0, 0, step_marker, "marks the end of a loop for break and continue scans")                    \
    X(CONTINUE_POINT, 69, 0, 0, 0, step_marker, "marks where continue resumes a loop")                               \
    X(BREAK, 70, 0, 1, 0, step<op_break>, "leaves as many loops and switches as the value says")                     \
    X(CONTINUE, 71, 0, 0, 0, may_end<step<op_continue>>, "resumes the innermost loop at its continue point")                  \
    X(PRE_INC, 72, 0, 1, 1, step_increment, "++a")                                                   \
    X(PRE_DEC, 73, 0, 1, 1, step_increment, "--a")                                                   \
    X(POST_INC, 74, 0, 1, 1, step_increment, "a++")                                                  \
    X(POST_DEC, 75, 0, 1, 1, step_increment, "a--")                                                  \
    X(MOD, 76, 0, 2, 1, step_binary, "a % b")                                                        \
    X(IN, 77, 0, 2, 1, step<op_in>, "a in b")                                                                        \
    X(INSTANCEOF, 78, 0, 2, 1, step_instanceof, "a instanceof b: always false")                                      \
    X(STRICT_EQ, 79, 0, 2, 1, step_equality, "a === b")                                                \
    X(STRICT_NE, 80, 0, 2, 1, step_equality, "a !== b")                                                \
    X(BIT_XOR, 81, 0, 2, 1, step_binary, "a ^ b")                                                    \
    X(BIT_AND, 82, 0, 2, 1, step_binary, "a & b")                                                    \
    X(BIT_OR, 83, 0, 2, 1, step_binary, "a | b")                                                     \
    X(DELETE, 84, 0, 1, 1, step<op_delete>, "deletes the property of the Reference; leaves whether it is gone")      \
    X(VOID, 85, 0, 1, 1, step_void, "void a")                                                                        \
    X(TYPEOF, 86, 0, 1, 1, step<op_typeof>, "typeof a")                                                              \
    X(BIT_NOT, 87, 0, 1, 1, step_with_opcode<op_unary>, "~a")                                                        \
    X(SHL, 88, 0, 2, 1, step_binary, "a << b")                                                       \
    X(SHR, 89, 0, 2, 1, step_binary, "a >> b")                                                       \
    X(USHR, 90, 0, 2, 1, step_binary, "a >>> b")                                                     \
    X(LOOP_START, 91, 0, 0, 0, step_marker, "marks the start of a loop for break and continue scans")                \
    X(SWITCH_START, 92, 0, 0, 0, step_marker, "marks the start of a switch for break and continue scans")            \
    X(ADD_ASSIGN, 102, 0, 2, 1, step_compound_assign, "a += b")                                      \
    X(MUL_ASSIGN, 103, 0, 2, 1, step_compound_assign, "a *= b")                                      \
    X(DIV_ASSIGN, 104, 0, 2, 1, step_compound_assign, "a /= b")                                      \
    X(MOD_ASSIGN, 105, 0, 2, 1, step_compound_assign, "a %= b")                                      \
    X(SUB_ASSIGN, 106, 0, 2, 1, step_compound_assign, "a -= b")                                      \
    X(SHL_ASSIGN, 107, 0, 2, 1, step_compound_assign, "a <<= b")                                     \
    X(SHR_ASSIGN, 108, 0, 2, 1, step_compound_assign, "a >>= b")                                     \
    X(USHR_ASSIGN, 109, 0, 2, 1, step_compound_assign, "a >>>= b")                                   \
    X(AND_ASSIGN, 110, 0, 2, 1, step_compound_assign, "a &= b")                                      \
    X(XOR_ASSIGN, 111, 0, 2, 1, step_compound_assign, "a ^= b")                                      \
    X(OR_ASSIGN, 112, 0, 2, 1, step_compound_assign, "a |= b")                                       \
    X(WITH_BEGIN, 113, 0, 1, 0, step<op_with_begin>, "opens a scope holding copies of the value's members")          \
    X(WITH_END, 114, 0, 0, 0, step_pop_scope, "closes the scope of a with")                                          \
    X(FOR_IN_NEXT, 115, 1, 2, 0, may_end<step<op_for_in_next>>, "[target] stores the next member name of b into the Reference a, or jumps") \
    X(ARRAY_LITERAL, 116, 1, -2, 1, step<op_array_literal>, "[count] an Array of the values")                        \
    X(OBJECT_LITERAL, 117, 1, -3, 1, step<op_object_literal>, "[pairs] an Object of the name and value pairs")       \
    X(PUSH_NULL, 118, 0, 0, 1, step_push_null, "null")                                                               \
    X(CONDITIONAL, 119, 0, 3, 1, step<op_conditional>, "a ? b : c, all evaluated")

// The underlying type is fixed to int32_t, the type of the words in Machine::code, so a word read
// from there converts to Opcode without loss even when it names no instruction. The numbers are
// not contiguous: 0, 2 to 19, 27, 28, 31, 52, 53, 66 and 93 to 101 have no enumerator, so a loop
// over the range must expect invalid opcodes. The enumerators are unscoped and live in the global
// namespace, so short names such as IN, VOID or DELETE must not be defined as macros where this
// header is read.
enum Opcode : int32_t {
// Keeps two of the seven columns, but has to accept all seven because the list passes each row
// whole. The engine step is dropped unread, so entries such as step<op_push_name> need no
// declaration here. An argument ends at a comma outside parentheses and quotes: commas within a
// meaning string are harmless, while a step written with two template arguments would split into
// two columns and break the expansion. The comma closing the replacement separates the
// enumerators, and C++ allows the one left after the last row.
#define TAMSEL_OPCODE_ENUM(name, number, operands, taken, left, step, meaning) name = number,
    // Each row turns into one enumerator, from END = 1 to CONDITIONAL = 119, so ADD comes out as
    // ADD = 21. A name used by two rows stops the build here, but two enumerators may share a
    // value. Numbers must therefore be kept distinct by hand: with a repeated number, the later
    // row would overwrite the earlier one's entry in the table that make_opcode_table fills, and
    // both opcodes would report the later row's name, operand count and stack effect.
    TAMSEL_OPCODES(TAMSEL_OPCODE_ENUM)
#undef TAMSEL_OPCODE_ENUM
};

// The lambda is called on the spot and evaluated by the compiler, so the result is a constant that
// can serve as an array size. The table in vm/opcodes.cpp has HighestOpcode + 1 entries so that
// the highest number is itself a valid index: with 119 as the maximum it holds 120, indexed 0 to
// 119. A new row with a larger number enlarges that table and the range its lookup accepts, with
// no second place to edit.
constexpr int32_t HighestOpcode = [] {
    // Starts below every listed number, so the first row, END with 1, already replaces it. Numbers
    // have to stay positive: a negative one would never raise this maximum, yet would still be
    // used as a table index, and 0 would turn a zeroed code word into a valid instruction.
    int32_t highest = 0;
// Here a row becomes a whole statement, semicolon included, rather than an enumerator. It keeps
// the larger of the two values instead of simply taking the row's number, so the result does not
// depend on the order of the rows. The number is pasted in twice, which is harmless for the plain
// literals the list uses.
#define TAMSEL_OPCODE_NUMBER(name, number, operands, taken, left, step, meaning) highest = number > highest ? number : highest;
    // The statements run in list order: highest goes from 0 to 1 at END, to 20 at DEREF, to 21 at
    // ADD, and ends at 119 with CONDITIONAL. The rows are in ascending order, so every one raises
    // the value; a row numbered 93 added after the last would compare 93 with 119 and leave 119 in
    // place.
    TAMSEL_OPCODES(TAMSEL_OPCODE_NUMBER)
#undef TAMSEL_OPCODE_NUMBER
    return highest;
}();

// Operand words of an opcode: 0, 1 or 2; -1 for an invalid opcode.
int operand_count(int32_t opcode);

// The opcode's name ("ADD"), or "?" for an invalid opcode.
const char *opcode_name(int32_t opcode);

// Entries the instruction takes from the operand stack and leaves on it;
// false for an invalid opcode.
bool stack_effect(int32_t opcode, int32_t first_operand, int *taken, int *left);

// Reads the opcode at *pc, advances *pc past the whole instruction and
// returns the opcode.  Interprets no operand.
int32_t skip_instruction(Machine *script, int *pc);

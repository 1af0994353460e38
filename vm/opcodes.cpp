#include "vm/opcodes.h"

#include <array>

#include "api/script.h"

namespace {

constexpr std::array<int8_t, HighestOpcode + 1> make_operand_table() {
    std::array<int8_t, HighestOpcode + 1> t{};
    for (auto &entry : t) entry = -1;
    constexpr int32_t none[] = {END, DEREF, ADD, SUB, MUL, DIV, NEG, EXIT, COMMA, PRINT, SWITCH_END, PLACEHOLDER,
                                GT, LT, EQ, GE, LE, NE, AND, OR, NOT, ASSIGN, RETURN_VALUE, RETURN, PUSH_SCOPE,
                                POP_SCOPE, POP, GET_ELEMENT, LOOP_END, CONTINUE_POINT, BREAK, CONTINUE, PRE_INC,
                                PRE_DEC, POST_INC, POST_DEC, MOD, IN, INSTANCEOF, STRICT_EQ, STRICT_NE, BIT_XOR,
                                BIT_AND, BIT_OR, DELETE, VOID, TYPEOF, BIT_NOT, SHL, SHR, USHR, LOOP_START,
                                SWITCH_START, ADD_ASSIGN, MUL_ASSIGN, DIV_ASSIGN, MOD_ASSIGN, SUB_ASSIGN,
                                SHL_ASSIGN, SHR_ASSIGN, USHR_ASSIGN, AND_ASSIGN, XOR_ASSIGN, OR_ASSIGN, WITH_BEGIN,
                                WITH_END, PUSH_NULL, CONDITIONAL};
    constexpr int32_t one[] = {CASE_TEST, PUSH_NAME, PUSH_NUMBER, READ, DEFINE_VAR, DECLARE_VAR, JUMP_IF_TRUE, JUMP,
                               JUMP_IF_FALSE, GET_MEMBER, CALL, NEW, PUSH_BOOLEAN, PUSH_STRING, FOR_IN_NEXT,
                               ARRAY_LITERAL, OBJECT_LITERAL};
    for (int32_t op : none) t[op] = 0;
    for (int32_t op : one) t[op] = 1;
    t[BIND_PARAM] = 2;
    return t;
}

constexpr auto operand_table = make_operand_table();

}  // namespace

int operand_count(int32_t opcode) {
    if (opcode < 0 || opcode > HighestOpcode) return -1;
    return operand_table[opcode];
}

int32_t skip_instruction(Script *script, int *pc) {
    int32_t opcode = script->code[*pc];
    *pc += 1;
    int operands = operand_count(opcode);
    if (operands > 0) *pc += operands;
    return opcode;
}

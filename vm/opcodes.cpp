/*
 * Answers, for code that walks or describes a code array, how long an instruction is, what it is
 * called and how it moves the operand stack. The instruction list is expanded at compile time into
 * a table indexed by opcode number, and the lookups share one accessor that turns an unlisted
 * number into null.
 */
#include "vm/opcodes.h"

#include <array>

#include "vm/machine_state.h"

namespace {

struct OpcodeInfo {
    const char *name = nullptr;  // null: no such opcode
    int8_t operands = -1;
    int8_t taken = 0;
    int8_t left = 0;
};

constexpr std::array<OpcodeInfo, HighestOpcode + 1> make_opcode_table() {
    std::array<OpcodeInfo, HighestOpcode + 1> t{};
#define TAMSEL_OPCODE_INFO(name, number, operands, taken, left, step, meaning) \
    t[number] = OpcodeInfo{#name, operands, taken, left};
    TAMSEL_OPCODES(TAMSEL_OPCODE_INFO)
#undef TAMSEL_OPCODE_INFO
    return t;
}

constexpr auto opcode_table = make_opcode_table();

const OpcodeInfo *info_of(int32_t opcode) {
    // The range test comes first because it guards the index; a gap in the numbering, such as 27,
    // has a null name.
    if (opcode < 0 || opcode > HighestOpcode || !opcode_table[opcode].name) return nullptr;
    return &opcode_table[opcode];
}

}  // namespace

int operand_count(int32_t opcode) {
    const OpcodeInfo *info = info_of(opcode);
    return info ? info->operands : -1;
}

const char *opcode_name(int32_t opcode) {
    const OpcodeInfo *info = info_of(opcode);
    return info ? info->name : "?";
}

bool stack_effect(int32_t opcode, int32_t first_operand, int *taken, int *left) {
    const OpcodeInfo *info = info_of(opcode);
    if (!info) return false;
    switch (info->taken) {
        // CALL with 3 arguments takes 4 entries: the arguments and the callee.
        case -1:
            *taken = first_operand + 1;
            break;
        case -2:
            *taken = first_operand;
            break;
        case -3:
            *taken = 2 * first_operand;
            break;
        default:
            *taken = info->taken;
    }
    *left = info->left;
    return true;
}

int32_t skip_instruction(Machine *script, int *pc) {
    int32_t opcode = script->code[*pc];
    *pc += 1;
    int operands = operand_count(opcode);
    // An invalid opcode counts as -1 operands, so only its own word is passed and *pc never moves
    // back.
    if (operands > 0) *pc += operands;
    return opcode;
}

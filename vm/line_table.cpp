// Looking up the line of an instruction in its code array's line table.
#include "vm/line_table.h"

#include "vm/machine.h"
#include "vm/opcodes.h"

namespace {

// The table behind the END that closes `code`: found by stepping from the
// first instruction, since an instruction's operand words may hold any value.
const int32_t *find_line_table(const int32_t *code) {
    int pc = 0;
    for (;;) {
        int32_t opcode = code[pc];
        int operands = operand_count(opcode);
        if (operands < 0) return nullptr;
        if (opcode == END) break;
        pc += 1 + operands;
    }
    if (code[pc + 1] != LineTableMark) return nullptr;
    return code + pc + 2;
}

}  // namespace

int instruction_line(const int32_t *code, int pc) {
    if (!code || pc < 0) return 0;
    const int32_t *table = find_line_table(code);
    if (!table) return 0;
    int count = table[0];
    const int32_t *entries = table + 1;
    // The last entry at or before pc.
    int low = 0, high = count;
    while (low < high) {
        int middle = (low + high) / 2;
        if (entries[2 * middle] <= pc) low = middle + 1;
        else high = middle;
    }
    return low == 0 ? 0 : entries[2 * (low - 1) + 1];
}

int running_line(const Run &run) { return instruction_line(run.code, run.op_pc); }

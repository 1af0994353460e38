// Readable listings of emitted code for the compiler tests: one instruction
// per item, "; "-separated, with operands decoded (names, numbers, quoted
// strings, "@index" targets).
#pragma once

#include <cstdio>
#include <string>

#include "api/script.h"
#include "object/object.h"
#include "vm/line_table.h"
#include "vm/opcodes.h"

// Hidden names ("#...") are listed as "#hidden": their spelling varies.
inline std::string listed_name(const Script *s, int32_t index) {
    if (index < 0 || index > s->name_pool_last) return "<bad name>";
    const char *name = s->name_pool[index];
    return name[0] == '#' ? "#hidden" : name;
}

inline std::string code_listing(const Script *s, const int32_t *code, int length) {
    std::string out;
    for (int pc = 0; pc < length;) {
        int32_t op = code[pc++];
        if (!out.empty()) out += "; ";
        out += opcode_name(op);
        if (op == END) break;  // the array's line table follows
        int operands = operand_count(op);
        if (operands <= 0) continue;
        if (pc + operands > length) return out + " <truncated>";
        int32_t a = code[pc];
        char buf[64];
        switch (op) {
            case PUSH_NAME: case READ: case DEFINE_VAR: case DECLARE_VAR: case GET_MEMBER:
                out += " " + listed_name(s, a);
                break;
            case PUSH_NUMBER:
                std::snprintf(buf, sizeof buf, " %g", a >= 0 && a <= s->number_pool_last ? s->number_pool[a] : -999.0);
                out += buf;
                break;
            case PUSH_STRING:
                out += " \"" + std::string(a >= 0 && a <= s->string_pool_last ? s->string_pool[a] : "<bad>") + "\"";
                break;
            case JUMP: case JUMP_IF_TRUE: case JUMP_IF_FALSE: case CASE_TEST: case FOR_IN_NEXT:
                out += " @" + std::to_string(a);
                break;
            case BIND_PARAM:
                out += " " + std::to_string(a) + " " + listed_name(s, code[pc + 1]);
                break;
            default:
                out += " " + std::to_string(a);
        }
        pc += operands;
    }
    return out;
}

// The index of the END that closes `code`.
inline int end_of_code(const int32_t *code) {
    int pc = 0;
    while (code[pc] != END && operand_count(code[pc]) >= 0) pc += 1 + operand_count(code[pc]);
    return pc;
}

// The top-level code of a compiled Script, up to its END.
inline std::string top_listing(const Script *s) { return code_listing(s, s->code, s->code_length); }

// The body of the function object held by the hidden global whose value is
// `function` (through its "#func").
inline std::string body_listing(const Script *s, ScriptObject *function) {
    Property *code = FindInternalProperty("#func", function);
    if (!code || code->value.type != TM_CODE) return "<no body>";
    const int32_t *body = code->value.payload.code;
    // A body ends at its END word; it holds nothing after it.
    int length = 0;
    while (true) {
        int32_t op = body[length];
        int operands = operand_count(op);
        length += 1 + (operands > 0 ? operands : 0);
        if (op == END || operands < 0) break;
    }
    return code_listing(s, body, length);
}

// Pure returns: bodies that only compute what they return, recognised from
// their code, compiled into a short program of their own, and worked out
// without making the call.
#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <new>
#include <vector>

#include "vm/body_notes.h"
#include "vm/conversions.h"
#include "vm/machine.h"

// A pure return: past a plain entry, the body only computes from its
// parameters, `this`, the names the caller's scopes bind (a call sees its
// caller's scopes past its own), their members and literals, and
// returns what it computed, with operators and `?:` on the operand stack,
// forward jumps (`if`, `else`), blocks that bind nothing and returns.  Its
// code past the entry is at most PureCodeLimit words, and keeps at most
// PureDepthLimit values.  A DEREF of a value is a step that changes nothing.
// Nothing of a call of such a body can be seen but its answer, so it can be
// worked out without making the call (run_pure_return).
constexpr int PureDepthLimit = 16;
constexpr int PureCodeLimit = 256;

namespace {

// The kinds of instruction a pure return is made of.
enum class PureStep { None, Parameter, Literal, Member, Pass, Binary, Unary, Choice, Jump, JumpIf, Return, ReturnValue };

PureStep pure_step(int32_t op) {
    switch (op) {
        case PUSH_NAME: return PureStep::Parameter;
        case PUSH_NUMBER: case PUSH_STRING: case PUSH_BOOLEAN: case PUSH_NULL: return PureStep::Literal;
        case GET_MEMBER: return PureStep::Member;
        case DEREF: case PUSH_SCOPE: case POP_SCOPE: return PureStep::Pass;
        case ADD: case SUB: case MUL: case DIV: case MOD: case LT: case GT: case LE: case GE: case EQ: case NE:
        case STRICT_EQ: case STRICT_NE: case BIT_AND: case BIT_OR: case BIT_XOR: case SHL: case SHR: case USHR:
        case AND: case OR:
            return PureStep::Binary;
        case NEG: case NOT: case BIT_NOT: return PureStep::Unary;
        case CONDITIONAL: return PureStep::Choice;
        case JUMP: return PureStep::Jump;
        case JUMP_IF_TRUE: case JUMP_IF_FALSE: return PureStep::JumpIf;
        case RETURN: return PureStep::Return;
        case RETURN_VALUE: return PureStep::ReturnValue;
        default: return PureStep::None;
    }
}

// The parameter `name` is, from 0, among the names of a plain entry's
// BIND_PARAMs (`names`, one every BindParamWords words); -1 for none.
int parameter_of(const int32_t *names, int32_t parameters, int32_t name) {
    for (int k = 0; k < parameters; k++)
        if (names[k * BindParamWords] == name) return k;
    return -1;
}

// a op b, when the operator's conversions run no script code and make
// nothing: false otherwise.  Two Numbers first, inline; the rest out of line.
bool pure_binary_general(Machine *s, int32_t op, Value &a, const Value &b);
[[gnu::always_inline]] inline bool pure_binary(Machine *s, int32_t op, Value &a, const Value &b) {
    return (is(a, ValueType::Number) && is(b, ValueType::Number) &&
            numbers_operation(op, a.payload.number, b.payload.number, &a)) ||
           (is(a, ValueType::String) && is(b, ValueType::String) &&
            texts_operation(op, a.payload.text, b.payload.text, &a)) ||
           pure_binary_general(s, op, a, b);
}

bool pure_binary_general(Machine *s, int32_t op, Value &a, const Value &b) {
    bool objects = is(a, ValueType::Object) || is(b, ValueType::Object);
    switch (op) {
        case AND: case OR: case STRICT_EQ: case STRICT_NE:
            break;
        case EQ: case NE:
            // An Object is converted only when compared with a Text or a
            // Number (a Boolean becomes a Number first).
            if (objects && !(is(a, ValueType::Object) && is(b, ValueType::Object)) && !is(a, ValueType::Null) &&
                !is(a, ValueType::Undefined) && !is(b, ValueType::Null) && !is(b, ValueType::Undefined))
                return false;
            break;
        case ADD:
            return false;  // on anything but two Numbers: conversions, or a new Text
        default:
            if (objects) return false;
    }
    a = binary_operation(s, op, a, b);
    return true;
}

}  // namespace

bool is_pure_return(Machine *s, const int32_t *body, int32_t parameters) {
    int at = entry_layout(body).parameters_at;
    const int32_t *names = body + at + 2;
    int from = at + parameters * BindParamWords;
    // The depth each instruction is reached with (-1: not reached yet).  Jumps
    // go forward only, so one pass in code order sees every way in first.
    int depth_at[PureCodeLimit];
    std::fill(std::begin(depth_at), std::end(depth_at), -1);
    int depth = 0;  // -1 after an instruction that does not fall through
    int farthest = 0;  // the farthest jump target
    int pc = from;
    for (; body[pc] != END; pc += 1 + operand_count(body[pc])) {
        if (pc - from + 2 >= PureCodeLimit) return false;
        int32_t op = body[pc];
        if (depth_at[pc - from] >= 0) {
            if (depth >= 0 && depth != depth_at[pc - from]) return false;
            depth = depth_at[pc - from];
        }
        if (depth < 0) continue;  // code no path reaches
        int target = -1;
        switch (pure_step(op)) {
            case PureStep::Parameter: {
                // Any name but those the call's own scopes bind beside the
                // parameters: its own name, and the activation's.
                int32_t name = body[pc + 1];
                const char *text = s->name_pool[name];
                bool own_name = entry_layout(body).named && body[4] == name;
                if (parameter_of(names, parameters, name) < 0 &&
                    (own_name || text[0] == '#' || SameName(text, "Global") || SameName(text, "arguments")))
                    return false;
                [[fallthrough]];
            }
            case PureStep::Literal:
                if (++depth > PureDepthLimit) return false;
                break;
            case PureStep::Member:
            case PureStep::Unary:
                if (depth < 1) return false;
                break;
            case PureStep::Pass:
                break;
            case PureStep::Binary:
                if (depth < 2) return false;
                depth--;
                break;
            case PureStep::Choice:
                if (depth < 3) return false;
                depth -= 2;
                break;
            case PureStep::JumpIf:
                if (depth < 1) return false;
                depth--;
                target = body[pc + 1];
                break;
            case PureStep::Jump:
                target = body[pc + 1];
                break;
            case PureStep::Return:
                depth = -1;
                break;
            case PureStep::ReturnValue:
                if (depth != 1) return false;
                depth = -1;
                break;
            case PureStep::None:
                return false;
        }
        if (target >= 0) {
            if (target <= pc || target - from >= PureCodeLimit) return false;
            farthest = std::max(farthest, target);
            int &known = depth_at[target - from];
            if (known >= 0 && known != depth) return false;
            known = depth;
            if (op == JUMP) depth = -1;
        }
    }
    return depth < 0 && farthest < pc;  // every path returns before END
}

namespace {

// The steps of a pure return's compiled form.  A name is resolved once: a
// parameter by its position, `this`, or a name looked up along the scope
// chain; a DEREF or a scope step that only falls through is folded into the
// step before it, which counts it.
// Steps that always run one after the other are also taken as one: a
// parameter's member (ParameterMember); an operator and the operands it
// takes from a parameter, a parameter's member or a Number literal (its
// leaves); an operator and the conditional jump that takes its answer
// (BinaryJumpIfTrue, BinaryJumpIfFalse) or the return of it (BinaryReturn).
enum class PureKind : uint8_t {
    Parameter, This, Name, Number, String, Boolean, Null, Member, ParameterMember,
    Pass, Unary, Not, Binary, BinaryJumpIfTrue, BinaryJumpIfFalse, BinaryReturn, Choice, Jump, JumpIfTrue,
    JumpIfFalse, Return, ReturnValue
};

// An operand an operator step reads itself: a parameter, a parameter's
// member or a Number literal; Pass for one taken from the operand stack.
struct PureLeaf {
    PureKind kind = PureKind::Pass;
    int32_t operand = 0;  // the parameter's position
    union {
        double number;   // a Number literal
        int32_t member;  // the member's name index
    };
};

// Number arithmetic on registers: the parameters first, then the literals,
// then one register for each place on the operand stack.
constexpr int NumericParameters = ShapedBlockLimit;
constexpr int NumericLiterals = 8;
constexpr int NumericRegisters = NumericParameters + NumericLiterals + PureDepthLimit;
constexpr int NumericStepLimit = 24;
enum class NumericKind : uint8_t { Add, Sub, Mul, Div, Neg, Other };
struct NumericStep {
    NumericKind kind;
    uint8_t result, left, right;  // registers
    int32_t opcode;               // the operator (numbers_operation works out Other and the last step)
};
struct NumericProgram {
    int32_t parameters;  // the parameters it reads are below this position
    int32_t literal_count;
    int32_t step_count;  // the last step's answer is the call's
    int32_t last;        // the pc of the return it runs
    bool returns_register;  // the answer is the last step's `left` register (a ReturnValue)
    double literals[NumericLiterals];
    NumericStep steps[NumericStepLimit];
};

struct PureOp {
    PureKind kind;
    uint8_t count;     // instructions it stands for: itself and those folded into it
    int32_t operand;   // opcode, parameter position, name or literal index, step of a jump, pc of a return
    union {
        double number; // a Number literal
        int32_t second; // ParameterMember's member name, the step a BinaryJump... goes to, BinaryReturn's pc
    };
    PureLeaf left, right;  // an operator's operands
};

}  // namespace

struct PureProgram {
    int32_t entry_steps;  // the steps of the plain entry
    // The same program as Number arithmetic on registers, when it is that
    // (see numeric_program); numeric_steps is 0 when it is not.
    int32_t numeric_steps;  // the steps a call takes
    NumericProgram numeric;
    PureOp ops[];
};

namespace {

// True for a step that always goes on to the next one.
bool falls_through(PureKind kind) {
    switch (kind) {
        case PureKind::Jump: case PureKind::JumpIfTrue: case PureKind::JumpIfFalse: case PureKind::BinaryJumpIfTrue:
        case PureKind::BinaryJumpIfFalse: case PureKind::BinaryReturn: case PureKind::Return:
        case PureKind::ReturnValue:
            return false;
        default:
            return true;
    }
}

// The leaf a step that pushes one value stands for; Pass when it is none.
PureLeaf leaf_of(const PureOp &step) {
    PureLeaf leaf;
    if (step.kind == PureKind::Parameter || step.kind == PureKind::ParameterMember || step.kind == PureKind::Number) {
        leaf.kind = step.kind;
        leaf.operand = step.operand;
        if (step.kind == PureKind::Number) leaf.number = step.number;
        else leaf.member = step.second;
    }
    return leaf;
}

// Operators whose answer on two Numbers is a Number.
bool gives_number(int32_t opcode) {
    switch (opcode) {
        case ADD: case SUB: case MUL: case DIV: case MOD: case BIT_AND: case BIT_OR: case BIT_XOR: case SHL: case SHR:
        case USHR:
            return true;
        default:
            return false;
    }
}

// `ops` as Number arithmetic on registers (see NumericProgram), when they
// are that: Number literals, parameters, operators that give Numbers and
// negations, up to a return of the last answer (or of a comparison of two
// Numbers), with nothing that jumps.  When every parameter such a program
// reads holds a Number, every value it makes is a Number and it runs
// straight to that return.  Sets the steps it takes past the entry.
bool numeric_program(const std::vector<PureOp> &ops, NumericProgram *program, int32_t *steps) {
    NumericProgram &p = *program;
    p = NumericProgram{};
    int32_t taken = 0;
    uint8_t stack[PureDepthLimit];
    int depth = 0;
    // The register of a leaf; NumericRegisters when it has none.
    auto register_of = [&p](const PureLeaf &leaf) -> int {
        if (leaf.kind == PureKind::Parameter) {
            if (leaf.operand >= NumericParameters) return NumericRegisters;
            p.parameters = std::max(p.parameters, leaf.operand + 1);
            return leaf.operand;
        }
        if (leaf.kind != PureKind::Number || p.literal_count >= NumericLiterals) return NumericRegisters;
        p.literals[p.literal_count] = leaf.number;
        return NumericParameters + p.literal_count++;
    };
    auto operand = [&](const PureLeaf &leaf) -> int {
        if (leaf.kind != PureKind::Pass) return register_of(leaf);
        return depth > 0 ? stack[--depth] : NumericRegisters;
    };
    auto add_step = [&](NumericKind kind, int32_t opcode, int left, int right) {
        if (left >= NumericRegisters || right >= NumericRegisters || p.step_count >= NumericStepLimit ||
            depth >= PureDepthLimit)
            return false;
        auto result = static_cast<uint8_t>(NumericParameters + NumericLiterals + depth);
        p.steps[p.step_count++] =
            NumericStep{kind, result, static_cast<uint8_t>(left), static_cast<uint8_t>(right), opcode};
        stack[depth++] = result;
        return true;
    };
    for (const PureOp &step : ops) {
        taken += step.count;
        switch (step.kind) {
            case PureKind::Parameter: case PureKind::Number: {
                int r = register_of(leaf_of(step));
                if (r >= NumericRegisters || depth >= PureDepthLimit) return false;
                stack[depth++] = static_cast<uint8_t>(r);
                break;
            }
            case PureKind::Pass: break;
            case PureKind::Unary: {
                if (step.operand != NEG || depth < 1) return false;
                int a = stack[--depth];
                if (!add_step(NumericKind::Neg, NEG, a, a)) return false;
                break;
            }
            case PureKind::Binary: case PureKind::BinaryReturn: {
                // A comparison's Boolean may only be the answer.
                if (is_comparison(step.operand) ? step.kind != PureKind::BinaryReturn : !gives_number(step.operand)) return false;
                int right = operand(step.right);
                int left = operand(step.left);
                NumericKind kind = step.operand == ADD   ? NumericKind::Add
                                   : step.operand == SUB ? NumericKind::Sub
                                   : step.operand == MUL ? NumericKind::Mul
                                   : step.operand == DIV ? NumericKind::Div
                                                         : NumericKind::Other;
                if (!add_step(kind, step.operand, left, right)) return false;
                if (step.kind == PureKind::BinaryReturn) {
                    p.last = step.second;
                    *steps = taken;
                    return true;
                }
                break;
            }
            case PureKind::ReturnValue:
                if (depth < 1) return false;
                // The answer is the bottom of the stack, as the general run
                // has it: a last step that only names its register.
                if (p.step_count >= NumericStepLimit) return false;
                p.steps[p.step_count++] = NumericStep{NumericKind::Other, 0, stack[0], stack[0], 0};
                p.returns_register = true;
                p.last = step.operand;
                *steps = taken;
                return true;
            default:
                return false;
        }
    }
    return false;
}

// The compiled form of a pure return of `parameters` parameters.
PureProgram *compile_pure_return(Machine *s, const int32_t *body, int32_t parameters) {
    EntryLayout layout = entry_layout(body);
    const int32_t *names = body + layout.parameters_at + 2;
    int from = layout.parameters_at + parameters * BindParamWords;
    int end = from;
    while (body[end] != END) end += 1 + operand_count(body[end]);
    // Where jumps land: an instruction there is never folded away.
    std::vector<bool> target(static_cast<size_t>(end - from + 1));
    for (int pc = from; pc < end; pc += 1 + operand_count(body[pc]))
        if (pure_step(body[pc]) == PureStep::Jump || pure_step(body[pc]) == PureStep::JumpIf)
            target[static_cast<size_t>(body[pc + 1] - from)] = true;
    std::vector<PureOp> ops;
    std::vector<bool> landed_at;  // whether a jump lands on each step
    std::vector<int> op_at(static_cast<size_t>(end - from + 1), -1);  // the step of each instruction
    for (int pc = from; pc < end; pc += 1 + operand_count(body[pc])) {
        int32_t op = body[pc];
        bool landed = target[static_cast<size_t>(pc - from)];
        // An instruction nothing jumps to may join the step before: a step
        // that only falls through, a member of a parameter, a jump on or a
        // return of an operator's answer.
        PureKind before = ops.empty() ? PureKind::Pass : ops.back().kind;
        PureKind joined = before;
        if (op == GET_MEMBER && before == PureKind::Parameter) joined = PureKind::ParameterMember;
        if (op == JUMP_IF_TRUE && before == PureKind::Binary) joined = PureKind::BinaryJumpIfTrue;
        if (op == JUMP_IF_FALSE && before == PureKind::Binary) joined = PureKind::BinaryJumpIfFalse;
        if (op == RETURN_VALUE && before == PureKind::Binary) joined = PureKind::BinaryReturn;
        if (!ops.empty() && !landed && ops.back().count < UINT8_MAX &&
            (joined != before || (pure_step(op) == PureStep::Pass && falls_through(before)))) {
            if (joined == PureKind::BinaryReturn) ops.back().second = pc;
            else if (joined != before) ops.back().second = body[pc + 1];
            ops.back().kind = joined;
            ops.back().count++;
            continue;
        }
        PureOp step{PureKind::Pass, 1, op, {0.0}, {}, {}};
        switch (op) {
            case PUSH_NAME: {
                int32_t name = body[pc + 1];
                int k = parameter_of(names, parameters, name);
                step.kind = k >= 0 ? PureKind::Parameter
                                   : SameName(s->name_pool[name], "this") ? PureKind::This : PureKind::Name;
                step.operand = k >= 0 ? k : name;
                break;
            }
            case PUSH_NUMBER:
                step.kind = PureKind::Number;
                step.number = s->number_pool[body[pc + 1]];
                break;
            case PUSH_STRING: step.kind = PureKind::String; step.operand = body[pc + 1]; break;
            case PUSH_BOOLEAN: step.kind = PureKind::Boolean; step.operand = body[pc + 1] != 0; break;
            case PUSH_NULL: step.kind = PureKind::Null; break;
            case GET_MEMBER: step.kind = PureKind::Member; step.operand = body[pc + 1]; break;
            case NEG: case BIT_NOT: step.kind = PureKind::Unary; break;
            case NOT: step.kind = PureKind::Not; break;
            case CONDITIONAL: step.kind = PureKind::Choice; break;
            case JUMP: step.kind = PureKind::Jump; step.operand = body[pc + 1]; break;
            case JUMP_IF_TRUE: step.kind = PureKind::JumpIfTrue; step.operand = body[pc + 1]; break;
            case JUMP_IF_FALSE: step.kind = PureKind::JumpIfFalse; step.operand = body[pc + 1]; break;
            case RETURN: step.kind = PureKind::Return; step.operand = pc; break;
            case RETURN_VALUE: step.kind = PureKind::ReturnValue; step.operand = pc; break;
            default:
                if (pure_step(op) == PureStep::Binary) step.kind = PureKind::Binary;
                break;
        }
        // An operator takes the leaves just before it in: its right operand
        // when nothing jumps to the operator, then its left one when nothing
        // jumps to the right one either.
        if (step.kind == PureKind::Binary && !landed && ops.size() >= 1) {
            if (PureLeaf right = leaf_of(ops.back()); right.kind != PureKind::Pass && ops.back().count < UINT8_MAX) {
                step.right = right;
                step.count = static_cast<uint8_t>(step.count + ops.back().count);
                bool right_landed = landed_at.back();
                ops.pop_back();
                landed_at.pop_back();
                if (PureLeaf left = ops.empty() ? PureLeaf{} : leaf_of(ops.back());
                    left.kind != PureKind::Pass && !right_landed && step.count + ops.back().count <= UINT8_MAX) {
                    step.left = left;
                    step.count = static_cast<uint8_t>(step.count + ops.back().count);
                    landed = landed_at.back();
                    ops.pop_back();
                    landed_at.pop_back();
                } else {
                    landed = right_landed;
                }
            }
        }
        // The first instruction a step stands for is where jumps to it land.
        op_at[static_cast<size_t>(pc - from)] = static_cast<int>(ops.size());
        ops.push_back(step);
        landed_at.push_back(landed);
    }
    // Jumps go to the step of the instruction they land on.
    for (PureOp &step : ops) {
        if (step.kind == PureKind::Jump || step.kind == PureKind::JumpIfTrue || step.kind == PureKind::JumpIfFalse)
            step.operand = op_at[static_cast<size_t>(step.operand - from)];
        if (step.kind == PureKind::BinaryJumpIfTrue || step.kind == PureKind::BinaryJumpIfFalse)
            step.second = op_at[static_cast<size_t>(step.second - from)];
    }
    auto *program =
        static_cast<PureProgram *>(std::malloc(sizeof(PureProgram) + sizeof(PureOp) * ops.size()));
    if (!program) throw std::bad_alloc();
    program->entry_steps = layout.steps + parameters;
    program->numeric_steps = 0;
    if (int32_t steps; numeric_program(ops, &program->numeric, &steps))
        program->numeric_steps = program->entry_steps + steps;
    std::copy(ops.begin(), ops.end(), program->ops);
    return program;
}

}  // namespace

bool pure_operation(const PureProgram *program, int32_t *opcode, int32_t *left, int32_t *right, int32_t *steps) {
    const PureOp &step = program->ops[0];
    if (step.kind != PureKind::BinaryReturn || step.left.kind != PureKind::Parameter ||
        step.right.kind != PureKind::Parameter)
        return false;
    *opcode = step.operand;
    *left = step.left.operand;
    *right = step.right.operand;
    *steps = program->entry_steps + step.count;
    return true;
}

const PureProgram *compile_pure_program(Machine *s, CodeNote &note) {
    auto *program = compile_pure_return(s, note.code, note.note & ParameterMask);
    note.derived = program;
    return program;
}

namespace {

// The own member a read of the name at `index` on `o` finds when it makes
// nothing (see member_read_quietly), the one remembered first.
[[gnu::always_inline]] inline Property *pure_member(Machine *s, int32_t index, ScriptObject *o) {
    const MemberLookup &remembered = member_lookup(s, index, o);
    if (remembered.found.key == index && Recalls(remembered.found, o)) return remembered.found.property;
    return member_read_quietly(s, index, o);
}

// What a condition makes of a value; mostly a comparison's Boolean.
[[gnu::always_inline]] inline bool truth_of(const Value &v) {
    return is(v, ValueType::Boolean) ? v.payload.number != 0 : TruthOf(v);
}

// The value of the member named at `member` of parameter `position`.
// False when the call must be made.
[[gnu::always_inline]] inline bool parameter_member(Machine *s, int32_t position, int32_t member, const Value *args,
                                                    int argc, Value *v) {
    if (position >= argc || !is(args[position], ValueType::Object)) return false;
    Property *p = pure_member(s, member, args[position].payload.object);
    if (!p) return false;
    *v = FollowReference(p->value);
    return true;
}

// The value of an operand an operator step reads itself (see PureLeaf).
// False when the call must be made.
[[gnu::always_inline]] inline bool leaf_value(Machine *s, const PureLeaf &leaf, const Value *args, int argc,
                                              Value *v) {
    switch (leaf.kind) {
        case PureKind::Number:
            *v = number_value(leaf.number);
            return true;
        case PureKind::Parameter:
            if (leaf.operand >= argc) return false;
            *v = args[leaf.operand];
            return true;
        default:
            return parameter_member(s, leaf.operand, leaf.member, args, argc, v);
    }
}

// True for a value a pure return may answer with.
bool plain_answer(const Value &v) {
    return is(v, ValueType::Number) || is(v, ValueType::Boolean) || is(v, ValueType::Null) ||
           is(v, ValueType::Undefined) || is(v, ValueType::String) || is(v, ValueType::Object);
}

// A program of Number arithmetic worked out on Numbers alone; false when a
// parameter it reads holds no Number or an operator needs the general rules
// (a remainder or a bitwise operator on values past its integer fast path):
// the general run then works it out.
bool run_numeric(const PureProgram *program, const Value *args, int argc, Value *result, int *steps, int *last) {
    const NumericProgram &p = program->numeric;
    if (p.parameters > argc) return false;
    double r[NumericRegisters];
    for (int i = 0; i < p.parameters; i++) {
        if (!is(args[i], ValueType::Number)) return false;
        r[i] = args[i].payload.number;
    }
    for (int i = 0; i < p.literal_count; i++) r[NumericParameters + i] = p.literals[i];
    const NumericStep *step = p.steps;
    for (const NumericStep *final = p.steps + p.step_count - 1; step != final; step++) {
        double x = r[step->left], y = r[step->right];
        switch (step->kind) {
            case NumericKind::Add: r[step->result] = x + y; break;
            case NumericKind::Sub: r[step->result] = x - y; break;
            case NumericKind::Mul: r[step->result] = x * y; break;
            case NumericKind::Div: r[step->result] = x / y; break;
            case NumericKind::Neg: r[step->result] = -x; break;
            case NumericKind::Other: {
                Value answer;
                if (!numbers_operation(step->opcode, x, y, &answer)) return false;
                r[step->result] = answer.payload.number;
                break;
            }
        }
    }
    // The last step is the return's operator, or only the register returned.
    if (p.returns_register) *result = number_value(r[step->left]);
    else if (!numbers_operation(step->opcode, r[step->left], r[step->right], result)) return false;
    *steps = program->numeric_steps;
    *last = p.last;
    return true;
}

}  // namespace

bool run_pure_return(Machine *s, const PureProgram *program, const Value *this_value, const Value *args, int argc,
                     Value *result, int *steps, int *last) {
    if (program->numeric_steps && run_numeric(program, args, argc, result, steps, last)) return true;
    Value stack[PureDepthLimit];
    int depth = 0;
    int taken = program->entry_steps;
    for (const PureOp *step = program->ops;; step++) {
        taken += step->count;
        switch (step->kind) {
            case PureKind::Parameter:
                if (step->operand >= argc) return false;
                stack[depth++] = args[step->operand];
                break;
            case PureKind::This:
                stack[depth++] = this_value ? *this_value : global_this_value(s);
                break;
            case PureKind::Name: {
                // A name the caller's scopes bind.
                Property *p = binding_read_quietly(s, step->operand);
                if (!p) return false;
                stack[depth++] = FollowReference(p->value);
                break;
            }
            case PureKind::Number: stack[depth++] = number_value(step->number); break;
            case PureKind::String: stack[depth++] = string_value(s->string_pool[step->operand]); break;  // borrowed
            case PureKind::Boolean: stack[depth++] = boolean_value(step->operand != 0); break;
            case PureKind::Null: stack[depth++] = null_value(); break;
            case PureKind::Member: {
                Value &base = stack[depth - 1];
                if (!is(base, ValueType::Object)) return false;
                Property *p = pure_member(s, step->operand, base.payload.object);
                if (!p) return false;
                base = FollowReference(p->value);
                break;
            }
            case PureKind::ParameterMember:
                if (!parameter_member(s, step->operand, step->second, args, argc, &stack[depth])) return false;
                depth++;
                break;
            case PureKind::Pass:
                break;
            case PureKind::Unary: {
                Value &a = stack[depth - 1];
                if (is(a, ValueType::Object)) return false;
                a = step->operand == NEG ? number_value(-NumberOf(s, a)) : number_value(~Int32Of(s, a));
                break;
            }
            case PureKind::Not:
                stack[depth - 1] = boolean_value(!TruthOf(stack[depth - 1]));
                break;
            case PureKind::Binary: case PureKind::BinaryJumpIfTrue: case PureKind::BinaryJumpIfFalse:
            case PureKind::BinaryReturn: {
                // The answer is made in place, at stack[depth]: a Value
                // written field by field and then copied whole would wait
                // for its stores.
                if (step->right.kind == PureKind::Pass) {
                    depth -= 2;
                    if (!pure_binary(s, step->operand, stack[depth], stack[depth + 1])) return false;
                } else {
                    Value b;
                    if (!leaf_value(s, step->right, args, argc, &b)) return false;
                    if (step->left.kind == PureKind::Pass) depth--;
                    else if (!leaf_value(s, step->left, args, argc, &stack[depth])) return false;
                    if (!pure_binary(s, step->operand, stack[depth], b)) return false;
                }
                const Value &answer = stack[depth];
                if (step->kind == PureKind::Binary) {
                    depth++;
                } else if (step->kind == PureKind::BinaryReturn) {
                    if (!plain_answer(answer)) return false;
                    *result = answer;
                    *steps = taken;
                    *last = step->second;
                    return true;
                } else if (truth_of(answer) == (step->kind == PureKind::BinaryJumpIfTrue)) {
                    step = program->ops + step->second - 1;
                }
                break;
            }
            case PureKind::Choice:
                depth -= 2;
                stack[depth - 1] = TruthOf(stack[depth - 1]) ? stack[depth] : stack[depth + 1];
                break;
            case PureKind::Jump:
                step = program->ops + step->operand - 1;
                break;
            case PureKind::JumpIfTrue: case PureKind::JumpIfFalse:
                if (truth_of(stack[--depth]) == (step->kind == PureKind::JumpIfTrue))
                    step = program->ops + step->operand - 1;
                break;
            case PureKind::Return:
                stack[0] = undefined_value();
                [[fallthrough]];
            case PureKind::ReturnValue: {
                const Value &v = stack[0];
                if (!plain_answer(v)) return false;
                *result = v;
                *steps = taken;
                *last = step->operand;
                return true;
            }
        }
    }
}

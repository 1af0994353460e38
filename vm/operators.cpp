// The language's operators over the conversions: arithmetic, bitwise,
// shifts, comparisons and the logical operators (which always evaluate both
// operands and yield a Boolean).
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "vm/conversions.h"
#include "vm/limits.h"
#include "vm/machine.h"

namespace {


bool is_object(const Value &v) { return is(v, ValueType::Object); }

// `left` and `right` joined: in `into`, a heap text that holds `left` and is
// grown, or, when `into` is null, in a new text.  The steps of the join are
// charged (a limit passed ends the run after this instruction).  Null, with
// nothing charged or changed, when the text would be too long.
char *join_texts(Machine *s, char *into, const char *left, const char *right) {
    size_t left_length = std::strlen(left), right_length = std::strlen(right);
    if (left_length + right_length > MaxTextLength) return nullptr;
    charge_text(s, left_length + right_length);
    auto *text = static_cast<char *>(std::realloc(into, left_length + right_length + 1));
    if (!text) throw std::bad_alloc();
    if (!into) std::memcpy(text, left, left_length);
    std::memcpy(text + left_length, right, right_length + 1);
    return text;
}

Value add(Machine *s, const Value &a, const Value &b) {
    Value pa = ToPrimitive(s, a, HintNumber);
    Value pb = ToPrimitive(s, b, HintNumber);
    // A primitive made from an object is ours to free; a String operand's text is not.
    bool own_a = is_object(a) && is(pa, ValueType::String);
    bool own_b = is_object(b) && is(pb, ValueType::String);
    Value result;
    if (is(pa, ValueType::String) || is(pb, ValueType::String)) {
        ConvertedText left(s, pa), right(s, pb);
        char *text = join_texts(s, nullptr, left.c_str(), right.c_str());
        if (!text) {
            script_raise(s, "Range Error");
            if (own_a) std::free(pa.payload.text);
            if (own_b) std::free(pb.payload.text);
            return string_value(StrDup(""));
        }
        result = string_value(text);
    } else {
        double x = NumberOf(s, pa);
        double y = NumberOf(s, pb);
        result = number_value(x + y);
    }
    if (own_a) std::free(pa.payload.text);
    if (own_b) std::free(pb.payload.text);
    return result;
}

double remainder_of(double x, double y) {
    if (IsNaN(x) || IsNaN(y) || y == 0 || IsInfinite(x)) return MakeNaN();
    if (IsInfinite(y) || x == 0) return x;
    return std::fmod(x, y);
}

}  // namespace

Value binary_operation(Machine *s, int32_t opcode, const Value &a, const Value &b) {
    // Two Numbers: no conversion can run, and each operator is one machine operation.
    if (Value result; is(a, ValueType::Number) && is(b, ValueType::Number) &&
                      numbers_operation(opcode, a.payload.number, b.payload.number, &result))
        return result;
    // Two Texts compared: their bytes, as unsigned characters.
    if (Value result; is(a, ValueType::String) && is(b, ValueType::String) &&
                      texts_operation(opcode, a.payload.text, b.payload.text, &result))
        return result;
    switch (opcode) {
        case ADD:
            return add(s, a, b);
        case SUB:
        case MUL:
        case DIV:
        case MOD: {
            double x = NumberOf(s, a);
            double y = NumberOf(s, b);
            if (opcode == SUB) return number_value(x - y);
            if (opcode == MUL) return number_value(x * y);
            if (opcode == DIV) return number_value(x / y);
            return number_value(remainder_of(x, y));
        }
        case BIT_AND:
        case BIT_OR:
        case BIT_XOR: {
            int32_t x = Int32Of(s, a);
            int32_t y = Int32Of(s, b);
            if (opcode == BIT_AND) return number_value(x & y);
            if (opcode == BIT_OR) return number_value(x | y);
            return number_value(x ^ y);
        }
        case SHL: {
            int32_t x = Int32Of(s, a);
            uint32_t shift = Uint32Of(s, b) & 31;
            return number_value(static_cast<int32_t>(static_cast<uint32_t>(x) << shift));
        }
        case SHR: {
            int32_t x = Int32Of(s, a);
            uint32_t shift = Uint32Of(s, b) & 31;
            return number_value(x >> shift);
        }
        case USHR: {
            uint32_t x = Uint32Of(s, a);
            uint32_t shift = Uint32Of(s, b) & 31;
            return number_value(x >> shift);
        }
        case LT:
            return boolean_value(relational_compare(s, a, b) == 1);
        case GT:
            return boolean_value(relational_compare(s, b, a) == 1);
        case LE:
            return boolean_value(relational_compare(s, b, a) == 0);
        case GE:
            return boolean_value(relational_compare(s, a, b) == 0);
        case EQ:
            return boolean_value(abstract_equals(s, a, b) != 0);
        case NE:
            return boolean_value(abstract_equals(s, a, b) == 0);
        case STRICT_EQ:
            return boolean_value(strict_equals(a, b) != 0);
        case STRICT_NE:
            return boolean_value(strict_equals(a, b) == 0);
        case AND:
            return boolean_value(TruthOf(a) && TruthOf(b));
        case OR:
            return boolean_value(TruthOf(a) || TruthOf(b));
        default:
            return undefined_value();
    }
}

void op_binary(Run &run, int32_t opcode) {
    if (!need_values(run, 2)) return;
    // Two texts the stack owns are joined where the left one lies, without
    // a third text (too long a join takes the general way, which raises).
    if (Value &a = stack_at(run, 1), &b = stack_top(run); opcode == ADD && is(a, ValueType::String) &&
                                                           is(b, ValueType::String)) {
        if (char *joined = join_texts(run.script, a.payload.text, a.payload.text, b.payload.text)) {
            a.payload.text = joined;
            drop_owned(take_value(run));
            return;
        }
    }
    Value b = take_value(run);
    Value a = stack_top(run);
    // The operands stay owned by this instruction while natives may run (and
    // move the stack); the result replaces the left operand afterwards.
    Value result = binary_operation(run.script, opcode, value_of(a), value_of(b));
    drop_owned(a);
    drop_owned(b);
    stack_top(run) = result;
}

void op_unary(Run &run, int32_t opcode) {
    if (!need_values(run, 1)) return;
    Machine *s = run.script;
    Value a = stack_top(run);
    const Value &x = value_of(a);
    Value result;
    if (opcode == NEG) result = number_value(-NumberOf(s, x));
    else if (opcode == BIT_NOT) result = number_value(~Int32Of(s, x));
    else result = boolean_value(!TruthOf(x));
    drop_owned(a);
    stack_top(run) = result;
}

void op_conditional(Run &run) {
    if (!need_values(run, 3)) return;
    Value otherwise = take_value(run);
    Value then = take_value(run);
    Value condition = stack_top(run);
    bool truth = TruthOf(value_of(condition));
    drop_owned(condition);
    drop_owned(truth ? otherwise : then);
    stack_top(run) = truth ? then : otherwise;
}

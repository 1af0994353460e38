// The global functions isNaN, isFinite, parseFloat and parseInt.
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>

#include "builtins/builtins.h"
#include "builtins/installers.h"
#include "builtins/native_guards.h"
#include "compiler/runtime_compile.h"
#include "object/object.h"
#include "vm/conversions.h"
#include "vm/limits.h"
#include "vm/vm.h"

namespace {

inline bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

int digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 99;
}

}  // namespace

Value *GlobalIsNaN(Value *result, Script *s, Value, Value *args, int argc) {
    ArgumentTexts texts(args, argc);
    *result = boolean_value(argc > 0 && IsNaN(NumberOf(s, args[0])));
    return result;
}

Value *GlobalIsFinite(Value *result, Script *s, Value, Value *args, int argc) {
    ArgumentTexts texts(args, argc);
    bool finite = false;
    if (argc > 0) {
        double d = NumberOf(s, args[0]);
        finite = !IsNaN(d) && !IsInfinite(d);
    }
    *result = boolean_value(finite);
    return result;
}

// The longest decimal prefix: blanks, sign, digits with a point, exponent.
Value *GlobalParseFloat(Value *result, Script *s, Value, Value *args, int argc) {
    ArgumentTexts texts(args, argc);
    double value = MakeNaN();
    if (argc > 0) {
        ConvertedText text(s, args[0]);
        int consumed = 0;
        double parsed = ParseDecimalPrefix(text.c_str(), &consumed);
        if (consumed > 0) value = parsed;
    }
    *result = number_value(value);
    return result;
}

// Radix 2, 4, 8 or 16, anything else reads as 10; a "0x" prefix reads
// hexadecimal whatever the radix said, and leading zeros never mean octal.
Value *GlobalParseInt(Value *result, Script *s, Value, Value *args, int argc) {
    ArgumentTexts texts(args, argc);
    *result = number_value(MakeNaN());
    if (argc == 0) return result;
    int radix = 10;
    if (argc > 1) {
        int32_t r = IntFromNumber(ToInt32(s, args[1]).payload.number);
        if (r == 2 || r == 4 || r == 8 || r == 16) radix = r;
    }
    ConvertedText text(s, args[0]);
    const char *p = text.c_str();
    while (is_blank(*p)) p++;
    double sign = 1;
    if (*p == '-') {
        sign = -1;
        p++;
    } else if (*p == '+') {
        p++;
    }
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        p += 2;
        radix = 16;
    }
    const char *run = p;
    while (digit_value(*p) < radix) p++;
    if (p == run) return result;
    // Terms are added from the last digit to the first, each power computed
    // on its own; zero digits add nothing (not 0 times an overflowed power).
    double value = 0;
    int64_t k = 0;
    for (const char *d = p; d > run; k++) {
        int digit = digit_value(*--d);
        if (digit) value += digit * std::pow(static_cast<double>(radix), static_cast<double>(k));
    }
    *result = number_value(sign * value);
    return result;
}

void ReportCompileErrors(Script *s, const char *kind, int count) {
    char text[64];
    std::snprintf(text, sizeof text, "\r\n\t%d %s Error(s) found!\r\n", count, kind);
    vm_write_output(s, text);
    if (!s->output_handler) std::fflush(stdout);
}

// The text compiles into a code array of its own and runs in the caller's
// scope chain.
Value *GlobalEval(Value *result, Script *s, Value, Value *args, int argc) {
    ArgumentTexts texts(args, argc);  // the text lives until the run ends, however it ends
    *result = null_value();
    if (argc >= 1 && is(args[0], ValueType::String) && charge_text(s, std::strlen(args[0].payload.text))) {
        CompileSwap swap(s, args[0].payload.text, 500);
        compile_eval_text(s);
        if (s->error_count != 0) {
            ReportCompileErrors(s, "Eval", s->error_count);
        } else {
            // The text runs in the caller's scope chain, from its first word.
            make_arguments_of_running_call(s);
            vm_run(result, s, nullptr, nullptr, nullptr, 0);
            // Its code array goes now, and with it the holders named after it.
            vm_release_holders(s, s->code, *result);
        }
    }
    return result;
}

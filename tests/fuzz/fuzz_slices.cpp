// Runs a script's top level in slices of a few instructions and, between
// slices, disturbs the suspended run from the host: short evals that delete,
// replace or enumerate what the run may be holding, and calls of the
// script's functions.  Whatever the run was in the middle of when it
// stopped (an assignment target, a receiver, half an array literal or
// argument list) must survive or be refetched; a resumed run that touches a
// released record is caught by the sanitizers.  Build the core without
// record pools (TAMSEL_NO_POOLS) so that released records are freed at once:
// a pooled build recycles them, and a stale pointer then goes unnoticed.
//
// Input: byte 0 picks the slice budget (1 to 50 instructions), bytes 1 and 2
// seed the choice of disturbances, the rest is the script text, up to its
// first NUL.  A seed file that starts with a digit and two separators
// ("4;\n") is still a whole script for the other targets.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

#include "tamsel.h"

namespace {

void discard(const char *) {}
void end_of_input(char **line) { *line = nullptr; }

// Enough slices for short loops at a budget of 1, for 300 ms at most; the
// hard limits end each run.
constexpr int MaxSlices = 20000;
constexpr auto MaxTime = std::chrono::milliseconds(300);

// Each compiles on its own (expression statements need their semicolons);
// the names are those fuzz inputs use most.
const char *const Disturbances[] = {
    "delete o.x;",
    "delete o;",
    "delete this.o;",
    "delete a[0];",
    "delete x.y;",
    "delete f;",
    "o = 0;",
    "o = {x: 1, m: 0};",
    "o.m = 0;",
    "o.x = a;",
    "a = [];",
    "a.length = 0;",
    "a[0] = o;",
    "x = {};",
    "x = [a, o, x];",
    "x = o = a = 0;",
    "f = 0;",
    "g = null;",
    "f = function () { o = 0; return 1; };",
    "i = 'i';",
    "k = null;",
    "var t = [o, 1];",
    "for (k in this) { };",
    "for (k in o) delete o[k];",
    "for (k in a) a[k] = 0;",
    "eval('o = 0;');",
};

const char *const Callees[] = {"f", "g", "main"};

// xorshift32, seeded from the input so that every run repeats exactly.
class Choices {
public:
    explicit Choices(uint32_t seed) : state_(seed * 2654435761u | 1u) {}
    uint32_t below(uint32_t n) {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_ % n;
    }

private:
    uint32_t state_;
};

Value number(double n) {
    Value v{};
    v.type = TM_NUMBER;
    v.payload.number = n;
    return v;
}

Value object(ScriptObject *o) {
    if (!o) return number(0);
    Value v{};
    v.type = TM_OBJECT;
    v.payload.object = o;
    return v;
}

void release(Value v) {
    if (v.type == TM_STRING) tm_free(v.payload.text);
}

// The host side of one input: what it does to the Script between slices,
// as the input's seed chooses.
class Host {
public:
    Host(Script *script, uint32_t seed) : script_(script), pick_(seed) {}

    void disturb() {
        switch (pick_.below(16)) {
            case 0:
            case 1:
            case 2:
                release(tm_eval(script_, Disturbances[pick_.below(std::size(Disturbances))]));
                break;
            case 3: {
                Value args[2];
                int argc = static_cast<int>(pick_.below(3));
                for (int i = 0; i < argc; i++) args[i] = argument();
                Value result;
                tm_call_by_name(script_, Callees[pick_.below(std::size(Callees))], args, argc, &result);
                release(result);
                break;
            }
            default:
                break;
        }
    }

private:
    // An argument for a call by name.  Objects built here stay the host's
    // reference and are never freed by hand: the script may have kept them,
    // and tm_script_free releases whatever is left.  A String is the library's.
    Value argument() {
        switch (pick_.below(4)) {
            case 0:
                return number(pick_.below(3));
            case 1: {
                ScriptObject *o = tm_construct_object(script_);
                if (o) tm_add_property(script_, o, "x", number(1));
                return object(o);
            }
            case 2: {
                ScriptObject *a = tm_construct_array(script_);
                if (a) {
                    tm_set_array_elem(script_, a, number(1), 0);
                    ScriptObject *inner = tm_construct_object(script_);
                    if (inner) tm_set_array_elem(script_, a, object(inner), 1);  // now the array's
                }
                return object(a);
            }
            default: {
                Value v{};
                tm_write_str("x", &v);
                return v;
            }
        }
    }

    Script *script_;
    Choices pick_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 3) return 0;
    int budget = 1 + data[0] % 50;
    std::string text(reinterpret_cast<const char *>(data + 3), size - 3);
    text.resize(std::char_traits<char>::length(text.c_str()));

    Script *script = tm_script_from_source(text.c_str());
    if (script && tm_get_errcount(script) == 0) {
        tm_set_output_handler(script, discard);
        tm_set_input_handler(script, end_of_input);
        tm_set_step_limit(script, 200000);
        tm_set_time_limit(script, 100);
        tm_set_memory_limit(script, 64 << 20);
        Host host(script, data[1] | data[2] << 8);
        auto started = std::chrono::steady_clock::now();
        for (int slice = 0; slice < MaxSlices && std::chrono::steady_clock::now() - started < MaxTime; slice++) {
            tm_set_threshold(script, budget);
            Value result = tm_script_exec(script);
            if (result.type != TM_SUSPENDED) {
                release(result);
                break;
            }
            host.disturb();
        }
    }
    tm_script_free(script);
    return 0;
}

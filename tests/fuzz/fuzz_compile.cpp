// Feeds arbitrary text to the compiler and runs what compiles: nothing may
// crash, leak or read out of bounds, whatever the bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tamsel.h"

namespace {

void discard(const char *) {}
void end_of_input(char **line) { *line = nullptr; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // The text ends at its first NUL, as any C string does.
    std::string text(reinterpret_cast<const char *>(data), size);
    text.resize(std::char_traits<char>::length(text.c_str()));
    Script *script = tm_script_from_source(text.c_str());
    if (script && tm_get_errcount(script) == 0) {
        tm_set_output_handler(script, discard);
        tm_set_input_handler(script, end_of_input);
        // The hard limits end every run, wherever it spends its time.
        tm_set_step_limit(script, 200000);
        tm_set_time_limit(script, 200);
        tm_set_memory_limit(script, 64 << 20);
        // A few slices of a bounded budget, so every run ends.
        for (int slice = 0; slice < 4; slice++) {
            tm_set_threshold(script, 5000);
            Value result = tm_script_exec(script);
            if (result.type != TM_SUSPENDED) break;
        }
    }
    tm_script_free(script);
    return 0;
}

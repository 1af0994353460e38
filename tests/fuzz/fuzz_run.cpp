// Runs arbitrary text with every built-in reachable, under the hard limits.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tamsel.h"

namespace {

void discard(const char *) {}
// A null line is the only answer to a script that asks for input, so no run waits for a terminal.
void end_of_input(char **line) { *line = nullptr; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string text(reinterpret_cast<const char *>(data), size);
    text.resize(std::char_traits<char>::length(text.c_str()));
    Script *script = tm_script_from_source(text.c_str());
    if (script && tm_get_errcount(script) == 0) {
        tm_set_output_handler(script, discard);
        tm_set_input_handler(script, end_of_input);
        tm_set_step_limit(script, 200000);
        tm_set_time_limit(script, 200);
        tm_set_memory_limit(script, 64 << 20);
        // One slice is all the top level gets: a run still suspended after it is not resumed.
        tm_set_threshold(script, 20000);
        tm_script_exec(script);
        Value result;
        // Called however the top level ended, and whether or not the text defines f.
        tm_call_by_name(script, "f", nullptr, 0, &result);
        if (result.type == TM_STRING) tm_free(result.payload.text);
    }
    tm_script_free(script);
    return 0;
}

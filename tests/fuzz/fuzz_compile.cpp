// Feeds arbitrary text to the compiler: nothing may crash, leak or read out
// of bounds, whatever the bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tamsel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // The text ends at its first NUL, as any C string does.
    std::string text(reinterpret_cast<const char *>(data), size);
    Script *script = tm_script_from_source(text.c_str());
    tm_script_free(script);
    return 0;
}

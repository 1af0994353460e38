// The tamsel command: compiles a script file, runs it, prints its messages.
//
//   tamsel [--threshold N] FILE
//
// Exit status: 0 when the script ran cleanly, 1 when it failed to compile,
// 2 when the run recorded an error (counted or raised), 3 for a usage or
// file error.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tamsel.h"

namespace {

bool read_file(const char *path, std::string &text) {
    FILE *file = std::strcmp(path, "-") == 0 ? stdin : std::fopen(path, "rb");
    if (!file) return false;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
    if (file != stdin) std::fclose(file);
    return true;
}

void print_messages(Script *script, int from) {
    std::fflush(stdout);
    for (int i = from; i < tm_get_msgcount(script); i++) std::fprintf(stderr, "%s\n", tm_get_msg(script, i));
    std::fflush(stderr);
}

bool failed_since(Script *script, int from, int errors_before) {
    if (tm_get_errcount(script) > errors_before) return true;
    for (int i = from; i < tm_get_msgcount(script); i++)
        if (std::strstr(tm_get_msg(script, i), "Exception raised: ")) return true;
    return false;
}

int usage() {
    std::fprintf(stderr, "usage: tamsel [--threshold N] FILE\n");
    return 3;
}

}  // namespace

int main(int argc, char **argv) {
    int threshold = 0;
    const char *path = nullptr;
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--threshold") == 0 && i + 1 < argc) {
            threshold = std::atoi(argv[++i]);
            if (threshold <= 0) return usage();
        } else if (!path) {
            path = argv[i];
        } else {
            return usage();
        }
    }
    if (!path) return usage();
    std::string text;
    if (!read_file(path, text)) {
        std::fprintf(stderr, "tamsel: cannot read %s\n", path);
        return 3;
    }
    if (text.find('\0') != std::string::npos) text.resize(text.find('\0'));
    Script *script = tm_script_from_source(text.c_str());
    if (!script) {
        std::fprintf(stderr, "tamsel: out of memory\n");
        return 3;
    }
    if (tm_get_errcount(script) > 0) {
        print_messages(script, 0);
        tm_script_free(script);
        return 1;
    }
    int messages_before = tm_get_msgcount(script);
    int errors_before = tm_get_errcount(script);
    Value result;
    do {
        if (threshold > 0) tm_set_threshold(script, threshold);
        result = tm_script_exec(script);
    } while (result.type == TM_SUSPENDED);
    if (result.type == TM_STRING) tm_free(result.payload.text);
    std::fflush(stdout);
    print_messages(script, 0);
    int status = failed_since(script, messages_before, errors_before) ? 2 : 0;
    tm_script_free(script);
    return status;
}

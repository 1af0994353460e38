// The tamsel command: runs a script from a file, from the command line or
// from standard input, or reads statements at an interactive prompt.
//
//   tamsel [OPTIONS] [FILE | -e TEXT | -] [ARGS...]
//
// Messages go to standard error as NAME:LINE: TEXT, where NAME is the file
// as given, "(command line)" for -e, "(standard input)" for -.  Exit status:
// 0 when the script ran cleanly, 1 when it failed to compile, 2 when the run
// failed (an error counted or raised), 3 for a usage or file error.
#include <cstdio>
#include <string>

#include <unistd.h>

#include "cli/messages.h"
#include "cli/options.h"
#include "cli/prompt.h"
#include "cli/source.h"
#include "tamsel.h"

namespace {

constexpr int StatusCompileError = 1;
constexpr int StatusRunError = 2;
constexpr int StatusUsage = 3;

int fail(const std::string &text) {
    std::fprintf(stderr, "tamsel: %s\n", text.c_str());
    return StatusUsage;
}

// The script's arguments as its global array ARGS.
void give_arguments(Script *script, const Options &options) {
    ScriptObject *args = tm_construct_array(script);
    for (size_t i = 0; i < options.args.size(); i++) {
        Value text{};
        tm_write_str(options.args[i], &text);
        tm_set_array_elem(script, args, text, static_cast<int>(i));
        tm_free(text.payload.text);  // the array keeps a copy
    }
    Value array{};
    array.type = TM_OBJECT;
    array.payload.object = args;
    // Like the built-in globals, ARGS is left out of for-in.
    tm_set_property_flag(tm_add_global_property(script, "ARGS", array), TM_DONTENUM);
}

int run_script(const std::string &text, const char *name, const Options &options) {
    Script *script = tm_script_from_source_named(text.c_str(), name);
    if (!script) return fail("out of memory");
    if (tm_get_errcount(script) > 0) {
        show_messages(script, 0, name);
        tm_script_free(script);
        return StatusCompileError;
    }
    give_arguments(script, options);
    apply_limits(script, options);
    Value result;
    do {
        if (options.threshold > 0) tm_set_threshold(script, options.threshold);
        result = tm_script_exec(script);
    } while (result.type == TM_SUSPENDED);
    if (result.type == TM_STRING) tm_free(result.payload.text);
    show_messages(script, 0, name);
    // An eval text that failed to compile counts, though the run went on.
    int status = tm_has_failed(script) || tm_get_errcount(script) > 0 ? StatusRunError : 0;
    tm_script_free(script);
    return status;
}

}  // namespace

int main(int argc, char **argv) {
    Options options;
    std::string error;
    if (!parse_options(argc, argv, options, error)) {
        std::fprintf(stderr, "tamsel: %s\n%s(tamsel --help tells more)\n", error.c_str(), usage_line().c_str());
        return StatusUsage;
    }
    if (options.help) {
        std::fputs(usage_text().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("tamsel %s\n", tm_version());
        return 0;
    }

    std::string text;
    const char *name;
    if (options.eval_text) {
        text = options.eval_text;
        name = "(command line)";
    } else if (options.file && std::string(options.file) != "-") {
        name = options.file;
        if (!read_script_file(name, text, error)) return fail(std::string(name) + ": " + error);
    } else if (!options.file && isatty(STDIN_FILENO)) {
        return run_prompt(options);
    } else {
        name = "(standard input)";
        if (!read_standard_input(text, error)) return fail(std::string("-: ") + error);
    }
    prepare_source(text);
    return run_script(text, name, options);
}

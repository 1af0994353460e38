#include "cli/prompt.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <dlfcn.h>
#include <editline/readline.h>

#include "cli/messages.h"
#include "tamsel.h"

namespace {

const char PromptName[] = "(prompt)";

// Line editing and history come from libedit, loaded when the prompt starts:
// a command that runs a script never maps it.  Where it cannot be loaded,
// lines are read as they come.
class LineReader {
public:
    LineReader() {
        for (const char *name : {"libedit.so.2", "libedit.so.0", "libedit.so"}) {
            library_ = dlopen(name, RTLD_NOW | RTLD_LOCAL);
            if (library_) break;
        }
        if (!library_) return;
        read_ = reinterpret_cast<decltype(&readline)>(dlsym(library_, "readline"));
        remember_ = reinterpret_cast<decltype(&add_history)>(dlsym(library_, "add_history"));
    }
    // The library stays loaded: what it keeps (its history, its terminal
    // state) lives on with the process, as it would had it been linked.
    LineReader(const LineReader &) = delete;
    LineReader &operator=(const LineReader &) = delete;

    // The next line without its line break, on the C heap; null at the end of input.
    char *read(const char *prompt) {
        if (read_ && remember_) {
            char *line = read_(prompt);
            if (line && line[0]) remember_(line);
            return line;
        }
        std::fputs(prompt, stdout);
        std::fflush(stdout);
        char *line = nullptr;
        size_t capacity = 0;
        ssize_t length = getline(&line, &capacity, stdin);
        if (length < 0) {
            std::free(line);
            return nullptr;
        }
        if (length > 0 && line[length - 1] == '\n') line[length - 1] = '\0';
        return line;
    }

private:
    void *library_ = nullptr;
    decltype(&readline) read_ = nullptr;
    decltype(&add_history) remember_ = nullptr;
};

// Whether the last text printed ended its line: the prompt starts on a
// line of its own.  (The command runs one Script on one thread.)
bool output_at_line_start = true;

void write_output(const char *text) {
    size_t length = std::strlen(text);
    if (length == 0) return;
    std::fwrite(text, 1, length, stdout);
    output_at_line_start = text[length - 1] == '\n';
}

// True when `text` stops in the middle of a statement (a syntax error at
// the end of the input, an open comment), so that the next line goes on
// with it.  Compiled in a Script of its own, which nothing runs.
bool is_unfinished(const std::string &text, Script **probe) {
    *probe = tm_script_from_source(text.c_str());
    int count = tm_get_msgcount(*probe);
    if (tm_get_errcount(*probe) == 0 || count == 0) return false;
    std::string last = tm_get_msg(*probe, count - 1);
    auto ends_with = [&](const char *tail) {
        size_t n = std::strlen(tail);
        return last.size() >= n && last.compare(last.size() - n, n, tail) == 0;
    };
    return ends_with("syntax error end of input") || ends_with("End Of File in comment encountered");
}

// Runs one complete text; false when it asked to leave (`exit`).
bool run_text(Script *script, const std::string &text) {
    Value result = tm_eval(script, text.c_str());
    if (result.type == TM_STRING) tm_free(result.payload.text);
    if (!output_at_line_start) write_output("\n");
    show_messages(script, 0, PromptName);
    tm_clear_messages(script);
    // A failed line does not end the session.
    if (tm_has_failed(script)) tm_clear_error(script);
    return !tm_has_exited(script);
}

}  // namespace

int run_prompt(const Options &options) {
    Script *script = tm_script_from_source_named("", PromptName);
    if (!script) {
        std::fprintf(stderr, "tamsel: out of memory\n");
        return 3;
    }
    // The limits hold for each line's run.
    apply_limits(script, options);
    tm_set_output_handler(script, write_output);
    std::printf("tamsel %s: statements end with ';'.  exit; or Ctrl-D leaves.\n", tm_version());
    LineReader reader;
    std::string pending;
    for (;;) {
        char *line = reader.read(pending.empty() ? "> " : ">> ");
        if (!line) {
            std::printf("\n");
            break;
        }
        pending += line;
        pending += '\n';
        std::free(line);
        Script *probe = nullptr;
        if (is_unfinished(pending, &probe)) {
            tm_script_free(probe);
            continue;
        }
        bool go_on = true;
        if (tm_get_errcount(probe) > 0) {
            // A text that does not compile is shown, not run.
            show_messages(probe, 0, PromptName);
        } else {
            go_on = run_text(script, pending);
        }
        tm_script_free(probe);
        pending.clear();
        if (!go_on) break;
    }
    tm_script_free(script);
    return 0;
}

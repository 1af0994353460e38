// The parser's entry: runs the generated LALR(1) parser over the Script's
// input and leaves the compiler where it found it, whatever the outcome.
#include "compiler/codegen.h"
#include "compiler/compiler.h"
#include "compiler/line_recording.h"
#include "grammar.tab.h"
#include "vm/vm.h"

int parse(Script *s) {
    // The compiler looks names up along the scope chain: text compiled while
    // a run is in progress sees the running call's activation.
    if (s->native_depth > 0) make_activation_of_running_call(s);
    ParseEntry entry{s->frame_top, s->scope_chain, s->function_depth, s->loop_depth, {}, line_table_depth(s)};
    ParseEntry *outer = s->parse_entry;
    s->parse_entry = &entry;
    // Messages of the text being compiled carry its own lines, also when
    // it compiles while a run is in progress (eval, Function).
    const Run *running = s->running;
    s->running = nullptr;
    s->phrase_line = s->line;
    int result;
    try {
        result = yyparse(s);
    } catch (...) {
        unwind_to_entry(s);
        s->parse_entry = outer;
        s->running = running;
        throw;
    }
    // An aborted parse leaves function bodies and scopes open.
    unwind_to_entry(s);
    s->parse_entry = outer;
    s->running = running;
    return result;
}

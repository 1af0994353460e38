// The parser's entry: runs the generated LALR(1) parser over the Script's
// input and leaves the compiler where it found it, whatever the outcome.
#include "compiler/codegen.h"
#include "compiler/compiler.h"
#include "grammar.tab.h"

int parse(Script *s) {
    ParseEntry entry{s->frame_top, s->scope_chain, s->function_depth, s->loop_depth, {}};
    ParseEntry *outer = s->parse_entry;
    s->parse_entry = &entry;
    int result;
    try {
        result = yyparse(s);
    } catch (...) {
        unwind_to_entry(s);
        s->parse_entry = outer;
        throw;
    }
    // An aborted parse leaves function bodies and scopes open.
    unwind_to_entry(s);
    s->parse_entry = outer;
    return result;
}

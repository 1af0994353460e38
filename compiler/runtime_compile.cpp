/*
 * Compiles eval texts and Function bodies into the Script's current code array, which the caller
 * has already swapped in. Both paths parse, emit END and then close the line table, in that order,
 * even after a failed parse. Errors are left for the caller to find in error_count.
 */
#include "compiler/runtime_compile.h"

#include <string>

#include "compiler/codegen.h"
#include "compiler/compiler.h"
#include "compiler/line_recording.h"
#include "compiler/pools.h"
#include "object/object.h"

namespace {

// Longest parameter name the Function constructor accepts.
constexpr size_t MaxParameterPiece = 255;

bool is_name_start(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$'; }
bool is_name_char(char c) { return is_name_start(c) || (c >= '0' && c <= '9'); }

// Binds each comma-separated name of `list` as the next parameter.
void bind_parameter_list(Script *s, const char *list, int &position) {
    // Positions run on across lists: "a,b" then "c" bind 1, 2 and 3. An empty list binds nothing,
    // but the empty piece in "a,,b" is an error and uses up no position.
    const char *piece = list;
    while (*piece) {
        const char *comma = std::strchr(piece, ',');
        size_t length = comma ? static_cast<size_t>(comma - piece) : std::strlen(piece);
        std::string name(piece, length);
        if (length <= MaxParameterPiece && is_parameter_name(name.c_str())) {
            emit_op(s, BIND_PARAM, position++, intern_name_index(s, name.c_str()));
        } else {
            if (length > MaxParameterPiece) name.resize(MaxParameterPiece);
            script_error(s, "invalid parameter name in Function object definition: ", name.c_str());
        }
        if (!comma) break;
        piece = comma + 1;  // a comma at the very end ends the list
    }
}

}  // namespace

bool is_parameter_name(const char *text) {
    if (!text || !is_name_start(text[0])) return false;
    for (const char *c = text; *c; c++)
        if (!is_name_char(*c)) return false;
    return true;
}

// Stops at the outermost scope even if `scope` is null or not in the chain, so one scope remains.
void pop_compile_scopes_to(Script *s, ScopeNode *scope) {
    while (s->scope_chain && s->scope_chain != scope && s->scope_chain->next) pop_compile_scope(s);
}

void compile_eval_text(Script *s) {
    parse(s);
    emit_word(END, s);
    close_line_table(s);
}

void compile_function_text(Script *s, const char *const *parameter_lists, int list_count) {
    s->function_depth++;
    emit_op(s, PUSH_SCOPE);
    push_compile_scope(s);
    int position = 1;
    for (int i = 0; i < list_count; i++) bind_parameter_list(s, parameter_lists[i], position);
    // An aborted parse unwinds to its own entry state, so the scope pushed above is still there to
    // pop.
    parse(s);
    emit_op(s, POP_SCOPE);
    pop_compile_scope(s);
    // Ends a body that runs off its end without a return statement.
    emit_op(s, RETURN);
    s->function_depth--;
    emit_word(END, s);
    close_line_table(s);
}

/*
 * Writes instruction words into the Script's current code array and keeps the compile-time scopes
 * and the loop and function depths in step with them. A jump whose target is not yet known is
 * emitted as a two-word hole, and the end_ function of the construct patches it. begin_function
 * saves the enclosing array in a frame and switches to a new one; finish_function switches back
 * and keeps the function object in a hidden global, which the code reaches by name. When a
 * compilation is abandoned, unwind_to_entry returns all this to the state its ParseEntry recorded.
 */
#include "compiler/codegen.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "object/factory.h"
#include "compiler/compiler.h"
#include "compiler/line_recording.h"
#include "compiler/pools.h"
#include "object/object.h"

namespace {

constexpr int BodyCapacity = 200;

ParseEntry *entry_of(Script *s) { return s->parse_entry; }

// The shared tail of every loop.
void end_loop(Script *s) {
    emit_op(s, LOOP_END);
    s->loop_depth--;
}

// Closes the scope that begin_for_loop opened.
void end_for_scope(Script *s) {
    pop_compile_scope(s);
    emit_op(s, POP_SCOPE);
}

// A name for a hidden global that no global property has yet: `base`, or
// `base` with a counter when it is taken.
int unique_hidden_name(Script *s, const char *base) {
    char name[128];
    std::snprintf(name, sizeof name, "%s", base);
    // Tries `base`, then base_1, base_2 and so on. Emitted code finds the held object by this name
    // alone, so two objects must not share one.
    for (int n = 1; FindOwnProperty(name, &s->global_record.object); n++)
        std::snprintf(name, sizeof name, "%s_%d", base, n);
    return intern_name_index(s, name);
}

// Keeps `object` under a hidden global name: the property holds its one
// count and can be neither overwritten nor deleted.
void hold_in_hidden_global(Script *s, int name_index, ScriptObject *object) {
    PrependProperty(s, s->name_pool[name_index], object_value(object), ReadOnly | DontDelete, &s->global_record.object);
    RetainObject(s, object);
}

// Closes the body being compiled, returns to the enclosing code array and
// makes the function object, held by a hidden global.  `hole` (when >= 0)
// is the body's first four words, bound to `bound_name`.
int finish_function(Script *s, int parameter_count, int hole, const char *bound_name, ScriptObject **function) {
    // A body that runs off its end leaves the scope that open_function_scope entered and then
    // returns.
    emit_op(s, POP_SCOPE);
    emit_op(s, RETURN);
    emit_op(s, END);
    close_line_table(s);
    pop_compile_scope(s);

    CodeFrame &frame = s->frames[s->frame_top];
    int32_t *body = s->code;
    char base[96];
    // The name mixes the enclosing code's length, the body's address and length and a random
    // number; unique_hidden_name settles any clash that remains.
    std::snprintf(base, sizeof base, "#%d%" PRIxPTR "%d%d", frame.saved_length, reinterpret_cast<uintptr_t>(body),
                  s->code_length, next_random(s->random));
    int hidden = unique_hidden_name(s, base);
    if (hole >= 0) {
        // Words 0 and 1 of the hole push the function's hidden global, and words 2 and 3 define
        // `bound_name` from it, so the body can call itself. This has to come before the enclosing
        // array is restored, because patch_hole writes to s->code.
        patch_hole(s, hole, PUSH_NAME, hidden);
        patch_hole(s, hole + 2, DEFINE_VAR, intern_name_index(s, bound_name));
    }

    s->code = frame.saved_code;
    s->code_length = frame.saved_length;
    s->code_capacity = frame.saved_capacity;
    s->frame_top--;
    s->function_depth--;
    // begin_function set the loop depth to 0 for the body; the enclosing depth comes back here, so
    // that a break after the function still counts the loops around it.
    if (ParseEntry *entry = entry_of(s); entry && !entry->functions.empty()) {
        s->loop_depth = entry->functions.back().enclosing_loop_depth;
        entry->functions.pop_back();
    }

    *function = MakeFunctionObject(s, parameter_count, code_value(body));
    hold_in_hidden_global(s, hidden, *function);
    return hidden;
}

}  // namespace

// Returns the index of the opcode. The line is noted once for an instruction, ahead of its first
// word, and not again for operands.
int emit_op(Script *s, Opcode op) {
    note_instruction_line(s);
    return emit_word(op, s);
}

int emit_op(Script *s, Opcode op, int32_t operand) {
    note_instruction_line(s);
    int at = emit_word(op, s);
    emit_word(operand, s);
    return at;
}

int emit_op(Script *s, Opcode op, int32_t first, int32_t second) {
    note_instruction_line(s);
    int at = emit_word(op, s);
    emit_word(first, s);
    emit_word(second, s);
    return at;
}

// Reserves an opcode and one operand, so just a two-word instruction can fill it. Patching moves
// no code, and positions taken after the hole stay valid.
int emit_hole(Script *s) {
    note_instruction_line(s);
    int at = emit_word(PLACEHOLDER, s);
    emit_word(PLACEHOLDER, s);
    return at;
}

// `hole` is an index into the array being compiled now, so a hole must be patched before
// finish_function leaves the body that contains it.
void patch_hole(Script *s, int hole, Opcode op, int32_t target) {
    s->code[hole] = op;
    s->code[hole + 1] = target;
}

void push_compile_scope(Script *s) { PushScope(s); }

void pop_compile_scope(Script *s) {
    // PopScope answers null or the text of a refusal, which becomes a message of the script.
    if (const char *refused = PopScope(s)) script_add_message(s, refused);
}

Property *find_in_innermost_scope(Script *s, const char *name) {
    return s->scope_chain ? FindProperty(name, s->scope_chain->object) : nullptr;
}

// Goes from the innermost scope outwards and takes the first match, so an inner name hides an
// outer one.
Property *find_in_scopes(Script *s, const char *name) {
    for (ScopeNode *node = s->scope_chain; node; node = node->next)
        if (Property *p = FindProperty(name, node->object)) return p;
    return nullptr;
}

// Adds a property without looking for one of the same name, so the callers look first. With no
// scope on the chain, the name goes to the global object.
Property *declare_name(Script *s, const char *name, ValueType type) {
    // Text compiled while a run is in a block (an eval) declares into the
    // block's scope, which is made now if the run has not made it yet.
    ScriptObject *scope = s->scope_chain ? ScopeObject(s, s->scope_chain) : &s->global_record.object;
    return PrependProperty(s, intern_name(s, name), make_value(type), 0, scope);
}

void check_return(Script *s, const char *keyword) {
    if (s->function_depth == 0) script_error(s, keyword, " used outside of definition");
}

// A switch raises loop_depth as well, so break is accepted there. A function body starts again at
// 0, which refuses a break meant for a loop outside the function.
void check_loop(Script *s, const char *keyword) {
    if (s->loop_depth == 0) script_error(s, keyword, " used outside of loop/switch body");
}

// An unknown name is declared on first use, without a message, so later lookups find it.
int emit_identifier(Script *s, const char *name) {
    if (!find_in_scopes(s, name)) declare_name(s, name, ValueType::Null);
    return emit_op(s, PUSH_NAME, intern_name_index(s, name));
}

// Only the innermost scope is searched: a variable named like one further out is a new variable
// and draws no warning.
int emit_var_declaration(Script *s, const char *name, Opcode op) {
    if (find_in_innermost_scope(s, name)) script_add_message(s, "warning: identifier redeclared", name);
    else declare_name(s, name, ValueType::Undefined);
    return emit_op(s, op, intern_name_index(s, name));
}

void declare_catch_name(Script *s, const char *name) {
    if (!find_in_innermost_scope(s, name)) declare_name(s, name, ValueType::Undefined);
}

int emit_break(Script *s, int number_index) {
    check_loop(s, "break");
    // A negative index means that no count was written, and the pooled number 1 stands in. A
    // written count below 1, as in `break 0`, is reported as an error.
    int levels = number_index >= 0 ? number_index : intern_number(s, 1);
    int at = emit_op(s, PUSH_NUMBER, levels);
    emit_op(s, BREAK);
    if (s->number_pool[levels] < 1) script_error(s, "invalid break constant");
    return at;
}

int begin_loop(Script *s) {
    s->loop_depth++;
    return emit_op(s, LOOP_START);
}

int begin_for_loop(Script *s) {
    s->loop_depth++;
    // The scope is entered before LOOP_START, so it lasts for the whole loop and not for one pass;
    // end_for_loop and end_for_in_loop leave it after LOOP_END.
    push_compile_scope(s);
    int at = emit_op(s, PUSH_SCOPE);
    emit_op(s, LOOP_START);
    return at;
}

int end_while_loop(Script *s, const WhileLoop &loop) {
    patch_hole(s, loop.condition_hole, JUMP_IF_FALSE, loop.end);
    patch_hole(s, loop.body_done_hole, JUMP, loop.condition);
    end_loop(s);
    return loop.start;
}

int end_do_while_loop(Script *s, const DoWhileLoop &loop) {
    // One hole is enough: a true condition goes back to the body, and a false one falls through to
    // LOOP_END.
    patch_hole(s, loop.condition_hole, JUMP_IF_TRUE, loop.body);
    end_loop(s);
    return loop.start;
}

int end_for_loop(Script *s, const ForLoop &loop) {
    // The update has its own way in and out, because control takes the parts in another order than
    // a straight run would. A true condition jumps past the update to the body, the body's end
    // jumps to the update, and the update jumps to the condition.
    patch_hole(s, loop.condition_hole, JUMP_IF_FALSE, loop.end);
    patch_hole(s, loop.skip_update_hole, JUMP, loop.body);
    patch_hole(s, loop.update_done_hole, JUMP, loop.condition);
    patch_hole(s, loop.body_done_hole, JUMP, loop.update);
    end_loop(s);
    end_for_scope(s);
    return loop.start;
}

int end_for_in_loop(Script *s, const ForInLoop &loop) {
    // FOR_IN_NEXT carries the way out of the loop as its operand, and the body's end jumps back to
    // loop.target for another pass.
    patch_hole(s, loop.next_hole, FOR_IN_NEXT, loop.end);
    patch_hole(s, loop.body_done_hole, JUMP, loop.target);
    end_loop(s);
    end_for_scope(s);
    return loop.start;
}

int end_if(Script *s, const IfStatement &statement) {
    patch_hole(s, statement.condition_hole, JUMP_IF_FALSE, statement.end);
    return statement.start;
}

int end_if_else(Script *s, const IfElseStatement &statement) {
    // A false condition goes to the else part; the then part ends with a jump over it.
    patch_hole(s, statement.condition_hole, JUMP_IF_FALSE, statement.otherwise);
    patch_hole(s, statement.then_done_hole, JUMP, statement.end);
    return statement.start;
}

int begin_switch(Script *s) {
    s->loop_depth++;
    return emit_op(s, SWITCH_START);
}

// The POP drops the discriminant when the clauses run to their end; a break
// or continue that leaves the switch drops it itself.
int end_switch(Script *s, int start) {
    emit_op(s, POP);
    emit_op(s, SWITCH_END);
    s->loop_depth--;
    return start;
}

int end_case(Script *s, const SwitchCase &clause) {
    // The test carries the position of the following clause, which is known only once this clause
    // has been compiled.
    patch_hole(s, clause.test_hole, CASE_TEST, clause.next);
    return clause.start;
}

// Only a binding of a scope object itself is taken over; a name met only
// on a prototype gets a new binding, so no prototype changes at compile time.
Property *function_name(Script *s, const char *name) {
    for (ScopeNode *node = s->scope_chain; node; node = node->next)
        if (Property *p = FindOwnProperty(name, node->object); p && !(p->flags & Internal)) return p;
    // Number is a temporary type: begin_function changes the binding to PendingFunction.
    return declare_name(s, name, ValueType::Number);
}

void begin_function(Script *s, Property *name) {
    if (name) {
        // A borrowed value (NotOwned) belongs to a hidden global and must not be released here.
        // The flag is cleared with it, and end_function_declaration sets it again for the new
        // function.
        if (!(name->flags & NotOwned)) ReleaseValue(s, name->value);
        name->value = make_value(ValueType::PendingFunction);
        name->flags &= ~NotOwned;
    }
    int32_t *body = static_cast<int32_t *>(std::calloc(BodyCapacity, sizeof(int32_t)));
    if (!body) throw std::bad_alloc();
    // frame_top is the index of the last frame in use: with a capacity of 8, a top of 7 doubles
    // the stack to 16. realloc may move the frames, so the reference to the new one is taken
    // afterwards.
    if (s->frame_top + 1 >= s->frame_capacity) {
        int capacity = s->frame_capacity * 2;
        CodeFrame *frames = static_cast<CodeFrame *>(std::realloc(s->frames, sizeof(CodeFrame) * capacity));
        if (!frames) {
            std::free(body);
            throw std::bad_alloc();
        }
        s->frames = frames;
        s->frame_capacity = capacity;
    }
    CodeFrame &frame = s->frames[++s->frame_top];
    frame = CodeFrame{};
    frame.return_pc = -1;
    frame.saved_length = s->code_length;
    frame.saved_capacity = s->code_capacity;
    frame.saved_code = s->code;
    frame.saved_scope = s->scope_chain;
    s->code = body;
    s->code_length = 0;
    s->code_capacity = BodyCapacity;
    open_line_table(s);
    s->function_depth++;
    // The loop depth is saved before it is cleared, for finish_function to restore.
    if (ParseEntry *entry = entry_of(s)) entry->functions.push_back({name, s->loop_depth});
    s->loop_depth = 0;
}

// Call this after begin_function, so that PUSH_SCOPE lands in the body; finish_function closes
// both the run-time and the compile-time scope.
void open_function_scope(Script *s) {
    emit_op(s, PUSH_SCOPE);
    push_compile_scope(s);
}

void bind_parameter(Script *s, int position, const char *name) {
    if (!find_in_scopes(s, name)) declare_name(s, name, ValueType::Undefined);
    emit_op(s, BIND_PARAM, position, intern_name_index(s, name));
}

void end_function_declaration(Script *s, Property *name, int parameter_count, int hole) {
    ScriptObject *function;
    int hidden = finish_function(s, parameter_count, hole, name->name, &function);
    // The binding borrows the object: the hidden global owns it.
    name->value = object_value(function);
    name->flags |= NotOwned;
    // These words go to the enclosing array, which finish_function has restored, so the
    // declaration also defines the name when the run reaches it.
    emit_op(s, PUSH_NAME, hidden);
    emit_op(s, DEREF);
    emit_op(s, DEFINE_VAR, intern_name_index(s, name->name));
}

int end_function_expression(Script *s, const char *name, int parameter_count, int hole) {
    ScriptObject *function;
    // A function without a name has nothing to bind, so -1 keeps finish_function from patching.
    int hidden = finish_function(s, parameter_count, name ? hole : -1, name, &function);
    int at = emit_op(s, PUSH_NAME, hidden);
    emit_op(s, DEREF);
    return at;
}

int emit_regex_literal(Script *s, char *body, const char *flags) {
    s->regex_allowed = 0;
    // `body` must be heap text, since it is freed below when there is no constructor. The flags
    // are copied, and the caller keeps its own.
    Value args[2] = {string_value(body), string_value(StrDup(flags))};
    Value regex = null_value();
    // A constructor that raises (a bad pattern) makes this a compile error.
    int flagged = s->error_flag;
    // An earlier error is set aside so that the flag tells whether this constructor raised; it is
    // merged back after the count.
    s->error_flag = 0;
    if (s->make_regexp) {
        s->make_regexp(&regex, s, null_value(), args, 2);
    } else {
        std::free(args[0].payload.text);
        std::free(args[1].payload.text);
    }
    if (s->error_flag) s->error_count++;
    s->error_flag |= flagged;
    if (s->error_flag) BringCheckForward(s);

    if (!is(regex, ValueType::Object)) {
        ReleaseValue(s, regex);
        // A null takes the place of the missing regex, so the expression still pushes one value.
        return emit_op(s, PUSH_NULL);
    }
    char base[96];
    std::snprintf(base, sizeof base, "#%d%" PRIxPTR, s->code_length, reinterpret_cast<uintptr_t>(regex.payload.object));
    int hidden = unique_hidden_name(s, base);
    // The regex is built once, at compile time, and the emitted code looks up that same object
    // whenever the literal is reached.
    Property *holder = PrependProperty(s, s->name_pool[hidden], null_value(), 0, &s->global_record.object);
    StoreValue(s, holder, regex);
    int at = emit_op(s, PUSH_NAME, hidden);
    emit_op(s, DEREF);
    return at;
}

void compiler_unwind(Script *s, int frame_depth, ScopeNode *scope, int function_depth, int loop_depth) {
    while (s->frame_top > frame_depth && s->frame_top >= 0) {
        CodeFrame &frame = s->frames[s->frame_top];
        // An abandoned body has no function object yet to own it, so it is freed here; top_code is
        // left alone.
        if (s->code != s->top_code) std::free(s->code);
        s->code = frame.saved_code;
        s->code_length = frame.saved_length;
        s->code_capacity = frame.saved_capacity;
        s->frame_top--;
    }
    while (s->scope_chain && s->scope_chain != scope && s->scope_chain->next) pop_compile_scope(s);
    s->function_depth = function_depth;
    s->loop_depth = loop_depth;
    s->regex_allowed = 0;
}

void unwind_to_entry(Script *s) {
    ParseEntry *entry = entry_of(s);
    // Without an entry there is no recorded state to return to. Otherwise the pending names are
    // reset first, before compiler_unwind pops the scopes that may hold them.
    if (!entry) return;
    // Names of abandoned declarations are no longer pending functions.
    for (const FunctionCompile &f : entry->functions)
        if (f.name && is(f.name->value, ValueType::PendingFunction)) f.name->value = null_value();
    entry->functions.clear();
    drop_line_tables(s, entry->line_depth);
    compiler_unwind(s, entry->frame_depth, entry->scope, entry->function_depth, entry->loop_depth);
}

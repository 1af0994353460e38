// The Script record's life: setup, compilation, running, teardown, and the
// exported functions that drive it.
#include "api/script.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <sys/stat.h>

#include "builtins/builtins.h"
#include "compiler/compiler.h"
#include "compiler/line_recording.h"
#include "compiler/pools.h"
#include "object/object.h"
#include "platform/fault.h"
#include "vm/machine.h"
#include "vm/vm.h"

namespace {

template <class T>
T *alloc_zeroed(size_t count) {
    T *p = static_cast<T *>(std::calloc(count, sizeof(T)));
    if (!p) throw std::bad_alloc();
    return p;
}

template <class T>
void pool_init(RecordPool<T> &pool, int capacity) {
    pool.items = alloc_zeroed<T *>(capacity);
    pool.count = 0;
    pool.capacity = capacity;
}

Script *new_script() {
    Script *s = static_cast<Script *>(std::calloc(1, sizeof(Script)));
    if (!s) return nullptr;
    if (!run_guarded([&] { script_setup(s); })) {
        script_destroy(s);
        return nullptr;
    }
    return s;
}

// An interface call that may run the script.  A tm_script_free made during
// it (by a host function or a handler) waits until the outermost such call
// returns, and then frees the Script.
class InterfaceCall {
public:
    explicit InterfaceCall(Script *s) : s_(s) { ++s_->interface_depth; }
    ~InterfaceCall() {
        if (--s_->interface_depth == 0 && s_->free_requested) run_guarded([&] { script_destroy(s_); });
    }
    InterfaceCall(const InterfaceCall &) = delete;
    InterfaceCall &operator=(const InterfaceCall &) = delete;

private:
    Script *s_;
};

// Between the slices of a suspended run the scope chain is the suspended
// run's: a call by name or an eval from the host runs on the global scope
// instead, and the suspended chain is put back afterwards.
class HostEntryScope {
public:
    explicit HostEntryScope(Script *s) : s_(s) {
        if (s->native_depth > 0 || !s->suspended_code) return;
        saved_ = s->scope_chain;
        s->scope_chain = global_scope_node(s);
        s->chain_epoch++;
    }
    ~HostEntryScope() {
        if (!saved_) return;
        s_->scope_chain = saved_;
        s_->chain_epoch++;
    }
    HostEntryScope(const HostEntryScope &) = delete;
    HostEntryScope &operator=(const HostEntryScope &) = delete;

private:
    Script *s_;
    ScopeNode *saved_ = nullptr;
};

// Compiles the Script's input and closes the top-level code with END.
void compile(Script *s) {
    int frame_depth = s->frame_top;
    ScopeNode *scope = s->scope_chain;
    int line_depth = line_table_depth(s);
    run_guarded([&] { open_line_table(s); });
    if (!run_guarded([&] { parse(s); })) {
        run_guarded([&] { compiler_unwind(s, frame_depth, scope, 0, 0); });
        script_error(s, "Exception Raised while parsing");
    }
    run_guarded([&] {
        drop_line_tables(s, line_depth + 1);
        emit_word(1, s);
        close_line_table(s);
    });
    if (s->error_count > 0) {
        s->error_flag = s->compile_failed = 1;
        BringCheckForward(s);
    }
}

Script *from_text(const char *text, const char *name) {
    if (!text) return nullptr;
    Script *s = new_script();
    if (!s) return nullptr;
    if (name && !run_guarded([&] { s->script_name = StrDup(name); })) {
        run_guarded([&] { script_destroy(s); });
        return nullptr;
    }
    s->source_text = text;
    s->source_length = static_cast<int>(std::strlen(text));
    s->source_pos = 0;
    compile(s);
    s->source_text = nullptr;
    s->source_pos = 0;
    return s;
}

}  // namespace

// About what the global environment holds, and a little more.
constexpr int EnvironmentRecordCount = 288;

void script_setup(Script *s) {
    s->script = s;
    s->memory_limit = std::numeric_limits<int64_t>::max();
    seed_random(s->random, fresh_random_seed(s));
    s->code_capacity = 500;
    s->code = alloc_zeroed<int32_t>(s->code_capacity);
    s->top_code = s->code;
    s->code_length = 0;
    s->global_record.object.prototype = nullptr;
    s->global_record.object.properties = nullptr;
    set_class(&s->global_record.object, ObjectClass::Object);

    s->name_pool_capacity = 30;
    s->name_pool = alloc_zeroed<char *>(s->name_pool_capacity);
    s->name_pool_last = -1;
    s->string_pool_capacity = 30;
    s->string_pool = alloc_zeroed<char *>(s->string_pool_capacity);
    s->string_pool[0] = StrDup("undefined");
    s->string_pool_last = 0;
    s->number_pool_capacity = 30;
    s->number_pool = alloc_zeroed<double>(s->number_pool_capacity);
    s->number_pool_last = -1;

    s->input_file = stdin;
    s->source_text = nullptr;
    s->source_pos = 0;
    s->line = 1;

    pool_init(s->free_objects, ObjectPoolInitial);
    pool_init(s->free_properties, PropertyPoolInitial);
    pool_init(s->free_scope_nodes, ScopePoolInitial);
    s->settle_at = SettleMinimum;

    s->value_stack_capacity = 30;
    s->value_stack = alloc_zeroed<Value>(s->value_stack_capacity);
    s->value_stack_top = 0;
    s->frame_capacity = 10;
    s->frames = alloc_zeroed<CodeFrame>(s->frame_capacity);
    s->frame_top = -1;

    s->resume_pc = 0;
    s->threshold = -1;

    s->lean_parameter_leaving = lean_parameter_leaving;
    s->pooled_name = pooled_name;
    PushGlobalScope(s);

    // The environment's records come from one block: a Script that only runs
    // briefly then costs a few allocations instead of hundreds.
    BeginRecordBlock(s, EnvironmentRecordCount);
    BuildGlobalEnvironment(s);
    EndRecordBlock(s);
}

void script_destroy(Script *s) {
    if (!s) return;
    // Nothing runs any more: what is released now is reclaimed at once.
    s->suspended_code = nullptr;
    s->run_suspended = false;
    std::free(s->top_code);
    s->top_code = s->code = nullptr;
    // Scopes a stopped run left behind, then the global object.
    while (s->scope_chain) {
        ScopeNode *node = s->scope_chain;
        s->scope_chain = node->next;
        if (node->object && node->object != &s->global_record.object) ReleaseObject(s, node->object);
        ReleaseScopeNode(s, node);
    }
    for (int i = 0; i < s->value_stack_top; i++)
        if (is(s->value_stack[i], ValueType::String)) std::free(s->value_stack[i].payload.text);
    if (s->free_objects.items) {
        ClearObject(s, &s->global_record.object);
        FreeLiveObjects(s);
    }
    // Pooled and detached records (whose names may be pool texts) go first.
    FreePools(s);
    for (int i = 0; i <= s->name_pool_last; i++) std::free(s->name_pool[i]);
    for (int i = 0; i < s->message_count; i++) std::free(s->messages[i]);
    std::free(s->name_pool);
    free_literal_index(s);
    free_line_recorder(s);
    std::free(s->script_name);
    if (s->string_pool)
        for (int i = 0; i <= s->string_pool_last; i++) std::free(s->string_pool[i]);
    std::free(s->string_pool);
    std::free(s->number_pool);
    std::free(s->value_stack);
    std::free(s->frames);
    std::free(s->hidden_slots);
    std::free(s->name_lookups);
    // Records may have held these names until now.
    free_holder_names(s);
    std::free(s);
}

extern "C" {

TM_API Script *tm_script_from_file(const char *path) {
    if (!path) return nullptr;
    // The file is opened for update: a file marked read-only (no write bit
    // at all) is refused even for a user who could override the bits.
    struct stat info;
    if (stat(path, &info) == 0 && !(info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH))) return nullptr;
    FILE *file = std::fopen(path, "r+");
    if (!file) return nullptr;
    Script *s = new_script();
    if (!s || !run_guarded([&] { s->script_name = StrDup(path); })) {
        if (s) run_guarded([&] { script_destroy(s); });
        std::fclose(file);
        return nullptr;
    }
    s->input_file = file;
    compile(s);
    std::fclose(file);
    s->input_file = stdin;
    return s;
}

TM_API Script *tm_script_from_source(const char *text) { return from_text(text, nullptr); }

TM_API Script *tm_script_from_source_named(const char *text, const char *name) { return from_text(text, name); }

TM_API const char *tm_get_name(Script *s) { return s && s->script_name ? s->script_name : ""; }

TM_API const char *tm_version(void) { return TAMSEL_VERSION; }

TM_API Value tm_script_exec(Script *s) {
    Value result = null_value();
    if (!s || s->free_requested) return result;
    if (s->native_depth > 0) {
        // Called from a host function or a handler while the script runs.
        run_guarded([&] { script_add_message(s, "tm_script_exec refused: the script is running"); });
        return result;
    }
    InterfaceCall call(s);
    if (!run_guarded([&] { vm_run(&result, s, nullptr, nullptr, nullptr, 0); })) {
        run_guarded([&] { script_error(s, "Exception Raised while trying to execute script"); });
        return null_value();
    }
    return handed_out(result);
}

TM_API void tm_call_by_name(Script *s, const char *name, Value *args, int argc, Value *result) {
    if (!result) return;
    *result = null_value();
    if (!s || !name || s->free_requested) return;
    if (argc < 0 || !args) argc = 0;
    InterfaceCall call(s);
    HostEntryScope scope(s);
    // Object arguments stay the host's: hold one count for the call only.
    for (int i = 0; i < argc; i++)
        if (is(args[i], ValueType::Object)) run_guarded([&] { RetainObject(s, args[i].payload.object); });
    if (!run_guarded([&] { vm_run(result, s, name, nullptr, argc ? args : nullptr, argc); })) *result = null_value();
    handed_out(*result);
    // Drop the call's count without clearing at zero: the host still holds it.
    for (int i = 0; i < argc; i++)
        if (is(args[i], ValueType::Object)) run_guarded([&] { DropCountKeepingObject(s, args[i].payload.object); });
}

TM_API Value tm_eval(Script *s, const char *text) {
    Value result = null_value();
    if (!s || !text || s->free_requested) return result;
    InterfaceCall call(s);
    HostEntryScope scope(s);
    Property *eval = FindProperty("eval", &s->global_record.object);
    if (!eval || !is(eval->value, ValueType::NativeFunction) || native_of(eval->value) != &GlobalEval) return result;
    run_guarded([&] {
        Value arg = string_value(StrDup(text));
        GlobalEval(&result, s, null_value(), &arg, 1);
    });
    return handed_out(result);
}

TM_API const char *tm_get_msg(Script *s, int index) {
    if (!s || index < 0 || index >= s->message_count) return "";
    return s->messages[index];
}

TM_API int tm_get_msgcount(Script *s) { return s ? s->message_count : 0; }

TM_API void tm_clear_messages(Script *s) {
    if (!s) return;
    for (int i = 0; i < s->message_count; i++) {
        std::free(s->messages[i]);
        s->messages[i] = nullptr;
    }
    s->message_count = 0;
}

TM_API int tm_get_errcount(Script *s) { return s ? s->error_count : 0; }

TM_API int tm_has_failed(Script *s) { return s && s->error_flag ? 1 : 0; }

TM_API void tm_clear_error(Script *s) {
    // While a run is in progress the flag stands: the run stops first.
    if (s && !s->compile_failed && s->native_depth == 0) s->error_flag = 0;
}

TM_API void tm_raise(Script *s, const char *text) {
    if (s) run_guarded([&] { script_raise(s, text ? text : ""); });
}

TM_API int tm_has_exited(Script *s) { return s && s->exited ? 1 : 0; }

TM_API void tm_set_user_data(Script *s, void *data) {
    if (s) s->user_data = data;
}

TM_API void *tm_get_user_data(Script *s) { return s ? s->user_data : nullptr; }

TM_API Script *tm_set_output_handler(Script *s, OutputHandler handler) {
    if (s) s->output_handler = handler;
    return s;
}

TM_API Script *tm_set_input_handler(Script *s, InputHandler handler) {
    if (s) s->input_handler = handler;
    return s;
}

TM_API void tm_set_threshold(Script *s, int budget) {
    if (s && budget > 0) s->threshold = budget;
}

TM_API void tm_set_step_limit(Script *s, int64_t steps) {
    if (s) s->limits.step_limit = std::max<int64_t>(steps, 0);
}

TM_API void tm_set_time_limit(Script *s, int64_t milliseconds) {
    // A limit longer than a century is no limit.
    constexpr int64_t Longest = INT64_C(100) * 366 * 24 * 3600 * 1000;
    if (s) s->limits.time_limit_ms = milliseconds > 0 && milliseconds < Longest ? milliseconds : 0;
}

TM_API void tm_set_memory_limit(Script *s, int64_t bytes) {
    if (s) s->memory_limit = bytes > 0 ? bytes : std::numeric_limits<int64_t>::max();
}

TM_API void tm_seed_random(Script *s, uint32_t seed) {
    if (s) seed_random(s->random, seed);
}

TM_API void tm_script_free(Script *s) {
    if (!s) return;
    if (s->interface_depth > 0 || s->native_depth > 0) {
        // Called while the script runs: the run stops, and the outermost
        // interface call frees the Script when it returns.
        s->free_requested = 1;
        s->exit_requested = 1;
        BringCheckForward(s);
        return;
    }
    run_guarded([&] { script_destroy(s); });
}

TM_API void tm_free(void *pointer) { std::free(pointer); }

TM_API void tm_write_str(const char *text, Value *value) {
    if (!value) return;
    char *copy = nullptr;
    if (!run_guarded([&] { copy = StrDup(text ? text : ""); })) return;
    value->type = TM_STRING;
    value->payload.text = copy;
}

}  // extern "C"

// Drives the host interface with a sequence of calls decoded from the input:
// objects and arrays built by the host, properties set, changed, flagged and
// deleted on them and on the global object, calls by name with host-built
// arguments, evals, top-level runs in budget slices, host functions that
// call back into the Script, Scripts freed and made again.  Every call is one
// the header allows a host to make in that order: a handle the host gave
// away is never used again, and a Property pointer is used only right after
// it was fetched.  The hard limits bound every run.
//
// Input: a sequence of operations, each one byte choosing the operation
// followed by the bytes it reads (a missing byte reads as 0).  An eval reads
// a length byte and then that many bytes of text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tamsel.h"

namespace {

void discard(const char *) {}
void end_of_input(char **line) { *line = nullptr; }

// The script every Script starts from: functions for the calls by name, and
// globals for the operations to find.
const char Prelude[] =
    "var o = {x: 1, y: 'text'}; var a = [1, 'two', o]; var n = 0;\n"
    "function f(p, q) { n = n + 1; x = p; return q; }\n"
    "function g(p) { p.self = p; p.k = a; delete p.k; return p; }\n"
    "function h(p) { var r = new Array(); r[2] = p; r[0] = this; return r; }\n"
    "function s(p) { a.sort(); return a.join(p) + o.y; }\n"
    "function back(p) { return host(p, o, a); }\n"
    "function spin() { while (1) { n = n + 1; } }\n"
    "for (i = 0; i < 20; i++) { a[i] = i; n = n + i; }\n";

const char *const Names[] = {"o", "a", "n", "x", "y", "f", "g", "k", "length", "self", "host", "eval", "this", "#RefCount"};
const char *const Callees[] = {"f", "g", "h", "s", "back", "spin", "missing", "o"};
const char *const Snippets[] = {
    "o = 0;", "delete o;", "a.length = 0;", "o.z = [o, a];", "r = f(o, a);", "for (k in this) { n = k; }",
    "a = a.concat(a);", "x = new g(o);", "eval('o = {};');", "r = back(n);",
};

class Input {
public:
    Input(const uint8_t *data, size_t size) : data_(data), size_(size) {}
    bool done() const { return at_ >= size_; }
    uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::string text(size_t length) {
        std::string t;
        while (length-- > 0 && at_ < size_) t += static_cast<char>(data_[at_++] ? data_[at_ - 1] : ' ');
        return t;
    }

private:
    const uint8_t *data_;
    size_t size_;
    size_t at_ = 0;
};

Value text(const char *t) {
    Value v{};
    tm_write_str(t, &v);
    return v;
}

// The host's side: the Script, and the objects it holds references to
// (count 0, made by it, never handed over).
class Host {
public:
    explicit Host(Input &in) : in_(in) {}
    ~Host() { drop_script(); }

    void step() {
        if (!script_) make_script();
        if (!script_) return;
        switch (in_.byte() % 16) {
            case 0: keep(tm_construct_object(script_)); break;
            case 1: keep(tm_construct_array(script_)); break;
            case 2: set_property(true); break;
            case 3: set_property(false); break;
            case 4: set_element(); break;
            case 5: delete_property(); break;
            case 6: call_by_name(); break;
            case 7: eval(); break;
            case 8: run_slice(); break;
            case 9: change_property(); break;
            case 10: free_handle(); break;
            case 11: raw_records(); break;
            case 12: limits(); break;
            case 13: drop_script(); break;
            case 14: read_messages(); break;
            default: release(tm_eval(script_, Snippets[in_.byte() % std::size(Snippets)])); break;
        }
        settle_free_request();
    }

private:
    // A host function scripts call as host(p, o, a): it calls back into the
    // Script, as the input's next byte says.
    static Value *host_function(Script *script, Value, Value *args, int argc, Value *result) {
        Host *self = current_;
        int choice = self ? self->in_.byte() % 6 : 0;
        for (int i = 0; i < argc; i++)
            if (args[i].type == TM_STRING) tm_free(args[i].payload.text);
        switch (choice) {
            case 0: *result = tm_object(tm_construct_object(script)); break;  // count 0: the script's to hold
            case 1: tm_call_by_name(script, "f", nullptr, 0, result); break;
            case 2: *result = tm_eval(script, "n = n + 1;"); break;
            case 3: tm_script_exec(script); break;  // refused while the script runs
            case 4:
                tm_script_free(script);  // takes effect when the outermost call returns
                self->free_requested_ = true;
                break;
            default: *result = tm_number(argc); break;
        }
        return result;
    }

    void make_script() {
        script_ = tm_script_from_source(Prelude);
        if (!script_) return;
        tm_set_output_handler(script_, discard);
        tm_set_input_handler(script_, end_of_input);
        tm_set_step_limit(script_, 100000);
        tm_set_time_limit(script_, 200);
        tm_set_memory_limit(script_, 64 << 20);
        tm_seed_random(script_, 7);
        tm_add_global_property(script_, "host", tm_host_function(host_function));
        current_ = this;
    }

    void drop_script() {
        for (ScriptObject *o : handles_) tm_free_object(script_, o);
        handles_.clear();
        tm_script_free(script_);
        script_ = nullptr;
        current_ = nullptr;
    }

    // A tm_script_free made by the host function has freed the Script by now.
    void settle_free_request() {
        if (!free_requested_) return;
        free_requested_ = false;
        handles_.clear();  // freed with the Script
        script_ = nullptr;
        current_ = nullptr;
    }

    void keep(ScriptObject *o) {
        if (!o) return;
        if (handles_.size() >= 8) {
            tm_free_object(script_, o);
            return;
        }
        handles_.push_back(o);
    }

    // Takes a handle out of the host's hands (it is handed over or freed).
    ScriptObject *take_handle() {
        if (handles_.empty()) return nullptr;
        size_t k = in_.byte() % handles_.size();
        ScriptObject *o = handles_[k];
        handles_.erase(handles_.begin() + static_cast<long>(k));
        return o;
    }
    ScriptObject *peek_handle() { return handles_.empty() ? nullptr : handles_[in_.byte() % handles_.size()]; }

    // A global object of the script, found afresh (never kept).
    ScriptObject *global_object_named() {
        Property *p = tm_get_global_property(script_, Names[in_.byte() % 3]);
        Value v = tm_get_property_data(p);
        return v.type == TM_OBJECT ? v.payload.object : nullptr;
    }

    // A value to store; an object handle given away with it.
    Value value() {
        switch (in_.byte() % 5) {
            case 0: return tm_number(in_.byte());
            case 1: return text(in_.byte() % 2 ? "some text" : "");
            case 2: {
                ScriptObject *o = take_handle();
                return o ? tm_object(o) : tm_number(0);
            }
            case 3: {
                Value v{};
                v.type = TM_NULL;
                return v;
            }
            default: return tm_number(-0.5);
        }
    }

    // A name for tm_add_property: static text, or a heap copy when it begins
    // with a digit (the library frees such names with their property).
    const char *name_for_add() {
        if (in_.byte() % 4 == 0) {
            Value v = text(in_.byte() % 2 ? "0" : "12");
            return v.payload.text;
        }
        return Names[in_.byte() % std::size(Names)];
    }

    void set_property(bool on_global) {
        const char *name = name_for_add();
        bool heap_name = name[0] >= '0' && name[0] <= '9';
        ScriptObject *target = on_global ? nullptr : (in_.byte() % 2 ? peek_handle() : global_object_named());
        if (!on_global && !target) {
            if (heap_name) tm_free(const_cast<char *>(name));
            return;
        }
        Value v = value();
        Property *p = on_global ? tm_add_global_property(script_, name, v) : tm_add_property(script_, target, name, v);
        // A name the library did not keep (an existing property took the
        // value) is still the host's.
        if (heap_name && (!p || p->name != name)) tm_free(const_cast<char *>(name));
        if (!p && v.type == TM_STRING) tm_free(v.payload.text);
    }

    void set_element() {
        ScriptObject *array = in_.byte() % 2 ? peek_handle() : global_object_named();
        if (!array) return;
        Value v = value();
        int index = in_.byte() % 40 - 2;
        tm_set_array_elem(script_, array, v, index);
        // A String is copied.  An object handed in and not stored (a
        // negative index, no array) goes with the Script.
        if (v.type == TM_STRING) tm_free(v.payload.text);
    }

    void delete_property() {
        const char *name = Names[in_.byte() % std::size(Names)];
        if (in_.byte() % 2) {
            tm_delete_global_property(script_, name);
        } else if (ScriptObject *o = peek_handle()) {
            tm_delete_property(script_, o, name);
        }
    }

    void change_property() {
        ScriptObject *o = in_.byte() % 2 ? peek_handle() : global_object_named();
        Property *p = o ? tm_get_property(o, Names[in_.byte() % std::size(Names)])
                        : tm_get_global_property(script_, Names[in_.byte() % std::size(Names)]);
        if (!p) return;
        (void)tm_get_property_flags(p);
        (void)tm_get_property_data(p);
        if (in_.byte() % 3 == 0) {
            tm_set_property_flag(p, in_.byte() & (TM_READONLY | TM_DONTENUM | TM_DONTDELETE));
            return;
        }
        Value v = value();
        tm_set_property_data(script_, p, v);
        if (v.type == TM_STRING) tm_free(v.payload.text);  // copied
    }

    void call_by_name() {
        const char *name = Callees[in_.byte() % std::size(Callees)];
        int argc = in_.byte() % 3;
        Value args[2];
        for (int i = 0; i < argc; i++) {
            switch (in_.byte() % 3) {
                case 0: args[i] = tm_number(i); break;
                case 1: args[i] = text("arg"); break;  // taken over by the library
                default: {
                    // The script may keep it and let it go again: the host
                    // gives its handle up.
                    ScriptObject *o = take_handle();
                    args[i] = o ? tm_object(o) : tm_number(0);
                }
            }
        }
        Value result;
        tm_call_by_name(script_, name, args, argc, &result);
        release(result);
    }

    void eval() {
        std::string t = in_.text(in_.byte());
        release(tm_eval(script_, t.c_str()));
    }

    void run_slice() {
        int budget = in_.byte();
        if (budget > 0) tm_set_threshold(script_, budget);
        release(tm_script_exec(script_));
    }

    void free_handle() {
        if (ScriptObject *o = take_handle()) tm_free_object(script_, o);
    }

    void raw_records() {
        ScriptObject *o = tm_alloc_object(script_);
        Property *p = tm_alloc_property(script_);
        tm_free_property(script_, p);
        tm_free_object(script_, o);
    }

    void limits() {
        switch (in_.byte() % 4) {
            case 0: tm_set_step_limit(script_, 1000 + in_.byte() * 100); break;
            case 1: tm_set_time_limit(script_, 1 + in_.byte()); break;
            case 2: tm_set_memory_limit(script_, (1 + in_.byte()) << 16); break;
            default: tm_seed_random(script_, in_.byte()); break;
        }
    }

    void read_messages() {
        int count = tm_get_msgcount(script_);
        for (int i = -1; i <= count; i++) (void)tm_get_msg(script_, i);
        (void)tm_get_errcount(script_);
    }

    // What a run or a call handed back: a String is the host's to free; an
    // Object that nothing in the script holds (count 0) is the host's
    // reference, unless the Script was freed meanwhile.
    void release(Value v) {
        if (v.type == TM_STRING) {
            tm_free(v.payload.text);
        } else if (v.type == TM_OBJECT && v.payload.object && !free_requested_) {
            Property *count = tm_get_property(v.payload.object, "#RefCount");
            Value c = tm_get_property_data(count);
            if (c.type == TM_NUMBER && c.payload.number == 0 && count->owner == v.payload.object) keep(v.payload.object);
        }
    }

    Input &in_;
    Script *script_ = nullptr;
    std::vector<ScriptObject *> handles_;
    bool free_requested_ = false;
    // The Host whose Script the host function serves (one per input).
    static inline Host *current_ = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Input in(data, size);
    Host host(in);
    for (int steps = 0; steps < 200 && !in.done(); steps++) host.step();
    return 0;
}

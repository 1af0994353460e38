// Calls, returns and construction: CALL, NEW, RETURN_VALUE, RETURN and the
// function entry of vm_run.
//
// A script-function call pushes a CodeFrame and an activation scope holding
// "Global", "arguments" and "this".  The frame records the operand-stack
// depth under the callee so that a return finds the stack as the call left
// it, whatever a `switch` or an error left above it.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "object/factory.h"
#include "platform/fault.h"
#include "vm/body_notes.h"
#include "vm/conversions.h"
#include "vm/limits.h"
#include "vm/machine.h"
#include "vm/vm.h"

namespace {

bool is_native(const Value &f) {
    return is(f, ValueType::NativeFunction) || is(f, ValueType::HostFunction) || is(f, ValueType::MathFunction);
}

// The compiled body of a function object ("#func", else "#exec").  Calls
// repeat, so the record found is remembered per function object, while the
// object and its list stay the same.
Property *code_property(Machine *s, ScriptObject *o) {
    RememberedLookup &last = LookupSlotOf(s->code_lookups, o);
    if (Recalls(last, o)) return last.property;
    Property *p = FindInternalProperty("#func", o);
    if (!p) p = FindInternalProperty("#exec", o);
    // Only an own record can be remembered against the object's list.
    if (p && p->owner == o) Remember(last, o, p);
    return p;
}

bool is_code(const Value &v) { return is(v, ValueType::Code) || is(v, ValueType::PendingFunction); }

void free_string_arguments(Value *args, int argc) {
    for (int i = 0; i < argc; i++) drop_owned(args[i]);
}

// Calls a native, host or math function.  The callee owns the texts of
// String arguments.  The result starts as Null.
void invoke(Machine *s, const Value &f, const Value &this_value, Value *args, int argc, Value *result) {
    *result = null_value();
    switch (type_of(f)) {
        case ValueType::NativeFunction:
            native_of(f)(result, s->script, this_value, args, argc);
            break;
        case ValueType::HostFunction:
            // The host may keep what it is handed.
            if (is(this_value, ValueType::Object)) KeepForHost(this_value.payload.object);
            for (int i = 0; i < argc; i++)
                if (is(args[i], ValueType::Object)) KeepForHost(args[i].payload.object);
            f.payload.host(s->script, this_value, args, argc, result);
            break;
        case ValueType::MathFunction: {
            double x = argc > 0 ? NumberOf(s, args[argc - 1]) : MakeNaN();
            free_string_arguments(args, argc);
            *result = number_value(math_of(f)(x));
            break;
        }
        default:
            free_string_arguments(args, argc);
            break;
    }
}

// Takes `argc` arguments and then the callee entry off the stack, calls the
// native and pushes its result; an object result is held by this instruction.
void call_native(Run &run, const Value &f, const Value &this_value, int argc) {
    Machine *s = run.script;
    PoppedArguments args(run, argc);
    drop_owned(take_value(run));
    Value result;
    invoke(s, f, this_value, args.data(), argc, &result);
    push_value(s, result);
    if (is(result, ValueType::Object)) hold_here(run, result.payload.object);
    if (!is(result, ValueType::Reference)) pass_deref(run);
}

void grow_frames(Machine *s) {
    int capacity = s->frame_capacity > 0 ? s->frame_capacity * 2 : 10;
    auto *frames = static_cast<CodeFrame *>(std::realloc(s->frames, sizeof(CodeFrame) * capacity));
    if (!frames) throw std::bad_alloc();
    CountHeldBytes(s, static_cast<int64_t>(sizeof(CodeFrame)) * (capacity - s->frame_capacity));
    s->frames = frames;
    s->frame_capacity = capacity;
}

// Where a call's arguments come from: the top of the stack, or an array.
struct ArgumentSource {
    Value *array;  // null: the stack
    int count;
};

bool is_plain_entry(Machine *s, const int32_t *body, int32_t parameters) {
    auto name_at = [&](int pc) -> const char * {
        return body[pc] >= 0 && body[pc] <= s->name_pool_last ? s->name_pool[body[pc]] : nullptr;
    };
    if (body[0] != PUSH_SCOPE) return false;
    EntryLayout layout = entry_layout(body);
    const char *names[ShapedBlockLimit];
    int count = 0;
    if (layout.named) {
        const char *holder = name_at(2), *self = name_at(4);
        if (body[3] != DEFINE_VAR || !holder || holder[0] != '#' || !self) return false;
        names[count++] = self;
    }
    if (parameters + count > ShapedBlockLimit) return false;
    int pc = layout.parameters_at;
    for (int position = 1; position <= parameters; position++, pc += BindParamWords) {
        if (body[pc] != BIND_PARAM || body[pc + 1] != position) return false;
        names[count++] = name_at(pc + 2);
    }
    for (int i = 0; i < count; i++) {
        // A hidden name could meet the scope's own records.
        if (!names[i] || names[i][0] == '#') return false;
        for (int j = 0; j < i; j++)
            if (SameName(names[i], names[j])) return false;
    }
    return true;
}

int32_t read_body_shape(Machine *s, const int32_t *body) {
    // Names are interned, so a name is its pool index.
    auto is_pool_name = [&](int32_t index, const char *name) {
        return index >= 0 && index <= s->name_pool_last && SameName(s->name_pool[index], name);
    };
    int32_t parameters = 0;
    std::vector<int32_t> parameter_names, defined_names;
    bool names_global = false, names_this = false;
    for (int pc = 0; body[pc] != END;) {
        int32_t op = body[pc];
        int operands = operand_count(op);
        if (operands < 0) return NeedsArguments;
        int32_t name = -1;
        switch (op) {
            case PUSH_NAME: case READ: case DECLARE_VAR: case GET_MEMBER:
                name = body[pc + 1];
                break;
            case DEFINE_VAR:
                name = body[pc + 1];
                defined_names.push_back(name);
                break;
            case BIND_PARAM:
                name = body[pc + 2];
                parameter_names.push_back(name);
                parameters = std::max(parameters, body[pc + 1]);
                break;
            default:
                break;
        }
        if (name >= 0 && (is_pool_name(name, "arguments") || is_pool_name(name, "eval"))) return NeedsArguments;
        if (name >= 0 && is_pool_name(name, "Global")) names_global = true;
        if (name >= 0 && is_pool_name(name, "this")) {
            names_this = true;
            s->this_name = s->name_pool[name];
        }
        pc += 1 + operands;
    }
    if (parameters >= LeanPositionLimit) return NeedsArguments;
    for (int32_t defined : defined_names)
        if (std::find(parameter_names.begin(), parameter_names.end(), defined) != parameter_names.end())
            return NeedsArguments;
    if (!names_global) parameters |= NoActivation | (names_this ? ReadsThis : 0);
    if (!is_plain_entry(s, body, parameters & ParameterMask)) return parameters;
    return parameters | PlainEntry | (is_pure_return(s, body, parameters & ParameterMask) ? PureReturn : 0);
}

}  // namespace

CodeNote &code_note_searched(Machine *s, const int32_t *body) {
    if (!s->code_notes) {
        s->code_notes = static_cast<CodeNote(*)[CodeNoteWays]>(std::calloc(CodeNoteSets, sizeof *s->code_notes));
        if (!s->code_notes) throw std::bad_alloc();
    }
    CodeNote *set = s->code_notes[CodeNoteSet(body)];
    // The other way's note moves to the front; a new note pushes out the older.
    if (set[1].code == body) {
        std::swap(set[0], set[1]);
        return set[0];
    }
    CodeNote found{body, read_body_shape(s, body), nullptr};
    if (set[1].derived) s->derived_freed++;
    std::free(set[1].derived);
    set[1] = set[0];
    set[0] = found;
    return set[0];
}

namespace {

// An activation's records after its count: the global object, the
// arguments object and `this`.
constexpr const char *ThisName = "this";
constexpr const char *ActivationNames[] = {"Global", "arguments", ThisName};
constexpr uint32_t ActivationFlags[] = {ReadOnly | DontEnum | NotOwned, ReadOnly | DontDelete,
                                        ReadOnly | DontEnum | DontDelete};
constexpr ScopeShape ActivationShape{ActivationNames, ActivationFlags, 3};

void make_activation(Machine *s, CodeFrame &frame);

// Makes the arguments object of a call that went without one: the slots
// take over the values of the parameters bound to them, and the parameters
// become References to their slots, as if the object had been made at the
// call.
void make_arguments(Machine *s, CodeFrame &frame) {
    make_activation(s, frame);
    Property *binding = frame.lean_arguments;
    if (!binding) return;
    frame.lean_arguments = nullptr;
    ScriptObject *arguments = MakePlainObject(s);
    PrependProperty(s, "length", number_value(frame.frame_argc), DontEnum, arguments);
    for (int i = frame.frame_argc - 1; i >= 0; i--) {
        Property *slot = PrependProperty(s, ElementName(i), null_value(), DontEnum | DontDelete, arguments);
        uint32_t position = static_cast<uint32_t>(i + 1) << LeanPositionShift;
        Property *parameter = FindOwnPropertyWhere(frame.lean_scope, [&](const Property *p) {
            return (p->flags & LeanParam) && (p->flags & LeanPosition) == position;
        });
        if (!parameter) continue;
        StoreValue(s, slot, parameter->value);
        StoreValue(s, parameter, reference_value(slot));
        parameter->flags = NotOwned;
    }
    Property *callee = PrependProperty(s, "callee", null_value(), DontEnum, arguments);
    if (frame.function) StoreValue(s, callee, object_value(frame.function));
    // The object takes the place of the function the record held.
    StoreValue(s, binding, object_value(arguments));
    frame.lean_scope = nullptr;
}

// Makes the activation of a call that went without it, where it would have
// been pushed, holding what it would have held: the function in its
// "arguments" record (the call has no arguments object yet) and `this`.
void make_activation(Machine *s, CodeFrame &frame) {
    if (!frame.awaiting_activation) return;
    Value values[3] = {object_value(&s->global_record.object), null_value(), null_value()};
    ScriptObject *activation = InsertShapedScope(s, &ActivationShape, values, frame.saved_scope);
    // A host entry between the slices of a suspended run runs on the global
    // scope, where the suspended call's scopes are not.
    if (!activation) return;
    frame.awaiting_activation = false;
    Property *self = activation->properties;
    frame.lean_arguments = self->next;
    if (frame.function) bind_fresh(s, frame.lean_arguments, object_value(frame.function));
    bind_fresh(s, self, frame.this_value);
}

// Drops the counts a call made without its activation held for it.
void release_frame(Machine *s, CodeFrame &frame) {
    if (ScriptObject *o = std::exchange(frame.held_this, nullptr)) ReleaseObject(s, o);
    if (ScriptObject *o = std::exchange(frame.held_function, nullptr)) ReleaseObject(s, o);
}

// The frame whose call went without an arguments object and whose
// activation is `activation` (or, with a scope, whose parameters are bound
// in `scope`); null when there is none.
CodeFrame *lean_frame(Machine *s, const ScriptObject *activation, const ScriptObject *scope) {
    for (int i = s->frame_top; i >= 0; i--) {
        CodeFrame &frame = s->frames[i];
        if (frame.lean_arguments && frame.lean_arguments->owner == activation) return &frame;
        if (runs_without_arguments(frame) && scope && frame.lean_scope == scope) return &frame;
    }
    return nullptr;
}

// Runs a plain entry (see is_plain_entry) of a call made without an
// arguments object at once: the block starts with its bindings, reused from
// a block of as many released before.  The steps are counted as if the
// instructions had run.  Nothing is done when a look at the limits would
// fall among them, or when the function's holder is gone: the instructions
// then run one by one.
//
// A call made without its activation whose body reads `this` (`this_value`
// not null) gets one more binding in the block, "this", flagged as the
// activation's: every read of `this` in the body finds it there first.
[[gnu::always_inline]] inline bool plain_entry_ready(Machine *s, const int32_t *body, int parameters,
                                                     Property **holder) {
    EntryLayout layout = entry_layout(body);
    if (s->steps_until_check < layout.steps + parameters) return false;
    *holder = nullptr;
    if (layout.named) {
        *holder = hidden_global(s, body[2], s->name_pool[body[2]]);
        if (!*holder) return false;
        if (is((*holder)->value, ValueType::Reference)) *holder = (*holder)->value.payload.property;
    }
    return true;
}

[[gnu::always_inline]] inline void enter_plainly_now(Run &run, CodeFrame &frame, const int32_t *body,
                                                     int parameters, Property *holder, const Value *this_value) {
    Machine *s = run.script;
    EntryLayout layout = entry_layout(body);
    int steps = layout.steps + parameters;
    const char *names[ShapedBlockLimit];
    Property *bindings[ShapedBlockLimit];
    int count = 0;
    if (this_value) names[count++] = s->this_name;
    if (layout.named) names[count++] = s->name_pool[body[4]];
    for (int i = 0; i < parameters; i++)
        names[count++] = s->name_pool[body[layout.parameters_at + i * BindParamWords + 2]];
    ScriptObject *block = PushShapedBlock(s, names, count, bindings);
    Property **binding = bindings;
    if (this_value) {
        frame.this_binding = *binding;
        bind_fresh(s, *binding, *this_value);
        (*binding++)->flags |= ReadOnly | DontEnum | DontDelete;
    }
    // The function's own name refers to its holder: a Reference, not counted.
    if (layout.named) (*binding++)->value = reference_value(holder);
    if (parameters > 0) frame.lean_scope = block;
    for (int position = 1; position <= parameters; position++) fill_lean_parameter(s, frame, position, *binding++);
    s->steps_until_check -= steps;
    run.pc = layout.parameters_at + parameters * BindParamWords;
}

[[gnu::always_inline]] inline void enter_plainly(Run &run, CodeFrame &frame, const int32_t *body, int parameters) {
    if (Property *holder; plain_entry_ready(run.script, body, parameters, &holder))
        enter_plainly_now(run, frame, body, parameters, holder, nullptr);
}

// Enters a script function: frame, activation scope, arguments object,
// "this", and the body's code.  False when the call depth is exhausted.
//
// A body that cannot name its arguments object is entered without one: its
// arguments stay where they are (on the operand stack, or copied there from
// an array) until BIND_PARAM moves each into its parameter, and the
// activation's "arguments" record holds the function meanwhile.  The object
// is made the moment anything could see it: an eval, the activation passed
// on as `this`, or a parameter about to be deleted.
bool enter_body(Run &run, ScriptObject *function, const Value &this_value, ArgumentSource source, int return_pc,
                int stack_depth, int32_t *body, int32_t shape) {
    Machine *s = run.script;
    if (s->frame_top + 1 >= TM_MAX_CALL_DEPTH) {
        script_error(s, "call stack overflow");
        if (source.array) free_string_arguments(source.array, source.count);
        return false;
    }
    if (s->frame_top + 1 >= s->frame_capacity) grow_frames(s);
    bool lean = shape >= 0 && source.count <= (shape & ParameterMask);
    if (lean && source.array) {
        // The arguments wait on the operand stack, which owns their texts.
        for (int i = 0; i < source.count; i++) push_value(s, source.array[i]);
    }
    CodeFrame &frame = s->frames[++s->frame_top];
    // Field by field: a block fill of the whole frame takes longer to start
    // than these stores take.  (A field added to the frame is set here too.)
    static_assert(sizeof(void *) != 8 || sizeof(CodeFrame) == 112);
    frame.return_pc = return_pc;
    frame.saved_length = 0;
    frame.saved_capacity = 0;
    frame.frame_argc = source.count;
    frame.stack_depth = stack_depth;
    frame.saved_scope = s->scope_chain;
    frame.saved_code = run.code;
    frame.function = function;
    frame.lean_arguments = nullptr;
    frame.lean_scope = nullptr;
    frame.lean_args_at = 0;
    frame.awaiting_activation = false;
    frame.this_value = Value{};
    frame.this_binding = nullptr;
    frame.held_this = nullptr;
    frame.held_function = nullptr;

    // A body that reads `this` goes without its activation only when its
    // entry runs at once, with "this" bound in its block.
    int parameters = shape & ParameterMask;
    bool reads_this = shape >= 0 && (shape & ReadsThis);
    Property *holder = nullptr;
    if (lean && (shape & NoActivation) && !is(this_value, ValueType::String) &&
        (!reads_this || ((shape & PlainEntry) && parameters + 2 <= ShapedBlockLimit &&
                         plain_entry_ready(s, body, parameters, &holder)))) {
        // Nothing sees the activation yet: the frame holds what it would.
        frame.lean_args_at = s->value_stack_top - source.count;
        frame.awaiting_activation = true;
        frame.this_value = this_value;
        if (is(this_value, ValueType::Object) && is_counted_object(s, this_value.payload.object)) {
            frame.held_this = this_value.payload.object;
            RetainObject(s, frame.held_this);
        }
        if (function && is_counted_object(s, function)) {
            frame.held_function = function;
            RetainObject(s, function);
        }
        run.code = s->code = body;
        run.pc = 0;
        if (reads_this) enter_plainly_now(run, frame, body, parameters, holder, &this_value);
        else if (shape & PlainEntry) enter_plainly(run, frame, body, parameters);
        return true;
    }
    Value values[3] = {object_value(&s->global_record.object), null_value(), null_value()};
    ScriptObject *activation = PushShapedScope(s, &ActivationShape, values);
    Property *self = activation->properties;
    Property *binding = self->next;
    if (lean) {
        frame.lean_args_at = s->value_stack_top - source.count;
        frame.lean_arguments = binding;
        if (function) bind_fresh(s, binding, object_value(function));
    } else {
        ScriptObject *arguments = MakePlainObject(s);
        Value made = object_value(arguments);
        PrependProperty(s, "length", number_value(source.count), DontEnum, arguments);
        for (int i = source.count - 1; i >= 0; i--) {
            Value argument = owned_copy(source.array ? source.array[i] : take_value(run));
            // Parameters are bound to these slots by reference, so they stay put.
            Property *slot = PrependProperty(s, ElementName(i), null_value(), DontEnum | DontDelete, arguments);
            store_moved(s, slot, argument);
        }
        Property *callee = PrependProperty(s, "callee", null_value(), DontEnum, arguments);
        if (function) StoreValue(s, callee, object_value(function));
        StoreValue(s, binding, made);
    }
    // The activation holds a count of `this`: the call may drop every other
    // reference to its receiver.
    if (is(this_value, ValueType::String)) StoreValue(s, self, this_value);
    else bind_fresh(s, self, this_value);

    run.code = s->code = body;
    run.pc = 0;
    if (lean && (shape & PlainEntry)) enter_plainly(run, frame, body, shape & ParameterMask);
    return true;
}

// Runs a script constructor on a new object whose holder and prototype link
// are set before the body runs.
void construct_with_script(Run &run, ScriptObject *constructor, const Value &prototype, int argc) {
    Machine *s = run.script;
    ScriptObject *object = MakePlainObject(s);
    Value made = object_value(object);
    if (is(prototype, ValueType::Object)) SetPrototype(s, object, prototype.payload.object);
    hold_here(run, object);

    PoppedArguments args(run, argc);
    drop_owned(take_value(run));
    Property *global_this = FindGlobalProperty(s, "this");
    Value saved = global_this ? global_this->value : null_value();
    if (global_this) global_this->value = made;
    Value function = object_value(constructor);
    Value ignored = null_value();
    if (!run_guarded([&] { vm_run(&ignored, s, nullptr, &function, args.data(), argc); }))
        script_error(s, "Exception Raised while trying to Construct Object");
    else
        drop_owned(ignored);
    if (global_this) global_this->value = saved;
    push_value(s, made);
}

}  // namespace

namespace {

// A text method called at once on a text (see op_get_member_searched): the
// callee entry holds the method, and the entry beneath it the text (a
// Reference to the record that holds it, or a Text of the stack's own),
// which the method takes as `this` in place of a wrapper.  An argument that
// is an Object may run script code when converted, which could store over
// the record: the call then takes a copy of the text first.
void call_text_method(Run &run, int argc) {
    Machine *s = run.script;
    if (!need_values(run, argc + 2)) return;
    Value &base = stack_at(run, argc + 1);
    bool lent = is(base, ValueType::Reference);
    if (lent) {
        s->lent_texts = std::max(s->lent_texts - 1, 0);
        for (int i = 0; i < argc; i++) {
            if (is(value_of(stack_at(run, i)), ValueType::Object)) {
                base = followed_copy(base);
                break;
            }
        }
    }
    Value method = stack_at(run, argc);
    method.type = static_cast<int32_t>(ValueType::NativeFunction);
    PoppedArguments args(run, argc);
    take_value(run);  // the method: nothing to release
    Value text = take_value(run);
    Value result;
    invoke(s, method, value_of(text), args.data(), argc, &result);
    drop_owned(text);
    push_value(s, result);
    if (is(result, ValueType::Object)) hold_here(run, result.payload.object);
}

}  // namespace

void own_lent_texts(Machine *s) {
    for (int i = 1; i < s->value_stack_top; i++) {
        const Value &callee = s->value_stack[i];
        Value &base = s->value_stack[i - 1];
        if (is(callee, ValueType::TextMethod) && is(base, ValueType::Reference))
            base = followed_copy(base);
    }
    s->lent_texts = 0;
}

void op_call(Run &run) {
    Machine *s = run.script;
    int argc = read_operand(run);
    if (!need_values(run, argc + 1)) return;
    Value callee = stack_at(run, argc);
    if (is(callee, ValueType::TextMethod)) [[unlikely]] {
        call_text_method(run, argc);
        return;
    }
    if (!is(callee, ValueType::Reference)) {
        script_error(s, "CallMember called for non Reference");
        return;
    }
    Property *p = callee.payload.property;
    Value f = FollowReference(p->value);
    ScriptObject *function = nullptr;
    if (is(f, ValueType::Object) && class_of(f.payload.object) == ObjectClass::Function) {
        function = f.payload.object;
        if (Property *code = code_property(s, function)) f = code->value;
    }
    // Bindings made at run time have no owner: such calls run on the global object.
    Value this_value = object_value(p->owner ? p->owner : &s->global_record.object);
    // Calling an activation's "this" passes the activation on: it gets its
    // arguments object first.
    if (p->owner && p->name == ThisName) [[unlikely]] {
        if (CodeFrame *frame = lean_frame(s, p->owner, nullptr)) make_arguments(s, *frame);
    } else if (!p->owner && s->frame_top >= 0 && p == s->frames[s->frame_top].this_binding) [[unlikely]] {
        // The "this" a call without its activation bound in its block: the
        // activation is made, and passed on as it would have been.
        CodeFrame &frame = s->frames[s->frame_top];
        make_activation(s, frame);
        if (Property *arguments = frame.lean_arguments) {
            this_value = object_value(arguments->owner);
            make_arguments(s, frame);
        }
    }

    if (is_native(f)) {
        call_native(run, f, this_value, argc);
        return;
    }
    if (is(f, ValueType::Object)) {
        if (class_of(f.payload.object) != ObjectClass::Function) {
            script_error(s, "Call failed for member function", p->name);
            return;
        }
        Property *call = FindInternalProperty("Call", f.payload.object);
        if (!call || !is_native(call->value)) {
            script_error(s, "Object does not implement [Call]");
            return;
        }
        call_native(run, call->value, f, argc);
        return;
    }
    // Compiled code runs only through a function object.
    if (!is_code(f) || !function) {
        script_error(s, "Call failed for member function", p->name);
        return;
    }
    if (!f.payload.code) {
        script_error(s, "tried to call an undefined function");
        return;
    }
    int callee_depth = s->value_stack_top - argc - 1;
    CodeNote &note = code_note(s, f.payload.code);
    int32_t shape = note.note;
    // A pure return is worked out without the call, when its steps fall
    // before the next look at the limits.  Its answer is returned as a return
    // returns it: a Text copied, an Object counted and held for the caller.
    if (shape >= 0 && (shape & PureReturn) && argc <= (shape & ParameterMask) &&
        s->frame_top + 1 < TM_MAX_CALL_DEPTH) {
        Value answer;
        int steps = 0, last = 0;
        if (run_pure_return(s, pure_program(s, note), &this_value, s->value_stack + callee_depth + 1, argc, &answer,
                            &steps, &last) &&
            s->steps_until_check >= steps) {
            s->steps_until_check -= steps;
            // The instruction run last is the callee's return, as after a
            // call made (a limit passed at the next step is reported with it).
            run.op_pc = last;
            if (is(answer, ValueType::String)) answer.payload.text = StrDup(answer.payload.text);
            bool counted = is(answer, ValueType::Object) && is_counted_object(s, answer.payload.object);
            if (counted) RetainObject(s, answer.payload.object);
            truncate_stack(s, callee_depth);
            if (counted) hold_object(s, run.pc - 2, run.code, answer.payload.object, true);
            push_value(s, answer);
            pass_deref(run);
            return;
        }
    }
    enter_body(run, function, this_value, ArgumentSource{nullptr, argc}, run.pc, callee_depth, f.payload.code, shape);
}

void op_new(Run &run) {
    Machine *s = run.script;
    int argc = read_operand(run);
    if (!need_values(run, argc + 1)) return;
    Value constructor = FollowReference(stack_at(run, argc));
    if (!is(constructor, ValueType::Object)) {
        script_error(s, "Not a constructor");
        return;
    }
    ScriptObject *k = constructor.payload.object;
    if (class_of(k) != ObjectClass::Function) {
        script_error(s, "Constructor must be of Function Class");
        return;
    }
    Value prototype = GetValueByName("prototype", k);
    if (code_property(s, k)) {
        construct_with_script(run, k, prototype, argc);
        return;
    }
    Property *construct = FindInternalProperty("Construct", k);
    if (!construct) {
        script_error(s, "Constructor does not implement Construct method");
        return;
    }
    PoppedArguments args(run, argc);
    drop_owned(take_value(run));
    Value result = null_value();
    if (is(construct->value, ValueType::NativeFunction) || is(construct->value, ValueType::HostFunction)) {
        invoke(s, construct->value, constructor, args.data(), argc, &result);
    } else {
        free_string_arguments(args.data(), argc);
    }
    push_value(s, result);
    if (is(result, ValueType::Object)) hold_here(run, result.payload.object);
}

void op_return(Run &run, bool with_value) {
    Machine *s = run.script;
    Value v = undefined_value();
    if (with_value) {
        if (!need_values(run, 1)) return;
        v = owned_copy(take_value(run));
    }
    if (s->frame_top <= run.base_frame) {
        // No call of this run to return from: the run ends.
        drop_owned(v);
        run.pc = -1;
        return;
    }
    // The returned object gets one count that outlives the callee's scopes;
    // the holder made below takes it over.
    bool counted = is(v, ValueType::Object) && is_counted_object(s, v.payload.object);
    if (counted) RetainObject(s, v.payload.object);
    // The frame stays in place until the call's scopes are gone (nothing
    // pushes a frame meanwhile).
    CodeFrame &frame = s->frames[s->frame_top];
    int return_pc = frame.return_pc;
    int32_t *saved_code = frame.saved_code;
    // With the call's stack entries gone, what the call made and no longer
    // holds is reclaimed at once.
    truncate_stack(s, frame.stack_depth);
    pop_scopes_to(s, frame.saved_scope);
    release_frame(s, frame);
    s->frame_top--;
    run.code = s->code = saved_code;
    run.pc = return_pc;
    if (counted) {
        if (return_pc >= 0) {
            hold_object(s, return_pc - 2, saved_code, v.payload.object, true);
        } else if (run.outermost) {
            // The host gets the object with the counts the script still
            // holds: what the call released is settled before they are read.
            settle_releases(s, &v, 1);
            hand_over(s, v.payload.object);
        } else {
            hold_object(s, -1, saved_code, v.payload.object, true);
        }
    }
    push_value(s, v);
    if (return_pc < 0) run.returned = true;
    else pass_deref(run);
}

Value global_this_value(Machine *s) {
    Property *global_this = FindGlobalThis(s);
    return global_this ? global_this->value : null_value();
}

void make_arguments_of_running_call(Machine *s) {
    if (s->frame_top >= 0) make_arguments(s, s->frames[s->frame_top]);
}

void make_activation_of_running_call(Machine *s) {
    if (s->frame_top >= 0) make_activation(s, s->frames[s->frame_top]);
}

void release_frames_above(Machine *s, int frame_top, int depth) {
    for (int i = frame_top; i > depth && i >= 0; i--) release_frame(s, s->frames[i]);
}

void lean_parameter_leaving(ObjectHeap *heap, ScriptObject *scope, Property *binding) {
    auto *s = static_cast<Machine *>(heap);
    if (CodeFrame *frame = lean_frame(s, nullptr, scope)) make_arguments(s, *frame);
    binding->flags &= ~(LeanParam | LeanPosition);
}

bool enter_function(Run &run, const Value &entry, Value *args, int argc, Value *result) {
    Machine *s = run.script;
    Value f = FollowReference(entry);
    ScriptObject *function = nullptr;
    if (is(f, ValueType::Object)) {
        function = f.payload.object;
        if (Property *code = code_property(s, function)) {
            f = code->value;
        } else if (Property *native = FindInternalProperty("#native", function)) {
            // A function value wrapped for member access: it runs on the receiver of call or apply.
            invoke(s, native->value, global_this_value(s), args, argc, result);
            return false;
        }
    }
    if (is_native(f)) {
        invoke(s, f, null_value(), args, argc, result);
        return false;
    }
    if (is(f, ValueType::Object)) {
        Property *call = nullptr;
        if (class_of(f.payload.object) == ObjectClass::Function) call = FindInternalProperty("Call", f.payload.object);
        if (call && is_native(call->value)) {
            invoke(s, call->value, f, args, argc, result);
        } else {
            free_string_arguments(args, argc);
            script_error(s, class_of(f.payload.object) == ObjectClass::Function ? "Object does not implement [Call]"
                                                                                : "Call failed for function");
        }
        return false;
    }
    if (!is_code(f)) {
        free_string_arguments(args, argc);
        script_error(s, "Call failed for function");
        return false;
    }
    if (!f.payload.code) {
        free_string_arguments(args, argc);
        script_error(s, "Tried to execute an undefined function");
        return false;
    }
    return enter_body(run, function, global_this_value(s), ArgumentSource{args, argc}, -1, s->value_stack_top,
                      f.payload.code, body_shape(s, f.payload.code));
}

PureFunction vm_pure_function(Machine *s, const Value &entry) {
    Value f = FollowReference(entry);
    if (!is(f, ValueType::Object) || class_of(f.payload.object) != ObjectClass::Function) return {};
    Property *code = code_property(s, f.payload.object);
    if (!code || !is_code(code->value) || !code->value.payload.code) return {};
    const int32_t *body = code->value.payload.code;
    CodeNote &note = code_note(s, body);
    if (note.note < 0 || !(note.note & PureReturn)) return {};
    PureFunction pure{body, note.note & ParameterMask, pure_program(s, note), s->derived_freed};
    pure_operation(pure.program, &pure.opcode, &pure.left, &pure.right, &pure.steps);
    return pure;
}

bool vm_run_pure_function(Machine *s, const PureFunction &pure, const Value *args, int argc, Value *result) {
    // A call that would stop or fail is made as any other.
    if (!pure.body || argc > pure.parameters || s->native_depth >= MaxNativeDepth ||
        s->frame_top + 1 >= TM_MAX_CALL_DEPTH)
        return false;
    // One operator on two Number arguments, worked out at once.  (An error
    // or an exit keeps the countdown at zero, below the steps of any call.)
    if (pure.opcode && pure.left < argc && pure.right < argc && is(args[pure.left], ValueType::Number) &&
        is(args[pure.right], ValueType::Number) && s->steps_until_check >= pure.steps &&
        numbers_operation(pure.opcode, args[pure.left].payload.number, args[pure.right].payload.number, result)) {
        charge_steps(s, pure.steps);
        return true;
    }
    if (s->error_flag || s->exit_requested) return false;
    // The program is found again when script code that ran since pushed it out.
    const PureProgram *program = pure.program;
    if (pure.freed_stamp != s->derived_freed) program = pure_program(s, code_note(s, pure.body));
    int steps = 0, last = 0;
    Value answer;
    // So is one that would meet a look at the limits among its steps.
    if (!run_pure_return(s, program, nullptr, args, argc, &answer, &steps, &last) ||
        is(answer, ValueType::String) || is(answer, ValueType::Object) || s->steps_until_check < steps)
        return false;
    charge_steps(s, steps);  // the steps of an entry nested in a native
    *result = answer;
    return true;
}

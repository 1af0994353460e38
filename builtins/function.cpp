// Function objects, the Function constructor and the Function prototype with
// `call` and `apply`.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "builtins/builtins.h"
#include "builtins/class_shape.h"
#include "builtins/installers.h"
#include "builtins/native_guards.h"
#include "compiler/runtime_compile.h"
#include "object/factory.h"
#include "object/object.h"
#include "platform/fault.h"
#include "vm/conversions.h"
#include "vm/limits.h"
#include "vm/vm.h"

namespace {

// The most arguments `apply` spreads; a longer "length" raises "Range Error".
constexpr double MaxApplyArguments = 65536;

// Installs the receiver of `call`/`apply` as the global "this" (where the
// engine takes the callee's "this" from) for the duration of the run, and
// puts the old value back afterwards, also when the run is cut short.  A
// wrapper made for a primitive receiver is counted while it is in use, so a
// callee that keeps `this` keeps it alive.
class ReceiverScope {
public:
    ReceiverScope(Script *s, Value receiver) : script_(s) {
        receiver = Resolved(receiver);
        Value r;
        if (is(receiver, ValueType::Null) || is(receiver, ValueType::Undefined)) {
            r = object_value(&s->global_record.object);
        } else if (is(receiver, ValueType::Object)) {
            r = receiver;
        } else {
            ToObject(&r, s, receiver);
            if (is(r, ValueType::Object) && r.payload.object) {
                wrapper_ = r.payload.object;
                RetainObject(s, wrapper_);
            }
        }
        this_property_ = FindGlobalProperty(s, "this");
        if (this_property_) {
            saved_ = this_property_->value;
            this_property_->value = r;
        }
    }
    ~ReceiverScope() {
        if (this_property_) this_property_->value = saved_;
        if (wrapper_) run_guarded([&] { ReleaseObject(script_, wrapper_); });
    }
    ReceiverScope(const ReceiverScope &) = delete;
    ReceiverScope &operator=(const ReceiverScope &) = delete;

private:
    Script *script_;
    ScriptObject *wrapper_ = nullptr;
    Property *this_property_ = nullptr;
    Value saved_{};
};

Value *run_function(Value *result, Script *s, Value function, std::vector<Value> &arguments) {
    *result = null_value();
    vm_run(result, s, nullptr, &function, arguments.empty() ? nullptr : arguments.data(),
           static_cast<int>(arguments.size()));
    return result;
}

Value *FunctionPrototypeCall(Value *result, Script *, Value, Value *args, int argc) {
    ArgumentTexts argument_texts(args, argc);
    *result = undefined_value();
    return result;
}

// f.call(receiver, a1, a2, ...)
Value *FunctionCallMethod(Value *result, Script *s, Value self, Value *args, int argc) {
    ArgumentTexts argument_texts(args, argc);
    Value function = Resolved(self);
    ReceiverScope receiver(s, ArgumentAt(args, argc, 0));
    // The argument texts are this native's; they pass to the callee, which
    // takes them over.  They are moved out of `args`, which may live on the
    // operand stack that the run grows.
    std::vector<Value> arguments;
    charge_steps(s, argc);
    if (argc > 1) arguments.assign(args + 1, args + argc);
    for (int i = 1; i < argc; i++) args[i] = undefined_value();
    argument_texts.free_now();
    return run_function(result, s, function, arguments);
}

// f.apply(receiver, list): the callee gets list[0] .. list[length - 1].
Value *FunctionApplyMethod(Value *result, Script *s, Value self, Value *args, int argc) {
    ArgumentTexts argument_texts(args, argc);
    Value function = Resolved(self);
    ReceiverScope receiver(s, ArgumentAt(args, argc, 0));
    std::vector<Value> arguments;
    Value list = argc > 1 ? Resolved(args[1]) : undefined_value();
    if (is(list, ValueType::Object) && list.payload.object) {
        ScriptObject *o = list.payload.object;
        if (Property *length = FindProperty("length", o)) {
            double n = std::trunc(NumberOf(s, length->value));
            if (n > MaxApplyArguments) {
                script_raise(s, "Range Error");
                *result = null_value();
                return result;
            }
            if (n > 0 && charge_steps(s, static_cast<int64_t>(n))) {
                arguments.resize(static_cast<size_t>(n));
                char name[24];
                for (size_t i = 0; i < arguments.size(); i++) {
                    std::snprintf(name, sizeof name, "%zu", i);
                    Value v = GetValueByName(name, o);
                    if (is(v, ValueType::String)) v = string_value(StrDup(v.payload.text));
                    arguments[i] = v;
                }
            }
        }
    }
    argument_texts.free_now();
    return run_function(result, s, function, arguments);
}

// The object the Function constructor returns, before its code is attached.
ScriptObject *new_runtime_function(Script *s) {
    ScriptObject *f = AllocObject(s);
    set_class(f, ObjectClass::Function);
    ScriptObject *prototype = GetFunctionPrototype(s);
    SetPrototype(s, f, prototype);
    PrependProperty(s, "Call", native_value(nullptr), Internal, f);
    PrependProperty(s, "Construct", native_value(nullptr), Internal, f);
    PrependProperty(s, "prototype", prototype ? object_value(prototype) : null_value(), DontDelete | NotOwned, f);
    PrependProperty(s, "length", number_value(1), ReadOnly | DontEnum | DontDelete, f);
    StartCountAtZero(s, f);
    return f;
}

}  // namespace

Value *FunctionConstruct(Value *result, Script *s, Value, Value *args, int argc) {
    *result = null_value();
    ScriptObject *f = new_runtime_function(s);
    *result = object_value(f);
    // Every argument becomes text; the last one is the body.
    for (int i = 0; i < argc; i++) {
        ConvertedText text(s, args[i]);
        if (!is(args[i], ValueType::String)) args[i] = string_value(text.release());
    }
    const char *body = argc > 0 ? args[argc - 1].payload.text : "";
    Value exec = code_value(nullptr);
    if (charge_text(s, std::strlen(body))) {
        CompileSwap swap(s, body, 150);
        std::vector<const char *> parameter_lists;
        for (int i = 0; i + 1 < argc; i++) parameter_lists.push_back(args[i].payload.text);
        compile_function_text(s, parameter_lists.data(), static_cast<int>(parameter_lists.size()));
        if (s->error_count != 0) {
            ReportCompileErrors(s, "Function", s->error_count);
        } else {
            exec = code_value(swap.keep());
        }
    }
    PrependProperty(s, "#exec", exec, HiddenCountFlags, f);
    FreeStringArguments(args, argc);
    return result;
}

ScriptObject *MakeFunctionConstructor(Script *s) {
    ScriptObject *o = NewConstructorObject(s, FunctionConstruct, FunctionConstruct);
    FinishConstructorObject(s, o, 1);
    return o;
}

ScriptObject *MakeFunctionPrototype(Script *s) {
    ScriptObject *o = NewPrototypeObject(s, ObjectClass::Function);
    AddMethod(s, o, "Call", FunctionPrototypeCall, Internal);
    AddMethod(s, o, "call", FunctionCallMethod, DontEnum);
    AddMethod(s, o, "apply", FunctionApplyMethod, DontEnum);
    PrependProperty(s, "constructor", object_value(nullptr), DontEnum, o);
    PrependProperty(s, "length", number_value(0), ConstructorLinkFlags, o);
    return o;
}

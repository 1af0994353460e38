// Small helpers shared by the installers: the common shape of constructor
// and prototype objects, and the reading of `this`.
#pragma once

#include "api/script.h"
#include "builtins/installers.h"
#include "object/object.h"

constexpr uint32_t ConstructorLinkFlags = ReadOnly | DontEnum | DontDelete;

// A constructor object of class Function with its "Call" and "Construct".
inline ScriptObject *NewConstructorObject(Script *s, NativeFunction call, NativeFunction construct) {
    ScriptObject *o = AllocObject(s);
    set_class(o, ObjectClass::Function);
    PrependProperty(s, "Call", native_value(call), Internal, o);
    PrependProperty(s, "Construct", native_value(construct), Internal, o);
    return o;
}

// Adds "prototype" (linked later by the environment) and "length".
inline void FinishConstructorObject(Script *s, ScriptObject *o, double length) {
    PrependProperty(s, "prototype", object_value(nullptr), ConstructorLinkFlags, o);
    PrependProperty(s, "length", number_value(length), ConstructorLinkFlags, o);
}

inline ScriptObject *NewPrototypeObject(Script *s, ObjectClass klass) {
    ScriptObject *o = AllocObject(s);
    set_class(o, klass);
    return o;
}

inline Property *AddMethod(Script *s, ScriptObject *o, const char *name, NativeFunction f, uint32_t flags = 0) {
    return PrependProperty(s, name, native_value(f), flags, o);
}

// `this` as a native sees it: a Reference stands for its property's value.
inline Value Resolved(Value v) { return is(v, ValueType::Reference) ? v.payload.property->value : v; }

inline bool IsObjectOfClass(const Value &v, ObjectClass klass) {
    return is(v, ValueType::Object) && v.payload.object && class_of(v.payload.object) == klass;
}

// An absent argument reads as Undefined.
inline Value ArgumentAt(Value *args, int argc, int index) {
    return index < argc ? args[index] : undefined_value();
}

// Frees the texts of a native's String arguments when it returns, also when
// a fault unwinds it.  A text the native takes over is replaced by Undefined
// in the argument array first.
class ArgumentTextGuard {
public:
    ArgumentTextGuard(Value *args, int argc) : args_(args), argc_(args ? argc : 0) {}
    ~ArgumentTextGuard() { free_now(); }
    // Frees the texts at once; nothing is read from the array afterwards
    // (it may live on an operand stack that a nested run moves).
    void free_now() {
        FreeStringArguments(args_, argc_);
        argc_ = 0;
    }
    ArgumentTextGuard(const ArgumentTextGuard &) = delete;
    ArgumentTextGuard &operator=(const ArgumentTextGuard &) = delete;

private:
    Value *args_;
    int argc_;
};

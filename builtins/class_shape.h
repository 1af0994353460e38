// Small helpers shared by the installers: the common shape of constructor
// and prototype objects, and the reading of `this`.
#pragma once

#include "compiler/script.h"
#include "builtins/builtins.h"
#include "builtins/installers.h"
#include "builtins/native_guards.h"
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


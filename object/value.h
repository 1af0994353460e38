// Internal names for the tags, flags and classes of the public records, and
// small constructors for Values.
#pragma once

#include <cstdint>

#include "tamsel.h"

enum class ValueType : int32_t {
    Undefined = TM_UNDEFINED,
    Null = TM_NULL,
    Boolean = TM_BOOLEAN,
    String = TM_STRING,
    Number = TM_NUMBER,
    Object = TM_OBJECT,
    Reference = TM_REFERENCE,
    PendingFunction = TM_PENDING_FUNCTION,
    MathFunction = TM_MATH_FUNCTION,
    NativeFunction = TM_NATIVE_FUNCTION,
    HostFunction = TM_HOST_FUNCTION,
    Code = TM_CODE,
    Suspended = TM_SUSPENDED,
    // The engine's own, never stored nor handed out: a built-in member of
    // texts read off a text for a call that follows at once (vm/calls.cpp).
    TextMethod = 40,
};

// Property flag bits.
enum PropertyFlags : uint32_t {
    ReadOnly = TM_READONLY,
    DontEnum = TM_DONTENUM,
    DontDelete = TM_DONTDELETE,
    Internal = TM_INTERNAL,
    NotOwned = TM_NOTOWNED,
    NameOwned = TM_NAMEOWNED,
    // Never set by hosts: the record was taken out of its object's list while
    // the operand stack could still point at it.  It keeps its name and owner
    // (a write through it goes to the owner's property of that name) until a
    // settle recycles it.
    Detached = 0x40000000u,
    // Never set by hosts: a parameter binding that holds its argument itself,
    // since no arguments object was made for the call (yet).  The position
    // of the parameter sits in the LeanPosition bits.
    LeanParam = 0x20000000u,
    LeanPosition = 0x0fff0000u,
    // Never set by hosts: the Code payload was made by a library that frees
    // its own (a compiled pattern); the heap's release_foreign_code frees it,
    // never free().
    ForeignCode = 0x10000000u,
};
constexpr int LeanPositionShift = 16;
constexpr int LeanPositionLimit = static_cast<int>(LeanPosition >> LeanPositionShift);

// The flags of "#RefCount" and "#exec".
constexpr uint32_t HiddenCountFlags = ReadOnly | DontEnum | DontDelete | Internal;

enum class ObjectClass : int32_t {
    None = TM_CLASS_NONE,
    Object = TM_CLASS_OBJECT,
    Function = TM_CLASS_FUNCTION,
    String = TM_CLASS_STRING,
    Number = TM_CLASS_NUMBER,
    Null = TM_CLASS_NULL,
    Boolean = TM_CLASS_BOOLEAN,
    Date = TM_CLASS_DATE,
    RegExp = TM_CLASS_REGEXP,
    Array = TM_CLASS_ARRAY,
};

// A built-in method: fills *result and returns it.  It owns the texts of its
// String arguments.
using NativeFunction = Value *(*)(Value *result, Script *script, Value this_value, Value *args, int argc);
// A math routine: one double in, one double out.
using MathFunction = double (*)(double);

inline ValueType type_of(const Value &v) { return static_cast<ValueType>(v.type); }
inline bool is(const Value &v, ValueType t) { return v.type == static_cast<int32_t>(t); }
inline ObjectClass class_of(const ScriptObject *o) { return static_cast<ObjectClass>(o->klass); }
inline void set_class(ScriptObject *o, ObjectClass c) { o->klass = static_cast<int32_t>(c); }

inline Value make_value(ValueType t) {
    Value v{};
    v.type = static_cast<int32_t>(t);
    return v;
}
inline Value null_value() { return make_value(ValueType::Null); }
inline Value undefined_value() { return make_value(ValueType::Undefined); }
inline Value number_value(double d) {
    Value v = make_value(ValueType::Number);
    v.payload.number = d;
    return v;
}
inline Value boolean_value(bool b) {
    Value v = make_value(ValueType::Boolean);
    v.payload.number = b ? 1.0 : 0.0;
    return v;
}
// A String Value that takes over `text` (heap, NUL-terminated).
inline Value string_value(char *text) {
    Value v = make_value(ValueType::String);
    v.payload.text = text;
    return v;
}
inline Value object_value(ScriptObject *o) {
    Value v = make_value(ValueType::Object);
    v.payload.object = o;
    return v;
}
inline Value reference_value(Property *p) {
    Value v = make_value(ValueType::Reference);
    v.payload.property = p;
    return v;
}
inline Value native_value(NativeFunction f) {
    Value v = make_value(ValueType::NativeFunction);
    v.payload.function = reinterpret_cast<void (*)(void)>(f);
    return v;
}
inline Value math_value(MathFunction f) {
    Value v = make_value(ValueType::MathFunction);
    v.payload.function = reinterpret_cast<void (*)(void)>(f);
    return v;
}
inline Value code_value(int32_t *code) {
    Value v = make_value(ValueType::Code);
    v.payload.code = code;
    return v;
}
inline NativeFunction native_of(const Value &v) { return reinterpret_cast<NativeFunction>(v.payload.function); }
inline MathFunction math_of(const Value &v) { return reinterpret_cast<MathFunction>(v.payload.function); }

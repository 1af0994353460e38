// The Object constructor and the Object prototype, the root of every
// prototype chain.
#include <cstddef>
#include <cstdlib>

#include "builtins/builtins.h"
#include "builtins/class_shape.h"
#include "builtins/installers.h"
#include "object/object.h"
#include "platform/message_box.h"
#include "vm/conversions.h"

namespace {

// Implements the conversion done by Object, called or constructed, and the methods that objects
// inherit from its prototype. The two Make functions build the constructor and the prototype
// separately and attach the natives to them. Each prototype method that uses its this value passes
// it through Resolved first, and the natives free their String arguments through an ArgumentTexts
// guard. ObjectCall forwards to ObjectConstruct, so both forms follow one rule.
bool is_null_or_undefined(const Value &v) { return is(v, ValueType::Null) || is(v, ValueType::Undefined); }

Value *ObjectToString(Value *result, Script *, Value self, Value *args, int argc) {
    ArgumentTexts argument_texts(args, argc);
    self = Resolved(self);
    // An Object value can hold a null pointer, so both tests come before class_of. The answer is
    // then an ordinary text, not an error.
    if (!is(self, ValueType::Object) || !self.payload.object) {
        *result = string_value(StrDup("not an object"));
        return result;
    }
    // A class without a case below leaves this null and the result becomes the null value; a
    // RegExp object is one example. The literals are copied because the text of a String value is
    // later given to std::free.
    const char *text = nullptr;
    switch (class_of(self.payload.object)) {
        case ObjectClass::Object: text = "[object Object]"; break;
        case ObjectClass::Function: text = "[object Function]"; break;
        case ObjectClass::String: text = "[object String]"; break;
        case ObjectClass::Number: text = "[object Number]"; break;
        case ObjectClass::Null: text = "[object Null]"; break;
        case ObjectClass::Boolean: text = "[object Boolean]"; break;
        default: break;
    }
    *result = text ? string_value(StrDup(text)) : null_value();
    return result;
}

// Returns the object itself and never unwraps it. A Number object gets its number from the valueOf
// of its own prototype.
Value *ObjectValueOf(Value *result, Script *, Value self, Value *args, int argc) {
    ArgumentTexts argument_texts(args, argc);
    *result = Resolved(self);
    return result;
}

Value *ObjectHasOwnProperty(Value *result, Script *s, Value self, Value *args, int argc) {
    ArgumentTexts argument_texts(args, argc);
    self = Resolved(self);
    bool found = false;
    {
        ConvertedText name(s, ArgumentAt(args, argc, 0));
        // The pointer is read only for Object values. Any other this gives false without a
        // message, unlike the two methods below, though the name has already been converted by
        // then.
        found = is(self, ValueType::Object) && FindOwnProperty(name.c_str(), self.payload.object);
    }
    *result = boolean_value(found);
    return result;
}

Value *ObjectIsPrototypeOf(Value *result, Script *s, Value self, Value *args, int argc) {
    ArgumentTexts argument_texts(args, argc);
    self = Resolved(self);
    *result = boolean_value(false);
    if (!is(self, ValueType::Object)) {
        script_add_message(s, "this is not Object");
        return result;
    }
    Value v = ArgumentAt(args, argc, 0);
    if (!is(v, ValueType::Object) || !v.payload.object) return result;
    // The walk starts at the argument's prototype, not at the argument, and compares addresses.
    // With c inheriting from b and b from a, a.isPrototypeOf(c) visits b, then a, and answers
    // true; it ends with false at a null prototype.
    for (ScriptObject *o = v.payload.object->prototype; o; o = o->prototype) {
        if (o == self.payload.object) {
            *result = boolean_value(true);
            break;
        }
    }
    return result;
}

Value *ObjectPropertyIsEnumerable(Value *result, Script *s, Value self, Value *args, int argc) {
    ArgumentTexts argument_texts(args, argc);
    self = Resolved(self);
    *result = boolean_value(false);
    if (!is(self, ValueType::Object)) {
        script_add_message(s, "this is not Object");
        return result;
    }
    {
        ConvertedText name(s, ArgumentAt(args, argc, 0));
        // A name that is not found and a property flagged DontEnum, such as AD5, both give false.
        Property *p = FindProperty(name.c_str(), self.payload.object);
        *result = boolean_value(p && !(p->flags & DontEnum));
    }
    return result;
}

// The "AD5" text is kept scrambled (each byte XOR 0x66) and unscrambled into
// a local buffer for each call, so that concurrent Scripts never share it.
constexpr unsigned char ScrambleKey = 0x66;

// The array is wrapped in a struct because a function cannot return a bare array.
template <std::size_t N>
struct ScrambledText {
    unsigned char bytes[N];
};

template <std::size_t N>
constexpr ScrambledText<N> scramble(const char (&text)[N]) {
    ScrambledText<N> out{};
    // The same XOR undoes itself: 'T' is 0x54, is stored as 0x32 and comes back as 0x54. N
    // includes the terminating zero, which is scrambled too.
    for (std::size_t i = 0; i < N; i++) out.bytes[i] = static_cast<unsigned char>(text[i]) ^ ScrambleKey;
    return out;
}

constexpr auto AboutText = scramble(
    "Tamsel 1.0 - an embeddable interpreter for an ECMAScript dialect.\n"
    "Copyright (C) the Tamsel developers.");

Value *ObjectAbout(Value *result, Script *, Value, Value *args, int argc) {
    ArgumentTexts argument_texts(args, argc);
    // The buffer has the full scrambled size, so the loop also restores the terminating zero.
    char text[sizeof AboutText.bytes];
    for (std::size_t i = 0; i < sizeof text; i++) text[i] = static_cast<char>(AboutText.bytes[i] ^ ScrambleKey);
    show_message_box("Info", text);
    *result = null_value();
    return result;
}

}  // namespace

ScriptObject *MakeObjectConstructor(Script *s) {
    ScriptObject *o = NewConstructorObject(s, ObjectCall, ObjectConstruct);
    FinishConstructorObject(s, o, 1);
    return o;
}

ScriptObject *MakeObjectPrototype(Script *s) {
    ScriptObject *o = NewPrototypeObject(s, ObjectClass::Object);
    // The constructor is made separately, so this property holds a null object until the global
    // environment links the pair.
    PrependProperty(s, "constructor", object_value(nullptr), 0, o);
    AddMethod(s, o, "toString", ObjectToString);
    AddMethod(s, o, "valueOf", ObjectValueOf);
    AddMethod(s, o, "hasOwnProperty", ObjectHasOwnProperty);
    AddMethod(s, o, "isPrototypeOf", ObjectIsPrototypeOf);
    AddMethod(s, o, "propertyIsEnumerable", ObjectPropertyIsEnumerable);
    AddMethod(s, o, "AD5", ObjectAbout, DontEnum);
    return o;
}

Value *ObjectConstruct(Value *result, Script *s, Value, Value *args, int argc) {
    ArgumentTexts argument_texts(args, argc);
    // A missing argument counts as undefined and so takes the new-object branch.
    Value first = argc > 0 ? Resolved(args[0]) : undefined_value();
    if (is_null_or_undefined(first)) {
        *result = object_value(MakePlainObject(s));
    } else if (is(first, ValueType::Object)) {
        *result = first;
    } else {
        ToObject(result, s, first);
    }
    return result;
}

// With an argument, ToObject of it; without one a new object.  ToObject of an
// object is the object itself, so this is the constructor's own rule.
Value *ObjectCall(Value *result, Script *s, Value self, Value *args, int argc) {
    // The guard in ObjectConstruct frees the argument texts, so none is needed here.
    return ObjectConstruct(result, s, self, args, argc);
}

// A plain call does not run when a native is unwound, as the ArgumentTexts guard does, and args
// must be a valid array whenever argc is above zero.
void FreeStringArguments(Value *args, int argc) {
    for (int i = 0; i < argc; i++)
        if (is(args[i], ValueType::String)) {
            std::free(args[i].payload.text);
            args[i] = undefined_value();  // a second call frees nothing twice
        }
}

// The Boolean constructor and prototype.  A Boolean object keeps its value
// in the internal property "Value"; the prototype itself wraps false.
#include "builtins/builtins.h"
#include "builtins/class_shape.h"
#include "builtins/installers.h"
#include "builtins/native_guards.h"
#include "object/object.h"
#include "vm/conversions.h"

namespace {

// Calling and constructing both turn the first argument into a Boolean through converted_argument,
// where no argument gives false; the call returns that primitive, while the construction wraps it
// in an object. The prototype's two methods go the other way: they read the primitive back through
// wrapped_value and return undefined once it has raised an error. The two Make functions at the
// end build the objects that carry these natives.
Value converted_argument(Value *args, int argc) {
    return argc > 0 ? ToBoolean(Resolved(args[0])) : boolean_value(false);
}

// The wrapped value of a Boolean `this`; "Type Error" for anything else.
bool wrapped_value(Script *s, Value self, Value *out) {
    // The class test below accepts only Object values, so a Reference has to be replaced by its
    // property's value first.
    self = Resolved(self);
    if (!IsObjectOfClass(self, ObjectClass::Boolean)) {
        script_raise(s, "Type Error");
        return false;
    }
    Property *p = FindInternalProperty("Value", self.payload.object);
    *out = p ? p->value : boolean_value(false);
    return true;
}

Value *BooleanCall(Value *result, Script *, Value, Value *args, int argc) {
    ArgumentTexts texts(args, argc);
    *result = converted_argument(args, argc);
    return result;
}

// The Boolean's payload is read as a number: 0.0 gives "false", anything else "true".
Value *BooleanToString(Value *result, Script *s, Value self, Value *args, int argc) {
    ArgumentTexts texts(args, argc);
    Value v;
    if (!wrapped_value(s, self, &v)) *result = undefined_value();
    else *result = string_value(StrDup(v.payload.number == 0.0 ? "false" : "true"));
    return result;
}

Value *BooleanValueOf(Value *result, Script *s, Value self, Value *args, int argc) {
    ArgumentTexts texts(args, argc);
    Value v;
    *result = wrapped_value(s, self, &v) ? v : undefined_value();
    return result;
}

}  // namespace

Value *BooleanConstruct(Value *result, Script *s, Value, Value *args, int argc) {
    ArgumentTexts texts(args, argc);
    Value value = converted_argument(args, argc);
    *result = object_value(MakeWrapper(s, ObjectClass::Boolean, value));
    return result;
}

ScriptObject *MakeBooleanConstructor(Script *s) {
    ScriptObject *o = NewConstructorObject(s, BooleanCall, BooleanConstruct);
    FinishConstructorObject(s, o, 1);
    return o;
}

ScriptObject *MakeBooleanPrototype(Script *s) {
    ScriptObject *o = NewPrototypeObject(s, ObjectClass::Boolean);
    // With this and the Boolean class set above, valueOf called on the prototype itself gives
    // false, not an error.
    PrependProperty(s, "Value", boolean_value(false), Internal, o);
    // Starts as a null object, with none of the ReadOnly, DontEnum and DontDelete flags that the
    // constructor's "prototype" carries.
    PrependProperty(s, "constructor", object_value(nullptr), 0, o);
    AddMethod(s, o, "toString", BooleanToString);
    AddMethod(s, o, "valueOf", BooleanValueOf);
    return o;
}

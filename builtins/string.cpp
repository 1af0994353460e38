// Placeholder until this class lands: a bare constructor and prototype.
#include "builtins/builtins.h"
#include "builtins/installers.h"
#include "object/object.h"

ScriptObject *MakeStringConstructor(Script *s) {
    ScriptObject *o = AllocObject(s);
    set_class(o, ObjectClass::Function);
    return o;
}

ScriptObject *MakeStringPrototype(Script *s) {
    ScriptObject *o = AllocObject(s);
    set_class(o, ObjectClass::String);
    return o;
}

Value *StringConstruct(Value *result, Script *s, Value, Value *args, int argc) {
    FreeStringArguments(args, argc);
    ScriptObject *o = AllocObject(s);
    set_class(o, ObjectClass::String);
    PrependProperty(s, "#RefCount", number_value(0), HiddenCountFlags, o);
    *result = object_value(o);
    return result;
}

// Placeholder until this class lands: a bare constructor and prototype.
#include "builtins/builtins.h"
#include "builtins/installers.h"
#include "object/object.h"

ScriptObject *MakeArrayConstructor(Script *s) {
    ScriptObject *o = AllocObject(s);
    set_class(o, ObjectClass::Function);
    return o;
}

ScriptObject *MakeArrayPrototype(Script *s) {
    ScriptObject *o = AllocObject(s);
    set_class(o, ObjectClass::Array);
    return o;
}

Value *ArrayConstruct(Value *result, Script *s, Value, Value *args, int argc) {
    FreeStringArguments(args, argc);
    ScriptObject *o = AllocObject(s);
    set_class(o, ObjectClass::Array);
    PrependProperty(s, "#RefCount", number_value(0), HiddenCountFlags, o);
    *result = object_value(o);
    return result;
}

// Placeholder until this class lands: a bare constructor and prototype.
#include "builtins/builtins.h"
#include "builtins/installers.h"
#include "object/object.h"

ScriptObject *MakeNumberConstructor(Script *s) {
    ScriptObject *o = AllocObject(s);
    set_class(o, ObjectClass::Function);
    return o;
}

ScriptObject *MakeNumberPrototype(Script *s) {
    ScriptObject *o = AllocObject(s);
    set_class(o, ObjectClass::Number);
    return o;
}

Value *NumberConstruct(Value *result, Script *s, Value, Value *args, int argc) {
    FreeStringArguments(args, argc);
    ScriptObject *o = AllocObject(s);
    set_class(o, ObjectClass::Number);
    PrependProperty(s, "#RefCount", number_value(0), HiddenCountFlags, o);
    *result = object_value(o);
    return result;
}

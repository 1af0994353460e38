// Placeholder until this class lands: a bare constructor and prototype.
#include <cstdlib>

#include "builtins/builtins.h"
#include "builtins/installers.h"
#include "object/object.h"

ScriptObject *MakeObjectConstructor(Script *s) {
    ScriptObject *o = AllocObject(s);
    set_class(o, ObjectClass::Function);
    return o;
}

ScriptObject *MakeObjectPrototype(Script *s) {
    ScriptObject *o = AllocObject(s);
    set_class(o, ObjectClass::Object);
    return o;
}

Value *ObjectConstruct(Value *result, Script *s, Value, Value *args, int argc) {
    FreeStringArguments(args, argc);
    ScriptObject *o = AllocObject(s);
    set_class(o, ObjectClass::Object);
    PrependProperty(s, "#RefCount", number_value(0), HiddenCountFlags, o);
    *result = object_value(o);
    return result;
}

Value *ObjectCall(Value *result, Script *s, Value self, Value *args, int argc) {
    return ObjectConstruct(result, s, self, args, argc);
}

void FreeStringArguments(Value *args, int argc) {
    for (int i = 0; i < argc; i++)
        if (is(args[i], ValueType::String)) std::free(args[i].payload.text);
}

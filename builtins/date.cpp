// Placeholder until this class lands: a bare constructor and prototype.
#include "builtins/builtins.h"
#include "builtins/installers.h"
#include "object/object.h"

ScriptObject *MakeDateConstructor(Script *s) {
    ScriptObject *o = AllocObject(s);
    set_class(o, ObjectClass::Function);
    return o;
}

ScriptObject *MakeDatePrototype(Script *s) {
    ScriptObject *o = AllocObject(s);
    set_class(o, ObjectClass::Date);
    return o;
}

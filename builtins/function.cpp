// Placeholder until this class lands: a bare constructor and prototype.
#include "builtins/builtins.h"
#include "builtins/installers.h"
#include "object/object.h"

ScriptObject *MakeFunctionConstructor(Script *s) {
    ScriptObject *o = AllocObject(s);
    set_class(o, ObjectClass::Function);
    return o;
}

ScriptObject *MakeFunctionPrototype(Script *s) {
    ScriptObject *o = AllocObject(s);
    set_class(o, ObjectClass::Function);
    return o;
}

ScriptObject *MakeFunctionObject(Script *s, int, Value code) {
    ScriptObject *o = AllocObject(s);
    set_class(o, ObjectClass::Function);
    PrependProperty(s, "#func", code, DontEnum | DontDelete | Internal, o);
    return o;
}

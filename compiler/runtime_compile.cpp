// Placeholder until compilation at run time lands.
#include "builtins/builtins.h"
#include "builtins/installers.h"
#include "object/object.h"

Value *GlobalEval(Value *result, Script *, Value, Value *args, int argc) {
    FreeStringArguments(args, argc);
    *result = null_value();
    return result;
}

Value *FunctionConstruct(Value *result, Script *s, Value, Value *args, int argc) {
    FreeStringArguments(args, argc);
    ScriptObject *o = AllocObject(s);
    set_class(o, ObjectClass::Function);
    PrependProperty(s, "#RefCount", number_value(0), HiddenCountFlags, o);
    PrependProperty(s, "#exec", code_value(nullptr), HiddenCountFlags, o);
    *result = object_value(o);
    return result;
}

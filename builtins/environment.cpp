// Placeholder until the global environment lands.
#include "builtins/builtins.h"
#include "builtins/installers.h"
#include "object/object.h"

void BuildGlobalEnvironment(Script *) {}

ScriptObject *GetPrototypeByName(Script *script, const char *global_name) {
    Property *p = FindOwnProperty(global_name, &script->global_object);
    return p && is(p->value, ValueType::Object) ? p->value.payload.object : nullptr;
}
ScriptObject *GetObjectPrototype(Script *script) { return GetPrototypeByName(script, "ObjectPrototype"); }
ScriptObject *GetFunctionPrototype(Script *script) { return GetPrototypeByName(script, "FunctionPrototype"); }

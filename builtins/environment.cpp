// Placeholder until the global environment lands.
#include <cstdlib>

#include "builtins/builtins.h"
#include "object/object.h"

void BuildGlobalEnvironment(Script *) {}

ScriptObject *GetPrototypeByName(Script *script, const char *global_name) {
    Property *p = FindOwnProperty(global_name, &script->global_object);
    return p && is(p->value, ValueType::Object) ? p->value.payload.object : nullptr;
}
ScriptObject *GetObjectPrototype(Script *script) { return GetPrototypeByName(script, "ObjectPrototype"); }
ScriptObject *GetFunctionPrototype(Script *script) { return GetPrototypeByName(script, "FunctionPrototype"); }

namespace {
void free_args(Value *args, int argc) {
    for (int i = 0; i < argc; i++)
        if (is(args[i], ValueType::String)) std::free(args[i].payload.text);
}
Value *plain(Value *result, Script *s, ObjectClass c, Value *args, int argc) {
    free_args(args, argc);
    ScriptObject *o = AllocObject(s);
    set_class(o, c);
    PrependProperty(s, "#RefCount", number_value(0), HiddenCountFlags, o);
    *result = object_value(o);
    return result;
}
}  // namespace

ScriptObject *MakeFunctionObject(Script *s, int, Value code) {
    ScriptObject *o = AllocObject(s);
    set_class(o, ObjectClass::Function);
    PrependProperty(s, "#func", code, DontEnum | DontDelete | Internal, o);
    return o;
}
Value *ObjectConstruct(Value *r, Script *s, Value, Value *a, int n) { return plain(r, s, ObjectClass::Object, a, n); }
Value *ObjectCall(Value *r, Script *s, Value, Value *a, int n) { return plain(r, s, ObjectClass::Object, a, n); }
Value *ArrayConstruct(Value *r, Script *s, Value, Value *a, int n) { return plain(r, s, ObjectClass::Array, a, n); }
Value *BooleanConstruct(Value *r, Script *s, Value, Value *a, int n) { return plain(r, s, ObjectClass::Boolean, a, n); }
Value *NumberConstruct(Value *r, Script *s, Value, Value *a, int n) { return plain(r, s, ObjectClass::Number, a, n); }
Value *StringConstruct(Value *r, Script *s, Value, Value *a, int n) { return plain(r, s, ObjectClass::String, a, n); }
Value *RegExpConstruct(Value *r, Script *s, Value, Value *a, int n) { return plain(r, s, ObjectClass::RegExp, a, n); }
Value *GlobalEval(Value *r, Script *, Value, Value *a, int n) {
    free_args(a, n);
    *r = null_value();
    return r;
}
Value *FunctionConstruct(Value *r, Script *s, Value, Value *a, int n) { return plain(r, s, ObjectClass::Function, a, n); }

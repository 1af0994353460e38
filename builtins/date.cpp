// The Date constructor and the Date prototype object.  Dates hold a time
// value in "Value": milliseconds since 1970-01-01 00:00:00 UTC.
#include <chrono>
#include <cmath>
#include <ctime>

#include "builtins/builtins.h"
#include "builtins/class_shape.h"
#include "builtins/installers.h"
#include "object/object.h"
#include "vm/conversions.h"

namespace {

double current_time() {
    using namespace std::chrono;
    return static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

double time_clip(double t) {
    if (IsNaN(t) || IsInfinite(t) || std::fabs(std::floor(t)) > 8.64e16) return MakeNaN();
    return std::floor(t);
}

Value *DateConstruct(Value *result, Script *s, Value, Value *args, int argc) {
    ArgumentTexts argument_texts(args, argc);
    double t = MakeNaN();
    if (argc == 0) t = current_time();
    else if (argc == 1 && !is(Resolved(args[0]), ValueType::String)) t = time_clip(NumberOf(s, args[0]));
    *result = object_value(MakeWrapper(s, ObjectClass::Date, number_value(t)));
    return result;
}

// Date(...) as a function: the current time as text, in the asctime layout.
Value *DateCall(Value *result, Script *, Value, Value *args, int argc) {
    ArgumentTexts argument_texts(args, argc);
    std::time_t now = std::time(nullptr);
    char text[32];
    if (!ctime_r(&now, text)) text[0] = '\0';
    *result = string_value(StrDup(text));
    return result;
}

Value *DateNow(Value *result, Script *, Value, Value *args, int argc) {
    ArgumentTexts argument_texts(args, argc);
    *result = number_value(current_time());
    return result;
}

}  // namespace

ScriptObject *MakeDateConstructor(Script *s) {
    ScriptObject *o = NewConstructorObject(s, DateCall, DateConstruct);
    AddMethod(s, o, "Now", DateNow, DontEnum | DontDelete);
    FinishConstructorObject(s, o, 7);
    return o;
}

ScriptObject *MakeDatePrototype(Script *s) {
    ScriptObject *o = NewPrototypeObject(s, ObjectClass::Date);
    PrependProperty(s, "Value", number_value(MakeNaN()), Internal, o);
    PrependProperty(s, "constructor", object_value(nullptr), 0, o);
    return o;
}

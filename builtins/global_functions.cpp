// Placeholder until this class lands: a bare constructor and prototype.
#include "builtins/builtins.h"
#include "builtins/installers.h"
#include "object/object.h"

Value *GlobalIsNaN(Value *result, Script *, Value, Value *args, int argc) {
    FreeStringArguments(args, argc);
    *result = null_value();
    return result;
}
Value *GlobalIsFinite(Value *result, Script *, Value, Value *args, int argc) {
    FreeStringArguments(args, argc);
    *result = null_value();
    return result;
}
Value *GlobalParseFloat(Value *result, Script *, Value, Value *args, int argc) {
    FreeStringArguments(args, argc);
    *result = null_value();
    return result;
}
Value *GlobalParseInt(Value *result, Script *, Value, Value *args, int argc) {
    FreeStringArguments(args, argc);
    *result = null_value();
    return result;
}

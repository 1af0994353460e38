// Placeholder until the engine lands.
#include "vm/vm.h"

Value *vm_run(Value *result, Script *, const char *, Value *, Value *, int) {
    *result = null_value();
    return result;
}

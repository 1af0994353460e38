// Placeholder until this class lands: a bare constructor and prototype.
#include "builtins/builtins.h"
#include "builtins/installers.h"
#include "object/object.h"

void FillMathObject(Script *, ScriptObject *) {}

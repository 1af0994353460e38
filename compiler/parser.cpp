// Placeholder until the grammar lands: accepts only the empty program.
#include "compiler/compiler.h"

int parse(Script *) { return 0; }

void compiler_unwind(Script *, int, ScopeNode *, int, int) {}

/* The public header must compile as strict C11 and describe 16-byte Values. */
#include <stdio.h>

#include "tamsel.h"

int main(void) {
    Value v;
    tm_write_str("x", &v);
    int ok = sizeof(Value) == 16 && v.type == TM_STRING;
    tm_free(v.payload.text);
    printf("sizeof(Value) = %zu\n", sizeof(Value));
    return ok ? 0 : 1;
}

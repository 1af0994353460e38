/*
 * embed.c - a small host that shows the whole embedding interface:
 * a host function, a host-built object and array, a call by name, captured
 * print output, read input from the host, and running in budget slices.
 */
#include <stdio.h>
#include <string.h>

#include "tamsel.h"

static const char *source =
    "function describe(point, list) {\n"
    "    var total = 0;\n"
    "    for (var i = 0; i < list.length; i++) total += list[i];\n"
    "    return point.name + ' at ' + point.x + ',' + point.y + ' sum ' + total;\n"
    "}\n"
    "read(answer)\n"
    "print 'the host said ' + answer;\n"
    "var n = twice(21);\n"
    "var steps = 0;\n"
    "while (steps < 50) steps++;\n"
    "print 'twice(21) = ' + n + ', steps = ' + steps;\n";

/* print output arrives here instead of standard output */
static void capture(const char *text) { printf("[script] %s\n", text); }

/* each read statement takes its line from here */
static void answer(char **line) {
    static char reply[] = "hello";
    *line = reply;
}

/* twice(x): a host function; it owns its string arguments */
static Value *twice(Script *script, Value this_value, Value *args, int argc, Value *result) {
    (void)script;
    (void)this_value;
    double x = 0;
    for (int i = 0; i < argc; i++) {
        if (args[i].type == TM_STRING) tm_free(args[i].payload.text);
        else if (i == 0 && args[i].type == TM_NUMBER) x = args[i].payload.number;
    }
    result->type = TM_NUMBER;
    result->payload.number = 2 * x;
    return result;
}

int main(void) {
    Script *script = tm_script_from_source(source);
    if (!script) return 1;
    if (tm_get_errcount(script) > 0) {
        for (int i = 0; i < tm_get_msgcount(script); i++) fprintf(stderr, "%s\n", tm_get_msg(script, i));
        tm_script_free(script);
        return 1;
    }
    tm_set_output_handler(script, capture);
    tm_set_input_handler(script, answer);

    tm_add_global_property(script, "twice", tm_host_function(twice));

    /* run the top level in slices of 10 instructions */
    int slices = 0;
    Value result;
    do {
        tm_set_threshold(script, 10);
        result = tm_script_exec(script);
        slices++;
    } while (result.type == TM_SUSPENDED);
    printf("top level finished in %d slices\n", slices);

    /* build an object and an array and hand them to a script function */
    ScriptObject *point = tm_construct_object(script);
    Value name;
    tm_write_str("origin", &name); /* taken over by tm_add_property */
    tm_add_property(script, point, "name", name);
    tm_add_property(script, point, "x", tm_number(3));
    tm_add_property(script, point, "y", tm_number(4));
    ScriptObject *list = tm_construct_array(script);
    for (int i = 0; i < 4; i++) tm_set_array_elem(script, list, tm_number(i + 1), i);

    Value args[2];
    memset(args, 0, sizeof args);
    args[0].type = TM_OBJECT;
    args[0].payload.object = point;
    args[1].type = TM_OBJECT;
    args[1].payload.object = list;
    tm_call_by_name(script, "describe", args, 2, &result);
    if (result.type == TM_STRING) {
        printf("describe: %s\n", result.payload.text);
        tm_free(result.payload.text);
    }

    for (int i = 0; i < tm_get_msgcount(script); i++) fprintf(stderr, "%s\n", tm_get_msg(script, i));
    int status = tm_get_errcount(script) > 0 ? 1 : 0;
    tm_free_object(script, point);
    tm_free_object(script, list);
    tm_script_free(script);
    return status;
}

// objdemo - runs six scripts ten times each on 60 threads at once.  Each
// worker compiles its script, registers two host functions that build an
// object and an array through the property interface, calls the script's
// myfunc(10, 20) before the top level has run, and then runs the top level.
// The scripts are read from the working directory.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/threads.h"
#include "tamsel.h"

namespace {

// In launch order.
const char *const ScriptFiles[] = {"funcexpr.txt", "objmodel1.txt", "expressions.txt",
                                   "test.txt",     "farray.txt",    "literal.txt"};
const char DefaultScript[] = "test.txt";
constexpr int Rounds = 10;

// A host function owns the texts of its String arguments.
void release_string_arguments(Value *args, int argc) {
    for (int i = 0; i < argc; i++)
        if (args[i].type == TM_STRING) tm_free(args[i].payload.text);
}

int truncated(Property *p) {
    Value v = tm_get_property_data(p);
    return v.type == TM_NUMBER ? static_cast<int>(v.payload.number) : 0;
}

// GetObj(): {G1: 155, member2: 200, member3: 455, hello: "Hello World"}.
Value *GetObj(Script *script, Value, Value *args, int argc, Value *result) {
    release_string_arguments(args, argc);
    ScriptObject *o = tm_construct_object(script);
    tm_add_property(script, o, "G1", tm_number(155));
    tm_add_property(script, o, "member2", tm_number(200));
    tm_add_property(script, o, "member3", tm_number(455));
    std::printf("member3 = %d\n", truncated(tm_get_property(o, "member3")));
    // The library takes this text over and frees it with the property.
    Value hello{};
    hello.type = TM_STRING;
    hello.payload.text = static_cast<char *>(std::malloc(12));
    if (hello.payload.text) {
        std::memcpy(hello.payload.text, "Hello World", 12);
        tm_add_property(script, o, "hello", hello);
    }
    *result = tm_object(o);
    return result;
}

// GetArray(): [155, 200, 455, "Hello World AGAIN"].
Value *GetArray(Script *script, Value, Value *args, int argc, Value *result) {
    release_string_arguments(args, argc);
    ScriptObject *a = tm_construct_array(script);
    tm_set_array_elem(script, a, tm_number(155), 0);
    tm_set_array_elem(script, a, tm_number(200), 1);
    tm_set_array_elem(script, a, tm_number(455), 2);
    std::printf("array[2] = %d\n", truncated(tm_get_property(a, "2")));
    // The array stores its own copy; this text stays the host's.
    Value again{};
    again.type = TM_STRING;
    again.payload.text = const_cast<char *>("Hello World AGAIN");
    tm_set_array_elem(script, a, again, 3);
    *result = tm_object(a);
    return result;
}

// Reports why a script did not compile: it is missing, or its messages.
void report_failure(const char *file, Script *script) {
    if (!script) {
        std::fprintf(stderr, "%s: cannot open the script\n", file);
        return;
    }
    std::fprintf(stderr, "%s: the script did not compile, myfunc is not called\n", file);
    for (int i = 0; i < tm_get_msgcount(script); i++) std::fprintf(stderr, "%s: %s\n", file, tm_get_msg(script, i));
}

void worker(const char *file) {
    if (!file) file = DefaultScript;
    Script *script = tm_script_from_file(file);
    tm_add_global_property(script, "GetObj", tm_host_function(GetObj));
    tm_add_global_property(script, "GetArray", tm_host_function(GetArray));
    Value result{};
    result.type = TM_NULL;
    if (script && tm_get_errcount(script) == 0) {
        Value args[2] = {tm_number(10), tm_number(20)};
        tm_call_by_name(script, "myfunc", args, 2, &result);
    } else {
        report_failure(file, script);
    }
    // A result that is not a Number shows as 0.  (The scripts' myfunc
    // returns Numbers; a String result would be the host's to free.)
    std::fprintf(stderr, "\tTHREAD ------>\tresult = %d\n",
                 result.type == TM_NUMBER ? static_cast<int>(result.payload.number) : 0);
    if (result.type == TM_STRING) tm_free(result.payload.text);
    tm_script_exec(script);
    tm_script_free(script);
}

}  // namespace

int main() {
    ThreadGroup workers;
    for (int round = 0; round < Rounds; round++) {
        for (const char *file : ScriptFiles) workers.start([file] { worker(file); });
        sleep_milliseconds(50);
    }
    workers.wait_all();
    std::printf("\n\n\t\t\tALL THREADS DONE\n");
    return 0;
}

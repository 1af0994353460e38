// Host functions and host-built objects crossing into scripts, through the
// public header only.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tamsel.h"

namespace {

std::string printed;
void capture(const char *text) { printed += text; }

// Builds {tag: <first argument's text>, list: [1, 2]} and returns it.
Value *make_record(Script *s, Value, Value *args, int argc, Value *result) {
    ScriptObject *o = tm_construct_object(s);
    Value tag{};
    tm_write_str(argc > 0 && args[0].type == TM_STRING ? args[0].payload.text : "none", &tag);
    tm_add_property(s, o, "tag", tag);
    ScriptObject *list = tm_construct_array(s);
    tm_set_array_elem(s, list, tm_number(1), 0);
    tm_set_array_elem(s, list, tm_number(2), 1);
    Value list_value{};
    list_value.type = TM_OBJECT;
    list_value.payload.object = list;
    tm_set_property_data(s, tm_add_property(s, o, "list", tm_number(0)), list_value);
    for (int i = 0; i < argc; i++)
        if (args[i].type == TM_STRING) tm_free(args[i].payload.text);
    result->type = TM_OBJECT;
    result->payload.object = o;
    return result;
}

Value *sum(Script *, Value, Value *args, int argc, Value *result) {
    double total = 0;
    for (int i = 0; i < argc; i++) {
        if (args[i].type == TM_NUMBER) total += args[i].payload.number;
        if (args[i].type == TM_STRING) tm_free(args[i].payload.text);
    }
    *result = tm_number(total);
    return result;
}

Script *script_with_hosts(const char *source) {
    Script *s = tm_script_from_source(source);
    EXPECT_EQ(tm_get_errcount(s), 0) << tm_get_msg(s, 0);
    Value f{};
    f.type = TM_HOST_FUNCTION;
    f.payload.host = make_record;
    tm_add_global_property(s, "makeRecord", f);
    f.payload.host = sum;
    tm_add_global_property(s, "sum", f);
    tm_set_output_handler(s, capture);
    printed.clear();
    return s;
}

TEST(HostFunctions, CalledFromScriptsWithObjectsBuiltByTheHost) {
    Script *s = script_with_hosts(
        "print typeof sum + ';';"
        "print sum(1, 2, 'ignored', 4) + ';';"
        "var r; for (var i = 0; i < 100; i++) { r = makeRecord('t' + i); }"
        "print r.tag + ',' + r.list.length + ',' + r.list[1] + ';';");
    tm_script_exec(s);
    EXPECT_EQ(printed, "external function;7;t99,2,2;");
    EXPECT_EQ(tm_get_msgcount(s), 0) << tm_get_msg(s, 0);
    tm_script_free(s);  // LeakSanitizer: every record built in the loop is reclaimed
}

TEST(HostFunctions, CallByNameReachesHostAndScriptFunctions) {
    Script *s = script_with_hosts("function twice(x) { return sum(x, x); }");
    Value args[1] = {tm_number(21)};
    Value result{};
    tm_call_by_name(s, "twice", args, 1, &result);
    EXPECT_EQ(result.type, TM_NUMBER);
    EXPECT_EQ(result.payload.number, 42);
    tm_call_by_name(s, "sum", args, 1, &result);
    EXPECT_EQ(result.payload.number, 21);
    tm_script_free(s);
}

TEST(HostFunctions, CallByNameWorksBeforeTheTopLevelRuns) {
    Script *s = script_with_hosts("function later() { return 'early'; } print 'top';");
    Value result{};
    tm_call_by_name(s, "later", nullptr, 0, &result);
    ASSERT_EQ(result.type, TM_STRING);
    EXPECT_STREQ(result.payload.text, "early");
    tm_free(result.payload.text);
    EXPECT_EQ(printed, "");
    tm_script_free(s);
}

TEST(HostFunctions, ObjectArgumentsStayTheHosts) {
    // The script stores the host's array and then drops it; the host still
    // owns it afterwards and frees it once.
    Script *s = script_with_hosts(
        "function keep(a) { var local = a; local = 0; return a.length; }"
        "function sortIt(a) { a.sort(function (x, y) { return x - y; }); return a[0]; }");
    ScriptObject *array = tm_construct_array(s);
    for (int i = 0; i < 5; i++) tm_set_array_elem(s, array, tm_number(5 - i), i);
    Value args[1]{};
    args[0].type = TM_OBJECT;
    args[0].payload.object = array;
    Value result{};
    tm_call_by_name(s, "keep", args, 1, &result);
    EXPECT_EQ(result.payload.number, 5);
    tm_call_by_name(s, "sortIt", args, 1, &result);
    EXPECT_EQ(result.payload.number, 1);
    EXPECT_EQ(tm_get_property_data(tm_get_property(array, "4")).payload.number, 5);
    tm_free_object(s, array);
    tm_script_free(s);
}

TEST(HostFunctions, EvalThroughTheInterface) {
    Script *s = script_with_hosts("var base = 40;");
    tm_script_exec(s);
    tm_eval(s, "base = base + 2;");
    Value v = tm_get_property_data(tm_get_global_property(s, "base"));
    EXPECT_EQ(v.payload.number, 42);
    EXPECT_EQ(tm_eval(s, "base = ;").type, TM_NULL) << "a text that fails to compile yields null";
    // A script that replaced the global eval gets no evaluation.
    tm_eval(s, "eval = 5;");
    EXPECT_EQ(tm_eval(s, "base = 0;").type, TM_NULL);
    EXPECT_EQ(tm_get_property_data(tm_get_global_property(s, "base")).payload.number, 42);
    tm_script_free(s);
}

}  // namespace

namespace {

// Deletes "a" from the object it runs on.
Value *forget_a(Script *s, Value self, Value *, int, Value *result) {
    if (self.type == TM_OBJECT) tm_delete_property(s, self.payload.object, "a");
    return result;
}

}  // namespace

// A host function that runs on a function's scope deletes a parameter: the
// argument stays in the arguments object, which an eval under another name
// reads afterwards, and the name no longer finds the parameter.
TEST(HostFunctions, DeletedParameterLeavesItsArgumentBehind) {
    Script *s = script_with_hosts(
        "var e = eval;"
        "function f(a) { h = forget; h(); e('seen = arguments[0];'); return seen + ' ' + a; }"
        "print(f('kept'));");
    Value f{};
    f.type = TM_HOST_FUNCTION;
    f.payload.host = forget_a;
    tm_add_global_property(s, "forget", f);
    tm_script_exec(s);
    EXPECT_EQ(printed, "kept null");
    EXPECT_EQ(tm_get_msgcount(s), 0);
    tm_script_free(s);
}

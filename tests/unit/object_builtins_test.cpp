// The Object constructor, the Object prototype's methods, function objects
// and the Function prototype, called directly as natives.
#include <cstdlib>
#include <string>

#include "builtin_fixture.h"
#include "live_objects.h"

namespace {

// Drives the object and function natives directly with hand-built Values, then checks the Value
// that comes back, the property flags and the reference counts left behind. Methods are looked up
// by name on one object while `this` is passed separately, so a test can pair a method with a
// receiver that does not inherit it. A test releases the objects it builds before it ends, and
// uses NotOwned links where a count would tie an object to itself or touch a shared global. The
// call/apply test runs compiled code and so works on a Script of its own.
class ObjectBuiltins : public BuiltinTest {
protected:
    ScriptObject *object_prototype() { return GetObjectPrototype(script); }
    ScriptObject *function_prototype() { return GetFunctionPrototype(script); }
    // An empty list goes in as a null pointer with count 0, so the constructor must go by the
    // count before it reads an argument.
    Value construct(std::vector<Value> args) {
        Value result = null_value();
        ObjectConstruct(&result, script, null_value(), args.empty() ? nullptr : args.data(),
                        static_cast<int>(args.size()));
        return result;
    }
    // A Boolean keeps its truth as 1.0 in payload.number. The type check is an EXPECT, so a wrong
    // type is recorded and the test still runs on.
    bool truth(Value v) {
        EXPECT_TRUE(is(v, ValueType::Boolean));
        return v.payload.number == 1.0;
    }
};

TEST_F(ObjectBuiltins, ToStringNamesTheClass) {
    struct Case {
        ObjectClass klass;
        const char *text;  // null: a Null result
    } cases[] = {
        {ObjectClass::Object, "[object Object]"},   {ObjectClass::Function, "[object Function]"},
        {ObjectClass::String, "[object String]"},   {ObjectClass::Number, "[object Number]"},
        {ObjectClass::Null, "[object Null]"},       {ObjectClass::Boolean, "[object Boolean]"},
        {ObjectClass::Array, nullptr},              {ObjectClass::Date, nullptr},
        {ObjectClass::RegExp, nullptr},             {ObjectClass::None, nullptr},
    };
    for (const Case &c : cases) {
        // AllocObject gives an object without a count, so the single release at the end of the
        // round reclaims it.
        ScriptObject *o = AllocObject(script);
        set_class(o, c.klass);
        Value r = call(object_prototype(), "toString", object_value(o));
        if (c.text) EXPECT_EQ(take(r), c.text);
        else EXPECT_TRUE(is(r, ValueType::Null)) << static_cast<int>(c.klass);
        ReleaseObject(script, o);
    }
    // A primitive `this` is answered with a text, not with Null as for the classes without a name.
    EXPECT_EQ(take(call(object_prototype(), "toString", number_value(1))), "not an object");
    // A Reference `this` stands for its property's value.
    ScriptObject *holder = plain_object();
    // NotOwned keeps this link from counting, so releasing holder leaves the global Object
    // function alone.
    Property *p = PrependProperty(script, "f", object_value(global_object("Object")), NotOwned, holder);
    EXPECT_EQ(take(call(object_prototype(), "toString", reference_value(p), {text("ignored")})), "[object Function]");
    ReleaseObject(script, holder);
}

TEST_F(ObjectBuiltins, ConstructorMakesOrConvertsObjects) {
    Value a = construct({});
    Value b = construct({null_value()});
    Value c = construct({undefined_value()});
    // No argument, null and undefined must each give a fresh plain object. Its count is 0 because
    // nothing holds it yet, but the hidden #RefCount property is already in place.
    for (Value v : {a, b, c}) {
        ASSERT_TRUE(is(v, ValueType::Object));
        EXPECT_EQ(class_of(v.payload.object), ObjectClass::Object);
        EXPECT_EQ(v.payload.object->prototype, object_prototype());
        EXPECT_EQ(RefCountOf(v.payload.object), 0);
        EXPECT_EQ(FindOwnProperty("#RefCount", v.payload.object)->flags, HiddenCountFlags);
    }
    EXPECT_NE(a.payload.object, b.payload.object);
    EXPECT_NE(b.payload.object, c.payload.object);

    // This is the same pointer as a, so it is left out of the release list at the end; listing it
    // would release a twice.
    EXPECT_EQ(construct({a}).payload.object, a.payload.object) << "new Object(o) is o";
    Value wrapped = construct({text("ab")});
    ASSERT_TRUE(is(wrapped, ValueType::Object));
    EXPECT_EQ(class_of(wrapped.payload.object), ObjectClass::String);
    // The wrapped primitive sits in a property flagged Internal, which the visible lookup would
    // skip, hence the internal one.
    EXPECT_STREQ(FindInternalProperty("Value", wrapped.payload.object)->value.payload.text, "ab");
    Value number = construct({number_value(5)});
    EXPECT_EQ(class_of(number.payload.object), ObjectClass::Number);

    Value called = null_value();
    // Unlike construct({}), this passes a real array with a count of 0, so the count alone must
    // say that there are no arguments.
    Value no_args[1] = {};
    ObjectCall(&called, script, null_value(), no_args, 0);
    EXPECT_EQ(class_of(called.payload.object), ObjectClass::Object);
    for (Value v : {a, b, c, wrapped, number, called}) ReleaseObject(script, v.payload.object);
}

TEST_F(ObjectBuiltins, OwnAndEnumerableProperties) {
    ScriptObject *o = plain_object();
    DefineProperty(script, "x", number_value(1), o);
    // A digit name is freed with its property even without NameOwned, so the literal is replaced
    // by a heap copy before o is released.
    DefineProperty(script, "1", number_value(2), o)->name = StrDup("1");
    Value self = object_value(o);
    // The two answers differ in reach: hasOwnProperty stops at o, while propertyIsEnumerable also
    // follows the prototype chain. So toString gives false and true. The number 1 must find the
    // property named "1".
    struct Case {
        Value name;
        bool own;
        bool enumerable;
    } cases[] = {
        {text("x"), true, true},
        {number_value(1), true, true},
        {text("#RefCount"), true, false},
        {text("toString"), false, true},  // inherited, without DontEnum
        {text("AD5"), false, false},      // inherited, DontEnum
        {text("missing"), false, false},
    };
    for (Case &c : cases) {
        // Copies the text before either call, so the failure label does not depend on what a call
        // does with its argument.
        std::string label = is(c.name, ValueType::String) ? c.name.payload.text : "number";
        // Gives the second call a text Value of its own, so the two calls do not share one string
        // payload.
        Value copy = is(c.name, ValueType::String) ? text(c.name.payload.text) : c.name;
        EXPECT_EQ(truth(call(o, "hasOwnProperty", self, {c.name})), c.own) << label;
        EXPECT_EQ(truth(call(o, "propertyIsEnumerable", self, {copy})), c.enumerable) << label;
    }
    // The same call is made twice: false while o has no property named "undefined", true once the
    // next line adds one.
    EXPECT_FALSE(truth(call(o, "hasOwnProperty", self)));
    DefineProperty(script, "undefined", number_value(0), o);
    EXPECT_TRUE(truth(call(o, "hasOwnProperty", self))) << "no argument reads as undefined";
    ReleaseObject(script, o);
}

TEST_F(ObjectBuiltins, IsPrototypeOfFollowsTheChain) {
    ScriptObject *parent = plain_object();
    ScriptObject *child = plain_object();
    SetPrototype(script, child, parent);
    EXPECT_TRUE(truth(call(parent, "isPrototypeOf", object_value(parent), {object_value(child)})));
    // Two steps up: child's prototype is parent, and parent's is the Object prototype.
    EXPECT_TRUE(truth(call(parent, "isPrototypeOf", object_value(object_prototype()), {object_value(child)})));
    EXPECT_FALSE(truth(call(parent, "isPrototypeOf", object_value(child), {object_value(parent)})));
    // The search starts at the argument's prototype, not at the argument, so an object is not its
    // own prototype.
    EXPECT_FALSE(truth(call(parent, "isPrototypeOf", object_value(child), {object_value(child)})));
    EXPECT_FALSE(truth(call(parent, "isPrototypeOf", object_value(parent), {text("x")})));
    EXPECT_FALSE(truth(call(parent, "isPrototypeOf", object_value(parent))));
    // Until now child's prototype link is what counts parent. The extra count keeps parent alive
    // when child goes, so the last line still has an object to release.
    RetainObject(script, parent);
    ReleaseObject(script, child);
    ReleaseObject(script, parent);
}

TEST_F(ObjectBuiltins, NonObjectThisIsReportedWithoutAnError) {
    for (const char *method : {"isPrototypeOf", "propertyIsEnumerable"}) {
        // Taken anew in each round, since the first method's message is still in the list when the
        // second runs.
        int before = tm_get_msgcount(script);
        EXPECT_FALSE(truth(call(object_prototype(), method, number_value(3), {text("x")}))) << method;
        EXPECT_EQ(tm_get_msgcount(script), before + 1);
        EXPECT_EQ(last_message(), "1: this is not Object");
    }
    EXPECT_EQ(tm_get_errcount(script), 0);
    EXPECT_EQ(script->error_flag, 0);
}

TEST_F(ObjectBuiltins, ValueOfAndAbout) {
    ScriptObject *o = plain_object();
    // A counted link from o to itself would keep o's count above zero after the final release, so
    // the link is NotOwned.
    Property *p = PrependProperty(script, "self", object_value(o), NotOwned, o);
    Value v = call(o, "valueOf", reference_value(p));
    EXPECT_TRUE(is(v, ValueType::Object) && v.payload.object == o);

    // AD5 writes to stderr and returns Null, so the capture has to start before the call and be
    // read after it.
    testing::internal::CaptureStderr();
    Value r = call(o, "AD5", object_value(o), {text("left alone")});
    std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(is(r, ValueType::Null));
    EXPECT_NE(shown.find("[Info] Tamsel"), std::string::npos) << shown;
    ReleaseObject(script, o);
}

// The block is zeroed, so the word after END is 0. The callers hand it to MakeFunctionObject and
// do not free it themselves.
int32_t *empty_body() {
    int32_t *code = static_cast<int32_t *>(std::calloc(2, sizeof(int32_t)));  // END and the word behind it
    code[0] = 1;
    return code;
}

TEST_F(ObjectBuiltins, FunctionObjectShape) {
    // The 3 is the parameter count and comes back as the value of "length" below.
    ScriptObject *f = MakeFunctionObject(script, 3, code_value(empty_body()));
    EXPECT_EQ(class_of(f), ObjectClass::Function);
    EXPECT_EQ(f->prototype, function_prototype());
    EXPECT_EQ(RefCountOf(f), -1) << "declared functions carry no count";
    std::string order;
    // New properties go to the head of the list, so this order means "length" was added first and
    // "prototype" last.
    for (Property *p = f->properties; p; p = p->next) order += std::string(p->name) + " ";
    EXPECT_EQ(order, "prototype #func length ");
    EXPECT_EQ(FindOwnProperty("length", f)->value.payload.number, 3);
    EXPECT_EQ(FindOwnProperty("length", f)->flags, ReadOnly | DontEnum | DontDelete);
    EXPECT_EQ(FindOwnProperty("#func", f)->flags, DontEnum | DontDelete | Internal);
    EXPECT_EQ(FindOwnProperty("prototype", f)->flags, static_cast<uint32_t>(DontDelete));
    EXPECT_EQ(DeleteProperty(script, "prototype", f), 0);

    ScriptObject *p = FindOwnProperty("prototype", f)->value.payload.object;
    EXPECT_EQ(p->prototype, object_prototype());
    EXPECT_EQ(RefCountOf(p), 1) << "the \"prototype\" property counts its object";
    Property *back = FindOwnProperty("constructor", p);
    EXPECT_EQ(back->value.payload.object, f);
    // The function counts its prototype object, so the link back must not count; otherwise the two
    // would keep each other alive.
    EXPECT_EQ(back->flags, DontEnum | NotOwned);

    // var keep = F.prototype; then the function goes: the object stays.
    ScriptObject *holder = plain_object();
    // The property starts as Null and is filled through StoreValue so that the store is counted: p
    // goes from 1 to 2.
    StoreValue(script, PrependProperty(script, "keep", null_value(), 0, holder), object_value(p));
    // f has no count, so this one release reclaims it and drops its "prototype" property, taking p
    // from 2 back to 1.
    ReleaseObject(script, f);
    EXPECT_EQ(class_of(p), ObjectClass::Object);
    EXPECT_EQ(RefCountOf(p), 1);
    ReleaseObject(script, holder);
}

TEST_F(ObjectBuiltins, FunctionPrototypeCallGivesUndefined) {
    Value r = call(function_prototype(), "Call", null_value(), {text("a"), number_value(1)});
    EXPECT_TRUE(is(r, ValueType::Undefined));
}

// call/apply install their receiver as the global "this" for the run only.
// A wrapper made for a primitive receiver lives while the callee keeps it and
// goes when the callee's copy goes; a receiver they did not make keeps its count.
TEST_F(ObjectBuiltins, CallAndApplyRestoreTheReceiver) {
    // keep() saves its `this` in a global, which lets the test look at the receiver after the call
    // has returned.
    Script *s = tm_script_from_source("var kept = 0; function keep() { kept = this; }");
    ASSERT_EQ(tm_get_errcount(s), 0);
    tm_script_exec(s);
    Value keep = GetValueByName("keep", &s->global_record.object);
    ASSERT_TRUE(is(keep, ValueType::Object));
    // Both property records are fetched once and read again after each call, as stores change the
    // value inside the record.
    Property *kept = FindOwnProperty("kept", &s->global_record.object);
    Property *global_this = FindOwnProperty("this", &s->global_record.object);
    ScriptObject *receiver = AllocObject(s);
    // The object starts without a count; this retain sets it to 1, the test's own hold, which must
    // be back at 1 after each round.
    RetainObject(s, receiver);

    for (const char *method : {"call", "apply"}) {
        SCOPED_TRACE(method);
        Value r = null_value();
        Value args[1] = {number_value(5)};
        // The function to run is passed as `this` and the receiver as the first argument. With no
        // further arguments, call and apply take the same list.
        native_of(GetValueByName(method, keep.payload.object))(&r, s, keep, args, 1);
        EXPECT_EQ(global_this->value.payload.object, &s->global_record.object);
        ASSERT_TRUE(is(kept->value, ValueType::Object));
        ScriptObject *wrapper = kept->value.payload.object;
        EXPECT_EQ(class_of(wrapper), ObjectClass::Number);
        EXPECT_EQ(RefCountOf(wrapper), 1);
        StoreValue(s, kept, number_value(0));
        // The wrapper may be gone by now, so the test asks IsLive about the pointer and does not
        // read through it.
        EXPECT_FALSE(IsLive(s, wrapper)) << "the wrapper is reclaimed with its last holder";

        // Here the receiver is already an object, so no wrapper is made: kept holds the same
        // pointer, and clearing kept leaves only the test's count.
        args[0] = object_value(receiver);
        native_of(GetValueByName(method, keep.payload.object))(&r, s, keep, args, 1);
        EXPECT_EQ(kept->value.payload.object, receiver);
        StoreValue(s, kept, number_value(0));
        EXPECT_EQ(RefCountOf(receiver), 1);
        EXPECT_EQ(global_this->value.payload.object, &s->global_record.object);
    }
    ReleaseObject(s, receiver);
    tm_script_free(s);
}

TEST_F(ObjectBuiltins, ApplyRefusesAHugeLength) {
    ScriptObject *f = MakeFunctionObject(script, 0, code_value(empty_body()));
    ScriptObject *list = plain_object();
    // A plain object with a "length" serves as the argument list. It has no elements, so the
    // stated length alone must cause the refusal.
    DefineProperty(script, "length", number_value(1e12), list);
    Value r = call(f, "apply", object_value(f), {number_value(1), object_value(list)});
    EXPECT_TRUE(is(r, ValueType::Null));
    EXPECT_EQ(script->error_flag, 1);
    EXPECT_NE(last_message().find("Range Error"), std::string::npos) << last_message();
    // The refusal must also leave the global `this` as it was, although a receiver of 1 had been
    // passed.
    EXPECT_EQ(FindOwnProperty("this", global())->value.payload.object, global());
    ReleaseObject(script, list);
    ReleaseObject(script, f);
}

}  // namespace

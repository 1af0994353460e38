// The global environment: the global properties in order with their flags,
// the constructor/prototype links, the counts the environment holds, and the
// teardown that reclaims all of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "live_objects.h"
#include "api/script.h"
#include "builtins/builtins.h"
#include "object/object.h"
#include "tamsel.h"

namespace {

// Checks what the global object holds right after a Script is created, before any script code has
// run. The fixture builds a Script from empty source for each test and frees it afterwards, so a
// test can overwrite, delete or clear globals without affecting the next one. Expected names,
// flags and classes sit in tables that are compared with the property lists; those lists run
// newest first and are reversed where creation order matters. Later tests replace globals and
// follow reference counts, and the last one clears the global object and compares live object
// counts.
class Environment : public ::testing::Test {
protected:
    void SetUp() override { script = tm_script_from_source(""); }
    void TearDown() override { tm_script_free(script); }

    ScriptObject *global() { return &script->global_record.object; }
    // Gives null both when the property is absent and when its value is not an object, so callers
    // assert on the result before using it. Only the object's own properties are searched, not its
    // prototype chain.
    ScriptObject *object_at(const char *name, ScriptObject *o) {
        Property *p = FindOwnProperty(name, o);
        return p && is(p->value, ValueType::Object) ? p->value.payload.object : nullptr;
    }
    ScriptObject *global_object(const char *name) { return object_at(name, global()); }
    // The test that asks for the object has to dispose of it, either by storing it in a property
    // that is later deleted or by calling ReleaseObject.
    ScriptObject *plain_object() {
        Value v = null_value();
        ObjectConstruct(&v, script, null_value(), nullptr, 0);
        return v.payload.object;
    }

    Script *script = nullptr;
};

struct GlobalEntry {
    const char *name;
    uint32_t flags;
};

// Rows are in creation order, oldest first, and the order is part of the check. The two NotOwned
// rows, Global and this, are the ones whose value is the global object itself.
const GlobalEntry ExpectedGlobals[] = {
    {"isNaN", 0},
    {"isFinite", 0},
    {"parseFloat", 0},
    {"parseInt", 0},
    {"eval", 0},
    {"NaN", DontEnum | DontDelete},
    {"Infinity", DontEnum | DontDelete},
    {"undefined", DontEnum | DontDelete},
    {"Math", 0},
    {"Info", ReadOnly | DontEnum | DontDelete},
    {"Global", ReadOnly | DontEnum | DontDelete | NotOwned},
    {"this", ReadOnly | DontEnum | DontDelete | NotOwned},
    {"BooleanPrototype", 0},
    {"Boolean", 0},
    {"FunctionPrototype", 0},
    {"Function", 0},
    {"NumberPrototype", 0},
    {"Number", 0},
    {"StringPrototype", 0},
    {"String", 0},
    {"ArrayPrototype", 0},
    {"Array", 0},
    {"DatePrototype", 0},
    {"Date", 0},
    {"RegExPrototype", 0},
    {"RegExp", 0},
    {"ObjectPrototype", 0},
    {"Object", 0},
};

TEST_F(Environment, GlobalPropertiesInOrderWithTheirFlags) {
    // Inserting at the front undoes the newest-first order of the list. Names starting with # are
    // internal entries and are left out here; the second loop checks their flag.
    std::vector<Property *> visible;  // oldest first
    for (Property *p = global()->properties; p; p = p->next)
        if (p->name[0] != '#') visible.insert(visible.begin(), p);
    // This has to be an ASSERT: with more visible globals than rows, the loop below would index
    // past the end of the table.
    ASSERT_EQ(visible.size(), std::size(ExpectedGlobals));
    for (size_t i = 0; i < visible.size(); i++) {
        EXPECT_STREQ(visible[i]->name, ExpectedGlobals[i].name) << "position " << i;
        EXPECT_EQ(visible[i]->flags, ExpectedGlobals[i].flags) << visible[i]->name;
    }
    for (Property *p = global()->properties; p; p = p->next) {
        if (p->name[0] != '#') continue;
        EXPECT_TRUE(p->flags & Internal) << p->name;
    }

    Value nan = GetValueByName("NaN", global());
    ASSERT_TRUE(is(nan, ValueType::Number));
    // The bits are compared because a NaN is unequal even to itself, so comparing the doubles
    // would fail. This also pins the exact pattern: sign clear, all exponent and fraction bits
    // set.
    EXPECT_EQ(std::bit_cast<uint64_t>(nan.payload.number), UINT64_C(0x7FFFFFFFFFFFFFFF));
    EXPECT_EQ(GetValueByName("Infinity", global()).payload.number, INFINITY);
    EXPECT_TRUE(is(GetValueByName("undefined", global()), ValueType::Undefined));
    EXPECT_EQ(global_object("Global"), global());
    EXPECT_EQ(global_object("this"), global());
    EXPECT_TRUE(is(GetValueByName("eval", global()), ValueType::NativeFunction));
}

// Repeats by hand the filter an enumeration needs: no DontEnum flag and no leading #. The list is
// left newest first here, unlike in the test above.
TEST_F(Environment, EnumerationListsObjectFirstAndSkipsHiddenGlobals) {
    std::vector<std::string> listed;
    for (Property *p = global()->properties; p; p = p->next)
        if (!(p->flags & DontEnum) && p->name[0] != '#') listed.push_back(p->name);
    ASSERT_FALSE(listed.empty());
    // Object is the last row of ExpectedGlobals and has no flags, so a newest-first walk meets it
    // before any other listed name.
    EXPECT_EQ(listed.front(), "Object");
    for (const char *hidden : {"NaN", "Infinity", "undefined", "Info", "Global", "this"})
        EXPECT_EQ(std::count(listed.begin(), listed.end(), hidden), 0) << hidden;
}

TEST_F(Environment, InfoIsReadOnlyAndCannotBeDeleted) {
    ScriptObject *info = global_object("Info");
    ASSERT_NE(info, nullptr);
    // With no prototype, Info has no inherited names, so the own properties collected below are
    // all that a lookup on it can find.
    EXPECT_EQ(info->prototype, nullptr);
    std::vector<std::string> names;
    for (Property *p = info->properties; p; p = p->next)
        if (p->name[0] != '#') names.insert(names.begin(), p->name);
    EXPECT_EQ(names, (std::vector<std::string>{"version", "copyright", "licence", "license"}));

    Property *version = FindOwnProperty("version", info);
    EXPECT_STREQ(version->value.payload.text, "1.0");
    EXPECT_EQ(version->flags, ReadOnly | DontEnum | DontDelete | NotOwned);
    // A refused definition is reported as a null Property, and the old text must still be there
    // afterwards. DeleteProperty reports refusal as 0, against 1 for a deletion that was carried
    // out.
    EXPECT_EQ(DefineProperty(script, "version", number_value(2), info), nullptr);
    EXPECT_STREQ(GetValueByName("version", info).payload.text, "1.0");
    EXPECT_EQ(DeleteProperty(script, "Info", global()), 0);
    EXPECT_EQ(DefineProperty(script, "Info", number_value(0), global()), nullptr);
    EXPECT_EQ(global_object("Info"), info);
    for (const char *name : {"copyright", "licence", "license"}) {
        const char *text = GetValueByName(name, info).payload.text;
        EXPECT_NE(std::strstr(text, "Tamsel"), nullptr) << name;
    }
}

// The prototype's name and class are columns because neither follows from the constructor's name:
// RegExp pairs with RegExPrototype, with a single p, and that prototype has class Object.
struct ClassCase {
    const char *name;
    const char *prototype_name;
    ObjectClass prototype_class;
};

const ClassCase Classes[] = {
    {"Boolean", "BooleanPrototype", ObjectClass::Boolean}, {"Function", "FunctionPrototype", ObjectClass::Function},
    {"Number", "NumberPrototype", ObjectClass::Number},    {"String", "StringPrototype", ObjectClass::String},
    {"Array", "ArrayPrototype", ObjectClass::Array},       {"Date", "DatePrototype", ObjectClass::Date},
    {"RegExp", "RegExPrototype", ObjectClass::Object},     {"Object", "ObjectPrototype", ObjectClass::Object},
};

TEST_F(Environment, ConstructorsAndPrototypesAreLinked) {
    ScriptObject *object_prototype = GetObjectPrototype(script);
    ASSERT_NE(object_prototype, nullptr);
    for (const ClassCase &c : Classes) {
        SCOPED_TRACE(c.name);
        ScriptObject *constructor = global_object(c.name);
        ScriptObject *prototype = global_object(c.prototype_name);
        ASSERT_NE(constructor, nullptr);
        ASSERT_NE(prototype, nullptr);
        EXPECT_EQ(class_of(constructor), ObjectClass::Function);
        EXPECT_EQ(class_of(prototype), c.prototype_class);
        // This is the object's internal prototype link, which is null for constructors. It is
        // separate from the script-visible property named prototype that is checked next.
        EXPECT_EQ(constructor->prototype, nullptr);
        // The object prototype is the root of the chain, so its own link is null; the other seven
        // prototypes link straight to it.
        EXPECT_EQ(prototype->prototype, prototype == object_prototype ? nullptr : object_prototype);

        Property *down = FindOwnProperty("prototype", constructor);
        ASSERT_NE(down, nullptr);
        EXPECT_EQ(down->value.payload.object, prototype);
        EXPECT_EQ(down->flags, ReadOnly | DontEnum | DontDelete | NotOwned);
        Property *up = FindOwnProperty("constructor", prototype);
        ASSERT_NE(up, nullptr);
        EXPECT_EQ(up->value.payload.object, constructor);
        // Constructor and prototype point at each other, and both links carry NotOwned. Only that
        // bit is tested here, so the remaining flags may differ between classes.
        EXPECT_TRUE(up->flags & NotOwned);
    }
    // For the function prototype the exact flags matter: its constructor link has neither ReadOnly
    // nor DontDelete, unlike the prototype link in the other direction.
    EXPECT_EQ(FindOwnProperty("constructor", GetFunctionPrototype(script))->flags, DontEnum | NotOwned);
}

TEST_F(Environment, ConstructorShapes) {
    struct Shape {
        const char *name;
        double length;
        std::vector<std::string> order;  // own visible-or-internal names, oldest first
    } shapes[] = {
        {"Object", 1, {"Call", "Construct", "prototype", "length"}},
        {"Function", 1, {"Call", "Construct", "prototype", "length"}},
        {"String", 1, {"Call", "Construct", "prototype", "length", "fromCharCode"}},
        {"RegExp", 2, {"Call", "Construct", "prototype", "length"}},
    };
    for (const Shape &shape : shapes) {
        ScriptObject *c = global_object(shape.name);
        std::vector<std::string> order;
        // Call and Construct appear in the expected order although Call is flagged Internal,
        // because this filter looks only at the leading # and not at the flags.
        for (Property *p = c->properties; p; p = p->next)
            if (p->name[0] != '#') order.insert(order.begin(), p->name);
        EXPECT_EQ(order, shape.order) << shape.name;
        EXPECT_EQ(GetValueByName("length", c).payload.number, shape.length) << shape.name;
        EXPECT_EQ(FindOwnProperty("Call", c)->flags, Internal) << shape.name;
        EXPECT_EQ(FindOwnProperty("length", c)->flags, ReadOnly | DontEnum | DontDelete) << shape.name;
    }
    EXPECT_EQ(GetValueByName("length", global_object("Date")).payload.number, 7);
    ScriptObject *function = global_object("Function");
    // Function uses one native for both entries, so calling it with or without new runs the same
    // code.
    EXPECT_EQ(GetValueByName("Call", function).payload.function, GetValueByName("Construct", function).payload.function);
}

TEST_F(Environment, PrototypeMemberOrder) {
    auto names_of = [](ScriptObject *o) {
        std::vector<std::string> names;
        for (Property *p = o->properties; p; p = p->next)
            if (p->name[0] != '#') names.insert(names.begin(), p->name);
        return names;
    };
    EXPECT_EQ(names_of(GetObjectPrototype(script)),
              (std::vector<std::string>{"constructor", "toString", "valueOf", "hasOwnProperty", "isPrototypeOf",
                                        "propertyIsEnumerable", "AD5"}));
    EXPECT_EQ(FindOwnProperty("AD5", GetObjectPrototype(script))->flags, DontEnum);
    EXPECT_EQ(names_of(GetFunctionPrototype(script)),
              (std::vector<std::string>{"Call", "call", "apply", "constructor", "length"}));
    // Call and call are two properties that differ only in case: the first is Internal, the second
    // merely hidden from enumeration.
    ScriptObject *fp = GetFunctionPrototype(script);
    EXPECT_EQ(FindOwnProperty("Call", fp)->flags, Internal);
    EXPECT_EQ(FindOwnProperty("call", fp)->flags, DontEnum);
    // toString belongs to the object prototype, as the list above shows, and is reached from here
    // only through the prototype link.
    EXPECT_EQ(FindOwnProperty("toString", fp), nullptr);
}

// Every global that holds an environment object counts it, so a copy stored
// and dropped again leaves it alive; the pairs also survive their globals.
TEST_F(Environment, EnvironmentObjectsHoldCounts) {
    ScriptObject *math = global_object("Math");
    ASSERT_NE(math, nullptr);
    EXPECT_EQ(math->prototype, nullptr);
    EXPECT_EQ(RefCountOf(math), 1);
    EXPECT_EQ(RefCountOf(global_object("Info")), 1);

    ScriptObject *holder = plain_object();
    // The property starts as null, so the first StoreValue only adds a reference. The count of
    // Math then goes from 1 to 2, and back to 1 when the number replaces it.
    Property *m = PrependProperty(script, "m", null_value(), 0, holder);
    StoreValue(script, m, object_value(math));  // var m = Math;
    EXPECT_EQ(RefCountOf(math), 2);
    StoreValue(script, m, number_value(0));     // m = 0;
    EXPECT_EQ(RefCountOf(math), 1);
    EXPECT_EQ(class_of(math), ObjectClass::None) << "Math must not be recycled";

    // Overwriting "ArrayPrototype" and "Array" leaves the pair intact for
    // whatever still points at it.
    ScriptObject *array_prototype = global_object("ArrayPrototype");
    // Both pointers are taken before the overwrites, since afterwards the global names no longer
    // lead to these objects.
    ScriptObject *array = global_object("Array");
    StoreValue(script, FindOwnProperty("ArrayPrototype", global()), number_value(0));
    StoreValue(script, FindOwnProperty("Array", global()), number_value(0));
    EXPECT_EQ(class_of(array_prototype), ObjectClass::Array);
    EXPECT_EQ(class_of(array), ObjectClass::Function);
    EXPECT_EQ(FindOwnProperty("prototype", array)->value.payload.object, array_prototype);
    // The prototype object itself is still intact, but the lookup goes through the global's
    // current value, which is now the number 0.
    EXPECT_EQ(GetPrototypeByName(script, "ArrayPrototype"), nullptr) << "a non-object global is no prototype";

    ReleaseObject(script, holder);
}

// Shows that prototypes are looked up by name at the time of the call: a replaced global is seen
// at once, and a deleted or unknown one gives null.
TEST_F(Environment, PrototypeLookupFollowsTheGlobal) {
    ScriptObject *replacement = plain_object();
    StoreValue(script, FindOwnProperty("StringPrototype", global()), object_value(replacement));
    EXPECT_EQ(GetPrototypeByName(script, "StringPrototype"), replacement);
    // Deletion succeeds because StringPrototype has no DontDelete flag, and storing a new value
    // did not add one.
    EXPECT_EQ(DeleteProperty(script, "StringPrototype", global()), 1);
    EXPECT_EQ(GetPrototypeByName(script, "StringPrototype"), nullptr);
    EXPECT_EQ(GetPrototypeByName(script, "NoSuchPrototype"), nullptr);
}

// Gathers the objects reachable through prototype links and object-valued properties. The insert
// into the set doubles as the visited check, which ends the recursion on cycles such as Array to
// ArrayPrototype and back. The global object is left out because it is a member of the Script and
// not one of the objects given back.
void collect(ScriptObject *o, ScriptObject *global, std::set<ScriptObject *> &seen) {
    if (!o || o == global || !seen.insert(o).second) return;
    collect(o->prototype, global, seen);
    for (Property *p = o->properties; p; p = p->next)
        if (is(p->value, ValueType::Object)) collect(p->value.payload.object, global, seen);
}

// Clearing the global object gives every object of the environment back to
// the pool: nothing is kept alive by a count that no reference holds.
TEST_F(Environment, TeardownReclaimsEveryObject) {
    std::set<ScriptObject *> reachable;
    for (Property *p = global()->properties; p; p = p->next)
        if (is(p->value, ValueType::Object)) collect(p->value.payload.object, global(), reachable);
    // Eighteen is the least that must be found: eight constructors, their eight prototypes, Math
    // and Info.
    EXPECT_GE(reachable.size(), 18u);
    // The count and the set must both be complete before ClearObject, because the collected
    // pointers are stale afterwards; only the size of the set is used from then on.
    int live = LiveObjectCount(script);
    ClearObject(script, global());
    // The drop must match exactly. With 20 reachable objects and 25 live, 5 must remain; a larger
    // number means some count was never given back.
    EXPECT_EQ(LiveObjectCount(script), live - static_cast<int>(reachable.size()));
}

}  // namespace

// The Array constructor and members called directly: their results and
// element layouts, the reference counts of the objects they move, sparse
// arrays of enormous length, and self-holding arrays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "builtin_fixture.h"
#include "builtins/installers.h"
#include "platform/fault.h"
#include "vm/conversions.h"

namespace {

// Walks the text once and cuts at a comma only when it stands outside quotes and brackets, so
// "1,'a,b',[2,3]" gives three items: 1, 'a,b' and [2,3]. Items keep their quotes and brackets;
// parse strips those and splits a nested list again. There is no escape for a quote inside a
// quoted item.
std::vector<std::string> split_items(const std::string &text) {
    std::vector<std::string> items;
    // Empty text must give no items. Without this the final push_back would add one empty item,
    // and make_array("") would build an array of length 1.
    if (text.empty()) return items;
    int depth = 0;
    bool quoted = false;
    std::string item;
    for (char c : text) {
        if (c == '\'') quoted = !quoted;
        if (!quoted && c == '[') depth++;
        if (!quoted && c == ']') depth--;
        if (!quoted && depth == 0 && c == ',') {
            items.push_back(item);
            item.clear();
        } else {
            item += c;
        }
    }
    items.push_back(item);
    return items;
}

class ArrayTest : public BuiltinTest {
protected:
    // The releases need a live Script, so they come before the base class frees it. Held objects
    // go first, because an array among them may still refer to a declared function it does not
    // own.
    void TearDown() override {
        for (ScriptObject *o : held) ReleaseObject(script, o);
        for (ScriptObject *f : functions) ReleaseObject(script, f);
        BuiltinTest::TearDown();
    }

    // Arrays are written as element lists: 1 a number, 'a' a string, u
    // Undefined, n Null, _ a missing element, [..] a nested array.
    Value parse(const std::string &item) {
        // Whole-item tests come first, so "n" is Null while "nan" falls through to strtod. A "_"
        // is not handled here: make_array skips it beforehand, and in an argument list it would
        // become the number 0.
        if (item == "u") return undefined_value();
        if (item == "n") return null_value();
        // The result is a fresh heap text that the caller must get rid of: make_array frees it
        // after storing, while a native called with it takes it over.
        if (item[0] == '\'') return text(item.substr(1, item.size() - 2).c_str());
        // A nested array is made and held by make_array, so it carries the test's count as well as
        // that of the element it is stored in.
        if (item[0] == '[') return object_value(make_array(item.substr(1, item.size() - 2)));
        // strtod also accepts "nan" and "inf", which the constructor cases use to reach NaN and
        // infinity.
        return number_value(std::strtod(item.c_str(), nullptr));
    }

    // An array built without the members under test, held by the test.
    ScriptObject *make_array(const std::string &elements) {
        Value made = null_value();
        ArrayConstruct(&made, script, null_value(), nullptr, 0);
        ScriptObject *a = made.payload.object;
        hold(a);
        std::vector<std::string> items = split_items(elements);
        for (size_t i = 0; i < items.size(); i++) {
            // A skipped item leaves its index without a property but still counts towards the
            // length: "_,1,_" makes one property named "1" and a length of 2 + 1 = 3.
            if (items[i] == "_") continue;
            Value v = parse(items[i]);
            // The property starts as Undefined and StoreValue fills it in, which is the step that
            // counts an object element.
            Property *p = PrependProperty(script, StrDup(std::to_string(i).c_str()), undefined_value(), 0, a);
            StoreValue(script, p, v);
            // StoreValue keeps its own copy of a text, so the one parse allocated is still ours to
            // free.
            if (is(v, ValueType::String)) std::free(v.payload.text);
        }
        // The properties above were added without touching the length, so it is set by hand. Plain
        // assignment is enough, as a number has neither a count nor a text to release.
        FindOwnProperty("length", a)->value = number_value(static_cast<double>(items.size()));
        return a;
    }

    // String arguments in the returned list are heap texts that the called native frees, so a list
    // holding texts is good for one call.
    std::vector<Value> arguments(const std::string &list) {
        std::vector<Value> args;
        for (const std::string &item : split_items(list)) args.push_back(parse(item));
        return args;
    }

    // Takes one count that TearDown gives back. The counts expected in the tests include it, so a
    // held object that nothing else refers to reads 1.
    void hold(ScriptObject *o) {
        RetainObject(script, o);
        held.push_back(o);
    }

    // Writes a value in the same notation that parse reads. Quotes keep the text '1' apart from
    // the number 1. Nested arrays are followed without a depth limit, so an array that holds
    // itself must not be described.
    std::string describe(const Value &v) {
        switch (type_of(v)) {
            case ValueType::Undefined:
                return "u";
            case ValueType::Null:
                return "n";
            case ValueType::String:
                return "'" + std::string(v.payload.text) + "'";
            case ValueType::Number: {
                // NumberToText returns a heap text, copied and freed here. It also settles the
                // spelling: an element given as 1e21 is listed as 1e+21, so expected strings use
                // that form.
                char *t = NumberToText(v.payload.number);
                std::string out = t;
                std::free(t);
                return out;
            }
            case ValueType::Object:
                if (class_of(v.payload.object) == ObjectClass::Array) return "[" + describe(v.payload.object) + "]";
                return "o";
            default:
                return "?";
        }
    }

    // The own elements up to the length, missing ones as _.
    std::string describe(ScriptObject *a) {
        // The length must fit an int and be small, since each index is visited; the sparse tests
        // list properties instead. A missing length reads as -1, so the loop does not run and the
        // result is empty.
        int length = static_cast<int>(length_of(a));
        std::string out;
        for (int i = 0; i < length; i++) {
            if (i) out += ",";
            // The lookup is for own properties, so an element inherited from the prototype is
            // shown as _ too.
            Property *p = FindOwnProperty(std::to_string(i).c_str(), a);
            out += p ? describe(p->value) : "_";
        }
        return out;
    }

    // Looks along the prototypes as well, and gives -1, which is no possible length, when there is
    // none or it is not a Number.
    static double length_of(ScriptObject *a) {
        Property *p = FindProperty("length", a);
        return p && is(p->value, ValueType::Number) ? p->value.payload.number : -1;
    }

    // Calls a member; an object result is held and released as the engine's
    // holder would, a text result is freed.
    std::string run(ScriptObject *a, const char *member, std::vector<Value> args) {
        // The result is described before it is released, as the release may reclaim it. A new
        // array arrives with count 0, goes to 1 and back to 0 and is gone; when reverse returns
        // the held array itself, its count goes from 1 to 2 and back to 1.
        Value r = call(a, member, object_value(a), std::move(args));
        std::string out = describe(r);
        if (is(r, ValueType::String)) std::free(r.payload.text);
        if (is(r, ValueType::Object)) {
            RetainObject(script, r.payload.object);
            ReleaseObject(script, r.payload.object);
        }
        return out;
    }

    // Kept in its own list and not passed to hold, because no count is ever taken on such a
    // function: its count reads -1 throughout the tests.
    ScriptObject *declared_function() {
        ScriptObject *f = AllocObject(script);
        set_class(f, ObjectClass::Function);
        functions.push_back(f);
        return f;
    }

    std::vector<ScriptObject *> held;
    std::vector<ScriptObject *> functions;
};

// One constructor call in list notation. The length is compared only when an array is expected, so
// the 0 in the error rows has no meaning.
struct ConstructCase {
    const char *name;
    const char *arguments;
    const char *elements;  // the array made, or null when "Range Error" is expected
    double length;
};

class ArrayConstructTest : public ArrayTest, public ::testing::WithParamInterface<ConstructCase> {};

TEST_P(ArrayConstructTest, MakesTheArray) {
    const ConstructCase &c = GetParam();
    std::vector<Value> args = arguments(c.arguments);
    // Starting from Null means the object check below passes only if the constructor really wrote
    // a result.
    Value made = null_value();
    ArrayConstruct(&made, script, null_value(), args.data(), static_cast<int>(args.size()));
    ASSERT_TRUE(is(made, ValueType::Object));
    ScriptObject *a = made.payload.object;
    // Held before the checks, so that the object is released in TearDown even when a later
    // assertion ends the test early.
    hold(a);
    EXPECT_EQ(class_of(a), ObjectClass::Array);
    EXPECT_EQ(a->prototype, global_object("ArrayPrototype"));
    // A refused length still yields an object of class Array with its prototype, but without a
    // length property, so the element checks further down cannot apply.
    if (!c.elements) {
        EXPECT_EQ(script->error_flag, 1);
        EXPECT_NE(last_message().find("Range Error"), std::string::npos);
        EXPECT_EQ(FindOwnProperty("length", a), nullptr);
        return;
    }
    EXPECT_EQ(script->error_flag, 0);
    Property *length = FindOwnProperty("length", a);
    ASSERT_NE(length, nullptr);
    // The flags are compared as a whole, so an extra flag on length fails the test just as a
    // missing one does.
    EXPECT_EQ(length->flags, static_cast<uint32_t>(DontEnum | DontDelete));
    EXPECT_EQ(length->value.payload.number, c.length);
    EXPECT_EQ(describe(a), c.elements);
    EXPECT_EQ(RefCountOf(a), 1) << "made with count 0, then held by the test";
}

// A single Number is taken as a length and cut to a whole number, so 2.5 gives two missing
// elements. A single value of another type, or several values, become the elements themselves.
// Negative, NaN and infinite lengths are the refused ones.
INSTANTIATE_TEST_SUITE_P(Cases, ArrayConstructTest,
                         ::testing::Values(ConstructCase{"none", "", "", 0},
                                           ConstructCase{"length", "3", "_,_,_", 3},
                                           ConstructCase{"fraction", "2.5", "_,_", 2},
                                           ConstructCase{"zero", "0", "", 0},
                                           ConstructCase{"negative", "-1", nullptr, 0},
                                           ConstructCase{"nan", "nan", nullptr, 0},
                                           ConstructCase{"infinite", "inf", nullptr, 0},
                                           ConstructCase{"one text", "'x'", "'x'", 1},
                                           ConstructCase{"one null", "n", "n", 1},
                                           ConstructCase{"several", "1,'b',u,[2]", "1,'b',u,[2]", 4}),
                         [](const auto &info) {
                             // Test names may hold only letters, digits and underscores, so "one
                             // text" is registered as one_text.
                             std::string n = info.param.name;
                             for (char &ch : n) if (ch == ' ') ch = '_';
                             return n;
                         });

// The array before the call, the member with its arguments, the described return value and the
// array afterwards. Members that do not change their array repeat the elements in the last field.
struct MemberCase {
    const char *elements;
    const char *member;
    const char *arguments;
    const char *result;
    const char *after;
};

class ArrayMemberTest : public ArrayTest, public ::testing::WithParamInterface<MemberCase> {};

TEST_P(ArrayMemberTest, ResultAndElements) {
    const MemberCase &c = GetParam();
    ScriptObject *a = make_array(c.elements);
    // The call has to come before the array is described, since the second check is about what it
    // left behind.
    EXPECT_EQ(run(a, c.member, arguments(c.arguments)), c.result);
    EXPECT_EQ(describe(a), c.after);
    EXPECT_EQ(script->error_flag, 0);
}

// Negative positions count from the end: slice(-2,-1) on three elements covers index 1 up to 2 and
// gives [2]. An overlong splice count is cut, so splice(-1,5) removes just index 2. reverse swaps
// values among the present indices and leaves gaps where they are: 1,_,3,4 has 1,3,4 at 0,2,3,
// which become 4,3,1. shift returns the first present element, so _,'a',2 gives 'a' and leaves
// _,2. Sorting turns a missing element into a present Null; sort and qsort order it differently
// against Undefined.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArrayMemberTest,
    ::testing::Values(
        MemberCase{"1,n,u,'a'", "join", "", "'1,,,a'", "1,n,u,'a'"},
        MemberCase{"1,2", "join", "u", "'1,2'", "1,2"},
        MemberCase{"1,'a'", "join", "''", "'1a'", "1,'a'"},
        MemberCase{"_,1,_", "join", "'-'", "'-1-'", "_,1,_"},
        MemberCase{"", "join", "", "''", ""},
        MemberCase{"0.1,1e21,-0.5,[1,[2,3]]", "join", "' '", "'0.1 1e+21 -0.5 1,2,3'", "0.1,1e+21,-0.5,[1,[2,3]]"},
        MemberCase{"1,2", "toString", "'-'", "'1-2'", "1,2"},
        MemberCase{"1,2,3", "push", "4,5", "5", "1,2,3,4,5"},
        MemberCase{"1,2", "push", "", "2", "1,2"},
        MemberCase{"", "pop", "", "u", ""},
        MemberCase{"1,'b'", "pop", "", "'b'", "1"},
        MemberCase{"1,_", "pop", "", "n", "1"},
        MemberCase{"1,2,3", "shift", "", "1", "2,3"},
        MemberCase{"_,'a',2", "shift", "", "'a'", "_,2"},
        MemberCase{"_,_", "shift", "", "u", "_,_"},
        MemberCase{"1,2", "unshift", "0", "3", "0,1,2"},
        MemberCase{"1,_,3", "unshift", "'a','b'", "5", "'a','b',1,_,3"},
        MemberCase{"", "unshift", "1", "0", ""},
        MemberCase{"1,2,3", "reverse", "", "[3,2,1]", "3,2,1"},
        MemberCase{"'a','b',_", "reverse", "", "['b','a',_]", "'b','a',_"},
        MemberCase{"1,_,3,4", "reverse", "", "[4,_,3,1]", "4,_,3,1"},
        MemberCase{"1,2,3", "slice", "1", "[2,3]", "1,2,3"},
        MemberCase{"1,2,3", "slice", "-2,-1", "[2]", "1,2,3"},
        MemberCase{"1,2,3", "slice", "", "[]", "1,2,3"},
        MemberCase{"1,_,'c'", "slice", "0,9", "[1,_,'c']", "1,_,'c'"},
        MemberCase{"1,2,3", "slice", "2,1", "[]", "1,2,3"},
        MemberCase{"1,2,3", "splice", "1,1", "[2]", "1,3"},
        MemberCase{"1,2,3", "splice", "1,0,9,8", "[]", "1,9,8,2,3"},
        MemberCase{"1,2,3", "splice", "0", "[]", "1,2,3"},
        MemberCase{"1,2,3,4", "splice", "1,2,'x'", "[2,3]", "1,'x',4"},
        MemberCase{"1,2,3", "splice", "-1,5", "[3]", "1,2"},
        MemberCase{"1,_,3,4", "splice", "0,1", "[1]", "_,3,4"},
        MemberCase{"1,2", "splice", "1,-3,7", "[]", "1,7,2"},
        MemberCase{"1", "concat", "[4,5],6", "[1,4,5,6]", "1"},
        MemberCase{"1,u,_", "concat", "'z'", "[1,_,n,'z']", "1,u,_"},
        MemberCase{"10,9,1", "sort", "", "n", "1,9,10"},
        MemberCase{"'b',10,'a'", "sort", "", "n", "10,'a','b'"},
        MemberCase{"u,3,_,1", "sort", "", "n", "1,3,u,n"},
        MemberCase{"'b',n,'a'", "sort", "", "n", "'a','b',n"},
        MemberCase{"10,9,1,5,7,3", "qsort", "", "n", "1,3,5,7,9,10"},
        MemberCase{"u,3,_,1", "qsort", "", "n", "1,3,n,u"},
        MemberCase{"'pear','apple','fig'", "qsort", "", "n", "'apple','fig','pear'"}));

TEST_F(ArrayTest, ToStringOfNonArrayRaisesTypeErrorAndStillJoins) {
    // A plain object with length 2 and no elements joins to a lone comma. The error is raised
    // beside the result, not instead of it, so both are checked.
    ScriptObject *o = plain_object();
    hold(o);
    DefineProperty(script, "length", number_value(2), o);
    EXPECT_EQ(take(call(global_object("ArrayPrototype"), "toString", object_value(o))), ",");
    EXPECT_EQ(script->error_flag, 1);
    EXPECT_NE(last_message().find("Type Error"), std::string::npos);
}

TEST_F(ArrayTest, MembersWorkOnAnyObjectWithALength) {
    ScriptObject *o = plain_object();
    hold(o);
    // The object does not inherit from the array prototype, so the members are looked up there and
    // given the object as self.
    ScriptObject *members = global_object("ArrayPrototype");
    // The object starts without a length, which push takes as 0: the two values land at 0 and 1,
    // and the new length 2 is both returned and stored on the object.
    EXPECT_EQ(call(members, "push", object_value(o), {text("a"), number_value(2)}).payload.number, 2);
    EXPECT_EQ(take(call(members, "join", object_value(o), {text("+")})), "a+2");
    EXPECT_EQ(GetValueByName("length", o).payload.number, 2);
}

TEST_F(ArrayTest, PrototypeMembersInTheirOrder) {
    // A fresh prototype is built, so the list is not affected by anything added to the script's
    // own one.
    ScriptObject *p = MakeArrayPrototype(script);
    std::string names;
    for (Property *q = p->properties; q; q = q->next) names += std::string(q->name) + " ";
    // Compares names and list order exactly, so adding, removing or moving a member means changing
    // this string.
    EXPECT_EQ(names, "constructor length join toString qsort sort slice unshift shift reverse concat pop push splice ");
    EXPECT_EQ(class_of(p), ObjectClass::Array);
    ReleaseObject(script, p);

    ScriptObject *c = MakeArrayConstructor(script);
    names.clear();
    for (Property *q = c->properties; q; q = q->next)
        names += std::string(q->name) + ":" + std::to_string(q->flags) + " ";
    EXPECT_EQ(names, "length:7 prototype:7 Construct:8 Call:8 ");
    ReleaseObject(script, c);
}

// The array is 'b',_,'a' and its prototype supplies "p" at index 1, so it reads as b-p-a. After
// shift, for instance, the array has its own "p" at 0 and "a" at 1, while the prototype's property
// stays as it was.
TEST_F(ArrayTest, InheritedElementsAreReadButNeverWritten) {
    struct {
        const char *member;
        std::vector<double> args;
        const char *visible;  // joined with "-" afterwards
    } cases[] = {
        {"join", {}, "b-p-a"},       {"sort", {}, "a-b-p"},        {"qsort", {}, "a-b-p"},
        {"reverse", {}, "a-p-b"},    {"shift", {}, "p-a"},         {"unshift", {0}, "0-b-p-a"},
        {"splice", {0, 1}, "p-a"},   {"pop", {}, "b-p"},
    };
    ScriptObject *members = global_object("ArrayPrototype");
    for (const auto &c : cases) {
        ScriptObject *proto = plain_object();
        hold(proto);
        // The pointer is kept so that the end of the loop can tell whether this very property
        // survived, and not just one with an equal value.
        Property *inherited = PrependProperty(script, StrDup("1"), undefined_value(), 0, proto);
        StoreValue(script, inherited, string_value(const_cast<char *>("p")));
        ScriptObject *a = make_array("'b',_,'a'");
        // This replaces the array prototype, so the array no longer finds join and the others by
        // itself; they are called through members.
        SetPrototype(script, a, proto);
        std::vector<Value> args;
        for (double d : c.args) args.push_back(number_value(d));
        Value r = call(members, c.member, object_value(a), args);
        // The members in the table return different types: join, shift and pop give texts to free,
        // reverse and splice give arrays to release.
        if (is(r, ValueType::String)) std::free(r.payload.text);
        if (is(r, ValueType::Object)) {
            RetainObject(script, r.payload.object);
            ReleaseObject(script, r.payload.object);
        }
        // join reads through the prototype, so an element that is still inherited shows up here;
        // describe would list it as missing.
        EXPECT_EQ(take(call(members, "join", object_value(a), {text("-")})), c.visible) << c.member;
        EXPECT_EQ(FindOwnProperty("1", proto), inherited) << c.member;
        EXPECT_STREQ(inherited->value.payload.text, "p") << c.member;
    }
}

TEST_F(ArrayTest, CallFormConstructs) {
    Value args[] = {number_value(4)};
    Value made = null_value();
    Property *call_form = FindInternalProperty("Call", global_object("Array"));
    ASSERT_NE(call_form, nullptr);
    // Goes through the internal property rather than calling ArrayConstruct, so the wiring of the
    // call form is tested as well.
    native_of(call_form->value)(&made, script, null_value(), args, 1);
    hold(made.payload.object);
    EXPECT_EQ(describe(made.payload.object), "_,_,_,_");
}

// ---- ownership --------------------------------------------------------------

class ArrayOwnership : public ArrayTest {
protected:
    // A plain object the test holds one count of.
    ScriptObject *object() {
        // Starts each object at count 1, the test's own. A count of 2 in the checks below then
        // means exactly one further holder.
        ScriptObject *o = plain_object();
        hold(o);
        return o;
    }
    Value member(ScriptObject *a, const char *name, std::vector<Value> args = {}) {
        return call(a, name, object_value(a), std::move(args));
    }
    // What the engine does with an object result: a holder counts it and
    // later lets it go.
    void drop_result(Value r) {
        // Text results are passed over, so a caller that may get one has to free it first.
        if (!is(r, ValueType::Object)) return;
        RetainObject(script, r.payload.object);
        ReleaseObject(script, r.payload.object);
    }
};

TEST_F(ArrayOwnership, ConstructorCountsObjectsAndLeavesDeclaredFunctionsNotOwned) {
    ScriptObject *o = object();
    ScriptObject *f = declared_function();
    Value args[] = {object_value(o), object_value(f)};
    Value made = null_value();
    ArrayConstruct(&made, script, null_value(), args, 2);
    // Not held on purpose: with count 0, drop_result below takes it to 1 and back to 0, which
    // reclaims it and gives back the count on its object element.
    ScriptObject *a = made.payload.object;
    EXPECT_EQ(RefCountOf(o), 2);
    EXPECT_EQ(RefCountOf(f), -1) << "declared functions are never counted";
    EXPECT_TRUE(FindOwnProperty("1", a)->flags & NotOwned);
    EXPECT_FALSE(FindOwnProperty("0", a)->flags & NotOwned);
    drop_result(made);
    EXPECT_EQ(RefCountOf(o), 1);
    // Reading the class shows that the function was neither reclaimed nor reused when the array
    // went away.
    EXPECT_EQ(class_of(f), ObjectClass::Function) << "releasing the array leaves the function alone";
}

TEST_F(ArrayOwnership, PushCountsAndPopHandsTheCountToItsResult) {
    ScriptObject *a = make_array("");
    ScriptObject *kept = object();
    Value temporary = null_value();
    ObjectConstruct(&temporary, script, null_value(), nullptr, 0);
    // It has count 0 here, so after the push the array is its sole holder; this makes the pop
    // below the critical case.
    ScriptObject *only_in_array = temporary.payload.object;

    member(a, "push", {object_value(kept), object_value(only_in_array)});
    EXPECT_EQ(RefCountOf(kept), 2);
    EXPECT_EQ(RefCountOf(only_in_array), 1);

    Value r = member(a, "pop");
    ASSERT_EQ(r.payload.object, only_in_array);
    EXPECT_EQ(RefCountOf(only_in_array), 0) << "the array's count went to the result";
    EXPECT_EQ(class_of(only_in_array), ObjectClass::Object) << "not reclaimed while it is being returned";
    // This takes the count from 0 to 1 and back to 0, which reclaims the object, so the pointer
    // must not be used after it.
    drop_result(r);

    r = member(a, "shift");
    ASSERT_EQ(r.payload.object, kept);
    // The array's count is gone and the test's remains, so dropping the result leaves the object
    // at 1.
    EXPECT_EQ(RefCountOf(kept), 1);
    drop_result(r);
    EXPECT_EQ(RefCountOf(kept), 1);
    EXPECT_EQ(describe(a), "");
}

TEST_F(ArrayOwnership, CopiesCountAgainAndOverwritesRelease) {
    ScriptObject *o = object();
    ScriptObject *replacement = object();
    ScriptObject *a = make_array("");
    member(a, "push", {object_value(o)});
    ASSERT_EQ(RefCountOf(o), 2);

    // The argument 0 suits both members: slice copies from index 0, and concat appends a 0. Either
    // way the copy takes one more count on the object.
    for (const char *copier : {"slice", "concat"}) {
        Value copy = member(a, copier, {number_value(0)});
        EXPECT_EQ(RefCountOf(o), 3) << copier;
        drop_result(copy);
        EXPECT_EQ(RefCountOf(o), 2) << copier;
    }

    // The removed-elements array gains a count as this one loses it, so the total stays 2 until
    // that result is dropped. The replacement goes from 1 to 2 by being stored.
    Value removed = member(a, "splice", {number_value(0), number_value(1), object_value(replacement)});
    EXPECT_EQ(RefCountOf(o), 2) << "the element's count moved to the removed-elements array";
    EXPECT_EQ(RefCountOf(replacement), 2);
    drop_result(removed);
    EXPECT_EQ(RefCountOf(o), 1);

    // With nothing inserted the array ends up empty, and dropping the result gives back the
    // replacement's last count beyond the test's.
    Value whole = member(a, "splice", {number_value(0), number_value(1)});
    drop_result(whole);
    EXPECT_EQ(RefCountOf(replacement), 1);
    EXPECT_EQ(describe(a), "");
}

TEST_F(ArrayOwnership, MovesCarryValuesCountsAndNotOwnedTogether) {
    ScriptObject *o = object();
    ScriptObject *f = declared_function();
    struct Move {
        const char *member;
        std::vector<Value> args;
    };
    // The moves run one after another on the same array, each starting from the layout the
    // previous one left. The text for unshift is allocated once and freed by the callee, so an
    // entry can be run only once.
    std::vector<Move> moves = {{"reverse", {}}, {"unshift", {text("x")}}, {"shift", {}}, {"sort", {}}, {"qsort", {}},
                               {"splice", {number_value(0), number_value(0), number_value(5)}}, {"reverse", {}}};
    ScriptObject *a = make_array("'a'");
    member(a, "push", {object_value(f), object_value(o), text("b")});
    for (Move &m : moves) {
        Value r = member(a, m.member, m.args);
        // shift takes out the text that unshift put in front, and that result has to be freed
        // here.
        if (is(r, ValueType::String)) std::free(r.payload.text);
        drop_result(r);
        EXPECT_EQ(RefCountOf(o), 2) << m.member;
        EXPECT_EQ(RefCountOf(f), -1) << m.member;
        for (Property *p = a->properties; p; p = p->next) {
            if (!is(p->value, ValueType::Object)) continue;
            bool not_owned = p->flags & NotOwned;
            // Checks both directions: the function must carry NotOwned wherever it lands, and the
            // object must not. If the flag stayed behind at the old index, a later release would
            // skip the object or be applied to the function.
            EXPECT_EQ(not_owned, p->value.payload.object == f) << m.member << " element " << p->name;
        }
    }
}

TEST_F(ArrayOwnership, SelfHoldingArrayEndsInAFault) {
    // The count of 2 is the test's hold plus the array's own element. join keeps descending into
    // the same array until the depth limit ends it with a fault.
    ScriptObject *a = make_array("1");
    member(a, "push", {object_value(a)});
    ASSERT_EQ(RefCountOf(a), 2);
    for (const char *member_name : {"join", "toString"})
        EXPECT_THROW(call(a, member_name, object_value(a)), ScriptFault) << member_name;
    // The exception leaves many nested native calls at once, so the depth must be unwound to 0 or
    // later calls would start closer to the limit.
    EXPECT_EQ(script->native_depth, 0);
    EXPECT_EQ(RefCountOf(a), 2) << "the counts taken on the way down were given back";
    // Popping breaks the cycle. Otherwise the release in TearDown would leave the array's own
    // element still holding it.
    drop_result(member(a, "pop"));
    EXPECT_EQ(RefCountOf(a), 1);
}

TEST_F(ArrayOwnership, ArrayHeldOnlyByItsOwnElementSurvivesTheOverwrite) {
    // Not passed to hold, because a count held by the test would keep the array alive and the case
    // would never arise.
    Value made = null_value();
    ArrayConstruct(&made, script, null_value(), nullptr, 0);
    ScriptObject *a = made.payload.object;
    StoreValue(script, PrependProperty(script, StrDup("0"), undefined_value(), 0, a), made);
    ASSERT_EQ(RefCountOf(a), 1) << "its element is its only reference";
    // push writes index 0 again (the length reads 0) and so drops the last
    // reference while it still has the length to write; written into a
    // recycled object, that length leaks, which the sanitizer build reports.
    Value r = call(a, "push", made, {number_value(5)});
    // The array may be gone by now, so the returned number is the one thing looked at.
    EXPECT_EQ(r.payload.number, 1);
}

TEST_F(ArrayOwnership, NonCallableCompareFunctionStopsTheSort) {
    // The order 'b','a','c' is unsorted, so the last check can tell an untouched array from a
    // sorted one.
    ScriptObject *a = make_array("'b','a','c'");
    Value not_callable = number_value(3);
    Value r = call(a, "sort", object_value(a), {not_callable});
    EXPECT_TRUE(is(r, ValueType::Null));
    EXPECT_EQ(script->error_flag, 1) << "a compare function that is no function is a call error";
    EXPECT_LE(tm_get_msgcount(script), 2) << "the sort stops at the first failed call";
    EXPECT_EQ(describe(a), "'b','a','c'");
}

// Compare functions the engine calls directly.  Like every callee they own
// the texts of their arguments, so the sort must hand them copies.
Value *descending(Value *result, Script *s, Value, Value *args, int argc) {
    // Both numbers are read before the arguments are freed, since NumberOf may have to read their
    // texts. For '3' and 5 the result is 5 - 3 = 2, and a positive result puts the second value
    // first.
    double a = NumberOf(s, args[0]), b = NumberOf(s, args[1]);
    FreeStringArguments(args, argc);
    *result = number_value(b - a);
    return result;
}

Value *nearly_equal(Value *result, Script *, Value, Value *args, int argc) {
    // The arguments are not looked at but must still be freed, or each comparison would leak its
    // text copies.
    FreeStringArguments(args, argc);
    *result = number_value(0.7);
    return result;
}

TEST_F(ArrayTest, CompareFunctionDecidesTheOrder) {
    struct {
        const char *member;
        NativeFunction compare;
        const char *after;
    } cases[] = {
        // A missing element sorts last, but once swapped it is a present Null.
        {"sort", descending, "5,'3','2',1,n"},
        {"qsort", descending, "5,'3','2',1,n"},
        // 0.7 counts as 0: only the moves of the algorithms themselves remain.
        {"sort", nearly_equal, "1,'3',5,n,'2'"},
        {"qsort", nearly_equal, "n,1,5,'3','2'"},
    };
    for (const auto &c : cases) {
        // Made anew for each row because the sort changes it. Texts compare by their number here
        // but stay texts. With the constant result, sort swaps 5 into the gap at index 2, and the
        // Null this creates stays in front of '2' because the two count as equal.
        ScriptObject *a = make_array("1,'3',_,5,'2'");
        EXPECT_EQ(run(a, c.member, {native_value(c.compare)}), "n");
        EXPECT_EQ(describe(a), c.after) << c.member;
        EXPECT_EQ(script->error_flag, 0);
    }
}

// ---- enormous lengths ---------------------------------------------------------

struct SparseCase {
    const char *member;
    std::vector<double> args;
    bool check_result;    // the result array rather than the array itself
    const char *present;  // own elements afterwards, as index:value
    double length;
};

class ArraySparseTest : public ArrayTest, public ::testing::WithParamInterface<SparseCase> {
protected:
    // Walks the property list, so the cost depends on the properties present and not on the
    // length. The list is not in index order, hence the sort. Indices are read as long long
    // because a push can create 2147483648, which no longer fits an int.
    std::string present(ScriptObject *a) {
        std::vector<std::pair<long long, std::string>> found;
        for (Property *p = a->properties; p; p = p->next)
            if (p->name[0] >= '0' && p->name[0] <= '9') found.emplace_back(std::atoll(p->name), describe(p->value));
        std::sort(found.begin(), found.end());
        std::string out;
        // Each entry ends in a space, the last one included, so the expected strings need that
        // trailing space.
        for (auto &[i, v] : found) out += std::to_string(i) + ":" + v + " ";
        return out;
    }
};

// Each array has length 2^31 - 1 and one element, 'x' at index 5.
TEST_P(ArraySparseTest, NeverStepsThroughMissingIndices) {
    const SparseCase &c = GetParam();
    ScriptObject *a = make_array("");
    // The length is set directly, since the list notation would need an item for each index.
    FindOwnProperty("length", a)->value = number_value(2147483647.0);
    Property *element = PrependProperty(script, StrDup("5"), undefined_value(), 0, a);
    StoreValue(script, element, string_value(const_cast<char *>("x")));
    std::vector<Value> args;
    for (double d : c.args) args.push_back(number_value(d));
    Value r = call(a, c.member, object_value(a), args);
    ScriptObject *checked = c.check_result ? r.payload.object : a;
    ASSERT_NE(checked, nullptr);
    EXPECT_EQ(present(checked), std::string(c.present));
    EXPECT_EQ(length_of(checked), c.length);
    EXPECT_EQ(script->error_flag, 0);
    // Released only after the checks, because for splice, slice and concat the checked array is
    // this result.
    if (is(r, ValueType::String)) std::free(r.payload.text);
    if (is(r, ValueType::Object)) {
        RetainObject(script, r.payload.object);
        ReleaseObject(script, r.payload.object);
    }
}

// The element moves by the indices added or removed before it: unshift takes 5 to 6, splice(0,1)
// to 4. In the results it counts from the start position: splice(3,5) covers 3 to 7, so it lands
// at 5 - 3 = 2, and slice(2) puts it at 3 with length 2147483647 - 2 = 2147483645. reverse leaves
// it at 5, as a single present element has nothing to swap with. push writes at 2147483647 and
// 2147483648, so its length ends at 2147483649.
INSTANTIATE_TEST_SUITE_P(Cases, ArraySparseTest,
                         ::testing::Values(SparseCase{"sort", {}, false, "0:'x' ", 2147483647.0},
                                           SparseCase{"qsort", {}, false, "0:'x' ", 2147483647.0},
                                           SparseCase{"reverse", {}, false, "5:'x' ", 2147483647.0},
                                           SparseCase{"shift", {}, false, "", 2147483646.0},
                                           SparseCase{"unshift", {7}, false, "0:7 6:'x' ", 2147483648.0},
                                           SparseCase{"pop", {}, false, "5:'x' ", 2147483646.0},
                                           SparseCase{"push", {1, 2}, false, "5:'x' 2147483647:1 2147483648:2 ",
                                                      2147483649.0},
                                           SparseCase{"splice", {0, 1}, false, "4:'x' ", 2147483646.0},
                                           SparseCase{"splice", {1, 0, 8}, false, "1:8 6:'x' ", 2147483648.0},
                                           SparseCase{"splice", {3, 5}, true, "2:'x' ", 5},
                                           SparseCase{"slice", {2}, true, "3:'x' ", 2147483645.0},
                                           SparseCase{"concat", {}, true, "5:'x' ", 2147483647.0}));

TEST_F(ArrayTest, EnormousLengthsJoinOrRefuse) {
    ScriptObject *a = make_array("");
    FindOwnProperty("length", a)->value = number_value(2147483647.0);
    PrependProperty(script, StrDup("3"), number_value(7), 0, a);
    // With an empty separator the gaps add nothing, so the text is just the one element. This runs
    // first, while the error flag is still 0.
    EXPECT_EQ(take(call(a, "join", object_value(a), {text("")})), "7");
    EXPECT_EQ(script->error_flag, 0);
    // The default comma would need 2147483646 separators. The refusal still returns a text, an
    // empty one, which take frees.
    EXPECT_EQ(take(call(a, "join", object_value(a))), "");
    EXPECT_EQ(script->error_flag, 1) << "two billion separators are refused";
    EXPECT_NE(last_message().find("Range Error"), std::string::npos);
}

TEST_F(ArrayTest, LengthsOfTwoToThe31AndMoreReadAsEmpty) {
    ScriptObject *a = make_array("1");
    // 2147483648 is one more than the largest 32-bit signed integer. A push or unshift on a length
    // of 2147483647 can produce such a length.
    FindOwnProperty("length", a)->value = number_value(2147483648.0);
    EXPECT_EQ(run(a, "pop", {}), "u");
    EXPECT_EQ(run(a, "join", {}), "''");
    EXPECT_EQ(run(a, "sort", {}), "n");
    // None of the three calls writes the length back, although pop on an ordinary array does. The
    // element at index 0 is passed over too, as pop gives Undefined and join an empty text.
    EXPECT_EQ(length_of(a), 2147483648.0);
}

}  // namespace

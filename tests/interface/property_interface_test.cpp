// The host's property and object interface, through the public header only.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "tamsel.h"

namespace {

// Checks how a host creates, reads, changes and deletes properties on objects, arrays and the
// globals of a Script, and who owns the texts and objects stored in them. Each test gets a fresh
// Script from the fixture, builds records on it and frees those it made itself before the fixture
// frees the Script. Several ownership rules show up only as a leak or double free, so those tests
// rely on a sanitizer as well as on their expectations. The helper here reads an object's
// reference count through the ordinary property lookup and gives -1 when the lookup finds nothing,
// which cannot pass for a real count.
double count_of(ScriptObject *o) {
    Property *p = tm_get_property(o, "#RefCount");
    return p ? tm_get_property_data(p).payload.number : -1;
}

// The Script is compiled from an empty source, so it serves only as the owner that the property
// calls need. TearDown runs after the test body, so objects must be freed in the body, while the
// Script still exists.
class PropertyInterface : public ::testing::Test {
protected:
    void SetUp() override { script = tm_script_from_source(""); }
    void TearDown() override { tm_script_free(script); }
    Script *script = nullptr;
};

// The second add finds the existing record and overwrites its value, so a Property pointer the
// host kept from the first add stays valid and now reads 2.
TEST_F(PropertyInterface, AddingTheSameNameTwiceKeepsOnePropertyWithTheSecondValue) {
    ScriptObject *o = tm_construct_object(script);
    Property *first = tm_add_property(script, o, "x", tm_number(1));
    Property *second = tm_add_property(script, o, "x", tm_number(2));
    EXPECT_EQ(first, second);
    EXPECT_EQ(tm_get_property_data(tm_get_property(o, "x")).payload.number, 2);
    tm_free_object(script, o);
}

TEST_F(PropertyInterface, ReadOnlyPropertiesKeepTheirValue) {
    ScriptObject *o = tm_construct_object(script);
    Property *p = tm_add_property(script, o, "k", tm_number(1));
    tm_set_property_flag(p, TM_READONLY);
    // Adding over a read-only name still returns the existing record, not null, so the return
    // value does not tell the host that its 2 was dropped.
    EXPECT_EQ(tm_add_property(script, o, "k", tm_number(2)), p);
    tm_set_property_data(script, p, tm_number(3));
    EXPECT_EQ(tm_get_property_data(p).payload.number, 1);
    EXPECT_EQ(tm_get_property_flags(p) & TM_READONLY, TM_READONLY);
    tm_free_object(script, o);
}

TEST_F(PropertyInterface, SetPropertyDataCopiesStringsAndCountsObjects) {
    ScriptObject *o = tm_construct_object(script);
    Property *p = tm_add_property(script, o, "s", tm_number(0));
    Value text{};
    text.type = TM_STRING;
    text.payload.text = const_cast<char *>("host literal");  // copied, so a literal is safe
    tm_set_property_data(script, p, text);
    EXPECT_STREQ(tm_get_property_data(p).payload.text, "host literal");
    EXPECT_NE(tm_get_property_data(p).payload.text, text.payload.text);

    ScriptObject *inner = tm_construct_object(script);
    tm_set_property_data(script, p, tm_object(inner));
    // The count is 1 because only the property's reference is counted; the host's own pointer adds
    // nothing. For that reason inner must not be freed separately below.
    EXPECT_EQ(count_of(inner), 1);
    tm_free_object(script, o);  // releases inner with it: LeakSanitizer checks
}

TEST_F(PropertyInterface, DeleteRules) {
    ScriptObject *o = tm_construct_object(script);
    // Deleting a name that does not exist counts as success; 0 is returned only when the property
    // is there and its flag forbids the deletion, as with "fixed".
    EXPECT_EQ(tm_delete_property(script, o, "missing"), 1);
    tm_set_property_flag(tm_add_property(script, o, "fixed", tm_number(1)), TM_DONTDELETE);
    EXPECT_EQ(tm_delete_property(script, o, "fixed"), 0);
    EXPECT_NE(tm_get_property(o, "fixed"), nullptr);
    tm_add_global_property(script, "hostGlobal", tm_number(5));
    EXPECT_EQ(tm_delete_global_property(script, "hostGlobal"), 1);
    EXPECT_EQ(tm_get_global_property(script, "hostGlobal"), nullptr);
    tm_free_object(script, o);
}

TEST_F(PropertyInterface, ArrayElementsExtendTheLength) {
    ScriptObject *a = tm_construct_array(script);
    ASSERT_NE(a, nullptr);
    // Storing at index 5 makes the length 5 + 1 = 6 without creating the skipped elements. Storing
    // at index 2 afterwards lies below the length and leaves it at 6.
    tm_set_array_elem(script, a, tm_number(7), 5);
    EXPECT_EQ(tm_get_property_data(tm_get_property(a, "length")).payload.number, 6);
    for (const char *absent : {"0", "1", "4"}) EXPECT_EQ(tm_get_property(a, absent), nullptr) << absent;
    tm_set_array_elem(script, a, tm_number(8), 2);
    EXPECT_EQ(tm_get_property_data(tm_get_property(a, "length")).payload.number, 6);
    Value text{};
    text.type = TM_STRING;
    text.payload.text = const_cast<char *>("copied");
    tm_set_array_elem(script, a, text, 0);
    EXPECT_STREQ(tm_get_property_data(tm_get_property(a, "0")).payload.text, "copied");
    tm_set_array_elem(script, a, tm_number(1), -1);  // negative: ignored
    // The largest 32-bit int as index gives a length one higher, 2147483648, which no longer fits
    // an int, so the sum must be made in a wider type.
    tm_set_array_elem(script, a, tm_number(1), 2147483647);
    EXPECT_EQ(tm_get_property_data(tm_get_property(a, "length")).payload.number, 2147483648.0);
    tm_free_object(script, a);
}

TEST_F(PropertyInterface, ArrayElementOnAPlainObjectChangesNothing) {
    ScriptObject *o = tm_construct_object(script);
    tm_set_array_elem(script, o, tm_number(1), 0);
    EXPECT_EQ(tm_get_property(o, "0"), nullptr);
    tm_free_object(script, o);
}

TEST_F(PropertyInterface, RawRecords) {
    ScriptObject *o = tm_alloc_object(script);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->properties, nullptr);
    EXPECT_EQ(o->prototype, nullptr);
    // This property is never linked to an object, so freeing the object would not reach it and it
    // needs its own tm_free_property.
    Property *p = tm_alloc_property(script);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->flags, 0u);
    EXPECT_STREQ(p->name, "");
    EXPECT_EQ(p->value.type, TM_UNDEFINED);
    tm_free_property(script, p);
    tm_free_object(script, o);
}

TEST_F(PropertyInterface, TakenOverTextsAreFreedWithTheProperty) {
    ScriptObject *o = tm_construct_object(script);
    Value text{};
    tm_write_str("taken over", &text);
    // Unlike tm_set_property_data, which copies a text, tm_add_property takes over the buffer in
    // the Value, so the host must not free it or use it after the object is gone.
    tm_add_property(script, o, "hello", text);
    tm_free_object(script, o);  // LeakSanitizer reports the text if it is not freed
}

// An element set past the length replaces a length the host set to a text,
// releasing the text (LeakSanitizer reports it otherwise).
TEST_F(PropertyInterface, AnElementPastTheLengthReleasesATextLength) {
    ScriptObject *array = tm_construct_array(script);
    Value text{};
    tm_write_str("", &text);
    ASSERT_NE(tm_add_property(script, array, "length", text), nullptr);
    // Index 13 must yield the Number 14 even though the old length is a text and cannot be
    // compared as a number directly.
    tm_set_array_elem(script, array, tm_number(7), 13);
    Value length = tm_get_property_data(tm_get_property(array, "length"));
    EXPECT_EQ(length.type, TM_NUMBER);
    EXPECT_EQ(length.payload.number, 14);
    tm_free_object(script, array);
}

// A script's `var` over a global the host added keeps the record's copy of
// the host's name owned: it is freed with the Script.
TEST_F(PropertyInterface, AVarOverAHostGlobalKeepsItsNameOwned) {
    tm_add_global_property(script, "hosted", tm_number(1));
    // The value 2 read back below shows that the eval wrote to the global the host added. Nothing
    // is freed here, since the global belongs to the Script and goes with it in TearDown.
    tm_eval(script, "var hosted = 2;");
    Property *p = tm_get_global_property(script, "hosted");
    ASSERT_NE(p, nullptr);
    EXPECT_NE(tm_get_property_flags(p) & TM_NAMEOWNED, 0);
    EXPECT_EQ(tm_get_property_data(p).payload.number, 2);
}

}  // namespace

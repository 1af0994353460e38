// The object model: list order, lookups and their filters, reference counts,
// the store rule and the recycling pools.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "api/script.h"
#include "live_objects.h"
#include "object/object.h"
#include "tamsel.h"

namespace {

class ObjectModel : public ::testing::Test {
protected:
    void SetUp() override { script = tm_script_from_source(""); }
    void TearDown() override { tm_script_free(script); }

    ScriptObject *counted_object() {
        ScriptObject *o = AllocObject(script);
        set_class(o, ObjectClass::Object);
        PrependProperty(script, "#RefCount", number_value(0), HiddenCountFlags, o);
        return o;
    }

    Script *script = nullptr;
};

TEST_F(ObjectModel, NewPropertiesGoToTheHeadOfTheList) {
    ScriptObject *o = AllocObject(script);
    for (const char *name : {"a", "b", "c"}) DefineProperty(script, name, number_value(1), o);
    std::string order;
    for (Property *p = o->properties; p; p = p->next) order += p->name;
    EXPECT_EQ(order, "cba");
    ReleaseObject(script, o);
}

TEST_F(ObjectModel, LookupFilters) {
    ScriptObject *proto = AllocObject(script);
    ScriptObject *o = AllocObject(script);
    SetPrototype(script, o, proto);
    PrependProperty(script, "hidden", number_value(1), Internal, o);
    PrependProperty(script, "#x", number_value(2), 0, o);
    PrependProperty(script, "inherited", number_value(3), Internal, proto);

    EXPECT_EQ(FindVisibleProperty("#x", o), nullptr) << "names starting with # are never visible";
    EXPECT_EQ(FindVisibleProperty("hidden", o), nullptr) << "own internal properties are hidden";
    EXPECT_NE(FindVisibleProperty("inherited", o), nullptr) << "prototype levels are searched unfiltered";
    EXPECT_EQ(HasVisibleProperty("inherited", o), 0);
    EXPECT_NE(FindInternalProperty("hidden", o), nullptr);
    EXPECT_EQ(FindInternalProperty("#x", o), nullptr);
    EXPECT_EQ(GetValueByName("missing", o).type, TM_NULL);
    ReleaseObject(script, o);  // its prototype link held the only count of proto
    EXPECT_FALSE(IsLive(script, proto));
}

TEST_F(ObjectModel, ReadOnlyInPrototype) {
    ScriptObject *proto = AllocObject(script);
    ScriptObject *o = AllocObject(script);
    SetPrototype(script, o, proto);
    PrependProperty(script, "k", number_value(1), ReadOnly, proto);
    EXPECT_EQ(CanPut("k", o), 0);
    EXPECT_EQ(DefineProperty(script, "k", number_value(2), o), nullptr);
    EXPECT_EQ(FindOwnProperty("k", o), nullptr);
    Property *own = SetOwnProperty(script, "k", number_value(2), o);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->owner, o);
    EXPECT_EQ(own->value.payload.number, 2);
    ReleaseObject(script, o);  // proto goes with it
}

TEST_F(ObjectModel, DeleteRules) {
    ScriptObject *o = AllocObject(script);
    PrependProperty(script, "fixed", number_value(1), DontDelete, o);
    PrependProperty(script, "loose", number_value(1), 0, o);
    EXPECT_EQ(DeleteProperty(script, "absent", o), 1);
    EXPECT_EQ(DeleteProperty(script, "fixed", o), 0);
    EXPECT_NE(FindOwnProperty("fixed", o), nullptr);
    EXPECT_EQ(DeleteProperty(script, "loose", o), 1);
    EXPECT_EQ(FindOwnProperty("loose", o), nullptr);
    ReleaseObject(script, o);
}

TEST_F(ObjectModel, StoringCountsAndReleasingReclaims) {
    ScriptObject *holder = counted_object();
    ScriptObject *target = counted_object();
    RetainObject(script, holder);
    Property *a = SetOwnProperty(script, "a", null_value(), holder);
    Property *b = SetOwnProperty(script, "b", null_value(), holder);
    StoreValue(script, a, object_value(target));
    StoreValue(script, b, object_value(target));
    EXPECT_EQ(RefCountOf(target), 2);
    StoreValue(script, a, a->value);  // storing a value over itself keeps it alive
    EXPECT_EQ(RefCountOf(target), 2);
    DeleteProperty(script, "a", holder);
    EXPECT_EQ(RefCountOf(target), 1);
    DeleteProperty(script, "b", holder);
    EXPECT_FALSE(IsLive(script, target)) << "the last reference reclaims the object";
    ReleaseObject(script, holder);
}

TEST_F(ObjectModel, CountsLiveOnTheObjectItselfNotItsPrototype) {
    ScriptObject *proto = counted_object();
    RetainObject(script, proto);
    ScriptObject *o = AllocObject(script);
    SetPrototype(script, o, proto);
    EXPECT_EQ(RefCountOf(proto), 2);
    RetainObject(script, o);
    EXPECT_EQ(RefCountOf(proto), 2) << "retaining o must not bump its prototype";
    EXPECT_EQ(RefCountOf(o), 1);
    ReleaseObject(script, o);
    EXPECT_EQ(RefCountOf(proto), 1) << "clearing o releases its prototype link";
    ReleaseObject(script, proto);
}

TEST_F(ObjectModel, ObjectWithoutCountIsReclaimedByItsFirstRelease) {
    ScriptObject *o = AllocObject(script);
    int live = LiveObjectCount(script);
    ReleaseObject(script, o);
    EXPECT_EQ(LiveObjectCount(script), live - 1);
    if (ObjectPoolLimit == 0) return;  // without pools the record is freed memory now
    int pooled = script->free_objects.count;
    ReleaseObject(script, o);  // a stray second release of a pooled record is ignored
    EXPECT_EQ(script->free_objects.count, pooled);
}

TEST_F(ObjectModel, DeclaredFunctionsAreStoredNotOwned) {
    ScriptObject *f = AllocObject(script);
    set_class(f, ObjectClass::Function);
    ScriptObject *o = counted_object();
    Property *p = SetOwnProperty(script, "f", null_value(), o);
    StoreValue(script, p, object_value(f));
    EXPECT_TRUE(p->flags & NotOwned);
    EXPECT_EQ(RefCountOf(f), -1);
    DeleteProperty(script, "f", o);
    EXPECT_EQ(f->klass, TM_CLASS_FUNCTION) << "deleting a NotOwned link leaves the function alone";
    ReleaseObject(script, o);
    ReleaseObject(script, f);
}

TEST_F(ObjectModel, DigitNamesAreFreedWithTheirProperty) {
    ScriptObject *o = AllocObject(script);
    PrependProperty(script, StrDup("12"), number_value(1), 0, o);
    PrependProperty(script, StrDup("owned"), number_value(1), NameOwned, o);
    // Small element names are shared texts, never freed; larger ones are heap copies.
    Property *shared = PrependProperty(script, ElementName(5), number_value(1), 0, o);
    Property *own = PrependProperty(script, ElementName(SharedElementNames), number_value(1), 0, o);
    EXPECT_STREQ(shared->name, "5");
    EXPECT_EQ(ElementName(5), shared->name);
    EXPECT_FALSE(NameIsOwned(shared));
    EXPECT_STREQ(own->name, "1024");
    EXPECT_TRUE(NameIsOwned(own));
    EXPECT_STREQ(ElementName(0), "0");
    EXPECT_STREQ(ElementName(SharedElementNames - 1), "1023");
    // A name the record knows as interned is the Script's, whatever the
    // flags say, also when the record is renamed.
    static char kept[] = "kept";
    static char renamed_kept[] = "renamed";
    Property *interned = PrependProperty(script, kept, number_value(1), NameOwned, o);
    MarkNameInterned(interned);
    EXPECT_FALSE(NameIsOwned(interned));
    Property *renamed = PrependProperty(script, renamed_kept, number_value(1), NameOwned, o);
    MarkNameInterned(renamed);
    RenameProperty(script, renamed, StrDup("1025"));
    EXPECT_TRUE(NameIsOwned(renamed));
    ReleaseObject(script, o);  // the sanitizers report a name freed that should not be, or not freed
}

TEST_F(ObjectModel, ReleasingALongChainDoesNotRecurse) {
    ScriptObject *head = nullptr;
    for (int i = 0; i < 300000; i++) {
        ScriptObject *node = counted_object();
        Property *next = SetOwnProperty(script, "next", null_value(), node);
        if (head) {
            StoreValue(script, next, object_value(head));
            ReleaseObject(script, head);  // drop the loop's own reference
        }
        RetainObject(script, node);
        head = node;
    }
    ReleaseObject(script, head);
    SUCCEED();
}

TEST_F(ObjectModel, GlobalObjectIsNeverRecycled) {
    int pooled = script->free_objects.count;
    ReleaseObject(script, &script->global_record.object);
    EXPECT_EQ(script->free_objects.count, pooled);
}

TEST_F(ObjectModel, ObjectPoolIsCappedAt5000) {
    std::vector<ScriptObject *> objects;
    for (int i = 0; i < 5100; i++) objects.push_back(AllocObject(script));
    for (ScriptObject *o : objects) ReleaseObject(script, o);
    EXPECT_EQ(script->free_objects.count, std::min(ObjectPoolLimit, 5100));
}

}  // namespace

namespace {

// The first own property named `name` for which `wanted` holds, found by
// walking the list as a host would.
template <class F>
Property *walk_for(ScriptObject *o, const char *name, F wanted) {
    for (Property *p = o->properties; p; p = p->next)
        if (wanted(p) && std::strcmp(p->name, name) == 0) return p;
    return nullptr;
}

}  // namespace

// Long lists are looked up through an index kept beside them.  Whatever is
// done to the list (names repeated, properties prepended, deleted one at a
// time or many at once, unlinked, renamed, names swapped), every lookup
// finds what walking the list finds.
TEST_F(ObjectModel, LookupsOfLongListsAgreeWithWalkingThem) {
    // Letters repeat often; the index names "0".."99" rarely, so lists go
    // through stretches with and without repeated names.
    std::vector<std::string> names;
    for (char c = 'a'; c <= 'z'; c++) names.emplace_back(1, c);
    for (int i = 0; i < 100; i++) names.push_back(std::to_string(i));
    ScriptObject *proto = AllocObject(script);
    RetainObject(script, proto);  // the test's own count
    PrependProperty(script, "q", number_value(-1), 0, proto);
    PrependProperty(script, ElementName(7), number_value(-7), 0, proto);  // an inherited element
    // An array's list also gets an index of its elements while it is short,
    // so it grows and shrinks around the length where a whole index replaces it.
    ScriptObject *short_array = AllocObject(script);
    set_class(short_array, ObjectClass::Array);
    for (ScriptObject *o : {AllocObject(script), &script->global_record.object, short_array}) {
        const int pivot = o == short_array ? 30 : 150;
        SetPrototype(script, o, proto);
        uint32_t seed = 12345;
        auto next = [&](uint32_t n) {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 8) % n;
        };
        auto pick = [&]() -> const char * {
            return next(3) ? names[26 + next(100)].c_str() : names[next(26)].c_str();
        };
        auto any = [](const Property *) { return true; };
        auto visible = [](const Property *p) { return !(p->flags & Internal); };
        auto internal = [](const Property *p) { return (p->flags & Internal) != 0; };
        for (int step = 0; step < 3000; step++) {
            const char *name = pick();
            int length = 0;
            for (Property *p = o->properties; p; p = p->next) length++;
            switch (next(length < pivot ? 3 : 7)) {
                case 0:
                case 1:
                case 2:  // a new property, Internal now and then, its name maybe repeated ("z" stands for "length")
                    PrependProperty(script, StrDup(std::strcmp(name, "z") == 0 ? "length" : name), number_value(step),
                                    NameOwned | (next(5) ? 0u : uint32_t{Internal}), o);
                    break;
                case 3:
                    DeleteProperty(script, name, o);
                    break;
                case 4:
                    DeletePropertiesWhere(script, o, [&](const Property *p) { return p->name[0] == name[0] && next(2); });
                    break;
                case 5: {  // renames and swaps, as reordering elements does
                    Property *p = walk_for(o, name, any);
                    Property *q = walk_for(o, pick(), any);
                    if (p && q && next(2)) SwapPropertyNames(script, p, q);
                    else if (p) RenameProperty(script, p, StrDup(pick()));
                    break;
                }
                default:
                    if (Property *p = walk_for(o, name, any)) {
                        ASSERT_TRUE(UnlinkProperty(script, o, p));
                        ReleaseProperty(script, p);
                    }
                    break;
            }
            for (int k = 0; k < 6; k++) {
                const char *n = k == 0 ? name : pick();
                ASSERT_EQ(FindOwnProperty(n, o), walk_for(o, n, any)) << "step " << step << " name " << n;
                Property *own_visible = walk_for(o, n, visible);
                ASSERT_EQ(FindVisibleProperty(n, o), own_visible ? own_visible : FindProperty(n, proto));
                Property *own_internal = walk_for(o, n, internal);
                ASSERT_EQ(FindInternalProperty(n, o), own_internal ? own_internal : FindInternalProperty(n, proto));
                Property *first = walk_for(o, n, any);
                ASSERT_EQ(FindProperty(n, o), first ? first : FindProperty(n, proto));
                // Elements and "length" are found without their names.
                if (n[0] >= '0' && n[0] <= '9') {
                    auto element = static_cast<uint32_t>(std::stoul(n));
                    ASSERT_EQ(FindVisibleElement(element, o), own_visible ? own_visible : FindProperty(n, proto));
                    // The engine's shortcut answers only with the own visible element.
                    if (Property *indexed = IndexedOwnElement(element, o)) {
                        ASSERT_EQ(indexed, own_visible);
                    }
                }
            }
            ASSERT_EQ(FindOwnLength(o), walk_for(o, "length", any)) << "step " << step;
            ASSERT_EQ(FindVisibleElement(4000000000u, o), FindVisibleProperty("4000000000", o));
        }
        DeletePropertiesWhere(script, o, [](const Property *) { return true; });
        SetPrototype(script, o, nullptr);
        if (o != &script->global_record.object) ReleaseObject(script, o);
    }
    // A long list without repeated names: lookups past its newest few go
    // through the index alone, filters included.
    ScriptObject *unique = AllocObject(script);
    for (int i = 0; i < 100; i++)
        PrependProperty(script, StrDup(names[26 + i].c_str()), number_value(i),
                        NameOwned | (i % 3 ? 0u : uint32_t{Internal}), unique);
    for (int i = 0; i < 100; i++) {
        const char *n = names[26 + i].c_str();
        ASSERT_NE(FindOwnProperty(n, unique), nullptr) << n;
        ASSERT_EQ(FindVisibleProperty(n, unique) != nullptr, i % 3 != 0) << n;
        ASSERT_EQ(FindInternalProperty(n, unique) != nullptr, i % 3 == 0) << n;
    }
    EXPECT_EQ(FindOwnProperty("a", unique), nullptr);
    ReleaseObject(script, unique);

    // The elements and "length" of a long list without repeated names come
    // from the index's tables, which follow every change to the list.
    ScriptObject *array = AllocObject(script);
    auto every = [](const Property *) { return true; };
    auto agree_on = [&](ScriptObject *o, const std::string &after) {
        for (uint32_t i = 0; i < 300; i++) {
            ASSERT_EQ(FindVisibleElement(i, o), walk_for(o, std::to_string(i).c_str(), every)) << after << " " << i;
            if (Property *indexed = IndexedOwnElement(i, o)) {
                ASSERT_EQ(indexed, FindVisibleElement(i, o)) << after;
            }
        }
        ASSERT_EQ(FindOwnLength(o), walk_for(o, "length", every)) << after;
    };
    auto agree = [&](const char *after) { agree_on(array, after); };
    for (int i = 0; i < 200; i++) PrependProperty(script, ElementName(i), number_value(i), 0, array);
    PrependProperty(script, "length", number_value(200), 0, array);
    agree("built");
    DeleteProperty(script, "17", array);
    agree("one deleted");
    DeletePropertiesWhere(script, array, [](const Property *p) { return IndexOfName(p->name) >= 150; });
    agree("a shorter array");
    PrependProperty(script, ElementName(290), number_value(290), 0, array);
    PrependProperty(script, ElementName(17), number_value(17), 0, array);
    agree("elements added");
    DeleteProperty(script, "length", array);
    agree("length deleted");
    SwapPropertyNames(script, walk_for(array, "3", every), walk_for(array, "4", every));
    agree("names swapped");
    Property *fifth = walk_for(array, "5", every);
    RenameProperty(script, fifth, StrDup("length"));
    fifth->flags |= NameOwned;
    agree("renamed");
    ReleaseObject(script, array);

    // An array read by element while short has a table of its elements alone,
    // which follows it as it grows long (a whole index takes over) and short.
    ScriptObject *grown = AllocObject(script);
    set_class(grown, ObjectClass::Array);
    for (int i = 0; i < 10; i++) PrependProperty(script, ElementName(i), number_value(i), 0, grown);
    PrependProperty(script, "length", number_value(10), 0, grown);
    agree_on(grown, "short");
    PrependProperty(script, ElementName(3), number_value(-3), 0, grown);  // a repeated name
    agree_on(grown, "repeated");
    DeleteProperty(script, "3", grown);
    agree_on(grown, "repeat deleted");
    for (int i = 10; i < 80; i++) {
        PrependProperty(script, ElementName(i), number_value(i), 0, grown);
        agree_on(grown, "grown to " + std::to_string(i));
    }
    DeletePropertiesWhere(script, grown, [](const Property *p) { return IndexOfName(p->name) >= 6; });
    agree_on(grown, "short again");
    ReleaseObject(script, grown);
    ReleaseObject(script, proto);
    EXPECT_FALSE(IsLive(script, proto));
}

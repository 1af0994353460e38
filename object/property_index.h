// The index of a long property list: a hash table beside the list, by name,
// holding for each name the first property of that name in list order.  It
// changes nothing hosts see: the list stays the walkable, newest-first list
// it always was, and the index is kept in step with it by the object model.
#pragma once

#include <cstdint>

#include "object/value.h"

struct PropertyIndex {
    Property **slots;      // null: empty; TombstoneSlot: an entry was erased
    uint32_t capacity;     // a power of two
    uint32_t used;         // live entries
    uint32_t tombstones;
    uint32_t duplicates;   // properties whose name an earlier one in the list also has
    // The entries of the element names below element_capacity, by index (null:
    // no such name), and the entry of "length": an element or an array's
    // length is found without hashing or formatting its name.
    Property **elements;
    uint32_t element_capacity;  // 0 or a power of two
    Property *length;
};

// Lists shorter than this are scanned; at this length an index is built
// (when the list is next looked up).  Below it, a scan that compares names
// mostly by pointer costs less than hashing the name.
constexpr uint32_t IndexedListLength = 64;
// An array's list this long or longer gets an index of its elements
// (BuildElementIndex) when it is first read by element.
constexpr uint32_t ElementIndexedListLength = 8;

// Builds an index of every property in the list starting at `first`, of
// `length` properties.
PropertyIndex *BuildPropertyIndex(Property *first, uint32_t length);
// Builds an index of the element names and "length" alone, for a short list
// that is read by element often (an array's): it has no table by name
// (`capacity` 0), and counts as `duplicates` only the repeats of the names it
// covers.  A list that grows long gets a whole index in its place.
PropertyIndex *BuildElementIndex(Property *first);
inline bool IsElementIndex(const PropertyIndex *index) { return index->capacity == 0; }
void FreePropertyIndex(PropertyIndex *index);

// The first property named `name` in list order, or null (not for an
// element index).
Property *IndexFind(const PropertyIndex *index, const char *name);
// IndexFind for the name of element `element`; `known` is false when the
// element lies beyond the table and must be looked up by name.
inline Property *IndexFindElement(const PropertyIndex *index, uint32_t element, bool &known) {
    known = element < index->element_capacity;
    return known ? index->elements[element] : nullptr;
}
// `property` was put at the head of the list.
void IndexPrepended(PropertyIndex *index, Property *property);
// `property` left the list whose head is now `first`; call before its name
// changes or is freed.
void IndexRemoved(PropertyIndex *index, Property *property, Property *first);

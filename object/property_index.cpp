#include "object/property_index.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "object/object.h"

namespace {

Property *const TombstoneSlot = reinterpret_cast<Property *>(alignof(Property));

uint32_t hash_name(const char *name) {
    uint32_t h = 2166136261u;
    for (const unsigned char *c = reinterpret_cast<const unsigned char *>(name); *c; c++) h = (h ^ *c) * 16777619u;
    return h;
}

bool live(const Property *slot) { return slot && slot != TombstoneSlot; }

bool is_length(const char *name) { return name[0] == 'l' && __builtin_strcmp(name, "length") == 0; }

// The element a name stands for, or -1.
int64_t element_of(const char *name) {
    int64_t element = IndexOfName(name);
    return element <= UINT32_MAX ? element : -1;
}

// The entry for `name` became `entry` (null when it has none left).
void entry_changed(PropertyIndex *index, const char *name, Property *entry) {
    if (is_length(name)) {
        index->length = entry;
        return;
    }
    int64_t element = element_of(name);
    if (element >= 0 && element < index->element_capacity) index->elements[element] = entry;
}

// Gives the index an empty element table that covers the elements below
// `wanted` (its size doubled from the last, or from 16, until it does), and
// returns it.
Property **renew_elements(PropertyIndex *index, int64_t wanted) {
    uint32_t capacity = index->element_capacity ? index->element_capacity : 16;
    while (capacity < wanted) capacity *= 2;
    auto *elements = static_cast<Property **>(std::calloc(capacity, sizeof(Property *)));
    if (!elements) throw std::bad_alloc();
    std::free(index->elements);
    index->elements = elements;
    index->element_capacity = capacity;
    return elements;
}

// An element index covers the elements below this at most.
constexpr int64_t ElementIndexCover = 64;

// The element table of an element index, made anew from the list to cover
// the elements below `wanted`: the first of each name in list order is its
// entry, and every later one a repeat.
void fill_element_index(PropertyIndex *index, Property *first, int64_t wanted) {
    Property **elements = renew_elements(index, wanted);
    uint32_t capacity = index->element_capacity;
    index->duplicates = 0;
    index->length = nullptr;
    for (Property *p = first; p; p = p->next) {
        Property **entry = nullptr;
        if (is_length(p->name)) {
            entry = &index->length;
        } else if (int64_t element = element_of(p->name); element >= 0 && element < capacity) {
            entry = &elements[element];
        }
        if (!entry) continue;
        if (*entry) index->duplicates++;
        else *entry = p;
    }
}

// The element table covers at least the elements below `wanted`, so long as
// that keeps it within a few times the number of entries: a sparse array's
// far elements are found by name.
void cover_elements(PropertyIndex *index, int64_t wanted) {
    if (wanted <= index->element_capacity || wanted > 4 * static_cast<int64_t>(index->used) + 64) return;
    Property **elements = renew_elements(index, wanted);
    uint32_t capacity = index->element_capacity;
    for (uint32_t i = 0; i < index->capacity; i++) {
        if (!live(index->slots[i])) continue;
        int64_t element = element_of(index->slots[i]->name);
        if (element >= 0 && element < capacity) elements[element] = index->slots[i];
    }
}

// The entry of an element index that `name` has, or null when the index
// does not cover it.
Property **element_entry(PropertyIndex *index, const char *name) {
    if (is_length(name)) return &index->length;
    int64_t element = element_of(name);
    return element >= 0 && element < index->element_capacity ? &index->elements[element] : nullptr;
}

// The slot holding the entry named `name`, or the free slot where it would go.
Property **slot_for(const PropertyIndex *index, const char *name) {
    uint32_t mask = index->capacity - 1;
    Property **free_slot = nullptr;
    for (uint32_t at = hash_name(name) & mask;; at = (at + 1) & mask) {
        Property **slot = &index->slots[at];
        if (!*slot) return free_slot ? free_slot : slot;
        if (*slot == TombstoneSlot) {
            if (!free_slot) free_slot = slot;
        } else if (SameName((*slot)->name, name)) {
            return slot;
        }
    }
}

void allocate_slots(PropertyIndex *index, uint32_t capacity) {
    index->slots = static_cast<Property **>(std::calloc(capacity, sizeof(Property *)));
    if (!index->slots) throw std::bad_alloc();
    index->capacity = capacity;
    index->used = 0;
    index->tombstones = 0;
}

// Keeps the table at most half full, tombstones included.
void make_room(PropertyIndex *index) {
    if (2 * (index->used + index->tombstones + 1) <= index->capacity) return;
    Property **old = index->slots;
    uint32_t old_capacity = index->capacity;
    uint32_t capacity = old_capacity;
    while (2 * (index->used + 1) > capacity / 2) capacity *= 2;
    allocate_slots(index, capacity);
    for (uint32_t i = 0; i < old_capacity; i++) {
        if (!live(old[i])) continue;
        *slot_for(index, old[i]->name) = old[i];
        index->used++;
    }
    std::free(old);
}

}  // namespace

PropertyIndex *BuildPropertyIndex(Property *first, uint32_t length) {
    auto *index = static_cast<PropertyIndex *>(std::malloc(sizeof(PropertyIndex)));
    if (!index) throw std::bad_alloc();
    uint32_t capacity = 16;
    while (capacity < 4 * length) capacity *= 2;
    try {
        allocate_slots(index, capacity);
    } catch (...) {
        std::free(index);
        throw;
    }
    index->duplicates = 0;
    index->elements = nullptr;
    index->element_capacity = 0;
    index->length = nullptr;
    // The first of each name in list order is the one entered.
    int64_t last_element = -1;
    for (Property *p = first; p; p = p->next) {
        Property **slot = slot_for(index, p->name);
        if (live(*slot)) {
            index->duplicates++;
            continue;
        }
        *slot = p;
        index->used++;
        if (is_length(p->name)) index->length = p;
        last_element = std::max(last_element, element_of(p->name));
    }
    try {
        cover_elements(index, last_element + 1);
    } catch (...) {
        FreePropertyIndex(index);
        throw;
    }
    return index;
}

PropertyIndex *BuildElementIndex(Property *first) {
    auto *index = static_cast<PropertyIndex *>(std::malloc(sizeof(PropertyIndex)));
    if (!index) throw std::bad_alloc();
    *index = PropertyIndex{nullptr, 0, 0, 0, 0, nullptr, 0, nullptr};
    int64_t last_element = -1;
    for (Property *p = first; p; p = p->next) last_element = std::max(last_element, element_of(p->name));
    try {
        fill_element_index(index, first, std::min(last_element + 1, ElementIndexCover));
    } catch (...) {
        FreePropertyIndex(index);
        throw;
    }
    return index;
}

void FreePropertyIndex(PropertyIndex *index) {
    if (!index) return;
    std::free(index->elements);
    std::free(index->slots);
    std::free(index);
}

Property *IndexFind(const PropertyIndex *index, const char *name) {
    Property *found = *slot_for(index, name);
    return live(found) ? found : nullptr;
}

void IndexPrepended(PropertyIndex *index, Property *p) {
    if (IsElementIndex(index)) {
        if (Property **entry = element_entry(index, p->name)) {
            if (*entry) index->duplicates++;
            *entry = p;
        } else if (int64_t element = element_of(p->name); element >= 0 && element < ElementIndexCover) {
            // `p` heads the list already.
            fill_element_index(index, p, element + 1);
        }
        return;
    }
    make_room(index);
    Property **slot = slot_for(index, p->name);
    if (live(*slot)) {
        index->duplicates++;
    } else {
        if (*slot == TombstoneSlot) index->tombstones--;
        index->used++;
    }
    *slot = p;
    cover_elements(index, element_of(p->name) + 1);
    entry_changed(index, p->name, p);
}

void IndexRemoved(PropertyIndex *index, Property *p, Property *first) {
    Property **slot = IsElementIndex(index) ? element_entry(index, p->name) : slot_for(index, p->name);
    if (!slot) return;
    if (!live(*slot)) return;
    if (*slot != p) {
        // An earlier property of the same name stays the entry.
        index->duplicates--;
        return;
    }
    if (index->duplicates > 0) {
        // A later property of the same name, if any, takes its place.
        for (Property *q = first; q; q = q->next) {
            if (q != p && SameName(q->name, p->name)) {
                *slot = q;
                index->duplicates--;
                if (!IsElementIndex(index)) entry_changed(index, p->name, q);
                return;
            }
        }
    }
    if (IsElementIndex(index)) {
        *slot = nullptr;
        return;
    }
    entry_changed(index, p->name, nullptr);
    *slot = TombstoneSlot;
    index->used--;
    index->tombstones++;
}

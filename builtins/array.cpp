// The Array constructor and prototype.  An array is an ordinary object of
// class Array whose elements are properties named by the decimal text of
// their index, with a "length" property the members keep current.
//
// Ownership: every element holds its value under the store rule (a String is
// its own copy, an Object is counted, a declared function is NotOwned).
// Copies into another array count again; pop and shift hand the removed
// element's count to their result; overwrites release the old value.  Moves
// (shift, unshift, reverse, splice) rename the property records, so values,
// counts and flags travel with them.
//
// Every member holds `this` while it works: releasing an overwritten element
// must not free an array whose last reference was that element.
//
// Members never step through the indices of a sparse array one by one: they
// work on the elements actually present, so a length of 2^31 - 1 on an empty
// array costs nothing.  Lengths of 2^31 or more read as empty.
//
// Each member charges the run's step limit for the elements it works on
// (vm/limits.h) before it works on them, and stops when the charge fails.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "builtins/builtins.h"
#include "builtins/class_shape.h"
#include "builtins/installers.h"
#include "builtins/native_guards.h"
#include "object/object.h"
#include "vm/conversions.h"
#include "vm/limits.h"
#include "vm/vm.h"

namespace {

// A joined text longer than this is refused with "Range Error".
constexpr int64_t MaxJoinedLength = static_cast<int64_t>(MaxTextLength);
// How far a length may exceed the number of present elements before the
// members that materialise missing elements treat the array as sparse.
constexpr int64_t DenseSlack = 1024;


void rename_record(Script *s, Property *p, int64_t index) { RenameProperty(s, p, ElementName(index)); }

ScriptObject *this_object(Value self) {
    self = Resolved(self);
    return is(self, ValueType::Object) ? self.payload.object : nullptr;
}

// The length a member works with, and the own "length" record when it was
// read without running any code (so that writing it back needs no search).
struct Length {
    int64_t value = 0;
    Property *own = nullptr;
};

Length read_length(Script *s, ScriptObject *o) {
    Length length;
    Property *p = o ? FindProperty("length", o) : nullptr;
    if (!p) return length;
    double n;
    if (is(p->value, ValueType::Number)) {
        n = ToUint32(s, p->value).payload.number;
        if (p->owner == o) length.own = p;
    } else {
        HeldObject hold(s, p->value);
        n = ToUint32(s, p->value).payload.number;
    }
    // 2^31 and more read as negative, and an array that long counts as empty.
    length.value = std::max<int64_t>(IntFromNumber(n), 0);
    return length;
}

// Puts "length" as a Number: into the own property (unless it is ReadOnly),
// else as a new own property unless a read-only one is inherited.
void write_length(Script *s, ScriptObject *o, double value, Property *known = nullptr) {
    Property *p = known && known->owner == o ? known : FindOwnProperty("length", o);
    if (!p) {
        if (!CanPut("length", o)) return;
        p = PrependProperty(s, "length", undefined_value(), 0, o);
    } else if (p->flags & ReadOnly) {
        return;
    }
    StoreValue(s, p, number_value(value));
}

struct Element {
    int64_t index;
    Property *record;
};

// The elements present with an index in [lo, hi), in ascending order, each
// with the record a lookup along the prototype chain finds (or own records
// only).
std::vector<Element> gather(ScriptObject *o, int64_t lo, int64_t hi, bool own_only = false) {
    std::vector<Element> found;
    if (!o || lo >= hi) return found;
    for (ScriptObject *level = o; level; level = level->prototype) {
        ForEachOwnProperty(level, [&](Property *p) {
            int64_t i = IndexOfName(p->name);
            if (i >= lo && i < hi) found.push_back({i, p});
        });
        if (own_only) break;
    }
    // An array filled in ascending order lists its elements newest first:
    // strictly descending indices need no sort (and hold no duplicates).
    bool descending = true;
    for (size_t k = 1; k < found.size() && descending; k++) descending = found[k].index < found[k - 1].index;
    if (descending) {
        std::reverse(found.begin(), found.end());
        return found;
    }
    // Own records come first and newest first, as lookups meet them: the
    // first record of each index wins.
    std::stable_sort(found.begin(), found.end(), [](const Element &a, const Element &b) { return a.index < b.index; });
    found.erase(std::unique(found.begin(), found.end(),
                            [](const Element &a, const Element &b) { return a.index == b.index; }),
                found.end());
    return found;
}

Property *find_in(const std::vector<Element> &elements, int64_t index) {
    auto it = std::lower_bound(elements.begin(), elements.end(), index,
                               [](const Element &e, int64_t i) { return e.index < i; });
    return it != elements.end() && it->index == index ? it->record : nullptr;
}

// The own record to write element `index` into, made when missing; null when
// the name is read-only along the chain.  `fresh`: the object is known to
// have no own record of that name.
Property *element_slot(Script *s, ScriptObject *o, int64_t index, bool fresh = false) {
    IndexName name(index);
    Property *p = fresh ? nullptr : FindOwnProperty(name.text, o);
    if (p) return p->flags & ReadOnly ? nullptr : p;
    Property *inherited = FindProperty(name.text, o->prototype);
    if (inherited && (inherited->flags & ReadOnly)) return nullptr;
    return PrependProperty(s, ElementName(index), undefined_value(), 0, o);
}

// Stores a String whose text the caller hands over, releasing the old value.
// Puts argument k as element `index`, taking over its text.
void put_argument(Script *s, ScriptObject *o, int64_t index, Value *args, int k, ArgumentTexts &texts,
                  bool fresh = false) {
    Property *p = element_slot(s, o, index, fresh);
    if (!p) return;
    if (is(args[k], ValueType::String)) StoreMovedValue(s, p, string_value(texts.take(k)));
    else StoreValue(s, p, args[k]);
}

void put_copy(Script *s, ScriptObject *o, int64_t index, const Value &v, bool fresh = false) {
    if (Property *p = element_slot(s, o, index, fresh)) StoreValue(s, p, v);
}

Value result_copy(const Value &v) {
    Value copy = v;
    if (is(v, ValueType::String)) copy.payload.text = StrDup(v.payload.text);
    return copy;
}

// Unlinks the own record `p` and returns its value, handing over what the
// record owned: a String's text, and its count of an Object, which then lives
// on as a temporary until the receiver of the result counts it.
Value take_record(Script *s, ScriptObject *o, Property *p) {
    Value v = p->value;
    if (p->flags & NotOwned) v = result_copy(v);
    else if (is(v, ValueType::Object)) DropCountKeepingObject(s, v.payload.object);
    else TextMovedOut(s, v);
    UnlinkProperty(s, o, p);
    p->value = undefined_value();
    ReleaseProperty(s, p);
    return v;
}

// Removes the given own records (those that may be deleted) in one pass.
void remove_records(Script *s, ScriptObject *o, std::vector<Property *> doomed) {
    if (doomed.empty()) return;
    std::sort(doomed.begin(), doomed.end());
    DeletePropertiesWhere(s, o, [&](const Property *p) {
        return !(p->flags & DontDelete) && std::binary_search(doomed.begin(), doomed.end(), p);
    });
}

void remove_own_range(Script *s, ScriptObject *o, int64_t lo, int64_t hi) {
    std::vector<Property *> doomed;
    for (const Element &e : gather(o, lo, hi, true)) doomed.push_back(e.record);
    remove_records(s, o, std::move(doomed));
}

// A new empty array, made as the constructor makes it, with its own "length".
ScriptObject *new_array(Script *s) {
    Value made = null_value();
    ArrayConstruct(&made, s, null_value(), nullptr, 0);
    return made.payload.object;
}

void set_own_length(ScriptObject *array, double n) {
    if (Property *p = FindOwnProperty("length", array)) p->value = number_value(n);
}

// ---- text -----------------------------------------------------------------

void append_number(std::string &out, double n) {
    // Whole numbers below 10^10 print as their digits under "%.10g".
    if (n > -1e10 && n < 1e10 && n == std::trunc(n)) {
        out += IndexName(static_cast<int64_t>(n)).text;
        return;
    }
    char *text = NumberToText(n);
    out += text;
    std::free(text);
}

// Appends the join text of a value that runs no code when converted.
void append_plain(Script *s, std::string &out, const Value &v) {
    switch (type_of(v)) {
        case ValueType::Null:
        case ValueType::Undefined:
            break;
        case ValueType::String:
            out += v.payload.text;
            break;
        case ValueType::Number:
            append_number(out, v.payload.number);
            break;
        default: {
            ConvertedText text(s, v);
            out += text.c_str();
        }
    }
}

// False when the step limit stops the work.
bool append_separators(Script *s, std::string &out, const std::string &separator, int64_t count) {
    if (separator.empty() || count <= 0) return true;
    if (!charge_text(s, static_cast<size_t>(count) * separator.size())) return false;
    for (int64_t i = 0; i < count; i++) out += separator;
    return true;
}

// False when the text would pass the text limit, or a limit of the run
// stopped the work (the error flag is then set).
bool join_into(Script *s, ScriptObject *o, const std::string &separator, std::string &out) {
    int64_t len = read_length(s, o).value;
    if (len == 0) return true;
    if ((len - 1) * static_cast<int64_t>(separator.size()) > MaxJoinedLength) return false;
    std::vector<Element> elements = gather(o, 0, len);
    if (!charge_steps(s, static_cast<int64_t>(elements.size()))) return false;
    int64_t separators = 0;
    for (size_t k = 0; k < elements.size();) {
        const Element e = elements[k++];
        if (!append_separators(s, out, separator, e.index - separators)) return false;
        separators = e.index;
        size_t before = out.size();
        Value v = e.record->value;
        if (!is(v, ValueType::Object)) {
            append_plain(s, out, v);
        } else {
            {
                HeldObject hold(s, v);
                ConvertedText text(s, v);
                out += text.c_str();
            }
            // The conversion may have run script code that changed the array.
            elements = gather(o, e.index + 1, len);
            k = 0;
        }
        if (static_cast<int64_t>(out.size()) > MaxJoinedLength || !charge_text(s, out.size() - before)) return false;
    }
    return append_separators(s, out, separator, len - 1 - separators);
}

// ---- sorting ----------------------------------------------------------------

// The values being sorted, each held by the sorter (a String copied, an
// Object counted) so that a compare function that changes the array cannot
// free them; they are written back when the sort ends.
struct Slot {
    Value value;
    int64_t origin;  // the index whose record held the value; -1 once made by a swap
    bool present;
    uint8_t hold;    // 0 nothing held, 1 a count to release, 2 a count to drop
    char *text;      // cached text of a primitive that is not a String
};

class Sorter {
public:
    Sorter(Script *s, Value *compare) : s_(s), has_compare_(compare != nullptr) {
        if (compare) {
            compare_ = *compare;
            pure_ = vm_pure_function(s, compare_);
        }
    }
    ~Sorter() {
        for (Slot &slot : slots_) release(slot);
    }
    Sorter(const Sorter &) = delete;
    Sorter &operator=(const Sorter &) = delete;

    void add(const Value *v, int64_t origin) {
        Slot slot{null_value(), origin, v != nullptr, 0, nullptr};
        if (v) {
            slot.value = *v;
            if (is(*v, ValueType::String)) {
                slot.value.payload.text = StrDup(v->payload.text);
            } else if (is(*v, ValueType::Object) && v->payload.object && v->payload.object != &s_->global_record.object &&
                       !IsDeclaredFunction(v->payload.object)) {
                slot.hold = RefCountOf(v->payload.object) > 0 ? 1 : 2;
                RetainObject(s_, v->payload.object);
            }
        }
        slots_.push_back(slot);
    }

    int64_t size() const { return static_cast<int64_t>(slots_.size()); }
    const Slot &at(int64_t i) const { return slots_[i]; }

    void exchange_sort() {
        int64_t n = size();
        for (int64_t i = 0; i + 1 < n && !stopped_; i++)
            for (int64_t j = i + 1; j < n && !stopped_; j++)
                if (compare(i, j) > 0) swap(i, j);
    }

    // Middle element as pivot; the lower part is sorted first, then the upper
    // one, as a recursion would, but without growing the native stack.
    void quick_sort() {
        std::vector<std::pair<int64_t, int64_t>> pending;
        int64_t lo = 0, hi = size() - 1;
        for (;;) {
            while (lo < hi && !stopped_) {
                swap(lo, lo + (hi - lo) / 2);
                int64_t last = lo;
                for (int64_t k = lo + 1; k <= hi && !stopped_; k++)
                    if (compare(k, lo) < 0) swap(++last, k);
                swap(lo, last);
                pending.emplace_back(last + 1, hi);
                hi = last - 1;
            }
            if (pending.empty() || stopped_) break;
            std::tie(lo, hi) = pending.back();
            pending.pop_back();
        }
    }

private:
    void release(Slot &slot) {
        std::free(slot.text);
        slot.text = nullptr;
        if (is(slot.value, ValueType::String)) std::free(slot.value.payload.text);
        else if (slot.hold == 1) ReleaseObject(s_, slot.value.payload.object);
        else if (slot.hold == 2) DropCountKeepingObject(s_, slot.value.payload.object);
        slot.value = null_value();
        slot.hold = 0;
    }

    // A missing element that takes part in a swap becomes a present Null.
    void swap(int64_t i, int64_t j) {
        for (int64_t k : {i, j}) {
            if (!slots_[k].present) {
                slots_[k].present = true;
                slots_[k].origin = -1;
            }
        }
        std::swap(slots_[i], slots_[j]);
    }

    const char *text_of(Slot &slot, char *&made) {
        if (is(slot.value, ValueType::String)) return slot.value.payload.text;
        if (is(slot.value, ValueType::Object)) {
            made = ToString(s_, slot.value).payload.text;
            return made;
        }
        if (!slot.text) slot.text = ToString(s_, slot.value).payload.text;
        return slot.text;
    }

    static int sign_of_bytes(const char *a, const char *b) {
        int c = std::strcmp(a, b);  // compares as unsigned characters
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }

    int compare(int64_t i, int64_t j) {
        if (!charge_steps(s_, 1)) {
            stopped_ = true;
            return 0;
        }
        Slot &a = slots_[i];
        Slot &b = slots_[j];
        if (!a.present) return b.present ? 1 : 0;
        if (!b.present) return -1;
        if (!has_compare_) {
            if (is(a.value, ValueType::Number) && is(b.value, ValueType::Number)) {
                double x = a.value.payload.number, y = b.value.payload.number;
                return x > y ? 1 : x < y ? -1 : 0;  // a NaN on either side gives 0
            }
            if (is(a.value, ValueType::String) && is(b.value, ValueType::String))
                return sign_of_bytes(a.value.payload.text, b.value.payload.text);
        }
        if (is(a.value, ValueType::Undefined)) return is(b.value, ValueType::Undefined) ? 0 : 1;
        if (is(b.value, ValueType::Undefined)) return -1;
        if (has_compare_) return call(a.value, b.value);
        char *made_a = nullptr;
        char *made_b = nullptr;
        int result = 0;
        try {
            const char *ta = text_of(a, made_a);
            const char *tb = text_of(b, made_b);
            result = sign_of_bytes(ta, tb);
        } catch (...) {
            std::free(made_a);
            std::free(made_b);
            throw;
        }
        std::free(made_a);
        std::free(made_b);
        return result;
    }

    // A compare function's answer as a whole number (IntFromNumber
    // truncates a Number itself).
    int sign_of_answer(const Value &r) {
        return IntFromNumber(is(r, ValueType::Number) ? r.payload.number : IntegerOf(s_, r));
    }

    int call(const Value &a, const Value &b) {
        if (s_->error_flag) {
            stopped_ = true;
            return 0;
        }
        // A compare function that only works out a Number from two is not
        // called for two Numbers.
        if (Value r, pair[2] = {a, b}; vm_run_pure_function(s_, pure_, pair, 2, &r))
            return sign_of_answer(r);
        // The callee takes over the texts of its arguments: it gets copies.
        Value args[2] = {result_copy(a), result_copy(b)};
        Value r = null_value();
        vm_run(&r, s_, nullptr, &compare_, args, 2);
        int result = 0;
        if (s_->error_flag) stopped_ = true;
        else result = sign_of_answer(r);
        if (is(r, ValueType::String)) std::free(r.payload.text);
        return result;
    }

    Script *s_;
    std::vector<Slot> slots_;
    Value compare_ = null_value();
    PureFunction pure_;
    bool has_compare_;
    bool stopped_ = false;
};

// Sorts the elements of `this` in place, with the exchange sort or the
// quicksort.  Missing elements sort last.
void sort_elements(Script *s, Value self, Value *args, int argc, bool quick) {
    ArgumentTexts texts(args, argc);
    ScriptObject *o = this_object(self);
    if (!o) return;
    HeldObject hold_array(s, o);
    HeldObject hold_compare(s, argc > 0 ? args[0] : null_value());
    int64_t len = read_length(s, o).value;
    if (len < 2) return;

    std::vector<Element> present = gather(o, 0, len);
    if (!charge_steps(s, static_cast<int64_t>(present.size()))) return;
    // A sparse array is compacted: its present elements are sorted into the
    // lowest indices.  A dense one is sorted index by index, missing elements
    // taking part as the element comparison and swap say.
    bool sparse = len > 2 * static_cast<int64_t>(present.size()) + DenseSlack;
    Sorter sorter(s, argc > 0 ? &args[0] : nullptr);
    if (sparse) {
        for (const Element &e : present) sorter.add(&e.record->value, e.index);
    } else {
        size_t k = 0;
        for (int64_t i = 0; i < len; i++) {
            if (k < present.size() && present[k].index == i) sorter.add(&present[k++].record->value, i);
            else sorter.add(nullptr, i);
        }
    }
    std::vector<int64_t> old_indices;
    if (sparse)
        for (const Element &e : present) old_indices.push_back(e.index);
    present.clear();

    if (quick) sorter.quick_sort();
    else sorter.exchange_sort();

    // Write back into own records, looked up afresh since the compare
    // function may have changed the array; a prototype's elements are
    // shadowed, never written.
    int64_t n = sorter.size();
    std::vector<Element> records = gather(o, 0, n, true);
    for (int64_t i = 0; i < n; i++) {
        const Slot &slot = sorter.at(i);
        if (!slot.present || slot.origin == i) continue;
        Property *p = find_in(records, i);
        if (!p) p = PrependProperty(s, ElementName(i), undefined_value(), 0, o);
        StoreValue(s, p, slot.value);
    }
    if (sparse) {
        std::vector<Property *> doomed;
        for (const Element &e : gather(o, n, len, true))
            if (std::binary_search(old_indices.begin(), old_indices.end(), e.index)) doomed.push_back(e.record);
        remove_records(s, o, std::move(doomed));
    }
}

// ---- members ------------------------------------------------------------

Value *ArrayJoin(Value *result, Script *s, Value self, Value *args, int argc) {
    std::string separator = ",";
    {
        ArgumentTexts texts(args, argc);
        if (argc > 0 && !is(args[0], ValueType::Undefined)) {
            ConvertedText text(s, args[0]);
            separator = text.c_str();
        }
    }
    ScriptObject *o = this_object(self);
    std::string out;
    if (o) {
        HeldObject hold(s, o);
        if (!join_into(s, o, separator, out)) {
            if (!s->error_flag) script_raise(s, "Range Error");
            out.clear();
        }
    }
    *result = string_value(StrDup(out.c_str()));
    return result;
}

Value *ArrayToString(Value *result, Script *s, Value self, Value *args, int argc) {
    if (!IsObjectOfClass(Resolved(self), ObjectClass::Array)) script_raise(s, "Type Error");
    return ArrayJoin(result, s, self, args, argc);
}

Value *ArrayPush(Value *result, Script *s, Value self, Value *args, int argc) {
    ArgumentTexts texts(args, argc);
    ScriptObject *o = this_object(self);
    if (!o) {
        *result = undefined_value();
        return result;
    }
    HeldObject hold(s, o);
    Length len = read_length(s, o);
    for (int k = 0; k < argc; k++) put_argument(s, o, len.value + k, args, k, texts);
    if (argc > 0) write_length(s, o, static_cast<double>(len.value + argc), len.own);
    *result = number_value(static_cast<double>(len.value + argc));
    return result;
}

Value *ArrayPop(Value *result, Script *s, Value self, Value *args, int argc) {
    ArgumentTexts texts(args, argc);
    *result = undefined_value();
    ScriptObject *o = this_object(self);
    if (!o) return result;
    HeldObject hold(s, o);
    Length len = read_length(s, o);
    if (len.value == 0) return result;
    write_length(s, o, static_cast<double>(len.value - 1), len.own);
    Property *p = FindProperty(IndexName(len.value - 1).text, o);
    if (!p) *result = null_value();
    else if (p->owner == o && !(p->flags & DontDelete)) *result = take_record(s, o, p);
    else *result = result_copy(p->value);
    return result;
}

Value *ArrayShift(Value *result, Script *s, Value self, Value *args, int argc) {
    ArgumentTexts texts(args, argc);
    *result = undefined_value();
    ScriptObject *o = this_object(self);
    if (!o) return result;
    HeldObject hold(s, o);
    Length len = read_length(s, o);
    std::vector<Element> elements = gather(o, 0, len.value);
    if (elements.empty() || !charge_steps(s, static_cast<int64_t>(elements.size()))) return result;
    write_length(s, o, static_cast<double>(len.value - 1), len.own);
    const Element first = elements.front();
    std::vector<Element> inherited;
    for (size_t k = 1; k < elements.size(); k++) {
        if (elements[k].record->owner == o) rename_record(s, elements[k].record, elements[k].index - 1);
        else inherited.push_back(elements[k]);
    }
    if (first.record->owner == o && !(first.record->flags & DontDelete)) *result = take_record(s, o, first.record);
    else *result = result_copy(first.record->value);
    for (const Element &e : inherited) put_copy(s, o, e.index - 1, e.record->value);
    return result;
}

Value *ArrayUnshift(Value *result, Script *s, Value self, Value *args, int argc) {
    ArgumentTexts texts(args, argc);
    ScriptObject *o = this_object(self);
    HeldObject hold(s, o);
    int64_t len = o ? read_length(s, o).value : 0;
    // An empty array takes no new elements.
    if (len == 0) {
        *result = number_value(0);
        return result;
    }
    int64_t n = argc;
    if (n > 0 && charge_steps(s, std::min<int64_t>(len, PropertyCount(o)) + n)) {
        remove_own_range(s, o, len, len + n);
        std::vector<Element> inherited;
        for (const Element &e : gather(o, 0, len)) {
            if (e.record->owner == o) rename_record(s, e.record, e.index + n);
            else inherited.push_back(e);
        }
        for (const Element &e : inherited) put_copy(s, o, e.index + n, e.record->value);
        for (int k = 0; k < argc; k++) put_argument(s, o, k, args, k, texts);
        write_length(s, o, static_cast<double>(len + n));
    }
    *result = number_value(static_cast<double>(len + n));
    return result;
}

Value *ArrayReverse(Value *result, Script *s, Value self, Value *args, int argc) {
    ArgumentTexts texts(args, argc);
    Value target = Resolved(self);
    *result = result_copy(target);
    ScriptObject *o = this_object(self);
    if (!o) return result;
    HeldObject hold(s, o);
    int64_t len = read_length(s, o).value;
    std::vector<Element> elements = gather(o, 0, len);
    if (!charge_steps(s, static_cast<int64_t>(elements.size()))) return result;
    // Pairs of own records swap their names; a pair with an inherited
    // element gets own copies instead, leaving the prototype alone.
    std::vector<std::pair<int64_t, Value>> copies;
    for (size_t a = 0, b = elements.size(); a + 1 < b; a++) {
        const Element &low = elements[a];
        const Element &high = elements[--b];
        bool low_own = low.record->owner == o;
        bool high_own = high.record->owner == o;
        if (low_own && high_own) {
            SwapPropertyNames(s, low.record, high.record);
        } else if (low_own) {
            rename_record(s, low.record, high.index);
            copies.emplace_back(low.index, high.record->value);
        } else if (high_own) {
            rename_record(s, high.record, low.index);
            copies.emplace_back(high.index, low.record->value);
        } else {
            copies.emplace_back(low.index, high.record->value);
            copies.emplace_back(high.index, low.record->value);
        }
    }
    for (const auto &[index, value] : copies) put_copy(s, o, index, value);
    return result;
}

// Copies the elements of `source` into `target` from index `n` on; missing
// elements of a dense source become Null, Undefined ones leave holes.
void spread_into(Script *s, ScriptObject *target, ScriptObject *source, int64_t &n) {
    Property *lp = FindProperty("length", source);
    int64_t m = lp && is(lp->value, ValueType::Number) ? IntFromNumber(lp->value.payload.number)
                                                      : read_length(s, source).value;
    if (m <= 0) return;
    std::vector<Element> elements = gather(source, 0, m);
    if (!charge_steps(s, static_cast<int64_t>(elements.size()))) return;
    bool dense = m <= 2 * static_cast<int64_t>(elements.size()) + DenseSlack;
    if (dense) {
        size_t k = 0;
        for (int64_t i = 0; i < m; i++) {
            Value v = k < elements.size() && elements[k].index == i ? elements[k++].record->value : null_value();
            if (!is(v, ValueType::Undefined)) put_copy(s, target, n + i, v, true);
        }
    } else {
        for (const Element &e : elements)
            if (!is(e.record->value, ValueType::Undefined)) put_copy(s, target, n + e.index, e.record->value, true);
    }
    n += m;
}

Value *ArrayConcat(Value *result, Script *s, Value self, Value *args, int argc) {
    ArgumentTexts texts(args, argc);
    NewObject made(s, new_array(s));
    ScriptObject *a = made.get();
    int64_t n = 0;
    Value target = Resolved(self);
    if (IsObjectOfClass(target, ObjectClass::Array)) spread_into(s, a, target.payload.object, n);
    else put_copy(s, a, n++, target, true);
    for (int k = 0; k < argc; k++) {
        Value v = Resolved(args[k]);
        if (IsObjectOfClass(v, ObjectClass::Array)) spread_into(s, a, v.payload.object, n);
        else if (is(args[k], ValueType::String)) put_argument(s, a, n++, args, k, texts, true);
        else put_copy(s, a, n++, v, true);
    }
    set_own_length(a, static_cast<double>(n));
    *result = object_value(made.hand_over());
    return result;
}

// A position relative to the length: negative counts from the end.
int64_t relative(int64_t position, int64_t len) {
    return position < 0 ? std::max<int64_t>(len + position, 0) : std::min<int64_t>(position, len);
}

Value *ArraySlice(Value *result, Script *s, Value self, Value *args, int argc) {
    ArgumentTexts texts(args, argc);
    ScriptObject *o = this_object(self);
    int64_t start = 0, end = 0;
    bool has_end = argc >= 2;
    if (argc > 0) start = IntFromNumber(IntegerOf(s, args[0]));
    if (has_end) end = IntFromNumber(IntegerOf(s, args[1]));
    NewObject made(s, new_array(s));
    if (argc > 0) {
        int64_t len = o ? read_length(s, o).value : 0;
        start = relative(start, len);
        end = has_end ? relative(end, len) : len;
        std::vector<Element> elements = gather(o, start, end);
        if (charge_steps(s, static_cast<int64_t>(elements.size())))
            for (const Element &e : elements) put_copy(s, made.get(), e.index - start, e.record->value, true);
        set_own_length(made.get(), static_cast<double>(std::max<int64_t>(end - start, 0)));
    }
    *result = object_value(made.hand_over());
    return result;
}

Value *ArraySplice(Value *result, Script *s, Value self, Value *args, int argc) {
    ArgumentTexts texts(args, argc);
    ScriptObject *o = this_object(self);
    int64_t start = 0, count = 0;
    if (argc >= 2) {
        start = IntFromNumber(IntegerOf(s, args[0]));
        count = IntFromNumber(IntegerOf(s, args[1]));
    }
    NewObject made(s, new_array(s));
    if (argc < 2 || !o) {
        *result = object_value(made.hand_over());
        return result;
    }
    HeldObject hold(s, o);
    int64_t len = read_length(s, o).value;
    start = relative(start, len);
    int64_t d = std::min(std::max<int64_t>(count, 0), len - start);
    int64_t n = argc - 2;
    int64_t shift = n - d;
    if (!charge_steps(s, std::min<int64_t>(len, PropertyCount(o)) + n)) {
        *result = object_value(made.hand_over());
        return result;
    }

    // The removed elements, copied into the result.
    for (const Element &e : gather(o, start, start + d))
        put_copy(s, made.get(), e.index - start, e.record->value, true);
    set_own_length(made.get(), static_cast<double>(d));

    // The tail moves by renaming its own records.  Own records in the way
    // (the removed ones, and those past the length that the moved tail will
    // cover) go first; inherited tail elements get own copies.
    std::vector<Property *> doomed;
    for (const Element &e : gather(o, start, start + d, true)) doomed.push_back(e.record);
    if (shift > 0)
        for (const Element &e : gather(o, len, len + shift, true)) doomed.push_back(e.record);
    std::vector<Element> tail = gather(o, start + d, len);
    remove_records(s, o, std::move(doomed));
    std::vector<Element> inherited;
    if (shift != 0) {
        for (const Element &e : tail) {
            if (e.record->owner == o) rename_record(s, e.record, e.index + shift);
            else inherited.push_back(e);
        }
    }
    for (const Element &e : inherited) put_copy(s, o, e.index + shift, e.record->value);
    for (int j = 0; j < n; j++) put_argument(s, o, start + j, args, j + 2, texts);
    write_length(s, o, static_cast<double>(len + shift));
    *result = object_value(made.hand_over());
    return result;
}

Value *ArraySort(Value *result, Script *s, Value self, Value *args, int argc) {
    sort_elements(s, self, args, argc, false);
    *result = null_value();
    return result;
}

Value *ArrayQSort(Value *result, Script *s, Value self, Value *args, int argc) {
    sort_elements(s, self, args, argc, true);
    *result = null_value();
    return result;
}

Value *ArrayCall(Value *result, Script *s, Value self, Value *args, int argc) {
    return ArrayConstruct(result, s, self, args, argc);
}


}  // namespace

Value *ArrayConstruct(Value *result, Script *s, Value, Value *args, int argc) {
    ArgumentTexts texts(args, argc);
    bool length_refused = false;
    *result = object_value(MakeArray(s, args, argc, &length_refused));
    if (length_refused) script_raise(s, "Range Error");
    return result;
}

ScriptObject *MakeArrayConstructor(Script *s) {
    ScriptObject *o = NewConstructorObject(s, ArrayCall, ArrayConstruct);
    FinishConstructorObject(s, o, 1);
    return o;
}

ScriptObject *MakeArrayPrototype(Script *s) {
    ScriptObject *o = NewPrototypeObject(s, ObjectClass::Array);
    AddMethod(s, o, "splice", ArraySplice);
    AddMethod(s, o, "push", ArrayPush);
    AddMethod(s, o, "pop", ArrayPop);
    AddMethod(s, o, "concat", ArrayConcat);
    AddMethod(s, o, "reverse", ArrayReverse);
    AddMethod(s, o, "shift", ArrayShift);
    AddMethod(s, o, "unshift", ArrayUnshift);
    AddMethod(s, o, "slice", ArraySlice);
    AddMethod(s, o, "sort", ArraySort);
    AddMethod(s, o, "qsort", ArrayQSort);
    AddMethod(s, o, "toString", ArrayToString);
    AddMethod(s, o, "join", ArrayJoin);
    PrependProperty(s, "length", number_value(0), 0, o);
    PrependProperty(s, "constructor", object_value(nullptr), 0, o);
    return o;
}

// Names, members, elements and the stores into them: name resolution,
// variable definitions, member and element access, assignment, increment,
// delete, typeof and in.
#include <algorithm>
#include <cstring>

#include "object/factory.h"
#include "vm/conversions.h"
#include "vm/machine.h"

namespace {

const char *pool_name(Run &run) { return run.script->name_pool[read_operand(run)]; }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The value of a leading run of decimal digits, computed in 64 bits (capped).
uint64_t leading_index(const char *name) {
    uint64_t n = 0;
    for (; is_digit(*name); name++) {
        n = n * 10 + static_cast<uint64_t>(*name - '0');
        if (n > (1ULL << 40)) return n;
    }
    return n;
}

// The flag a stored Value gets under the store rule: borrowed payloads are NotOwned.
uint32_t ownership_flag(Machine *s, const Value &v) {
    switch (type_of(v)) {
        case ValueType::Object:
            return is_counted_object(s, v.payload.object) ? 0u : uint32_t{NotOwned};
        case ValueType::Code:
        case ValueType::PendingFunction:
            return NotOwned;
        default:
            return 0;
    }
}

void set_array_length(Machine *s, ScriptObject *array, double length) {
    if (Property *p = own_length_of(s, array)) StoreValue(s, p, number_value(length));
    else PrependProperty(s, "length", number_value(length), DontEnum | DontDelete, array);
}

// Keeps an Array's "length" in step with a store into `p`; false when the
// value is refused ("Range Error").
bool apply_array_rules(Machine *s, Property *p, const Value &v) {
    ScriptObject *array = p->owner;
    if (!array || class_of(array) != ObjectClass::Array || !p->name || !p->name[0]) return true;
    // An element below a whole length leaves the length as it is.
    if (element_below_length(s, array, p)) return true;
    Property *own_length = own_length_of(s, array);
    Value length_value = own_length ? own_length->value : GetValueByName("length", array->prototype);
    double length = Uint32Of(s, length_value);
    if (is_digit(p->name[0])) {
        double index = static_cast<double>(leading_index(p->name));
        if (index >= length) set_array_length(s, array, index + 1);
        return true;
    }
    if (std::strcmp(p->name, "length") != 0) return true;
    double wanted = NumberOf(s, v);
    double truncated = NumberOf(s, ToUint32(s, number_value(wanted)));
    if (truncated != wanted) {
        script_raise(s, "Range Error");
        return false;
    }
    if (truncated >= length) return true;
    // One pass over the list, whatever the length: elements from the new length on go.
    DeletePropertiesWhere(s, array, [&](const Property *q) {
        int64_t index = IndexOfName(q->name);
        return q != p && !(q->flags & DontDelete) && index >= 0 && static_cast<double>(index) >= truncated &&
               static_cast<double>(index) < length;
    });
    return true;
}

// True when `p` sits in the own list of `o` (bindings made at run time have no owner).
bool is_own_property(const Property *p, ScriptObject *o) {
    if (p->owner == o) return true;
    if (p->owner) return false;
    return FindOwnPropertyWhere(o, [&](const Property *q) { return q == p; }) != nullptr;
}

// An own copy of an inherited member: it holds its own copy of the value.
Property *shadow_inherited(Machine *s, const char *name, const Property *inherited, uint32_t flags, ScriptObject *o) {
    Value value = inherited->value;
    Property *own = PrependProperty(s, name, null_value(), flags, o);
    StoreValue(s, own, value);
    return own;
}

// A transient function object around a function value, so that members such
// as "call", "apply" and "length" resolve on it.
ScriptObject *function_wrapper(Machine *s, const Value &f) {
    ScriptObject *o = AllocObject(s);
    set_class(o, ObjectClass::Function);
    SetPrototype(s, o, GetFunctionPrototype(s));
    StartCountAtZero(s, o);
    if (is(f, ValueType::Code) || is(f, ValueType::PendingFunction)) {
        Value code = f;
        code.type = static_cast<int32_t>(ValueType::Code);
        PrependProperty(s, "#exec", code, HiddenCountFlags | NotOwned, o);
    } else {
        // Entered through call or apply, the function runs on their receiver.
        PrependProperty(s, "#native", f, Internal, o);
        if (is(f, ValueType::MathFunction)) PrependProperty(s, "length", number_value(1), ReadOnly | DontEnum | DontDelete, o);
    }
    return o;
}

// A binding made at run time in the innermost scope: it has no owner object.
Property *add_binding(Machine *s, const char *name, Value value, uint32_t flags) {
    Property *p = PrependProperty(s, name, value, flags, innermost_scope(s));
    MarkNameInterned(p);  // every binding is made under a name from the pool
    p->owner = nullptr;
    return p;
}

}  // namespace

bool store_value(Machine *s, Property *p, const Value &v) {
    if (!apply_array_rules(s, p, v)) return false;
    StoreValue(s, p, v);
    return true;
}

bool store_moved(Machine *s, Property *p, Value v) {
    if (!is(v, ValueType::String)) return store_value(s, p, v);
    if (!apply_array_rules(s, p, v)) {
        drop_owned(v);
        return false;
    }
    StoreMovedValue(s, p, v);
    return true;
}

void store_number(Machine *s, Property *p, double number) {
    Value old = p->value;
    bool old_owned = !(p->flags & NotOwned);
    p->value = number_value(number);
    p->value.aux = old.aux;
    if (!old_owned) return;
    TextMovedOut(s, old);
    ReleaseValue(s, old);
}

void grow_hidden_slots(Machine *s, int index) {
    int count = std::max(index + 1, s->hidden_slot_count * 2);
    auto *slots = static_cast<RememberedGlobal *>(std::realloc(s->hidden_slots, sizeof(RememberedGlobal) * count));
    if (!slots) throw std::bad_alloc();
    for (int i = s->hidden_slot_count; i < count; i++) slots[i] = {nullptr, 0};
    s->hidden_slots = slots;
    s->hidden_slot_count = count;
}

namespace {

// The entry at `index` of a table of remembered lookups by name index,
// grown (with empty entries) to hold it.
template <class Entry>
[[gnu::always_inline]] inline Entry &remembered_at(Entry *&table, int &count, int index) {
    if (index >= count) [[unlikely]] {
        int grown = std::max(index + 1, count * 2);
        auto *entries = static_cast<Entry *>(std::realloc(table, sizeof(Entry) * grown));
        if (!entries) throw std::bad_alloc();
        for (int i = count; i < grown; i++) entries[i] = Entry{};
        table = entries;
        count = grown;
    }
    return table[index];
}

// The lookup remembered for the name at `index`.
[[gnu::always_inline]] inline NameLookup &name_lookup(Machine *s, int index) {
    return remembered_at(s->name_lookups, s->name_lookup_count, index);
}

// The binding `name` stands for along the scope chain, or null.  Where the
// name was last found is remembered, with the chain epoch it was found
// under, and the first scope found not to bind it: under the same epoch the
// answer stands, and a scope whose list has not changed since answers
// without a search.  (A block's scope that holds only the block's
// temporaries then costs a loop's lookups nothing.)
[[gnu::always_inline]] inline Property *find_binding(Machine *s, int index, const char *name) {
    NameLookup &last = name_lookup(s, index);
    // Under the epoch it was found in, the name is bound where it was.
    if (last.epoch == s->chain_epoch) return last.found.property;
    uint64_t bit = last.filter_bit;
    if (!bit) {
        bit = NameFilterBit(name);
        if (name[0] != '#') last.filter_bit = bit;
    }
    bool passed_one = false;
    // A block's scope not made yet holds nothing: lookups pass over it.
    for (ScopeNode *node = ScopeWithObject(s->scope_chain); node; node = node->outer) {
        ScriptObject *o = node->object;
        if (Recalls(last.found, o)) {
            last.epoch = s->chain_epoch;
            return last.found.property;
        }
        // A scope whose list never held a name with the name's bit passes at once.
        if (!(RecordOf(o)->name_filter & bit) || Recalls(last.passed, o)) continue;
        if (Property *p = FindOwnPropertyByInternedNameInFilter(name, o)) {
            // A hidden name is looked for elsewhere first (op_push_name_searched):
            // where it was found is never remembered, so PUSH_NAME's short
            // path never answers for it.
            if (name[0] != '#') {
                Remember(last.found, o, p);
                last.epoch = s->chain_epoch;
            }
            return p;
        }
        if (!passed_one) Remember(last.passed, o, nullptr);
        passed_one = true;
    }
    return nullptr;
}

}  // namespace

Property *binding_read_quietly(Machine *s, int index) {
    Property *p = find_binding(s, index, s->name_pool[index]);
    if (p && is(p->value, ValueType::Reference)) p = p->value.payload.property;
    return p;
}

void op_push_name_searched(Run &run) {
    Machine *s = run.script;
    int index = read_operand(run);
    const char *name = s->name_pool[index];
    Property *p = nullptr;
    if (name[0] == '#') {
        // A block's scope not made yet holds nothing.
        if (s->scope_chain && s->scope_chain->object) p = FindProperty(name, s->scope_chain->object);
        if (!p) p = hidden_global(s, index, name);
    }
    if (!p) p = find_binding(s, index, name);
    if (p && is(p->value, ValueType::Reference)) p = p->value.payload.property;
    if (!p) {
        p = SetOwnProperty(s, name, null_value(), innermost_scope(s));
        if (p->name == name) MarkNameInterned(p);
    }
    push_value(s, reference_value(p));
}

void op_define_var(Run &run) {
    Machine *s = run.script;
    const char *name = pool_name(run);
    if (!need_values(run, 1)) return;
    Value v = owned_copy(take_value(run));
    Property *p = FindProperty(name, innermost_scope(s));
    if (!p) p = add_binding(s, name, null_value(), 0);
    define_binding(s, p, v);
}

void define_binding(Machine *s, Property *p, Value v) {
    store_moved(s, p, v);
    // The declaration resets the flags; whether the record owns its name
    // stays (a host may have made the binding under a copy of its name).
    p->flags = (p->flags & NameOwned) | ownership_flag(s, v);
}

void op_declare_var(Run &run) {
    Machine *s = run.script;
    const char *name = pool_name(run);
    if (!FindProperty(name, innermost_scope(s))) add_binding(s, name, undefined_value(), 0);
}

void bind_fresh(Machine *s, Property *p, Value v) {
    // A Reference (a binding to an argument slot or a holder) is not counted either.
    if (is(v, ValueType::Number) || is(v, ValueType::Boolean) || is(v, ValueType::Null) ||
        is(v, ValueType::Undefined) || is(v, ValueType::Reference)) {
        p->value = v;
    } else if (is(v, ValueType::Object) && !is_counted_object(s, v.payload.object)) {
        p->value = v;
        p->flags |= NotOwned;
    } else if (is(v, ValueType::String)) {
        StoreMovedValue(s, p, v);
    } else {
        StoreValue(s, p, v);
    }
}

void fill_lean_parameter_general(Machine *s, CodeFrame &frame, int position, Property *p) {
    int at = frame.lean_args_at + position - 1;
    if (position < 1 || position > frame.frame_argc || at >= s->value_stack_top) {
        p->flags = NotOwned;
        return;
    }
    Value waiting = owned_copy(s->value_stack[at]);
    s->value_stack[at] = null_value();
    bind_fresh(s, p, waiting);
    p->flags |= LeanParam | static_cast<uint32_t>(position) << LeanPositionShift;
}

namespace {

// A parameter of a call made without an arguments object takes its argument
// from where it waits on the operand stack.
void bind_lean_parameter(Machine *s, CodeFrame &frame, int position, const char *name) {
    frame.lean_scope = innermost_scope(s);
    fill_lean_parameter(s, frame, position, add_binding(s, name, null_value(), 0));
}

}  // namespace

void op_bind_param(Run &run) {
    Machine *s = run.script;
    int position = read_operand(run);
    const char *name = pool_name(run);
    if (s->frame_top >= 0 && runs_without_arguments(s->frames[s->frame_top])) {
        bind_lean_parameter(s, s->frames[s->frame_top], position, name);
        return;
    }
    Property *arguments = nullptr;
    for (ScopeNode *node = s->scope_chain; node && !arguments; node = node->next)
        arguments = FindProperty("arguments", node->object);
    Value bound = null_value();
    if (arguments && is(arguments->value, ValueType::Object)) {
        char index[24];
        FormatDecimal(index, position - 1);
        if (Property *slot = FindProperty(index, arguments->value.payload.object)) bound = reference_value(slot);
    }
    add_binding(s, name, bound, NotOwned);
}

namespace {

// True when the entry GET_MEMBER leaves (its operand read, `pc` next) is
// taken by a CALL as its callee, with arguments that only push names,
// literals and members and combine them with arithmetic: no call, no
// assignment, nothing that jumps.
bool called_at_once(const int32_t *code, int pc) {
    constexpr int ScanLimit = 24;
    int depth = 0;
    for (int scanned = 0; scanned < ScanLimit; scanned++) {
        switch (code[pc]) {
            case PUSH_NAME: case PUSH_NUMBER: case PUSH_STRING: case PUSH_BOOLEAN:
                depth++;
                pc += 2;
                break;
            case PUSH_NULL:
                depth++;
                pc++;
                break;
            case GET_MEMBER:
                if (depth < 1) return false;
                pc += 2;
                break;
            case DEREF: case NEG:
                if (depth < 1) return false;
                pc++;
                break;
            case ADD: case SUB: case MUL: case DIV: case MOD:
                if (--depth < 1) return false;
                pc++;
                break;
            case CALL:
                return code[pc + 1] == depth;
            default:
                return false;
        }
    }
    return false;
}

// The text method a text's member `name` is, when it is called at once (see
// called_at_once); null otherwise.  A wrapper holds "Value" and "length" of
// its own and hidden records; any other member comes from String.prototype
// or further up, as the wrapper would find it.
NativeFunction text_method_called(Run &run, const char *name) {
    Machine *s = run.script;
    if (s->text_method_count == 0 || name[0] == '#' || SameName(name, "length") || SameName(name, "Value"))
        return nullptr;
    ScriptObject *prototype = GetPrototypeByName(s, "StringPrototype");
    Property *p = prototype ? FindPropertyByInternedName(name, prototype) : nullptr;
    if (!p || !is(p->value, ValueType::NativeFunction)) return nullptr;
    NativeFunction f = native_of(p->value);
    if (std::find(s->text_methods, s->text_methods + s->text_method_count, f) ==
        s->text_methods + s->text_method_count)
        return nullptr;
    return called_at_once(run.code, run.pc) ? f : nullptr;
}

}  // namespace

void vm_add_text_method(Machine *s, NativeFunction method) {
    if (s->text_method_count < TextMethodLimit) s->text_methods[s->text_method_count++] = method;
}

void op_get_member_searched(Run &run) {
    Machine *s = run.script;
    int index = read_operand(run);
    const char *name = s->name_pool[index];
    if (!need_values(run, 1)) return;
    Value base = stack_top(run);
    Value target = FollowReference(base);

    ScriptObject *o = nullptr;
    bool transient = false;
    switch (type_of(target)) {
        case ValueType::Object:
            o = target.payload.object;
            break;
        case ValueType::String:
            // A text's length read as a value is the length its wrapper would
            // hold: no wrapper is made, and the DEREF that follows is counted
            // and passed over, when the countdown to the limits lets it run now.
            if (run.code[run.pc] == DEREF && s->steps_until_check > 0 && std::strcmp(name, "length") == 0) {
                double length = static_cast<double>(std::strlen(target.payload.text));
                drop_owned(base);
                stack_top(run) = number_value(length);
                s->steps_until_check--;
                run.op_pc = run.pc++;
                return;
            }
            // A text method called at once takes the text where it stands,
            // beneath its callee entry: no wrapper is made (see op_call).
            if (NativeFunction method = text_method_called(run, name)) {
                if (is(base, ValueType::Reference)) s->lent_texts++;
                Value callee = native_value(method);
                callee.type = static_cast<int32_t>(ValueType::TextMethod);
                push_value(s, callee);
                return;
            }
            [[fallthrough]];
        case ValueType::Boolean:
        case ValueType::Number: {
            Value wrapper = null_value();
            ToObject(&wrapper, s, target);
            if (is(wrapper, ValueType::Object)) {
                o = wrapper.payload.object;
                transient = true;
            }
            break;
        }
        case ValueType::PendingFunction:
        case ValueType::MathFunction:
        case ValueType::NativeFunction:
        case ValueType::HostFunction:
        case ValueType::Code:
            o = function_wrapper(s, target);
            transient = true;
            break;
        default:
            break;
    }
    drop_owned(base);
    if (!o) {
        stack_top(run) = null_value();
        return;
    }
    if (transient) hold_object(s, run.op_pc, run.code, o, false, true);
    // The member is an own property once read (made, or shadowing what the
    // object inherits): while the object's list stays the same, so does it.
    MemberLookup &last = member_lookup(s, index, o);
    Property *p;
    if (last.found.key == index && Recalls(last.found, o)) {
        p = last.found.property;
    } else {
        p = FindPropertyByInternedName(name, o);
        if (p && !is_own_property(p, o)) MarkNameInterned(p = shadow_inherited(s, name, p, 0, o));
        else if (!p) MarkNameInterned(p = PrependProperty(s, name, null_value(), 0, o));
        if (p->owner == o) {
            Remember(last.found, o, p);
            last.found.key = index;
        }
    }
    stack_top(run) = reference_value(p);
}

Property *member_read_quietly(Machine *s, int index, ScriptObject *o) {
    MemberLookup &last = member_lookup(s, index, o);
    if (last.found.key == index && Recalls(last.found, o)) return last.found.property;
    Property *p = FindPropertyByInternedName(s->name_pool[index], o);
    if (!p || !is_own_property(p, o)) return nullptr;
    // Remembered as a read would remember it (a compare function reads the
    // same object's member over and over).
    if (p->owner == o) {
        Remember(last.found, o, p);
        last.found.key = index;
    }
    return p;
}

namespace {

// The object an element access reads from: the base itself or the object
// its Reference holds.  Null when there is none; the base is then dropped
// and what the access leaves has been pushed or recorded.
ScriptObject *element_base(Run &run, Value base) {
    Machine *s = run.script;
    if (is(base, ValueType::Object)) return base.payload.object;
    if (is(base, ValueType::Reference)) {
        Value held = owned_copy(base);
        if (is(held, ValueType::Object)) return held.payload.object;
        drop_owned(held);
        script_add_message(s, "warning: PROPERTY does not belong to an object", base.payload.property->name);
        push_value(s, null_value());
        return nullptr;
    }
    script_error(s, "invalid typeid for GetProperty");
    drop_owned(base);
    return nullptr;
}

// The property name a key stands for: a String's own text, or the decimal
// index of a number (written into `number_text`).  Null, with "Range Error
// in Array index" raised, for a negative, NaN or infinite number.
const char *element_name(Machine *s, const Value &key, char *number_text) {
    if (is(key, ValueType::String)) return key.payload.text;
    double n = NumberOf(s, key);
    if (n < 0 || IsNaN(n) || IsInfinite(n)) {
        script_raise(s, "Range Error in Array index");
        return nullptr;
    }
    FormatDecimal(number_text, static_cast<int64_t>(NumberOf(s, ToUint32(s, number_value(n)))));
    return number_text;
}

// element_record for a whole-Number key: `found` is what FindVisibleElement
// found for it, which is not the object's own.
Property *element_record_at(Machine *s, ScriptObject *o, uint32_t element, Property *found) {
    if (found && is_own_property(found, o)) return found;
    Property *own = found ? nullptr : FindOwnElement(element, o);
    bool can_put = found ? !(found->flags & ReadOnly) : !(own && (own->flags & ReadOnly));
    if (!can_put) return found;
    char *own_name = ElementName(element);
    return found ? shadow_inherited(s, own_name, found, 0, o) : PrependProperty(s, own_name, null_value(), 0, o);
}

// The own record of `name` on `o`, made (shadowing an inherited one) when
// the object takes it; null when it is refused.  A String key's text becomes
// the new record's name and `key` is then cleared.
Property *element_record(Machine *s, ScriptObject *o, const char *name, Value &key) {
    Property *p = FindVisibleProperty(name, o);
    if (p && is_own_property(p, o)) return p;
    bool can_put = p ? !(p->flags & ReadOnly) : CanPut(name, o) != 0;
    if (!can_put) return p;
    bool string_key = is(key, ValueType::String);
    int64_t index = string_key ? -1 : IndexOfName(name);
    char *own_name = string_key ? key.payload.text : index >= 0 ? ElementName(index) : StrDup(name);
    key = null_value();  // its text now names the property
    uint32_t flags = string_key ? uint32_t{NameOwned} : 0u;
    return p ? shadow_inherited(s, own_name, p, flags, o) : PrependProperty(s, own_name, null_value(), flags, o);
}

}  // namespace

void op_get_element_searched(Run &run, bool own_element_missed, Property *found) {
    Machine *s = run.script;
    if (!need_values(run, 2)) return;
    Value key = take_value(run);
    Value base = take_value(run);
    ScriptObject *o = element_base(run, base);
    if (!o) {
        drop_owned(key);
        return;
    }
    // A whole-number key names an element, found by its index.
    if (Value k = FollowReference(key); is_index_number(k)) {
        auto element = static_cast<uint32_t>(k.payload.number);
        Property *p = own_element_missed ? found : FindVisibleElement(element, o);
        if (!(p && p->owner == o)) p = element_record_at(s, o, element, p);
        if (!p) {
            script_add_message(s, "Could not access or add property");
            run.pc = -1;
            return;
        }
        push_value(s, reference_value(p));
        return;
    }
    Value key_value = is(key, ValueType::Reference) ? owned_copy(key) : key;
    char number_text[24];
    const char *name = element_name(s, key_value, number_text);
    // Hidden names are never reachable from scripts: such an element reads as Null.
    if (!name || name[0] == '#') {
        drop_owned(key_value);
        push_value(s, null_value());
        return;
    }
    Property *p = element_record(s, o, name, key_value);
    drop_owned(key_value);
    if (!p) {
        script_add_message(s, "Could not access or add property");
        run.pc = -1;
        return;
    }
    push_value(s, reference_value(p));
}

void op_assign(Run &run) {
    Machine *s = run.script;
    if (!need_values(run, 2)) return;
    Value v = owned_copy(take_value(run));
    Value target = take_value(run);
    Property *p = is(target, ValueType::Reference) ? write_target(s, target.payload.property) : nullptr;
    if (p && !(p->flags & (ReadOnly | Internal)))
        store_value(s, p, v);
    else
        drop_owned(target);
    push_value(s, v);
}

void op_compound_assign(Run &run, int32_t opcode) {
    Machine *s = run.script;
    if (!need_values(run, 2)) return;
    Value v = owned_copy(take_value(run));
    Value target = take_value(run);
    if (!is(target, ValueType::Reference)) {
        drop_owned(target);
        push_value(s, v);
        return;
    }
    Property *p = write_target(s, target.payload.property);
    if (!p) {
        push_value(s, v);
        return;
    }
    Value old = FollowReference(p->value);  // borrowed: the store below releases it
    bool arithmetic = opcode == ADD_ASSIGN || opcode == MUL_ASSIGN || opcode == DIV_ASSIGN ||
                      opcode == MOD_ASSIGN || opcode == SUB_ASSIGN;
    switch (type_of(old)) {
        case ValueType::PendingFunction:
        case ValueType::MathFunction:
        case ValueType::NativeFunction:
        case ValueType::HostFunction:
            if (arithmetic) {
                script_error(s, "left side cannot be assigned to ", p->name);
                drop_owned(v);
                return;
            }
            break;
        default:
            break;
    }
    if (p->flags & (ReadOnly | Internal)) {
        push_value(s, v);
        return;
    }
    Value r = binary_operation(s, operator_of_assignment(opcode), old, v);
    drop_owned(v);
    // The operation may have run script code (a valueOf) that deleted the target.
    p = write_target(s, p);
    if (p && !(p->flags & (ReadOnly | Internal))) store_value(s, p, r);
    push_value(s, r);
}

void op_increment(Run &run, int32_t opcode) {
    Machine *s = run.script;
    if (!need_values(run, 1)) return;
    Value target = take_value(run);
    if (!is(target, ValueType::Reference)) {
        script_error(s, "Reference Error");
        drop_owned(target);
        return;
    }
    Property *p = target.payload.property;
    double old = NumberOf(s, value_of(p->value));
    double updated = (opcode == PRE_INC || opcode == POST_INC) ? old + 1 : old - 1;
    p = write_target(s, p);
    if (p && !(p->flags & (ReadOnly | Internal))) store_number(s, p, updated);
    bool prefix = opcode == PRE_INC || opcode == PRE_DEC;
    push_value(s, number_value(prefix ? updated : old));
}

void op_delete(Run &run) {
    Machine *s = run.script;
    if (!need_values(run, 1)) return;
    Value target = stack_top(run);
    bool deleted = true;
    if (is(target, ValueType::Reference)) {
        Property *p = target.payload.property;
        // Bindings without an owner and hidden properties cannot be deleted.
        deleted = p->owner && !(p->flags & Internal) && DeleteProperty(s, p->name, p->owner) != 0;
    } else {
        drop_owned(target);
    }
    stack_top(run) = boolean_value(deleted);
}

void op_typeof(Run &run) {
    if (!need_values(run, 1)) return;
    Value top = stack_top(run);
    Value v = owned_copy(top);
    const char *type = nullptr;
    switch (type_of(v)) {
        case ValueType::Undefined:
            type = "undefined";
            break;
        case ValueType::Null:
            type = "object";
            break;
        case ValueType::Boolean:
            type = "boolean";
            break;
        case ValueType::Number:
            type = "number";
            break;
        case ValueType::String:
            type = "string";
            break;
        case ValueType::PendingFunction:
        case ValueType::MathFunction:
        case ValueType::NativeFunction:
            type = "function";
            break;
        case ValueType::HostFunction:
            type = "external function";
            break;
        case ValueType::Object:
            type = class_of(v.payload.object) == ObjectClass::Function ? "function" : "object";
            break;
        default:
            break;
    }
    if (is(top, ValueType::Reference)) drop_owned(v);
    if (!type) return;
    drop_owned(top);
    stack_top(run) = string_value(StrDup(type));
}

void op_in(Run &run) {
    Machine *s = run.script;
    if (!need_values(run, 2)) return;
    Value container = take_value(run);
    Value key = take_value(run);
    const Value &o = value_of(container);
    bool found = false;
    if (!is(o, ValueType::Object)) {
        script_raise(s, "Type Error");
    } else {
        Value k = owned_copy(key);
        {
            ConvertedText text(s, k);
            found = HasVisibleProperty(text.c_str(), o.payload.object) != 0;
        }
        if (is(key, ValueType::Reference)) drop_owned(k);
    }
    drop_owned(container);
    drop_owned(key);
    push_value(s, boolean_value(found));
}

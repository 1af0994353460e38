// The RegExp constructor and the RegExp prototype object.  A RegExp object
// keeps its pattern text in "source" and its flags in "global",
// "ignoreCase" and "multiline"; "Match" holds the pattern, compiled once when
// the object is made (a literal's when the script is compiled), and frees it
// with the object.  The matching itself is in pattern.cpp.
#include <cstring>
#include <string>

#include "builtins/builtins.h"
#include "builtins/class_shape.h"
#include "builtins/installers.h"
#include "builtins/pattern.h"
#include "object/object.h"
#include "vm/conversions.h"

namespace {

constexpr uint32_t RegExpFieldFlags = ReadOnly | DontEnum | DontDelete;

Value *RegExpCall(Value *result, Script *s, Value self, Value *args, int argc) {
    Value first = argc > 0 ? Resolved(args[0]) : undefined_value();
    bool second_empty = argc == 2 && (is(args[1], ValueType::Null) || is(args[1], ValueType::Undefined));
    if (argc == 0 || (IsObjectOfClass(first, ObjectClass::RegExp) && (argc == 1 || second_empty))) {
        ArgumentTexts argument_texts(args, argc);
        *result = argc == 0 ? null_value() : first;
        return result;
    }
    return RegExpConstruct(result, s, self, args, argc);
}

// `this` as a RegExp object, or null after raising "Type Error".
ScriptObject *this_regexp(Script *s, Value self) {
    self = Resolved(self);
    if (IsObjectOfClass(self, ObjectClass::RegExp)) return self.payload.object;
    script_raise(s, "Type Error");
    return nullptr;
}

Value *RegExpToString(Value *result, Script *s, Value self, Value *args, int argc) {
    ArgumentTexts argument_texts(args, argc);
    ScriptObject *o = this_regexp(s, self);
    if (!o) {
        *result = null_value();
        return result;
    }
    std::string text = "/";
    {
        ConvertedText source(s, GetValueByName("source", o));
        text += source.c_str();
    }
    text += '/';
    if (RegExpFlag(o, "global")) text += 'g';
    if (RegExpFlag(o, "ignoreCase")) text += 'i';
    if (RegExpFlag(o, "multiline")) text += 'm';
    *result = string_value(StrDup(text.c_str()));
    return result;
}

// What exec and test share: the search of `argument`'s text from
// "lastIndex" (global) or 0, and the move of "lastIndex": to the end of a
// global match, to 0 when nothing is found.  `found` sees the match.
template <class Found>
void exec_search(Script *s, ScriptObject *o, const Value &argument, Found &&found) {
    HeldObject hold(s, o);
    ConvertedText subject(s, argument);
    Property *last = FindOwnProperty("lastIndex", o);
    int64_t last_index = last ? IntFromNumber(IntegerOf(s, last->value)) : 0;
    Pattern pattern = PatternOfRegExp(o);
    Matcher m(s, pattern, subject.c_str(), std::strlen(subject.c_str()));
    bool matched = m.first_from(pattern.global ? last_index : 0);
    // Found again: converting the old value may have run a script.
    last = FindOwnProperty("lastIndex", o);
    if (!matched) {
        if (last) StoreValue(s, last, number_value(0));
        return;
    }
    if (pattern.global && last) StoreValue(s, last, number_value(static_cast<double>(m.end())));
    found(m);
}

Value *RegExpExec(Value *result, Script *s, Value self, Value *args, int argc) {
    ArgumentTexts argument_texts(args, argc);
    *result = null_value();
    ScriptObject *o = this_regexp(s, self);
    if (!o || argc == 0) return result;
    exec_search(s, o, args[0], [&](const Matcher &m) { *result = object_value(MakeMatchArray(s, m)); });
    return result;
}

// exec without its array: true when exec would find a match.
Value *RegExpTest(Value *result, Script *s, Value self, Value *args, int argc) {
    ArgumentTexts argument_texts(args, argc);
    bool found = false;
    ScriptObject *o = this_regexp(s, self);
    if (o && argc > 0) exec_search(s, o, args[0], [&](const Matcher &) { found = true; });
    *result = boolean_value(found);
    return result;
}

}  // namespace

ScriptObject *MakeRegExpConstructor(Script *s) {
    ScriptObject *o = NewConstructorObject(s, RegExpCall, RegExpConstruct);
    FinishConstructorObject(s, o, 2);
    return o;
}

ScriptObject *MakeRegExpPrototype(Script *s) {
    ScriptObject *o = NewPrototypeObject(s, ObjectClass::Object);
    PrependProperty(s, "Value", number_value(0), Internal, o);
    PrependProperty(s, "constructor", object_value(nullptr), 0, o);
    AddMethod(s, o, "toString", RegExpToString);
    AddMethod(s, o, "exec", RegExpExec);
    AddMethod(s, o, "test", RegExpTest);
    return o;
}

Value *RegExpConstruct(Value *result, Script *s, Value, Value *args, int argc) {
    ArgumentTexts argument_texts(args, argc);
    ScriptObject *o = AllocObject(s);
    set_class(o, ObjectClass::RegExp);
    SetPrototype(s, o, GetPrototypeByName(s, "RegExPrototype"));
    int counts[3] = {0, 0, 0};  // g, i, m
    pcre2_code *compiled = nullptr;
    {
        ConvertedText pattern(s, argc > 0 ? Resolved(args[0]) : string_value(const_cast<char *>("")));
        ConvertedText flags(s, argc > 1 ? Resolved(args[1]) : string_value(const_cast<char *>("")));
        for (const char *c = flags.c_str(); *c; c++) {
            if (*c == 'g') counts[0]++;
            else if (*c == 'i') counts[1]++;
            else if (*c == 'm') counts[2]++;
            else script_raise(s, "Syntax Error");
        }
        if (counts[0] > 1 || counts[1] > 1 || counts[2] > 1) script_raise(s, "Syntax Error");
        PrependProperty(s, "Value", number_value(0), Internal, o);
        PrependProperty(s, "source", string_value(StrDup(pattern.c_str())), RegExpFieldFlags, o);
        uint32_t options = (counts[1] ? PCRE2_CASELESS : 0) | (counts[2] ? PCRE2_MULTILINE : 0);
        compiled = CompilePattern(s, pattern.c_str(), options);
    }
    Value flag = boolean_value(false);
    const char *names[3] = {"global", "ignoreCase", "multiline"};
    for (int i = 0; i < 3; i++) {
        flag.payload.number = counts[i];
        PrependProperty(s, names[i], flag, RegExpFieldFlags, o);
    }
    PrependProperty(s, "lastIndex", number_value(0), DontEnum | DontDelete, o);
    StartCountAtZero(s, o);
    PrependProperty(s, "Match", code_value(reinterpret_cast<int32_t *>(compiled)),
                    DontEnum | DontDelete | Internal | ForeignCode, o);
    *result = object_value(o);
    return result;
}

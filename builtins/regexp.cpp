// The RegExp constructor and the RegExp prototype object.  A RegExp object
// keeps its pattern text in "source" and its flags in "global",
// "ignoreCase" and "multiline"; "Match" holds the compiled pattern.
#include "builtins/builtins.h"
#include "builtins/class_shape.h"
#include "builtins/installers.h"
#include "object/object.h"
#include "vm/conversions.h"

namespace {

constexpr uint32_t RegExpFieldFlags = ReadOnly | DontEnum | DontDelete;

Value *RegExpCall(Value *result, Script *s, Value self, Value *args, int argc) {
    ArgumentTexts argument_texts(args, argc);
    Value first = argc > 0 ? Resolved(args[0]) : undefined_value();
    bool second_empty = argc == 2 && (is(args[1], ValueType::Null) || is(args[1], ValueType::Undefined));
    if (argc == 0 || (IsObjectOfClass(first, ObjectClass::RegExp) && (argc == 1 || second_empty))) {
        *result = argc == 0 ? null_value() : first;
        return result;
    }
    return RegExpConstruct(result, s, self, args, argc);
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
    return o;
}

Value *RegExpConstruct(Value *result, Script *s, Value, Value *args, int argc) {
    ArgumentTexts argument_texts(args, argc);
    ScriptObject *o = AllocObject(s);
    set_class(o, ObjectClass::RegExp);
    SetPrototype(s, o, GetPrototypeByName(s, "RegExPrototype"));
    int counts[3] = {0, 0, 0};  // g, i, m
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
    }
    Value flag = boolean_value(false);
    const char *names[3] = {"global", "ignoreCase", "multiline"};
    for (int i = 0; i < 3; i++) {
        flag.payload.number = counts[i];
        PrependProperty(s, names[i], flag, RegExpFieldFlags, o);
    }
    PrependProperty(s, "lastIndex", number_value(0), DontEnum | DontDelete, o);
    StartCountAtZero(s, o);
    PrependProperty(s, "Match", code_value(nullptr), DontEnum | DontDelete | Internal, o);
    *result = object_value(o);
    return result;
}

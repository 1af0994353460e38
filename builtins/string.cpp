// The String constructor and the String prototype.  Texts are 8-bit bytes:
// every index, length and comparison counts bytes.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "builtins/builtins.h"
#include "builtins/class_shape.h"
#include "builtins/installers.h"
#include "object/object.h"
#include "vm/conversions.h"

namespace {

// Takes over the first argument's text as the result text: a String
// argument's own text, otherwise a converted one.
char *take_first_text(Script *s, Value *args, int argc) {
    if (argc == 0) return StrDup("");
    if (is(args[0], ValueType::String)) {
        char *text = args[0].payload.text;
        args[0] = undefined_value();
        return text;
    }
    ConvertedText text(s, Resolved(args[0]));
    return text.release();
}

// The text a member works on: the String object's own "Value" when `this` is
// one, else the text of `this` converted.
Value text_source(Value self) {
    self = Resolved(self);
    if (IsObjectOfClass(self, ObjectClass::String)) {
        Property *p = FindInternalProperty("Value", self.payload.object);
        if (p && is(p->value, ValueType::String)) return p->value;
    }
    return self;
}

int32_t integer_argument(Script *s, Value *args, int index) { return IntFromNumber(IntegerOf(s, args[index])); }

char *copy_range(const char *text, int64_t from, int64_t to) {
    size_t n = static_cast<size_t>(to - from);
    char *out = static_cast<char *>(std::malloc(n + 1));
    if (!out) throw std::bad_alloc();
    std::memcpy(out, text + from, n);
    out[n] = '\0';
    return out;
}

int64_t clamp(int64_t v, int64_t low, int64_t high) { return v < low ? low : v > high ? high : v; }

Value *StringCall(Value *result, Script *s, Value, Value *args, int argc) {
    ArgumentTexts argument_texts(args, argc);
    char *text = take_first_text(s, args, argc);
    *result = string_value(text);
    return result;
}

Value *StringFromCharCode(Value *result, Script *s, Value, Value *args, int argc) {
    ArgumentTexts argument_texts(args, argc);
    char *text = static_cast<char *>(std::malloc(static_cast<size_t>(argc) + 1));
    if (!text) throw std::bad_alloc();
    for (int i = 0; i < argc; i++)
        text[i] = static_cast<char>(IntFromNumber(ToUint16(s, args[i]).payload.number) & 0xFF);
    text[argc] = '\0';
    *result = string_value(text);
    return result;
}

Value *StringToString(Value *result, Script *s, Value self, Value *args, int argc) {
    ArgumentTexts argument_texts(args, argc);
    self = Resolved(self);
    if (!IsObjectOfClass(self, ObjectClass::String)) {
        script_raise(s, "Type Error");
        *result = null_value();
        return result;
    }
    Property *p = FindInternalProperty("Value", self.payload.object);
    *result = string_value(StrDup(p && is(p->value, ValueType::String) ? p->value.payload.text : ""));
    return result;
}

Value *StringCharAt(Value *result, Script *s, Value self, Value *args, int argc) {
    ArgumentTexts argument_texts(args, argc);
    char *out = nullptr;
    if (argc == 0) {
        out = StrDup("");
    } else {
        int32_t p = integer_argument(s, args, 0);
        ConvertedText text(s, text_source(self));
        int64_t length = static_cast<int64_t>(std::strlen(text.c_str()));
        out = p >= 0 && p < length ? copy_range(text.c_str(), p, p + 1) : StrDup("");
    }
    *result = string_value(out);
    return result;
}

Value *StringCharCodeAt(Value *result, Script *s, Value self, Value *args, int argc) {
    ArgumentTexts argument_texts(args, argc);
    double code = MakeNaN();
    if (argc > 0) {
        int32_t p = integer_argument(s, args, 0);
        ConvertedText text(s, text_source(self));
        if (p >= 0 && static_cast<size_t>(p) < std::strlen(text.c_str()))
            code = static_cast<signed char>(text.c_str()[p]);
    }
    *result = number_value(code);
    return result;
}

Value *StringCompare(Value *result, Script *s, Value self, Value *args, int argc) {
    ArgumentTexts argument_texts(args, argc);
    int order = 0;
    {
        ConvertedText text(s, text_source(self));
        ConvertedText other(s, argc > 0 ? args[0] : string_value(const_cast<char *>("")));
        int c = std::strcmp(text.c_str(), other.c_str());
        order = c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    *result = number_value(order);
    return result;
}

Value *StringConcat(Value *result, Script *s, Value self, Value *args, int argc) {
    ArgumentTexts argument_texts(args, argc);
    std::string out;
    {
        ConvertedText text(s, text_source(self));
        out = text.c_str();
    }
    for (int i = 0; i < argc; i++) {
        ConvertedText piece(s, args[i]);
        out += piece.c_str();
        if (out.size() > MaxTextLength) {
            script_raise(s, "Range Error");
            out.clear();
            break;
        }
    }
    *result = string_value(StrDup(out.c_str()));
    return result;
}

Value *StringIndexOf(Value *result, Script *s, Value self, Value *args, int argc) {
    ArgumentTexts argument_texts(args, argc);
    double index = -1;
    if (argc > 0) {
        int64_t p = argc > 1 ? integer_argument(s, args, 1) : 0;
        ConvertedText search(s, args[0]);
        ConvertedText text(s, text_source(self));
        int64_t length = static_cast<int64_t>(std::strlen(text.c_str()));
        p = clamp(p, 0, length);
        if (p < length) {
            const char *hit = std::strstr(text.c_str() + p, search.c_str());
            if (hit) index = static_cast<double>(hit - text.c_str());
        }
    }
    *result = number_value(index);
    return result;
}

Value *StringLastIndexOf(Value *result, Script *s, Value self, Value *args, int argc) {
    ArgumentTexts argument_texts(args, argc);
    double index = -1;
    if (argc > 0) {
        ConvertedText search(s, args[0]);
        ConvertedText text(s, text_source(self));
        int64_t length = static_cast<int64_t>(std::strlen(text.c_str()));
        int64_t m = static_cast<int64_t>(std::strlen(search.c_str()));
        int64_t p = argc > 1 ? integer_argument(s, args, 1) : length - 1;
        if (length > 0) {
            p = clamp(p, 0, length - 1);
            // The occurrence must end at or before p.
            for (int64_t k = std::min(p - m + 1, length - m); k >= 0; k--) {
                if (std::memcmp(text.c_str() + k, search.c_str(), static_cast<size_t>(m)) == 0) {
                    index = static_cast<double>(k);
                    break;
                }
            }
        }
    }
    *result = number_value(index);
    return result;
}

Value *change_case(Value *result, Script *s, Value self, bool upper) {
    char *out = nullptr;
    {
        ConvertedText text(s, text_source(self));
        out = text.release();
    }
    for (char *c = out; *c; c++) {
        if (upper && *c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - 'a' + 'A');
        else if (!upper && *c >= 'A' && *c <= 'Z') *c = static_cast<char>(*c - 'A' + 'a');
    }
    *result = string_value(out);
    return result;
}

Value *StringToLowerCase(Value *result, Script *s, Value self, Value *args, int argc) {
    ArgumentTexts argument_texts(args, argc);
    return change_case(result, s, self, false);
}

Value *StringToUpperCase(Value *result, Script *s, Value self, Value *args, int argc) {
    ArgumentTexts argument_texts(args, argc);
    return change_case(result, s, self, true);
}

Value *StringSubstring(Value *result, Script *s, Value self, Value *args, int argc) {
    ArgumentTexts argument_texts(args, argc);
    char *out = nullptr;
    {
        int64_t a = argc > 0 ? integer_argument(s, args, 0) : 0;
        int64_t b = argc > 1 ? integer_argument(s, args, 1) : INT64_MAX;
        ConvertedText text(s, text_source(self));
        int64_t length = static_cast<int64_t>(std::strlen(text.c_str()));
        a = clamp(a, 0, length);
        b = clamp(b, 0, length);
        if (b < a) std::swap(a, b);
        out = copy_range(text.c_str(), a, b);
    }
    *result = string_value(out);
    return result;
}

Value *StringSubstr(Value *result, Script *s, Value self, Value *args, int argc) {
    ArgumentTexts argument_texts(args, argc);
    char *out = nullptr;
    {
        int64_t a = argc > 0 ? integer_argument(s, args, 0) : 0;
        int64_t count = argc > 1 ? integer_argument(s, args, 1) : 0;
        ConvertedText text(s, text_source(self));
        int64_t length = static_cast<int64_t>(std::strlen(text.c_str()));
        if (a < 0) a = std::max<int64_t>(a + length, 0);
        else if (a > length) a = length;
        int64_t b = argc > 1 ? clamp(a + count, 0, length) : length;
        if (b < a) std::swap(a, b);
        out = copy_range(text.c_str(), a, b);
    }
    *result = string_value(out);
    return result;
}

}  // namespace

ScriptObject *MakeStringConstructor(Script *s) {
    ScriptObject *o = NewConstructorObject(s, StringCall, StringConstruct);
    FinishConstructorObject(s, o, 1);
    AddMethod(s, o, "fromCharCode", StringFromCharCode);
    return o;
}

// The members that match patterns (search, split, replace, match) come with
// the RegExp class.
ScriptObject *MakeStringPrototype(Script *s) {
    ScriptObject *o = NewPrototypeObject(s, ObjectClass::String);
    PrependProperty(s, "Value", string_value(StrDup("")), Internal, o);
    PrependProperty(s, "constructor", object_value(nullptr), 0, o);
    AddMethod(s, o, "toString", StringToString);
    AddMethod(s, o, "valueOf", StringToString);
    AddMethod(s, o, "charAt", StringCharAt);
    AddMethod(s, o, "charCodeAt", StringCharCodeAt);
    AddMethod(s, o, "concat", StringConcat);
    AddMethod(s, o, "indexOf", StringIndexOf);
    AddMethod(s, o, "lastIndexOf", StringLastIndexOf);
    AddMethod(s, o, "toLowerCase", StringToLowerCase);
    AddMethod(s, o, "toUpperCase", StringToUpperCase);
    AddMethod(s, o, "substring", StringSubstring);
    AddMethod(s, o, "substr", StringSubstr);
    AddMethod(s, o, "compare", StringCompare);
    return o;
}

Value *StringConstruct(Value *result, Script *s, Value, Value *args, int argc) {
    ArgumentTexts argument_texts(args, argc);
    char *text = take_first_text(s, args, argc);
    *result = object_value(MakeWrapper(s, ObjectClass::String, string_value(text)));
    return result;
}

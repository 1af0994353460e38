// The global environment of a Script: global functions and constants, Math,
// Info, and one constructor and prototype per built-in class.
//
// Ownership: every global property that holds an environment object counts
// it once.  The constructor/prototype back-links are NotOwned (they would
// otherwise form a cycle), so the pairs are also held by a hidden global
// holder: a script that overwrites or deletes "Array" or "ArrayPrototype"
// must not leave the other half of the pair, or a function value copied
// elsewhere, pointing at a freed object.  Clearing the global object at
// teardown releases the holder last (it is the oldest global property).
#include <bit>
#include <cstdint>
#include <cstdlib>

#include "builtins/builtins.h"
#include "builtins/installers.h"
#include "builtins/pattern.h"
#include "object/object.h"
#include "vm/conversions.h"

namespace {

const char HolderName[] = "#environment";

const char VersionText[] = "1.0";
// What the LICENSE file says, in short.
const char CopyrightText[] =
    "Tamsel 1.0, an embeddable interpreter for an ECMAScript dialect.\n"
    "Copyright (c) the Tamsel developers.";
const char LicenceText[] =
    "Tamsel is free software under the MIT licence: anyone may use, copy, "
    "change, merge, publish, distribute, sublicense and sell copies of it, "
    "free of charge, provided that the copyright notice and this permission "
    "notice go with every copy or substantial part.  It comes with no "
    "warranty of any kind, stated or implied, including any warranty that it "
    "is fit for sale or for a particular purpose, or that it is free of "
    "faults: the Tamsel developers are not liable for any claim, loss or "
    "damage that comes from it, its use or other dealings in it.";

// A NaN with the sign bit clear and every exponent and fraction bit set.
const double GlobalNaN = std::bit_cast<double>(UINT64_C(0x7FFFFFFFFFFFFFFF));

char *static_text(const char *text) { return const_cast<char *>(text); }

// Adds a global property that owns one count of `object`.
Property *add_owned(Script *s, ScriptObject *target, const char *name, ScriptObject *object, uint32_t flags = 0) {
    Property *p = DefineProperty(s, name, object_value(object), target);
    p->flags |= flags;
    RetainObject(s, object);
    return p;
}

Property *add_flagged(Script *s, ScriptObject *target, const char *name, Value value, uint32_t flags) {
    Property *p = DefineProperty(s, name, value, target);
    p->flags |= flags;
    return p;
}

// Points `name` of `object` at `target` as a NotOwned back-link, creating the
// property when an installer did not.
void link_back(Script *s, ScriptObject *object, const char *name, ScriptObject *target, uint32_t flags_if_new) {
    Property *p = FindOwnProperty(name, object);
    if (!p) p = PrependProperty(s, name, object_value(nullptr), flags_if_new, object);
    p->value = object_value(target);
    p->flags |= NotOwned;
}

struct ClassInstaller {
    const char *name;
    const char *prototype_name;
    ScriptObject *(*make_constructor)(Script *);
    ScriptObject *(*make_prototype)(Script *);
};

const ClassInstaller Classes[] = {
    {"Boolean", "BooleanPrototype", MakeBooleanConstructor, MakeBooleanPrototype},
    {"Function", "FunctionPrototype", MakeFunctionConstructor, MakeFunctionPrototype},
    {"Number", "NumberPrototype", MakeNumberConstructor, MakeNumberPrototype},
    {"String", "StringPrototype", MakeStringConstructor, MakeStringPrototype},
    {"Array", "ArrayPrototype", MakeArrayConstructor, MakeArrayPrototype},
    {"Date", "DatePrototype", MakeDateConstructor, MakeDatePrototype},
    {"RegExp", "RegExPrototype", MakeRegExpConstructor, MakeRegExpPrototype},
};

// Makes a constructor and its prototype, links them and publishes both; for
// Object, also gives every other prototype the Object prototype as its link.
void install_pair(Script *s, ScriptObject *holder, const ClassInstaller &c, bool object_class) {
    ScriptObject *global = &s->global_record.object;
    ScriptObject *constructor = c.make_constructor(s);
    add_owned(s, holder, c.name, constructor);
    ScriptObject *prototype = c.make_prototype(s);
    add_owned(s, holder, c.prototype_name, prototype);
    link_back(s, prototype, "constructor", constructor, 0);
    add_owned(s, global, c.prototype_name, prototype);
    if (object_class) {
        for (const ClassInstaller &other : Classes)
            SetPrototype(s, GetPrototypeByName(s, other.prototype_name), prototype);
    }
    link_back(s, constructor, "prototype", prototype, ReadOnly | DontEnum | DontDelete);
    add_owned(s, global, c.name, constructor);
}

}  // namespace

void BuildGlobalEnvironment(Script *s) {
    ScriptObject *global = &s->global_record.object;

    ScriptObject *holder = AllocObject(s);
    set_class(holder, ObjectClass::Object);
    add_owned(s, global, HolderName, holder, HiddenCountFlags);

    DefineProperty(s, "isNaN", native_value(GlobalIsNaN), global);
    DefineProperty(s, "isFinite", native_value(GlobalIsFinite), global);
    DefineProperty(s, "parseFloat", native_value(GlobalParseFloat), global);
    DefineProperty(s, "parseInt", native_value(GlobalParseInt), global);
    DefineProperty(s, "eval", native_value(GlobalEval), global);
    // The compiler makes the objects of regular-expression literals this way.
    s->make_regexp = RegExpConstruct;
    // ... and their compiled patterns are freed by the library that made them.
    s->release_foreign_code = ReleaseCompiledPattern;
    add_flagged(s, global, "NaN", number_value(GlobalNaN), DontEnum | DontDelete);
    add_flagged(s, global, "Infinity", number_value(MakePositiveInfinity()), DontEnum | DontDelete);
    add_flagged(s, global, "undefined", undefined_value(), DontEnum | DontDelete);

    // Math has neither a class nor a prototype of its own.
    ScriptObject *math = AllocObject(s);
    set_class(math, ObjectClass::None);
    FillMathObject(s, math);
    add_owned(s, global, "Math", math);

    ScriptObject *info = AllocObject(s);
    set_class(info, ObjectClass::Object);
    // Static texts: NotOwned from the start.
    const uint32_t info_flags = ReadOnly | DontEnum | DontDelete | NotOwned;
    PrependProperty(s, "version", string_value(static_text(VersionText)), info_flags, info);
    PrependProperty(s, "copyright", string_value(static_text(CopyrightText)), info_flags, info);
    PrependProperty(s, "licence", string_value(static_text(LicenceText)), info_flags, info);
    PrependProperty(s, "license", string_value(static_text(LicenceText)), info_flags, info);
    add_owned(s, global, "Info", info, ReadOnly | DontEnum | DontDelete);
    add_flagged(s, global, "Global", object_value(global), ReadOnly | DontEnum | DontDelete | NotOwned);
    add_flagged(s, global, "this", object_value(global), ReadOnly | DontEnum | DontDelete | NotOwned);

    for (const ClassInstaller &c : Classes) install_pair(s, holder, c, false);
    install_pair(s, holder, {"Object", "ObjectPrototype", MakeObjectConstructor, MakeObjectPrototype}, true);
}


// Guards for natives that may be unwound by a fault (runaway recursion
// through conversions, or a script called back from a native): every text
// they own and every count they took is given back on the way out.
#pragma once

#include <cstdlib>
#include <cstring>

#include "compiler/script.h"
#include "object/object.h"

// A native owns the texts of its String arguments: they are freed when the
// native returns or is unwound.  A text taken over is replaced by Undefined
// in the argument array so that it is not freed here.
class ArgumentTexts {
public:
    ArgumentTexts(Value *args, int argc) : args_(args), argc_(args ? argc : 0) {}
    ~ArgumentTexts() { free_now(); }
    // Frees the texts at once; nothing is read from the array afterwards
    // (it may live on an operand stack that a nested run moves).
    void free_now() {
        for (int i = 0; i < argc_; i++)
            if (is(args_[i], ValueType::String)) {
                std::free(args_[i].payload.text);
                args_[i] = undefined_value();
            }
        argc_ = 0;
    }
    ArgumentTexts(const ArgumentTexts &) = delete;
    ArgumentTexts &operator=(const ArgumentTexts &) = delete;

    char *take(int i) {
        char *text = args_[i].payload.text;
        args_[i] = undefined_value();
        return text;
    }

private:
    Value *args_;
    int argc_;
};

// Keeps an object alive while a native runs code that could drop the other
// references to it.  An object that had no count when it was taken (a
// temporary its caller still holds) is never reclaimed on the way out.
class HeldObject {
public:
    HeldObject(Script *s, ScriptObject *o) : s_(s), o_(o) {
        if (!o_ || o_ == &s->global_record.object || IsDeclaredFunction(o_)) {
            o_ = nullptr;
            return;
        }
        counted_ = RefCountOf(o_) > 0;
        RetainObject(s_, o_);
    }
    HeldObject(Script *s, const Value &v) : HeldObject(s, is(v, ValueType::Object) ? v.payload.object : nullptr) {}
    ~HeldObject() {
        if (!o_) return;
        if (counted_) ReleaseObject(s_, o_);
        else DropCountKeepingObject(s_, o_);
    }
    HeldObject(const HeldObject &) = delete;
    HeldObject &operator=(const HeldObject &) = delete;

private:
    Script *s_;
    ScriptObject *o_;
    bool counted_ = false;
};

// A new object a native is building for its result: reclaimed if the native
// is unwound before it hands the object over.
class NewObject {
public:
    NewObject(Script *s, ScriptObject *o) : s_(s), o_(o) {}
    ~NewObject() {
        if (o_) ReleaseObject(s_, o_);
    }
    NewObject(const NewObject &) = delete;
    NewObject &operator=(const NewObject &) = delete;
    ScriptObject *get() const { return o_; }
    ScriptObject *hand_over() {
        ScriptObject *o = o_;
        o_ = nullptr;
        return o;
    }

private:
    Script *s_;
    ScriptObject *o_;
};

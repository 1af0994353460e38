// A Script with helpers to call built-in natives directly.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "api/script.h"
#include "builtins/builtins.h"
#include "object/object.h"
#include "tamsel.h"

class BuiltinTest : public ::testing::Test {
protected:
    void SetUp() override { script = tm_script_from_source(""); }
    void TearDown() override { tm_script_free(script); }

    ScriptObject *global() { return &script->global_record.object; }
    ScriptObject *global_object(const char *name) {
        Value v = GetValueByName(name, global());
        return is(v, ValueType::Object) ? v.payload.object : nullptr;
    }
    // A heap text, as natives receive their String arguments.
    static Value text(const char *t) { return string_value(StrDup(t)); }
    // The text of a String result, freed.
    static std::string take(Value v) {
        if (!is(v, ValueType::String)) return "<type " + std::to_string(v.type) + ">";
        std::string out = v.payload.text;
        std::free(v.payload.text);
        return out;
    }
    // Calls the native `name` found on `holder` (or its prototypes).
    Value call(ScriptObject *holder, const char *name, Value self, std::vector<Value> args = {}) {
        Property *p = FindProperty(name, holder);
        if (!p || !is(p->value, ValueType::NativeFunction)) {
            ADD_FAILURE() << "no native " << name;
            return null_value();
        }
        Value result = null_value();
        native_of(p->value)(&result, script, self, args.empty() ? nullptr : args.data(), static_cast<int>(args.size()));
        return result;
    }
    ScriptObject *plain_object() {
        Value v = null_value();
        ObjectConstruct(&v, script, null_value(), nullptr, 0);
        return v.payload.object;
    }
    std::string last_message() {
        int n = tm_get_msgcount(script);
        return n ? tm_get_msg(script, n - 1) : "";
    }

    Script *script = nullptr;
};

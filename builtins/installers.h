// The installers of the built-in classes: each makes its class's constructor
// object or prototype object with every member in its documented order.  The
// global environment calls them and links the pairs.
#pragma once

#include "compiler/script.h"

ScriptObject *MakeObjectConstructor(Script *script);
ScriptObject *MakeObjectPrototype(Script *script);
ScriptObject *MakeFunctionConstructor(Script *script);
ScriptObject *MakeFunctionPrototype(Script *script);
ScriptObject *MakeBooleanConstructor(Script *script);
ScriptObject *MakeBooleanPrototype(Script *script);
ScriptObject *MakeNumberConstructor(Script *script);
ScriptObject *MakeNumberPrototype(Script *script);
ScriptObject *MakeStringConstructor(Script *script);
ScriptObject *MakeStringPrototype(Script *script);
ScriptObject *MakeArrayConstructor(Script *script);
ScriptObject *MakeArrayPrototype(Script *script);
ScriptObject *MakeDateConstructor(Script *script);
ScriptObject *MakeDatePrototype(Script *script);
ScriptObject *MakeRegExpConstructor(Script *script);
ScriptObject *MakeRegExpPrototype(Script *script);

// Adds the Math members, in order, to a fresh Math object.
void FillMathObject(Script *script, ScriptObject *math);

// The global functions.
Value *GlobalIsNaN(Value *result, Script *script, Value this_value, Value *args, int argc);
Value *GlobalIsFinite(Value *result, Script *script, Value this_value, Value *args, int argc);
Value *GlobalParseFloat(Value *result, Script *script, Value this_value, Value *args, int argc);
Value *GlobalParseInt(Value *result, Script *script, Value this_value, Value *args, int argc);

// Shared by the installers: frees the texts of String arguments.
void FreeStringArguments(Value *args, int argc);

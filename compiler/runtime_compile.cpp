// Compilation while a script runs: the global `eval` and the Function
// constructor.  Both re-enter the parser on the same Script with a text as
// input, in a fresh code array, and put the Script's code and input back
// afterwards, whatever happened.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "builtins/builtins.h"
#include "builtins/installers.h"
#include "builtins/native_guards.h"
#include "compiler/codegen.h"
#include "compiler/compiler.h"
#include "compiler/pools.h"
#include "object/object.h"
#include "vm/conversions.h"
#include "vm/vm.h"

namespace {

// Longest parameter name the Function constructor accepts.
constexpr size_t MaxParameterPiece = 255;

// The code array and lexer input of the Script, saved while another text
// compiles into a fresh array; the destructor frees that array (unless it
// was kept) and puts the saved state back.
class CompileSwap {
public:
    CompileSwap(Script *s, const char *text, int capacity)
        : s_(s),
          code_(s->code),
          length_(s->code_length),
          capacity_(s->code_capacity),
          text_(s->source_text),
          text_length_(s->source_length),
          input_(s->input_file),
          scope_(s->scope_chain),
          function_depth_(s->function_depth) {
        int32_t *fresh = static_cast<int32_t *>(std::calloc(capacity, sizeof(int32_t)));
        if (!fresh) throw std::bad_alloc();
        s->code = fresh;
        s->code_length = 0;
        s->code_capacity = capacity;
        s->source_text = text;
        s->source_length = static_cast<int>(std::strlen(text));
        s->source_pos = 0;
        s->error_count = 0;
        s->line = 1;
    }
    ~CompileSwap() {
        while (s_->scope_chain && s_->scope_chain != scope_ && s_->scope_chain->next) pop_compile_scope(s_);
        s_->function_depth = function_depth_;
        if (!kept_) std::free(s_->code);
        s_->code = code_;
        s_->code_length = length_;
        s_->code_capacity = capacity_;
        s_->source_text = text_;
        s_->source_length = text_length_;
        s_->source_pos = 0;
        s_->input_file = input_;
    }
    CompileSwap(const CompileSwap &) = delete;
    CompileSwap &operator=(const CompileSwap &) = delete;

    // The fresh array now belongs to someone else (a function object).
    int32_t *keep() {
        kept_ = true;
        return s_->code;
    }

private:
    Script *s_;
    int32_t *code_;
    int length_, capacity_;
    const char *text_;
    int text_length_;
    FILE *input_;
    ScopeNode *scope_;
    int function_depth_;
    bool kept_ = false;
};

bool is_name_start(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$'; }
bool is_name_char(char c) { return is_name_start(c) || (c >= '0' && c <= '9'); }

// Binds each comma-separated name of `list` as the next parameter.
void bind_parameter_list(Script *s, const char *list, int &position) {
    const char *piece = list;
    while (*piece) {
        const char *comma = std::strchr(piece, ',');
        size_t length = comma ? static_cast<size_t>(comma - piece) : std::strlen(piece);
        std::string name(piece, length);
        if (length <= MaxParameterPiece && is_parameter_name(name.c_str())) {
            emit_op(s, BIND_PARAM, position++, intern_name_index(s, name.c_str()));
        } else {
            if (length > MaxParameterPiece) name.resize(MaxParameterPiece);
            script_error(s, "invalid parameter name in Function object definition: ", name.c_str());
        }
        if (!comma) break;
        piece = comma + 1;  // a comma at the very end ends the list
    }
}

// The object the Function constructor returns, before its code is attached.
ScriptObject *new_runtime_function(Script *s) {
    ScriptObject *f = AllocObject(s);
    set_class(f, ObjectClass::Function);
    ScriptObject *prototype = GetFunctionPrototype(s);
    SetPrototype(s, f, prototype);
    PrependProperty(s, "Call", native_value(nullptr), Internal, f);
    PrependProperty(s, "Construct", native_value(nullptr), Internal, f);
    PrependProperty(s, "prototype", prototype ? object_value(prototype) : null_value(), DontDelete | NotOwned, f);
    PrependProperty(s, "length", number_value(1), ReadOnly | DontEnum | DontDelete, f);
    StartCountAtZero(s, f);
    return f;
}

}  // namespace

bool is_parameter_name(const char *text) {
    if (!text || !is_name_start(text[0])) return false;
    for (const char *c = text; *c; c++)
        if (!is_name_char(*c)) return false;
    return true;
}

Value *GlobalEval(Value *result, Script *s, Value, Value *args, int argc) {
    ArgumentTexts texts(args, argc);  // the text lives until the run ends, however it ends
    *result = null_value();
    if (argc >= 1 && is(args[0], ValueType::String)) {
        CompileSwap swap(s, args[0].payload.text, 500);
        parse(s);
        emit_word(END, s);
        if (s->error_count != 0) {
            std::printf("\r\n\t%d Eval Error(s) found!\r\n", s->error_count);
            std::fflush(stdout);
        } else {
            // The text runs in the caller's scope chain, from its first word.
            vm_run(result, s, nullptr, nullptr, nullptr, 0);
            // Its code array goes now, and with it the holders named after it.
            vm_release_holders(s, s->code, *result);
        }
    }
    return result;
}

Value *FunctionConstruct(Value *result, Script *s, Value, Value *args, int argc) {
    *result = null_value();
    ScriptObject *f = new_runtime_function(s);
    *result = object_value(f);
    // Every argument becomes text; the last one is the body.
    for (int i = 0; i < argc; i++) {
        ConvertedText text(s, args[i]);
        if (!is(args[i], ValueType::String)) args[i] = string_value(text.release());
    }
    const char *body = argc > 0 ? args[argc - 1].payload.text : "";
    Value exec = code_value(nullptr);
    {
        CompileSwap swap(s, body, 150);
        s->function_depth++;
        emit_op(s, PUSH_SCOPE);
        push_compile_scope(s);
        int position = 1;
        for (int i = 0; i + 1 < argc; i++) bind_parameter_list(s, args[i].payload.text, position);
        parse(s);
        emit_op(s, POP_SCOPE);
        pop_compile_scope(s);
        emit_op(s, RETURN);
        s->function_depth--;
        emit_word(END, s);
        if (s->error_count != 0) {
            std::printf("\r\n\t%d Function Error(s) found!\r\n", s->error_count);
            std::fflush(stdout);
        } else {
            exec = code_value(swap.keep());
        }
    }
    PrependProperty(s, "#exec", exec, HiddenCountFlags, f);
    FreeStringArguments(args, argc);
    return result;
}

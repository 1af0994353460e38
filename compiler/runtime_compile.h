// Compilation while a script runs, for the global `eval` and the Function
// constructor: both re-enter the parser on the same Script with a text as
// input, in a fresh code array, and put the Script's code and input back
// afterwards, whatever happened.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "compiler/line_recording.h"
#include "compiler/script.h"

// Pops the compile scopes pushed since `scope` (codegen.cpp).
void pop_compile_scopes_to(Script *script, ScopeNode *scope);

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
          function_depth_(s->function_depth),
          line_depth_(line_table_depth(s)) {
        int32_t *fresh = static_cast<int32_t *>(std::calloc(capacity, sizeof(int32_t)));
        if (!fresh) throw std::bad_alloc();
        try {
            open_line_table(s);
        } catch (...) {
            std::free(fresh);
            throw;
        }
        s->code = fresh;
        s->code_length = 0;
        s->code_capacity = capacity;
        s->source_text = text;
        s->source_length = static_cast<int>(std::strlen(text));
        s->source_pos = 0;
        s->error_count = 0;
        s->line = 1;
        s->phrase_line = 1;
    }
    ~CompileSwap() {
        drop_line_tables(s_, line_depth_);
        pop_compile_scopes_to(s_, scope_);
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
    int line_depth_;
    bool kept_ = false;
};

// Compiles an eval text (the Script's input while a CompileSwap is in place)
// as a program closed with END.  What counts is error_count.
void compile_eval_text(Script *script);

// Compiles the body of a function made by the Function constructor, binding
// the names of each comma-separated list in `parameter_lists` as parameters
// in order, into the array of the CompileSwap in place.  An invalid name is
// an error.  What counts is error_count.
void compile_function_text(Script *script, const char *const *parameter_lists, int list_count);

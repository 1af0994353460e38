// Compiling and running regular expressions on PCRE2, and the arrays the
// matching members build.  See pattern.h for who owns what.
#include "builtins/pattern.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "builtins/class_shape.h"
#include "object/object.h"
#include "vm/conversions.h"
#include "vm/limits.h"

namespace {

// Turns RegExp objects and other script values into PCRE2 patterns, matches them against a subject
// and builds arrays or replacement text from the groups. A PatternArgument or PatternOfRegExp
// supplies the Pattern, and a Matcher runs it, keeping the bounds of the latest match for the
// functions that read groups. Call first_from before next_global, which continues from those
// bounds. Each match attempt is charged to the Script, and once a limit or a matching error sets
// stopped_, later attempts fail at once.
std::string pcre2_message(int code) {
    PCRE2_UCHAR text[256];
    if (pcre2_get_error_message(code, text, sizeof text) < 0) return "unknown error";
    return reinterpret_cast<const char *>(text);
}

// A search from an offset can be repeated from the offsets after it with a
// different outcome only when the pattern refers to the start offset (\G) or
// holds a backtracking verb such as (*COMMIT), which ends a whole search.
bool depends_on_start(const char *source) {
    // This is a plain substring test, so a pattern like [(*] also answers true. That costs extra
    // attempts in first_from but does not change the outcome.
    return source && (std::strstr(source, "\\G") || std::strstr(source, "(*"));
}

}  // namespace

// Returns null after raising the error; otherwise the caller owns the code and must free it.
pcre2_code *CompilePattern(Script *s, const char *source, uint32_t options) {
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code *code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(source), PCRE2_ZERO_TERMINATED, options, &error,
                                     &offset, nullptr);
    if (!code) {
        char text[400];
        std::snprintf(text, sizeof text, "RegExp compilation failed at offset %d: %s\n", static_cast<int>(offset),
                      pcre2_message(error).c_str());
        script_raise(s, text);
        return nullptr;
    }
    // Without a JIT (or when it refuses the pattern) matching interprets.
    pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
    return code;
}

// Script values hold the compiled pattern as an int32_t pointer, and PatternOfRegExp makes the
// same cast when it reads one back.
void ReleaseCompiledPattern(int32_t *code) { pcre2_code_free(reinterpret_cast<pcre2_code *>(code)); }

// Booleans and Numbers are both read through payload.number; a missing property or one of another
// type counts as false.
bool RegExpFlag(ScriptObject *regexp, const char *name) {
    Property *p = FindOwnProperty(name, regexp);
    if (!p || !(is(p->value, ValueType::Boolean) || is(p->value, ValueType::Number))) return false;
    return IntFromNumber(p->value.payload.number) != 0;
}

Pattern PatternOfRegExp(ScriptObject *regexp) {
    Pattern pattern;
    // The name alone is not enough: the flag and type tests keep an ordinary property called Match
    // from being cast to a compiled pattern. The code found is borrowed, so the RegExp must
    // outlive the Pattern.
    Property *match = FindOwnPropertyWhere(regexp, [](Property *p) {
        return (p->flags & ForeignCode) && is(p->value, ValueType::Code) && SameName(p->name, "Match");
    });
    if (match) pattern.code = reinterpret_cast<const pcre2_code *>(match->value.payload.code);
    Property *source = FindOwnProperty("source", regexp);
    pattern.depends_on_start =
        source && is(source->value, ValueType::String) && depends_on_start(source->value.payload.text);
    pattern.global = RegExpFlag(regexp, "global");
    return pattern;
}

PatternArgument::PatternArgument(Script *s, const Value &argument) {
    Value v = Resolved(argument);
    if (IsObjectOfClass(v, ObjectClass::RegExp)) {
        pattern_ = PatternOfRegExp(v.payload.object);
        return;
    }
    ConvertedText source(s, v);
    // If compilation fails the code is null, and a Matcher built on it starts out stopped.
    compiled_here_ = CompilePattern(s, source.c_str(), 0);
    pattern_.code = compiled_here_;
    pattern_.depends_on_start = depends_on_start(source.c_str());
}

// A pattern borrowed from a RegExp is not held in compiled_here_ and so is not freed here; PCRE2
// ignores a null pointer.
PatternArgument::~PatternArgument() { pcre2_code_free(compiled_here_); }

// ---- matching -------------------------------------------------------------

Matcher::Matcher(Script *s, const Pattern &pattern, const char *subject, size_t length)
    : s_(s), pattern_(pattern), subject_(subject), length_(length) {
    if (!pattern_.code) {
        stopped_ = true;
        return;
    }
    data_ = pcre2_match_data_create_from_pattern(pattern_.code, nullptr);
    context_ = pcre2_match_context_create(nullptr);
    // The destructor does not run when a constructor throws, so whichever of the two was created
    // is freed here.
    if (!data_ || !context_) {
        pcre2_match_data_free(data_);
        pcre2_match_context_free(context_);
        throw std::bad_alloc();
    }
    // Under a step limit a match may backtrack no more than the steps left.
    int64_t left = std::max<int64_t>(steps_left(s), 1);
    limited_by_steps_ = left < PatternMatchLimit;
    uint32_t match_limit = limited_by_steps_ ? static_cast<uint32_t>(left) : PatternMatchLimit;
    pcre2_set_match_limit(context_, match_limit);
    pcre2_set_depth_limit(context_, std::min(PatternDepthLimit, match_limit));
    ovector_ = pcre2_get_ovector_pointer(data_);
    uint32_t captures = 0;
    pcre2_pattern_info(pattern_.code, PCRE2_INFO_CAPTURECOUNT, &captures);
    // Group 0 is the whole match, so a pattern with two captures has three groups.
    groups_ = static_cast<int>(captures) + 1;
}

Matcher::~Matcher() {
    pcre2_match_data_free(data_);
    pcre2_match_context_free(context_);
}

bool Matcher::attempt(size_t offset, uint32_t options) {
    // An offset equal to the length is allowed, since an empty match can sit at the end. A larger
    // one would make the subtraction in the charge below wrap around.
    if (stopped_ || offset > length_) return false;
    auto subject = reinterpret_cast<PCRE2_SPTR>(subject_);
    int rc = pcre2_match(pattern_.code, subject, length_, offset, options, data_, context_);
    // The JIT runs on a small stack of its own; a match that needs more is
    // run again by the interpreter, which keeps its frames on the heap.
    if (rc == PCRE2_ERROR_JIT_STACKLIMIT)
        rc = pcre2_match(pattern_.code, subject, length_, offset, options | PCRE2_NO_JIT, data_, context_);
    // The bytes a search looked at: up to its match, or to the end.
    if (!charge_text(s_, (rc >= 0 ? ovector_[1] : length_) - offset)) {
        stopped_ = true;
        return false;
    }
    if (rc >= 0) return true;
    // This test must come before the next one, which covers the same codes: here the limit came
    // from the steps left, so it counts as the step limit and not as a failed expression.
    if (limited_by_steps_ && (rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT)) {
        step_limit_passed(s_);
        stopped_ = true;
        return false;
    }
    if (rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT || rc == PCRE2_ERROR_HEAPLIMIT ||
        rc == PCRE2_ERROR_NOMEMORY) {
        std::string text = "RegExp matching failed: " + pcre2_message(rc);
        script_raise(s_, text.c_str());
        stopped_ = true;
    }
    return false;
}

bool Matcher::first_from(int64_t offset) {
    if (offset < 0 || static_cast<uint64_t>(offset) > length_) return false;
    // PCRE2 searches forward by itself, so one attempt is usually enough. For \Gb on "ab" the
    // attempt at 0 fails and the one at 1 matches.
    for (size_t o = static_cast<size_t>(offset);; o++) {
        if (attempt(o, 0)) return true;
        if (stopped_ || !pattern_.depends_on_start || o >= length_) return false;
    }
}

bool Matcher::next_global() {
    size_t previous = end();
    uint32_t options = 0;
    // After an empty match, a non-empty one is first tried at the same place, then any match one
    // byte further on; otherwise the same empty match would repeat forever. For a* on "baa" the
    // matches are "" at 0, "aa" at 1 and "" at 3.
    if (start() == end()) {
        if (previous >= length_) return false;
        options = PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED;
    }
    if (attempt(previous, options)) return true;
    return options != 0 && attempt(previous + 1, 0);
}

Value Matcher::group_value(int group) const {
    // For (a)|(b) on "b", group 1 is undefined, not an empty text, and group 2 is "b".
    if (!took_part(group)) return undefined_value();
    return string_value(StrDup(group_start(group), group_length(group)));
}

bool ExpandReplacement(const Matcher &m, const char *replacement, std::string &out) {
    auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
    for (const char *c = replacement; *c; c++) {
        if (c[0] != '$' || c[1] == '\0') {
            out += *c;
        } else if (c[1] == '$') {
            out += '$';
            c++;
        } else if (is_digit(c[1])) {
            // Two digits are taken whenever they are there: with three groups, $12 names group 12
            // and adds nothing, and is not read as $1 followed by 2.
            int group = c[1] - '0';
            c++;
            if (is_digit(c[1])) {
                group = group * 10 + (c[1] - '0');
                c++;
            }
            if (group < m.groups()) out.append(m.group_start(group), m.group_length(group));
        } else if (c[1] == '&') {
            out.append(m.group_start(0), m.group_length(0));
            c++;
        } else if (c[1] == '`') {
            out.append(m.subject(), m.start());
            c++;
        } else if (c[1] == '\'') {
            out.append(m.subject() + m.end(), m.length() - m.end());
            c++;
        } else {
            // Only the dollar sign is consumed, so the character after it is copied by the next
            // round.
            out += '$';
        }
        if (out.size() > MaxTextLength) return false;
    }
    return true;
}

// ---- result arrays ----------------------------------------------------------

ArrayAppender::ArrayAppender(Script *s, ScriptObject *array)
    : s_(s), array_(array), length_(FindOwnProperty("length", array)) {
    // New elements continue from the current length: an array of length 3 gets its next one as
    // element 3.
    if (length_ && is(length_->value, ValueType::Number)) count_ = IntFromNumber(length_->value.payload.number);
}

// Takes ownership of the value: it ends up in the array or is released on failure, so the caller
// must not release it.
bool ArrayAppender::append(Value value) {
    size_t size = is(value, ValueType::String) ? std::strlen(value.payload.text) : 0;
    if (!charge_text(s_, size)) {
        ReleaseValue(s_, value);
        return false;
    }
    // Each element counts one more than its text, so a text of five characters adds 6 and a number
    // adds 1. This bounds the number of elements too.
    size_ += size + 1;
    if (size_ > MaxTextLength) {
        ReleaseValue(s_, value);
        script_raise(s_, "Range Error");
        return false;
    }
    PrependProperty(s_, ElementName(count_), value, 0, array_);
    count_++;
    if (length_) length_->value = number_value(static_cast<double>(count_));
    return true;
}

bool ArrayAppender::append_groups(const Matcher &m, int first) {
    for (int k = first; k < m.groups(); k++)
        if (!append(m.group_value(k))) return false;
    return true;
}

// Needs a Matcher whose last attempt succeeded. For b(c) on "abc" the index is 1, the input is
// "abc" and the elements are "bc" and "c".
ScriptObject *MakeMatchArray(Script *s, const Matcher &m) {
    ScriptObject *array = MakeArray(s, nullptr, 0, nullptr);
    PrependProperty(s, "index", number_value(static_cast<double>(m.start())), 0, array);
    PrependProperty(s, "input", string_value(StrDup(m.subject(), m.length())), 0, array);
    ArrayAppender(s, array).append_groups(m, 0);
    return array;
}

// The String constructor and the String prototype.  Texts are 8-bit bytes:
// every index, length and comparison counts bytes.  Each member charges the
// run's step limit for the bytes it reads or writes (vm/limits.h).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "builtins/builtins.h"
#include "builtins/class_shape.h"
#include "builtins/installers.h"
#include "builtins/pattern.h"
#include "object/object.h"
#include "vm/conversions.h"
#include "vm/limits.h"
#include "vm/vm.h"

namespace {

// Takes over the first argument's text as the result text: a String
// argument's own text, otherwise a converted one.
char *take_first_text(Script *s, Value *args, int argc) {
    // Each path gives a text the caller must own, so even a call with no argument gets its own
    // heap copy of "" and not the literal.
    if (argc == 0) return StrDup("");
    if (is(args[0], ValueType::String)) {
        char *text = args[0].payload.text;
        // Clearing the slot leaves the result as the one holder of this text. Without it the
        // argument slot and the result would name the same buffer.
        args[0] = undefined_value();
        return text;
    }
    ConvertedText text(s, Resolved(args[0]));
    return text.release();
}

// The "Value" property holding a String object's text, or null when `this`
// is no String object or holds no text.
Property *value_property(Value self) {
    self = Resolved(self);
    if (!IsObjectOfClass(self, ObjectClass::String)) return nullptr;
    // The pointer refers to the live property, so a caller can store through it as well as read.
    // ReplacedText relies on that.
    Property *p = FindInternalProperty("Value", self.payload.object);
    return p && is(p->value, ValueType::String) ? p : nullptr;
}

// The text a member works on: the String object's own "Value" when `this` is
// one, else the text of `this` converted.
Value text_source(Value self) {
    // A String object without a text falls through to the ordinary conversion, just like any other
    // kind of `this`.
    Property *p = value_property(self);
    return p ? p->value : Resolved(self);
}

// Does not check `index` against the argument count, so callers test argc first. The conversion
// can run a script, which is why members convert their numbers before they read the text of
// `this`.
int32_t integer_argument(Script *s, Value *args, int index) { return IntFromNumber(IntegerOf(s, args[index])); }

// Copies the half-open range [from, to): "hello" with 1 and 3 gives "el". It needs from <= to,
// since a negative difference would turn into a huge size_t; callers clamp or swap their offsets
// beforehand.
char *copy_range(const char *text, int64_t from, int64_t to) {
    return StrDup(text + from, static_cast<size_t>(to - from));
}

// The low bound is tested first, so callers must pass low <= high. StringLastIndexOf tests for an
// empty text before it uses length - 1 as the high bound.
int64_t clamp(int64_t v, int64_t low, int64_t high) { return v < low ? low : v > high ? high : v; }

// String used as a plain function: the result is a bare text and `this` is ignored.
// StringConstruct takes its text the same way but wraps it in an object.
Value *StringCall(Value *result, Script *s, Value, Value *args, int argc) {
    ArgumentTexts argument_texts(args, argc);
    char *text = take_first_text(s, args, argc);
    *result = string_value(text);
    return result;
}

// Builds one byte per argument: the number is reduced to 16 bits, then to its low 8. For example
// 321 is 0x141, which keeps 0x41 and gives "A".
Value *StringFromCharCode(Value *result, Script *s, Value, Value *args, int argc) {
    ArgumentTexts argument_texts(args, argc);
    charge_steps(s, argc);
    // The extra byte holds the terminator, so a call with no arguments still allocates and gives
    // "".
    char *text = static_cast<char *>(std::malloc(static_cast<size_t>(argc) + 1));
    if (!text) throw std::bad_alloc();
    for (int i = 0; i < argc; i++)
        text[i] = static_cast<char>(IntFromNumber(ToUint16(s, args[i]).payload.number) & 0xFF);
    text[argc] = '\0';
    *result = string_value(text);
    return result;
}

// Also installed as valueOf. Unlike most members it does not convert `this`: anything but a String
// object raises "Type Error".
Value *StringToString(Value *result, Script *s, Value self, Value *args, int argc) {
    ArgumentTexts argument_texts(args, argc);
    self = Resolved(self);
    if (!IsObjectOfClass(self, ObjectClass::String)) {
        script_raise(s, "Type Error");
        *result = null_value();
        return result;
    }
    // The text is copied because the object keeps its own. An object whose "Value" holds no text
    // reads as "".
    Property *p = FindInternalProperty("Value", self.payload.object);
    *result = string_value(StrDup(p && is(p->value, ValueType::String) ? p->value.payload.text : ""));
    return result;
}

// A position outside the text gives "" and raises nothing: for "abc", 1 gives "b", while 3 and -1
// give "". With no argument the text of `this` is not read at all.
Value *StringCharAt(Value *result, Script *s, Value self, Value *args, int argc) {
    ArgumentTexts argument_texts(args, argc);
    char *out = nullptr;
    if (argc == 0) {
        out = StrDup("");
    } else {
        int32_t p = integer_argument(s, args, 0);
        ConvertedText text(s, text_source(self));
        int64_t length = static_cast<int64_t>(std::strlen(text.c_str()));
        charge_text(s, length);
        out = p >= 0 && p < length ? copy_range(text.c_str(), p, p + 1) : StrDup("");
    }
    *result = string_value(out);
    return result;
}

// NaN stands for "no such byte" and is the answer for a missing argument as well as for a position
// outside the text.
Value *StringCharCodeAt(Value *result, Script *s, Value self, Value *args, int argc) {
    ArgumentTexts argument_texts(args, argc);
    double code = MakeNaN();
    if (argc > 0) {
        int32_t p = integer_argument(s, args, 0);
        ConvertedText text(s, text_source(self));
        size_t length = std::strlen(text.c_str());
        charge_text(s, length);
        // The sign test must come before the cast to size_t, which would turn a negative position
        // into a huge one. The byte is read as signed, so codes above 127 come out negative: 0xE9
        // gives 233 - 256 = -23.
        if (p >= 0 && static_cast<size_t>(p) < length) code = static_cast<signed char>(text.c_str()[p]);
    }
    *result = number_value(code);
    return result;
}

Value *StringCompare(Value *result, Script *s, Value self, Value *args, int argc) {
    ArgumentTexts argument_texts(args, argc);
    int order = 0;
    {
        ConvertedText text(s, text_source(self));
        // A missing argument compares as the empty text, so any non-empty text then gives 1.
        ConvertedText other(s, argc > 0 ? args[0] : string_value(const_cast<char *>("")));
        int c = std::strcmp(text.c_str(), other.c_str());
        // strcmp promises only the sign of its result, so it is reduced to exactly -1, 0 or 1. The
        // order is that of unsigned bytes, with no regard to locale.
        order = c < 0 ? -1 : c > 0 ? 1 : 0;
        charge_text(s, std::strlen(text.c_str()));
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
        // Charges the whole text so far, not just the new piece: joining three 10-byte pieces to a
        // 10-byte text charges 20, 30 and 40. A refused charge ends the loop with the text built
        // up to then.
        if (!charge_text(s, out.size())) break;
        if (out.size() > MaxTextLength) {
            script_raise(s, "Range Error");
            // Past the text limit the result is "" and not a shortened text.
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
        // A negative start searches from 0, and one past the end becomes `length`, which the test
        // below turns into -1. So in "abc" an empty search text is found at 1 when started from 1,
        // but not when started from 3.
        p = clamp(p, 0, length);
        charge_text(s, length - p);
        if (p < length) {
            const char *hit = std::strstr(text.c_str() + p, search.c_str());
            // Measured from the start of the text, not from p, so the result does not depend on
            // where the search began.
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
        // Without a second argument p is the last byte, which lets the occurrence end anywhere in
        // the text.
        int64_t p = argc > 1 ? integer_argument(s, args, 1) : length - 1;
        // An empty text has no last byte to clamp to, so it keeps the answer -1, even for an empty
        // search text.
        if (length > 0) {
            p = clamp(p, 0, length - 1);
            // The occurrence must end at or before p.
            constexpr int64_t Charged = 4096;  // tries per charge
            // k is where the occurrence starts, so p - m + 1 is the last start that still ends at
            // p. In "abcabc" with "bc", p = 5 starts at k = 4 and finds 4; p = 4 starts at k = 3
            // and goes down to 1. A search text longer than the text makes k negative and the loop
            // never runs.
            for (int64_t k = std::min(p - m + 1, length - m); k >= 0; k--) {
                // Charges when k reaches a multiple of 4096, zero included: a scan down from 10000
                // pays at 8192, 4096 and 0, each time for 4096 comparisons of m bytes. A refused
                // charge ends the search with -1.
                if (k % Charged == 0 && !charge_text(s, Charged * std::max<int64_t>(m, 1))) break;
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
        // Takes the text over from the converter, so it outlives this block and can be rewritten
        // in place.
        out = text.release();
    }
    charge_text(s, std::strlen(out));
    // Only the ASCII letters change, whatever the locale; other bytes stay as they are. Each
    // letter is replaced by one byte, so the length never changes.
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
        // A missing end is the largest value there is, which the clamp below brings down to the
        // text's length.
        int64_t b = argc > 1 ? integer_argument(s, args, 1) : INT64_MAX;
        ConvertedText text(s, text_source(self));
        int64_t length = static_cast<int64_t>(std::strlen(text.c_str()));
        a = clamp(a, 0, length);
        b = clamp(b, 0, length);
        // The bounds may come in either order: for "hello", 4 and 1 become 1 and 4 and give "ell".
        // Negative bounds have already become 0.
        if (b < a) std::swap(a, b);
        charge_text(s, length);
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
        // A negative start counts back from the end and stops at 0: in "hello", -3 becomes 2 and
        // -9 becomes 0.
        if (a < 0) a = std::max<int64_t>(a + length, 0);
        else if (a > length) a = length;
        // The sum is made in 64 bits, so two large 32-bit arguments cannot overflow it. Without a
        // count the piece runs to the end of the text.
        int64_t b = argc > 1 ? clamp(a + count, 0, length) : length;
        // A negative count takes the bytes before the start: for "hello" with 3 and -2, b is 1,
        // and the swapped range [1, 3) gives "el".
        if (b < a) std::swap(a, b);
        charge_text(s, length);
        out = copy_range(text.c_str(), a, b);
    }
    *result = string_value(out);
    return result;
}

// ---- the members that take a pattern --------------------------------------

// match and search work on a String object's own text; anything else as
// `this` raises "Type Error".
const char *this_string_text(Script *s, Value self) {
    if (IsObjectOfClass(Resolved(self), ObjectClass::String)) {
        Property *p = value_property(self);
        // The pointer is borrowed from the property and holds only until that text is replaced. A
        // String object without a text gives "", which leaves null to mean that the error was
        // raised.
        return p ? p->value.payload.text : "";
    }
    script_raise(s, "Type Error");
    return nullptr;
}

Value *StringSearch(Value *result, Script *s, Value self, Value *args, int argc) {
    ArgumentTexts argument_texts(args, argc);
    double index = -1;
    // This first call only checks `this`, and it comes before the argument count, so a wrong
    // `this` raises its error even when there is no pattern.
    if (this_string_text(s, self) && argc > 0) {
        PatternArgument pattern(s, args[0]);
        // Read after the conversion, which may have run a script.
        const char *text = this_string_text(s, self);
        Matcher m(s, pattern.pattern(), text, std::strlen(text));
        // The search starts at 0 whether or not the pattern is global, and "lastIndex" is neither
        // read nor moved.
        if (m.first_from(0)) index = static_cast<double>(m.start());
    }
    *result = number_value(index);
    return result;
}

Value *StringMatch(Value *result, Script *s, Value self, Value *args, int argc) {
    ArgumentTexts argument_texts(args, argc);
    *result = null_value();
    // A wrong `this` leaves the result null, whereas a missing pattern or a failed search gives an
    // empty array.
    if (!this_string_text(s, self)) return result;
    if (argc == 0) {
        *result = object_value(MakeArray(s, nullptr, 0, nullptr));
        return result;
    }
    PatternArgument pattern(s, args[0]);
    // Fetched again after the pattern argument was converted, since a script run by that
    // conversion may have replaced the text. The Matcher borrows this pointer.
    const char *text = this_string_text(s, self);
    Matcher m(s, pattern.pattern(), text, std::strlen(text));
    if (!m.first_from(0)) {
        *result = object_value(MakeArray(s, nullptr, 0, nullptr));
        return result;
    }
    // A global pattern adds the groups of every further match.
    NewObject made(s, MakeMatchArray(s, m));
    if (pattern.pattern().global) {
        ArrayAppender appender(s, made.get());
        // The first match is already in the array, so the loop advances before it appends.
        // Starting at group 0 adds each whole match along with its captures. A refused append ends
        // the loop and keeps the elements gathered so far.
        while (m.next_global() && appender.append_groups(m, 0)) {
        }
    }
    *result = object_value(made.hand_over());
    return result;
}

// The text replace rewrites: a String object's "Value" (stored back after
// every replacement, its "length" left as it was), or, for any other `this`,
// its converted text, which only the result shows.
class ReplacedText {
public:
    // Keeps a pointer to the live property, so build this after every conversion that could run a
    // script. A null value_ selects local_ for all later reads and writes.
    ReplacedText(Script *s, Value self) : s_(s), value_(value_property(self)) {
        if (!value_) {
            ConvertedText text(s, Resolved(self));
            local_ = text.c_str();
        }
    }
    // A view into the current text, valid only until the next replace_first stores a new one.
    std::string_view text() const { return value_ ? std::string_view(value_->value.payload.text) : local_; }
    // Replaces the first occurrence of `found` with `replacement`; false
    // (after "Range Error") when the new text would pass the text limit.
    bool replace_first(std::string_view found, std::string_view replacement) {
        std::string_view current = text();
        size_t at = current.find(found);
        // Finding nothing counts as success and leaves the text as it was; false is kept for the
        // failures that end the whole replace.
        if (at == std::string_view::npos) return true;
        // `found` lies inside `current`, so the subtraction cannot wrap. Replacing 3 bytes of a
        // 10-byte text with 5 gives 10 - 3 + 5 = 12.
        if (current.size() - found.size() + replacement.size() > MaxTextLength) {
            script_raise(s_, "Range Error");
            return false;
        }
        if (!charge_text(s_, current.size() + replacement.size())) return false;
        std::string next;
        next.reserve(current.size() - found.size() + replacement.size());
        // The new text is completed before anything is stored, because `current` still views the
        // old one.
        next.append(current.substr(0, at)).append(replacement).append(current.substr(at + found.size()));
        if (value_) StoreMovedValue(s_, value_, string_value(StrDup(next.c_str())));
        else local_ = std::move(next);
        return true;
    }

private:
    Script *s_;
    Property *value_;
    std::string local_;
};

// Replaces with a RegExp: each match of the pattern in the text as it was
// at the start (every match when global) replaces the first occurrence of
// its matched text in the current text.
bool replace_matches(Script *s, ReplacedText &target, ScriptObject *regexp, const char *replacement) {
    Pattern pattern = PatternOfRegExp(regexp);
    // The Matcher needs a subject that stays put while `target` is rewritten, so it runs over a
    // private copy. Matches are therefore never looked for in text that a replacement inserted.
    std::string source(target.text());
    Matcher m(s, pattern, source.c_str(), source.size());
    if (!m.first_from(0)) return true;
    do {
        std::string expanded;
        if (!ExpandReplacement(m, replacement, expanded)) {
            script_raise(s, "Range Error");
            return false;
        }
        // Looks for the matched text, not the matched offset. With "aa", a global pattern a and
        // the replacement "ba", the first match gives "baa"; the second replaces the first "a" of
        // that, at offset 1, and gives "bbaa".
        if (!target.replace_first(std::string_view(m.group_start(0), m.group_length(0)), expanded)) return false;
    } while (pattern.global && m.next_global());
    return true;
}

Value *StringReplace(Value *result, Script *s, Value self, Value *args, int argc) {
    ArgumentTexts argument_texts(args, argc);
    bool done = true;
    std::string out;
    {
        Value pattern = argc > 0 ? Resolved(args[0]) : undefined_value();
        bool regexp = IsObjectOfClass(pattern, ObjectClass::RegExp);
        // Keeps the RegExp alive while the replacement is converted, since that may run a script
        // that drops the last other reference.
        HeldObject hold_pattern(s, regexp ? pattern : null_value());
        std::optional<ConvertedText> found, replacement;
        // With fewer than two arguments both optionals stay empty, so neither branch below runs
        // and the result is the unchanged text.
        if (argc >= 2) {
            if (!regexp) found.emplace(s, pattern);
            replacement.emplace(s, args[1]);
        }
        // Read after the conversions, which may have run a script.
        ReplacedText target(s, self);
        // A text pattern replaces one occurrence at most, and its replacement goes in literally:
        // only the RegExp path expands "$" patterns.
        if (found) done = target.replace_first(found->c_str(), replacement->c_str());
        else if (replacement) done = replace_matches(s, target, pattern.payload.object, replacement->c_str());
        // Copied out before `target` ends, as the view may point into its local text. After a
        // failure the result is "", but a String object keeps the replacements already stored in
        // it.
        out = target.text();
    }
    *result = string_value(StrDup(done ? out.c_str() : ""));
    return result;
}

// Cuts the text of `this` at the separator's matches into `out`, stopping
// at `limit` elements (-1: none).  A RegExp separator's groups follow each
// piece.  Every try finds the first match at or after its offset; a match
// ending where the current piece begins (an empty match there) moves the
// next try one byte on, and after a match the next try starts at its end.
void split_into(Script *s, ArrayAppender &out, Value self, Value separator, int64_t limit) {
    ScriptObject *regexp = IsObjectOfClass(separator, ObjectClass::RegExp) ? separator.payload.object : nullptr;
    HeldObject hold(s, regexp);
    std::optional<ConvertedText> separator_text;
    // An undefined separator is not converted to a text; it leaves both kinds of separator unset,
    // which below means the whole text as a single element.
    if (!regexp && !is(separator, ValueType::Undefined)) separator_text.emplace(s, separator);
    ConvertedText text(s, text_source(self));
    std::string_view subject(text.c_str());
    if (!charge_text(s, subject.size())) return;
    if (!regexp && !separator_text) {
        out.append(string_value(StrDup(text.c_str())));
        return;
    }
    // For a text separator this pattern has no code and the Matcher goes unused; `find` then
    // searches the subject directly.
    Pattern pattern = regexp ? PatternOfRegExp(regexp) : Pattern{};
    Matcher m(s, pattern, subject.data(), subject.size());
    std::string_view needle = separator_text ? separator_text->c_str() : "";
    size_t match_start = 0, match_end = 0;
    auto find = [&](size_t from) {
        if (regexp) {
            // One attempt only: retrying from later offsets is left to the loop below.
            if (!m.attempt(from, 0)) return false;
            match_start = m.start();
            match_end = m.end();
            return true;
        }
        match_start = subject.find(needle, from);
        // When nothing is found this sum starts from npos and means nothing, so callers must read
        // the offsets only after `find` returns true.
        match_end = match_start + needle.size();
        return match_start != std::string_view::npos;
    };
    auto piece = [&](size_t from, size_t to) { return string_value(copy_range(subject.data(), from, to)); };
    if (subject.empty()) {
        // An empty text gives no elements when the separator matches it and one empty element when
        // it does not: splitting "" at "" gives an empty array, at "," an array holding "".
        if (!find(0)) out.append(piece(0, 0));
        return;
    }
    size_t start = 0;
    for (size_t i = 0; i < subject.size();) {
        if (!find(i)) {
            // Only a pattern that depends on where its search starts can
            // match from a later offset after failing from this one.
            i = pattern.depends_on_start ? i + 1 : subject.size();
            continue;
        }
        // Keeps an empty match from cutting off an empty piece. Splitting "abc" at "" skips the
        // match at 0, cuts "a" at 1, skips the repeat at 1, cuts "b" at 2, and leaves "c" for the
        // tail.
        if (match_end == start) {
            i++;
            continue;
        }
        // Returning here also skips the tail piece, so a limit of 2 on "a,b,c" gives just "a" and
        // "b". The count never equals -1, so that value sets no limit.
        if (!out.append(piece(start, match_start)) || out.count() == limit) return;
        // Group 0 is the separator itself and is left out. The captures count towards the limit
        // like pieces, and a group that took no part adds Undefined, so later elements keep their
        // places.
        for (int k = 1; regexp && k < m.groups(); k++)
            if (!out.append(m.group_value(k)) || out.count() == limit) return;
        start = match_end;
        // A \K inside a lookahead can report a start beyond the end; taking the larger offset
        // keeps the scan from going back.
        i = std::max(match_start, match_end);
    }
    // The tail is added even when empty, so "a," split at "," gives "a" and "".
    out.append(piece(start, subject.size()));
}

Value *StringSplit(Value *result, Script *s, Value self, Value *args, int argc) {
    ArgumentTexts argument_texts(args, argc);
    *result = null_value();
    if (argc == 0) return result;
    int64_t limit = -1;
    Value limit_argument = argc > 1 ? Resolved(args[1]) : undefined_value();
    if (!is(limit_argument, ValueType::Undefined) && !is(limit_argument, ValueType::Null))
        limit = IntFromNumber(ToUint32(s, limit_argument).payload.number);
    NewObject made(s, MakeArray(s, nullptr, 0, nullptr));
    ArrayAppender out(s, made.get());
    // A limit of 0 gives the empty array without converting the separator or reading the text.
    if (limit != 0) split_into(s, out, self, Resolved(args[0]), limit);
    *result = object_value(made.hand_over());
    return result;
}

}  // namespace

ScriptObject *MakeStringConstructor(Script *s) {
    ScriptObject *o = NewConstructorObject(s, StringCall, StringConstruct);
    FinishConstructorObject(s, o, 1);
    AddMethod(s, o, "fromCharCode", StringFromCharCode);
    return o;
}

ScriptObject *MakeStringPrototype(Script *s) {
    ScriptObject *o = NewPrototypeObject(s, ObjectClass::String);
    // The prototype is a String object itself, so it needs a text in "Value" for members called
    // directly on it.
    PrependProperty(s, "Value", string_value(StrDup("")), Internal, o);
    PrependProperty(s, "constructor", object_value(nullptr), 0, o);
    // toString, valueOf, search and match insist on a String object, and replace writes its text
    // back into one, so these five are absent from the list of text methods below.
    AddMethod(s, o, "toString", StringToString);
    AddMethod(s, o, "valueOf", StringToString);
    AddMethod(s, o, "search", StringSearch);
    AddMethod(s, o, "split", StringSplit);
    AddMethod(s, o, "replace", StringReplace);
    AddMethod(s, o, "charAt", StringCharAt);
    AddMethod(s, o, "charCodeAt", StringCharCodeAt);
    AddMethod(s, o, "concat", StringConcat);
    AddMethod(s, o, "indexOf", StringIndexOf);
    AddMethod(s, o, "lastIndexOf", StringLastIndexOf);
    AddMethod(s, o, "toLowerCase", StringToLowerCase);
    AddMethod(s, o, "toUpperCase", StringToUpperCase);
    AddMethod(s, o, "substring", StringSubstring);
    AddMethod(s, o, "substr", StringSubstr);
    AddMethod(s, o, "match", StringMatch);
    AddMethod(s, o, "compare", StringCompare);
    // These read their text and convert their arguments, nothing more: a
    // text calls them without a wrapper.
    for (NativeFunction method : {StringCharAt, StringCharCodeAt, StringConcat, StringCompare, StringIndexOf,
                                  StringLastIndexOf, StringSplit, StringToLowerCase, StringToUpperCase, StringSubstring,
                                  StringSubstr})
        vm_add_text_method(s, method);
    return o;
}

Value *StringConstruct(Value *result, Script *s, Value, Value *args, int argc) {
    ArgumentTexts argument_texts(args, argc);
    // A String argument's text moves into the new object without being copied, and its argument
    // slot is left undefined.
    char *text = take_first_text(s, args, argc);
    *result = object_value(MakeWrapper(s, ObjectClass::String, string_value(text)));
    return result;
}

/*
 * tamsel.h - the public interface of the Tamsel scripting library.
 *
 * Tamsel compiles a whole script when it is created and runs it on request.
 * Everything a host needs is declared here; the header compiles as C11 and
 * as C++.  No function of this interface reports failure by exception: each
 * checks its pointer arguments and returns null, 0, a null Value or nothing.
 * What went wrong is a line in the Script's message list.
 *
 * Threads: a Script, and every object and property that hangs off it, must
 * be used by one thread at a time.  Different Scripts may be created, run and
 * freed on different threads at once.
 *
 * Ownership, in one rule: every reference that keeps a script object alive
 * holds exactly one count in the object's internal "#RefCount" property.
 * Own properties count (except NotOwned back-links and declared functions,
 * which live as long as their Script), as do prototype links, scope-chain
 * entries and the engine's temporary holders.  An object built for the host
 * (tm_construct_object, tm_construct_array, tm_alloc_object) carries count 0
 * and is the host's reference until the host hands it over (stores it with
 * tm_add_property, tm_set_property_data or tm_set_array_elem) or frees it
 * with tm_free_object.
 *
 * Objects that hold each other in a cycle that nothing else reaches are
 * freed while the script runs, by a collector that looks at objects whose
 * count dropped.  It never frees an object the interface handed to the host
 * (made by the tm_construct_ and tm_alloc_ functions, returned by a run, a
 * call or an eval, read with tm_get_property, tm_get_global_property or
 * tm_get_property_data, or passed to a host function), nor anything such an
 * object holds: those go only when their count says so, or with the Script.
 */
#ifndef TAMSEL_H
#define TAMSEL_H

#include <stdint.h>

/* The version of this header; tm_version() gives the library's. */
#define TAMSEL_VERSION_MAJOR 1
#define TAMSEL_VERSION_MINOR 0
#define TAMSEL_VERSION_PATCH 0
#define TAMSEL_VERSION "1.0.0"

#ifdef __cplusplus
extern "C" {
#endif

/* Exported when the library itself is built; plain declarations for hosts. */
#if defined(_WIN32)
#if defined(TAMSEL_BUILDING_LIBRARY)
#define TM_API __declspec(dllexport)
#else
#define TM_API __declspec(dllimport)
#endif
#elif defined(TAMSEL_BUILDING_LIBRARY)
#define TM_API __attribute__((visibility("default")))
#else
#define TM_API
#endif

/* Value type tags (the `type` field of a Value). */
#define TM_UNDEFINED 1
#define TM_NULL 2
#define TM_BOOLEAN 3
#define TM_STRING 4
#define TM_NUMBER 5
#define TM_OBJECT 6
#define TM_REFERENCE 20
#define TM_PENDING_FUNCTION 21
#define TM_MATH_FUNCTION 22
#define TM_NATIVE_FUNCTION 23
#define TM_HOST_FUNCTION 24
#define TM_CODE 30
#define TM_SUSPENDED 31

/* Property flag bits (the `flags` field of a Property). */
#define TM_READONLY 0x01    /* the value cannot be overwritten */
#define TM_DONTENUM 0x02    /* skipped by for-in */
#define TM_DONTDELETE 0x04  /* delete refuses */
#define TM_INTERNAL 0x08    /* hidden from scripts */
#define TM_NOTOWNED 0x10    /* the payload is borrowed: never released with the property */
#define TM_NAMEOWNED 0x20   /* the name is heap memory, freed with the property */

/* Object classes (the `klass` field of a ScriptObject). */
#define TM_CLASS_NONE 0
#define TM_CLASS_OBJECT 1
#define TM_CLASS_FUNCTION 2
#define TM_CLASS_STRING 3
#define TM_CLASS_NUMBER 4
#define TM_CLASS_NULL 5
#define TM_CLASS_BOOLEAN 6
#define TM_CLASS_DATE 7
#define TM_CLASS_REGEXP 8
#define TM_CLASS_ARRAY 10

/* Largest number of nested script-function calls; passing it is a run-time error. */
#define TM_MAX_CALL_DEPTH 100000

/* Longest text a script can build, in bytes; a longer result raises "Range Error". */
#define TM_MAX_TEXT_LENGTH (1 << 26)

typedef struct Script Script; /* opaque: one compiled script with its own globals */
typedef struct Value Value;
typedef struct Property Property;
typedef struct ScriptObject ScriptObject;

/*
 * A host function callable from scripts.  It receives the Script, `this`,
 * the argument array and count, and the result Value to fill (it starts as
 * null).  It owns the texts of its String arguments and must release each
 * with tm_free.  Its return value is ignored.  It reaches the host's own
 * state through tm_get_user_data(script), and ends the run with an error
 * through tm_raise.
 */
typedef Value *(*HostFunction)(Script *script, Value this_value, Value *args, int argc, Value *result);

/* Receives the text of every `print`; the text belongs to the library. */
typedef void (*OutputHandler)(const char *text);

/*
 * Supplies the line for every `read`: store the address of a NUL-terminated
 * line (or null for end of input) in *line.  The library copies the line and
 * never frees the host's text.
 */
typedef void (*InputHandler)(char **line);

/* A tagged 16-byte value, passed by value across the interface. */
struct Value {
    int32_t type;  /* one of the TM_ type tags */
    uint32_t aux;  /* carried along with every copy, never interpreted */
    union {
        double number;          /* TM_NUMBER, TM_BOOLEAN (1.0 or 0.0) */
        char *text;             /* TM_STRING: NUL-terminated heap text */
        ScriptObject *object;   /* TM_OBJECT */
        Property *property;     /* TM_REFERENCE */
        HostFunction host;      /* TM_HOST_FUNCTION */
        void (*function)(void); /* TM_MATH_FUNCTION, TM_NATIVE_FUNCTION (cast to their own types) */
        int32_t *code;          /* TM_CODE, TM_PENDING_FUNCTION */
        int64_t position;       /* TM_SUSPENDED: the instruction index to resume at */
    } payload;
};

/* One named slot of an object. */
struct Property {
    uint32_t flags;        /* TM_READONLY ... TM_NAMEOWNED */
    char *name;            /* the library's copy for properties a host adds */
    Value value;
    Property *next;        /* the next property of the same object */
    ScriptObject *owner;   /* the object whose list holds this property */
};

/* A script object: a prototype link, a class and a list of properties, newest first. */
struct ScriptObject {
    ScriptObject *prototype;
    int32_t klass;         /* one of the TM_CLASS_ ids */
    Property *properties;
};

#ifdef __cplusplus
static_assert(sizeof(Value) == 16, "a Value is 16 bytes");
#else
_Static_assert(sizeof(Value) == 16, "a Value is 16 bytes");
#endif

/* Values a host builds to hand to the library: a Number, an Object (the
 * Value itself holds no count) and a host function. */
static inline Value tm_number(double number) {
    Value v = {TM_NUMBER, 0, {0}};
    v.payload.number = number;
    return v;
}
static inline Value tm_object(ScriptObject *object) {
    Value v = {TM_OBJECT, 0, {0}};
    v.payload.object = object;
    return v;
}
static inline Value tm_host_function(HostFunction function) {
    Value v = {TM_HOST_FUNCTION, 0, {0}};
    v.payload.host = function;
    return v;
}

/* ---- Scripts: create, run, inspect, free ---------------------------------- */

/*
 * Compiles the script in the file at `path`.  The file is opened for reading
 * and update, so a missing or read-only file gives null (and records nothing).
 * Otherwise returns a Script, also when compilation failed: check
 * tm_get_errcount.  The host owns the Script until tm_script_free.
 */
TM_API Script *tm_script_from_file(const char *path);

/*
 * Compiles `text` (not copied; it need only live until this returns).  Null
 * text gives null.  Returns a Script even when compilation failed.
 */
TM_API Script *tm_script_from_source(const char *text);

/*
 * The same, for a Script that carries `name` (copied; null for none), as a
 * file's Script carries its path.  The name is for the host to show with the
 * messages ("name:line: text"); the messages themselves do not contain it.
 */
TM_API Script *tm_script_from_source_named(const char *text, const char *name);

/* The Script's name (owned by the Script); "" for none or a null Script. */
TM_API const char *tm_get_name(Script *script);

/* The library's version, as TAMSEL_VERSION spells it. */
TM_API const char *tm_version(void);

/*
 * Runs the top level, or continues a run that an instruction budget
 * suspended.  Returns the run's Value: a copy of the value of the last
 * expression statement (null when it was a String or when there was none),
 * or a TM_SUSPENDED Value when the budget ran out.  A null Script, or one
 * whose error flag is set, yields a null Value and runs nothing.  Called
 * while the Script runs (from a host function or a handler), it records the
 * message "tm_script_exec refused: the script is running", runs nothing and
 * yields a null Value; the run in progress goes on.
 */
TM_API Value tm_script_exec(Script *script);

/*
 * Calls the script function `name` with `argc` arguments and stores its
 * result in *result; a name that finds nothing records the message
 * "no function named" with the name.  String arguments are taken over by the library, so
 * their texts must come from the library's allocator (tm_write_str).  Object
 * arguments are held for the duration of the call only: the host keeps its
 * reference.  Null Script or name stores a null Value; a null result pointer
 * makes the call do nothing.  A returned String is the host's to tm_free.
 * A returned Object keeps the counts the script holds on it; one that nothing
 * in the script holds any more comes back with count 0 and is the host's
 * reference, to release with tm_free_object.  Between the slices of a run
 * suspended by a budget, the name is looked up on the global scope and the
 * suspended run is left as it was, to continue with the next tm_script_exec.
 */
TM_API void tm_call_by_name(Script *script, const char *name, Value *args, int argc, Value *result);

/*
 * Evaluates `text` in the Script as the global eval does and returns its
 * result (null when the text fails to compile, when the Script or text is
 * null, or when the global "eval" no longer holds the built-in).  Each eval
 * of a text that declares functions or regular-expression literals keeps
 * those objects (under hidden global names) until the Script is freed.  An
 * Object result that nothing in the script holds comes back with count 0 as
 * the host's reference.  Between the slices of a suspended run the text runs
 * on the global scope and the suspended run is left as it was.
 */
TM_API Value tm_eval(Script *script, const char *text);

/*
 * The message at `index` (0 .. tm_get_msgcount - 1), owned by the Script and
 * valid until tm_script_free; "" for a null Script or an index out of range.
 * Each line starts with the source line number and ": ".  The list keeps at
 * most 50 lines of at most 511 characters: later lines are dropped and longer
 * ones cut.
 */
TM_API const char *tm_get_msg(Script *script, int index);

/* Number of recorded messages; 0 for a null Script. */
TM_API int tm_get_msgcount(Script *script);

/*
 * Frees every recorded message, so that a long-lived Script (an interactive
 * session) keeps recording: the list holds 50 lines.  Texts returned by
 * tm_get_msg before are no longer valid.  The error count and the error
 * flag stay.  Nothing for a null Script.
 */
TM_API void tm_clear_messages(Script *script);

/*
 * Number of counted errors; 0 for a null Script.  Non-zero right after the
 * Script was made means it failed to compile and will never run.  Errors
 * raised by built-ins and host functions ("Exception raised: ...") are not
 * counted: tm_has_failed tells whether a run failed.
 */
TM_API int tm_get_errcount(Script *script);

/*
 * 1 when the Script's error flag is set: compilation failed, or a run
 * recorded an error (counted or raised); every later run then does nothing
 * until tm_clear_error.  0 otherwise and for a null Script.
 */
TM_API int tm_has_failed(Script *script);

/*
 * Clears the error flag after a failed run, so that the next tm_script_exec,
 * tm_call_by_name or tm_eval runs; the messages and the error count stay.
 * A run that failed leaves the globals it changed as they were when it
 * stopped.  A Script that failed to compile keeps its flag: it has no code
 * that could run.  Nothing for a null Script, and nothing while the Script
 * runs (from a host function or a handler): the run stops first.
 */
TM_API void tm_clear_error(Script *script);

/*
 * For host functions: ends the run in progress with an error, recorded as
 * the built-ins record theirs ("Exception raised: " and `text`), and sets
 * the error flag.  Returns at once; the run stops when the host function
 * returns.  A null text records an empty one; nothing for a null Script.
 */
TM_API void tm_raise(Script *script, const char *text);

/*
 * 1 when the last tm_script_exec, tm_call_by_name or tm_eval ended with an
 * `exit` statement (also inside a called function); 0 otherwise and for a
 * null Script.
 */
TM_API int tm_has_exited(Script *script);

/* Stores a pointer for the host's own use (null at first). */
TM_API void tm_set_user_data(Script *script, void *data);

/* The pointer last stored with tm_set_user_data; null for a null Script. */
TM_API void *tm_get_user_data(Script *script);

/* Routes `print` output to `handler` (null restores standard output). Returns the Script. */
TM_API Script *tm_set_output_handler(Script *script, OutputHandler handler);

/* Takes `read` input from `handler` (null restores standard input). Returns the Script. */
TM_API Script *tm_set_input_handler(Script *script, InputHandler handler);

/*
 * Limits the next run to `budget` instructions; after them the run returns a
 * TM_SUSPENDED Value and the next tm_script_exec continues where it stopped.
 * Budgets of 0 or less, and a null Script, leave the setting unchanged.
 *
 * The budget is a pause, not a limit: it counts only the instructions of the
 * top level and the functions it calls directly (not those run inside
 * built-ins, such as a sort's compare function or an eval, nor calls by
 * name), it applies to the next tm_script_exec only, and the run can be
 * continued.  The hard limits below stop anything and end the run for good.
 */
TM_API void tm_set_threshold(Script *script, int budget);

/*
 * Hard limits.  Each holds for every later run until it is set again; 0 or
 * less removes it; a null Script is ignored.  A run is one call of
 * tm_script_exec (one slice of a suspended run), tm_call_by_name or tm_eval
 * made by the host; everything it runs inside, built-ins, nested functions,
 * evals and host functions calling back included, counts towards it.
 *
 * When a run passes a limit it ends wherever it is, as after any run-time
 * error: one message names the limit ("step limit exceeded", "time limit
 * exceeded" or "memory limit exceeded"), the error count goes up, and the
 * error flag stays set, so the Script runs nothing more.  Everything the run
 * held is released as usual; the host goes on and frees the Script with
 * tm_script_free.
 */

/*
 * Steps one run may take: one per instruction, plus the work of built-ins,
 * about one step per element visited, comparison made or 64 bytes of text
 * read or written.  A regular-expression match may do no more backtracking
 * than the steps left allow.
 */
TM_API void tm_set_step_limit(Script *script, int64_t steps);

/* Milliseconds one run may last, read from a steady clock every few thousand steps. */
TM_API void tm_set_time_limit(Script *script, int64_t milliseconds);

/*
 * Bytes the Script may hold while it runs: its objects and properties (with
 * the records it keeps for reuse), the texts properties hold, and its stacks,
 * counted from its creation (the built-in environment takes a few hundred
 * kilobytes).  The count follows allocations closely but not to the byte:
 * texts in transit (an operand, a built-in's result being made) and
 * allocator overhead are not in it.
 */
TM_API void tm_set_memory_limit(Script *script, int64_t bytes);

/*
 * Each Script draws Math.random from a generator of its own, seeded from the
 * clock and the Script's address when it is made.  Seeding it again makes
 * the draws that follow repeat exactly: two Scripts seeded alike draw the
 * same sequence.  (The compiler draws from it too, for the hidden names of
 * functions an eval or the Function constructor makes.)  Null is ignored.
 */
TM_API void tm_seed_random(Script *script, uint32_t seed);

/*
 * Releases the Script and everything it owns.  Null is ignored.  Called while
 * the Script runs (from a host function or a handler), it stops the run and
 * the Script is released when the outermost tm_script_exec, tm_call_by_name
 * or tm_eval returns; until then every further call on it does nothing.
 */
TM_API void tm_script_free(Script *script);

/* Releases memory the library handed to the host (String payloads, texts). Null is ignored. */
TM_API void tm_free(void *pointer);

/*
 * Makes *value a String holding a heap copy of `text` (the empty text for
 * null) that the Value now owns.  The aux word and any earlier payload are
 * left untouched.  A null Value pointer does nothing.
 */
TM_API void tm_write_str(const char *text, Value *value);

/* ---- Objects and properties ----------------------------------------------- */

/*
 * Finds `name` in the object or along its prototype chain (internal
 * properties included).  Null if either argument is null or nothing matches.
 *
 * A Property pointer stays valid while the property stays in its object's
 * list and the object is alive: deleting the property (by the host or by a
 * script) or the release of its object ends it, and so does tm_script_free.
 * Fetch it again rather than keep it across runs.
 */
TM_API Property *tm_get_property(ScriptObject *object, const char *name);

/* The same on the Script's global object. */
TM_API Property *tm_get_global_property(Script *script, const char *name);

/*
 * Adds property `name` to the object.  The name is copied: the host keeps
 * its text.  A String payload is taken
 * over (it must come from the library's allocator); an Object payload gains
 * one count held by the property (a declared function is stored NotOwned), so
 * the host's handle stays valid while the Script holds the object.  If the
 * object already has an own property of that name, its Value is replaced and
 * the old one released, unless the property is read-only (the String payload
 * is then freed), and that property is returned.  Null if the Script, the
 * object or the name is null.
 */
TM_API Property *tm_add_property(Script *script, ScriptObject *object, const char *name, Value value);

/*
 * The same on the global object.  This is how a host registers a host
 * function: a Value of type TM_HOST_FUNCTION whose payload.host is the function.
 */
TM_API Property *tm_add_global_property(Script *script, const char *name, Value value);

/*
 * Replaces the property's value, releasing the old one (unless NotOwned).
 * A String is copied (the host keeps its text); an Object gains one count,
 * except a declared function, which is stored NotOwned.  Nothing happens for
 * null pointers or a ReadOnly or Internal property.
 */
TM_API void tm_set_property_data(Script *script, Property *property, Value value);

/*
 * A copy of the property's Value; String and Object payloads are shared, not
 * copied (the host must not free them).  A null property gives a null Value.
 */
TM_API Value tm_get_property_data(Property *property);

/* ORs `flags` into the property's flags (bits are never cleared). Returns the property. */
TM_API Property *tm_set_property_flag(Property *property, int flags);

/* The property's flags; 0 for null. */
TM_API int tm_get_property_flags(Property *property);

/*
 * Deletes the object's own property `name`: 1 when it is gone or was never
 * there, 0 when it is DontDelete (it stays) or an argument is null.
 */
TM_API int tm_delete_property(Script *script, ScriptObject *object, const char *name);

/* The same on the global object. */
TM_API int tm_delete_global_property(Script *script, const char *name);

/* A new plain object (count 0, the host's reference); null for a null Script. */
TM_API ScriptObject *tm_construct_object(Script *script);

/* A new empty array (count 0, the host's reference); null for a null Script. */
TM_API ScriptObject *tm_construct_array(Script *script);

/*
 * Stores `value` as element `index` of the array, extending its "length".  A
 * String is copied (the host keeps its text); an Object gains one count,
 * except a declared function, which is stored NotOwned.  Nothing happens for
 * a null Script or array, a negative index, or an object that is not an array.
 */
TM_API void tm_set_array_elem(Script *script, ScriptObject *array, Value value, int index);

/*
 * A raw object with no prototype and no properties (a recycled one has class
 * TM_CLASS_NONE, a new one TM_CLASS_OBJECT); the host's to free.  Null for a
 * null Script.
 */
TM_API ScriptObject *tm_alloc_object(Script *script);

/* A raw unlinked property (flags 0, empty name, undefined value); null for a null Script. */
TM_API Property *tm_alloc_property(Script *script);

/*
 * Drops one count of the object; at zero its properties are released and it
 * is recycled.  Nothing for null arguments.
 */
TM_API void tm_free_object(Script *script, ScriptObject *object);

/* Releases an unlinked property's value and name by its flags and recycles it. */
TM_API void tm_free_property(Script *script, Property *property);

#ifdef __cplusplus
}
#endif

#endif /* TAMSEL_H */

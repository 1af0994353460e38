// Names read over and over in a loop while what they stand for changes under
// them: a var made by eval in a block that already has bindings and in one
// that has none yet, a deleted binding, a var made in the function's scope
// over a global, a var made in a block and read by a function that only
// returns, a with scope, a caller's binding read by the function it calls,
// and a callee's own binding of a name its caller reads.
var g = "global g";
function made_in_block() {
    var x = "function x";
    var code = ["", "var x = 'block x';", ""];
    var i;
    var seen = "";
    for (i = 0; i < 3; i++) {
        var here = i;
        seen = seen + x + ", ";
        eval(code[i]);
        seen = seen + x + "; ";
    }
    for (i = 0; i < 3; i++) {
        seen = seen + x + ", ";
        eval(code[i]);
        seen = seen + x + "; ";
    }
    return seen + x;
}
function deleted() {
    var code = ["", "delete d;", ""];
    var i;
    var seen = "";
    for (i = 0; i < 3; i++) {
        eval("var d = i;");
        seen = seen + typeof d + ", ";
        eval(code[i]);
        seen = seen + typeof d + "; ";
    }
    return seen;
}
function made_in_function() {
    var seen = g + ", ";
    var i;
    eval("var g = 'function g';");
    for (i = 0; i < 2; i++) {
        seen = seen + g + "; ";
    }
    return seen;
}
function scaled(v) {
    return v * factor;
}
function read_by_a_pure_return() {
    var factor = 2;
    var code = ["", "var factor = 3;", ""];
    var i;
    var seen = "";
    for (i = 0; i < 3; i++) {
        var here = i;
        seen = seen + scaled(i) + ", ";
        eval(code[i]);
        seen = seen + scaled(i) + "; ";
    }
    return seen;
}
function with_scope() {
    var o = {w: "member w"};
    var w = "var w";
    var i;
    var seen = "";
    for (i = 0; i < 2; i++) {
        seen = seen + w + ", ";
        with (o) {
            seen = seen + w + ", ";
        }
        seen = seen + w + "; ";
    }
    return seen;
}
function caller_sees() {
    var i;
    var seen = "";
    for (i = 0; i < 3; i++) {
        seen = seen + callee_reads() + " ";
    }
    return seen;
}
function callee_reads() {
    return i;
}
function shadowed() {
    var i;
    var seen = "";
    for (i = 0; i < 3; i++) {
        seen = seen + i + "/" + own_i(10 + i) + "/" + i + " ";
    }
    return seen;
}
function own_i(i) {
    i = i + 100;
    return i;
}
print(made_in_block() + "\n");
print(deleted() + "\n");
print(made_in_function() + "\n");
print(read_by_a_pure_return() + "\n");
print(with_scope() + "\n");
print(caller_sees() + "\n");
print(shadowed() + "\n");

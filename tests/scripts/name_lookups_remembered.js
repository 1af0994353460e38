// Name lookups remembered where they were found, passing over scopes whose
// name filters rule the name out: a scope that gains the name, a reused
// block that held it for another function, and nested calls in between.
var out = "";
var shared = "global";
var count = 0;
function first(shared) {
    return shared;
}
function second(other) {
    return shared + "/" + other;
}
function counter() {
    count++;
    return count;
}
var i;
for (i = 0; i < 3; i++) {
    out = out + first("param" + i) + " " + second(i) + " ";
}
print(out + "\n");
out = "";
function gains() {
    var before = shared;
    eval("var shared = 'local';");
    return before + "/" + shared;
}
out = gains() + " " + gains() + " " + shared + " ";
print(out + "\n");
out = "";
function Node(v) {
    this.v = v;
    this.n = counter();
}
Node.prototype.show = function () {
    var inner = new Node(this.v + 1);
    return this.v + ":" + this.n + ">" + inner.v + ":" + inner.n;
};
var a = new Node(10);
var b = new Node(20);
for (i = 0; i < 2; i++) {
    out = out + a.show() + " " + b.show() + " ";
}
print(out + "\n");
// Names found in the block of the call running now, made since the name was
// last found: recursion alternating between depths, a name of a global whose
// filter bit the block's own names share, a parameter hidden by a variable
// of an inner block, repeated parameter names and a with scope.
function walk(n, acc) {
    if (n == 0) {
        return acc;
    }
    return walk(n - 1, acc + n) + "," + n;
}
var value2 = "global value2";
function alike(value1) {
    return value1 + "/" + value2;
}
function hidden(p) {
    var seen = p;
    if (p > 0) {
        var p = p * 10;
        seen = seen + "/" + p;
    }
    return seen + "/" + p;
}
function twice(a, a) {
    return a;
}
var holder = {value1: "held", w: 3};
function within(value1) {
    var r = "";
    with (holder) {
        r = value1 + "/" + value2 + "/" + w;
    }
    return r + "/" + value1;
}
out = walk(4, "") + " " + alike("own") + " " + alike(1) + " " + hidden(2) + " " + hidden(0) + " ";
out = out + twice(1, 2) + " " + twice(5) + " " + within("param") + " " + walk(1, "x");
print(out + "\n");
// The same reads from inside callers whose blocks bind a name with the same
// filter bit, or the very name (a call sees its caller's bindings).
function viaAlike(value3) {
    return alike("via " + value3);
}
function shadowing(value2) {
    return alike("under") + " " + viaAlike(value2);
}
out = "";
for (i = 0; i < 2; i++) {
    out = out + viaAlike(i) + " " + shadowing("caller's " + i) + " " + alike(i) + " ";
}
print(out + "\n");

// A call whose body names neither `this` nor `Global` runs without its
// activation until something could see it: text compiled while it runs
// (an eval under another name, Function) sees what it would have seen.
var e = eval;
var marker = "global";

// `this` and Global, read by an eval in a method that names neither.
var o = {tag: "o", marker: "member"};
o.peek = function (a) { e("r = this.tag + ':' + Global.marker + ':' + a;"); return r; };
print(o.peek(1) + "\n");

// The innermost call's activation answers, not its caller's.
function outer(a) { var got = o.peek(a + 1); e("t = typeof this.peek;"); return got + "/" + t; }
print(outer(5) + "\n");

// A var an eval declares goes into the block of the call, not the activation
// nor the global object.
function declares() { e("var local = 7;"); return local + 1; }
print(declares() + " " + typeof local + "\n");

// The activation passed on as `this` (by an eval that calls `this`) holds
// the arguments object, made then.
function lister() { var names = ""; for (var k in this) names = names + k + ";"; return names + this.arguments.length; }
function passOn(a, b) { a = a * 3; e("r = this();"); return r; }
print(passOn.call(lister, 2, 3) + "\n");

// A body that reads `this` binds it in its block: reads, an eval, a with
// whose object has a member named "this", and the activation passed on by
// calling `this`.
var w = {tag: "w"};
w["this"] = {tag: "member"};
o.reads = function (a) { var mine = this.tag; e("r = this.tag;"); var inner = ""; with (w) { inner = this.tag; } return mine + r + inner + a; };
print(o.reads(2) + "\n");
function callsThis(a, b) { var t = this.marker; return t + ":" + this(); }
print(callsThis.call(lister, 1, 2) + "\n");

// Function compiles while a call without its activation runs.
function compiles(x) { var f = Function("y", "var t = typeof arguments; return y + t;"); return f(x); }
print(compiles(4) + "\n");

// The receiver and the function itself dropped while the call runs: the
// call still holds them until it returns.
var holder = {n: 3};
holder.run = function (k) { holder = null; var made = {k: k}; var t = [k, k + 1, made]; return made.k + t.length; };
print(holder.run(10) + " " + holder + "\n");
var self = function (k) { self = null; var s = 0; for (var i = 0; i < k; i++) { var a = [i, i]; s = s + a.length; } return s; };
print(self(50) + " " + self + "\n");

// Many calls after, reusing what the ones before released.
function leaf(n) { if (n < 2) { return n; } return leaf(n - 1) + leaf(n - 2); }
print(leaf(15) + "\n");

// An error out of such a call ends the run with its message.
var failing = function (n) { var t = {n: n}; return missing(t); };
print(failing(1));

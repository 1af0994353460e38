// An activation passed on as `this` and kept: later calls, which reuse the
// records of activations that went, never touch it, and it keeps what was
// stored in it.
var kept;
function grab() { kept = this; return 0; }
function escape(a) { a = a * 2; return this(); }
escape.call(grab, 21);
kept.extra = "x";
function churn(n, s) { return n + s.length; }
var i, total = 0;
for (i = 0; i < 200; i++) total = total + churn(i, "ab");
var names = "";
for (var k in kept) names = names + k + ";";
print(names + " " + kept.arguments[0] + " " + kept.arguments.length + " " + kept.extra + " " + total + "\n");
kept = null;
for (i = 0; i < 200; i++) total = total + churn(i, "abc");
print(total + "\n");

// Calls, returns and the arguments object: parameters are bound to the
// argument slots by reference, missing ones read as null, and `this` is the
// object the function was reached through.
function pair(a, b) { return a + ":" + b; }
print(pair(1) + " " + pair(1, 2, 3) + "\n");
function count() { return arguments.length; }
print(count() + " " + count(1, "two", null) + "\n");
function linked(a) { a = "set through a"; var first = arguments[0]; arguments[0] = "set through arguments"; return first + " / " + a; }
print(linked("x") + "\n");
function keepArguments() { return arguments; }
var kept = keepArguments("p", "q");
print(kept[0] + kept[1] + kept.length + "\n");
function callee() { return typeof arguments.callee; }
print(callee() + "\n");
var o = {name: "o", who: function () { return this.name; }};
print(o.who() + "\n");
function globalThis() { return this == Global; }
print(globalThis() + "\n");
function viaLocal() { var f = function () { return this == Global; }; return f(); }
print(viaLocal() + "\n");
function fact(n) { if (n <= 1) return 1; return n * fact(n - 1); }
print(fact(12) + "\n");
function fib(n) { if (n < 2) return n; return fib(n - 1) + fib(n - 2); }
print(fib(15) + "\n");
function noValue() { return; }
print(noValue() + " " + typeof noValue() + "\n");
function makePoint(x, y) { return {x: x, y: y}; }
var p = makePoint(3, 4);
print(p.x * p.y + "\n");
function swallow(x) { switch (x) { case 1: return 10; } }
var y = swallow(1) + 1;
print(y + " " + typeof swallow + "\n");
function nested(x) { while (true) { switch (x) { case 2: for (var i = 0; i < 3; i++) { if (i == 1) return i * 100; } } } }
print(nested(2) + 1 + "\n");
print(Math.max.apply(null, [4, 9, 2]) + " " + Math.sqrt.length + " " + Math.sqrt.call(null, 16) + "\n");
function slice() { return Array.prototype.slice.call(arguments, 1).length; }
print(slice(1, 2, 3) + "\n");
function sum() { var t = 0; for (var i = 0; i < arguments.length; i++) t += arguments[i]; return t; }
print(sum.apply(null, [1, 2, 3]) + " " + sum.call(null, 4, 5) + "\n");
var text = "abc";
print(text.length + " " + text.charAt(1) + "\n");
var sole;
function dropsReceiver() { sole = null; var filler = {x: "filler"}; return this.x; }
for (var n = 0; n < 2; n++) { sole = {x: "receiver kept", m: dropsReceiver}; }
print(sole.m() + "\n");
missing();
print("not reached\n");

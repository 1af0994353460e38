// Names resolve innermost scope first; reading an unknown name creates it
// as null in the innermost scope; blocks, for loops and function bodies
// have scopes of their own.
var g = "global";
print(typeof never_set); print(" "); print(never_set); print("\n");
function shadow() { var g = "local"; return g; }
print(shadow() + " " + g + "\n");
function touch() { g = "changed"; }
touch();
print(g + "\n");
function fresh() { unknown_inside = 1; return unknown_inside; }
print(fresh() + " " + unknown_inside + "\n");
{ var inner = "block"; print(inner + "\n"); }
print(inner + "\n");
for (var i = 0; i < 2; i++) { }
print(i + "\n");
function later() { return "declared below its use"; }
print(early() + "\n");
function early() { return later(); }
var obj = {};
print(obj.missing + "\n");
for (var k in obj) print("listed " + k + "\n");
var proto = {shared: 1};
function Maker() {}
Maker.prototype = proto;
var made = new Maker();
print(made.shared + " ");
proto.shared = 2;
print(made.shared + "\n");
function arrayLength() { var a = [1, 2, 3, 4, 5]; a.length = 2; var length = 7; return a.length + ":" + a[2] + ":" + a[1]; }
print(arrayLength() + "\n");
var b = [1, 2, 3];
b[7] = "x";
print(b.length + "\n");
var c = [];
c[2147483647] = 1;
print(c.length + "\n");
function locals() { var v = 1; return delete v; }
print(locals() + " " + delete g + " " + g + "\n");
var x;
x = 1.5;
b.length = x;
print("not reached\n");

// new: the object gets the constructor's "prototype" as its prototype,
// `this` inside the constructor is the new object, and what the
// constructor returns is ignored.
function Point(x, y) { this.x = x; this.y = y; return 99; }
Point.prototype.norm1 = function () { return this.x + this.y; };
var p = new Point(2, 5);
print(p.x + " " + p.y + " " + p.norm1() + "\n");
var q = new Point(1, 1);
print(q.norm1() + " " + p.norm1() + "\n");
var saved;
function Keeper(v) { var self = this; self.v = v; saved = self; }
var k = new Keeper("kept");
k = null;
print(saved.v + "\n");
function Base() {}
Base.prototype.kind = "base";
var shared = Base.prototype;
Base.prototype = null;
var b = {};
print(shared.kind + "\n");
function Chain() {}
Chain.prototype = {depth: 1};
var c1 = new Chain();
Chain.prototype = {depth: 2};
var c2 = new Chain();
print(c1.depth + " " + c2.depth + "\n");
var list = [];
for (var i = 0; i < 3; i++) { list[i] = new Point(i, i); }
print(list[0].norm1() + list[1].norm1() + list[2].norm1() + "\n");
var arr = new Array(1, 2, 3);
var obj = new Object();
var wrapped = new String("abc");
print(arr.length + " " + typeof obj + " " + wrapped.length + "\n");
function Args() { this.n = arguments.length; this.first = arguments[0]; }
var a = new Args("one", "two");
print(a.n + " " + a.first + "\n");
function Recursive(n) { if (n > 0) this.next = new Recursive(n - 1); this.n = n; }
var r = new Recursive(3);
print(r.next.next.next.n + " " + r.next.n + "\n");
var notConstructor = 5;
var bad = new notConstructor();
print("not reached\n");

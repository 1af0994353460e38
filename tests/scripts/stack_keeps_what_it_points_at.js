// Values waiting on the operand stack keep what they point at while later
// operands run code that drops every other reference: the object, the
// property record of an assignment target, and a method's receiver.  Run
// whole and in slices (the slices' ends must not reclaim anything either).
var o, r, other = {};
function mk() { o = {v: "kept"}; }
function drop() { o = 0; return 1; }
function churn() { var junk = []; for (var i = 0; i < 300; i++) junk.push({i: i}); return 1; }

mk(); r = [o, drop(), churn()];
print("array literal: " + r[0].v + "\n");
mk(); r = {a: o, b: drop(), c: churn()};
print("object literal: " + r.a.v + "\n");
function first(a, b, c) { return a.v; }
mk(); print("arguments: " + first(o, drop(), churn()) + "\n");
mk(); print("operands: " + (o.v + drop() + churn()) + "\n");

// The target of an assignment is deleted by the right side: the value goes
// to a property made anew, nothing else is written.
var t = {x: 1}, keep = {};
function dropX() { delete t.x; keep.a = "A"; keep.b = "B"; keep.c = "C"; churn(); return 5; }
t.x = dropX();
var names = 0;
for (var k in keep) names++;
print("assignment: " + t.x + " keep " + keep.a + keep.b + keep.c + " " + names + "\n");
// A compound assignment reads its target after the right side has run.
function dropY() { delete t.y; churn(); return 2; }
t.y = 1;
t.y += dropY();
print("compound: " + t.y + "\n");
var list = [1, 2, 3];
function emptyList() { list.length = 0; churn(); return "z"; }
list[2] = emptyList();
print("element: " + list.length + " " + list[2] + "\n");

// The receiver of a method call is dropped by its own arguments.
function evil() { print("evil called\n"); return 0; }
function m(a) { return "m on " + this.name; }
o = {name: "o", m: m};
print("method: " + o.m(o = 0, other.a = evil, other.b = evil, other.c = evil, churn()) + "\n");
o = {name: "o2", m: m};
function dropO() { o = 0; churn(); return 1; }
print("method again: " + o.m(dropO()) + "\n");

// A running function drops the last reference to itself.
var self = function() { self = 0; churn(); return "body finished"; };
print("self: " + self() + "\n");

// A sort comparator drops the array being sorted; a constructor makes and drops garbage.
var data = [{n: 3}, {n: 1}, {n: 2}];
function cmp(a, b) { data = 0; churn(); return a.n - b.n; }
data.sort(cmp);
print("sorted: " + data + "\n");
function Maker() { for (var i = 0; i < 2000; i++) { var g = {i: i, next: {i: i}}; } this.ok = "made"; }
var made = new Maker();
print("constructed: " + made.ok + "\n");
print("done\n");

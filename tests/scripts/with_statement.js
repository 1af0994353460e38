// with: the statement sees copies of the object's members (own and
// inherited, nearer ones winning) as they were at entry; assignments change
// the copies only.
var o = {x: 1, label: "text"};
with (o) {
    print(x + " " + label + "\n");
    x = 5;
    label = "changed";
    print(x + " " + label + "\n");
}
print(o.x + " " + o.label + "\n");
function Shape() {}
Shape.prototype.sides = 0;
Shape.prototype.name = "shape";
var sq = new Shape();
sq.sides = 4;
with (sq) print(name + " " + sides + "\n");
with (Math) print(floor(PI * 100) + "\n");
with ("abc") print(length + "\n");
with (null) print("null gives an empty scope\n");
var holder = {inner: {deep: "deep value"}};
var keep;
with (holder) keep = inner;
holder = null;
print(keep.deep + "\n");
var member = {s: "copied"};
with (member) { delete member.s; member = null; print(s + "\n"); }
function inFunction(obj) { with (obj) { return a + b; } }
print(inFunction({a: 2, b: 3}) + "\n");
var depth = 0;
for (var i = 0; i < 3; i++) { with ({i: 10}) { depth += i; } }
print(depth + "\n");

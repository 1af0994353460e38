// The engine's short paths (two Numbers, a Boolean condition, a plain store,
// a Number increment, a member found where it was last found) must give
// what the general rules give at their edges.
var out = "";
function show(label, v) {
    out = out + label + "=" + v + " ";
}

// Operators: Numbers, then the other types beside them.
var n = 7;
var t = "7";
var z = null;
show("add", n + 1);
show("addText", n + t);
show("sub", t - 2);
show("mul", n * 0.5);
show("lt", n < 8);
show("ltText", "10" < "9");
show("ltMixed", "10" < 9);
show("gtNaN", (0 / 0) > 1);
show("leNaN", (0 / 0) <= 1);
show("geNull", z >= 0);
show("eq", n == t);
show("seq", n === 7);
show("mod", -7 % 3);
print(out + "\n");
out = "";

// Conditions that are not Booleans.
var conditions = [0, 1, "", "x", null, 0 / 0, -0, [], 2 > 1];
var i;
for (i = 0; i < conditions.length; i++) {
    if (conditions[i]) {
        out = out + "T";
    } else {
        out = out + "F";
    }
}
var k = 3;
while (k) {
    k--;
}
show("k", k);
print(out + "\n");
out = "";

// Stores: over texts and objects, into read-only and array records.
var v = "text";
v = 5;
show("overText", v);
var o = {a: 1};
var keep = o;
o = 2;
show("overObject", o + "/" + keep.a);
function readOnly(x) {
    arguments = 5;
    arguments++;
    return typeof arguments;
}
show("readOnly", readOnly(1));
function two(p, q) {
    return 0;
}
two.length = 7;
two.length++;
show("readOnlyMember", two.length);
var a = [1, 2];
a[5] = 6;
show("grown", a.length);
a.length = 1;
show("shrunk", a.length + "/" + a[1]);
var r = (v = 9);
show("chained", r + "/" + v);

// Increments: texts, null, Booleans, members and elements.
var s = "41";
s++;
show("textInc", s + "/" + typeof s);
var u = null;
u--;
show("nullDec", u);
var b = true;
var before = b++;
show("boolInc", before + "/" + b);
o = {count: 1};
show("memberPre", ++o.count);
show("memberPost", o.count--);
show("member", o.count);
var e = [10];
e[0]++;
show("element", e[0] + "/" + e.length);
print(out + "\n");
out = "";

// Member reads over three objects in turn, and after a member changes kind.
function Point(x) {
    this.x = x;
}
var points = [new Point(1), new Point(2), new Point(3)];
var sum = 0;
var round;
for (round = 0; round < 3; round++) {
    for (i = 0; i < points.length; i++) {
        sum = sum + points[i].x;
    }
    points[1].x = "2";
}
show("sum", sum);
print(out + "\n");

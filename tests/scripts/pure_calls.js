// Functions that only return an expression of their parameters and Number
// literals, called with Numbers and with everything else.
function mean(a, b) {
    return (a + b) / 2;
}
function poly(x) {
    return ((3 * x - 2) * x + 1) % 7;
}
function bits(a, b) {
    return ((a & b) | (a ^ 5)) + (a << 3) + (b >> 1) + (-a >>> 28);
}
function compare(a, b) {
    return a < b;
}
function same(a, b) {
    return a == b;
}
function answer() {
    return 42;
}
function first(a, b) {
    return a;
}
function deep(a) {
    return a + (a + (a + (a + (a + (a + (a + (a + (a + (a + (a + (a + (a + (a + (a + (a + (a + 1))))))))))))))));
}
var x = 10;
function outer(y) {
    return x + y;
}
print(mean(3, 4) + " " + mean(-1.5, 0.25) + " " + mean(1e308, 1e308) + "\n");
print(poly(5) + " " + poly(-3) + " " + poly(0.5) + "\n");
print(bits(12, 10) + " " + bits(-7, 3) + " " + bits(2147483647, -1) + "\n");
print(compare(1, 2) + " " + compare(2, 1) + " " + compare(NaN, 1) + " " + same(0, -0) + "\n");
print(answer() + " " + first(7) + " " + first(8, 9) + " " + deep(1) + " " + outer(5) + "\n");
// Not Numbers: the calls are made.
print(mean("3", 4) + " " + mean(null, 4) + " " + mean(true, 1) + " " + mean(3) + "\n");
var o = {};
o.valueOf = function () { return 6; };
print(mean(o, 2) + " " + compare("b", "a") + " " + same("1", 1) + " " + first("text") + "\n");
// More arguments than parameters, and calls in a loop.
print(mean(1, 2, 3) + "\n");
var total = 0;
var i;
for (i = 0; i < 1000; i++) {
    total = total + poly(i) + mean(i, total % 13);
}
print("total " + total + "\n");
// Members of the parameters and of this: own members are read; a read that
// would make a member (a shadow of an inherited one, or a fresh null) makes
// the call, and the member is made.
function Vec(x, y) {
    this.x = x;
    this.y = y;
}
Vec.prototype.dot = function (o) {
    return this.x * o.x + this.y * o.y;
};
Vec.prototype.z = 5;
function depth(v) {
    return v.z * 2;
}
function size(v) {
    return v.w + 1;
}
var v = new Vec(2, 3);
var w = new Vec(4, 5);
print(v.dot(w) + " " + w.dot(v) + "\n");
var keys = "";
var key;
for (key in v) {
    keys = keys + key + " ";
}
print("before: " + keys + "\n");
print(depth(v) + " " + size(v) + "\n");
keys = "";
for (key in v) {
    keys = keys + key + " ";
}
print("after: " + keys + "\n");
v.x = "7";
print(v.dot(w) + " " + w.dot(v) + "\n");
// Branches, choices, logic and texts compared.
function byScore(x, y) {
    if (x.score != y.score) {
        return x.score - y.score;
    }
    return x.id - y.id;
}
function byName(x, y) {
    if (x.name < y.name) {
        return -1;
    } else if (x.name > y.name) {
        return 1;
    }
    return x.name == y.name ? 0 : 99;
}
function sign(n) {
    return n > 0 ? 1 : (n < 0 ? -1 : 0);
}
function either(a, b) {
    return (a > 3 || b) && !(a == 7);
}
function maybe(a) {
    if (a) {
        return -a;
    }
}
function label(a) {
    return a > 0 ? "positive" : "not";
}
var r1 = {score: 3, id: 1, name: "pear"};
var r2 = {score: 3, id: 2, name: "apple"};
var r3 = {score: 1, id: 3, name: "pear"};
print(byScore(r1, r2) + " " + byScore(r1, r3) + " " + byName(r1, r2) + " " + byName(r2, r1) + " " + byName(r1, r3) + "\n");
print(sign(5) + " " + sign(-2) + " " + sign(0) + " " + sign(NaN) + " " + sign("8") + "\n");
print(either(5, 0) + " " + either(1, "") + " " + either(1, "x") + " " + either(7, 1) + " " + either(2, r1) + "\n");
print(maybe(4) + " " + maybe(0) + " " + maybe("") + " " + label(3) + " " + label(-3) + "\n");
r3.name = 12;
print(byName(r1, r3) + " " + byName(r3, r3) + "\n");
var recs = [r1, r2, r3, {score: 2, id: 4, name: "fig"}, {score: 3, id: 0, name: "kiwi"}];
recs.sort(byScore);
var ids = "";
for (i = 0; i < recs.length; i++) {
    ids = ids + recs[i].id + " ";
}
print("sorted " + ids + "\n");
// Names the caller's scopes bind, and answers that are texts and objects.
var LIMIT = 10;
function capped(n) {
    return n > LIMIT ? LIMIT : n;
}
function unbound(n) {
    return n + nowhere;
}
function pickOne(a, b, first) {
    return first ? a : b;
}
function nameOf(o) {
    return o.name;
}
function scoped(k) {
    var LIMIT = 3;
    return capped(k);
}
print(capped(4) + " " + capped(40) + " " + scoped(5) + " " + scoped(2) + "\n");
print(unbound(1) + " " + typeof nowhere + "\n");
var chosen = pickOne(r1, r2, true);
chosen.mark = 1;
print(r1.mark + " " + pickOne("left", "right", false) + " " + nameOf(r2) + " " + nameOf(r1).length + "\n");
var texts = "";
for (i = 0; i < 3; i++) {
    texts = texts + pickOne("a" + i, "b", i != 1);
}
print(texts + "\n");
// Literals of every kind, and operators on values they convert without
// running script code; an Object met by an operator that would convert it
// makes the call.
function isNone(v) {
    return v == null;
}
function describe(v) {
    return v === true ? "yes" : (v === false ? "no" : "other");
}
function loose(a, b) {
    return (a == b) + " " + (a < b) + " " + (a - b) + " " + (a | b) + " " + -a;
}
function strict(a, b) {
    return a === b || a !== a;
}
print(isNone(null) + " " + isNone(undefined) + " " + isNone(0) + " " + isNone(r1) + " " + isNone("") + "\n");
print(describe(true) + " " + describe(false) + " " + describe(1) + "\n");
print(loose("3", 3) + " / " + loose(true, 2) + " / " + loose(null, 0) + " / " + loose("x", "y") + "\n");
print(loose(o, 6) + " / " + loose(r1, r1) + " / " + strict(r1, r1) + " " + strict(NaN, 1) + " " + strict("a", "a") + "\n");
// Members of parameters compared and branched on, with Texts, null, missing
// arguments and members a read would make; a branch into a block.
function order(p, q) {
    if (p.k < q.k) {
        return -1;
    }
    if (p.k != q.k) {
        { return p.k > q.k ? 1 : 0; }
    }
    return p.n - q.n;
}
var rows = [{k: "b", n: 1}, {k: "a", n: 2}, {k: "b", n: 0}, {k: null, n: 3}, {k: 2, n: 4}];
print(order(rows[0], rows[1]) + " " + order(rows[1], rows[0]) + " " + order(rows[0], rows[2]) + " " +
      order(rows[3], rows[4]) + " " + order(rows[4], rows[3]) + "\n");
print(order(rows[0]) + " " + order(rows[0], {n: 5}) + "\n");
rows.sort(order);
keys = "";
for (i = 0; i < rows.length; i++) {
    keys = keys + rows[i].k + rows[i].n + " ";
}
print(keys + "\n");
// One operator on two parameters: two Numbers are worked out at once,
// anything else (a Text, null, a Boolean, a remainder of negatives) as before.
function down(x, y) {
    return y - x;
}
function rest(x, y) {
    return x % y;
}
function before(x, y) {
    return x > y;
}
var mixed = [3, "10", 7, null, -4, "x", 2.5, true, 8];
mixed.sort(down);
var negatives = [-7, 3, 5, -2, 9, 4];
negatives.sort(rest);
var words = ["pear", "fig", "apple", 10, "kiwi", 9];
words.sort(before);
print(mixed + " / " + negatives + " / " + words + " / " + down(1, 3) + " " + rest(-7, 2) + " " + before("b", "a") + "\n");

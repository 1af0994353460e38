// Function expressions whose first statement reads a name (or `this`) are
// entered as any other: their parameters, `this`, their own vars, a name
// read first, and more arguments than parameters.
var counter = {n: 0, step: 2};
counter.bump = function () {
    this.n = this.n + this.step;
    return this.n;
};
counter.scaled = function (k, extra) {
    total = k * this.step;
    var local = total + (extra == null ? 0 : extra);
    return local;
};
var total = 0;
var first = function (a) {
    total = total + a;
    return total;
};
var i, sum = 0;
for (i = 0; i < 20; i++) sum = sum + counter.bump() + counter.scaled(i) + first(i);
print(sum + " " + counter.n + " " + total + "\n");
// More arguments than parameters, and none at all.
print(counter.scaled(3, 4, 5) + " " + first() + " " + first(1, 2) + "\n");
// A read first that makes the name, and a call that returns at once.
var makes = function (v) {
    fresh = v;
    return fresh;
};
print(makes(9) + " " + fresh + "\n");
var answer = function () {
    return counter.n * 2;
};
print(answer() + "\n");

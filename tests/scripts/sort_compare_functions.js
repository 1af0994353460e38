// Compare functions that only subtract one parameter from the other, over
// plain numbers and over every kind of value beside them.
function ascending(x, y) {
    return x - y;
}
function descending(a, b) {
    return b - a;
}
function show(label, a) {
    print(label + ": " + a.join(",") + "\n");
}
var numbers = [5, -3, 9.5, 1e300, -1e300, 0, 7, Infinity, -Infinity, 2, 2, 0.25, -0.5];
var a = numbers.slice(0);
a.sort(ascending);
show("ascending", a);
a = numbers.slice(0);
a.sort(descending);
show("descending", a);
a = numbers.slice(0);
a.sort(function (p, q) { return q - p; });
show("expression", a);
a = numbers.slice(0);
a.qsort(ascending);
show("qsort", a);
// NaN and the infinities make differences that are not whole numbers.
a = [3, NaN, 1, Infinity, 2, Infinity, NaN, -Infinity, 0];
a.sort(ascending);
show("not numbers", a);
// Texts, null, Booleans, missing elements and objects go through the call.
var o = {};
o.valueOf = function () { return 4; };
a = ["10", 3, null, true, "2", o, false, 8];
a[12] = 1;
a.sort(ascending);
show("mixed", a);
print("length " + a.length + "\n");
// A function that does a little more is not subtracting only.
function counted(x, y) {
    calls++;
    return x - y;
}
var calls = 0;
a = [4, 3, 2, 1];
a.sort(counted);
show("counted", a);
print("calls " + calls + "\n");

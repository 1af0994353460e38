// A call's block starts with the function's own name and its parameters,
// and blocks are reused from call to call: nothing one call bound, added or
// deleted may show in the next, whatever function it is.
var out = "";
function pair(a, b) {
    out += a + "/" + b + " ";
    a = "changed";
    var extra = b;
    return a;
}
function other(c, d) {
    out += c + "/" + d + "/" + typeof a + "/" + typeof extra + "/" + typeof pair + " ";
}
var kept = pair(1, 2);
pair(3);
other(4, 5);
other();
pair("x", "y");
print(out + kept + "\n");

out = "";
function drop(p, q) {
    delete p;
    out += typeof p + "," + q + " ";
}
drop(1, 2);
drop(3, 4);
pair(5, 6);
print(out + "\n");

function fib(n) {
    if (n < 2) {
        return n;
    }
    return fib(n - 1) + fib(n - 2);
}
print(fib(15) + "\n");

function count(k) {
    if (k > 0) {
        return count(k - 1) + arguments.length;
    }
    return 0;
}
print(count(5) + "\n");

var f = function (s, t) {
    return s + t + typeof f;
};
var g = function named(u, v) {
    return u * v + typeof named;
};
print(f("a", "b") + " " + g(6, 7) + " " + f(1, 2) + " " + g(2) + "\n");

function many(a1, a2, a3, a4, a5, a6, a7, a8, a9) {
    return a1 + a9 + typeof a5;
}
function eight(b1, b2, b3, b4, b5, b6, b7) {
    return b1 + b7;
}
print(many(1, 2, 3, 4, 5, 6, 7, 8, 9) + " " + eight(1, 2, 3, 4, 5, 6, 7) + " " + eight(1) + "\n");

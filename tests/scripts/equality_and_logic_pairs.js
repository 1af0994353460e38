// ==, !=, === and !==, and && and || (which evaluate both operands), over
// every pair from a table of Numbers (zeros of both signs, NaN), Booleans,
// null, undefined, Objects (one of them twice) and texts, inside a function
// and at the top level: one row per left value, six marks per pair (1: true,
// 0: false).
var u;
var o = {};
var p = {};
var xs = [0, -0, 1, 0 / 0, true, false, null, u, o, o, p, "1", "", "a", [1]];

function marks(a, b) {
    return (a == b ? "1" : "0") + (a != b ? "1" : "0") + (a === b ? "1" : "0") + (a !== b ? "1" : "0") +
           (a && b ? "1" : "0") + (a || b ? "1" : "0") + " ";
}

function table() {
    var i, j, out = "";
    for (i = 0; i < xs.length; i++) {
        for (j = 0; j < xs.length; j++) {
            out = out + marks(xs[i], xs[j]);
        }
        out = out + "\n";
    }
    return out;
}

print(table());
var top = "", i, j;
for (i = 0; i < xs.length; i++) {
    for (j = 0; j < xs.length; j++) {
        top = top + (xs[i] == xs[j] ? "1" : "0") + (xs[i] !== xs[j] ? "1" : "0");
    }
}
print(top + "\n");
print((o == o) + " " + (o != p) + " " + (null == u) + " " + (null === u) + " " + (true == 1) + " " + (false != 0) + "\n");
print((true && false) + " " + (true || false) + " " + (false || false) + " " + (true && true) + " " + (1 && "") + " " + (0 || o) + "\n");

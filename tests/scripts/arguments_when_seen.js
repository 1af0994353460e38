// A call whose body never names `arguments` gets its arguments object only
// when something can see it; what it sees is what it would have seen.
var e = eval;

// An eval under another name reads and writes the slots of the caller's parameters.
function viaEval(a, b) {
    a = a + 1;
    e("arguments[1] = 'changed';");
    e("n = arguments.length; first = arguments[0]; t = typeof arguments.callee;");
    return n + " " + first + " " + b + " " + t;
}
print(viaEval(1, "two") + "\n");

// Fewer arguments than parameters: the missing ones have no slot.
function missing(a, b, c) {
    e("r = arguments.length + ',' + arguments[2];");
    return r + "," + c;
}
print(missing(1) + "\n");

// The activation passed on as `this`: calling the function a method runs on.
function peek() {
    var names = "";
    for (var k in this) names = names + k + ";";
    this.arguments[0] = 5;
    return names + this.arguments.length + ":" + this.arguments[0];
}
function passOn(a) {
    a = 7;
    var seen = this();
    return seen + " a=" + a;
}
print(passOn.call(peek, 1) + "\n");

// Arguments from natives and strings: sort's comparator and apply.
function byLength(x, y) { return x.length - y.length; }
var words = ["ccc", "a", "bb"];
words.sort(byLength);
print(words.join(",") + "\n");
function joined(x, y, z) { return x + y + z; }
print(joined.apply(null, ["p", "q", "r"]) + " " + joined.call(null, "s", "t") + "\n");

// A function made at run time that drops its own last reference while it runs.
var dropper = Function("n", "dropper = null; return n * 2;");
print(dropper(21) + " " + dropper + "\n");

// Deep recursion without arguments objects, then with them.
function depth(n) { if (n == 0) { return 0; } return 1 + depth(n - 1); }
function depthSeen(n) { if (n == 0) { return arguments.length; } return 1 + depthSeen(n - 1); }
print(depth(500) + " " + depthSeen(500) + "\n");

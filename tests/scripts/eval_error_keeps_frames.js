// A syntax error inside a function body of an eval text must not leave
// compile frames or scopes behind: the caller still returns correctly.
function caller(n) {
    eval("function broken() { if (x { return 1; } }");
    Function("a", "function inner() { return ( ; }");
    return n * 2;
}
var r = caller(21);
print "returned " + r + "\n";
function again() { return "still fine"; }
print again() + "\n";

// eval and the Function constructor compile text while the script runs.
var x = 5;
eval("x = x + 1;");
print "assigned in the caller's scope: " + x + "\n";
eval("y = 2;");
print "new global: " + y + "\n";
print "eval of a number: " + eval(42) + "\n";
eval("1 + 2;");
print "a syntax error in eval lets the script go on\n";
function outer() { var local = 1; eval("local = 10;"); return local; }
print "eval inside a function: " + outer() + "\n";
var add = Function("a,b", "return a + b;");
var add2 = new Function("a,b", "return a + b;");
print "with and without new: " + add(2, 3) + " " + add2(2, 3) + "\n";
var three = new Function("a", "b", "c", "return a + b + c;");
print "three parameter texts: " + three(1, 2, 3) + "\n";
var trailing = Function("a,", "return a;");
print "a trailing comma ends the list: " + trailing(7) + "\n";
var none = Function("return 9;");
print "no parameters: " + none() + " " + typeof none + "\n";
var broken = Function("return (;");
print "a body that fails to compile still makes a " + typeof broken + "\n";
broken();
print "not reached\n";

// A blank after a comma makes the next piece an invalid name; the error stops the script.
var f = Function("a, b", "return a;");
print "not reached\n";

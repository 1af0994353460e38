// An object converts through the first of valueOf/toString that gives a
// primitive; Object.prototype.valueOf gives the object back, so toString decides.
var a = [1, 2];
print "array: " + a + "\n";
print "object: " + {} + "\n";
print "comparison: " + (a < 5) + " " + ([3, 4] == "3,4") + "\n";
var b = new Boolean(false);
print "wrapper arithmetic: " + (b + 1) + "\n";

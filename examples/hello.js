// The smallest script: print adds no line break of its own.
var who = "world";
print "hello, " + who + "\n";

// A parameter piece longer than 255 characters is refused as an invalid
// name (the message shows its first 255 characters), never copied whole.
var name = "p";
for (var i = 0; i < 9; i++) name = name + name;
var f = Function(name + ",b", "return b;");
print "not reached\n";

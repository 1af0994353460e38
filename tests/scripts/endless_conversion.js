// Converting an array nested a thousand deep to text recurses through the
// conversions and the Array methods; past the nesting limit the run ends.
var a = [0];
for (var i = 0; i < 1000; i++) a = [a];
print("start\n");
var s = "" + a;
print("not reached\n");

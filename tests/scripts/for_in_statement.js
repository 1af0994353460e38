// for-in lists own enumerable properties, newest first (an object literal's
// in source order), takes the k-th one afresh on every step, and leaves the
// variable null.
var o = {};
o.a = 1; o.b = 2; o.c = 3;
var names = "";
for (var k in o) names += k;
print(names + "\n");
names = "";
for (var k2 in {x: 1, y: 2, z: 3}) names += k2;
print(names + "\n");
function Proto() { this.own = 1; }
Proto.prototype.inherited = 2;
names = "";
for (var k3 in new Proto()) names += k3 + " ";
print(names + "\n");
var arr = ["p", "q"];
names = "";
for (var index in arr) names += index + "=" + arr[index] + " ";
print(names + "\n");
var grow = {first: 1};
var steps = 0;
for (var g in grow) { steps++; if (steps == 1) grow.added = 2; }
print(steps + "\n");
var seen = "";
for (var n in null) seen += "null ";
for (var u in undefined) seen += "undefined ";
print("[" + seen + "]\n");
var target = {};
for (target.key in {only: 1}) {}
print(target.key + "\n");
var v = "set";
for (v in {one: 1}) {}
print(v + "\n");
var globals = 0;
for (var gname in Global) if (gname.charAt(0) == "#") globals++;
print(globals + "\n");
var count = {};
count["toString"] = 1;
names = "";
for (var c in count) names += c;
print(names + " " + typeof Object.prototype.toString + "\n");
var text = "ab";
names = "";
for (var t in text) names += t + ",";
print(names + "\n");

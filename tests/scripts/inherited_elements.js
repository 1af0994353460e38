// Elements made by an index read or store: one that a prototype has is made
// own with a copy of the inherited value, any other starts as null; an
// increment or compound assignment works on what the read made.
Array.prototype[3] = "p";
Object.prototype[5] = 7;
var a = [];
var i;
for (i = 0; i < 8; i++) {
    a[i] = a[i];
}
print(a.join(",") + "\n");
var b = [];
b[3] += "x";
b[5]++;
b[70] = 1;
print(b.length + " " + b[3] + " " + b[5] + "\n");
var o = {};
o[3] = o[3];
o[5] = o[5];
for (i in o) {
    print(i + "=" + o[i] + ";");
}
print("\n");
// Far past the first elements, where the element table grows.
var big = [];
for (i = 0; i < 300; i++) {
    big[i * 2] = i;
}
print(big.length + " " + big[598] + " " + big[3] + " " + big[5] + " " + big[599] + "\n");
delete Array.prototype[3];
var e = [];
print(big[3] + " " + e[3] + "\n");

5;
// for-in over objects whose properties the body deletes or replaces.
var o = {a: 1, b: 2, c: 3, d: 4};
for (var k in o) { delete o[k]; o.e = {}; }
var a = [1, 2, 3];
for (k in a) { delete a[k]; a = [4]; }
for (k in o = {p: 1, q: 2}) o = 0;
x = {y: {z: 1}};
for (k in x.y) { delete x.y; x = 0; }
for (k in this) if (k == "o") delete o;

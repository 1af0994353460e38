25;
// Loops that make and drop objects, so records are reused quickly.
var a = [];
for (var i = 0; i < 40; i++) { var o = {x: i, y: [i]}; a[i % 4] = o; o = 0; }
var x = {};
while (i-- > 0) x = {p: x, q: [x]};
function main(n) { var k = []; for (var i = 0; i < n; i++) k.push({i: i}); return k; }
a = main(10);
do { a.pop(); } while (a.length);

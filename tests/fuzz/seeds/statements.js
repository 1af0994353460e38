var a = 1, b = [1, , 2], c = {x: 1, 'y': 2, 3: /r+e/gi};
function f(p, q) { var r = p + q * 2; if (r > 3) return r; else return -r; }
g = function named(n) { return n ? named(n - 1) : 0; };
for (var i = 0; i < 10; i++) { if (i == 5) continue; a += i; }
for (var k in c) print k;
for (;;) { break; }
while (a) { do { a--; } while (a > 2); break 1; }
switch (a) { case 1: b = 2; break; default: b = 3; case 2: b = 4; }
with (c) { x = typeof y; }
try { f(1, 2); } catch (e) { print e; } finally { exit; }
x = a ? b : c ? 1 : 0; y = a and b or not c; z = a !== b && a === c;
delete c.x
read(line)
o.m(1)[2].p = new C(3); q = new D; x <<= 1; x >>>= 2; x |= 3;

2;;
// Later elements of literals and argument lists drop the earlier ones.
var o = {x: 1};
var a = [o];
function f() { o = 0; a = 0; return 2; }
function g(p, q, s) { return [p, q, s]; }
var r = [o, f()];
o = {m: 1};
r = {p: o, q: a, s: f()};
o = {}; a = [1, 2];
r = g(o, a, f());
o = {x: {}};
r = g(o.x, (o = 0), [o, f()]);

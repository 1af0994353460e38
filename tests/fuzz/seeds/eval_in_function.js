6;
// eval inside functions replaces what the caller is working on.
var o = {x: 1};
function f() { var l = {x: 2}; eval("o = 0; l.x = {};"); return l; }
function g(p) { eval("p.x = f();"); return p; }
g({x: 0});
o = {x: 3};
o.x = eval("delete o.x; 4;");
o = {m: f};
o.m(eval("o = 0;"));

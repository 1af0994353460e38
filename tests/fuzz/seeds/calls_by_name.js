7;
// f, g and main are also called by name between slices: they keep, return
// and drop their arguments and what the run is working on.
var kept = [];
var o = {x: 1, m: function (v) { return this.x; }};
function f(p, q) { kept[kept.length] = p; o.x = q; return "text" + p; }
function g(p) { delete o.x; if (p) p.x = o; return p; }
function main() { var r = kept; kept = []; return r; }
for (var i = 0; i < 30; i++) {
    o.x = o.m(i);
    a = [o, f(i, {x: i}), g(o)];
    if (i % 10 == 9) o = {x: a, m: o.m};
}

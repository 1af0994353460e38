4;
// The arguments of a method call replace or delete its receiver.
var o = {m: function (v) { return this; }, x: 1};
o.m(o = 0);
o = {m: function (v, w) { this.x = v; return this; }};
o.m(o = {m: 0}, delete o.m);
var a = [function (v) { return a; }];
a[0](a = 0);
x = {y: {m: function () { return 1; }}};
x.y.m(delete x.y, x = 0);
function C(p) { this.p = p; o = 0; }
o = {};
o = new C(o);

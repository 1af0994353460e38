// Object and Function built-ins seen from scripts.
function show(label, value) { print label + ' => ' + value + '\n'; }
function three(a, b, c) { return this; }
function pair(a, b) { return a + '|' + b + '|' + typeof this; }
var o = new Object();
show('o.hasOwnProperty(\'#RefCount\')', o.hasOwnProperty('#RefCount'));
show('o.hasOwnProperty(\'toString\')', o.hasOwnProperty('toString'));
show('new Object()', o.toString());
show('o.propertyIsEnumerable(\'toString\')', o.propertyIsEnumerable('toString'));
show('new Object(o) == o', new Object(o) == o);
show('new Object(null) == new Object()', new Object(null) == new Object());
show('Object(o) == o', Object(o) == o);
show('three.length', three.length);
show('three.prototype.constructor == three', three.prototype.constructor == three);
show('delete three.prototype', delete three.prototype);
show('Object.prototype.isPrototypeOf(o)', Object.prototype.isPrototypeOf(o));
show('o.isPrototypeOf(Object.prototype)', o.isPrototypeOf(Object.prototype));
show('toString.call(three)', Object.prototype.toString.call(three));
show('toString.call(true)', Object.prototype.toString.call(true));
show('toString.call(new Array())', Object.prototype.toString.call(new Array()));
show('pair.call(null, 1, 2)', pair.call(null, 1, 2));
show('pair.call(5, \'x\')', pair.call(5, 'x'));
show('this == Global after call', this == Global);
var a = new Array();
a.length = 2;
a[0] = 'first';
show('pair.apply(o, a)', pair.apply(o, a));
show('pair.apply(o, 7)', pair.apply(o, 7));
var negative = new Object();
negative.length = -3;
show('pair.apply(o, negative)', pair.apply(o, negative));
var p = three.prototype;
three.prototype = new Object();
p.kept = 'yes';
show('a dropped prototype kept by a variable', p.kept);

// `with` over an object of 100,000 properties sees every one of them, the
// nearest along the prototype chain first; `apply` spreads 65,536 elements.
function Base() { }
b = new Base();
b.p0 = 'inherited';
b.shadowed = 'from the prototype';
function Made() { }
Made.prototype = b;
o = new Made();
for (i = 1; i < 100000; i++) o['p' + i] = i;
o.shadowed = 'own';
with (o) { r = p0 + ' ' + p99999 + ' ' + p50000 + ' ' + shadowed; }
print r + '\n';

a = new Array();
for (i = 0; i < 65536; i++) a[i] = 97 + i % 26;
s = String.fromCharCode.apply(null, a);
print s.length + ' ' + s.substring(0, 30) + ' ' + s.substring(65530, 65536) + '\n';
function count() { return arguments.length + ' ' + arguments[0] + ' ' + arguments[65535]; }
print count.apply(null, a) + '\n';

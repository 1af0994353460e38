// Math and the global functions: each line shows an expression and what it
// gives.  -0 is told apart from 0 by dividing 1 by it.
function show(label, value) {
    if (typeof value == 'number' && value == 0 && 1 / value < 0) { value = '-0'; }
    print label + ' => ' + value + '\n';
}
var i;
var r;
var ok;

show("parseInt('  -0x1A')", parseInt('  -0x1A'));
show("parseInt('0x10', 2)", parseInt('0x10', 2));
show("parseInt('12', 3)", parseInt('12', 3));
show("parseInt('101', 2)", parseInt('101', 2));
show("parseInt('010')", parseInt('010'));
show("parseInt('z')", parseInt('z'));
show('parseInt()', parseInt());
show("parseInt('ff', 16)", parseInt('ff', 16));
show("parseInt('777', 8)", parseInt('777', 8));
show("parseInt('12px')", parseInt('12px'));
show("parseFloat('3.5e2xyz')", parseFloat('3.5e2xyz'));
show("parseFloat('abc')", parseFloat('abc'));
show("parseFloat(' .5')", parseFloat(' .5'));
show("parseFloat('Infinity')", parseFloat('Infinity'));
show("isNaN('abc')", isNaN('abc'));
show('isNaN()', isNaN());
show('isFinite(Infinity)', isFinite(Infinity));
show('isFinite(NaN)', isFinite(NaN));
show("isFinite('12')", isFinite('12'));

show('Math.max()', Math.max());
show('Math.min()', Math.min());
show('Math.max(1, NaN, 3)', Math.max(1, NaN, 3));
show("Math.max(1, '7', 3)", Math.max(1, '7', 3));
show('Math.min(4, -2, 9)', Math.min(4, -2, 9));
show('Math.pow(2)', Math.pow(2));
show('Math.pow(2, 10)', Math.pow(2, 10));
show('Math.atan2(1, 0)', Math.atan2(1, 0));
show('Math.round(-0.5)', Math.round(-0.5));
show('Math.round(-0.51)', Math.round(-0.51));
show('Math.round(0.49999)', Math.round(0.49999));
show('Math.round(2.5)', Math.round(2.5));
show('Math.round(-2.5)', Math.round(-2.5));
show('Math.sqrt(16)', Math.sqrt(16));
show('Math.sqrt(-1)', Math.sqrt(-1));
show('Math.log(0)', Math.log(0));
show('Math.log(Math.E)', Math.log(Math.E));
show('Math.log10(1000)', Math.log10(1000));
show('Math.exp(1)', Math.exp(1));
show('Math.abs(-3)', Math.abs(-3));
show('Math.floor(-1.5)', Math.floor(-1.5));
show('Math.ceil(-1.5)', Math.ceil(-1.5));
show('Math.cos(0)', Math.cos(0));
show("Math.sqrt('16')", Math.sqrt('16'));
show('Math.floor()', Math.floor());
show('Math.abs(true)', Math.abs(true));
show('Math.PI', Math.PI);
show('Math.DEG', Math.DEG);
show('Math.GAMMA', Math.GAMMA);
show('Math.SQRT2', Math.SQRT2);
Math.PI = 3;
show('Math.PI after assigning 3', Math.PI);

ok = true;
for (i = 0; i < 200; i++) {
    r = Math.random();
    if (r < 0 || r >= 1 || r * 32768 != Math.floor(r * 32768)) { ok = false; }
}
show('Math.random() in [0, 1) in steps of 1/32768', ok);
ok = true;
for (i = 0; i < 200; i++) {
    r = Math.random(6);
    if (r < 0 || r > 5 || r != Math.floor(r)) { ok = false; }
}
show('Math.random(6) an integer from 0 to 5', ok);
ok = true;
for (i = 0; i < 200; i++) {
    r = Math.random(1, 6);
    if (r < 1 || r > 6 || r != Math.floor(r)) { ok = false; }
}
show('Math.random(1, 6) an integer from 1 to 6', ok);
ok = true;
for (i = 0; i < 200; i++) {
    r = Math.random(6, 1);
    if (r < 1 || r > 6) { ok = false; }
}
show('Math.random(6, 1) also from 1 to 6', ok);
show('Math.random(5, 5)', Math.random(5, 5));
r = Math.random(-2147483648, 2147483647);
show('Math.random over the whole 32-bit range is whole', r == Math.floor(r));

// Boolean and Number: each line shows an expression and what it gives.
function show(label, value) {
    if (typeof value == 'string') { value = "'" + value + "'"; }
    print label + ' => ' + value + '\n';
}
var x;

show("new Boolean('')", new Boolean('').valueOf());
show("new Boolean('a')", new Boolean('a').valueOf());
show('Boolean(0)', Boolean(0));
show("Boolean('0')", Boolean('0'));
show('Boolean()', Boolean());
show('typeof Boolean(1)', typeof Boolean(1));
show('typeof new Boolean(1)', typeof new Boolean(1));
show('new Boolean(false).toString()', new Boolean(false).toString());
show('Boolean.prototype.toString()', Boolean.prototype.toString());
show('true.toString()', true.toString());

show("new Number('12').valueOf()", new Number('12').valueOf());
show("Number('x')", Number('x'));
show('Number()', Number());
show("Number(' 4e2x')", Number(' 4e2x'));
show('Number(true)', Number(true));
show('Number.prototype.valueOf()', Number.prototype.valueOf());
show('typeof new Number(1)', typeof new Number(1));

show('(255).toString(16)', (255).toString(16));
show('(-1).toString(16)', (-1).toString(16));
show('(255).toString(2)', (255).toString(2));
show('(16).toString(2)', (16).toString(2));
show('(0).toString(2)', (0).toString(2));
show('(-1).toString(2)', (-1).toString(2));
show('(10).toString(8)', (10).toString(8));
show('(3.7).toString(16)', (3.7).toString(16));
show('(1.5).toString()', (1.5).toString());
show('(255).toLocaleString(16)', (255).toLocaleString(16));

show('(3.14159).toFixed(2)', (3.14159).toFixed(2));
show('(3.14159).toFixed()', (3.14159).toFixed());
show('(2.5).toFixed(0)', (2.5).toFixed(0));
show('(123.456).toExponential(2)', (123.456).toExponential(2));
show('(123.456).toExponential()', (123.456).toExponential());
show('(123.456).toExponential(0)', (123.456).toExponential(0));
show('(123.456).toPrecision(4)', (123.456).toPrecision(4));
show('(123.456).toPrecision()', (123.456).toPrecision());
show("(1).toFixed('1f%n')", (1).toFixed('1f%n'));
show("(1).toFixed('%s%s%s%s')", (1).toFixed('%s%s%s%s'));
show('(1).toFixed(100)', (1).toFixed(100));
show('(1e300).toFixed()', (1e300).toFixed());
show('(1e300).toFixed(2)', (1e300).toFixed(2));
show('(1 / 0).toFixed(2)', (1 / 0).toFixed(2));

show('Number.MAX_VALUE', Number.MAX_VALUE);
show('Number.MAX_VALUE * 2', Number.MAX_VALUE * 2);
show('Number.MIN_VALUE > 0', Number.MIN_VALUE > 0);
show('Number.MIN_VALUE / 2', Number.MIN_VALUE / 2);
show('Number.NaN', Number.NaN);
show('Number.POSITIVE_INFINITY', Number.POSITIVE_INFINITY);
show('Number.NEGATIVE_INFINITY', Number.NEGATIVE_INFINITY);
Number.MAX_VALUE = 1;
show('Number.MAX_VALUE after assigning 1', Number.MAX_VALUE);
x = delete Number.MAX_VALUE;
show('delete Number.MAX_VALUE', x);
show('new Number(5) + 1', new Number(5) + 1);
show('new Boolean(true) + 1', new Boolean(true) + 1);

x = new Number(1);
x.check = Boolean.prototype.toString;
show('Boolean toString on a Number never shows', x.check());

// String split and replace with text separators and patterns, and the String
// members as scripts reach them: each line shows an expression and what it
// gives.  Arrays print as [..] with 'text' for strings.
function items(a) {
    var out = '';
    var i;
    for (i = 0; i < a.length; i++) {
        if (i > 0) { out = out + ','; }
        if (typeof a[i] == 'string') { out = out + "'" + a[i] + "'"; }
        else { out = out + a[i]; }
    }
    return '[' + out + ']';
}
function show(label, value) {
    if (typeof value == 'object' && value != null) { value = items(value); }
    else if (typeof value == 'string') { value = "'" + value + "'"; }
    print label + ' => ' + value + '\n';
}
var s;
var p;

show("new String('ab').length", new String('ab').length);
show("new String().valueOf()", new String().valueOf());
show('String(5)', String(5));
show('typeof String(5)', typeof String(5));
show('String()', String());
show('String.fromCharCode(72, 105)', String.fromCharCode(72, 105));
show('String.fromCharCode(321)', String.fromCharCode(321));
show('String.fromCharCode(65, 256, 66)', String.fromCharCode(65, 256, 66));
show("'abc'.substr(1, 2147483647)", 'abc'.substr(1, 2147483647));
show("'abc'.substr(2147483647, 2147483647)", 'abc'.substr(2147483647, 2147483647));
show("'abc'.substr(-2147483648, 2)", 'abc'.substr(-2147483648, 2));
show("'abcdef'.substr(3, -2)", 'abcdef'.substr(3, -2));
show("'abc'.substring(1, Infinity)", 'abc'.substring(1, Infinity));
s = 'aBc' + String.fromCharCode(233);
s = s.toUpperCase();
show("('aBc' + String.fromCharCode(233)).toUpperCase()", s.substring(0, 3) + ' ' + s.charCodeAt(3));

show("'a,b'.split(',')", 'a,b'.split(','));
show("'a,b,c'.split(',', 2)", 'a,b,c'.split(',', 2));
show("'a,b,c'.split(',', -1)", 'a,b,c'.split(',', -1));
show("'a,b,c'.split(',', null)", 'a,b,c'.split(',', null));
show("'abc'.split()", 'abc'.split());
show("'abc'.split(undefined)", 'abc'.split(undefined));
show("''.split(',')", ''.split(','));
show("''.split('')", ''.split(''));
show("'abc'.split(',', 0)", 'abc'.split(',', 0));
show("'abc'.split('')", 'abc'.split(''));
show("'abc'.split('', 2)", 'abc'.split('', 2));
show("'a,'.split(',')", 'a,'.split(','));
show("',a'.split(',')", ',a'.split(','));
show("'a,,,b'.split(',,')", 'a,,,b'.split(',,'));
show("'anullb'.split(null)", 'anullb'.split(null));
show("'a1b2'.split(1)", 'a1b2'.split(1));

s = new String('aXbX');
show("s.replace('X', '-')", s.replace('X', '-'));
show('s.valueOf()', s.valueOf());
show('s.length', s.length);
show("'abc'.replace('', '-')", 'abc'.replace('', '-'));
show("'a.b'.replace('.', '$&')", 'a.b'.replace('.', '$&'));
show("'abc'.replace('x', '-')", 'abc'.replace('x', '-'));
show("'abc'.replace('b')", 'abc'.replace('b'));
show("'abc'.replace('b', 2, 3)", 'abc'.replace('b', 2, 3));
p = String.prototype;
show("String.prototype.replace('', 'x')", p.replace('', 'x'));
p.replace('x', '');
show("String.prototype.valueOf()", p.valueOf());

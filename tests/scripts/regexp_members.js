// RegExp objects and the String members that take a pattern: each line
// shows an expression and what it gives.  Arrays print as [..] with 'text'
// for strings, followed by their index when they have one.
function items(a) {
    var out = '';
    var i;
    for (i = 0; i < a.length; i++) {
        if (i > 0) { out = out + ','; }
        if (typeof a[i] == 'string') { out = out + "'" + a[i] + "'"; }
        else { out = out + a[i]; }
    }
    out = '[' + out + ']';
    if (typeof a.index == 'number') { out = out + ' index ' + a.index; }
    return out;
}
function show(label, value) {
    if (typeof value == 'object' && value != null) { value = items(value); }
    else if (typeof value == 'string') { value = "'" + value + "'"; }
    print label + ' => ' + value + '\n';
}
var r;
var m;
var s;

r = new RegExp('a+', 'gi');
show("new RegExp('a+', 'gi') source, global, ignoreCase, multiline, lastIndex",
     r.source + ' ' + r.global + ' ' + r.ignoreCase + ' ' + r.multiline + ' ' + r.lastIndex);
show('its toString()', r.toString());
r = new RegExp('a', 'mgi');
show("new RegExp('a', 'mgi').toString()", r.toString());
show('RegExp()', RegExp());
r = /x/g;
show('RegExp(r) == r', RegExp(r) == r);
show('RegExp(r, undefined) == r', RegExp(r, undefined) == r);
show("RegExp('a', 'g') == r", RegExp('a', 'g') == r);
m = RegExp('a', 'g');
show("RegExp('a', 'g')", m.toString());

r = /(a)(x)?/;
m = r.exec('ba');
show("/(a)(x)?/.exec('ba')", m);
show('its input and length', m.input + ' ' + m.length);
r = /(a)|(b)|(c)|(d)/;
show("/(a)|(b)|(c)|(d)/.exec('xb')", r.exec('xb'));
r = /a/g;
show("/a/g.exec('aXa')", r.exec('aXa'));
show('lastIndex', r.lastIndex);
show("again", r.exec('aXa'));
show('lastIndex', r.lastIndex);
show("again", r.exec('aXa'));
show('lastIndex', r.lastIndex);
r.lastIndex = 5;
show("from lastIndex 5: exec('aXa')", r.exec('aXa'));
show('lastIndex', r.lastIndex);
r.lastIndex = -1;
show("from lastIndex -1: test('aXa')", r.test('aXa'));
show("test('aXa'), test('aXa'), test('aXa')", r.test('aXa') + ' ' + r.test('aXa') + ' ' + r.test('aXa'));
show('lastIndex', r.lastIndex);
r = /b/;
r.lastIndex = 2;
show("/b/ (lastIndex 2).exec('abc')", r.exec('abc'));
show('lastIndex', r.lastIndex);
show("test()", r.test());
show("exec()", r.exec());
r = /2/;
show("/2/.test(123)", r.test(123));
r = /A/i;
show("/A/i.test('a')", r.test('a'));
r = /^b/m;
show("/^b/m.exec('a\\nb')", r.exec('a\nb'));
r = /^b/;
show("/^b/.exec('a\\nb')", r.exec('a\nb'));
r = /\Gb/;
show("/\\Gb/.exec('ab')", r.exec('ab'));

show("'a1b22'.match(/\\d+/g)", 'a1b22'.match(/\d+/g));
show("'ab'.match(/(a)|(b)/g)", 'ab'.match(/(a)|(b)/g));
show("'abc'.match('b')", 'abc'.match('b'));
show("'abc'.match(/q/)", 'abc'.match(/q/));
show("'abc'.match()", 'abc'.match());
show("'abc'.match(/x*/g)", 'abc'.match(/x*/g));
show("'aaa'.match(/a*?/g)", 'aaa'.match(/a*?/g));
show("'xAbA'.match(/a/gi)", 'xAbA'.match(/a/gi));
show("'xyz'.search(/z/)", 'xyz'.search(/z/));
show("'xyz'.search('q')", 'xyz'.search('q'));
show("'xyz'.search()", 'xyz'.search());
show("'x.z'.search('.')", 'x.z'.search('.'));
r = /z/g;
r.lastIndex = 3;
show("'xyz'.search(/z/g) with lastIndex 3", 'xyz'.search(r) + ' lastIndex ' + r.lastIndex);

show("'John Smith'.replace(/(\\w+)\\s(\\w+)/, '$2, $1')", 'John Smith'.replace(/(\w+)\s(\w+)/, '$2, $1'));
show("'abc'.replace(/b/, '[$`|$&|$\\']')", 'abc'.replace(/b/, '[$`|$&|$\']'));
show("'a'.replace(/a/, '$$')", 'a'.replace(/a/, '$$'));
show("'a'.replace(/a/, '$5')", 'a'.replace(/a/, '$5'));
show("'abc'.replace(/(b)/, '$01|$1|$10|$x|$')", 'abc'.replace(/(b)/, '$01|$1|$10|$x|$'));
show("'abcdefghijkl'.replace(/(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)(l)/, '$12$11$1')",
     'abcdefghijkl'.replace(/(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)(l)/, '$12$11$1'));
show("'aaa'.replace(/a/g, 'b')", 'aaa'.replace(/a/g, 'b'));
show("'aXa'.replace(/a/g, 'a-')", 'aXa'.replace(/a/g, 'a-'));
show("'abc'.replace(/x*/g, '-')", 'abc'.replace(/x*/g, '-'));
show("'abc'.replace(/q/, '-')", 'abc'.replace(/q/, '-'));
s = new String('a-b-c');
show("s.replace(/-/g, '+')", s.replace(/-/g, '+'));
show('s.valueOf() and s.length', s.valueOf() + ' ' + s.length);

show("'a1b2c'.split(/\\d/)", 'a1b2c'.split(/\d/));
show("'a1b'.split(/(\\d)/)", 'a1b'.split(/(\d)/));
show("'a1b'.split(/(\\d)(x)?/)", 'a1b'.split(/(\d)(x)?/));
show("'abc'.split(/x*/)", 'abc'.split(/x*/));
show("'a1b2c3d'.split(/(\\d)/, 3)", 'a1b2c3d'.split(/(\d)/, 3));
show("'aaa'.split(/aa/)", 'aaa'.split(/aa/));
show("''.split(/x*/)", ''.split(/x*/));
show("''.split(/x/)", ''.split(/x/));
show("'abc'.split(/$/)", 'abc'.split(/$/));
r = /(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)(l)(m)(n)(o)(p)(q)(r)(s)(t)(u)(v)(w)?/;
m = r.exec('abcdefghijklmnopqrstuv');
show('23 groups, the last not taking part: length, m[21], m[22], m[23]', m.length + ' ' + m[21] + ' ' + m[22] + ' ' + m[23]);

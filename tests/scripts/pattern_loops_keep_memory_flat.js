// Matching in a loop frees everything each call makes: match arrays, group
// texts, compiled text patterns, split pieces and replaced texts.  Run under
// the leak checker, any text or object left behind fails the test.
var r = /(\w)(\d)?/g;
var t = /b(x)?/;
var s = new String('a1b2c3');
var i;
var total = 0;
var m;
for (i = 0; i < 20000; i++) {
    m = t.exec('abc');
    total = total + m.length;
    m = 'a1b2c3'.match(r);
    total = total + m.length;
    total = total + 'a,b,c'.split(',').length + 'a1b2c'.split(/(\d)/).length;
    total = total + 'x-y-z'.replace(/-/g, '+').length + s.replace('1', '1').length;
    total = total + 'abc'.search('c') + 'abc'.match('b').length;
    if (r.test('zz')) total = total + 1;
}
print total + ' ' + s.valueOf() + '\n';

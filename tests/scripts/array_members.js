// Array constructor and members: each line shows an expression and what it
// gives.  Arrays print as [..] with 'text' for strings and _ for a missing
// element.
function items(a) {
    var out = '';
    var i;
    for (i = 0; i < a.length; i++) {
        if (i > 0) { out = out + ','; }
        if (!(i in a)) { out = out + '_'; }
        else if (typeof a[i] == 'string') { out = out + "'" + a[i] + "'"; }
        else if (typeof a[i] == 'object' && a[i] != null) { out = out + items(a[i]); }
        else { out = out + a[i]; }
    }
    return '[' + out + ']';
}
function show(label, value) {
    if (typeof value == 'object' && value != null) { value = items(value); }
    else if (typeof value == 'string') { value = "'" + value + "'"; }
    print label + ' => ' + value + '\n';
}
var a;
var r;

show('new Array()', new Array());
show('new Array(3)', new Array(3));
show('new Array(2.5).length', new Array(2.5).length);
show("new Array('x')", new Array('x'));
show('new Array(1, 2)', new Array(1, 2));
show('Array(4)', Array(4));
a = [3]; show('[3]', a);
a = [3, 4]; show('[3, 4]', a);

a = [1, null, undefined, 'a']; show("[1, null, undefined, 'a'].join()", a.join());
a = [1, 2]; show('[1, 2].join(undefined)', a.join(undefined));
a = [1, 'a']; show("[1, 'a'].join('')", a.join(''));
a = []; show('[].join()', a.join());
a = [1, 2]; show("[1, 2].toString('-')", a.toString('-'));
a = [0.1, 1e21, -0, 1 / 3]; show('[0.1, 1e21, -0, 1 / 3].join()', a.join());
a = [[1, [2, 3]], 4]; show('[[1, [2, 3]], 4].join()', a.join());

a = [1, 2, 3]; show('[1, 2, 3].push(4, 5)', a.push(4, 5)); show('  then', a);
a = [1, 2]; show('[1, 2].push()', a.push()); show('  then', a);
a = []; show('[].pop()', a.pop()); show('  length', a.length);
a = [1, 2]; show('[1, 2].pop()', a.pop()); show('  then', a);
a = [1, 2, 3]; show('[1, 2, 3].shift()', a.shift()); show('  then', a);
a = new Array(3); a[1] = 'b'; a[2] = 'c'; show("[_, 'b', 'c'].shift()", a.shift()); show('  then', a);
a = []; show('[].shift()', a.shift()); show('  length', a.length);
a = [1, 2]; show('[1, 2].unshift(0)', a.unshift(0)); show('  then', a);
a = [3]; a[0] = 3; show('[3, _, _].unshift(1, 2)', a.unshift(1, 2)); show('  then', a);
a = []; show('[].unshift(1)', a.unshift(1)); show('  then', a);
a = [1, 2, 3]; show('[1, 2, 3].reverse()', a.reverse()); show('  then', a);
a = new Array(3); a[0] = 'a'; a[1] = 'b'; show("['a', 'b', _].reverse()", a.reverse());
a = [1, 2, 3]; show('[1, 2, 3].slice(1)', a.slice(1));
a = [1, 2, 3]; show('[1, 2, 3].slice(-2, -1)', a.slice(-2, -1));
a = [1, 2, 3]; show('[1, 2, 3].slice()', a.slice());
a = [1, 2, 3]; show('[1, 2, 3].slice(0, 99)', a.slice(0, 99));
a = [1, 2, 3]; show('[1, 2, 3].splice(1, 1)', a.splice(1, 1)); show('  then', a);
a = [1, 2, 3]; show('[1, 2, 3].splice(1, 0, 9, 8)', a.splice(1, 0, 9, 8)); show('  then', a);
a = [1, 2, 3]; show('[1, 2, 3].splice(0)', a.splice(0)); show('  then', a);
a = [1, 2, 3, 4]; show("[1, 2, 3, 4].splice(-3, 2, 'x')", a.splice(-3, 2, 'x')); show('  then', a);
a = [1]; r = [4, 5]; show('[1] (length 1, no element).concat([4, 5], 6)', a.concat(r, 6));
a = [1, 2]; show('[1, 2].concat([4, 5], 6)', a.concat(r, 6));
a = [1, undefined]; r = new Array(2); r[0] = 'x'; show("[1, undefined].concat(['x', _])", a.concat(r));

a = [10, 9, 1]; show('[10, 9, 1].sort()', a.sort()); show('  then', a);
a = ['b', 10, 'a']; show("['b', 10, 'a'].sort()", a.sort()); show('  then', a);
a = new Array(4); a[0] = undefined; a[1] = 3; a[3] = 1; a.sort(); show('[undefined, 3, _, 1].sort()', a);
a = [5, 1, 4]; a.sort(function (x, y) { return x - y; }); show('[5, 1, 4].sort(ascending)', a);
a = [5, 1, 4]; a.sort(function (x, y) { return 0.7; }); show('[5, 1, 4].sort(returning 0.7)', a);
a = [5, 1, 4]; a.qsort(function (x, y) { return y - x; }); show('[5, 1, 4].qsort(descending)', a);
a = ['pear', 'apple', 'fig']; show("['pear', 'apple', 'fig'].qsort()", a.qsort()); show('  then', a);
a = [1, 2, 3, 4, 5, 6, 7]; a.length = 3; show('length set to 3', a);
a = []; a[7] = 'x'; show('a[7] = x on []: length', a.length);
a = []; a[2147483646] = 'x'; show('a[2147483646] = x: length', a.length);
show('  joined without separator', a.join(''));
a.sort(); show('  sorted, then a[0]', a[0]);
show('  then length', a.length);

a = [-1]; show('[-1] never shows', a);

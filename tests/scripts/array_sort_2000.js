// 2000 numbers pushed one by one, sorted with a compare function by sort and
// by qsort, and joined.  The values are a permutation of 0 .. 1999, so both
// sorted texts must equal the text built by counting.
var values = [];
var i;
for (i = 0; i < 2000; i++) { values.push((i * 7919) % 2000); }
var counted = '0';
for (i = 1; i < 2000; i++) { counted = counted + ',' + i; }
print 'length => ' + values.length + '\n';
print 'first five before => ' + values.slice(0, 5).join(' ') + '\n';

var bySort = values.slice(0);
bySort.sort(function (a, b) { return a - b; });
var text = bySort.join(',');
print 'sort: first five => ' + bySort.slice(0, 5).join(' ') + '\n';
print 'sort: last => ' + bySort[1999] + '\n';
print 'sort: join matches => ' + (text == counted) + '\n';

var byQsort = values.slice(0);
byQsort.qsort(function (a, b) { return a - b; });
print 'qsort: join matches => ' + (byQsort.join(',') == counted) + '\n';
values.qsort(function (a, b) { return b - a; });
print 'qsort descending: first five => ' + values.slice(0, 5).join(' ') + '\n';
print 'text length => ' + text.length + '\n';

// Objects and functions moved through every array member.  Each object lives
// exactly as long as something holds it: values read after their first holder
// is gone are still intact, a declared function survives every array it was
// in, and (in the sanitizer build) nothing leaks once the script is freed.
function handler() { return 'f'; }
function describe(v) {
    if (typeof v == 'function') { return v(); }
    if (v == null) { return 'null'; }
    return 'o' + v.id;
}
function show(label, a) {
    var out = '';
    var i;
    for (i = 0; i < a.length; i++) {
        if (i > 0) { out = out + ','; }
        if (i in a) { out = out + describe(a[i]); } else { out = out + '_'; }
    }
    print label + ' => ' + out + '\n';
}
function key(v) {
    if (typeof v == 'function') { return 0; }
    return v.id;
}
function byId(x, y) { return key(x) - key(y); }
// Reuses recycled objects, so that one freed too early would show it.
function churn() {
    var i;
    var junk;
    for (i = 0; i < 40; i++) { junk = {id: -1}; }
}
var i;
var list = [];
for (i = 0; i < 5; i++) { list.push({id: i}); }
churn();
show('list built with push', list);

var top = list.pop();
churn();
print 'popped => o' + top.id + '\n';
top = null;
var first = list.shift();
churn();
print 'shifted => o' + first.id + '\n';
first = null;

var handlers = [];
handlers.push(handler);
handlers.unshift(handler);
handlers = null;
churn();
print 'handler after its array is gone => ' + handler() + '\n';

var copy = list.slice(0);
list = null;
churn();
show('slice, original dropped', copy);

var joined = copy.concat([{id: 9}], {id: 10}, handler);
copy = null;
churn();
show('concat, original dropped', joined);

var removed = joined.splice(1, 2, {id: 20}, handler);
churn();
show('splice removed', removed);
show('splice left', joined);
removed = null;

joined.unshift({id: 30});
joined.reverse();
churn();
show('unshift then reverse', joined);

joined.sort(byId);
churn();
show('sort by id', joined);

joined.reverse();
joined.qsort(byId);
churn();
show('reverse then qsort by id', joined);

var last = joined.pop();
joined = null;
churn();
print 'popped from a dropped array => ' + describe(last) + '\n';
var self = [1, 2];
self.push(self);
self.pop();
print 'self push and pop => ' + self.length + '\n';

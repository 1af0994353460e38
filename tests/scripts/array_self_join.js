// An array that holds itself, converted to text: the conversion of its
// elements recurses until the bounded native depth ends the run with a
// message, never a crash.  The array holds itself through the global object,
// made array-like here, which is never counted, so nothing is left behind
// when the script is freed.
var a = ['start'];
a.push(Global);
Global[0] = a;
Global.length = 1;
Global.toString = ArrayPrototype.join;
print 'length => ' + a.length + '\n';
print a;
print 'never printed\n';

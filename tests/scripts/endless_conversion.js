// An array that holds itself converts to text by converting itself again:
// the recursion is bounded.
var a = [1];
a[1] = a;
print("start\n");
var s = "" + a;
print("not reached\n");

// exit inside a function that a native called back ends the whole program,
// not only the innermost run.
function compare(a, b) { if (a == 2 || b == 2) { print("exit from the comparator\n"); exit; } return a - b; }
var list = [3, 2, 1];
list.sort(compare);
print("not reached\n");

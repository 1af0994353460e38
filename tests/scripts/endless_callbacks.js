// A sort comparator that sorts again nests engine runs through a native;
// past the nesting limit the run ends with a message.
function compare(a, b) { var pair = [2, 1]; pair.sort(compare); return a - b; }
var list = [3, 1, 2];
print("start\n");
list.sort(compare);
print("not reached\n");

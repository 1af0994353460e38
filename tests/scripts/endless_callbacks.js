// A sort comparator that sorts again nests engine runs through a native;
// past the nesting limit the run ends with a message.
function compare(a, b) { [2, 1].sort(compare); return a - b; }
print("start\n");
[3, 1, 2].sort(compare);
print("not reached\n");

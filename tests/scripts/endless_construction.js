// Constructors that construct themselves nest engine runs; past the limit
// the run ends with a message.
function Node() { this.child = new Node(); }
print("start\n");
var n = new Node();
print("not reached\n");

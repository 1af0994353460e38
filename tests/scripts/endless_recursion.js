// A script that recurses without end stops with a message, not a crash.
var depth = 0;
function down() { depth++; return down(); }
print("start\n");
down();
print("not reached\n");

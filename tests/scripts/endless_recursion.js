// A script that recurses without end stops with a message, not a crash.
function down(n) { return down(n + 1); }
print("start\n");
down(0);
print("not reached\n");

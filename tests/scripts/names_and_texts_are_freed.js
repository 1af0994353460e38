// Heap names and texts are freed with what holds them, however the run ends
// (LeakSanitizer checks the sanitizer build): a property named by the empty
// text, and the texts of nested evals unwound by a runaway recursion.
var o = {};
for (var i = 0; i < 100; i++) { o[""] = i; delete o[""]; }
o[""] = "last";
print("empty name: " + o[""] + "\n");
function deeper(n) { eval("deeper(" + (n + 1) + ");"); }
deeper(0);
print("not reached\n");

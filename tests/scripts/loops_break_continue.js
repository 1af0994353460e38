// Loops with break n and continue.  The scans for their targets count only
// the ends of the loops and switches that enclose them.
var out = "";
for (var i = 0; i < 3; i++) { for (var j = 0; j < 3; j++) { if (j == 2) break; if (i == 2) break 2; out += i + "" + j + " "; } }
print(out + "\n");
out = "";
var n = 0;
while (n < 6) { n++; if (n % 2 == 0) continue; out += n + " "; }
print(out + "\n");
out = "";
n = 0;
do { n++; if (n == 2) continue; out += n + " "; } while (n < 4);
print(out + "\n");
out = "";
n = 0;
while (n < 10) { n++; if (n == 3) break; for (var k = 0; k < 2; k++) { out += "."; } }
print(n + " " + out + "\n");
out = "";
n = 0;
while (n < 3) { n++; if (n == 2) continue; for (var m = 0; m < 2; m++) { out += m; } out += "|"; }
print(out + "\n");
var o = {v: 0};
var last = -1;
for (var w = 0; w < 5; w++) { with (o) { if (w == 2) break; v = w; last = w; } }
print(w + " " + o.v + " " + last + "\n");
for (var a = 0; a < 3; a++) { { { if (a == 1) break 7; } } }
print("after too deep a break\n");
function deep() { { { for (var d = 0; d < 3; d++) { if (d == 1) break 9; } } } return "back"; }
{ var keep = "kept"; print(deep() + " " + keep + "\n"); }
out = "";
for (var s = 0; s < 3; s++) { switch (s) { case 1: continue; default: out += s; } out += ";"; }
print(out + "\n");
out = "";
for (var t = 0; t < 4; t++) { switch (t) { case 2: break 2; } out += t; }
print(out + "\n");
var total = 0;
for (var u = 0; u < 1000; u++) { if (u % 3) continue; total += u; }
print(total + "\n");

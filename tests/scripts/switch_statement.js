// switch compares strictly, falls through from the matching case until a
// break, and keeps that state per switch: a nested or a later switch in the
// same scope tests its own cases.
function name(x) {
    var out = "";
    switch (x) {
        case 1: out += "one "; 
        case 2: out += "two "; break;
        case "1": out += "text one "; break;
        default: out += "other ";
        case 3: out += "three ";
    }
    return out;
}
print(name(1) + "| " + name(2) + "| " + name("1") + "| " + name(3) + "| " + name(9) + "\n");
var log = "";
switch (1) {
    case 1:
        switch (5) { case 4: log += "inner4 "; case 5: log += "inner5 "; }
    case 8:
        log += "outer8 ";
}
switch (2) { case 1: log += "later1 "; case 2: log += "later2 "; }
print(log + "\n");
log = "";
for (var i = 0; i < 3; i++) {
    switch (i) { case 0: log += "a"; break; case 1: log += "b"; continue; case 2: log += "c"; }
    log += i;
}
print(log + "\n");
function inLoop(x) { var r = 0; while (r < 5) { r++; switch (x) { case 7: if (r == 3) return r; } } return -1; }
print(inLoop(7) + inLoop(8) + "\n");
var s = "b";
switch (s + "") { case "a": print("a\n"); break; case "b": print("b\n"); break; }

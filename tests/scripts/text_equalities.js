// Texts compared for equality, with literals and with each other, both ways
// round, beside the other types they meet.
var op = "+";
var t = {};
t.kind = "op";
t.text = "<=";
var empty = "";
var n = 1;
var one = "1";
print((op == "+") + " " + (op != "+") + " " + (op === "+") + " " + (op !== "+") + "\n");
print((op == "-") + " " + (op != "-") + " " + (op === "-") + " " + (op !== "-") + "\n");
print(("+" == op) + " " + ("-" != op) + " " + (t.kind == "op") + " " + (t.text == "<") + "\n");
print((t.text == op) + " " + (op == t.kind) + " " + (t.kind === t.kind) + " " + (empty == "") + "\n");
print((one == n) + " " + (n == one) + " " + (one === n) + " " + (one == "1") + " " + (one < "2") + "\n");
var count = 0;
var i;
var ops = ["+", "-", "*", "+", "/", "+"];
for (i = 0; i < ops.length; i++) {
    if (ops[i] == "+" || ops[i] == "*") {
        count++;
    }
    if ("/" != ops[i]) {
        count = count + 10;
    }
}
print("count " + count + "\n");
var k;
for (k in t) {
    if (k == "text") {
        print("found " + k + " " + t[k] + "\n");
    }
}

// Name lookups remembered where they were found, passing over scopes whose
// name filters rule the name out: a scope that gains the name, a reused
// block that held it for another function, and nested calls in between.
var out = "";
var shared = "global";
var count = 0;
function first(shared) {
    return shared;
}
function second(other) {
    return shared + "/" + other;
}
function counter() {
    count++;
    return count;
}
var i;
for (i = 0; i < 3; i++) {
    out = out + first("param" + i) + " " + second(i) + " ";
}
print(out + "\n");
out = "";
function gains() {
    var before = shared;
    eval("var shared = 'local';");
    return before + "/" + shared;
}
out = gains() + " " + gains() + " " + shared + " ";
print(out + "\n");
out = "";
function Node(v) {
    this.v = v;
    this.n = counter();
}
Node.prototype.show = function () {
    var inner = new Node(this.v + 1);
    return this.v + ":" + this.n + ">" + inner.v + ":" + inner.n;
};
var a = new Node(10);
var b = new Node(20);
for (i = 0; i < 2; i++) {
    out = out + a.show() + " " + b.show() + " ";
}
print(out + "\n");

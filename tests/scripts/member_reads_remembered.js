// Member reads are remembered per name: whatever changes an object's list
// (a member deleted, added or shadowing an inherited one) shows in the next
// read of the same name, on that object or on another.
function P() {
    this.own = 0;
}
P.prototype.m = "inherited";
var a = new P();
var b = new P();
var out = "";
var i;
for (i = 0; i < 4; i++) {
    out += a.m + "/" + b.m + "/" + a.own + " ";
    if (i == 0) {
        a.m = "own";
        a.own = a.own + 1;
    }
    if (i == 1) {
        delete a.m;
        delete a.own;
        P.prototype.m = "changed";
    }
    if (i == 2) {
        a.own = "again";
    }
}
print(out + "\n");

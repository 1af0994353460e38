// Names along the scope chain: bindings whose names share their first
// letters, copies made by `with`, and a binding a script adds to a scope
// object under a name it built at run time.
function self() { return this; }
function lookups(perm) {
    var perm1 = 2;
    var perm0 = 3;
    var r;
    with ({perm2: 4, perm: 10}) { r = perm + "," + perm1 + "," + perm0 + "," + perm2; }
    h = self;
    var scope = h();
    scope["late" + "name"] = 5;
    return r + ";" + perm + "," + latename;
}
print(lookups(1) + "\n");

// Members, likewise: made under a name built at run time, inherited, and
// sharing their first letters with others.
function Rec() { this.abd = 1; }
Rec.prototype["ab" + "c"] = 2;
var rec = new Rec();
rec["ab" + "e"] = 3;
print(rec.abc + "," + rec.abd + "," + rec.abe + "," + rec.ab + "\n");

// Writes that must not happen: read-only and hidden properties keep their
// values (and static texts are never freed), a compound assignment to a
// value stores nothing, element access never writes an inherited property,
// and a property deleted while an assignment to it is under way is made anew
// (as a fresh assignment would), while a deleted variable stays deleted.
Info.version++;
Info.version -= 1;
Info.version = "2";
print(Info.version + "\n");
var s = new String("abc");
s.Value -= 1;
s.Value++;
print(s + " " + s.length + "\n");
function one() { return 1; }
one() += 2;
one() = 3;
print(one() + "\n");
var count = {};
count["toString"] = 1;
print(count.toString + " " + typeof Object.prototype.toString + "\n");
var o = {x: 1};
function dropX() { delete o.x; return "late"; }
o.x = dropX();
print(typeof o.x + "\n");
var g = 1;
function dropG() { delete g; return 5; }
g += dropG();
g = dropG();
print("done\n");

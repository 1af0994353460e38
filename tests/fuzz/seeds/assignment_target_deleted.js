3;
// The call on the right deletes the target of the assignment and makes
// garbage to reuse the released records.
var o = {x: 1, y: 2};
function f() {
    delete o.x; delete o.y;
    var j = [];
    for (var i = 0; i < 20; i++) j[i] = {p: i};
    j = 0;
    return 1;
}
o.x = f();
o.y += f();
o["x"] = f();
var a = [1, 2];
a[0] = (delete a[0], f());
x = {y: o};
x.y.x = f();

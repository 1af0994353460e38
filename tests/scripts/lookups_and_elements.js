// Names read in loops are looked up again once a block binds them; lookups
// pass over nested blocks that bind nothing; elements of long arrays are
// found by index, with holes, inherited elements and keys that are texts.
var v = "global";
var x;
var out = "";
function loop() {
    var k;
    for (k = 0; k < 2; k++) {
        x = [k];
        out += v + ", ";
        var v = "block " + k;
        out += v + "; ";
    }
}
loop();
print(out + "\n");

function nested() {
    var r = "";
    { { { r += v; } } }
    { var w = "-w"; { { r += w; } } }
    return r;
}
print(nested() + "\n");

var a = [];
var i;
for (i = 0; i < 100; i++) {
    a[i] = i * 2;
}
a[150] = "far";
ArrayPrototype[120] = "inherited";
print(a.length + " " + a[10] + " " + a[99] + " " + a[100] + " " + a[120] + " " + a[150] + "\n");
print(a["10"] + " " + a["010"] + " " + a[10.5] + " " + a[4294967295] + "\n");
delete a[10];
a.length = 50;
print(a.length + " " + a[10] + " " + a[49] + " " + a[50] + " " + a[99] + "\n");
a[60] = 1;
print(a.length + " " + a[60] + "\n");

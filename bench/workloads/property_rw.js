// Reads and writes of named properties on a few plain objects, with dotted
// names and with constant names in brackets; one object is global.
var SIZE = 300000; // check: 4000

var config = {width: 3, height: 4, depth: 5, scale: 2};

function run(n) {
    var s = {count: 0, total: 0, last: 0, flag: 0, name: "s"};
    var t = {a: 1, b: 2, c: 3, d: 4, e: 5, f: 6};
    var i;
    for (i = 0; i < n; i++) {
        s.count = s.count + 1;
        s.last = t.a + t.c + t.e;
        t.a = t.b;
        t.b = t.c;
        t.c = (t.d + i) % 101;
        t["d"] = t["e"];
        t["e"] = (t.f + s.last) % 103;
        t.f = config.width + config.height + (i & 7);
        s.total = (s.total + s.last * config.scale + t.f) % 1000000007;
        s.flag = s.count % 2;
    }
    return s.count + " " + s.total + " " + s.flag + " " + t.a + " " + t.f;
}
print(run(SIZE));

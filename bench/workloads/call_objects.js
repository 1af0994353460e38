// Many short function calls that take objects as arguments and read or
// change their properties.
var SIZE = 120000; // check: 2000

function area(r) {
    return r.w * r.h;
}
function move(p, d) {
    p.x = (p.x + d.x) % 1009;
    p.y = (p.y + d.y) % 1013;
}
function inside(p, r) {
    return p.x >= r.x ? (p.x < r.x + r.w ? 1 : 0) : 0;
}
function pick(a, b, which) {
    return which ? a : b;
}
function dist(p, q) {
    return Math.abs(p.x - q.x) + Math.abs(p.y - q.y);
}

function run(n) {
    var rect = {x: 10, y: 20, w: 300, h: 200};
    var p = {x: 0, y: 0};
    var q = {x: 500, y: 500};
    var step = {x: 3, y: 7};
    var back = {x: 5, y: 2};
    var sum = 0;
    var i;
    for (i = 0; i < n; i++) {
        move(p, step);
        move(q, pick(step, back, i & 1));
        sum = (sum + area(rect) % 97 + inside(p, rect) + inside(q, rect) + dist(p, q)) % 1000000007;
    }
    return sum + " " + p.x + " " + q.y;
}
print(run(SIZE));

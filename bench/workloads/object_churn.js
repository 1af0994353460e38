// Many small objects made and dropped in a loop: literals, objects made
// with new, short linked chains and two-element arrays; only a few live
// at once.
var SIZE = 100000; // check: 1500

function Pair(a, b) {
    this.a = a;
    this.b = b;
}

function run(n) {
    var i, o, p, q, chain, node, k;
    var sum = 0;
    for (i = 0; i < n; i++) {
        o = {x: i, y: i + 1, tag: "o"};
        p = new Pair(o.x, o.y);
        q = [p.a, p.b];
        chain = null;
        for (k = 0; k < 4; k++) {
            chain = {value: k + i, next: chain};
        }
        node = chain;
        while (node != null) {
            sum = sum + node.value;
            node = node.next;
        }
        sum = (sum + q[0] + q[1] + o.y) % 1000000007;
    }
    return sum;
}
print(run(SIZE));

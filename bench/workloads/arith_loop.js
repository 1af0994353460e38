// A tight loop of integer arithmetic on local variables: multiply, add,
// remainder, bit operations and a division that is floored.
var SIZE = 600000; // check: 3000

function run(n) {
    var i;
    var x = 1;
    var y = 7;
    var acc = 0;
    for (i = 0; i < n; i++) {
        x = (x * 3 + i) % 65521;
        y = (y + x * 7) % 10007;
        acc = (acc + (x ^ y) - (i & 15) + Math.floor(x / 3)) % 1000000007;
    }
    return acc + " " + x + " " + y;
}
print(run(SIZE));

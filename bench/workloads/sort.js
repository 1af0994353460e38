// Sorting: Array.prototype.sort with a compare function over copies of a
// few hundred numbers, and a bubble sort written in script over the same.
var SIZE = 8; // check: 1

function values(size, seed) {
    var a = [];
    var i;
    var v = seed;
    for (i = 0; i < size; i++) {
        v = (v * 1103 + 12345) % 65537;
        a[i] = v % 1000;
    }
    return a;
}

function ascending(x, y) {
    return x - y;
}

function bubble(a) {
    var n = a.length;
    var i, j, t;
    for (i = 0; i < n - 1; i++) {
        for (j = 0; j < n - 1 - i; j++) {
            if (a[j] > a[j + 1]) {
                t = a[j];
                a[j] = a[j + 1];
                a[j + 1] = t;
            }
        }
    }
    return a;
}

function checksum(a) {
    var sum = 0;
    var i;
    for (i = 0; i < a.length; i++) {
        sum = (sum * 31 + a[i] * (i + 1)) % 1000000007;
    }
    return sum;
}

function run(rounds) {
    var total = 0;
    var r, a, b;
    for (r = 0; r < rounds; r++) {
        a = values(300, r + 1);
        b = a.slice(0);
        a.sort(ascending);
        b.sort(function (x, y) { return y - x; });
        total = (total + checksum(a) + checksum(b)) % 1000000007;
        if (r % 4 == 0) {
            total = (total + checksum(bubble(values(300, r + 7)))) % 1000000007;
        }
    }
    return total;
}
print(run(SIZE));

// Arrays of a few hundred numbers built element by element, then walked
// with indexed reads and writes: a prefix pass, a neighbour pass and a
// backward sum.  Prints one checksum.
var SIZE = 150; // check: 3

function run(rounds) {
    var size = 400;
    var total = 0;
    var round, i, a;
    for (round = 0; round < rounds; round++) {
        a = [];
        for (i = 0; i < size; i++) {
            a[i] = (i * 31 + round) % 997;
        }
        for (i = 1; i < size; i++) {
            a[i] = (a[i] + a[i - 1]) % 65536;
        }
        for (i = 1; i < size - 1; i++) {
            a[i] = a[i - 1] + a[i + 1] - a[i];
        }
        for (i = size - 1; i >= 0; i--) {
            total = (total + a[i]) % 1000003;
        }
    }
    return total;
}
print(run(SIZE));

// fannkuch-redux, from the Computer Language Benchmarks Game: every
// permutation of 1..SIZE, visited in the order of the published program, is
// "pancake flipped" (its first k elements reversed, k being the first
// element) until 1 comes first.  Prints the checksum of the flip counts,
// with alternating signs, and the largest count.
var SIZE = 8; // check: 6

function fannkuch(n) {
    var perm = [];
    var perm1 = [];
    var count = [];
    var flips = 0;
    var checksum = 0;
    var nperm = 0;
    var r = n;
    var i, j, k, f, t, perm0, more;
    for (i = 0; i < n; i++) {
        perm1[i] = i;
        perm[i] = 0;
        count[i] = 0;
    }
    while (true) {
        while (r != 1) {
            count[r - 1] = r;
            r--;
        }
        for (i = 0; i < n; i++) {
            perm[i] = perm1[i];
        }
        // Flip until the first element is 0.
        f = 0;
        k = perm[0];
        while (k != 0) {
            i = 0;
            j = k;
            while (i < j) {
                t = perm[i];
                perm[i] = perm[j];
                perm[j] = t;
                i++;
                j--;
            }
            k = perm[0];
            f++;
        }
        if (f > flips) {
            flips = f;
        }
        if ((nperm & 1) == 0) {
            checksum += f;
        } else {
            checksum -= f;
        }
        // The next permutation: rotate the first r + 1 elements left.
        more = true;
        while (more) {
            if (r == n) {
                return checksum + " " + flips;
            }
            perm0 = perm1[0];
            for (i = 0; i < r; i++) {
                perm1[i] = perm1[i + 1];
            }
            perm1[r] = perm0;
            count[r]--;
            if (count[r] > 0) {
                more = false;
            } else {
                r++;
            }
        }
        nperm++;
    }
}
print(fannkuch(SIZE));

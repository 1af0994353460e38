// Every compound assignment of every pair from a table of whole numbers,
// fractions, values past the 32-bit range, zeros of both signs, NaN and
// the infinities, made as a statement inside a function, to a variable, a
// member and an element: each must leave what the operator gives.  Then
// the cases that go the general way: texts, a missing element, an array's
// length, and the value of the assignment itself.
var xs = [0, -0, 5, -5, 7, 2.5, -2.5, 33, 2147483647, -2147483648, 2147483648, 4294967299, 0 / 0, 1 / 0];

function shown(r) {
    return r + (r == 0 ? (1 / r > 0 ? "+" : "-") : "");
}

function pairs() {
    var i, j, a, b, x, o, e, wrong, out;
    wrong = 0;
    out = "";
    o = {v: 0};
    e = [0, 0];
    for (i = 0; i < xs.length; i++) {
        for (j = 0; j < xs.length; j++) {
            a = xs[i];
            b = xs[j];
            x = a; x += b; o.v = a; o.v += b; e[1] = a; e[1] += b;
            if (shown(x) != shown(a + b) || shown(o.v) != shown(x) || shown(e[1]) != shown(x)) { wrong++; }
            out = out + shown(x) + " ";
            x = a; x -= b; o.v = a; o.v -= b; e[1] = a; e[1] -= b;
            if (shown(x) != shown(a - b) || shown(o.v) != shown(x) || shown(e[1]) != shown(x)) { wrong++; }
            out = out + shown(x) + " ";
            x = a; x *= b; o.v = a; o.v *= b; e[1] = a; e[1] *= b;
            if (shown(x) != shown(a * b) || shown(o.v) != shown(x) || shown(e[1]) != shown(x)) { wrong++; }
            out = out + shown(x) + " ";
            x = a; x /= b; o.v = a; o.v /= b; e[1] = a; e[1] /= b;
            if (shown(x) != shown(a / b) || shown(o.v) != shown(x) || shown(e[1]) != shown(x)) { wrong++; }
            out = out + shown(x) + " ";
            x = a; x %= b; o.v = a; o.v %= b; e[1] = a; e[1] %= b;
            if (shown(x) != shown(a % b) || shown(o.v) != shown(x) || shown(e[1]) != shown(x)) { wrong++; }
            out = out + shown(x) + " ";
            x = a; x &= b; o.v = a; o.v &= b; e[1] = a; e[1] &= b;
            if (shown(x) != shown(a & b) || shown(o.v) != shown(x) || shown(e[1]) != shown(x)) { wrong++; }
            x = a; x |= b; o.v = a; o.v |= b; e[1] = a; e[1] |= b;
            if (shown(x) != shown(a | b) || shown(o.v) != shown(x) || shown(e[1]) != shown(x)) { wrong++; }
            x = a; x ^= b; o.v = a; o.v ^= b; e[1] = a; e[1] ^= b;
            if (shown(x) != shown(a ^ b) || shown(o.v) != shown(x) || shown(e[1]) != shown(x)) { wrong++; }
            x = a; x <<= b; o.v = a; o.v <<= b; e[1] = a; e[1] <<= b;
            if (shown(x) != shown(a << b) || shown(o.v) != shown(x) || shown(e[1]) != shown(x)) { wrong++; }
            x = a; x >>= b; o.v = a; o.v >>= b; e[1] = a; e[1] >>= b;
            if (shown(x) != shown(a >> b) || shown(o.v) != shown(x) || shown(e[1]) != shown(x)) { wrong++; }
            x = a; x >>>= b; o.v = a; o.v >>>= b; e[1] = a; e[1] >>>= b;
            if (shown(x) != shown(a >>> b) || shown(o.v) != shown(x) || shown(e[1]) != shown(x)) { wrong++; }
            out = out + shown(x) + "|";
        }
        out = out + "\n";
    }
    print(out);
    print("wrong: " + wrong + "\n");
}

function general() {
    var t, a, v;
    t = "t";
    t += 1;
    t -= 1;
    a = [1, 2, 3];
    a[5] += 1;
    a.length -= 1;
    a[1] *= 10;
    v = (a[0] += 41);
    print(t + " " + a.length + " " + a[1] + " " + a[4] + " " + v + "\n");
}

pairs();
general();

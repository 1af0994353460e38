// Remainders, bit operators and shifts of every pair from a table that mixes
// whole numbers in the 32-bit range with fractions, values past the range,
// zeros of both signs, NaN and the infinities.  A zero remainder is shown
// with its sign (1 / -0 is -Infinity).
var xs = [0, -0, 5, -5, 7, 2.5, -2.5, 33, 2147483647, -2147483648, 2147483648, 4294967299, 0 / 0, 1 / 0];
var i, j, a, b, r, out = "";
for (i = 0; i < xs.length; i++) {
    for (j = 0; j < xs.length; j++) {
        a = xs[i];
        b = xs[j];
        r = a % b;
        out = out + r + (r == 0 ? (1 / r > 0 ? "+" : "-") : "") + " " + (a & b) + " " + (a | b) + " " + (a ^ b) + " " + (a << b) + " " + (a >> b) + " " + (a >>> b) + "|";
    }
    out = out + "\n";
}
print(out);

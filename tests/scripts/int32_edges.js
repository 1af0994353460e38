// Bit operators, shifts and comparisons at the edges of the 32-bit ranges,
// where a Number converts by truncation alone or by the modulo rule.
var xs = [0, -0, 0.5, -0.5, -0.99, 1.5, -1.5, 2147483647, 2147483648, -2147483648, -2147483649, 4294967295, 4294967296, 4294967296.5, -4294967297, 1e20, -1e20, 3.7e9, NaN, Infinity, -Infinity];
var i, x, out = "";
for (i = 0; i < xs.length; i++) {
    x = xs[i];
    out = out + (x | 0) + " " + (x >>> 0) + " " + (x >> 1) + " " + (1 << x) + " " + (x ^ 3) + " " + (~x) + " " + (x >>> 1) + " " + (x < 1) + (x <= 0) + (x == 0) + (x != x) + (x === -0) + "\n";
}
print(out);

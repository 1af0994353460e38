// The matrix-norm program of the Computer Language Benchmarks Game: the
// 2-norm of an infinite matrix A, with a(i,j) = 1/((i+j)(i+j+1)/2+i+1),
// approximated by ten rounds of the power method on its first SIZE rows and
// columns.  Prints the norm in hundred-millionths.
var SIZE = 150; // check: 12

function A(i, j) {
    return 1 / ((i + j) * (i + j + 1) / 2 + i + 1);
}

function Au(u, v) {
    var n = u.length;
    var i, j, t;
    for (i = 0; i < n; i++) {
        t = 0;
        for (j = 0; j < n; j++) {
            t += A(i, j) * u[j];
        }
        v[i] = t;
    }
}

function Atu(u, v) {
    var n = u.length;
    var i, j, t;
    for (i = 0; i < n; i++) {
        t = 0;
        for (j = 0; j < n; j++) {
            t += A(j, i) * u[j];
        }
        v[i] = t;
    }
}

function AtAu(u, v, w) {
    Au(u, w);
    Atu(w, v);
}

function matrix_norm(n) {
    var u = [];
    var v = [];
    var w = [];
    var vv = 0;
    var vBv = 0;
    var i;
    for (i = 0; i < n; i++) {
        u[i] = 1;
        v[i] = 0;
        w[i] = 0;
    }
    for (i = 0; i < 10; i++) {
        AtAu(u, v, w);
        AtAu(v, u, w);
    }
    for (i = 0; i < n; i++) {
        vBv += u[i] * v[i];
        vv += v[i] * v[i];
    }
    return Math.sqrt(vBv / vv);
}
print(Math.floor(matrix_norm(SIZE) * 1e8));

// Naive recursive Fibonacci: nothing but calls, compares and additions.
var SIZE = 28; // check: 15

function fib(n) {
    if (n < 2) {
        return n;
    }
    return fib(n - 1) + fib(n - 2);
}
print(fib(SIZE));

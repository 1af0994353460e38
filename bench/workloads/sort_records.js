// Sorting with compare functions: records (small objects) ordered by one
// key and by two keys, and arrays of numbers ordered down, each sorted once
// with Array.prototype.sort and once with qsort, our own sort.  Engines
// without qsort sort those copies with sort instead; every compare function
// is a total order, so both give the same result.
var SIZE = 8; // check: 1

function Rec(id, group, score, name) {
    this.id = id;
    this.group = group;
    this.score = score;
    this.name = name;
}

var seed = 12345;
function next() {
    seed = (seed * 16807) % 2147483647;
    return seed;
}

function word() {
    var s = "";
    var k;
    var len = 3 + next() % 4;
    for (k = 0; k < len; k++) {
        s = s + String.fromCharCode(97 + next() % 6);
    }
    return s;
}

function records(n) {
    var a = [];
    var i;
    for (i = 0; i < n; i++) {
        a[i] = new Rec(i, next() % 8, next() % 500, word());
    }
    return a;
}

function byScore(x, y) {
    if (x.score != y.score) {
        return x.score - y.score;
    }
    return x.id - y.id;
}

function byGroupThenName(x, y) {
    if (x.group != y.group) {
        return y.group - x.group;
    }
    if (x.name < y.name) {
        return -1;
    }
    if (x.name > y.name) {
        return 1;
    }
    return x.id - y.id;
}

function down(x, y) {
    return y - x;
}

// qsort where the engine has it.
function fastSort(a, compare) {
    if (typeof a.qsort == "function") {
        a.qsort(compare);
    } else {
        a.sort(compare);
    }
}

function recordSum(a) {
    var sum = 0;
    var i;
    for (i = 0; i < a.length; i++) {
        sum = (sum * 31 + a[i].id * (i + 1) + a[i].name.length) % 1000000007;
    }
    return sum;
}

function numberSum(a) {
    var sum = 0;
    var i;
    for (i = 0; i < a.length; i++) {
        sum = (sum * 17 + a[i] * (i % 13 + 1)) % 1000000007;
    }
    return sum;
}

function run(rounds) {
    var total = 0;
    var r, i, a, b, c, d;
    for (r = 0; r < rounds; r++) {
        a = records(250);
        b = a.slice(0);
        a.sort(byScore);
        fastSort(b, byScore);
        total = (total + recordSum(a) + recordSum(b)) % 1000000007;
        a.sort(byGroupThenName);
        fastSort(b, byGroupThenName);
        total = (total + recordSum(a) + 3 * recordSum(b)) % 1000000007;
        c = [];
        for (i = 0; i < 300; i++) {
            c[i] = next() % 100000;
        }
        d = c.slice(0);
        c.sort(down);
        fastSort(d, down);
        total = (total + numberSum(c) + 5 * numberSum(d)) % 1000000007;
    }
    return total;
}
print(run(SIZE));

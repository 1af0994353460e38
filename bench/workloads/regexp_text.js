// Regular expressions over text: a log of a few hundred lines cut into
// lines and fields with split, its records read with exec and their groups,
// numbers found with a global match, words tested and searched for, and
// the text normalised with replace, both with patterns and with plain text.
var SIZE = 30; // check: 2

var names = ["alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta"];
var levels = ["INFO", "WARN", "ERROR", "DEBUG"];

function makeLog(lines) {
    var text = "";
    var i;
    var k = 17;
    for (i = 0; i < lines; i++) {
        k = (k * 37 + 11) % 997;
        text = text + "2024-0" + (1 + k % 9) + "-" + (10 + k % 18) + "  " + levels[k % 4] + " " +
            names[k % 8] + ":" + (k * 7 % 1000) + "  took " + (k % 300) + "ms,  size=" + (k * 13 % 5000) + "\n";
    }
    return text;
}

var record = /^(\d+)-(\d+)-(\d+)\s+([A-Z]+)\s+(\w+):(\d+)/;
var number = /\d+/g;
var spaces = /\s+/g;
var errorWord = /error|warn/i;

function readRecords(lines) {
    var sum = 0;
    var i, m;
    for (i = 0; i < lines.length; i++) {
        m = record.exec(lines[i]);
        if (m != null) {
            sum = (sum + m[3] * 31 + m[6] * 7 + m[5].length + m[4].length * 3 + m.index) % 1000003;
        }
    }
    return sum;
}

function sumNumbers(line) {
    var found = line.match(number);
    var sum = 0;
    var i;
    if (found == null) {
        return 0;
    }
    for (i = 0; i < found.length; i++) {
        sum = sum + (found[i] % 1000);
    }
    return sum + found.length;
}

function execLoop(line) {
    var re = new RegExp("[a-z]+", "g");
    var n = 0;
    var m = re.exec(line);
    while (m != null) {
        n = n + m[0].length + re.lastIndex % 5;
        m = re.exec(line);
    }
    return n;
}

function run(rounds) {
    var total = 0;
    var text = makeLog(300);
    var r, i, lines, line, fields, flat;
    for (r = 0; r < rounds; r++) {
        lines = text.split(/\n/);
        total = (total + lines.length + readRecords(lines)) % 1000000007;
        for (i = r % 3; i < lines.length; i += 3) {
            line = lines[i];
            fields = line.split(/\s+/);
            total = (total + fields.length + sumNumbers(line)) % 1000000007;
            if (errorWord.test(line)) {
                total = (total + line.search(/:\d/)) % 1000000007;
            }
            flat = line.replace(spaces, " ");
            flat = flat.replace("took", "t").replace(/ms,/, ";");
            total = (total + flat.length + flat.split(" ").length) % 1000000007;
            if (i % 7 == 0) {
                total = (total + execLoop(line)) % 1000000007;
            }
        }
    }
    return total + " " + text.length;
}
print(run(SIZE));

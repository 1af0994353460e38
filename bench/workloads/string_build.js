// Building strings: words made a character at a time, lines joined with +
// and with concat, numbers turned into text, arrays of pieces joined, a
// document grown line by line to ten thousand characters and more, and
// the lengths and character codes of what was built summed up.
var SIZE = 2000; // check: 40

var letters = "etaoinshrdlucmfwypvbgkqjxz";

function makeWord(n) {
    var w = "";
    var k = n;
    do {
        w = w + letters.charAt(k % 26);
        k = Math.floor(k / 26);
    } while (k > 0);
    return w;
}

function makeLine(row, width) {
    var line = "";
    var i;
    for (i = 0; i < width; i++) {
        if (i > 0) {
            line = line + " ";
        }
        line = line + makeWord(row * 7 + i * 13) + (i % 10);
    }
    return line;
}

function pieces(row) {
    var parts = [];
    var i;
    for (i = 0; i < 12; i++) {
        parts[parts.length] = String.fromCharCode(65 + (row + i) % 26, 97 + (row * i) % 26);
        parts.push(row * i % 1000);
    }
    return parts.join("-");
}

function hash(s) {
    var h = 0;
    var i;
    for (i = 0; i < s.length; i += 3) {
        h = (h * 31 + s.charCodeAt(i)) % 1000003;
    }
    return h;
}

function run(rows) {
    var total = 0;
    var doc = "";
    var row, text, line, joined, block;
    for (row = 0; row < rows; row++) {
        line = makeLine(row, 20);
        joined = pieces(row);
        block = line.concat("|", joined, "|", row);
        text = "";
        text += block;
        text += "\n" + block.length;
        total = (total + hash(text) + text.length) % 1000000007;
        doc = doc + line + "\n";
        if (doc.length > 10000) {
            total = (total + hash(doc)) % 1000000007;
            doc = "";
        }
    }
    return total + " " + doc.length;
}
print(run(SIZE));

// Reading strings: a text of a few thousand characters searched with
// indexOf and lastIndexOf, cut into words with substring and substr, words
// counted in an object by their lower-case form, compared in upper case,
// and characters read with charAt and charCodeAt.
var SIZE = 45; // check: 2

var vocabulary = ["alpha", "Beta", "gamma", "Delta", "epsilon", "zeta", "Eta",
    "theta", "iota", "Kappa", "lambda", "mu", "Nu", "xi", "omicron", "pi"];

function makeText(words) {
    var text = "";
    var i;
    var k = 7;
    for (i = 0; i < words; i++) {
        k = (k * 31 + 11) % 1009;
        if (i > 0) {
            if (k % 9 == 0) {
                text = text + ". ";
            } else {
                text = text + " ";
            }
        }
        text = text + vocabulary[k % vocabulary.length];
    }
    return text + ".";
}

// A piece of s, with substr where the engine has it.
function piece(s, from, length) {
    if (typeof s.substr == "function") {
        return s.substr(from, length);
    }
    return s.substring(from, from + length);
}

// Counts each word, cut out between blanks, by its lower-case form.
function countWords(text, counts) {
    var start = 0;
    var words = 0;
    var end, word, last;
    while (start < text.length) {
        end = text.indexOf(" ", start);
        if (end < 0) {
            end = text.length;
        }
        word = text.substring(start, end);
        last = word.charAt(word.length - 1);
        if (last == ".") {
            word = piece(word, 0, word.length - 1);
        }
        word = "w_" + word.toLowerCase();
        if (counts[word] == null) {
            counts[word] = 0;
        }
        counts[word] = counts[word] + 1;
        words++;
        start = end + 1;
    }
    return words;
}

// How many times needle occurs, found forwards and then backwards.
function occurrences(text, needle) {
    var n = 0;
    var at = text.indexOf(needle);
    while (at >= 0) {
        n++;
        at = text.indexOf(needle, at + 1);
    }
    at = text.lastIndexOf(needle);
    while (at >= 0) {
        n++;
        if (at == 0) {
            break;
        }
        at = text.lastIndexOf(needle, at - 1);
    }
    return n;
}

// Sentences that start with a word written in capitals.
function capitalStarts(text) {
    var n = 0;
    var at = 0;
    var next, first, space;
    while (at >= 0 && at < text.length) {
        space = text.indexOf(" ", at);
        if (space < 0) {
            space = text.length;
        }
        first = text.substring(at, space);
        if (first.toUpperCase().charAt(0) == first.charAt(0)) {
            n++;
        }
        next = text.indexOf(". ", at);
        if (next < 0) {
            break;
        }
        at = next + 2;
    }
    return n;
}

function letterSum(text, from, count) {
    var sum = 0;
    var i, c;
    var part = piece(text, from, count);
    for (i = 0; i < part.length; i++) {
        c = part.charCodeAt(i);
        if (c >= 97 && c <= 122) {
            sum = sum + (c - 96) * (i % 7 + 1);
        } else if (c >= 65 && c <= 90) {
            sum = sum + (c - 64) * 3;
        }
    }
    return sum;
}

function run(rounds) {
    var total = 0;
    var r, i, counts, text, words;
    text = makeText(1500);
    for (r = 0; r < rounds; r++) {
        counts = {};
        words = countWords(text, counts);
        total = (total + words) % 1000000007;
        for (i = 0; i < vocabulary.length; i++) {
            total = (total + counts["w_" + vocabulary[i].toLowerCase()] * (i + 1)) % 1000000007;
        }
        total = (total + occurrences(text, vocabulary[r % vocabulary.length])) % 1000000007;
        total = (total + occurrences(text, "a. ")) % 1000000007;
        total = (total + capitalStarts(text)) % 1000000007;
        total = (total + letterSum(text, (r * 97) % 5000, 2000)) % 1000000007;
    }
    return total + " " + text.length;
}
print(run(SIZE));

// Texts compare by their bytes as unsigned characters, alike in a
// statement and in a function that only returns a comparison.
function lt(x, y) { return x < y; }
function ge(x, y) { return x >= y; }
function same(x, y) { return x == y; }
var pairs = [["ab", "abc"], ["abc", "ab"], ["b", "abc"], ["abc", "abc"], ["", "a"], ["é", "z"], ["z", "é"], ["Z", "a"]];
var i, x, y;
for (i = 0; i < pairs.length; i++) {
    x = pairs[i][0];
    y = pairs[i][1];
    print(i + ": " + (x < y) + " " + (x > y) + " " + (x <= y) + " " + (x >= y) + " " + (x == y) + " " + (x != y));
    print(" " + lt(x, y) + " " + ge(x, y) + " " + same(x, y) + "\n");
}

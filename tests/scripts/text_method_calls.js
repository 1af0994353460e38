// A text's own methods called at once on it, with arguments that only read
// and compute, next to the same calls made in ways that need a String
// object: the answers agree.
var t = "Hello, World";
var i, out = "";
for (i = 0; i < t.length; i = i + 3) {
    out = out + t.charAt(i) + t.charCodeAt(i + 1) + t.indexOf("o", i) + t.lastIndexOf("l", i + 2) + ";";
}
print(out + "\n");
print(t.substring(2, 5) + "|" + t.substr(7, 3) + "|" + t.toLowerCase() + "|" + t.toUpperCase() + "\n");
// Texts made by expressions, members of objects and of arrays.
var o = {name: "abcdef"};
var a = ["xyz", "uvw"];
print((t + "!").charAt(12) + o.name.indexOf("d") + a[1].toUpperCase() + o.name.substring(1, 1 + 2) + "\n");
// A method that is not read and called at once, one called with an
// assignment among its arguments, one read as a value, and one given an
// object to convert.
var k;
var f = t.charAt;
print(typeof t.indexOf + " " + t.charAt(k = 4) + k + " " + typeof f + " " + t.indexOf([1, 2]) + "," + "a1,2".indexOf([1, 2]) + "\n");
// Calls nested in the arguments, and a text method under another name.
String.prototype.at = String.prototype.charAt;
print(t.indexOf(t.charAt(4)) + " " + t.at(7) + t.at(7 + 1) + "\n");
// A method replaced by a script function sees `this` as an object.
String.prototype.charAt = function (n) { return typeof this; };
print(t.charAt(0) + " " + t.at(0) + "\n");
// Texts held by a variable that changes between calls.
var s = "first";
for (i = 0; i < 3; i++) {
    print(s.toUpperCase() + s.substr(1, 2) + " ");
    s = s + i;
}
print("\n");
// Splitting, joining and comparing texts; matching and searching, which
// work on a String object only, go through one.
var words = "a,bb,ccc";
var parts = words.split(",");
print(parts.length + parts[2] + " " + words.split("b").length + " " + words.concat("-", 1 + 1) + " " + words.compare("a") + words.compare("b") + " " + words.search(/c+/) + " " + words.match(/b+/) + "\n");

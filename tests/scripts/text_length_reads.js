// The length of a text read as a value, from every kind of place a text
// stands, and the length of a text used otherwise than read.
var s = "hello";
var t = " world";
var empty = "";
var o = {};
o.name = "object member";
var a = ["first", "second element"];
print(s.length + " " + empty.length + " " + (s + t).length + " " + "literal".length + "\n");
print(o.name.length + " " + a[1].length + " " + a[0].length * 2 + "\n");
var n = 0;
var i;
for (i = 0; i < s.length; i++) {
    n += s.length;
}
print("loop " + n + "\n");
// Not read as a value: stored to, counted, typed and called.
s.length = 99;
print("after store " + s.length + "\n");
s.length++;
print("after increment " + s.length + "\n");
print(typeof s.length + " " + typeof (s + t).length + "\n");
var w = new String("wrapped text");
print("object " + w.length + "\n");
var u = s.toUpperCase();
print(u + " " + u.length + "\n");
s.length();
print("not reached\n");

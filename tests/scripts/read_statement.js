// read stores one line of standard input, or null at the end of input.
var line = "unchanged";
read(line);
print((line == null) + "\n");
read(never_declared);
print(never_declared + "\n");

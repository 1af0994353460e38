// Bodies made at run time one after another, alternately naming their
// arguments object and not: each call sees what its own body asks for, even
// where a new body takes the memory of one just freed.
var i, f, out = "";
for (i = 0; i < 100; i++) {
    f = Function("a", "return a;");
    out = out + f(i) + ",";
    f = Function("a", "return arguments.length + arguments[0];");
    out = out + f(i) + ";";
}
print(out + "\n");

// Text evaluated inside a block may name what the script itself never
// names, or fail to compile after naming it: its declarations go into the
// block's scope, made for them.
{
    eval("fresh = 1; print(fresh + ' ');");
}
var i;
for (i = 0; i < 2; i++) {
    eval("other = i * 10; print(other + ' ');");
}
function f() {
    {
        eval(".p = 1;");
    }
    return 2;
}
print(f() + "\n");

// The call on the right of an assignment deletes the target and churns
// thousands of property records: the assignment must never write through
// a released record (the sanitizer build checks the memory); it makes the
// property anew, as a fresh assignment would.
var o = {x: 1};
function churn() {
    delete o.x;
    var junk = [];
    for (var i = 0; i < 6000; i++) junk.push(i);
    junk = 0;
    return 5;
}
o.x = churn();
print "after: " + o.x + "\n";
o.y = 1;
o.y += churn();
print "done\n";

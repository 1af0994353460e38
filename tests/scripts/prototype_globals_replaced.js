// Objects made after a script replaces or deletes a prototype global take
// the prototype the global holds at that moment.
var before = [1, 2];
print "before: " + before.join("+") + "\n";
var custom = {join: before.join, marker: "custom"};
ArrayPrototype = custom;
var after = [3, 4];
print "after replacing: " + after.marker + "\n";
delete ArrayPrototype;
var bare = [5];
print "after deleting: " + typeof bare.join + " " + typeof bare.marker + "\n";
ArrayPrototype = custom;
var again = [6, 7];
print "restored: " + again.marker + " " + before.join("+") + "\n";

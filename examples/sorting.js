// Arrays, sorting with a compare function, switch and break.
var scores = [];
for (var i = 0; i < 10; i++) scores.push((i * 37) % 11);
scores.sort(function (a, b) { return a - b; });
print "sorted: " + scores.join(" ") + "\n";

function grade(n) {
    switch (n) {
        case 10: return "top";
        case 0: return "bottom";
        default: return "middle";
    }
}
var i = 0;
while (true) {
    print scores[i] + " is " + grade(scores[i]) + "\n";
    if (scores[i] >= 3) break;
    i++;
}

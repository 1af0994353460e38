// A program that uses functions, loops, switch, for-in, with, new and
// prototypes; run with instruction budgets it prints the same as without.
function Account(owner, balance) { this.owner = owner; this.balance = balance; }
Account.prototype.deposit = function (amount) { this.balance += amount; return this.balance; };
Account.prototype.describe = function () { return this.owner + ": " + this.balance; };

var accounts = [new Account("ann", 10), new Account("bob", 0), new Account("cid", 5)];
for (var i = 0; i < accounts.length; i++) {
    switch (accounts[i].owner) {
        case "ann": accounts[i].deposit(5);
        case "bob": accounts[i].deposit(1); break;
        default: accounts[i].deposit(100);
    }
}
for (var j = 0; j < 3; j++) print(accounts[j].describe() + "\n");

var totals = {small: 0, large: 0};
for (var k = 0; k < 3; k++) {
    if (accounts[k].balance > 50) totals.large++;
    else totals.small++;
}
var keys = "";
for (var name in totals) keys += name + "=" + totals[name] + " ";
print(keys + "\n");

var settings = {width: 3, height: 4};
with (settings) { print("area " + width * height + "\n"); }

function collatz(n) { var steps = 0; while (n != 1) { n = n % 2 ? 3 * n + 1 : n / 2; steps++; } return steps; }
var longest = 0, at = 0;
for (var m = 1; m < 30; m++) {
    var c = collatz(m);
    if (c > longest) { longest = c; at = m; }
    if (m > 25) break;
}
print("collatz " + at + " " + longest + "\n");

var grid = "";
for (var r = 0; r < 4; r++) {
    for (var col = 0; col < 4; col++) {
        if (col > r) continue;
        if (r == 3 && col == 2) break 2;
        grid += r * col;
    }
    grid += "/";
}
print(grid + "\n");

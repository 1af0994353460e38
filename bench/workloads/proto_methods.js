// Method calls found on prototypes: one level on Vec, two levels on
// Particle, whose prototype is a Vec.
var SIZE = 200000; // check: 3000

function Vec(x, y) {
    this.x = x;
    this.y = y;
}
Vec.prototype.add = function (o) {
    this.x = (this.x + o.x) % 10007;
    this.y = (this.y + o.y) % 10007;
    return this;
};
Vec.prototype.dot = function (o) {
    return this.x * o.x + this.y * o.y;
};
Vec.prototype.swap = function () {
    var t = this.x;
    this.x = this.y;
    this.y = t;
};

function Particle(x, y, mass) {
    this.x = x;
    this.y = y;
    this.mass = mass;
}
Particle.prototype = new Vec(0, 0);
Particle.prototype.weight = function () {
    return this.mass * 2 + 1;
};

function run(n) {
    var a = new Vec(1, 2);
    var b = new Vec(3, 5);
    var p = new Particle(4, 6, 3);
    var sum = 0;
    var i;
    for (i = 0; i < n; i++) {
        a.add(b);
        p.add(a);
        p.swap();
        sum = (sum + a.dot(b) + p.dot(a) + p.weight()) % 1000000007;
    }
    return sum + " " + a.x + " " + p.y;
}
print(run(SIZE));

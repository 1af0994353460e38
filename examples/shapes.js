// Constructors, prototypes and for-in.
function Rectangle(width, height) {
    this.width = width;
    this.height = height;
}
Rectangle.prototype.area = function () { return this.width * this.height; };

var r = new Rectangle(3, 4);
print "area " + r.area() + "\n";

// for-in lists own properties, newest first; a literal's keys in source order.
var sizes = {small: 1, medium: 2, large: 3};
var text = "";
for (var key in sizes) text = text + key + "=" + sizes[key] + " ";
print text + "\n";

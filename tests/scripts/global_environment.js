// The global environment: constants, Info, the constructor/prototype links,
// and the counts that keep environment objects alive.
function show(label, value) { print label + ' => ' + value + '\n'; }
var listed = '';
var name;
for (name in Global) {
    if (name == 'NaN' or name == 'Infinity' or name == 'undefined' or name == 'Info' or name == 'Global' or name == 'this') {
        listed = listed + name + ' ';
    }
}
show('hidden globals listed', listed);
show('Info.version', Info.version);
Info.version = '2.0';
show('after assigning', Info.version);
show('delete Info', delete Info);
show('typeof Info', typeof Info);
show('this == Global', this == Global);
show('Object.prototype.constructor == Object', Object.prototype.constructor == Object);
show('Boolean.prototype == BooleanPrototype', Boolean.prototype == BooleanPrototype);
show('String.prototype == StringPrototype', String.prototype == StringPrototype);
show('typeof Math.toString', typeof Math.toString);
Math.PI = 3;
show('Math.PI', Math.PI);
var m = Math;
m = 0;
show('Math survives a dropped copy', typeof Math + ' ' + Math.PI);
show('NaN == NaN', NaN == NaN);
show('Infinity', Infinity);
show('typeof undefined', typeof undefined);
show('Date.length', Date.length);
show('RegExp.length', RegExp.length);
var list = new Array(1, 2);
ArrayPrototype = 0;
Array = 0;
show('after Array = 0, list.constructor.prototype.constructor == list.constructor',
     list.constructor.prototype.constructor == list.constructor);
show('list.constructor.length', list.constructor.length);

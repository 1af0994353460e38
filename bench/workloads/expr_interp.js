// A small interpreter written in script: a tokenizer, a parser that builds
// a tree of node objects, a pass that folds constants, a printer that turns
// the tree back into text, and an evaluator with nested scopes, user
// functions, loops and conditions.  Each round makes the source of a few
// programs, then tokenizes, parses, folds, prints and runs each of them.
var SIZE = 30; // check: 1

// ---- tokens --------------------------------------------------------------

function Token(kind, text, value) {
    this.kind = kind;     // "num", "name", "op" or "end"
    this.text = text;
    this.value = value;
}

function isDigit(c) {
    return c >= 48 && c <= 57;
}

function isLetter(c) {
    return (c >= 97 && c <= 122) || (c >= 65 && c <= 90) || c == 95;
}

var twoCharOps = ["<=", ">=", "==", "!=", "&&", "||"];

function tokenize(src) {
    var tokens = [];
    var i = 0;
    var n = src.length;
    var c, start, value, pair, k, found;
    while (i < n) {
        c = src.charCodeAt(i);
        if (c == 32 || c == 10 || c == 9) {
            i++;
        } else if (isDigit(c)) {
            value = 0;
            while (i < n && isDigit(src.charCodeAt(i))) {
                value = value * 10 + (src.charCodeAt(i) - 48);
                i++;
            }
            tokens.push(new Token("num", "", value));
        } else if (isLetter(c)) {
            start = i;
            while (i < n && (isLetter(src.charCodeAt(i)) || isDigit(src.charCodeAt(i)))) {
                i++;
            }
            tokens.push(new Token("name", src.substring(start, i), 0));
        } else {
            found = false;
            if (i + 1 < n) {
                pair = src.substring(i, i + 2);
                for (k = 0; k < twoCharOps.length; k++) {
                    if (twoCharOps[k] == pair) {
                        found = true;
                    }
                }
            }
            if (found) {
                tokens.push(new Token("op", pair, 0));
                i += 2;
            } else {
                tokens.push(new Token("op", src.charAt(i), 0));
                i++;
            }
        }
    }
    tokens.push(new Token("end", "", 0));
    return tokens;
}

// ---- tree ----------------------------------------------------------------

function Node(type, op, a, b, c) {
    this.type = type;     // see the evaluator for the types
    this.op = op;         // operator, name or number
    this.a = a;
    this.b = b;
    this.c = c;
}

function Parser(tokens) {
    this.tokens = tokens;
    this.pos = 0;
    this.errors = 0;
}

Parser.prototype.peek = function () {
    return this.tokens[this.pos];
};

Parser.prototype.next = function () {
    var t = this.tokens[this.pos];
    this.pos++;
    return t;
};

Parser.prototype.isOp = function (text) {
    var t = this.tokens[this.pos];
    return t.kind == "op" && t.text == text;
};

Parser.prototype.isName = function (text) {
    var t = this.tokens[this.pos];
    return t.kind == "name" && t.text == text;
};

Parser.prototype.expect = function (text) {
    if (this.isOp(text)) {
        this.pos++;
    } else {
        this.errors++;
    }
};

// How tightly each binary operator binds; 0 for what is none.
function precedence(t) {
    var op = t.text;
    if (t.kind != "op") { return 0; }
    if (op == "||") { return 1; }
    if (op == "&&") { return 2; }
    if (op == "==" || op == "!=") { return 3; }
    if (op == "<" || op == "<=" || op == ">" || op == ">=") { return 4; }
    if (op == "+" || op == "-") { return 5; }
    if (op == "*" || op == "/" || op == "%") { return 6; }
    return 0;
}

// Operators that bind at least as tightly as level, by precedence climbing.
Parser.prototype.binary = function (level) {
    var left = this.unary();
    var t = this.peek();
    var p = precedence(t);
    while (p >= level && p > 0) {
        this.next();
        left = new Node("bin", t.text, left, this.binary(p + 1), null);
        t = this.peek();
        p = precedence(t);
    }
    return left;
};

Parser.prototype.unary = function () {
    if (this.isOp("-")) {
        this.next();
        return new Node("neg", "-", this.unary(), null, null);
    }
    if (this.isOp("!")) {
        this.next();
        return new Node("not", "!", this.unary(), null, null);
    }
    return this.primary();
};

Parser.prototype.primary = function () {
    var t = this.next();
    var args, e;
    if (t.kind == "num") {
        return new Node("num", t.value, null, null, null);
    }
    if (t.kind == "name") {
        if (this.isOp("(")) {
            this.next();
            args = [];
            while (!this.isOp(")")) {
                args.push(this.expression());
                if (this.isOp(",")) {
                    this.next();
                }
            }
            this.next();
            return new Node("call", t.text, args, null, null);
        }
        return new Node("var", t.text, null, null, null);
    }
    if (t.kind == "op" && t.text == "(") {
        e = this.expression();
        this.expect(")");
        return e;
    }
    this.errors++;
    return new Node("num", 0, null, null, null);
};

Parser.prototype.expression = function () {
    return this.binary(1);
};

Parser.prototype.block = function () {
    var list = [];
    this.expect("{");
    while (!this.isOp("}") && this.peek().kind != "end") {
        list.push(this.statement());
    }
    this.expect("}");
    return new Node("block", "", list, null, null);
};

Parser.prototype.statement = function () {
    var name, params, cond, body, other, e;
    if (this.isName("while")) {
        this.next();
        this.expect("(");
        cond = this.expression();
        this.expect(")");
        body = this.block();
        return new Node("while", "", cond, body, null);
    }
    if (this.isName("if")) {
        this.next();
        this.expect("(");
        cond = this.expression();
        this.expect(")");
        body = this.block();
        other = null;
        if (this.isName("else")) {
            this.next();
            if (this.isName("if")) {
                other = new Node("block", "", [this.statement()], null, null);
            } else {
                other = this.block();
            }
        }
        return new Node("if", "", cond, body, other);
    }
    if (this.isName("fun")) {
        this.next();
        name = this.next().text;
        params = [];
        this.expect("(");
        while (!this.isOp(")")) {
            params.push(this.next().text);
            if (this.isOp(",")) {
                this.next();
            }
        }
        this.next();
        body = this.block();
        return new Node("fun", name, params, body, null);
    }
    if (this.isName("return")) {
        this.next();
        e = this.expression();
        this.expect(";");
        return new Node("return", "", e, null, null);
    }
    if (this.peek().kind == "name" && this.tokens[this.pos + 1].text == "=") {
        name = this.next().text;
        this.next();
        e = this.expression();
        this.expect(";");
        return new Node("assign", name, e, null, null);
    }
    e = this.expression();
    this.expect(";");
    return new Node("expr", "", e, null, null);
};

Parser.prototype.program = function () {
    var list = [];
    while (this.peek().kind != "end") {
        list.push(this.statement());
    }
    return new Node("block", "", list, null, null);
};

// ---- arithmetic shared by folding and evaluation --------------------------

function truth(b) {
    if (b) {
        return 1;
    }
    return 0;
}

function apply(op, x, y) {
    if (op == "+") { return (x + y) % 1000003; }
    if (op == "-") { return (x - y) % 1000003; }
    if (op == "*") { return (x * y) % 1000003; }
    if (op == "/") {
        if (y == 0) { return 0; }
        return Math.floor(x / y);
    }
    if (op == "%") {
        if (y == 0) { return 0; }
        return x % y;
    }
    if (op == "<") { return truth(x < y); }
    if (op == "<=") { return truth(x <= y); }
    if (op == ">") { return truth(x > y); }
    if (op == ">=") { return truth(x >= y); }
    if (op == "==") { return truth(x == y); }
    if (op == "!=") { return truth(x != y); }
    if (op == "&&") { return truth(x != 0 && y != 0); }
    if (op == "||") { return truth(x != 0 || y != 0); }
    return 0;
}

// ---- constant folding ----------------------------------------------------

function fold(node) {
    var i, list;
    if (node == null) {
        return node;
    }
    if (node.type == "bin") {
        node.a = fold(node.a);
        node.b = fold(node.b);
        if (node.a.type == "num" && node.b.type == "num") {
            return new Node("num", apply(node.op, node.a.op, node.b.op), null, null, null);
        }
        return node;
    }
    if (node.type == "neg" || node.type == "not") {
        node.a = fold(node.a);
        if (node.a.type == "num") {
            if (node.type == "neg") {
                return new Node("num", -node.a.op, null, null, null);
            }
            return new Node("num", truth(node.a.op == 0), null, null, null);
        }
        return node;
    }
    if (node.type == "block" || node.type == "call") {
        list = node.a;
        for (i = 0; i < list.length; i++) {
            list[i] = fold(list[i]);
        }
        return node;
    }
    if (node.type == "fun") {
        node.b = fold(node.b);
        return node;
    }
    if (node.type == "num" || node.type == "var") {
        return node;
    }
    node.a = fold(node.a);
    node.b = fold(node.b);
    node.c = fold(node.c);
    return node;
}

// ---- printing ------------------------------------------------------------

function show(node) {
    var s, i, list;
    if (node.type == "num") {
        if (node.op < 0) {
            return "(" + node.op + ")";
        }
        return "" + node.op;
    }
    if (node.type == "var") {
        return node.op;
    }
    if (node.type == "bin") {
        return "(" + show(node.a) + " " + node.op + " " + show(node.b) + ")";
    }
    if (node.type == "neg" || node.type == "not") {
        return node.op + show(node.a);
    }
    if (node.type == "call") {
        s = node.op + "(";
        for (i = 0; i < node.a.length; i++) {
            if (i > 0) {
                s = s + ", ";
            }
            s = s + show(node.a[i]);
        }
        return s + ")";
    }
    if (node.type == "block") {
        s = "{";
        list = node.a;
        for (i = 0; i < list.length; i++) {
            s = s + " " + show(list[i]);
        }
        return s + " }";
    }
    if (node.type == "while") {
        return "while " + show(node.a) + " " + show(node.b);
    }
    if (node.type == "if") {
        s = "if " + show(node.a) + " " + show(node.b);
        if (node.c != null) {
            s = s + " else " + show(node.c);
        }
        return s;
    }
    if (node.type == "fun") {
        return "fun " + node.op + "(" + node.a.join(", ") + ") " + show(node.b);
    }
    if (node.type == "return") {
        return "return " + show(node.a) + ";";
    }
    if (node.type == "assign") {
        return node.op + " = " + show(node.a) + ";";
    }
    return show(node.a) + ";";
}

// ---- evaluation ----------------------------------------------------------

function Scope(parent) {
    this.parent = parent;
    this.vars = {};
}

Scope.prototype.lookup = function (name) {
    var s = this;
    var key = "v_" + name;
    while (s != null) {
        if (s.vars[key] != null) {
            return s.vars[key];
        }
        s = s.parent;
    }
    return 0;
};

Scope.prototype.assign = function (name, value) {
    var s = this;
    var key = "v_" + name;
    while (s != null) {
        if (s.vars[key] != null) {
            s.vars[key] = value;
            return;
        }
        s = s.parent;
    }
    this.vars[key] = value;
};

function Machine() {
    this.globals = new Scope(null);
    this.functions = {};
    this.returning = false;
    this.result = 0;
    this.steps = 0;
    this.calls = 0;
}

Machine.prototype.value = function (node, scope) {
    var t = node.type;
    var f, inner, i, x;
    this.steps++;
    if (t == "num") {
        return node.op;
    }
    if (t == "var") {
        return scope.lookup(node.op);
    }
    if (t == "bin") {
        x = this.value(node.a, scope);
        if (node.op == "&&" && x == 0) {
            return 0;
        }
        if (node.op == "||" && x != 0) {
            return 1;
        }
        return apply(node.op, x, this.value(node.b, scope));
    }
    if (t == "neg") {
        return -this.value(node.a, scope);
    }
    if (t == "not") {
        return truth(this.value(node.a, scope) == 0);
    }
    if (t == "call") {
        f = this.functions["f_" + node.op];
        inner = new Scope(this.globals);
        for (i = 0; i < f.a.length; i++) {
            inner.vars["v_" + f.a[i]] = this.value(node.a[i], scope);
        }
        this.calls++;
        this.exec(f.b, inner);
        this.returning = false;
        return this.result;
    }
    return 0;
};

Machine.prototype.exec = function (node, scope) {
    var t = node.type;
    var i, list;
    this.steps++;
    if (t == "block") {
        list = node.a;
        for (i = 0; i < list.length && !this.returning; i++) {
            this.exec(list[i], scope);
        }
    } else if (t == "assign") {
        scope.assign(node.op, this.value(node.a, scope));
    } else if (t == "expr") {
        this.result = this.value(node.a, scope);
    } else if (t == "while") {
        while (!this.returning) {
            if (this.value(node.a, scope) == 0) {
                break;
            }
            this.exec(node.b, scope);
        }
    } else if (t == "if") {
        if (this.value(node.a, scope) != 0) {
            this.exec(node.b, scope);
        } else if (node.c != null) {
            this.exec(node.c, scope);
        }
    } else if (t == "fun") {
        this.functions["f_" + node.op] = node;
    } else if (t == "return") {
        this.result = this.value(node.a, scope);
        this.returning = true;
    }
};

// ---- the programs --------------------------------------------------------

function sources(k) {
    var list = [];
    list.push(
        "n = " + (20 + k % 7) + "; a = 0; b = 1; i = 0;\n" +
        "while (i < n) { t = (a + b) % 1000; a = b; b = t; i = i + 1; }\n" +
        "if (b > 500) { r = b - 500; } else { r = b + 2 * 3; }\n" +
        "r * (2 + 3) + a;");
    list.push(
        "fun gcd(x, y) { while (y != 0) { t = x % y; x = y; y = t; } return x; }\n" +
        "s = 0; i = 1;\n" +
        "while (i <= " + (30 + k % 5) + ") { s = s + gcd(i * 12, 18 + i % 7); i = i + 1; }\n" +
        "s;");
    list.push(
        "fun sq(x) { return x * x % 1009; }\n" +
        "fun mix(a, b) { return sq(a) + sq(b) - a * b; }\n" +
        "fun pow(b, e) {\n" +
        "  r = 1;\n" +
        "  while (e > 0) { if (e % 2 == 1) { r = r * b % 1009; } b = b * b % 1009; e = e / 2; }\n" +
        "  return r;\n" +
        "}\n" +
        "s = 0; i = 0;\n" +
        "while (i < " + (25 + k % 5) + ") { s = (s + mix(i, i + 3) + pow(i + 2, 13 + i % 4)) % 100003; i = i + 1; }\n" +
        "s - -2 * (4 - 1);");
    list.push(
        "c = 0; p = 2;\n" +
        "while (p < " + (60 + k % 11) + ") {\n" +
        "  d = 2; prime = 1;\n" +
        "  while (d * d <= p && prime) { if (p % d == 0) { prime = 0; } d = d + 1; }\n" +
        "  if (prime) { c = c + p; } else if (p % 2 == 0) { c = c + 1; } else { c = c - 1; }\n" +
        "  p = p + 1;\n" +
        "}\n" +
        "c * (1 + 1) / 2 + !0 + (7 > 3 || 0);");
    return list;
}

function hashText(s) {
    var h = 0;
    var i;
    for (i = 0; i < s.length; i++) {
        h = (h * 33 + s.charCodeAt(i)) % 1000003;
    }
    return h;
}

function run(rounds) {
    var total = 0;
    var steps = 0;
    var r, i, list, tokens, parser, tree, text, machine;
    for (r = 0; r < rounds; r++) {
        list = sources(r);
        for (i = 0; i < list.length; i++) {
            tokens = tokenize(list[i]);
            parser = new Parser(tokens);
            tree = fold(parser.program());
            text = show(tree);
            machine = new Machine();
            machine.exec(tree, machine.globals);
            steps = (steps + machine.steps) % 1000000007;
            total = (total + machine.result * (i + 1) + hashText(text) + tokens.length +
                     parser.errors * 1000 + machine.calls) % 1000000007;
        }
    }
    return total + " " + steps;
}
print(run(SIZE));

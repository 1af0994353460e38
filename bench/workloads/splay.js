// Splay, after the splay tree benchmark of the V8 benchmark suite: a
// top-down splay tree (Sleator and Tarjan) whose nodes carry payloads of a
// few dozen small objects, arrays and strings.  SIZE nodes are inserted,
// then each of 4 * SIZE rounds inserts a new key and removes the greatest
// key below it, so that old nodes die and new ones live on.  Keys come from
// a fixed generator in place of Math.random.  Prints the number of nodes
// left, a checksum of their keys in order, and whether they are in order.
var SIZE = 500; // check: 20

var PAYLOAD_DEPTH = 5;

var seed = 49734321;
function nextKey() {
    seed = (seed * 16807) % 2147483647;
    return seed % 100000000;
}

function SplayNode(key, value) {
    this.key = key;
    this.value = value;
    this.left = null;
    this.right = null;
}

function SplayTree() {
    this.root = null;
}

SplayTree.prototype.isEmpty = function () {
    return this.root == null;
};

// Makes the node with key, or the last node on the way to where it would be,
// the root; the tree is split and reassembled on the way down.
SplayTree.prototype.splay = function (key) {
    var dummy, left, right, current, tmp;
    if (this.isEmpty()) {
        return;
    }
    dummy = new SplayNode(null, null);
    left = dummy;
    right = dummy;
    current = this.root;
    while (true) {
        if (key < current.key) {
            if (current.left == null) {
                break;
            }
            if (key < current.left.key) {
                // Rotate right.
                tmp = current.left;
                current.left = tmp.right;
                tmp.right = current;
                current = tmp;
                if (current.left == null) {
                    break;
                }
            }
            // Link right.
            right.left = current;
            right = current;
            current = current.left;
        } else if (key > current.key) {
            if (current.right == null) {
                break;
            }
            if (key > current.right.key) {
                // Rotate left.
                tmp = current.right;
                current.right = tmp.left;
                tmp.left = current;
                current = tmp;
                if (current.right == null) {
                    break;
                }
            }
            // Link left.
            left.right = current;
            left = current;
            current = current.right;
        } else {
            break;
        }
    }
    // Assemble.
    left.right = current.left;
    right.left = current.right;
    current.left = dummy.right;
    current.right = dummy.left;
    this.root = current;
};

SplayTree.prototype.insert = function (key, value) {
    var node;
    if (this.isEmpty()) {
        this.root = new SplayNode(key, value);
        return;
    }
    this.splay(key);
    if (this.root.key == key) {
        return;
    }
    node = new SplayNode(key, value);
    if (key > this.root.key) {
        node.left = this.root;
        node.right = this.root.right;
        this.root.right = null;
    } else {
        node.right = this.root;
        node.left = this.root.left;
        this.root.left = null;
    }
    this.root = node;
};

// Removes the node with key, which must be there; gives it, or null.
SplayTree.prototype.remove = function (key) {
    var removed, right;
    if (this.isEmpty()) {
        return null;
    }
    this.splay(key);
    if (this.root.key != key) {
        return null;
    }
    removed = this.root;
    if (this.root.left == null) {
        this.root = this.root.right;
    } else {
        right = this.root.right;
        this.root = this.root.left;
        this.splay(key);
        this.root.right = right;
    }
    return removed;
};

SplayTree.prototype.find = function (key) {
    if (this.isEmpty()) {
        return null;
    }
    this.splay(key);
    if (this.root.key == key) {
        return this.root;
    }
    return null;
};

SplayTree.prototype.findMax = function (start) {
    var current = start;
    while (current.right != null) {
        current = current.right;
    }
    return current;
};

SplayTree.prototype.findGreatestLessThan = function (key) {
    if (this.isEmpty()) {
        return null;
    }
    this.splay(key);
    if (this.root.key < key) {
        return this.root;
    }
    if (this.root.left != null) {
        return this.findMax(this.root.left);
    }
    return null;
};

// The keys in order, walked with a stack of our own: a splay tree can be
// deeper than some engines let a script recurse.
SplayTree.prototype.exportKeys = function () {
    var keys = [];
    var stack = [];
    var current = this.root;
    while (current != null || stack.length > 0) {
        while (current != null) {
            stack.push(current);
            current = current.left;
        }
        current = stack.pop();
        keys.push(current.key);
        current = current.right;
    }
    return keys;
};

function generatePayloadTree(depth, tag) {
    if (depth == 0) {
        return {
            array: [0, 1, 2, 3, 4, 5, 6, 7, 8, 9],
            string: "String for key " + tag + " in leaf node"
        };
    }
    return {
        left: generatePayloadTree(depth - 1, tag),
        right: generatePayloadTree(depth - 1, tag)
    };
}

function insertNewNode(tree) {
    var key = nextKey();
    while (tree.find(key) != null) {
        key = nextKey();
    }
    tree.insert(key, generatePayloadTree(PAYLOAD_DEPTH, String(key)));
    return key;
}

function run(size) {
    var tree = new SplayTree();
    var i, key, greatest, keys, sum, ordered, leaf;
    for (i = 0; i < size; i++) {
        insertNewNode(tree);
    }
    for (i = 0; i < 4 * size; i++) {
        key = insertNewNode(tree);
        greatest = tree.findGreatestLessThan(key);
        if (greatest == null) {
            tree.remove(key);
        } else {
            tree.remove(greatest.key);
        }
    }
    keys = tree.exportKeys();
    sum = 0;
    ordered = 1;
    for (i = 0; i < keys.length; i++) {
        sum = (sum * 7 + keys[i] % 1000003) % 1000000007;
        if (i > 0) {
            if (keys[i - 1] >= keys[i]) {
                ordered = 0;
            }
        }
    }
    leaf = tree.root.value.left.right.left.left.right;
    return keys.length + " " + sum + " " + ordered + " " + leaf.string.length + " " + leaf.array[7];
}
print(run(SIZE));

// A simulation driven by an event queue: producers make jobs at uneven
// intervals, a dispatcher hands each job to the least loaded worker, workers
// serve their queues by priority, a periodic balancer moves waiting jobs
// from the busiest worker to the idlest, and statistics are kept per worker
// and per kind of job.  The queue is a binary heap of event objects ordered
// by time and then by the order they were posted.
var SIZE = 25000; // check: 400

// Park and Miller's minimal standard generator; exact in doubles.
function Random(seed) {
    this.state = seed;
}
Random.prototype.next = function () {
    this.state = (this.state * 16807) % 2147483647;
    return this.state;
};
Random.prototype.below = function (n) {
    return this.next() % n;
};

// ---- events --------------------------------------------------------------

var ARRIVE = 1;
var FINISH = 2;
var BALANCE = 3;
var REPORT = 4;

function Event(time, seq, kind, target, job) {
    this.time = time;
    this.seq = seq;
    this.kind = kind;
    this.target = target;
    this.job = job;
}

function EventQueue() {
    this.heap = [];
    this.size = 0;
    this.posted = 0;
}

EventQueue.prototype.before = function (a, b) {
    if (a.time != b.time) {
        return a.time < b.time;
    }
    return a.seq < b.seq;
};

EventQueue.prototype.post = function (time, kind, target, job) {
    var heap = this.heap;
    var e = new Event(time, this.posted, kind, target, job);
    var i = this.size;
    var parent;
    this.posted++;
    this.size++;
    while (i > 0) {
        parent = Math.floor((i - 1) / 2);
        if (!this.before(e, heap[parent])) {
            break;
        }
        heap[i] = heap[parent];
        i = parent;
    }
    heap[i] = e;
};

EventQueue.prototype.take = function () {
    var heap = this.heap;
    var top = heap[0];
    var last, i, child, n;
    this.size--;
    n = this.size;
    last = heap[n];
    heap[n] = null;
    if (n > 0) {
        i = 0;
        while (true) {
            child = 2 * i + 1;
            if (child >= n) {
                break;
            }
            if (child + 1 < n) {
                if (this.before(heap[child + 1], heap[child])) {
                    child++;
                }
            }
            if (!this.before(heap[child], last)) {
                break;
            }
            heap[i] = heap[child];
            i = child;
        }
        heap[i] = last;
    }
    return top;
};

// ---- jobs and workers ----------------------------------------------------

function Job(id, kind, work, priority, arrival) {
    this.id = id;
    this.kind = kind;
    this.work = work;
    this.priority = priority;
    this.arrival = arrival;
    this.next = null;
}

// Waiting jobs in one list per priority, oldest first.
function JobQueue(levels) {
    var i;
    this.heads = [];
    this.tails = [];
    for (i = 0; i < levels; i++) {
        this.heads[i] = null;
        this.tails[i] = null;
    }
    this.length = 0;
}

JobQueue.prototype.add = function (job) {
    var p = job.priority;
    job.next = null;
    if (this.tails[p] == null) {
        this.heads[p] = job;
    } else {
        this.tails[p].next = job;
    }
    this.tails[p] = job;
    this.length++;
};

JobQueue.prototype.remove = function () {
    var p, job;
    for (p = this.heads.length - 1; p >= 0; p--) {
        job = this.heads[p];
        if (job != null) {
            this.heads[p] = job.next;
            if (job.next == null) {
                this.tails[p] = null;
            }
            job.next = null;
            this.length--;
            return job;
        }
    }
    return null;
};

// The newest job of the lowest priority, the cheapest to move elsewhere.
JobQueue.prototype.removeLeastUrgent = function () {
    var p, job, prev;
    for (p = 0; p < this.heads.length; p++) {
        job = this.heads[p];
        if (job != null) {
            prev = null;
            while (job.next != null) {
                prev = job;
                job = job.next;
            }
            if (prev == null) {
                this.heads[p] = null;
            } else {
                prev.next = null;
            }
            this.tails[p] = prev;
            this.length--;
            return job;
        }
    }
    return null;
};

function Worker(id, speed) {
    this.id = id;
    this.speed = speed;
    this.queue = new JobQueue(3);
    this.current = null;
    this.done = 0;
    this.busyTime = 0;
    this.maxQueue = 0;
}

Worker.prototype.load = function () {
    var n = this.queue.length;
    if (this.current != null) {
        n++;
    }
    return n;
};

Worker.prototype.duration = function (job) {
    return Math.floor((job.work * 2 + this.speed - 1) / this.speed);
};

function Stats(kinds) {
    var i;
    this.count = [];
    this.wait = [];
    this.longest = [];
    for (i = 0; i < kinds; i++) {
        this.count[i] = 0;
        this.wait[i] = 0;
        this.longest[i] = 0;
    }
    this.moved = 0;
    this.reports = 0;
    this.trace = 0;
}

Stats.prototype.record = function (job, start) {
    var k = job.kind;
    var waited = start - job.arrival;
    this.count[k]++;
    this.wait[k] = (this.wait[k] + waited) % 1000000007;
    if (waited > this.longest[k]) {
        this.longest[k] = waited;
    }
};

// ---- the simulation ------------------------------------------------------

function Simulation(workers, kinds, seed) {
    var i;
    this.events = new EventQueue();
    this.random = new Random(seed);
    this.workers = [];
    for (i = 0; i < workers; i++) {
        this.workers[i] = new Worker(i, 5 + i * 3);
    }
    this.kinds = kinds;
    this.stats = new Stats(kinds);
    this.now = 0;
    this.made = 0;
    this.limit = 0;
}

Simulation.prototype.leastLoaded = function () {
    var best = this.workers[0];
    var i, w;
    for (i = 1; i < this.workers.length; i++) {
        w = this.workers[i];
        if (w.load() < best.load() || (w.load() == best.load() && w.speed > best.speed)) {
            best = w;
        }
    }
    return best;
};

Simulation.prototype.start = function (worker) {
    var job = worker.queue.remove();
    var d;
    if (job == null) {
        return;
    }
    worker.current = job;
    this.stats.record(job, this.now);
    d = worker.duration(job);
    worker.busyTime += d;
    this.events.post(this.now + d, FINISH, worker, job);
};

Simulation.prototype.arrive = function (producer) {
    var r = this.random;
    var job = new Job(this.made, producer % this.kinds, 5 + r.below(40), r.below(3), this.now);
    var w = this.leastLoaded();
    this.made++;
    w.queue.add(job);
    if (w.queue.length > w.maxQueue) {
        w.maxQueue = w.queue.length;
    }
    if (w.current == null) {
        this.start(w);
    }
    if (this.made < this.limit) {
        this.events.post(this.now + 1 + r.below(3 + producer * 2), ARRIVE, producer, null);
    }
};

Simulation.prototype.finish = function (worker, job) {
    worker.current = null;
    worker.done++;
    this.stats.trace = (this.stats.trace * 7 + job.id * (worker.id + 1)) % 1000000007;
    this.start(worker);
};

Simulation.prototype.balance = function () {
    var busiest = this.workers[0];
    var idlest = this.workers[0];
    var i, w, job;
    for (i = 1; i < this.workers.length; i++) {
        w = this.workers[i];
        if (w.queue.length > busiest.queue.length) {
            busiest = w;
        }
        if (w.load() < idlest.load()) {
            idlest = w;
        }
    }
    while (busiest.queue.length > idlest.queue.length + 1) {
        job = busiest.queue.removeLeastUrgent();
        idlest.queue.add(job);
        this.stats.moved++;
    }
    if (idlest.current == null) {
        this.start(idlest);
    }
    if (this.made < this.limit) {
        this.events.post(this.now + 50, BALANCE, null, null);
    }
};

Simulation.prototype.report = function () {
    var s = this.stats;
    var i;
    s.reports++;
    for (i = 0; i < this.workers.length; i++) {
        s.trace = (s.trace + this.workers[i].load() * (i + 1)) % 1000000007;
    }
    if (this.made < this.limit) {
        this.events.post(this.now + 200, REPORT, null, null);
    }
};

Simulation.prototype.run = function (jobs, producers) {
    var e, p;
    this.limit = jobs;
    for (p = 0; p < producers; p++) {
        this.events.post(p, ARRIVE, p, null);
    }
    this.events.post(25, BALANCE, null, null);
    this.events.post(100, REPORT, null, null);
    while (this.events.size > 0) {
        e = this.events.take();
        this.now = e.time;
        if (e.kind == ARRIVE) {
            this.arrive(e.target);
        } else if (e.kind == FINISH) {
            this.finish(e.target, e.job);
        } else if (e.kind == BALANCE) {
            this.balance();
        } else {
            this.report();
        }
    }
};

Simulation.prototype.summary = function () {
    var s = this.stats;
    var sum = s.trace;
    var i, w;
    for (i = 0; i < this.kinds; i++) {
        sum = (sum + s.count[i] * 3 + s.wait[i] + s.longest[i] * 7) % 1000000007;
    }
    for (i = 0; i < this.workers.length; i++) {
        w = this.workers[i];
        sum = (sum + w.done * (i + 11) + w.busyTime + w.maxQueue) % 1000000007;
    }
    return sum + " " + s.moved + " " + s.reports + " " + this.now;
};

var sim = new Simulation(6, 4, 42);
sim.run(SIZE, 5);
print(sim.summary());

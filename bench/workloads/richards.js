// Richards, Martin Richards' simulation of the task dispatcher of an
// operating system kernel, after its JavaScript version in the V8 benchmark
// suite: an idle task, a worker, two handlers and two devices pass packets
// through a priority scheduler.  Each run must count 2322 packets queued and
// 928 holds; prints the totals over SIZE runs.
var SIZE = 20; // check: 1

var COUNT = 1000;
var EXPECTED_QUEUE_COUNT = 2322;
var EXPECTED_HOLD_COUNT = 928;

var ID_IDLE = 0;
var ID_WORKER = 1;
var ID_HANDLER_A = 2;
var ID_HANDLER_B = 3;
var ID_DEVICE_A = 4;
var ID_DEVICE_B = 5;
var NUMBER_OF_IDS = 6;

var KIND_DEVICE = 0;
var KIND_WORK = 1;

var DATA_SIZE = 4;

var STATE_RUNNING = 0;
var STATE_RUNNABLE = 1;
var STATE_SUSPENDED = 2;
var STATE_HELD = 4;
var STATE_SUSPENDED_RUNNABLE = STATE_SUSPENDED | STATE_RUNNABLE;
var STATE_NOT_HELD = ~STATE_HELD;

// ---- the scheduler -------------------------------------------------------

function Scheduler() {
    var i;
    this.queueCount = 0;
    this.holdCount = 0;
    this.blocks = [];
    for (i = 0; i < NUMBER_OF_IDS; i++) {
        this.blocks[i] = null;
    }
    this.list = null;
    this.currentTcb = null;
    this.currentId = null;
}

Scheduler.prototype.addIdleTask = function (id, priority, queue, count) {
    this.addRunningTask(id, priority, queue, new IdleTask(this, 1, count));
};

Scheduler.prototype.addWorkerTask = function (id, priority, queue) {
    this.addTask(id, priority, queue, new WorkerTask(this, ID_HANDLER_A, 0));
};

Scheduler.prototype.addHandlerTask = function (id, priority, queue) {
    this.addTask(id, priority, queue, new HandlerTask(this));
};

Scheduler.prototype.addDeviceTask = function (id, priority, queue) {
    this.addTask(id, priority, queue, new DeviceTask(this));
};

Scheduler.prototype.addRunningTask = function (id, priority, queue, task) {
    this.addTask(id, priority, queue, task);
    this.currentTcb.setRunning();
};

Scheduler.prototype.addTask = function (id, priority, queue, task) {
    this.currentTcb = new TaskControlBlock(this.list, id, priority, queue, task);
    this.list = this.currentTcb;
    this.blocks[id] = this.currentTcb;
};

Scheduler.prototype.schedule = function () {
    this.currentTcb = this.list;
    while (this.currentTcb != null) {
        if (this.currentTcb.isHeldOrSuspended()) {
            this.currentTcb = this.currentTcb.link;
        } else {
            this.currentId = this.currentTcb.id;
            this.currentTcb = this.currentTcb.run();
        }
    }
};

Scheduler.prototype.release = function (id) {
    var tcb = this.blocks[id];
    if (tcb == null) {
        return tcb;
    }
    tcb.markAsNotHeld();
    if (tcb.priority > this.currentTcb.priority) {
        return tcb;
    }
    return this.currentTcb;
};

Scheduler.prototype.holdCurrent = function () {
    this.holdCount++;
    this.currentTcb.markAsHeld();
    return this.currentTcb.link;
};

Scheduler.prototype.suspendCurrent = function () {
    this.currentTcb.markAsSuspended();
    return this.currentTcb;
};

Scheduler.prototype.queue = function (packet) {
    var t = this.blocks[packet.id];
    if (t == null) {
        return t;
    }
    this.queueCount++;
    packet.link = null;
    packet.id = this.currentId;
    return t.checkPriorityAdd(this.currentTcb, packet);
};

// ---- task control blocks -------------------------------------------------

function TaskControlBlock(link, id, priority, queue, task) {
    this.link = link;
    this.id = id;
    this.priority = priority;
    this.queue = queue;
    this.task = task;
    if (queue == null) {
        this.state = STATE_SUSPENDED;
    } else {
        this.state = STATE_SUSPENDED_RUNNABLE;
    }
}

TaskControlBlock.prototype.setRunning = function () {
    this.state = STATE_RUNNING;
};

TaskControlBlock.prototype.markAsNotHeld = function () {
    this.state = this.state & STATE_NOT_HELD;
};

TaskControlBlock.prototype.markAsHeld = function () {
    this.state = this.state | STATE_HELD;
};

TaskControlBlock.prototype.isHeldOrSuspended = function () {
    return (this.state & STATE_HELD) != 0 || (this.state == STATE_SUSPENDED);
};

TaskControlBlock.prototype.markAsSuspended = function () {
    this.state = this.state | STATE_SUSPENDED;
};

TaskControlBlock.prototype.markAsRunnable = function () {
    this.state = this.state | STATE_RUNNABLE;
};

TaskControlBlock.prototype.run = function () {
    var packet;
    if (this.state == STATE_SUSPENDED_RUNNABLE) {
        packet = this.queue;
        this.queue = packet.link;
        if (this.queue == null) {
            this.state = STATE_RUNNING;
        } else {
            this.state = STATE_RUNNABLE;
        }
    } else {
        packet = null;
    }
    return this.task.run(packet);
};

TaskControlBlock.prototype.checkPriorityAdd = function (task, packet) {
    if (this.queue == null) {
        this.queue = packet;
        this.markAsRunnable();
        if (this.priority > task.priority) {
            return this;
        }
    } else {
        this.queue = packet.addTo(this.queue);
    }
    return task;
};

// ---- the tasks -----------------------------------------------------------

function IdleTask(scheduler, v1, count) {
    this.scheduler = scheduler;
    this.v1 = v1;
    this.count = count;
}

IdleTask.prototype.run = function (packet) {
    this.count--;
    if (this.count == 0) {
        return this.scheduler.holdCurrent();
    }
    if ((this.v1 & 1) == 0) {
        this.v1 = this.v1 >> 1;
        return this.scheduler.release(ID_DEVICE_A);
    }
    this.v1 = (this.v1 >> 1) ^ 0xD008;
    return this.scheduler.release(ID_DEVICE_B);
};

function DeviceTask(scheduler) {
    this.scheduler = scheduler;
    this.v1 = null;
}

DeviceTask.prototype.run = function (packet) {
    var v;
    if (packet == null) {
        if (this.v1 == null) {
            return this.scheduler.suspendCurrent();
        }
        v = this.v1;
        this.v1 = null;
        return this.scheduler.queue(v);
    }
    this.v1 = packet;
    return this.scheduler.holdCurrent();
};

function WorkerTask(scheduler, v1, v2) {
    this.scheduler = scheduler;
    this.v1 = v1;
    this.v2 = v2;
}

WorkerTask.prototype.run = function (packet) {
    var i;
    if (packet == null) {
        return this.scheduler.suspendCurrent();
    }
    if (this.v1 == ID_HANDLER_A) {
        this.v1 = ID_HANDLER_B;
    } else {
        this.v1 = ID_HANDLER_A;
    }
    packet.id = this.v1;
    packet.a1 = 0;
    for (i = 0; i < DATA_SIZE; i++) {
        this.v2++;
        if (this.v2 > 26) {
            this.v2 = 1;
        }
        packet.a2[i] = this.v2;
    }
    return this.scheduler.queue(packet);
};

function HandlerTask(scheduler) {
    this.scheduler = scheduler;
    this.v1 = null;
    this.v2 = null;
}

HandlerTask.prototype.run = function (packet) {
    var count, v;
    if (packet != null) {
        if (packet.kind == KIND_WORK) {
            this.v1 = packet.addTo(this.v1);
        } else {
            this.v2 = packet.addTo(this.v2);
        }
    }
    if (this.v1 != null) {
        count = this.v1.a1;
        if (count < DATA_SIZE) {
            if (this.v2 != null) {
                v = this.v2;
                this.v2 = this.v2.link;
                v.a1 = this.v1.a2[count];
                this.v1.a1 = count + 1;
                return this.scheduler.queue(v);
            }
        } else {
            v = this.v1;
            this.v1 = this.v1.link;
            return this.scheduler.queue(v);
        }
    }
    return this.scheduler.suspendCurrent();
};

// ---- packets -------------------------------------------------------------

function Packet(link, id, kind) {
    var i;
    this.link = link;
    this.id = id;
    this.kind = kind;
    this.a1 = 0;
    this.a2 = [];
    for (i = 0; i < DATA_SIZE; i++) {
        this.a2[i] = 0;
    }
}

// Appends this packet to the end of queue; gives the new queue.
Packet.prototype.addTo = function (queue) {
    var next;
    this.link = null;
    if (queue == null) {
        return this;
    }
    next = queue;
    while (next.link != null) {
        next = next.link;
    }
    next.link = this;
    return queue;
};

// ---- one run -------------------------------------------------------------

function runRichards() {
    var scheduler = new Scheduler();
    var queue;
    scheduler.addIdleTask(ID_IDLE, 0, null, COUNT);

    queue = new Packet(null, ID_WORKER, KIND_WORK);
    queue = new Packet(queue, ID_WORKER, KIND_WORK);
    scheduler.addWorkerTask(ID_WORKER, 1000, queue);

    queue = new Packet(null, ID_DEVICE_A, KIND_DEVICE);
    queue = new Packet(queue, ID_DEVICE_A, KIND_DEVICE);
    queue = new Packet(queue, ID_DEVICE_A, KIND_DEVICE);
    scheduler.addHandlerTask(ID_HANDLER_A, 2000, queue);

    queue = new Packet(null, ID_DEVICE_B, KIND_DEVICE);
    queue = new Packet(queue, ID_DEVICE_B, KIND_DEVICE);
    queue = new Packet(queue, ID_DEVICE_B, KIND_DEVICE);
    scheduler.addHandlerTask(ID_HANDLER_B, 3000, queue);

    scheduler.addDeviceTask(ID_DEVICE_A, 4000, null);
    scheduler.addDeviceTask(ID_DEVICE_B, 5000, null);

    scheduler.schedule();
    return scheduler;
}

function run(runs) {
    var queued = 0;
    var held = 0;
    var wrong = 0;
    var r, s;
    for (r = 0; r < runs; r++) {
        s = runRichards();
        queued += s.queueCount;
        held += s.holdCount;
        if (s.queueCount != EXPECTED_QUEUE_COUNT || s.holdCount != EXPECTED_HOLD_COUNT) {
            wrong++;
        }
    }
    return queued + " " + held + " " + wrong;
}
print(run(SIZE));

// Doubling a text without end raises "Range Error" at 64 MiB instead of
// exhausting the host's memory.
var s = "x";
var doublings = 0;
while (true) { s = s + s; doublings++; }

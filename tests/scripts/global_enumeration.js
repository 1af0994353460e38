// Before a script adds globals of its own, for-in over the global object
// lists the environment newest first, without NaN, Infinity, undefined,
// Info, Global or this.
for (n in Global) { print n + '\n'; }

// Operators over the conversions: + concatenates when either side is a
// string, && and || evaluate both sides and give booleans, comparisons
// between strings compare texts.
print("a" + 1); print("\n");
print(1 + 2 + "3"); print("\n");
print(null + 1); print(" "); print(undefined + 1); print(" "); print(true + true); print("\n");
print(7 - "2"); print(" "); print("6" * "7"); print(" "); print(1 / 0); print(" "); print(-1 / 0); print(" "); print(0 / 0); print("\n");
print(5 % 0); print(" "); print(5 % 3); print(" "); print(-5 % 2); print(" "); print(5.5 % 2); print("\n");
print(1 / 3); print(" "); print(0.1); print(" "); print(1234567.891); print("\n");
print(-1 >>> 0); print(" "); print(1 << 33); print(" "); print(-16 >> 2); print(" "); print(~5); print(" "); print(6 & 3); print(" "); print(6 | 3); print(" "); print(6 ^ 3); print("\n");
print("10" < "9"); print(" "); print("10" < 9); print(" "); print(NaN < 1); print(" "); print(NaN >= 1); print("\n");
print(null == undefined); print(" "); print(null == 0); print(" "); print("1" == 1); print(" "); print(true == 1); print(" "); print(NaN == NaN); print("\n");
print("1" === 1); print(" "); print(1 === 1.0); print(" "); print("1" !== 1); print("\n");
print("" && true); print(" "); print(0 || ""); print(" "); print("a" || 0); print(" "); print(!"a"); print("\n");
var calls = 0;
function side() { calls++; return true; }
x = false && side();
x = true || side();
print(calls); print("\n");
if ("text") print("a text is true "); while ("") print("never");
print(1 ? "yes" : "no"); print(" "); print(0 ? "yes" : "no"); print("\n");
var s = "abc";
s += 1;
print(s); print(" ");
var n = 10;
n -= 3; n *= 2; n /= 7; n %= 3;
print(n); print(" ");
n = 6; n <<= 2; n >>= 1; n >>>= 1; n &= 5; n |= 8; n ^= 1;
print(n); print("\n");
var i = 5;
print(i++); print(" "); print(i); print(" "); print(++i); print(" "); print(i--); print(" "); print(--i); print("\n");
print(typeof 1); print(" "); print(typeof "s"); print(" "); print(typeof true); print(" "); print(typeof null); print(" ");
print(typeof undefined); print(" "); print(typeof print2); print(" "); print(typeof {}); print(" "); print(typeof side); print(" "); print(typeof Math.sin); print("\n");
print(void 0); print(" "); print({} instanceof Object); print(" "); print("length" in [1]); print("\n");
print(Info.version); print(" ");
Info.version = 2;
Info.version++;
print(Info.version); print("\n");

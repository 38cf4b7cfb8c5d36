// 64-bit products and quotients, for which the console has no instructions. The game's long
// division is exact, so the host's stands in for it.
#include "lifted/library/support/routines.h"

namespace lifted {

u64 Int64Multiply::Body(u64 a, u64 b) { return a * b; }

i64 Int64Divide::Body(i64 dividend, i64 divisor) {
  if (divisor == 0) Trap(0x2D7A24);
  return divisor == -1 ? -dividend : dividend / divisor;
}

i64 Int64Remainder::Body(i64 dividend, i64 divisor) {
  if (divisor == 0) Trap(0x2D82D0);
  return divisor == -1 ? 0 : dividend % divisor;
}

u64 UInt64Divide::Body(u64 dividend, u64 divisor) {
  if (divisor == 0) Trap(0x2D898C);
  return dividend / divisor;
}

u64 UInt64Remainder::Body(u64 dividend, u64 divisor) {
  if (divisor == 0) Trap(0x2D8EA0);
  return dividend % divisor;
}

}  // namespace lifted

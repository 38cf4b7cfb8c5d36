/*
 * Holds the out-of-line COP1 operations, which compute in double and let FpuResult bring the value
 * back to a single's bits.
 */
#include "runtime/core/cop1.h"

#include <algorithm>
#include <cmath>

#include "base/switches.h"

namespace ps2host {

bool FpuRoundNearest = SwitchPresent(kRoundNearestSwitch);

using detail::FpuOperand;
using detail::FpuResult;

u32 detail::FpuResultNearest(double value) {
  constexpr double kLargest = FloatFromBits(kFloatMax);
  // Tested first, since clamp would let a NaN through.
  if (std::isnan(value)) return 0;
  return BitsOfFloat(static_cast<float>(std::clamp(value, -kLargest, kLargest)));
}

u32 FpuDiv(u32 a, u32 b) {
  const double divisor = FpuOperand(b);
  // Unless FpuRoundNearest is set, a denormal divisor has been flushed and counts as zero too.
  return divisor == 0 ? SaturatedQuotient(a, b) : FpuResult(FpuOperand(a) / divisor);
}

u32 FpuNeg(u32 a) { return FpuResult(-FpuOperand(a)); }

u32 FpuSqrt(u32 a) {
  const double value = FpuOperand(a);
  return value > 0 ? FpuResult(std::sqrt(value)) : 0;
}

u32 FpuClamp(u32 value) { return FpuResult(FpuOperand(value)); }

}  // namespace ps2host

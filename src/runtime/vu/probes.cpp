/*
 * Counts arrivals by the length of the list it appends to, and changes the lane when that length
 * equals the target.
 */
#include "runtime/vu/probes.h"

#include "runtime/core/float_bits.h"
#include "runtime/vu/vu.h"

namespace ps2host {

void VuPerturbProbe::Arrive(Vu& unit) {
  vi_values.push_back(unit.Vi(vi));
  if (vi_values.size() != target) return;
  u32& bits = unit.regs.vf[vf][lane];
  const float value = FloatFromBits(bits);
  // Scaling would leave a zero as it is, so a zero lane becomes 1.
  bits = BitsOfFloat(value == 0 ? 1.0f : value * 1.25f);
}

}  // namespace ps2host

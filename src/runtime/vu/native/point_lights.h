// The upper halves that the set-ups of the lit vertex program and the transform program share:
// the cleared registers, the copies of B's columns, and the four point lights less B3 moved by B's
// 3 x 3 with its off-diagonal signs turned (VF10-VF12), lane by lane through ACC.
#pragma once

#include <array>

#include "runtime/vu/native/upper_ops.h"

namespace ps2host::native {

inline constexpr VuUpperOp Zero(u32 d) {
  return Vf(VuOperation::kSub, VuSource::kVector, d, 0, 0, kVuLanesXyzw);
}
inline constexpr VuUpperOp Copy(u32 d, u32 t) {
  return Vf(VuOperation::kAdd, VuSource::kVector, d, 24, t, kVuLanesXyzw);
}
inline constexpr VuUpperOp Negate(u32 d, u32 lanes) {
  return Vf(VuOperation::kSub, VuSource::kVector, d, 24, d, lanes);
}
inline constexpr VuUpperOp LessC3(u32 d) {
  return Vf(VuOperation::kSub, VuSource::kVector, d, d, 13, kVuLanesXyz);
}

// One lane of light p moved into B's space, into VF[d]: VF10-VF12 x p on that lane, through ACC.
inline constexpr std::array<VuUpperOp, 3> MoveLane(u32 p, u32 d, u32 lane) {
  return {Acc(VuOperation::kMul, VuSource::kX, 10, p, lane),
          Acc(VuOperation::kMadd, VuSource::kY, 11, p, lane),
          Vf(VuOperation::kMadd, VuSource::kZ, d, 12, p, lane)};
}
// The ten upper halves of light p (VF20-VF23 into VF25-VF28): x, y, w (its own w), then z.
inline constexpr VuUpperOp LightOp(u32 light, u32 k) {
  const u32 p = 20 + light, d = 25 + light;
  if (k < 3) return MoveLane(p, d, kVuLaneX)[k];
  if (k < 6) return MoveLane(p, d, kVuLaneY)[k - 3];
  if (k == 6) return Vf(VuOperation::kMul, VuSource::kW, d, 0, p, kVuLaneW);
  return MoveLane(p, d, kVuLaneZ)[k - 7];
}

}  // namespace ps2host::native

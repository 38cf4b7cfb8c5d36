// The mapping between the GS's 32-bit Z and a float depth. The lowest 2^24 values and the highest
// 2^23 are exact: games keep their scenes in the first range and clear to the second.
// depth_mapping.h is the CPU's side of this file.

const uint kHighZ = 0xFF800000u;
const float kHighDepth = 0.4990234375;
const float kLowSteps = 8589934592.0;  // 2^33
const float kHighSteps = 16777216.0;   // 2^24

float DepthOfZ(uint z) {
  return z < kHighZ ? float(z) * (1.0 / kLowSteps)
                    : kHighDepth + float(z - kHighZ) * (1.0 / kHighSteps);
}

uint ZOfDepth(float depth) {
  if (depth < kHighDepth) return uint(max(depth, 0.0) * kLowSteps);
  return kHighZ + uint(min((depth - kHighDepth) * kHighSteps + 0.5, 8388607.0));
}

float ZOfDepthF(float depth) {
  return depth < kHighDepth ? depth * kLowSteps : float(kHighZ) + (depth - kHighDepth) * kHighSteps;
}

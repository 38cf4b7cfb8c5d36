// The interpreter's upper pipeline: the COP2 arithmetic, and the flags that macro mode lacks.
#pragma once

#include "runtime/core/float_bits.h"
#include "runtime/vu/interpreter/interpreter.h"
#include "runtime/vu/pipeline.h"

namespace ps2host::vu {

void ExecuteUpper(Vu& unit, const VuDecodedPair& pair);

// The MAC flags of a result in the lanes of `dest`: a zero flag for each lane whose exponent is 0,
// and above them a sign flag for each negative lane.
// Every upper operation asks for them, so all four lanes are judged at once and `dest` picks.
inline u32 MacFlagsOf(const lifted::VuVector& result, LaneMask dest) {
  u32 zero = 0, sign = 0;
  for (u32 lane = 0; lane < kLaneCount; ++lane) {
    zero |= static_cast<u32>((result[lane] & kFloatExponent) == 0) * LaneBit(lane);
    sign |= (result[lane] >> 31) * LaneBit(lane);
  }
  return (zero & dest) | (sign & dest) << VuFlags::kMacSignShift;
}

// CLIPw.xyz VF[S], VF[T]: judges x, y and z of VF[S] against |VF[T].w| and queues the clip flags.
void Clip(Vu& unit, u32 s, u32 t);
// The same judgement, shifted into the latest clip flags without queueing them.
void Judge(Vu& unit, u32 s, u32 t);

}  // namespace ps2host::vu

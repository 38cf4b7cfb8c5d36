// The interpreter's upper pipeline: the COP2 arithmetic, and the flags that macro mode lacks.
#pragma once

#include "runtime/vu/interpreter/interpreter.h"

namespace ps2host::vu {

void ExecuteUpper(Vu& unit, const VuDecodedPair& pair);

// The MAC flags of a result in the lanes of `dest`: a zero flag for each lane whose exponent is 0,
// and above them a sign flag for each negative lane.
u32 MacFlagsOf(const lifted::VuVector& result, LaneMask dest);

// CLIPw.xyz VF[S], VF[T]: judges x, y and z of VF[S] against |VF[T].w| and queues the clip flags.
void Clip(Vu& unit, u32 s, u32 t);

}  // namespace ps2host::vu

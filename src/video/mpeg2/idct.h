// The integer inverse DCT of the video decoder, on 64 coefficients in raster order, in place.
// Results lie in -256..255. Pure; any thread.
#pragma once

#include "base/types.h"

namespace ps2host {

// The plain form, one row and one column at a time.
void IdctScalar(i32 block[64]);

// The same results, with the column pass on all eight columns at once.
void IdctVector(i32 block[64]);

inline void Idct(i32 block[64]) { IdctVector(block); }

}  // namespace ps2host

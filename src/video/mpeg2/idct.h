// The integer inverse DCT of the video decoder, on 64 coefficients in raster order, in place.
// Results lie in -256..255. Pure; any thread.
#pragma once

#include <cstddef>

#include "base/types.h"

namespace ps2host {

// The plain form, one row and one column at a time.
void IdctScalar(i32 block[64]);

// The same results, with the column pass on all eight columns at once.
void IdctVector(i32 block[64]);

inline void Idct(i32 block[64]) { IdctVector(block); }

// The transform of a block onto the first `rows` (at most 8) of eight rows of 8 samples, `stride`
// bytes apart: intra blocks write their results clamped to 0..255, others add them to the samples
// there and clamp the sums. The block's coefficients are used up. `dc_only` says that the caller
// knows coefficients 1 to 63 to be 0.
void IdctPlace(i32 block[64], u8* out, size_t stride, u32 rows, bool intra, bool dc_only = false);
// The same with the plain transform, one sample at a time.
void IdctPlaceReference(i32 block[64], u8* out, size_t stride, u32 rows, bool intra);

}  // namespace ps2host

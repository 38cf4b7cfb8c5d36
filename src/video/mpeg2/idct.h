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

// What the caller knows of a block's coefficients.
enum class IdctShape {
  kAny,
  kDcOnly,     // coefficients 1 to 63 are 0
  kDcAndLast,  // coefficients 1 to 62 are 0 and coefficient 63 is 1
};

// The transform of a block onto the first `rows` (at most 8) of eight rows of 8 samples, `stride`
// bytes apart: intra blocks write their results clamped to 0..255, others add them to the samples
// there and clamp the sums. The block's coefficients are used up.
void IdctPlace(i32 block[64], u8* out, size_t stride, u32 rows, bool intra,
               IdctShape shape = IdctShape::kAny);
// The same with the plain transform, one sample at a time.
void IdctPlaceReference(i32 block[64], u8* out, size_t stride, u32 rows, bool intra);

}  // namespace ps2host

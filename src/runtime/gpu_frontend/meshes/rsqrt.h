// The vector units' reciprocal square root, and the value that the mesh shaders compute in its
// place, so that the two can be held against each other. Any thread; the counters of the check
// are the GS consumer thread's.
#pragma once

#include "base/types.h"

namespace ps2host::gpu_frontend {

// How the shaders' value starts before it is made exact.
enum class RsqrtStart : u8 {
  kSingle,  // 1 / sqrt(x) in single precision
  kNewton,  // one Newton step from the square root
};

// 1 / sqrt(|x|) in double precision, rounded to a float under the current rounding mode; 0 gives
// the largest finite float. With PS2HOST_NATIVE_RSQRT_CHECK every positive x is also held against
// the shaders' value, and differences are reported.
float VuRsqrt(float x);

// The largest float g for which x * g * g does not exceed 1, worked out exactly under rounding to
// nearest; the caller's rounding mode is kept.
float ShaderRsqrt(float x, RsqrtStart start);

// Sets rounding toward zero, as the vector units round, until it goes out of scope.
class RoundTowardZero {
 public:
  RoundTowardZero();
  ~RoundTowardZero();
  RoundTowardZero(const RoundTowardZero&) = delete;
  RoundTowardZero& operator=(const RoundTowardZero&) = delete;

 private:
  int previous_;
};

}  // namespace ps2host::gpu_frontend

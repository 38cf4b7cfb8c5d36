/*
 * Computes the reciprocal square root in two ways. VuRsqrt works in double precision and takes the
 * caller's rounding mode, which RoundTowardZero sets for a scope. ShaderRsqrt starts from a
 * single-precision estimate under rounding to nearest and corrects it by single float steps. The
 * optional check compares their bits.
 */
#include "runtime/gpu_frontend/meshes/rsqrt.h"

#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/switches.h"
namespace ps2host::gpu_frontend {
namespace {

constexpr u32 kLargestFloatBits = 0x7F7FFFFF;

// The sign of x * g * g - 1, exactly: g * g fits a double, and a fused operation rounds the rest
// once, which never changes a sign.
double Residual(float x, float g) {
  const double square = static_cast<double>(g) * static_cast<double>(g);
  return std::fma(static_cast<double>(x), square, -1.0);
}

// Stepping the bit pattern gives the neighbouring float only for positive, finite, nonzero values:
// below 0x3F800000, which is 1.0, comes 0x3F7FFFFF.
float Down(float g) { return std::bit_cast<float>(std::bit_cast<u32>(g) - 1); }
float Up(float g) { return std::bit_cast<float>(std::bit_cast<u32>(g) + 1); }

struct RsqrtCheck {
  u64 checks = 0;
  u64 mismatches = 0;
};

void CheckAgainstShader(float x, float vu) {
  static RsqrtCheck check;
  ++check.checks;
  const float shader = ShaderRsqrt(x, RsqrtStart::kNewton);
  if (std::bit_cast<u32>(shader) != std::bit_cast<u32>(vu) && ++check.mismatches <= 8) {
    std::fprintf(stderr, "[native] rsqrt(%08X): the VU's %08X, the shader's %08X (%llu of %llu)\n",
                 std::bit_cast<u32>(x), std::bit_cast<u32>(vu), std::bit_cast<u32>(shader),
                 static_cast<unsigned long long>(check.mismatches),
                 static_cast<unsigned long long>(check.checks));
  }
  if (check.checks % 5000000 == 0)
    std::fprintf(stderr, "[native] rsqrt: %llu of %llu not the VU's\n",
                 static_cast<unsigned long long>(check.mismatches),
                 static_cast<unsigned long long>(check.checks));
}

}  // namespace

float VuRsqrt(float x) {
  const float a = std::fabs(x);
  const float vu = a == 0 ? std::bit_cast<float>(kLargestFloatBits)
                          : static_cast<float>(1.0 / std::sqrt(static_cast<double>(a)));
  static const bool check = SwitchPresent("PS2HOST_NATIVE_RSQRT_CHECK");
  if (check && x > 0) CheckAgainstShader(x, vu);
  return vu;
}

float ShaderRsqrt(float x, RsqrtStart start) {
  if (x == 0) return std::bit_cast<float>(kLargestFloatBits);
  const int previous = std::fegetround();
  std::fesetround(FE_TONEAREST);
  float g;
  if (start == RsqrtStart::kSingle) {
    g = 1.0f / std::sqrt(x);
  } else {
    const float e = 1.0f / std::sqrt(x);
    g = e * (1.5f - 0.5f * x * e * e);
  }
  // Zero and infinity have no usable neighbours on both sides, so they are returned unadjusted.
  if (std::isfinite(g) && g != 0) {
    // For x = 4 the start is 0.5 and the residual is 0, so there is no step down; the next float
    // up gives a positive residual, and 0.5 stays.
    for (int i = 0; i < 2 && Residual(x, g) > 0; ++i) g = Down(g);
    if (!(Residual(x, Up(g)) > 0)) g = Up(g);
  }
  std::fesetround(previous);
  return g;
}

RoundTowardZero::RoundTowardZero() : previous_(std::fegetround()) {
  std::fesetround(FE_TOWARDZERO);
}

// Restoring the mode found at construction, not a fixed one, lets these scopes nest.
RoundTowardZero::~RoundTowardZero() { std::fesetround(previous_); }

}  // namespace ps2host::gpu_frontend

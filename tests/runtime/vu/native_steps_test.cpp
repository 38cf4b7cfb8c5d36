// The steps of a pair that the native blocks compute in their own way, held against the COP2
// routines that the interpreter calls.
#include <gtest/gtest.h>

#include "runtime/core/cop2.h"
#include "runtime/vu/native/pair_steps.h"

namespace ps2host {
namespace {

// FTOI0, FTOI4, FTOI12 and FTOI15 on the float boundaries: zeros, denormals, the largest finite
// magnitudes, infinities and NaNs (clamped), values at and around the saturation bounds, and
// fractions that truncate toward zero.
TEST(NativeSteps, ToFixedIsTheInterpretersConversion) {
  constexpr u32 kValues[] = {0x00000000, 0x80000000, 0x00000001, 0x807FFFFF, 0x3F800000, 0xBF800000,
                             0x3F7FFFFF, 0xBF7FFFFF, 0x7F7FFFFF, 0xFF7FFFFF, 0x7F800000, 0xFF800000,
                             0x7FC00000, 0xFFFFFFFF, 0x4F000000, 0xCF000000, 0x4EFFFFFF, 0xCEFFFFFF,
                             0x47000000, 0xC7000000, 0x46FFFFFE, 0x45000001, 0xC5000001, 0x3E800000,
                             0xBE7FFFFF, 0x4B7FFFFF, 0x3FC00000, 0xBFC00000};
  for (const u32 fraction_bits : {0u, 4u, 12u, 15u}) {
    for (u32 first = 0; first < std::size(kValues); first += 4) {
      Vu native(true), reference(true);
      VuVector source{};
      for (u32 lane = 0; lane < 4; ++lane)
        source[lane] = kValues[(first + lane) % std::size(kValues)];
      native.regs.vf[7] = reference.regs.vf[7] = source;
      {
        const VuFloatMode mode(/*always=*/true);
        native::ToFixed(native, 9, 7, fraction_bits);
        cop2::FloatToFixed(reference.regs, {9, kVuLanesXyzw}, 7, fraction_bits);
      }
      EXPECT_EQ(native.regs.vf[9], reference.regs.vf[9])
          << "FTOI" << fraction_bits << " from value " << first;
    }
  }
}

}  // namespace
}  // namespace ps2host

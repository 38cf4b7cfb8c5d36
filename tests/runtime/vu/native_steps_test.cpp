// The steps of a pair that the native blocks compute in their own way, held against the COP2
// routines and the flag updates of the interpreter.
#include <gtest/gtest.h>

#include <random>

#include "base/text.h"
#include "runtime/core/cop2.h"
#include "runtime/vu/interpreter/upper.h"
#include "runtime/vu/native/pair_steps.h"
#include "runtime/vu/native/steady_pass.h"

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

// MAX and MINI of operands that a pass knows to be clamped compare them as floats. They keep what
// the interpreter keeps, over every pair of lanes from clamped values: both zeros, equal values,
// neighbours, opposite signs and the largest finite magnitudes, with VF[t] whole and one lane of
// it.
TEST(NativeSteps, BoundsOfClampedOperandsAreTheInterpreters) {
  constexpr u32 kValues[] = {0x00000000, 0x80000000, 0x00800000, 0x80800000,
                             0x3F800000, 0xBF800000, 0x3F800001, 0xBF800001,
                             0x7F7FFFFF, 0xFF7FFFFF, 0x42F60000, 0xC2F60000};
  constexpr u32 kCount = std::size(kValues);
  for (const VuOperation operation : {VuOperation::kMax, VuOperation::kMini}) {
    for (const VuSource source : {VuSource::kVector, VuSource::kY}) {
      for (u32 first = 0; first < kCount * kCount; first += 4) {
        lifted::Context registers{};
        for (u32 lane = 0; lane < 4; ++lane) {
          registers.vf[3][lane] = kValues[(first + lane) / kCount];
          registers.vf[5][lane] = kValues[(first + lane) % kCount];
        }
        const VuUpperOp op{operation, source, false, 7, 3, 5, kVuLanesXyzw};
        const VuFloatMode mode(/*always=*/true);
        const __m128i native = native::Evaluate(registers, op, {.s = true, .t = true});
        const __m128i reference = vu_upper::Evaluate(registers, op);
        EXPECT_EQ(_mm_movemask_epi8(_mm_cmpeq_epi32(native, reference)), 0xFFFF)
            << (operation == VuOperation::kMax ? "MAX" : "MINI")
            << (source == VuSource::kY ? "y" : "") << " from pair " << first;
      }
    }
  }
}

// A following pass sums its MAC and status updates. The flags that the sums give are those that the
// interpreter's updates leave one by one: from a status with none, some or all of its sticky bits
// set, over updates of every lane mask whose results are mostly positive and non-zero, so that a
// sticky bit is often set first by a late one. The form for a status with every sticky bit set
// keeps no sums, and the fast form keeps the status as it was.
TEST(NativeSteps, SummedFlagsAreThoseOfTheUpdatesInTurn) {
  constexpr u32 kDests[] = {kVuLanesXyzw, kVuLanesXyz, kVuLaneW, kVuLaneX | kVuLaneY, kVuLaneZ};
  std::mt19937 engine(7);
  const auto lane = [&]() -> u32 {
    const u32 kind = engine() % 20;
    if (kind == 0) return engine() % 2 ? 0 : 0x80000000;         // a zero
    if (kind == 1) return 0x80000000 | (engine() & 0x7F7FFFFF);  // negative
    return 0x00800000 + engine() % 0x7E000000;                   // positive and normal
  };
  for (u32 sequence = 0; sequence < 300; ++sequence) {
    const VuFlags before{
        static_cast<u32>(engine() & 0xFF),
        (static_cast<u32>(engine()) & 0xFFF & ~VuFlags::kStatusSticky) |
            (sequence % 3 == 0   ? VuFlags::kStatusSticky
             : sequence % 3 == 1 ? 0
                                 : static_cast<u32>(engine()) & VuFlags::kStatusSticky),
        static_cast<u32>(engine() & 0xFFFFFF)};
    native::PassFlags<false> summed;
    native::PassFlags<false, true> sticky;
    native::PassFlags<true> fast;
    VuFlags in_turn = before;
    for (u32 update = 0, updates = 1 + engine() % 8; update < updates; ++update) {
      VuVector result;
      for (u32& bits : result.lanes) bits = lane();
      const u32 dest = kDests[engine() % std::size(kDests)];
      const __m128i lanes = vu_upper::Load(result);
      summed.Add(lanes, dest);
      sticky.Add(lanes, dest);
      fast.Add(lanes, dest);
      in_turn.mac = vu::MacFlagsOf(result, dest);
      in_turn.MergeStatus(VuFlags::StatusOf(in_turn.mac));
    }
    SCOPED_TRACE(Format("sequence %u, status 0x%X", sequence, before.status));
    EXPECT_EQ(summed.Latest(before), in_turn);
    if ((before.status & VuFlags::kStatusSticky) == VuFlags::kStatusSticky) {
      EXPECT_EQ(sticky.Latest(before), in_turn);
    }
    EXPECT_EQ(fast.Latest(before), (VuFlags{in_turn.mac, before.status, before.clip}));
  }
}

}  // namespace
}  // namespace ps2host

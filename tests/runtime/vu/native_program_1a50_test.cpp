// The lit strip program started at 0x1A50, from its strip kick to its end: the listing, what it
// leaves on the interpreter, and its natives held against the interpreter on strips laid out as
// the vertex and point-light passes leave them. The vertex pass at 0x1350 is here a branch to the
// strip kick, so that a run from the start goes through the interpreter into the natives again.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "base/text.h"
#include "runtime/vu/assembler/assembler.h"
#include "runtime/vu/native/natives.h"
#include "runtime/vu/native_harness.h"
#include "runtime/vu/program_1a50_listing.h"
#include "support/vu/vu_fixture.h"

namespace ps2host {
namespace {

using namespace test_native;

constexpr u32 kStart = 0x1A50, kStripKick = 0x1898, kVertexPass = 0x1350;
constexpr u32 kRows = 32;  // M0-M2, then a fourth row that nothing reads

const NativeMicroprogram& Row() { return test::NativeRow(1, kStart); }

// The pairs from the strip kick to the end: 6 without the reflection; with it the set-up, N + 1
// normals, the copy's set-up, N / 4 copies by four and the loop's exit, N % 4 single copies and
// their exit, the kick and the end.
u64 TailPairs(u32 count, bool reflects) {
  if (!reflects) return 6;
  return 15 + 8 * u64{count + 1} + 8 + 13 * u64{count / 4} + 2 + 7 * u64{count % 4} + 2 + 2 + 2;
}
// From the start: its two pairs, and the two of the branch at 0x1350.
u64 RunPairs(u32 count, bool reflects) { return 4 + TailPairs(count, reflects); }

struct Strip {
  u32 seed;
  u32 count;
  bool reflects;
  bool fast;
};

std::string Describe(const Strip& strip) {
  return Format("seed %u, count %u, %s, %s", strip.seed, strip.count,
                strip.reflects ? "reflects" : "no reflection", strip.fast ? "fast" : "exact");
}

// The program, random registers and memory, and what the earlier passes leave: TOP in VI05, N in
// VI13, the switch in VI10, the preamble's and the packet's pointers in VI04 and VI08, the two
// header tags, the normals and the reflection rows. A TOP near the end of memory wraps the strip.
void Load(Machine& machine, const Strip& strip) {
  Vu& unit = machine.unit;
  unit.fast_mode = strip.fast;
  unit.pipeline = {};
  const u32* signature = Row().signature;
  std::memcpy(&unit.micro[signature[1]], signature + 3, signature[2] * sizeof(u32));
  test::LoadProgram(unit, Format(".org 0x%X\nNOP | B 0x%X\nNOP | NOP", kVertexPass, kStripKick));
  std::mt19937 engine(strip.seed);
  const auto random = [&] { return static_cast<u32>(engine()); };
  for (lifted::VuVector& reg : std::span(unit.regs.vf).subspan(1)) {
    for (u32 lane = 0; lane < vu::kLaneCount; ++lane) reg[lane] = Lane(engine);
  }
  for (u32 lane = 0; lane < vu::kLaneCount; ++lane) unit.regs.acc[lane] = Lane(engine);
  for (u32 index = 1; index < vu::kViCount; ++index) unit.regs.vi[index] = random() & 0xFFFF;
  unit.flags = {random() & 0xFF, random() & 0xFFF, random() & 0xFFFFFF};
  unit.pipeline.current = unit.flags;
  // Every quadword is a tag that ends its packet, so a kick there reads one quadword.
  for (lifted::VuVector& quadword : unit.Data()) {
    quadword = {0x8000 | (random() & 0x7FFF) << 16, random(), random(), random()};
  }
  unit.top = strip.seed % 3 == 0 ? 0x3FE - strip.seed % 4 : 0x40 + random() % 0x380;
  const u32 top = unit.top;
  unit.Quadword(top) = {0x8000 | strip.count, 0x30000000, 0, random()};
  unit.Quadword(top + 1) = {0x8000 | strip.count, 0x31000000, 0, random()};
  for (u32 k = 0; k <= strip.count + 1; ++k) {
    for (u32 lane = 0; lane < vu::kLaneCount; ++lane) {
      unit.Quadword(top + 3 + 4 * k)[lane] =
          engine() % 4 == 0 ? Lane(engine)
                            : Bits(std::uniform_real_distribution<float>(-1, 1)(engine));
    }
  }
  for (u32 q = kRows; q < kRows + 4; ++q) {
    for (u32 lane = 0; lane < vu::kLaneCount; ++lane) unit.Quadword(q)[lane] = Lane(engine);
  }
  unit.regs.vi[5] = top & 0xFFFF;
  unit.regs.vi[13] = strip.count;
  unit.regs.vi[10] =
      strip.reflects ? 1 + random() % 0x7FFF : (random() % 2 ? 0 : 0x8000 | random());
  unit.regs.vi[10] &= 0xFFFF;
  unit.regs.vi[4] = (top + 0x100) & 0xFFFF;
  unit.regs.vi[8] = (top + 0x10E) & 0xFFFF;
  ++unit.micro_generation;
  machine.kicked.clear();
}

class LitStrip : public testing::TestWithParam<bool> {
 protected:
  LitStrip() { RegisterNativeMicroprograms(); }
};

// The row is recognised by the listing of its span, which the assembler makes word for word.
TEST(LitStripRow, SignatureIsTheListing) {
  const u32* signature = Row().signature;
  ASSERT_EQ(signature[0], 1u);
  ASSERT_EQ(signature[1], kStripKick);
  const std::vector<u32> listing = vu::Assemble(kProgram1A50TailListing).segments.at(0).Words();
  ASSERT_EQ(listing.size(), 114u);
  EXPECT_THAT(std::vector<u32>(signature + 3, signature + 3 + signature[2]),
              testing::ElementsAreArray(listing));
  EXPECT_THAT(std::vector<u32>(Row().entries, Row().entries + Row().entry_count),
              testing::ElementsAre(0x1898, 0x1910, 0x1990, 0x19F8, 0x1A30, 0x1A40, 0x1A50));
}

// On the interpreter, with rows and normals whose sums are exact: each normal n gives the ST qword
// (1 + M0.x nx + M1.x ny + M2.x nz, the same in y, 2.0, VF22.w) over record k's, k = 0..N, which
// the copies put into the STQ qwords of the N output records; the packet goes out under header
// qword 0's tag, then the second preamble, then the packet under header qword 1's tag.
TEST(LitStripListing, ReflectsAndCopiesTheCoordinates) {
  for (const u32 count : {3u, 4u, 5u, 9u}) {
    SCOPED_TRACE(count);
    Machine machine;
    Vu& unit = machine.unit;
    unit.accelerated_allowed = false;
    test::LoadProgram(unit, kProgram1A50TailListing);
    constexpr u32 kTop = 0x40;
    unit.top = kTop;
    unit.regs.vi[5] = kTop;
    unit.regs.vi[13] = count;
    unit.regs.vi[10] = 1;
    unit.regs.vi[4] = kTop + 0x100;
    unit.regs.vi[8] = kTop + 0x10E;
    unit.regs.vf[22] = test::Floats(7, 7, 7, 9);
    unit.Quadword(kTop) = {0x8000 | count, 0x30000000, 0, 0};
    unit.Quadword(kTop + 1) = {0x8000 | count, 0x31000000, 0, 0};
    unit.Quadword(kTop + 0x10E) = unit.Quadword(kTop);  // as the vertex pass leaves it
    unit.Quadword(kTop + 0x103) = test::KickTag(0, true);
    unit.Quadword(kRows) = test::Floats(0.5f, 0, 0, 0);
    unit.Quadword(kRows + 1) = test::Floats(0, 0.25f, 0, 0);
    unit.Quadword(kRows + 2) = test::Floats(1, -1, 0, 0);
    const auto normal = [](u32 k) {
      const float f = static_cast<float>(k);
      return std::array<float, 3>{f, -f, 2 * f};
    };
    for (u32 k = 0; k <= count; ++k) {
      const auto n = normal(k);
      unit.Quadword(kTop + 3 + 4 * k) = test::Floats(n[0], n[1], n[2], 5);
    }
    for (u32 k = 0; k < count; ++k) unit.Quadword(kTop + 0x110 + 3 * k) = {k, k, k, k};

    EXPECT_EQ(unit.Run(kStripKick), TailPairs(count, true));
    EXPECT_EQ(unit.end_address, kStart);
    for (u32 k = 0; k <= count; ++k) {
      const auto n = normal(k);
      const VuVector st = test::Floats(1 + 0.5f * n[0] + n[2], 1 + 0.25f * n[1] - n[2], 2, 9);
      EXPECT_EQ(unit.Quadword(kTop + 4 + 4 * k), st) << k;
      if (k < count) {
        EXPECT_EQ(unit.Quadword(kTop + 0x10F + 3 * k), st) << k;
        EXPECT_EQ(unit.Quadword(kTop + 0x110 + 3 * k), (VuVector{k, k, k, k})) << k;
      }
    }
    EXPECT_EQ(unit.Quadword(kTop + 0x10E), unit.Quadword(kTop + 1));
    // The first packet's tag, the preamble, then the second packet's tag, each with its records.
    ASSERT_EQ(machine.kicked.size(), 4 * (1 + 3 * count) * 2 + 4);
    EXPECT_EQ(machine.kicked[1], 0x30000000u);
    EXPECT_EQ(machine.kicked[4 * (1 + 3 * count) + 4 + 1], 0x31000000u);
    EXPECT_EQ(unit.Vi(3), kTop + 8 + 4 * count);
    EXPECT_EQ(unit.Vi(4), kTop + 0x103);
    EXPECT_EQ(unit.Vi(6), kTop + 0x10F + 3 * count);
    EXPECT_EQ(unit.Vi(7), kTop + 7 + 4 * count);
    EXPECT_EQ(unit.Vi(11), 3u);
    EXPECT_EQ(unit.Vi(12), 0u);
    EXPECT_EQ(unit.Vi(14), 0u);
    EXPECT_EQ(unit.Vi(1), 0u);
    EXPECT_EQ(unit.Vi(9), 0u);
    EXPECT_EQ(unit.regs.vi[lifted::kVuI], Bits(1.0f));
  }
}

// With the switch at 0 or below, the packet goes out once and the program ends.
TEST(LitStripListing, EndsAfterOneKickWithoutTheSwitch) {
  for (const u32 reflection_switch : {0u, 0x8000u, 0xFFFFu}) {
    Machine machine;
    Vu& unit = machine.unit;
    unit.accelerated_allowed = false;
    test::LoadProgram(unit, kProgram1A50TailListing);
    unit.regs.vi[10] = reflection_switch;
    unit.regs.vi[8] = 0x10E;
    unit.Quadword(0x10E) = test::KickTag(0, true);
    EXPECT_EQ(unit.Run(kStripKick), TailPairs(3, false));
    EXPECT_EQ(machine.kicked.size(), 4u);
    EXPECT_EQ(unit.end_address, kStart);
  }
}

// A run's first pair limit stops it anywhere; a second run goes on from there, on the natives and
// the JIT or on the interpreter alone. Unlimited, the natives run every pair but the branch at
// 0x1350.
TEST_P(LitStrip, MatchesTheInterpreterAtEveryLimit) {
  struct Case {
    u32 count, seeds, step;
  };
  for (const Case c : {Case{0, 2, 1}, Case{1, 2, 1}, Case{2, 2, 1}, Case{3, 6, 1}, Case{4, 4, 1},
                       Case{5, 3, 1}, Case{17, 3, 3}, Case{63, 1, 7}}) {
    for (u32 seed = 1; seed <= c.seeds; ++seed) {
      const Strip strip{seed, c.count, seed % 4 != 1, GetParam()};
      Machine whole;
      whole.unit.accelerated_allowed = false;
      Load(whole, strip);
      const u64 length = whole.unit.Run(kStart);
      ASSERT_EQ(length, RunPairs(c.count, strip.reflects)) << Describe(strip);
      Machine unlimited;
      unlimited.unit.jit_allowed = false;
      Load(unlimited, strip);
      ASSERT_EQ(unlimited.unit.Run(kStart), length);
      ASSERT_NO_FATAL_FAILURE(ExpectSameState(whole, unlimited));
      EXPECT_EQ(unlimited.unit.counters.native_pairs, length - 2) << Describe(strip);

      for (const bool jit : {false, true}) {
        for (u64 limit = 1; limit <= length; limit += c.step) {
          SCOPED_TRACE(Format("%s, jit %d, limit %llu", Describe(strip).c_str(), jit,
                              static_cast<unsigned long long>(limit)));
          Machine reference, native;
          reference.unit.accelerated_allowed = false;
          native.unit.jit_allowed = jit;
          Load(reference, strip);
          Load(native, strip);
          ASSERT_EQ(reference.unit.Run(kStart, limit), native.unit.Run(kStart, limit));
          ASSERT_NO_FATAL_FAILURE(ExpectSameState(reference, native));
          const u32 stop = reference.unit.end_address;
          if (stop == kStart) continue;  // the end: a new run there starts the program again
          ASSERT_EQ(reference.unit.Run(stop), native.unit.Run(stop));
          ASSERT_NO_FATAL_FAILURE(ExpectSameState(reference, native));
        }
      }
    }
  }
}

// The interpreter offers the natives the targets of its branches, with results in flight and a
// quotient pending: every entry, with infinities and a NaN in ACC and the rows where they are read.
TEST_P(LitStrip, TakesOverAtBranchTargets) {
  constexpr u32 kTrampoline = 0x1B00;  // within a branch's reach, and clear of the program
  for (const u32 target : std::span(Row().entries, Row().entry_count)) {
    if (target == kStart) continue;
    for (u32 seed = 1; seed < 7; ++seed) {
      const Strip strip{seed, 3 + seed % 3, seed % 3 != 0, GetParam()};
      SCOPED_TRACE(Format("target 0x%X, %s", target, Describe(strip).c_str()));
      Machine reference, native;
      reference.unit.accelerated_allowed = false;
      native.unit.jit_allowed = false;
      for (Machine* machine : {&reference, &native}) {
        Load(*machine, strip);
        Vu& unit = machine->unit;
        // As the reflection leaves them for the loops and the copies.
        unit.regs.vi[3] = (unit.top + 4) & 0xFFFF;
        unit.regs.vi[6] = (unit.top + 0x10F) & 0xFFFF;
        unit.regs.vi[7] = (unit.top + 3) & 0xFFFF;
        unit.regs.vi[12] = seed % 3;
        unit.regs.vi[14] = seed % 2 ? 2 : 0xFFFF;
        if (seed % 2 == 0) unit.regs.acc = {0x7F800000, 0xFF800000, 0x7FC00000, 0x3F000000};
        test::LoadProgram(unit, Format(R"(
            .org 0x%X
            ADD vf13, vf1, vf2    | DIV Q, vf1.x, vf2.y
            ADD.w vf25, vf3, vf3  | B 0x%X
            ADD.x vf26, vf1, vf5  | LQ vf14, 0(vi5))",
                                       kTrampoline, target));
      }
      ASSERT_EQ(reference.unit.Run(kTrampoline), native.unit.Run(kTrampoline));
      ASSERT_NO_FATAL_FAILURE(ExpectSameState(reference, native));
      EXPECT_GT(native.unit.counters.native_pairs, 0u);
    }
  }
}

// Entered as the delay pair of a branch, or of a pair with the E bit, each native runs its entry's
// pair alone, and the branch of that pair follows the earlier one's; with no room for its stretch
// it changes nothing.
TEST_P(LitStrip, RunsAnEntryAsADelayPair) {
  const NativeMicroprogram& row = Row();
  constexpr u64 kStretches[] = {15, 16, 13, 7, 2, 2, 2};
  for (u32 entry = 0; entry < row.entry_count; ++entry) {
    const u32 address = row.entries[entry];
    const u64 stretch = kStretches[entry];
    for (const NativeBlock* set :
         {row.exact_blocks, row.fast_blocks, row.exact_second_blocks, row.fast_second_blocks}) {
      SCOPED_TRACE(Format("entry 0x%X", address));
      Machine machine;
      Load(machine, {3, 4, true, GetParam()});
      Vu& unit = machine.unit;
      unit.regs.vi[12] = 0;  // the copies by four are done: 0x1990 branches
      unit.regs.vi[14] = 1;  // one copy is left: 0x19F8 does not
      const u64 cycle = unit.pipeline.cycle;

      VuRunState ending{.address = address, .end_pending = true, .pairs = 5};
      set[entry](unit, ending, 5 + stretch);
      EXPECT_EQ(ending.address, address + vu::kPairBytes);
      EXPECT_TRUE(ending.ended);
      EXPECT_EQ(ending.pairs, 6u);

      VuRunState branching{.address = address, .branch_target = 0x1B00, .pairs = 5};
      set[entry](unit, branching, 5 + stretch);
      EXPECT_EQ(branching.address, 0x1B00u);
      const u32 own_target = address == 0x1990   ? 0x19F8u
                             : address == kStart ? kVertexPass
                                                 : kNoBranch;
      EXPECT_EQ(branching.branch_target, own_target);
      EXPECT_EQ(branching.end_pending, address == 0x1A40);
      EXPECT_FALSE(branching.ended);
      EXPECT_TRUE(branching.cold_entry);
      EXPECT_EQ(branching.pairs, 6u);
      EXPECT_GE(unit.pipeline.cycle, cycle + 2);
      const bool kicks = address == 0x1898 || address == 0x1A30;
      EXPECT_EQ(machine.kicked.size(), kicks ? 8u : 0u);

      const auto vi = std::to_array(unit.regs.vi);
      const u64 cycle_before = unit.pipeline.cycle;
      VuRunState refused{.address = address, .pairs = 5};
      set[entry](unit, refused, 5 + stretch - 1);
      EXPECT_EQ(refused.pairs, 5u);
      EXPECT_EQ(refused.address, address);
      EXPECT_EQ(unit.pipeline.cycle, cycle_before);
      EXPECT_EQ(std::to_array(unit.regs.vi), vi);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, LitStrip, testing::Bool(),
                         [](const auto& info) { return info.param ? "Fast" : "Exact"; });

}  // namespace
}  // namespace ps2host

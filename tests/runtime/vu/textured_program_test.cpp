// The textured vertex program at 0x1000, as listed, on the interpreter: what its set-up leaves for
// later programs, the vertex packet that it builds behind the batch, its two kicks and its
// schedule, which stalls nowhere. Then its native blocks at their entries, and on a batch that the
// program overwrites as it goes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "runtime/vu/assembler/assembler.h"
#include "runtime/vu/native/natives.h"
#include "runtime/vu/native_harness.h"
#include "runtime/vu/textured_batch_listing.h"
#include "runtime/vu/textured_listing.h"
#include "support/vu/vu_fixture.h"

namespace ps2host {
namespace {

using test_native::Bits;
using test_native::Machine;
using Matrix = std::array<std::array<float, 4>, 4>;  // four columns

// X x v as the program forms it: x, then y, z and w added in this order.
std::array<float, 4> Times(const Matrix& x, const std::array<float, 4>& v) {
  std::array<float, 4> result{};
  for (u32 lane = 0; lane < 4; ++lane) {
    result[lane] =
        ((x[0][lane] * v[0] + x[1][lane] * v[1]) + x[2][lane] * v[2]) + x[3][lane] * v[3];
  }
  return result;
}
VuVector Vector(const std::array<float, 4>& v) { return test::Floats(v[0], v[1], v[2], v[3]); }
void Put(Vu& unit, u32 quadword, const Matrix& matrix) {
  for (u32 column = 0; column < 4; ++column)
    unit.Quadword(quadword + column) = Vector(matrix[column]);
}

struct Vertex {
  std::array<float, 4> position;
  u32 flags;
  bool outside;
};

class TexturedProgram : public testing::Test {
 protected:
  // A = L^-1 makes the transform M the identity, so x/w and y/w are screen coordinates.
  static constexpr Matrix kA{{{0.5f, 0, 0, 0}, {0, 0.5f, 0, 0}, {0, 0, 0.5f, 0}, {0, 0, 0, 1}}};
  static constexpr Matrix kL{{{2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 2, 0}, {0, 0, 0, 1}}};
  static constexpr Matrix kB{{{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}}};
  static constexpr Matrix kK{{{-1, 3, 0, 2}, {4, -2, 1, 0}, {0, 5, -3, 1}, {2, 0, 1, -4}}};
  static constexpr u32 kTop = 0x80;
  static constexpr u64 kDrainCycles = 64;     // what the end of a run gives the pipeline
  static constexpr u32 kStWord = 0x12345678;  // what VF29.w holds before the run

  // Every vertex has w = 2; z/w below 0 or a coordinate beyond 2048 +- 2047 is outside.
  static constexpr Vertex kVertices[] = {
      {{4000, 4000, 2, 2}, 0x1, false},  {{4200, 4100, 4, 2}, 0x2, false},
      {{10000, 4000, 2, 2}, 0x4, true},  {{4000, 4000, -2, 2}, 0x8, true},
      {{4002, 8190, 0, 2}, 0x10, false}, {{4002, 8192, 0, 2}, 0x20, true},
      {{2, 6, 0, 2}, 0x40, false},       {{4096, 4096, 2, 2}, 0x80, false},
  };

  static void Load(Machine& machine, u32 count) {
    Vu& unit = machine.unit;
    unit.accelerated_allowed = false;
    unit.pipeline = {};
    test::LoadProgram(unit, kTexturedListing);
    Put(unit, 0, kA);
    Put(unit, 4, kL);
    Put(unit, 12, kK);
    Put(unit, 24, kB);
    for (u32 q = 16; q < 20; ++q) unit.Quadword(q) = {q, q + 1, q + 2, q + 3};
    unit.Quadword(64) = {0xA, 0xB, 0xC, 0xD};
    unit.regs.vf[23] = test::Floats(1, 2, 3, 5);
    unit.regs.vf[28] = test::Floats(7, 8, 9, 10);
    unit.regs.vf[29][3] = kStWord;
    LoadBatch(unit, kTop, count);
  }

  // A batch of the first `count` vertices at `top`, and the game's packet at top+256.
  static void LoadBatch(Vu& unit, u32 top, u32 count) {
    unit.top = top;
    // The batch's tag: `count` loops of ST, RGBAQ and XYZ2, the end of the packet.
    unit.Quadword(top) = {count | 0x8000, 3u << 28, 0x512, 0};
    for (u32 k = 0; k < count; ++k) {
      unit.Quadword(top + 2 + 4 * k) = Vector(kVertices[k % std::size(kVertices)].position);
      const float s = static_cast<float>(k + 1);
      unit.Quadword(top + 4 + 4 * k) = test::Floats(s, 2 * s, 4, 0);
      unit.Quadword(top + 4 + 4 * k)[3] = 0xABC00000 | kVertices[k % std::size(kVertices)].flags;
    }
    unit.Quadword(top + 256) = test::KickTag(1, true);
    unit.Quadword(top + 257) = {1, 2, 3, 4};
  }

  // The vertex packet behind the batch at `top`, kicked after the game's packet, and the counters
  // that the run leaves.
  static void ExpectPacket(Machine& machine, u32 top, u32 count) {
    Vu& unit = machine.unit;
    EXPECT_EQ(unit.Quadword(top + 270), unit.Quadword(top));
    std::vector<u32> expected;
    for (u32 q = top + 256; q < top + 258; ++q) {
      for (u32 lane = 0; lane < 4; ++lane) expected.push_back(unit.Quadword(q)[lane]);
    }
    for (u32 q = top + 270; q < top + 271 + 3 * count; ++q) {
      for (u32 lane = 0; lane < 4; ++lane) expected.push_back(unit.Quadword(q)[lane]);
    }
    EXPECT_EQ(machine.kicked, expected);

    for (u32 k = 0; k < count; ++k) {
      SCOPED_TRACE(k);
      const auto& [x, y, z, w] = kVertices[k].position;
      const float q = 1.0f / w, s = static_cast<float>(k + 1);
      VuVector st = test::Floats(s * q, 2 * s * q, 4 * q, 0);
      st[3] = kStWord;
      EXPECT_EQ(unit.Quadword(top + 271 + 3 * k), st);
      EXPECT_EQ(unit.Quadword(top + 272 + 3 * k), (VuVector{128, 128, 128, 129}));
      bool adc = false;
      for (u32 back = 0; back < 3 && back <= k; ++back) adc |= kVertices[k - back].outside;
      const u32 word = (static_cast<u32>(w * 16) & 0xFFFF) | (adc ? 0x8000 : 0) |
                       (k + 1 < count ? kVertices[k].flags : 0);
      const auto fixed = [](float v) { return static_cast<u32>(static_cast<i32>(v * 16)); };
      EXPECT_EQ(unit.Quadword(top + 273 + 3 * k),
                (VuVector{fixed(x * q), fixed(y * q), fixed(z * q), word}));
    }
    u32 outside = 0;
    for (u32 k = count - 3; k < count; ++k) outside += kVertices[k].outside;
    EXPECT_EQ(unit.regs.vi[6], (outside - count) & 0xFFFF);
    EXPECT_EQ(unit.regs.vi[1], 0u);
    EXPECT_EQ(unit.regs.vi[9], 0u);
    EXPECT_EQ(unit.regs.vi[13], count);
    EXPECT_EQ(unit.regs.vi[8], top + 270);
    const u32 passes = count - 2;
    EXPECT_EQ(unit.regs.vi[4], top + 256);
    EXPECT_EQ(unit.regs.vi[7], top + 10 + 4 * passes);
    EXPECT_EQ(unit.regs.vi[11], 0u);
    EXPECT_EQ(unit.regs.vi[12], top + 274 + 3 * passes);
    EXPECT_EQ(unit.regs.vi[14], kVertices[passes].flags);
  }
};

// Each native row is recognised by the words of its listing: the program started at 0x1000 and
// the one started at 0x1590, whose one span begins at the batch's set-up.
TEST(TexturedProgramRow, SignatureIsTheListing) {
  const struct {
    u32 start, span;
    const char* listing;
  } rows[] = {{0x1000, 0x1000, kTexturedListing.c_str()},
              {0x1590, 0x11E8, kTexturedBatchListing.c_str()}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.start);
    const u32* signature = test::NativeRow(1, row.start).signature;
    ASSERT_EQ(signature[0], 1u);
    EXPECT_EQ(signature[1], row.span);
    const std::vector<u32> words = vu::Assemble(row.listing).segments.at(0).Words();
    EXPECT_THAT(std::vector<u32>(signature + 3, signature + 3 + signature[2]),
                testing::ElementsAreArray(words));
  }
}

TEST_F(TexturedProgram, SetUpLeavesTheProductsAndConstants) {
  Machine machine;
  Load(machine, 3);
  Vu& unit = machine.unit;
  unit.Run(0x1000);
  const auto column = [](const Matrix& x, const Matrix& y, u32 i) {
    return Vector(Times(x, y[i]));
  };
  for (u32 i = 0; i < 4; ++i) {
    EXPECT_EQ(unit.Quadword(8 + i), column(kA, kL, i)) << i;
    EXPECT_EQ(unit.Quadword(28 + i), column(kB, kL, i)) << i;
    EXPECT_EQ(unit.regs.vf[1 + i], column(kA, kL, i)) << i;
    EXPECT_EQ(unit.regs.vf[8 + i], unit.Quadword(16 + i)) << i;
  }
  for (u32 i = 0; i < 3; ++i) EXPECT_EQ(unit.regs.vf[5 + i], column(kK, kL, i)) << i;
  EXPECT_EQ(unit.regs.vf[12], Vector(kL[2]));
  EXPECT_EQ(unit.regs.vf[13], column(kB, kL, 3));
  EXPECT_EQ(unit.Quadword(73), (VuVector{0xA, 0xB, 0xC, 0xD}));
  const float z = (kL[0][2] * 1 + kL[1][2] * 2) + kL[2][2] * 3;
  EXPECT_EQ(unit.Quadword(77), test::Floats(7, 8, z, 5));
  EXPECT_EQ(unit.regs.vf[17], test::Floats(0, 0, 0, 16777216.0f));
  EXPECT_EQ(unit.regs.vf[18], test::Floats(2048, 2048, 0, 2047));
  EXPECT_EQ(unit.regs.vf[19], test::Floats(255, 255, 255, 255));
  EXPECT_EQ(unit.regs.vf[20], (VuVector{128, 128, 128, 129}));
  EXPECT_EQ(unit.regs.vf[24], test::Floats(0, 0, 0, 0));
}

// The packet behind the batch, its kicks after the game's packet at TOP+256, and the schedule: the
// set-up and the batch's set-up take 89 pairs, each pass 26 and the last pass with the end 89, all
// without a stall.
TEST_F(TexturedProgram, BuildsAndKicksTheVertexPacket) {
  for (const u32 count : {3u, 4u, 8u}) {
    SCOPED_TRACE(count);
    Machine machine;
    Load(machine, count);
    Vu& unit = machine.unit;
    const u64 pairs = unit.Run(0x1000);
    EXPECT_EQ(pairs, 89 + (count - 3) * 26 + 89);
    EXPECT_EQ(unit.pipeline.cycle, pairs + kDrainCycles);
    EXPECT_EQ(unit.end_address, 0x1590u);

    ExpectPacket(machine, kTop, count);
  }
}

// MSCNT goes on at 0x11E8 with what the set-up left: the next batch, at another TOP, is drawn the
// same way without the set-up's 61 pairs.
TEST_F(TexturedProgram, DrawsTheNextBatchFromTheBatchSetUp) {
  Machine machine;
  Load(machine, 8);
  Vu& unit = machine.unit;
  unit.Run(0x1000);
  constexpr u32 kNextTop = 0x200;
  LoadBatch(unit, kNextTop, 5);
  machine.kicked.clear();
  const u64 cycle = unit.pipeline.cycle;
  EXPECT_EQ(unit.Run(0x11E8), 28 + 2 * 26 + 89u);
  EXPECT_EQ(unit.pipeline.cycle - cycle, 28 + 2 * 26 + 89 + kDrainCycles);
  ExpectPacket(machine, kNextTop, 5);
}

// The program started at 0x1590 draws a batch with the transform and the constants that the
// set-up at 0x1000 left, as the program at 0x1000 does: its start branches to the batch's set-up,
// 2 + 28 pairs, then 26 a pass and the last pass with the end 89, all without a stall.
TEST_F(TexturedProgram, StartAt1590DrawsTheBatchWithWhatTheSetUpLeft) {
  for (const u32 count : {3u, 5u}) {
    SCOPED_TRACE(count);
    Machine machine;
    Load(machine, 8);
    Vu& unit = machine.unit;
    unit.Run(0x1000);
    test::LoadProgram(unit, kTexturedBatchListing);
    constexpr u32 kNextTop = 0x200;
    LoadBatch(unit, kNextTop, count);
    machine.kicked.clear();
    const u64 cycle = unit.pipeline.cycle;
    const u64 pairs = unit.Run(0x1590);
    EXPECT_EQ(pairs, 2 + 28 + (count - 3) * 26 + 89u);
    EXPECT_EQ(unit.pipeline.cycle - cycle, pairs + kDrainCycles);
    EXPECT_EQ(unit.end_address, 0x1590u);
    ExpectPacket(machine, kNextTop, count);
  }
}

// From 67 vertices on, the first pass's stores at TOP+268 and TOP+270 land on vertex 66's texture
// and vertex 67's position before the loop reads them; the natives read what the program reads.
TEST_F(TexturedProgram, NativesReadTheBatchThatTheFirstStoresOverwrote) {
  for (const bool fast : {false, true}) {
    SCOPED_TRACE(fast);
    RegisterNativeMicroprograms();
    Machine reference, native;
    for (Machine* machine : {&reference, &native}) {
      Load(*machine, 70);
      machine->unit.fast_mode = fast;
    }
    native.unit.accelerated_allowed = true;
    native.unit.jit_allowed = false;
    const u64 pairs = reference.unit.Run(0x1000);
    EXPECT_EQ(pairs, 89 + 67 * 26 + 89u);
    ASSERT_EQ(native.unit.Run(0x1000), pairs);
    ASSERT_NO_FATAL_FAILURE(test_native::ExpectSameState(reference, native));
    EXPECT_EQ(native.unit.counters.native_pairs, pairs);
  }
}

// A block entered in a delay pair runs that pair alone; one whose stretch does not fit the limit
// changes nothing. Both entries, every set.
TEST_F(TexturedProgram, EntryPairsInADelaySlotAndRefusedStretches) {
  // The stretch: the set-up, or a pass and the end; at 0x1590 the two start pairs, whose branch
  // to 0x11E8 is still to be taken after a delay pair.
  const struct {
    u32 entry;
    u64 stretch;
    NativeBlock blocks[4];
    u32 own_target = kNoBranch;
  } cases[] = {
      {0x1000, 89, {Vu1Prog1000Start, Vu1Prog1000StartFast}},
      {0x12C8,
       89,
       {Vu1Prog1000Resume, Vu1Prog1000ResumeFast, Vu1Prog1000ResumeClamped,
        Vu1Prog1000ResumeClampedFast}},
      {0x1590, 2, {Vu1Prog1590Start, Vu1Prog1590StartFast}, 0x11E8},
      {0x11E8, 28, {Vu1Prog1590Batch, Vu1Prog1590BatchFast}},
      {0x12C8,
       89,
       {Vu1Prog1590Resume, Vu1Prog1590ResumeFast, Vu1Prog1590ResumeClamped,
        Vu1Prog1590ResumeClampedFast}},
  };
  for (const auto& c : cases) {
    const u64 kStretch = c.stretch;
    for (const NativeBlock block : c.blocks) {
      if (block == nullptr) continue;
      SCOPED_TRACE(c.entry);
      Machine machine;
      Load(machine, 4);
      Vu& unit = machine.unit;
      unit.regs.vi[12] = kTop + 268;
      const u64 cycle = unit.pipeline.cycle;
      const std::vector<VuVector> before(unit.Data().begin(), unit.Data().end());

      VuRunState refused{.address = c.entry, .pairs = 10};
      block(unit, refused, 10 + kStretch - 1);
      EXPECT_EQ(refused.address, c.entry);
      EXPECT_EQ(refused.pairs, 10u);
      EXPECT_EQ(unit.pipeline.cycle, cycle);
      EXPECT_TRUE(std::ranges::equal(unit.Data(), before));

      VuRunState ending{.address = c.entry, .end_pending = true, .pairs = 10};
      block(unit, ending, 10 + kStretch);
      EXPECT_EQ(ending.address, c.entry + vu::kPairBytes);
      EXPECT_TRUE(ending.ended);
      EXPECT_EQ(ending.pairs, 11u);

      VuRunState branching{.address = c.entry, .branch_target = 0x1800, .pairs = 10};
      block(unit, branching, 10 + kStretch);
      EXPECT_EQ(branching.address, 0x1800u);
      EXPECT_EQ(branching.branch_target, c.own_target);
      EXPECT_FALSE(branching.end_pending);
      EXPECT_FALSE(branching.ended);
      EXPECT_TRUE(branching.cold_entry);
      EXPECT_EQ(branching.pairs, 11u);
      EXPECT_EQ(unit.pipeline.cycle, cycle + 2);
      EXPECT_TRUE(machine.kicked.empty());
    }
  }
}

}  // namespace
}  // namespace ps2host

// The lit vertex program started at 0x1000 with its set-up: the listing of the set-up, what it and
// the transform program's set-up leave for the loop, and its natives held against the interpreter
// on batches laid out as the game lays them, with the matrices, the light colours, the fog and the
// point lights at quadwords 0-72.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "base/text.h"
#include "runtime/vu/assembler/assembler.h"
#include "runtime/vu/lit_set_up_listing.h"
#include "runtime/vu/native/natives.h"
#include "runtime/vu/native_harness.h"
#include "runtime/vu/transform_listing.h"
#include "support/vu/vu_fixture.h"

namespace ps2host {
namespace {

using namespace test_native;

constexpr u32 kStart = 0x1000, kLightsDone = 0x1230;
constexpr u32 kLightsHeader = 0x40, kExitWord = 7;

const NativeMicroprogram& Row() { return test::NativeRow(1, kStart, 3); }

// The pairs of a whole run: the set-up (27 without point lights, 70 with), 19 more to 0x12C8, the
// batch's set-up, n-2 passes and the epilogue, then the end when every vertex is clipped, or the
// point lights, the last light's head, the kick and the end. An exit word that ends the program
// leaves after 25 pairs and the two at 0x1800.
u64 RunPairs(u32 count, u32 lights, bool all_clipped, bool exits) {
  if (exits) return 25 + 2;
  const u64 vertex_part = (lights > 0 ? 70 : 27) + 19 + 22 + 26 * u64{(count + 0xFFFE) % 0x10000};
  if (all_clipped) return vertex_part + 53 + 2;
  return vertex_part + 62 + lights * (14 + 14 * u64{count + 1} + 26) + 2 + 3 + 2;
}

float Between(std::mt19937& engine, float low, float high) {
  return std::uniform_real_distribution<float>(low, high)(engine);
}
VuVector RandomVector(std::mt19937& engine, float low, float high) {
  return test::Floats(Between(engine, low, high), Between(engine, low, high),
                      Between(engine, low, high), Between(engine, low, high));
}

struct Batch {
  u32 seed;
  u32 count;
  u32 lights;  // the low 16 bits of the w word of quadword 64
  bool fast;
  bool all_out = false;  // every vertex beyond the box
  bool exits = false;    // the exit word ends the program after the kick
};

std::string Describe(const Batch& batch) {
  return Format("seed %u, count %u, lights %u, %s%s", batch.seed, batch.count, batch.lights,
                batch.fast ? "fast" : "exact", batch.exits ? ", exits" : "");
}

// The program, random registers and memory, a batch at TOP, then what the set-up reads. With A and
// B the identity, x/w and y/w are screen coordinates; every fourth seed keeps random matrices.
// A TOP near the end of memory wraps the batch over the matrices, which are written after it.
void Load(Machine& machine, const Batch& batch) {
  Vu& unit = machine.unit;
  unit.fast_mode = batch.fast;
  unit.pipeline = {};
  const u32* signature = Row().signature;
  std::memcpy(&unit.micro[signature[1]], signature + 3, signature[2] * sizeof(u32));
  ++unit.micro_generation;
  std::mt19937 engine(batch.seed);
  const auto random = [&] { return static_cast<u32>(engine()); };
  for (lifted::VuVector& reg : std::span(unit.regs.vf).subspan(1)) {
    for (u32 lane = 0; lane < vu::kLaneCount; ++lane) reg[lane] = Lane(engine);
  }
  for (u32 index = 1; index < vu::kViCount; ++index) unit.regs.vi[index] = random() & 0xFFFF;
  unit.flags = {random() & 0xFF, random() & 0xFFF, random() & 0xFFFFFF};
  unit.pipeline.current = unit.flags;
  // Every quadword is a tag that ends its packet, so a kick there reads one quadword.
  for (lifted::VuVector& quadword : unit.Data()) {
    quadword = {0x8000 | (random() & 0x7FFF) << 16, random(), random(), random()};
  }
  unit.top = batch.seed % 3 == 0 ? 0x3FE - batch.seed % 4 : 0x60 + random() % 0x380;
  const u32 top = unit.top;
  unit.Quadword(top)[0] = (random() & 0xFFFF8000) | batch.count;
  unit.Quadword(top)[1] = 0x30000000 | (random() & 0x00FFFFFF);
  for (u32 vertex = 0; vertex < batch.count; ++vertex) {
    const float w = random() % 4 == 0 ? -0.5f : (random() % 2 ? 1.0f : 2.0f);
    const float z = random() % 5 == 0 ? -1.0e-3f : static_cast<float>(random() % 3);
    const float x = batch.all_out ? -100.0f : Between(engine, -200, 4300);
    const u32 base = top + 2 + 4 * vertex;
    unit.Quadword(base) = {Bits(x * w), Bits(Between(engine, -200, 4300) * w), Bits(z * w),
                           Bits(w)};
    unit.Quadword(base + 1) = RandomVector(engine, -1, 1);
    unit.Quadword(base + 2) = {Bits(Between(engine, 0, 1)), Bits(Between(engine, 0, 1)), Bits(1.0f),
                               random() % 8 == 0 ? 0x8000u : random() & 0x7FFF};
    unit.Quadword(base + 3) = RandomVector(engine, 0, 2);
  }
  if (batch.seed % 4 != 0) {
    for (u32 column = 0; column < 8; ++column) {
      for (u32 lane = 0; lane < 4; ++lane) unit.data[column][lane] = Bits(lane == column % 4);
    }
    for (u32 q = 0xC; q < 0x14; ++q) unit.Quadword(q) = RandomVector(engine, -1, 1);
    unit.Quadword(0x14) = test::Floats(0, 0, Between(engine, 0, 255), Between(engine, -1000, 1000));
  }
  // B3's w: 1.0, whose low 16 bits go on; or a word whose low 16 bits end the program.
  unit.Quadword(kExitWord)[3] = batch.exits ? 0x3F807FFF + batch.seed % 2 * 0x7FFF : Bits(1.0f);
  unit.Quadword(kLightsHeader)[3] = (random() & 0xFFFF0000) | batch.lights;
  for (u32 light = 0; light < 4; ++light) {
    unit.Quadword(kLightsHeader + 1 + light) =
        test::Floats(Between(engine, 0, 4096), Between(engine, 0, 4096), Between(engine, 0, 2),
                     Between(engine, 0, 1e-6f));
    unit.Quadword(kLightsHeader + 5 + light) = RandomVector(engine, 0, 255);
  }
  machine.kicked.clear();
}

class LitSetUp : public testing::TestWithParam<bool> {
 protected:
  LitSetUp() { RegisterNativeMicroprograms(); }
};

// The row is recognised by the set-up's listing, then the words of the program started at 0x1810
// from 0x12C8 to its end at 0x1808.
TEST(LitSetUpRow, SignatureIsTheSetUpThenTheLitProgram) {
  const u32* signature = Row().signature;
  ASSERT_EQ(signature[0], 1u);
  ASSERT_EQ(signature[1], kStart);
  ASSERT_EQ(signature[2], 516u);
  const std::vector<u32> set_up = vu::Assemble(kLitSetUpListing).segments.at(0).Words();
  ASSERT_EQ(set_up.size(), 178u);
  EXPECT_THAT(std::vector<u32>(signature + 3, signature + 3 + 178),
              testing::ElementsAreArray(set_up));
  const u32* lit = test::NativeRow(1, 0x1810).signature;
  EXPECT_EQ(lit[1], 0x12C8u);
  EXPECT_THAT(std::vector<u32>(signature + 3 + 178, signature + 3 + 516),
              testing::ElementsAreArray(lit + 3, 338));
}

// On the interpreter, each set-up leaves A x B at quadwords 8-11, a copy of the lights' header at
// 73, each light less B3 moved by B's 3 x 3 with its off-diagonal signs turned (its w kept) at
// 74-77 and their colours at 78-81, and the constants. The lit program's kicks the packet at
// quadword 21 first.
TEST(SetUpListings, LeaveTheProductsAndTheLights) {
  const struct {
    const char* listing;
    u32 hand_over;  // where the batch begins, here replaced by the end
    u64 pairs;
    float half_width;
    bool kicks;
  } set_ups[] = {{kLitSetUpListing.c_str(), 0x12C8, 70 + 19, 1024, true},
                 {kTransformSetUpListing, 0x12E0, 92, 2047, false}};
  using Matrix = std::array<std::array<float, 4>, 4>;  // four columns
  constexpr Matrix kA{{{1, 2, 0, 0}, {0, 1, 3, 0}, {2, 0, 1, 0}, {0, 0, 0, 1}}};
  constexpr Matrix kB{{{2, 1, -1, 0}, {0, 3, 1, 0}, {1, 0, 2, 0}, {5, 6, 7, 1}}};
  for (const auto& set_up : set_ups) {
    SCOPED_TRACE(set_up.hand_over);
    Machine machine;
    Vu& unit = machine.unit;
    unit.accelerated_allowed = false;
    test::LoadProgram(unit, set_up.listing);
    test::LoadProgram(unit, Format(".org 0x%X\nNOP[E] | NOP\nNOP | NOP", set_up.hand_over));
    for (u32 column = 0; column < 4; ++column) {
      const auto& a = kA[column];
      const auto& b = kB[column];
      unit.Quadword(column) = test::Floats(a[0], a[1], a[2], a[3]);
      unit.Quadword(4 + column) = test::Floats(b[0], b[1], b[2], b[3]);
    }
    unit.Quadword(0x15) = test::KickTag(0, true);
    unit.Quadword(kLightsHeader) = {9, 8, 7, 4};
    for (u32 light = 0; light < 4; ++light) {
      const float f = static_cast<float>(light);
      unit.Quadword(kLightsHeader + 1 + light) = test::Floats(10 + f, 20 - f, 30 * f, 0.5f + f);
      unit.Quadword(kLightsHeader + 5 + light) = {light, light + 1, light + 2, light + 3};
    }
    EXPECT_EQ(unit.Run(kStart), set_up.pairs + 2);
    for (u32 column = 0; column < 4; ++column) {
      std::array<float, 4> product{};
      for (u32 lane = 0; lane < 4; ++lane) {
        for (u32 k = 0; k < 4; ++k) product[lane] += kA[k][lane] * kB[column][k];
      }
      EXPECT_EQ(unit.Quadword(8 + column),
                test::Floats(product[0], product[1], product[2], product[3]))
          << column;
    }
    EXPECT_EQ(unit.Quadword(73), (VuVector{9, 8, 7, 4}));
    for (u32 light = 0; light < 4; ++light) {
      const float f = static_cast<float>(light);
      const float d[3] = {10 + f - 5, 20 - f - 6, 30 * f - 7};
      const auto lane = [&](u32 l) {
        const float sign[3] = {l == 0 ? 1.0f : -1.0f, l == 1 ? 1.0f : -1.0f, l == 2 ? 1.0f : -1.0f};
        return sign[0] * kB[0][l] * d[0] + sign[1] * kB[1][l] * d[1] + sign[2] * kB[2][l] * d[2];
      };
      EXPECT_EQ(unit.Quadword(74 + light), test::Floats(lane(0), lane(1), lane(2), 0.5f + f))
          << light;
      EXPECT_EQ(unit.Quadword(78 + light), (VuVector{light, light + 1, light + 2, light + 3}));
    }
    EXPECT_EQ(unit.regs.vf[18], test::Floats(2048, 2048, 0, set_up.half_width));
    EXPECT_EQ(unit.regs.vf[19], test::Floats(255, 255, 255, 255));
    EXPECT_EQ(unit.regs.vf[17], test::Floats(0, 0, 0, 16777216.0f));
    const std::vector<u32> packet{1u << 15, 1u << 28, 0, 0};
    EXPECT_EQ(machine.kicked, set_up.kicks ? packet : std::vector<u32>{});
  }
}

// A run's first pair limit stops it anywhere; a second run goes on from there, on the natives and
// the JIT or on the interpreter alone.
TEST_P(LitSetUp, MatchesTheInterpreterAtEveryLimit) {
  bool ended_early = false, lit = false;
  struct Case {
    u32 count, lights, seeds, step;
    bool exits = false;
  };
  for (const Case c :
       {Case{3, 1, 8, 1}, Case{4, 0, 6, 1}, Case{4, 0xFFFF, 3, 1}, Case{3, 2, 2, 1, true},
        Case{17, 4, 3, 5}, Case{63, 5, 1, 29}, Case{1, 0, 1, 1, true}}) {
    for (u32 seed = 1; seed <= c.seeds; ++seed) {
      const Batch batch{seed, c.count, c.lights, GetParam(), seed == 2, c.exits};
      Machine whole;
      whole.unit.accelerated_allowed = false;
      Load(whole, batch);
      const u64 length = whole.unit.Run(kStart);
      const u32 lights = static_cast<i16>(c.lights) < 0 ? 0 : c.lights;
      const bool early = length == RunPairs(c.count, lights, true, c.exits);
      ASSERT_TRUE(early || length == RunPairs(c.count, lights, false, c.exits))
          << Describe(batch) << ": " << length;
      if (!c.exits) (early ? ended_early : lit) = true;
      Machine unlimited;
      unlimited.unit.jit_allowed = false;
      Load(unlimited, batch);
      ASSERT_EQ(unlimited.unit.Run(kStart), length);
      ASSERT_NO_FATAL_FAILURE(ExpectSameState(whole, unlimited));
      EXPECT_EQ(unlimited.unit.counters.native_pairs, length) << Describe(batch);

      ASSERT_NO_FATAL_FAILURE(
          ExpectAlikeAtEveryLimit([&](Machine& machine) { Load(machine, batch); }, kStart, length,
                                  c.step, 0x1810, Describe(batch)));
    }
  }
  EXPECT_TRUE(ended_early);
  EXPECT_TRUE(lit);
}

// A count below 3 wraps the pass counter: 65,534 to 65,536 passes, which the natives run through.
TEST_P(LitSetUp, RunsTheWrappedPassCountsWhole) {
  for (const u32 count : {0u, 1u, 2u}) {
    const Batch batch{5, count, 1, GetParam()};
    SCOPED_TRACE(Describe(batch));
    u64 pairs = 0;
    ASSERT_NO_FATAL_FAILURE(
        ExpectWholeRunsAlike([&](Machine& machine) { Load(machine, batch); }, kStart, pairs));
    EXPECT_GT(pairs, 65534u * 26);
  }
}

// The interpreter offers the natives the targets of its branches, with results in flight: the
// start, and 0x1230 by its re-entry natives, with infinities and a NaN where they read B.
TEST_P(LitSetUp, TakesOverAtBranchTargets) {
  constexpr u32 kTrampoline = 0x1900;  // within a branch's reach, and clear of the program
  for (const u32 target : {kStart, kLightsDone}) {
    for (u32 seed = 1; seed < 7; ++seed) {
      const Batch batch{seed, 5, seed % 3, GetParam()};
      SCOPED_TRACE(Format("target 0x%X, %s", target, Describe(batch).c_str()));
      Machine reference, native;
      reference.unit.accelerated_allowed = false;
      native.unit.jit_allowed = false;
      for (Machine* machine : {&reference, &native}) {
        Load(*machine, batch);
        Vu& unit = machine->unit;
        // As the set-up leaves them at 0x1230: D's, A x B's and the lights' pointers.
        unit.regs.vi[2] = 0xC;
        unit.regs.vi[4] = kLightsHeader;
        unit.regs.vi[5] = 8;
        if (seed % 2 == 0) unit.regs.vf[10] = {0x7F800000, 0xFF800000, 0x7FC00000, 0x3F000000};
        test::LoadProgram(unit, Format(R"(
            .org 0x%X
            ADD vf20, vf1, vf2    | DIV Q, vf1.x, vf2.y
            ADD.w vf23, vf3, vf3  | B 0x%X
            ADD.x vf21, vf1, vf5  | NOP)",
                                       kTrampoline, target));
      }
      ASSERT_EQ(reference.unit.Run(kTrampoline), native.unit.Run(kTrampoline));
      ASSERT_NO_FATAL_FAILURE(ExpectSameState(reference, native));
      EXPECT_GT(native.unit.counters.native_pairs, 0u);
    }
  }
}

// Entered as the delay pair of a branch, or of a pair with the E bit, the set-up's natives run
// their entry's pair alone; with no room for their stretch they change nothing.
TEST_P(LitSetUp, RunsAnEntryAsADelayPair) {
  const NativeMicroprogram& row = Row();
  for (u32 entry = 0; entry < 2; ++entry) {
    const u32 address = row.entries[entry];
    const u64 stretch = address == kStart ? 70 : 41;
    for (const NativeBlock* set :
         {row.exact_blocks, row.fast_blocks, row.exact_second_blocks, row.fast_second_blocks}) {
      SCOPED_TRACE(Format("entry 0x%X", address));
      Machine machine;
      Load(machine, {3, 4, 1, GetParam()});
      ExpectDelayPairEntry(machine, set[entry], {address, stretch}, 0x1900);
      EXPECT_TRUE(machine.kicked.empty());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, LitSetUp, testing::Bool(),
                         [](const auto& info) { return info.param ? "Fast" : "Exact"; });

}  // namespace
}  // namespace ps2host

// The object program started at 0x1000: the listing of its set-up, what the set-up leaves on the
// interpreter, and its natives held against the interpreter on objects laid out as the game lays
// them, with the matrices at quadwords 0-31, the header at 0x40 and the point lights behind it.
// From 0x1350 on the program is the lit strip program.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "base/text.h"
#include "runtime/vu/assembler/assembler.h"
#include "runtime/vu/native/natives.h"
#include "runtime/vu/native_harness.h"
#include "runtime/vu/object_set_up_listing.h"
#include "runtime/vu/program_1a50_listing.h"
#include "support/vu/vu_fixture.h"

namespace ps2host {
namespace {

using namespace test_native;

constexpr u32 kStart = 0x1000, kLightsDone = 0x12B8, kHeader = 0x40, kEndMarker = 7;

const NativeMicroprogram& Row() { return test::NativeRow(1, kStart, 1); }

// The pairs of a whole run: the set-up (44 without point lights, 87 with), 19 more to 0x1350, the
// batch's set-up, the passes and the drain, then the end when every vertex is culled, or the
// lights, the last test of the light loop and the strip kick with the end. An end marker ends the
// program after 24 pairs and the two at 0x1A40.
// The tail of a lit strip of N vertices: the strip kick and the end, or with the reflection its
// set-up, N + 1 normals, the copies by four and by one and the second kick.
u64 TailPairs(u32 count, bool reflects) {
  if (!reflects) return 6;
  return 15 + 8 * u64{count + 1} + 8 + 13 * u64{count / 4} + 2 + 7 * u64{count % 4} + 6;
}
u64 RunPairs(u32 count, u32 lights, bool all_culled, bool ends, bool reflects) {
  if (ends) return 24 + 2;
  const u64 vertex_pass =
      (lights > 0 ? 87 : 44) + 19 + 23 + 27 * u64{(count + 0xFFFD) % 0x10000 + 1};
  if (all_culled) return vertex_pass + 53 + 2;
  return vertex_pass + 62 + lights * (14 * u64{count} + 54) + 2 + TailPairs(count, reflects);
}

float Between(std::mt19937& engine, float low, float high) {
  return std::uniform_real_distribution<float>(low, high)(engine);
}
VuVector RandomVector(std::mt19937& engine, float low, float high) {
  return test::Floats(Between(engine, low, high), Between(engine, low, high),
                      Between(engine, low, high), Between(engine, low, high));
}

struct Object {
  u32 seed;
  u32 count;
  u32 lights;  // the low 16 bits of the header's w
  bool fast;
  bool ends = false;  // the end marker ends the program after the first product
};

bool Reflects(const Object& object) { return object.seed % 2 == 1; }

std::string Describe(const Object& object) {
  return Format("seed %u, count %u, lights %u, %s%s", object.seed, object.count, object.lights,
                object.fast ? "fast" : "exact", object.ends ? ", ends" : "");
}

// The program, random registers and memory, a batch at TOP, then what the set-up reads. With the
// screen and model matrices the identity, x/w and y/w are screen coordinates; every fourth seed
// keeps random matrices. A TOP near the end of memory wraps the batch over the matrices, which are
// written after it.
void Load(Machine& machine, const Object& object) {
  Vu& unit = machine.unit;
  unit.fast_mode = object.fast;
  unit.pipeline = {};
  LoadSignature(unit, Row().signature);
  std::mt19937 engine(object.seed);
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
  unit.top = object.seed % 3 == 0 ? 0x3FE - object.seed % 4 : 0x60 + random() % 0x380;
  const u32 top = unit.top;
  unit.Quadword(top) = {0x8000 | object.count, 0x30000000, 0, Reflects(object) ? 1u : 0x8000u};
  for (u32 vertex = 0; vertex <= object.count + 1; ++vertex) {
    const float w = random() % 4 == 0 ? -0.5f : (random() % 2 ? 1.0f : 2.0f);
    const u32 base = top + 2 + 4 * vertex;
    unit.Quadword(base) =
        test::Floats(Between(engine, -200, 4300) * w, Between(engine, -200, 4300) * w,
                     Between(engine, -1, 3) * w, w);
    unit.Quadword(base + 1) = RandomVector(engine, -1, 1);
    unit.Quadword(base + 2) = test::Floats(Between(engine, 0, 1), Between(engine, 0, 1), 1, 0);
    unit.Quadword(base + 2)[3] = random() % 8 == 0 ? 0x8000u : random() & 0x7FFF;
    unit.Quadword(base + 3) = RandomVector(engine, 0, 2);
  }
  if (object.seed % 4 != 0) {
    for (u32 column = 0; column < 8; ++column) {
      for (u32 lane = 0; lane < 4; ++lane) unit.data[column][lane] = Bits(lane == column % 4);
    }
    for (u32 q = 12; q < 20; ++q) unit.Quadword(q) = RandomVector(engine, -1, 1);
    unit.Quadword(20) = test::Floats(0, 0, Between(engine, 0, 255), Between(engine, -1000, 1000));
    for (u32 q = 28; q < 32; ++q) unit.Quadword(q) = RandomVector(engine, -1, 1);
  }
  // The model matrix's last w: 1.0, whose low 16 bits go on; or a word whose low 16 bits end it.
  unit.Quadword(kEndMarker)[3] = object.ends ? 0x3F807FFF + object.seed % 2 * 0x7FFF : Bits(1.0f);
  unit.Quadword(kHeader) = test::Floats(Between(engine, -1, 1), Between(engine, -1, 1), 128, 0);
  unit.Quadword(kHeader)[3] = (random() & 0xFFFF0000) | object.lights;
  for (u32 light = 0; light < 4; ++light) {
    unit.Quadword(kHeader + 1 + light) =
        test::Floats(Between(engine, 0, 4096), Between(engine, 0, 4096), Between(engine, 0, 2),
                     Between(engine, 0, 1e-6f));
    unit.Quadword(kHeader + 5 + light) = RandomVector(engine, 0, 255);
  }
  machine.kicked.clear();
}

class ObjectProgram : public testing::TestWithParam<bool> {
 protected:
  ObjectProgram() { RegisterNativeMicroprograms(); }
};

// The row is recognised by the set-up's listing, then the lit strip program's words from 0x1350,
// without its start at 0x1A50.
TEST(ObjectRow, SignatureIsTheSetUpThenTheLitStrip) {
  const u32* signature = Row().signature;
  ASSERT_EQ(signature[0], 2u);
  ASSERT_EQ(signature[1], kStart);
  ASSERT_EQ(signature[2], 544u);
  const std::vector<u32> set_up = vu::Assemble(kObjectSetUpListing).segments.at(0).Words();
  ASSERT_EQ(set_up.size(), 212u);
  EXPECT_THAT(std::vector<u32>(signature + 3, signature + 3 + 212),
              testing::ElementsAreArray(set_up));
  const std::vector<u32> vertex = vu::Assemble(kProgram1A50VertexListing).segments.at(0).Words();
  EXPECT_THAT(std::vector<u32>(signature + 3 + 212, signature + 3 + 544),
              testing::ElementsAreArray(vertex));
  const u32* tail = signature + 3 + 544;
  ASSERT_EQ(tail[0], 0x1898u);
  ASSERT_EQ(tail[1], 110u);
  const std::vector<u32> strip = vu::Assemble(kProgram1A50TailListing).segments.at(0).Words();
  EXPECT_THAT(std::vector<u32>(tail + 2, tail + 2 + 110),
              testing::ElementsAreArray(strip.begin(), strip.begin() + 110));
  EXPECT_THAT(std::vector<u8>(Row().second_set_flags, Row().second_set_flags + Row().entry_count),
              testing::ElementsAre(0, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0));
}

// On the interpreter the set-up leaves the screen matrix A times the model matrix B at quadwords
// 8-11, the texture-generation matrix T times B at 32-35, the header's copy at 0x49, each light
// less B3 moved by B's 3 x 3 with its off-diagonal signs turned (its w kept) at 0x4A-0x4D and the
// colours at 0x4E-0x51, and for the vertex pass the light directions D times B in VF05-VF07 and the
// constants. It kicks the packet at quadword 21 first. An end marker ends the program there.
TEST(ObjectListing, LeavesTheProductsAndTheLights) {
  using Matrix = std::array<std::array<float, 4>, 4>;  // four columns
  constexpr Matrix kA{{{1, 2, 0, 0}, {0, 1, 3, 0}, {2, 0, 1, 0}, {0, 0, 0, 1}}};
  constexpr Matrix kB{{{2, 1, -1, 0}, {0, 3, 1, 0}, {1, 0, 2, 0}, {5, 6, 7, 1}}};
  constexpr Matrix kT{{{0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
  const auto product = [](const Matrix& m, const std::array<float, 4>& column) {
    std::array<float, 4> out{};
    for (u32 lane = 0; lane < 4; ++lane) {
      for (u32 k = 0; k < 4; ++k) out[lane] += m[k][lane] * column[k];
    }
    return test::Floats(out[0], out[1], out[2], out[3]);
  };
  for (const u32 end_marker : {0u, 0x7FFFu}) {
    SCOPED_TRACE(end_marker);
    Machine machine;
    Vu& unit = machine.unit;
    unit.accelerated_allowed = false;
    test::LoadProgram(unit, kObjectSetUpListing);
    test::LoadProgram(unit, ".org 0x1350\nNOP[E] | NOP\nNOP | NOP");
    test::LoadProgram(unit, ".org 0x1A40\nNOP[E] | NOP\nNOP | NOP");
    for (u32 column = 0; column < 4; ++column) {
      const auto &a = kA[column], &b = kB[column], &t = kT[column];
      unit.Quadword(column) = test::Floats(a[0], a[1], a[2], a[3]);
      unit.Quadword(4 + column) = test::Floats(b[0], b[1], b[2], b[3]);
      unit.Quadword(12 + column) = test::Floats(a[0], a[1], a[2], a[3]);  // D = A
      unit.Quadword(28 + column) = test::Floats(t[0], t[1], t[2], t[3]);
    }
    unit.Quadword(7)[3] = end_marker != 0 ? end_marker : Bits(1.0f);
    unit.Quadword(0x15) = test::KickTag(0, true);
    unit.Quadword(kHeader) = test::Floats(0.5f, 0.25f, 64, 0);
    unit.Quadword(kHeader)[3] = 4;
    for (u32 light = 0; light < 4; ++light) {
      const float f = static_cast<float>(light);
      unit.Quadword(kHeader + 1 + light) = test::Floats(10 + f, 20 - f, 30 * f, 0.5f + f);
      unit.Quadword(kHeader + 5 + light) = {light, light + 1, light + 2, light + 3};
    }
    if (end_marker != 0) {
      EXPECT_EQ(unit.Run(kStart), RunPairs(0, 0, false, true, false));
      EXPECT_EQ(unit.Quadword(10), product(kA, kB[2]));
      EXPECT_TRUE(machine.kicked.empty());
      continue;
    }
    EXPECT_EQ(unit.Run(kStart), 87u + 19 + 2);
    for (u32 column = 0; column < 4; ++column) {
      EXPECT_EQ(unit.Quadword(8 + column), product(kA, kB[column])) << column;
      EXPECT_EQ(unit.Quadword(32 + column), product(kT, kB[column])) << column;
    }
    EXPECT_EQ(unit.Quadword(0x49), unit.Quadword(kHeader));
    for (u32 light = 0; light < 4; ++light) {
      const float f = static_cast<float>(light);
      const float d[3] = {10 + f - 5, 20 - f - 6, 30 * f - 7};
      const auto lane = [&](u32 l) {
        const float sign[3] = {l == 0 ? 1.0f : -1.0f, l == 1 ? 1.0f : -1.0f, l == 2 ? 1.0f : -1.0f};
        return sign[0] * kB[0][l] * d[0] + sign[1] * kB[1][l] * d[1] + sign[2] * kB[2][l] * d[2];
      };
      EXPECT_EQ(unit.Quadword(0x4A + light), test::Floats(lane(0), lane(1), lane(2), 0.5f + f))
          << light;
      EXPECT_EQ(unit.Quadword(0x4E + light), (VuVector{light, light + 1, light + 2, light + 3}));
    }
    for (u32 column = 0; column < 3; ++column) {
      EXPECT_EQ(unit.regs.vf[5 + column], product(kA, kB[column])) << column;
    }
    EXPECT_EQ(unit.regs.vf[17], test::Floats(0.5f, 0.25f, 64, 0));
    EXPECT_EQ(unit.regs.vf[18], test::Floats(2048, 2048, 0, 2047));
    EXPECT_EQ(unit.regs.vf[19], test::Floats(255, 255, 255, 255));
    EXPECT_EQ(machine.kicked, (std::vector<u32>{1u << 15, 1u << 28, 0, 0}));
  }
}

// A run's first pair limit stops it anywhere; a second run goes on from there, on the natives and
// the JIT or on the interpreter alone. Unlimited, the natives run every pair.
TEST_P(ObjectProgram, MatchesTheInterpreterAtEveryLimit) {
  struct Case {
    u32 count, lights, seeds, step;
    bool ends = false;
  };
  for (const Case c : {Case{3, 1, 6, 1}, Case{4, 0, 4, 1}, Case{4, 0xFFFF, 2, 1},
                       Case{3, 2, 2, 1, true}, Case{17, 4, 2, 7}, Case{63, 1, 1, 31}}) {
    for (u32 seed = 1; seed <= c.seeds; ++seed) {
      const Object object{seed, c.count, c.lights, GetParam(), c.ends};
      Machine whole;
      whole.unit.accelerated_allowed = false;
      Load(whole, object);
      const u64 length = whole.unit.Run(kStart);
      const u32 lights = static_cast<i16>(c.lights) < 0 ? 0 : c.lights;
      const bool reflects = Reflects(object);
      ASSERT_TRUE(length == RunPairs(c.count, lights, true, c.ends, reflects) ||
                  length == RunPairs(c.count, lights, false, c.ends, reflects))
          << Describe(object) << ": " << length;
      Machine unlimited;
      unlimited.unit.jit_allowed = false;
      Load(unlimited, object);
      ASSERT_EQ(unlimited.unit.Run(kStart), length);
      ASSERT_NO_FATAL_FAILURE(ExpectSameState(whole, unlimited));
      EXPECT_EQ(unlimited.unit.counters.native_pairs, length) << Describe(object);

      ASSERT_NO_FATAL_FAILURE(
          ExpectAlikeAtEveryLimit([&](Machine& machine) { Load(machine, object); }, kStart, length,
                                  c.step, 0x1A50, Describe(object)));
    }
  }
}

// The interpreter offers the natives the targets of its branches, with results in flight: the
// start, and 0x12B8 by its second-set natives, with infinities and a NaN where they read the light
// transform.
TEST_P(ObjectProgram, TakesOverAtBranchTargets) {
  constexpr u32 kTrampoline = 0x1B00;  // within a branch's reach, and clear of the program
  for (const u32 target : {kStart, kLightsDone}) {
    for (u32 seed = 1; seed < 7; ++seed) {
      const Object object{seed, 5, seed % 3, GetParam()};
      SCOPED_TRACE(Format("target 0x%X, %s", target, Describe(object).c_str()));
      Machine reference, native;
      reference.unit.accelerated_allowed = false;
      native.unit.jit_allowed = false;
      for (Machine* machine : {&reference, &native}) {
        Load(*machine, object);
        Vu& unit = machine->unit;
        // As the set-up leaves them at 0x12B8: D's, the header's and the position matrix's
        // pointers.
        unit.regs.vi[2] = 12;
        unit.regs.vi[4] = kHeader;
        unit.regs.vi[5] = 8;
        unit.Quadword(0x49) = unit.Quadword(kHeader);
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
TEST_P(ObjectProgram, RunsAnEntryAsADelayPair) {
  const NativeMicroprogram& row = Row();
  for (u32 entry = 0; entry < 2; ++entry) {
    const u32 address = row.entries[entry];
    const u64 stretch = address == kStart ? 87 : 42;
    for (const NativeBlock* set :
         {row.exact_blocks, row.fast_blocks, row.exact_second_blocks, row.fast_second_blocks}) {
      SCOPED_TRACE(Format("entry 0x%X", address));
      Machine machine;
      Load(machine, {3, 4, 1, GetParam()});
      ExpectDelayPairEntry(machine, set[entry], {address, stretch}, 0x1B00);
      EXPECT_TRUE(machine.kicked.empty());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, ObjectProgram, testing::Bool(),
                         [](const auto& info) { return info.param ? "Fast" : "Exact"; });

}  // namespace
}  // namespace ps2host

// The lit strip program started at 0x1A50: its listing, what it leaves on the interpreter, and
// its natives held against the interpreter on strips laid out as the game lays them, with the
// constants at data 20, the point lights at 73-81 and the reflection rows at 32-35.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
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

constexpr u32 kStart = 0x1A50, kVertexPass = 0x1350, kStripKick = 0x1898;
constexpr u32 kConstants = 20, kLights = 73, kRows = 32;

const NativeMicroprogram& Row() { return test::NativeRow(1, kStart); }

// The pairs from the strip kick to the end: 6 without the reflection; with it the set-up, N + 1
// normals, the copy's set-up, N / 4 copies by four and the loop's exit, N % 4 single copies and
// their exit, the kick and the end.
u64 TailPairs(u32 count, bool reflects) {
  if (!reflects) return 6;
  return 15 + 8 * u64{count + 1} + 8 + 13 * u64{count / 4} + 2 + 7 * u64{count % 4} + 2 + 2 + 2;
}
// The vertex loop's passes: N - 2, or after a wrap of the 16-bit counter for N below 3.
u64 VertexPasses(u32 count) { return (count + 0xFFFD) % 0x10000 + 1; }
// A whole run: the start, the set-up, the passes and the drain, then the end when every vertex is
// culled, or the lights (14 N + 54 each), the last test of the light loop and the tail.
u64 LightPairs(u32 count, u32 lights) { return lights * (14 * u64{count} + 54); }
u64 RunPairs(u32 count, u32 lights, bool all_culled, bool reflects) {
  const u64 vertex_pass = 2 + 23 + 27 * VertexPasses(count);
  if (all_culled) return vertex_pass + 53 + 2;
  return vertex_pass + 62 + LightPairs(count, lights) + 2 + TailPairs(count, reflects);
}

float Between(std::mt19937& engine, float low, float high) {
  return std::uniform_real_distribution<float>(low, high)(engine);
}

struct Strip {
  u32 seed;
  u32 count;
  bool reflects;
  bool fast;
  u32 lights = 1;        // the low 16 bits of data 73's w
  bool all_out = false;  // a clip bound of 0: every vertex off the centre is culled
};

std::string Describe(const Strip& strip) {
  return Format("seed %u, count %u, lights %u, %s%s, %s", strip.seed, strip.count, strip.lights,
                strip.reflects ? "reflects" : "no reflection", strip.all_out ? ", all out" : "",
                strip.fast ? "fast" : "exact");
}

// The program, random registers and memory, and a strip at TOP with its two header tags, the
// constants, the point lights and the reflection rows. A TOP near the end of memory wraps the
// strip.
void Load(Machine& machine, const Strip& strip) {
  Vu& unit = machine.unit;
  unit.fast_mode = strip.fast;
  unit.pipeline = {};
  LoadSignature(unit, Row().signature);
  std::mt19937 engine(strip.seed);
  const auto random = [&] { return static_cast<u32>(engine()); };
  for (lifted::VuVector& reg : std::span(unit.regs.vf).subspan(1)) {
    for (u32 lane = 0; lane < vu::kLaneCount; ++lane) reg[lane] = Lane(engine);
  }
  for (u32 lane = 0; lane < vu::kLaneCount; ++lane) unit.regs.acc[lane] = Lane(engine);
  for (u32 index = 1; index < vu::kViCount; ++index) unit.regs.vi[index] = random() & 0xFFFF;
  unit.regs.vi[1] = random() % 2 ? 0 : random() % 8;
  unit.flags = {random() & 0xFF, random() & 0xFFF, random() & 0xFFFFFF};
  unit.pipeline.current = unit.flags;
  // Every quadword is a tag that ends its packet, so a kick there reads one quadword.
  for (lifted::VuVector& quadword : unit.Data()) {
    quadword = {0x8000 | (random() & 0x7FFF) << 16, random(), random(), random()};
  }
  // With every fourth seed the matrices stay random; the others transform to screen coordinates.
  if (strip.seed % 4 != 0) {
    for (u32 reg = 1; reg <= 7; ++reg) {
      for (u32 lane = 0; lane < 4; ++lane) unit.regs.vf[reg][lane] = Bits((reg - 1) % 4 == lane);
    }
    for (u32 reg : {8u, 9u, 10u, 11u}) unit.regs.vf[reg] = test::Floats(60, 70, 80, 90);
    unit.regs.vf[17] = test::Floats(0.5f, 0.25f, 128, 0);
    unit.regs.vf[18] = test::Floats(2048, 2048, 0, strip.all_out ? 0 : 1024);
    unit.regs.vf[19] = test::Floats(255, 255, 255, 255);
    unit.regs.vf[24] = test::Floats(0, 0, 0, Between(engine, 0, 4));
  }
  unit.top = strip.seed % 3 == 0 ? 0x3FE - strip.seed % 4 : 0x60 + random() % 0x380;
  const u32 top = unit.top;
  const u32 reflection_switch =
      strip.reflects ? 1 + random() % 0x7FFF : (random() % 2 ? 0 : 0x8000 | random());
  unit.Quadword(top) = {0x8000 | strip.count, 0x30000000, 0, reflection_switch & 0xFFFF};
  unit.Quadword(top + 1) = {0x8000 | strip.count, 0x31000000, 0, random()};
  for (u32 k = 0; k <= strip.count + 1; ++k) {
    const float w = random() % 4 == 0 ? -0.5f : (random() % 2 ? 1.0f : 2.0f);
    const u32 base = top + 2 + 4 * k;
    unit.Quadword(base) =
        test::Floats(Between(engine, -200, 4300) * w, Between(engine, -200, 4300) * w,
                     Between(engine, -1, 3) * w, w);
    for (u32 lane = 0; lane < vu::kLaneCount; ++lane) {
      unit.Quadword(base + 1)[lane] =
          engine() % 4 == 0 ? Lane(engine) : Bits(Between(engine, -1, 1));
    }
    unit.Quadword(base + 2) = test::Floats(Between(engine, 0, 1), Between(engine, 0, 1), 1, 0);
    unit.Quadword(base + 2)[3] = random() % 8 == 0 ? 0x8000u : random() & 0x7FFF;
    unit.Quadword(base + 3) = test::Floats(Between(engine, 0, 2), Between(engine, 0, 2),
                                           Between(engine, 0, 2), Between(engine, 0, 2));
  }
  unit.Quadword(kConstants + unit.regs.vi[1]) =
      test::Floats(0, 0, Between(engine, 0, 255), Between(engine, -100, 100));
  unit.Quadword(kLights)[3] = (random() & 0xFFFF0000) | strip.lights;
  for (u32 light = 0; light < 4; ++light) {
    unit.Quadword(kLights + 1 + light) =
        test::Floats(Between(engine, 0, 4096), Between(engine, 0, 4096), Between(engine, 0, 2),
                     Between(engine, 0, 1e-6f));
    unit.Quadword(kLights + 5 + light) = test::Floats(
        Between(engine, -50, 255), Between(engine, 0, 255), Between(engine, 0, 255), 0);
  }
  for (u32 q = kRows; q < kRows + 4; ++q) {
    for (u32 lane = 0; lane < vu::kLaneCount; ++lane) {
      unit.Quadword(q)[lane] = engine() % 4 == 0 ? Lane(engine) : Bits(Between(engine, -1, 1));
    }
  }
  machine.kicked.clear();
}

class LitStrip : public testing::TestWithParam<bool> {
 protected:
  LitStrip() { RegisterNativeMicroprograms(); }
};

// The row is recognised by the listings of its two spans, which the assembler makes word for word;
// the three pairs between them lie outside the program's flow.
TEST(LitStripRow, SignatureIsTheListings) {
  const u32* signature = Row().signature;
  ASSERT_EQ(signature[0], 2u);
  const struct {
    const char* listing;
    u32 offset, words;
  } spans[] = {{kProgram1A50VertexListing, kVertexPass, 332},
               {kProgram1A50TailListing, kStripKick, 114}};
  const u32* cursor = signature + 1;
  for (const auto& span : spans) {
    ASSERT_EQ(cursor[0], span.offset);
    ASSERT_EQ(cursor[1], span.words);
    const std::vector<u32> words = vu::Assemble(span.listing).segments.at(0).Words();
    EXPECT_THAT(std::vector<u32>(cursor + 2, cursor + 2 + span.words),
                testing::ElementsAreArray(words));
    cursor += 2 + span.words;
  }
  EXPECT_THAT(std::vector<u32>(Row().entries, Row().entries + Row().entry_count),
              testing::ElementsAre(0x1350, 0x1408, 0x16D0, 0x1740, 0x1898, 0x1910, 0x1990, 0x19F8,
                                   0x1A30, 0x1A40, 0x1A50));
  EXPECT_THAT(std::vector<u8>(Row().second_set_flags, Row().second_set_flags + Row().entry_count),
              testing::ElementsAre(0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0));
}

// On the interpreter, the whole program on a strip of four with the identity for both matrices:
// each output record holds ST + (0.5, 0.25) times Q = 1/w, the colour (the weights VF08-VF10 by the
// normal, the ambient VF11, the alpha VF17.z, times the vertex colour, at most VF19) and the screen
// position with the fog; a vertex beyond the bound sets the ADC bit of its record and the next two,
// and every ADC word but the last carries its vertex's flag word. A light with a fall-off of 0 then
// adds its colour to every record, the strip is kicked after the first preamble, and the program
// ends. A vertex pass whose four vertices are all culled ends the program at once.
TEST(LitStripListing, DrawsTheStrip) {
  for (const bool all_culled : {false, true}) {
    SCOPED_TRACE(all_culled);
    Machine machine;
    Vu& unit = machine.unit;
    unit.accelerated_allowed = false;
    test::LoadProgram(unit, kProgram1A50VertexListing);
    test::LoadProgram(unit, kProgram1A50TailListing);
    constexpr u32 kTop = 0x100, kCount = 4;
    unit.top = kTop;
    for (u32 reg = 1; reg <= 7; ++reg) {
      for (u32 lane = 0; lane < 4; ++lane) unit.regs.vf[reg][lane] = Bits((reg - 1) % 4 == lane);
    }
    unit.regs.vf[8] = test::Floats(10, 0, 0, 0);
    unit.regs.vf[9] = test::Floats(0, 20, 0, 0);
    unit.regs.vf[10] = test::Floats(0, 0, 30, 0);
    unit.regs.vf[11] = test::Floats(1, 2, 3, 0);
    unit.regs.vf[17] = test::Floats(0.5f, 0.25f, 64, 0);
    unit.regs.vf[18] = test::Floats(0, 0, 0, 100);
    unit.regs.vf[19] = test::Floats(200, 200, 200, 200);
    unit.regs.vf[24] = test::Floats(0, 0, 0, 0);
    unit.Quadword(kConstants) = test::Floats(0, 0, 8, 2);  // the fog: 8 + 2 Q
    unit.Quadword(kTop) = {0x8000 | kCount, 0x30000000, 0, 0};
    unit.Quadword(kTop + 0x100) = test::KickTag(0, true);
    const float xs[kCount] = {all_culled ? 120.0f : 10, all_culled ? -200.0f : 20,
                              all_culled ? 300.0f : 30, all_culled ? 150.0f : 40};
    for (u32 k = 0; k < kCount; ++k) {
      const float w = k % 2 ? 2.0f : 1.0f, f = static_cast<float>(k);
      const u32 base = kTop + 2 + 4 * k;
      unit.Quadword(base) = test::Floats(xs[k] * w, (k == 1 ? 500 : 5) * w, 2 * w, w);
      unit.Quadword(base + 1) = test::Floats(1, 0.5f, 0.25f, 0);
      unit.Quadword(base + 2) = test::Floats(f, 2 * f, 1, 0);
      unit.Quadword(base + 2)[3] = 0x10 + k;
      unit.Quadword(base + 3) = test::Floats(1, 1, 1, 0.5f);
    }
    unit.Quadword(kLights)[3] = 1;
    unit.Quadword(kLights + 1) = test::Floats(0, 0, 0, 0);
    unit.Quadword(kLights + 5) = test::Floats(7, -5, 0, 0);

    EXPECT_EQ(unit.Run(kStart), RunPairs(kCount, 1, all_culled, false));
    // Three stalls: the second pass's RGBA store, and the drain's product with the vertex colour;
    // then the 64 cycles by which a run lets everything in flight land.
    EXPECT_EQ(unit.pipeline.cycle, RunPairs(kCount, 1, all_culled, false) + 3 + 64);
    EXPECT_EQ(unit.end_address, kStart);
    EXPECT_EQ(unit.Quadword(kTop + 0x10E), unit.Quadword(kTop));
    const bool culled[kCount] = {all_culled, true, all_culled, all_culled};
    for (u32 k = 0; k < kCount; ++k) {
      SCOPED_TRACE(k);
      const float w = k % 2 ? 2.0f : 1.0f, q = 1 / w, f = static_cast<float>(k);
      const u32 record = kTop + 0x10F + 3 * k;
      EXPECT_EQ(unit.Quadword(record)[0], Bits((f + 0.5f) * q));
      EXPECT_EQ(unit.Quadword(record)[1], Bits((2 * f + 0.25f) * q));
      EXPECT_EQ(unit.Quadword(record)[2], Bits(q));
      if (all_culled && k == kCount - 1) break;  // its colour and position are never stored
      const u32 fog = static_cast<u32>((8 + 2 * q) * 16);
      EXPECT_EQ(unit.Quadword(record + 2)[0], static_cast<u32>(static_cast<i32>(xs[k] * 16)));
      EXPECT_EQ(unit.Quadword(record + 2)[2], 2u * 16);
      const bool adc = culled[k] || (k >= 1 && culled[k - 1]) || (k >= 2 && culled[k - 2]);
      const u32 flag_word = k == kCount - 1 ? 0 : 0x10 + k;
      EXPECT_EQ(unit.Quadword(record + 2)[3], fog | (adc ? 0x8000 : 0) | flag_word);
      // 10, 10 and 7.5 from the normal, the ambient 1, 2, 3 and the alpha 64, times the colour;
      // then the light: 7 and 0 more (its -5 is floored at VF24's 0), and VF24's 0 twice.
      const u32 light = all_culled ? 0 : 7;
      EXPECT_EQ(unit.Quadword(record + 1), (VuVector{11 + light, 12, 10, 32})) << k;
    }
    if (all_culled) {
      const VuVector tag = test::KickTag(0, true);
      EXPECT_EQ(machine.kicked, std::vector<u32>(&tag[0], &tag[0] + 4));
    } else {
      EXPECT_EQ(machine.kicked.size(), 4u + 4 * (1 + 3 * kCount));
      EXPECT_EQ(machine.kicked[5], 0x30000000u);
    }
  }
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
// the JIT or on the interpreter alone. Unlimited, the natives run every pair.
TEST_P(LitStrip, MatchesTheInterpreterAtEveryLimit) {
  bool ended_early = false, reflected = false;
  struct Case {
    u32 count, lights, seeds, step;
    bool all_out = false;
  };
  for (const Case c :
       {Case{3, 1, 6, 1}, Case{4, 0, 4, 1}, Case{3, 0, 2, 1, true}, Case{4, 2, 2, 3, true},
        Case{5, 0xFFFF, 3, 1}, Case{17, 5, 2, 7}, Case{63, 1, 1, 31}}) {
    for (u32 seed = 1; seed <= c.seeds; ++seed) {
      const Strip strip{seed, c.count, seed % 4 != 1, GetParam(), c.lights, c.all_out};
      Machine whole;
      whole.unit.accelerated_allowed = false;
      Load(whole, strip);
      const u64 length = whole.unit.Run(kStart);
      const u32 lights = static_cast<i16>(c.lights) < 0 ? 0 : c.lights;
      const bool early = length == RunPairs(c.count, lights, true, strip.reflects);
      ASSERT_TRUE(early || length == RunPairs(c.count, lights, false, strip.reflects))
          << Describe(strip) << ": " << length;
      (early ? ended_early : reflected) = true;
      Machine unlimited;
      unlimited.unit.jit_allowed = false;
      Load(unlimited, strip);
      ASSERT_EQ(unlimited.unit.Run(kStart), length);
      ASSERT_NO_FATAL_FAILURE(ExpectSameState(whole, unlimited));
      EXPECT_EQ(unlimited.unit.counters.native_pairs, length) << Describe(strip);

      ASSERT_NO_FATAL_FAILURE(
          ExpectAlikeAtEveryLimit([&](Machine& machine) { Load(machine, strip); }, kStart, length,
                                  c.step, kStart, Describe(strip)));
    }
  }
  EXPECT_TRUE(ended_early);
  EXPECT_TRUE(reflected);
}

// A count below 3 wraps the vertex loop's counter: 65,534 to 65,536 passes before the drain, whose
// all-culled test then counts N against four cull flags.
TEST_P(LitStrip, RunsTheWrappedCountsWhole) {
  for (const u32 count : {0u, 1u, 2u}) {
    const Strip strip{5, count, true, GetParam()};
    SCOPED_TRACE(Describe(strip));
    u64 pairs = 0;
    ASSERT_NO_FATAL_FAILURE(
        ExpectWholeRunsAlike([&](Machine& machine) { Load(machine, strip); }, kStart, pairs));
    const bool early = pairs == RunPairs(count, 1, true, true);
    EXPECT_TRUE(early || pairs == RunPairs(count, 1, false, true)) << pairs;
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
        // As the earlier passes and the reflection leave them for the loops and the copies.
        unit.regs.vi[5] = unit.top & 0xFFFF;
        unit.regs.vi[13] = strip.count;
        unit.regs.vi[10] = unit.Quadword(unit.top)[3] & 0xFFFF;
        unit.regs.vi[4] = (unit.top + 0x100) & 0xFFFF;
        unit.regs.vi[8] = (unit.top + 0x10E) & 0xFFFF;
        unit.regs.vi[3] = (unit.top + 4) & 0xFFFF;
        unit.regs.vi[6] = (unit.top + 0x10F) & 0xFFFF;
        unit.regs.vi[7] = (unit.top + 3) & 0xFFFF;
        unit.regs.vi[12] = seed % 3;
        unit.regs.vi[11] = target == 0x1408 ? 1 + seed % 3 : seed % 3;  // passes or lights left
        unit.regs.vi[1] = kLights + 1;
        unit.regs.vi[2] = kLights + 5;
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
  constexpr u64 kStretches[] = {23, 89, 14, 40, 15, 16, 13, 7, 2, 2, 2};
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
      unit.regs.vi[11] = 1;  // one light is left: 0x16D0 does not
      const u32 own_target = address == 0x1990   ? 0x19F8u
                             : address == kStart ? kVertexPass
                                                 : kNoBranch;
      ExpectDelayPairEntry(machine, set[entry], {address, stretch, own_target, address == 0x1A40},
                           0x1B00);
      const bool kicks = address == 0x1898 || address == 0x1A30;
      EXPECT_EQ(machine.kicked.size(), kicks ? 8u : 0u);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, LitStrip, testing::Bool(),
                         [](const auto& info) { return info.param ? "Fast" : "Exact"; });

}  // namespace
}  // namespace ps2host

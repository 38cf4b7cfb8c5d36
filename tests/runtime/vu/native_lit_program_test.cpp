// The natives of the lit vertex program at 0x1810 held against the interpreter on batches laid out
// as the game lays them: a tag with the vertex count at TOP, four quadwords a vertex behind it, the
// game's packet at TOP+256, the fog coefficients at VI01+20 and the point lights at 73-81.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "base/text.h"
#include "runtime/vu/native/natives.h"
#include "runtime/vu/native_harness.h"
#include "support/vu/vu_fixture.h"

namespace ps2host {
namespace {

using namespace test_native;

constexpr u32 kStart = 0x1810, kPass = 0x1378, kLightHead = 0x1638, kLightPass = 0x16A8;

// The pairs of a whole run: the start, the set-up, n-2 passes and the epilogue, then either the
// end, when every vertex is clipped, or the point lights, the last head, the kick and the end.
u64 RunPairs(u32 count, u32 lights, bool all_clipped) {
  const u64 vertex_part = 2 + 22 + 26 * u64{(count + 0xFFFE) % 0x10000};
  if (all_clipped) return vertex_part + 53 + 2;
  return vertex_part + 62 + lights * (14 + 14 * u64{count + 1} + 26) + 2 + 3 + 2;
}

float Between(std::mt19937& engine, float low, float high) {
  return std::uniform_real_distribution<float>(low, high)(engine);
}

// Screen coordinates on and around the edges of the box (1 and 4095 are inside), and the floats
// that the unit clamps or flushes.
float Coordinate(std::mt19937& engine) {
  constexpr float kEdges[] = {1.0f, 4095.0f, 0.999f, 4095.01f, 2048.0f, -3.0e38f, 0.0f};
  return engine() % 2 ? kEdges[engine() % std::size(kEdges)]
                      : static_cast<float>(engine() % 5000) - 200.0f;
}

struct Batch {
  u32 seed;
  u32 count;
  u32 lights;  // the low 16 bits of the w word of quadword 73
  bool fast;
  // Every vertex beyond the box, or none (the two are drawn apart by their positions).
  bool all_out = false;
};

// The program, random registers and memory, and a batch at TOP. With the constants that the game
// gives (M the identity, the box centred on 2048 with a half size of 2047, the bounds 0 and 255),
// x/w and y/w are screen coordinates; every fourth seed keeps random registers instead.
void Load(Machine& machine, const Batch& batch) {
  Vu& unit = machine.unit;
  unit.fast_mode = batch.fast;
  unit.pipeline = {};
  const u32* signature = test::NativeRow(1, kStart).signature;
  std::memcpy(&unit.micro[signature[1]], signature + 3, signature[2] * sizeof(u32));
  ++unit.micro_generation;
  std::mt19937 engine(batch.seed);
  const auto random = [&] { return static_cast<u32>(engine()); };
  for (lifted::VuVector& reg : std::span(unit.regs.vf).subspan(1)) {
    for (u32 lane = 0; lane < vu::kLaneCount; ++lane) reg[lane] = Lane(engine);
  }
  for (u32 index = 1; index < vu::kViCount; ++index) unit.regs.vi[index] = random() & 0xFFFF;
  const bool sane = batch.seed % 4 != 0;
  if (sane) {
    for (u32 column = 0; column < 4; ++column) {
      for (u32 lane = 0; lane < 4; ++lane) unit.regs.vf[1 + column][lane] = Bits(lane == column);
    }
    for (u32 reg = 5; reg <= 11; ++reg) {
      unit.regs.vf[reg] = test::Floats(Between(engine, -1, 1), Between(engine, -1, 1),
                                       Between(engine, -1, 1), Between(engine, -1, 1));
    }
    unit.regs.vf[18] = test::Floats(2048, 2048, 0, 2047);
    unit.regs.vf[19] = test::Floats(255, 255, 255, 255);
    unit.regs.vf[24] = test::Floats(0, 0, 0, 0);
  }
  unit.flags = {random() & 0xFF, random() & 0xFFF, random() & 0xFFFFFF};
  unit.pipeline.current = unit.flags;
  // Every quadword is a tag that ends its packet, so a kick there reads one quadword.
  for (lifted::VuVector& quadword : unit.Data()) {
    quadword = {0x8000 | (random() & 0x7FFF) << 16, random(), random(), random()};
  }
  if (sane) {
    unit.Quadword(unit.Vi(1) + 20) =
        test::Floats(0, 0, Between(engine, 0, 255), Between(engine, -1000, 1000));
  }
  unit.top = batch.seed % 3 == 0 ? 0x3FE - batch.seed % 4 : random() & 0x3FF;
  if (unit.top >= 60 && unit.top <= 90) unit.top += 32;  // the header clear of the lights
  const u32 top = unit.top;
  unit.Quadword(top)[0] = (random() & 0xFFFF8000) | batch.count;
  // The packet's tag names three registers, in the PACKED form.
  unit.Quadword(top)[1] = 0x30000000 | (random() & 0x00FFFFFF);
  for (u32 vertex = 0; vertex < batch.count; ++vertex) {
    const float w = random() % 4 == 0 ? -0.5f : (random() % 2 ? 1.0f : 2.0f);
    const float z = random() % 5 == 0 ? -1.0e-3f : static_cast<float>(random() % 3);
    const float x = batch.all_out ? -100.0f : Coordinate(engine);
    const u32 base = top + 2 + 4 * vertex;
    unit.Quadword(base) = {Bits(x * w), Bits(Coordinate(engine) * w), Bits(z * w), Bits(w)};
    unit.Quadword(base + 1) =
        test::Floats(Between(engine, -1, 1), Between(engine, -1, 1), Between(engine, -1, 1), 0);
    unit.Quadword(base + 2) = {Bits(Between(engine, 0, 1)), Bits(Between(engine, 0, 1)), Bits(1.0f),
                               random() % 8 == 0 ? 0x8000u : random() & 0x7FFF};
    unit.Quadword(base + 3) = test::Floats(Between(engine, 0, 2), Between(engine, 0, 2),
                                           Between(engine, 0, 2), Between(engine, 0, 2));
  }
  // The point lights, over whatever vertices share their quadwords: positions near the vertices
  // with a small falloff, and their colours.
  unit.Quadword(73)[3] = (random() & 0xFFFF0000) | batch.lights;
  for (u32 light = 0; light < 4; ++light) {
    unit.Quadword(74 + light) = test::Floats(Between(engine, 0, 4096), Between(engine, 0, 4096),
                                             Between(engine, 0, 2), Between(engine, 0, 1e-6f));
    unit.Quadword(78 + light) = test::Floats(Between(engine, 0, 255), Between(engine, 0, 255),
                                             Between(engine, 0, 255), Between(engine, 0, 255));
  }
  machine.kicked.clear();
}

std::string Describe(const Batch& batch) {
  return Format("seed %u, count %u, lights %u, %s", batch.seed, batch.count, batch.lights,
                batch.fast ? "fast" : "exact");
}

class LitProgram : public testing::TestWithParam<bool> {
 protected:
  LitProgram() { RegisterNativeMicroprograms(); }
};

// A run's first pair limit stops it anywhere; a second run goes on from there, on the natives and
// the JIT or on the interpreter alone. Stopped short of a native's stretch, the run is the JIT's or
// the interpreter's until the next guard point.
TEST_P(LitProgram, MatchesTheInterpreterAtEveryLimit) {
  bool ended_early = false, lit = false;
  struct Case {
    u32 count, lights, seeds, step;
  };
  for (const Case c : {Case{3, 1, 12, 1}, Case{4, 0, 6, 1}, Case{4, 0xFFFF, 4, 1},
                       Case{17, 2, 4, 3}, Case{63, 4, 2, 23}, Case{5, 5, 3, 2}}) {
    for (u32 seed = 1; seed <= c.seeds; ++seed) {
      const Batch batch{seed, c.count, c.lights, GetParam(), seed == 2};
      Machine whole;
      whole.unit.accelerated_allowed = false;
      Load(whole, batch);
      const u64 length = whole.unit.Run(kStart);
      const u32 lights = static_cast<i16>(c.lights) < 0 ? 0 : c.lights;
      const bool early = length == RunPairs(c.count, lights, true);
      ASSERT_TRUE(early || length == RunPairs(c.count, lights, false))
          << Describe(batch) << ": " << length;
      (early ? ended_early : lit) = true;
      // Without a limit the natives run all of it. (Short of the longest path a guard may refuse:
      // that of the last pass counts the lit path, that of a light's head counts a light.)
      Machine unlimited;
      unlimited.unit.jit_allowed = false;
      Load(unlimited, batch);
      ASSERT_EQ(unlimited.unit.Run(kStart), length);
      ASSERT_NO_FATAL_FAILURE(ExpectSameState(whole, unlimited));
      EXPECT_EQ(unlimited.unit.counters.native_pairs, length);

      for (const bool jit : {false, true}) {
        for (u64 limit = 1; limit <= length; limit += c.step) {
          SCOPED_TRACE(Format("%s, jit %d, limit %llu", Describe(batch).c_str(), jit,
                              static_cast<unsigned long long>(limit)));
          Machine reference, native;
          reference.unit.accelerated_allowed = false;
          native.unit.jit_allowed = jit;
          Load(reference, batch);
          Load(native, batch);
          ASSERT_EQ(reference.unit.Run(kStart, limit), native.unit.Run(kStart, limit));
          ASSERT_NO_FATAL_FAILURE(ExpectSameState(reference, native));
          // Stopped in the delay pair of the branch at the start, a new run would leave the
          // program.
          const u32 stop = reference.unit.end_address;
          if (stop == kStart || stop == kStart + vu::kPairBytes) continue;
          ASSERT_EQ(reference.unit.Run(stop), native.unit.Run(stop));
          ASSERT_NO_FATAL_FAILURE(ExpectSameState(reference, native));
        }
      }
    }
  }
  EXPECT_TRUE(ended_early);
  EXPECT_TRUE(lit);
}

// A count below 3 wraps the pass counter: 65,534 to 65,536 passes, which the natives run through.
TEST_P(LitProgram, RunsTheWrappedPassCountsWhole) {
  for (const u32 count : {0u, 1u, 2u}) {
    const Batch batch{5, count, 1, GetParam()};
    SCOPED_TRACE(Describe(batch));
    u64 pairs = 0;
    ASSERT_NO_FATAL_FAILURE(
        ExpectWholeRunsAlike([&](Machine& machine) { Load(machine, batch); }, kStart, pairs));
    EXPECT_GT(pairs, 65534u * 26);
  }
}

// The passes skip the clamps of what they know to be clamped: the results of operations that clamp
// them and, when they find them clamped, the loop's constants. The lanes of the batch that they
// load are clamped as the interpreter clamps them, NaNs, infinities and denormals among them; and
// with one constant lane infinite (x of VF08, which multiplies intensities that are often 0), the
// constants are clamped too.
TEST_P(LitProgram, ClampsWhatItLoads) {
  for (const bool infinite_constant : {false, true}) {
    const Batch batch{5, 24, 2, GetParam()};
    SCOPED_TRACE(Format("%s, constant %s", Describe(batch).c_str(),
                        infinite_constant ? "infinite" : "clamped"));
    const auto load = [&](Machine& machine) {
      Load(machine, batch);
      Vu& unit = machine.unit;
      std::mt19937 engine(11);
      // The positions of the even vertices stay in and around the box, so that the lights run.
      for (u32 quadword = 2; quadword < 2 + 4 * (batch.count + 2); ++quadword) {
        if (quadword % 8 == 2) continue;
        for (u32& lane : unit.Quadword(unit.top + quadword).lanes) lane = Lane(engine);
      }
      if (infinite_constant) unit.regs.vf[8][0] = 0x7F800000;
    };
    u64 length = 0;
    ASSERT_NO_FATAL_FAILURE(ExpectWholeRunsAlike(load, kStart, length));
    ASSERT_EQ(length, RunPairs(batch.count, batch.lights, false));
    ExpectAlikeAtEveryLimit(load, kStart, length, 5, kStart, Describe(batch));
  }
}

// The interpreter offers the natives the targets of its branches, with results in flight: every
// entry, the loop heads by their re-entry natives. A run that arrives at the vertex loop with
// infinities and a NaN in the clip position has them clamped as the interpreter clamps them.
TEST_P(LitProgram, TakesOverAtBranchTargets) {
  constexpr u32 kTrampoline = 0x1000;  // within a branch's reach, and clear of the program
  for (const u32 target : {kStart, 0x12C8u, kPass, kLightHead, kLightPass, 0x17E8u, 0x1800u}) {
    for (u32 seed = 1; seed < 7; ++seed) {
      const Batch batch{seed, 5, seed % 3, GetParam()};
      SCOPED_TRACE(Format("target 0x%X, %s", target, Describe(batch).c_str()));
      Machine reference, native;
      reference.unit.accelerated_allowed = false;
      native.unit.jit_allowed = false;
      for (Machine* machine : {&reference, &native}) {
        Load(*machine, batch);
        Vu& unit = machine->unit;
        // A batch under way: a few passes or lights left, pointers inside the batch.
        const u32 top = unit.top;
        unit.regs.vi[5] = top;
        unit.regs.vi[7] = (top + 6) & 0xFFFF;
        unit.regs.vi[11] = 1 + seed % 3;
        unit.regs.vi[12] = target == kLightPass ? seed % 3 : (top + 265) & 0xFFFF;
        unit.regs.vi[13] = 5;
        unit.regs.vi[3] = target == kLightPass ? (top + 269) & 0xFFFF : 0x8000;
        unit.regs.vi[1] = target == kLightHead ? 74 : unit.regs.vi[1];
        unit.regs.vi[2] = target == kLightHead ? 78 : unit.regs.vi[2];
        unit.regs.vi[8] = (top + 267) & 0xFFFF;
        if (seed % 2 == 0) unit.regs.vf[31] = {0x7F800000, 0xFF800000, 0x7FC00000, 0x3F000000};
        test::LoadProgram(unit, Format(R"(
            .org 0x%X
            ADD vf20, vf1, vf2    | DIV Q, vf1.x, vf2.y
            ADD.w vf26, vf3, vf3  | B 0x%X
            ADD.x vf21, vf1, vf5  | NOP)",
                                       kTrampoline, target));
      }
      ASSERT_EQ(reference.unit.Run(kTrampoline), native.unit.Run(kTrampoline));
      ASSERT_NO_FATAL_FAILURE(ExpectSameState(reference, native));
      EXPECT_GT(native.unit.counters.native_pairs, 0u);
    }
  }
}

// A run that arrives at the vertex loop with P still on its way, due between the first and the
// second following pass, is alike at every pair limit: those passes divide while P waits, and the
// settle that delivers their quotient delivers P.
TEST_P(LitProgram, DividesWhilePIsOnItsWay) {
  constexpr u32 kTrampoline = 0x1000;
  const Batch batch{2, 6, 1, GetParam()};
  const auto load = [&](Machine& machine) {
    Load(machine, batch);
    Vu& unit = machine.unit;
    const u32 top = unit.top;
    unit.regs.vi[5] = top;
    unit.regs.vi[7] = (top + 6) & 0xFFFF;
    unit.regs.vi[11] = 4;
    unit.regs.vi[12] = (top + 265) & 0xFFFF;
    unit.regs.vi[13] = batch.count;
    unit.regs.vi[3] = 0x8000;
    unit.regs.vi[8] = (top + 267) & 0xFFFF;
    test::LoadProgram(unit, Format(R"(
        .org 0x%X
        ADD vf20, vf1, vf2    | DIV Q, vf1.x, vf2.y
        ADD.w vf26, vf3, vf3  | B 0x%X
        ADD.x vf21, vf1, vf5  | EATAN P, vf1.x)",
                                   kTrampoline, kPass));
  };
  Machine whole;
  whole.unit.accelerated_allowed = false;
  load(whole);
  const u64 length = whole.unit.Run(kTrampoline);
  ExpectAlikeAtEveryLimit(load, kTrampoline, length, 1, kStart, Describe(batch));
}

// A run that arrives at the set-up with P still on its way, due only once the vertex loop has
// begun, is alike at every pair limit: the loop's first pass then takes the waits that it would
// skip after a set-up that left nothing on its way.
TEST_P(LitProgram, SetsUpWhilePIsOnItsWay) {
  constexpr u32 kTrampoline = 0x1000;
  const Batch batch{3, 6, 1, GetParam()};
  const auto load = [&](Machine& machine) {
    Load(machine, batch);
    test::LoadProgram(machine.unit, Format(R"(
        .org 0x%X
        NOP                   | B 0x12C8
        NOP                   | EEXP P, vf1.x)",
                                           kTrampoline));
  };
  Machine whole;
  whole.unit.accelerated_allowed = false;
  load(whole);
  const u64 length = whole.unit.Run(kTrampoline);
  ExpectAlikeAtEveryLimit(load, kTrampoline, length, 1, kStart, Describe(batch));
}

// A batch whose results are all positive and non-zero but for two vertices: a normal with a zero x
// (its intensity's MUL is zero in every lane) and one with a large negative y (its intensity's
// MADDs are negative, and the lights' MULs on the floored intensity zero in the pass after); and a
// point light above every vertex in y but one, which the light's SUB makes negative. Until those
// passes the status gains no sticky bit, so the following passes before them and between them sum
// their updates, and only those after both may drop the sums. Each case is held against the
// interpreter at every pair limit, from a status with neither sticky bit set.
TEST(LitProgramStatus, GainsItsStickyBitsInLaterPasses) {
  RegisterNativeMicroprograms();
  constexpr u32 kCount = 12, kNone = ~0u;
  constexpr u32 kZeroBit = VuFlags::kStatusZero << VuFlags::kStickyShift;
  constexpr u32 kSignBit = VuFlags::kStatusSign << VuFlags::kStickyShift;
  // The pair counts at the end of the pass before the one that first sets a bit and at the end of
  // that one, the passes of each loop counted from 1, the one that waits; `never`: the bit is still
  // clear as the run ends.
  struct Setting {
    u64 before, after;
  };
  constexpr u64 kLightPasses = 2 + 22 + 26 * (kCount - 2) + 62 + 14;
  constexpr auto vertex_pass = [](u64 n) { return Setting{24 + 26 * (n - 1), 24 + 26 * n}; };
  constexpr auto light_pass = [](u64 n) {
    return Setting{kLightPasses + 14 * (n - 1), kLightPasses + 14 * n};
  };
  struct Case {
    u32 zero_at, negative_at, above_light;
    Setting zero, sign;
  };
  const Setting never{RunPairs(kCount, 0, false) - 1, 0};
  for (const Case c : {
           Case{3, 7, kNone, vertex_pass(3), vertex_pass(7)},
           Case{kNone, 1, kNone, vertex_pass(2), vertex_pass(1)},
           Case{5, 5, kNone, vertex_pass(5), vertex_pass(5)},
           Case{kNone, 6, kNone, vertex_pass(7), vertex_pass(6)},
           Case{2, kNone, kNone, vertex_pass(2), never},
           Case{2, kNone, 6, vertex_pass(2), light_pass(7)},
       }) {
    const u32 lights = c.above_light == kNone ? 0 : 1;
    const std::string what =
        Format("zero at %d, negative at %d, above the light %d", static_cast<int>(c.zero_at),
               static_cast<int>(c.negative_at), static_cast<int>(c.above_light));
    SCOPED_TRACE(what);
    const auto load = [&](Machine& machine) {
      Load(machine, {1, kCount, lights, /*fast=*/false});
      Vu& unit = machine.unit;
      for (u32 column = 0; column < 4; ++column) {
        for (u32 lane = 0; lane < 4; ++lane) {
          unit.regs.vf[1 + column][lane] = Bits(lane == column ? 1.0f : 1.0f / 65536);
        }
      }
      for (u32 reg = 5; reg <= 11; ++reg) {
        unit.regs.vf[reg] = test::Floats(0.5f, 0.25f + reg / 64.0f, 0.125f, 0.75f);
      }
      unit.regs.vf[18] = test::Floats(16, 16, 0, 2047);  // below every screen coordinate
      unit.regs.vf[19] = test::Floats(255, 255, 255, 255);
      unit.regs.vf[24] = test::Floats(0, 0, 0, 0);
      // What the first pass reads of the vertices before the first, the set-up having loaded none.
      for (const u32 reg : {20, 21, 22, 23, 27, 29, 30, 31}) {
        unit.regs.vf[reg] = test::Floats(1, 1, 1, 1);
      }
      const u32 top = unit.top;
      unit.regs.vi[1] = (top + 128) & 0x3FF;  // the fog coefficients clear of the batch
      unit.Quadword(unit.Vi(1) + 20) = test::Floats(0, 0, 1, 100);
      for (u32 vertex = 0; vertex < kCount + 2; ++vertex) {
        const float w = vertex % 2 ? 2.0f : 1.0f;
        const u32 base = top + 2 + 4 * vertex;
        const float y = vertex == c.above_light ? 6000 : 2000 - 120 * vertex;
        unit.Quadword(base) =
            test::Floats((100 + 150 * vertex) * w, y * w, (1 + vertex % 3) * w, w);
        unit.Quadword(base + 1) = test::Floats(vertex == c.zero_at ? 0.0f : 0.5f,
                                               vertex == c.negative_at ? -100.0f : 0.25f, 0.75f, 0);
        unit.Quadword(base + 2) = {Bits(0.5f), Bits(0.25f), Bits(1.0f), 0};
        unit.Quadword(base + 3) = test::Floats(1, 1, 1, 1);
      }
      // The light's fill vertex, and the light, with a falloff that keeps it positive.
      unit.Quadword(top - 2) = test::Floats(1, 1, 1, 1);
      unit.Quadword(74) = test::Floats(5000, 5000, 10, 1e-9f);
      unit.Quadword(78) = test::Floats(1, 1, 1, 1);
      unit.flags.status &= ~VuFlags::kStatusSticky;
      unit.pipeline.current = unit.flags;
    };

    // The data does what the case says.
    const auto sticky_after = [&](u64 pairs) {
      Machine machine;
      machine.unit.accelerated_allowed = false;
      load(machine);
      machine.unit.Run(kStart, pairs);
      return machine.unit.pipeline.current.status & VuFlags::kStatusSticky;
    };
    for (const auto& [setting, bit] : {std::pair{c.zero, kZeroBit}, {c.sign, kSignBit}}) {
      SCOPED_TRACE(Format("bit 0x%X", bit));
      EXPECT_EQ(sticky_after(setting.before) & bit, 0u);
      if (setting.after != 0) {
        EXPECT_EQ(sticky_after(setting.after) & bit, bit);
      }
    }

    u64 length = 0;
    ASSERT_NO_FATAL_FAILURE(ExpectWholeRunsAlike(load, kStart, length));
    ASSERT_EQ(length, RunPairs(kCount, lights, false));
    ExpectAlikeAtEveryLimit(load, kStart, length, 1, kStart, what);
  }
}

// Entered as the delay pair of a branch, or of a pair with the E bit, every native of every set
// runs its entry's pair alone and leaves the rest to whoever goes on. The branch of that pair, when
// taken, is the next one pending; the E bit of the pair at 0x1800 ends the run after the next.
TEST_P(LitProgram, RunsAnEntryAsADelayPair) {
  const NativeMicroprogram& row = test::NativeRow(1, kStart);
  for (u32 entry = 0; entry < row.entry_count; ++entry) {
    const u32 address = row.entries[entry];
    for (const NativeBlock* set :
         {row.exact_blocks, row.fast_blocks, row.exact_second_blocks, row.fast_second_blocks}) {
      for (const i16 lights : {0, 1}) {
        SCOPED_TRACE(Format("entry 0x%X, lights left %d", address, lights));
        Machine machine;
        Load(machine, {3, 4, 1, GetParam()});
        Vu& unit = machine.unit;
        unit.regs.vi[11] = static_cast<u16>(lights);
        const u64 cycle = unit.pipeline.cycle;

        VuRunState ending{.address = address, .end_pending = true, .pairs = 5};
        set[entry](unit, ending, 100);
        EXPECT_EQ(ending.address, address + vu::kPairBytes);
        EXPECT_TRUE(ending.ended);
        EXPECT_EQ(ending.pairs, 6u);

        VuRunState branching{.address = address, .branch_target = 0x1000, .pairs = 5};
        set[entry](unit, branching, 100);
        const u32 own_target = address == kStart                      ? 0x12C8
                               : address == kLightHead && lights <= 0 ? 0x17E8
                                                                      : kNoBranch;
        EXPECT_EQ(branching.address, 0x1000u);
        EXPECT_EQ(branching.branch_target, own_target);
        EXPECT_EQ(branching.end_pending, address == 0x1800);
        EXPECT_FALSE(branching.ended);
        EXPECT_TRUE(branching.cold_entry);
        EXPECT_EQ(branching.pairs, 6u);
        EXPECT_GE(unit.pipeline.cycle, cycle + 2);
        EXPECT_TRUE(machine.kicked.empty());

        // With no room for its stretch a native changes nothing.
        const auto vi = std::to_array(unit.regs.vi);
        const u64 cycle_before = unit.pipeline.cycle;
        VuRunState refused{.address = address, .pairs = 5};
        set[entry](unit, refused, 6);
        EXPECT_EQ(refused.pairs, 5u);
        EXPECT_EQ(refused.address, address);
        EXPECT_EQ(unit.pipeline.cycle, cycle_before);
        EXPECT_EQ(std::to_array(unit.regs.vi), vi);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, LitProgram, testing::Bool(),
                         [](const auto& info) { return info.param ? "Fast" : "Exact"; });

}  // namespace
}  // namespace ps2host

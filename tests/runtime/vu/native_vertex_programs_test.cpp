// The natives of the vertex programs held against the interpreter on batches laid out as the game
// lays them: a header with the vertex count at TOP, four quadwords a vertex behind it, and the
// packet at TOP+0x100 that each program kicks first.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <random>
#include <string>
#include <tuple>

#include "base/text.h"
#include "runtime/vu/native/natives.h"
#include "runtime/vu/native_harness.h"
#include "support/vu/vu_fixture.h"

namespace ps2host {
namespace {

using namespace test_native;

// A start of a program, and the pairs of its runs: those of a pass, and the rest when the vertex
// packet is kicked (without it, 8 fewer, where the program can skip it).
struct Program {
  const char* name;
  u32 start;
  u32 pass;
  u64 pass_pairs;
  u64 other_pairs;
  u32 output;              // the first slot, from TOP
  bool skips_kick = true;  // when every vertex is outside
  u32 batch = 0;           // where a second start goes on, past the set-up
  u32 nth = 0;             // the row among those with the same start
  u64 unkicked = 8;        // the pairs that a run without the vertex packet skips

  u64 Pairs(u64 passes, bool kicked) const {
    return pass_pairs * passes + other_pairs - (kicked ? 0 : unkicked);
  }
};

constexpr Program kStripFromSetUp{"StripFromSetUp", 0x0, 0x230, 22, 128, 0x10D};
constexpr Program kBatchFromSetUp{"BatchFromSetUp", 0x3000, 0x31D8, 21, 117, 0x104};
constexpr Program kBatchFromPreamble{
    "BatchFromPreamble", 0x3450, 0x31D8, 21, 89, 0x104, true, 0x30F0};
constexpr Program kStrip{"Strip", 0x4B0, 0x230, 22, 93, 0x10D, true, 0x128};
constexpr Program kTextured{"Textured", 0x1000, 0x12C8, 26, 152, 0x10C, false};
constexpr Program kTexturedBatch{"TexturedBatch", 0x1590, 0x12C8, 26, 93, 0x10C, false, 0x11E8};
constexpr Program kTransform{"Transform", 0x1000, 0x13B8, 21, 176, 0x109, true, 0, 2, 7};
constexpr Program kTransformBatch{"TransformBatch", 0x1628, 0x13B8, 21, 86, 0x109, true,
                                  0x12E0,           0,      7};

// Screen coordinates on and around the window's edges (1 and 4095 are inside), and the floats
// that the unit clamps or flushes.
float Coordinate(std::mt19937& engine) {
  constexpr float kEdges[] = {1.0f, 4095.0f, 0.999f, 4095.01f, 2048.0f, -3.0e38f, 0.0f};
  return engine() % 2 ? kEdges[engine() % std::size(kEdges)]
                      : static_cast<float>(engine() % 5000) - 200.0f;
}

class VertexPrograms : public testing::TestWithParam<std::tuple<Program, bool>> {
 protected:
  VertexPrograms() { RegisterNativeMicroprograms(); }

  static const Program& Run() { return std::get<0>(GetParam()); }

  // The same code, registers and batch of `count` vertices on both units. With the constants that
  // the start at 0x0 leaves (M the identity, centre 2048, bound 2047, fog 255), x/w and y/w are
  // screen coordinates; every fourth seed takes random registers instead.
  void Load(Machine& machine, u32 seed, u32 count) {
    Vu& unit = machine.unit;
    unit.fast_mode = std::get<1>(GetParam());
    unit.pipeline = {};
    const u32* signature = test::NativeRow(1, Run().start, Run().nth).signature;
    std::memcpy(&unit.micro[signature[1]], signature + 3, signature[2] * sizeof(u32));
    ++unit.micro_generation;
    std::mt19937 engine(seed);
    const auto random = [&] { return static_cast<u32>(engine()); };
    for (lifted::VuVector& reg : std::span(unit.regs.vf).subspan(1)) {
      for (u32 lane = 0; lane < vu::kLaneCount; ++lane) reg[lane] = Lane(engine);
    }
    for (u32 index = 1; index < vu::kViCount; ++index) unit.regs.vi[index] = random() & 0xFFFF;
    if (seed % 4 != 0) {
      for (u32 column = 0; column < 4; ++column) {
        for (u32 lane = 0; lane < 4; ++lane) unit.regs.vf[1 + column][lane] = Bits(lane == column);
      }
      unit.regs.vf[18] = test::Floats(2048, 2048, 0, 2047);
      unit.regs.vf[19] = test::Floats(255, 255, 255, 255);
      unit.regs.vf[24] = test::Floats(0, 0, 0, 0);
    }
    unit.flags = {random() & 0xFF, random() & 0xFFF, random() & 0xFFFFFF};
    unit.pipeline.current = unit.flags;
    // Every other quadword is a tag that ends its packet, so a kick there reads one quadword.
    for (lifted::VuVector& quadword : unit.Data()) {
      quadword = {0x8000 | (random() & 0x7FFF) << 16, random(), random(), random()};
    }
    unit.top = seed % 3 == 0 ? 0x3FE - seed % 4 : random() & 0x3FF;
    const u32 top = unit.top;
    unit.Quadword(top)[0] = (random() & 0xFFFF8000) | count;
    // The vertex packet's tag names three registers, in the PACKED form, without an end.
    unit.Quadword(top)[1] = 0x30000000 | (random() & 0x00FFFFFF);
    for (u32 vertex = 0; vertex < count; ++vertex) {
      const float w = random() % 4 == 0 ? -0.5f : (random() % 2 ? 1.0f : 2.0f);
      const float z = random() % 5 == 0 ? -1.0e-3f : static_cast<float>(random() % 3);
      const u32 base = top + 2 + 4 * vertex;
      unit.Quadword(base) = {Bits(Coordinate(engine) * w), Bits(Coordinate(engine) * w),
                             Bits(z * w), Bits(w)};
      unit.Quadword(base + 2)[3] = random() & 0xFFFF;  // the flag bits
    }
    if (seed % 4 != 0) {
      for (u32 column = 0; column < 8; ++column) {
        for (u32 lane = 0; lane < 4; ++lane) unit.data[column][lane] = Bits(lane == column % 4);
      }
    }
    machine.kicked.clear();
  }
};

// A run's first pair limit stops it anywhere; a second run goes on from there. Stopped short of a
// native's stretch, the run is the interpreter's or the JIT's until the next guard point.
TEST_P(VertexPrograms, MatchTheInterpreterAtEveryLimit) {
  bool skipped_packet = false, kicked_packet = false;
  for (const u32 count : {3u, 4u, 17u, 63u}) {
    for (u32 seed = 1; seed < (count == 3 ? 24u : 5u); ++seed) {
      Machine whole;
      whole.unit.accelerated_allowed = false;
      Load(whole, seed, count);
      const u64 length = whole.unit.Run(Run().start);
      const u64 passes = count - 2;
      (length == Run().Pairs(passes, false) ? skipped_packet : kicked_packet) = true;
      ASSERT_TRUE(length == Run().Pairs(passes, false) || length == Run().Pairs(passes, true))
          << length;

      for (const bool jit : {false, true}) {
        Machine reference, native;
        reference.unit.accelerated_allowed = false;
        native.unit.jit_allowed = jit;
        for (u64 limit = 1; limit <= length; limit += count == 63 ? 7 : 1) {
          SCOPED_TRACE(Format("count %u, seed %u, jit %d, limit %llu", count, seed, jit,
                              static_cast<unsigned long long>(limit)));
          Load(reference, seed, count);
          Load(native, seed, count);
          const u64 native_before = native.unit.counters.native_pairs;
          ASSERT_EQ(reference.unit.Run(Run().start, limit), native.unit.Run(Run().start, limit));
          ASSERT_NO_FATAL_FAILURE(ExpectSameState(reference, native));
          // With room for the longest path, the natives run all of it. (A run that skips the
          // vertex packet is shorter than the guard of the last pass, which counts the longest.)
          if (limit == length && length == Run().Pairs(passes, true)) {
            EXPECT_EQ(native.unit.counters.native_pairs - native_before, length);
          }
          // Stopped in the delay pair of the branch at the second start, a new run would leave
          // the program.
          const u32 stop = reference.unit.end_address;
          const auto at_second_start = [stop](const Program& program) {
            return stop == program.start || stop == program.start + vu::kPairBytes;
          };
          if (at_second_start(kStrip) || at_second_start(kBatchFromPreamble) ||
              at_second_start(kTexturedBatch) || at_second_start(kTransformBatch)) {
            continue;
          }
          ASSERT_EQ(reference.unit.Run(reference.unit.end_address),
                    native.unit.Run(native.unit.end_address));
          ASSERT_NO_FATAL_FAILURE(ExpectSameState(reference, native));
        }
      }
    }
  }
  // Three vertices with the first and the last out leave the vertex packet unkicked.
  EXPECT_EQ(skipped_packet, Run().skips_kick);
  EXPECT_TRUE(kicked_packet);
}

// A count below 3 wraps the pass counter: 65,534 to 65,536 passes, which the natives run through.
TEST_P(VertexPrograms, RunTheWrappedPassCountsWhole) {
  for (const u32 count : {0u, 1u, 2u}) {
    SCOPED_TRACE(Format("count %u", count));
    Machine reference, native;
    reference.unit.accelerated_allowed = false;
    native.unit.jit_allowed = false;
    Load(reference, 5, count);
    Load(native, 5, count);
    const u64 pairs = reference.unit.Run(Run().start);
    const u64 passes = (count + 0x10000 - 3) % 0x10000 + 1;
    EXPECT_TRUE(pairs == Run().Pairs(passes, true) || pairs == Run().Pairs(passes, false)) << pairs;
    ASSERT_EQ(native.unit.Run(Run().start), pairs);
    ASSERT_NO_FATAL_FAILURE(ExpectSameState(reference, native));
    EXPECT_EQ(native.unit.counters.native_pairs, pairs);
  }
}

// The interpreter offers the natives the targets of its branches: the start from elsewhere, the
// part that a second start goes on with, and the pass (whose entry is flagged, so its clamped
// native runs), both with results in flight.
TEST_P(VertexPrograms, TakeOverAtBranchTargets) {
  // Within a branch's reach of both targets, and clear of the program.
  const u32 kTrampoline = Run().start < 0x1000 ? 0x800 : Run().start < 0x3000 ? 0x1800 : 0x3800;
  for (const u32 target : {Run().start, Run().pass, Run().batch}) {
    if (target == 0) continue;
    for (u32 seed = 1; seed < 9; ++seed) {
      SCOPED_TRACE(Format("target 0x%X, seed %u", target, seed));
      Machine reference, native;
      reference.unit.accelerated_allowed = false;
      native.unit.jit_allowed = false;
      for (Machine* machine : {&reference, &native}) {
        Load(*machine, seed, 5);
        Vu& unit = machine->unit;
        // At 0x230 a batch is under way: a few passes left, pointers inside the batch.
        unit.regs.vi[11] = seed % 4;
        unit.regs.vi[7] = (unit.top + 6) & 0xFFFF;
        unit.regs.vi[12] = (unit.top + Run().output) & 0xFFFF;
        unit.regs.vi[5] = unit.top;
        unit.regs.vi[13] = 5;
        test::LoadProgram(unit, Format(R"(
            .org 0x%X
            ADD vf20, vf1, vf2    | DIV Q, vf1.x, vf2.y
            ADD.w vf31, vf3, vf3  | B 0x%X
            ADD.x vf21, vf1, vf5  | NOP)",
                                       kTrampoline, target));
      }
      ASSERT_EQ(reference.unit.Run(kTrampoline), native.unit.Run(kTrampoline));
      ASSERT_NO_FATAL_FAILURE(ExpectSameState(reference, native));
      EXPECT_GT(native.unit.counters.native_pairs, 0u);
    }
  }
}

// Each start finds its own row; the entries that two starts share list both rows.
TEST(VertexProgramTable, FindsEachStartAndItsEntries) {
  RegisterNativeMicroprograms();
  const NativeRegistry& registry = GetNativeRegistry();
  const auto lists = [](NativeRegistry::Candidates found, const Program& program) {
    return std::ranges::any_of(found, [&](const auto* p) {
      return p->record == &test::NativeRow(1, program.start, program.nth);
    });
  };
  for (const Program& program : {kStripFromSetUp, kBatchFromSetUp, kBatchFromPreamble, kStrip,
                                 kTextured, kTexturedBatch, kTransform, kTransformBatch}) {
    EXPECT_TRUE(lists(registry.StartingAt(1, program.start), program)) << program.name;
    EXPECT_TRUE(lists(registry.EnteredAt(1, program.pass), program)) << program.name;
  }
  for (const Program& program : {kBatchFromSetUp, kBatchFromPreamble})
    EXPECT_TRUE(lists(registry.EnteredAt(1, 0x3440), program));
  for (const Program& program : {kStripFromSetUp, kStrip})
    EXPECT_TRUE(lists(registry.EnteredAt(1, 0x4A0), program));
  for (const Program& program : {kTransform, kTransformBatch})
    EXPECT_TRUE(lists(registry.EnteredAt(1, 0x1618), program));
}

INSTANTIATE_TEST_SUITE_P(
    Programs, VertexPrograms,
    testing::Combine(testing::Values(kStripFromSetUp, kBatchFromSetUp, kBatchFromPreamble, kStrip,
                                     kTextured, kTexturedBatch, kTransform, kTransformBatch),
                     testing::Bool()),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) +
             (std::get<1>(info.param) ? "Fast" : "Exact");
    });

}  // namespace
}  // namespace ps2host

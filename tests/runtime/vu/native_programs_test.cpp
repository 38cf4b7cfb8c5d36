// The native microprograms held against the interpreter, on each row's own code.
#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <random>

#include "base/text.h"
#include "runtime/vu/native/natives.h"
#include "runtime/vu/native/protocol.h"
#include "runtime/vu/native_harness.h"
#include "support/vu/vu_fixture.h"

namespace ps2host {
namespace {

using test_native::LoadSignature;

u32 RandomValue(u32 random) {
  constexpr u32 kBoundaries[] = {0,          0x80000000, 1,          0x007FFFFF, 0x3F800000,
                                 0x7F7FFFFF, 0x7F800000, 0xFF800000, 0x7FC00000, 0xFFFFFFFF};
  return random % 3 == 0 ? kBoundaries[(random >> 8) % std::size(kBoundaries)] : random;
}

// A unit and the words that its runs kicked.
struct Machine {
  explicit Machine(bool vu1) : unit(vu1) {
    unit.kick_sink = [this](const u32* words, u32 count) {
      kicked.insert(kicked.end(), words, words + count);
    };
  }

  Vu unit;
  std::vector<u32> kicked;
};

void ExpectSameState(const Machine& reference, const Machine& native) {
  const Vu &a = reference.unit, &b = native.unit;
  for (u32 reg = 0; reg < vu::kVfCount; ++reg)
    ASSERT_EQ(a.regs.vf[reg], b.regs.vf[reg]) << "vf" << reg;
  ASSERT_EQ(std::to_array(a.regs.vi), std::to_array(b.regs.vi));
  ASSERT_EQ(a.regs.acc, b.regs.acc);
  ASSERT_EQ(a.p, b.p);
  ASSERT_EQ(a.pipeline.cycle, b.pipeline.cycle);
  ASSERT_EQ(a.pipeline.vf_ready, b.pipeline.vf_ready);
  ASSERT_EQ(a.pipeline.q.waiting, b.pipeline.q.waiting);
  ASSERT_EQ(a.pipeline.p.waiting, b.pipeline.p.waiting);
  ASSERT_EQ(a.pipeline.flag_count, b.pipeline.flag_count);
  ASSERT_EQ(a.end_address, b.end_address);
  ASSERT_TRUE(std::ranges::equal(a.Data(), b.Data()));
  ASSERT_EQ(reference.kicked, native.kicked);
  ASSERT_EQ(a.flags.clip, b.flags.clip);
  if (b.fast_mode) return;
  ASSERT_EQ(a.flags, b.flags);
  ASSERT_EQ(a.pipeline.current, b.pipeline.current);
}

// The end pairs that the strip program's starts at 0x0 and 0x4B0 share, as both their rows hold
// them: an entry with flag byte 0 and the one native in every set. Here they are a program of their
// own, so that a run can begin at them.
constexpr u32 kEndPairsSignature[] = {1, 0x4A0, 4, 0x8000033C, 0x400002FF, 0x8000033C, 0x000002FF};
constexpr u32 kEndPairsEntry[] = {0x4A0};
constexpr u8 kEndPairsFlags[] = {0};
constexpr NativeBlock kEndPairsBlocks[] = {Vu1Prog0000End};
constexpr NativeMicroprogram kEndPairs{.unit = 1,
                                       .start = 0x4A0,
                                       .signature = kEndPairsSignature,
                                       .entries = kEndPairsEntry,
                                       .exact_blocks = kEndPairsBlocks,
                                       .entry_count = 1,
                                       .fast_blocks = kEndPairsBlocks,
                                       .second_set_flags = kEndPairsFlags,
                                       .exact_second_blocks = kEndPairsBlocks,
                                       .fast_second_blocks = kEndPairsBlocks};

void RegisterRows() {
  RegisterNativeMicroprograms();
  static std::once_flag registered;
  std::call_once(registered, [] { RegisterNativeMicroprogram(&kEndPairs); });
}

struct Row {
  const char* name;
  const NativeMicroprogram* (*record)();
  u64 pairs;  // of a whole run from the start
  // What the first pair leaves pending: its own jump, and its E bit.
  u32 entry_target = kNoBranch;
  bool entry_ends = false;
  bool marks_cold = false;  // a branch that ends at the first pair leaves its target cold
};

template <u32 kUnit, u32 kStart, u32 kNth = 0>
const NativeMicroprogram* TableRow() {
  return &test::NativeRow(kUnit, kStart, kNth);
}
const NativeMicroprogram* EndPairs() { return &kEndPairs; }

class NativePrograms : public testing::TestWithParam<std::tuple<Row, bool>> {
 protected:
  NativePrograms() { RegisterRows(); }

  const NativeMicroprogram& Record() const { return *std::get<0>(GetParam()).record(); }

  // Both units get the row's code and the same random registers, flags and data memory, with a
  // GIF tag that ends its packet at every quadword, so that a kick reads one quadword and stops.
  void Load(Machine& machine, u32 seed) {
    Vu& unit = machine.unit;
    unit.fast_mode = std::get<1>(GetParam());
    unit.pipeline = {};
    LoadSignature(unit, Record().signature);
    std::mt19937 engine(seed);
    const auto random = [&] { return static_cast<u32>(engine()); };
    for (lifted::VuVector& reg : std::span(unit.regs.vf).subspan(1)) {
      for (u32 lane = 0; lane < vu::kLaneCount; ++lane) reg[lane] = RandomValue(random());
    }
    for (u32 index = 1; index < vu::kViCount; ++index) unit.regs.vi[index] = random() & 0xFFFF;
    unit.top = seed % 4 == 0 ? 0x3FE + seed % 2 : random() & 0x3FF;
    unit.flags = {random() & 0xFF, random() & 0xFFF, random() & 0xFFFFFF};
    unit.pipeline.current = unit.flags;
    for (lifted::VuVector& quadword : unit.Data()) {
      quadword = {0x8000 | (random() & 0x7FFF) << 16, random(), random(), random()};
    }
    machine.kicked.clear();
  }
};

// The native unit's runs that stop short of a native go on in the interpreter, or in the JIT.
TEST_P(NativePrograms, MatchTheInterpreterAtEveryLimit) {
  const Row row = std::get<0>(GetParam());
  for (const bool jit : {false, true}) {
    Machine reference(Record().unit == 1), native(Record().unit == 1);
    reference.unit.accelerated_allowed = false;
    native.unit.jit_allowed = jit;

    for (u32 seed = 1; seed < 20; ++seed) {
      for (u64 limit = 1; limit <= row.pairs + 1; ++limit) {
        SCOPED_TRACE(Format("jit %d, seed %u, limit %llu", jit, seed,
                            static_cast<unsigned long long>(limit)));
        Load(reference, seed);
        Load(native, seed);
        const u64 native_before = native.unit.counters.native_pairs;
        // The first run stops at the limit; the second goes on from where it stopped.
        ASSERT_EQ(reference.unit.Run(Record().start, limit),
                  native.unit.Run(Record().start, limit));
        ASSERT_NO_FATAL_FAILURE(ExpectSameState(reference, native));
        EXPECT_EQ(native.unit.counters.native_pairs - native_before,
                  limit >= row.pairs ? row.pairs : 0);
        if (reference.unit.end_address == Record().start + row.pairs * vu::kPairBytes) continue;
        ASSERT_EQ(reference.unit.Run(reference.unit.end_address),
                  native.unit.Run(native.unit.end_address));
        ASSERT_NO_FATAL_FAILURE(ExpectSameState(reference, native));
      }
    }
  }
}

// The interpreter offers a branch target to the natives: the run arrives at the start by a B from
// elsewhere in micro memory, with a quotient, registers and flags still on their way.
TEST_P(NativePrograms, TakeOverAtABranchTarget) {
  const Row row = std::get<0>(GetParam());
  Machine reference(Record().unit == 1), native(Record().unit == 1);
  reference.unit.accelerated_allowed = false;
  native.unit.jit_allowed = false;
  const u32 trampoline = Record().start == 0 ? 0x200 : Record().start - 0x100;
  for (Machine* machine : {&reference, &native}) {
    Load(*machine, 7);
    // Results still in flight when the block begins: a quotient, three registers and their flags.
    test::LoadProgram(machine->unit, Format(R"(
        .org 0x%X
        ADD vf4, vf1, vf2     | DIV Q, vf1.x, vf2.y
        ADD.x vf6, vf3, vf3   | B 0x%X
        ADD.x vf8, vf1, vf5   | NOP)",
                                            trampoline, Record().start));
    LoadSignature(machine->unit, Record().signature);
  }
  ASSERT_EQ(reference.unit.Run(trampoline), native.unit.Run(trampoline));
  ASSERT_NO_FATAL_FAILURE(ExpectSameState(reference, native));
  EXPECT_EQ(native.unit.counters.native_pairs, row.pairs);
}

// A block entered in a delay pair runs that one pair and goes on where the branch leads.
TEST_P(NativePrograms, RunOnlyTheEntryPairInADelaySlot) {
  Machine machine(Record().unit == 1);
  Load(machine, 3);
  const u64 cycle = machine.unit.pipeline.cycle;
  const NativeBlock block = Record().exact_blocks[0];

  VuRunState ending{.address = Record().start, .end_pending = true, .pairs = 5};
  block(machine.unit, ending, 100);
  EXPECT_EQ(ending.address, Record().start + vu::kPairBytes);
  EXPECT_TRUE(ending.ended);
  EXPECT_EQ(ending.pairs, 6u);

  VuRunState branching{.address = Record().start, .branch_target = 0x180, .pairs = 5};
  block(machine.unit, branching, 100);
  EXPECT_EQ(branching.address, 0x180u);
  EXPECT_EQ(branching.branch_target, std::get<0>(GetParam()).entry_target);
  EXPECT_EQ(branching.end_pending, std::get<0>(GetParam()).entry_ends);
  EXPECT_FALSE(branching.ended);
  EXPECT_EQ(branching.cold_entry, std::get<0>(GetParam()).marks_cold);
  EXPECT_EQ(branching.pairs, 6u);
  EXPECT_EQ(machine.unit.pipeline.cycle, cycle + 2);
  EXPECT_TRUE(machine.kicked.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, NativePrograms,
    testing::Combine(testing::Values(Row{"IdleOnVu0", TableRow<0, 0x0>, 3},
                                     Row{"IdleOnVu1", TableRow<1, 0x0, 1>, 3},
                                     Row{"TwoPairsAt1DE8", TableRow<1, 0x1DE8>, 2, 0, true},
                                     Row{"TwoPairsAt1DF8", TableRow<1, 0x1DF8>, 2, 0, true},
                                     Row{"TwoPairsAt1E00", TableRow<1, 0x1E00>, 2, kNoBranch, true},
                                     Row{"KicksAboveTop", TableRow<1, 0x2E00>, 11},
                                     Row{"StripEndPairs", EndPairs, 2, kNoBranch, true, true}),
                     testing::Bool()),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) +
             (std::get<1>(info.param) ? "Fast" : "Exact");
    });

// VF06 = VF00 - VF00 is the last result at 0x1DE8: zero in every lane. The exact block shows its Z
// flag; the fast one hands on the MAC flags alone, which clear Z and S and add no sticky bit.
TEST(NativeFlags, FastBlocksQueueTheMacFlagsWithoutStatus) {
  RegisterRows();
  for (const bool fast : {false, true}) {
    Vu unit(true);
    unit.jit_allowed = false;
    unit.fast_mode = fast;
    LoadSignature(unit, test::NativeRow(1, 0x1DE8).signature);
    unit.flags.status = 0x82;
    unit.pipeline.current.status = 0x82;
    unit.Run(0x1DE8);
    EXPECT_EQ(unit.counters.native_pairs, 2u);
    EXPECT_EQ(unit.flags.mac, 0xFu);
    EXPECT_EQ(unit.flags.status, fast ? 0x80u : 0xC1u) << "fast " << fast;
    EXPECT_EQ(unit.pipeline.current.status, fast ? 0x82u : 0xC1u) << "fast " << fast;
  }
}

TEST(NativeTable, RegistersOnceFromTheUnitsStartUp) {
  RegisterNativeMicroprograms();
  RegisterNativeMicroprograms();
  const NativeRegistry& registry = GetNativeRegistry();
  EXPECT_EQ(registry.StartingAt(0, 0x0).size(), 1u);
  // The strip program and the idle program share their start, the strip program first.
  ASSERT_EQ(registry.StartingAt(1, 0x0).size(), 2u);
  EXPECT_EQ(registry.StartingAt(1, 0x0)[0]->record, &test::NativeRow(1, 0x0));
  EXPECT_EQ(registry.StartingAt(1, 0x0)[1]->record, &test::NativeRow(1, 0x0, 1));
  EXPECT_EQ(registry.EnteredAt(1, 0x2E00).size(), 1u);
}

}  // namespace
}  // namespace ps2host

// What compiled C cannot show; modules_test.cpp holds the arithmetic against the host.

#include "runtime/iop/interpreter.h"

#include "fixture.h"

namespace ps2host::iop {
namespace {

constexpr u32 kSpin = 0x1000FFFF;  // b .
constexpr u32 kReturn = 0x03E00008;

class IopInterpreter : public IopTest {
 protected:
  // Copies the code to 0x100 and runs one step per word, so a jump needs its delay slot in `code`
  // for pc to reach the target. A segment changes only the address that the code runs from, not
  // where it is written.
  Context Run(const Words& code, u32 a0 = 0, u32 a1 = 0, u32 segment = 0) {
    vm.WriteBytes(0x100, test::BytesOf(code));
    Context context;
    context.r[kA0] = a0;
    context.r[kA1] = a1;
    context.JumpTo(segment + 0x100);
    IopStep(vm, context, code.size());
    return context;
  }
};

TEST_F(IopInterpreter, DivisionsThatCLeavesUndefined) {
  constexpr u32 kDiv = 0x0085001A, kDivu = 0x0085001B;
  // No case may trap. Dividing by zero leaves the dividend in hi, and lo is -1, or 1 for a
  // negative signed dividend. The lowest number divided by -1 wraps back to itself.
  const struct {
    u32 op, a, b, lo, hi;
  } kCases[] = {
      {kDiv, 7, 0, 0xFFFFFFFF, 7},
      {kDiv, 0xFFFFFFF9, 0, 1, 0xFFFFFFF9},
      {kDiv, 0x80000000, 0xFFFFFFFF, 0x80000000, 0},
      {kDivu, 0xFFFFFFF9, 0, 0xFFFFFFFF, 0xFFFFFFF9},
  };
  for (const auto& c : kCases) {
    const Context after = Run({c.op}, c.a, c.b);
    EXPECT_THAT((Words{after.lo, after.hi}), ElementsAre(c.lo, c.hi));
  }
}

TEST_F(IopInterpreter, LinksSegmentsCop0AndRegisterZero) {
  // The link skips the delay slot: 0x100 + 8. In the next check the jump's field 0x400 means
  // address 0x1000, and the top four bits come from pc.
  EXPECT_EQ(Run({0x04900010}, 1).r[kRa], 0x108u) << "bltzal links without branching";
  EXPECT_EQ(Run({0x08000400, 0}, 0, 0, 0x80000000).pc, 0x80001000) << "j keeps its segment";
  EXPECT_EQ(Run({0x00802009, 0}, 0x500).pc, 0x500u) << "jalr a0, a0 reads before it links";
  EXPECT_EQ(Run({0x40026000, 0x40826000, 0x42000010}).r[kV0], 0x401u) << "mfc0, mtc0, rfe";
  EXPECT_EQ(Run({0x40046800}, 9).r[kA0], 0u) << "mfc0 of the cause register";
  // The first word adds 5 into register 0, and the second copies register 0 to v0.
  EXPECT_EQ(Run({0x24000005, 0x00001025}).r[kV0], 0u) << "a write to register 0";
}

TEST_F(IopInterpreter, WhatItCannotRunEndsTheRun) {
  // a0 holds 0x1F801000 and a1 holds 9 in all of these. The syscall number sits above the low 6
  // bits, so 0x4C gives 1. A load into register 0 must still read, and swl reads the aligned word
  // before it merges, so its address 0x1F801003 is reported as 0x1F801000.
  const std::pair<u32, const char*> kCases[] = {
      {0x0000000D, "IOP: break at 0x00000100"},
      {0x50000000, "IOP: instruction 0x50000000 at 0x00000100"},
      {0x00000001, "IOP: instruction 0x00000001 at 0x00000100"},
      {0x42000001, "IOP: COP0 instruction 0x42000001 at 0x00000100"},
      {0x0000004C, "IOP: syscall 0x00000001 at 0x00000100"},
      {0x0200000C, "IOP: syscall 0x00080000 at 0x00000100"},
      {0x8C800000, "IOP: a read of 0x1F801000"},  // lw zero
      {0xA8850003, "IOP: a read of 0x1F801000"},  // swl
      {0xAC850004, "IOP: a write of 0x00000009 to 0x1F801004"},
  };
  for (const auto& [word, text] : kCases) {
    EXPECT_THAT(StopText([&, op = word] { Run({op}, 0x1F801000, 9); }), testing::StartsWith(text));
  }
}

TEST_F(IopInterpreter, OnlyAThreadWithInterruptsOffOverrunsItsSlice) {
  const u32 spin = Place({kSpin, 0});
  Thread& thread = StartThread(10, spin);
  // Even a budget of 0 grants one slice of 4096 instructions. The exchange resets the counter, so
  // that each check sees one run only.
  vm.Advance(0);
  EXPECT_EQ(std::exchange(vm.instructions, 0), 4096u);

  CallAs(thread, "intrman", 8);
  vm.Advance(0);
  // With interrupts off the thread gets 1,000,000 instructions beyond the slice before it is made
  // to stop.
  EXPECT_EQ(std::exchange(vm.instructions, 0), 1'004'096u);

  // A called function has no slice to end, so a separate limit of 20 million instructions catches
  // one that never returns.
  EXPECT_EQ(StopText([&] { vm.CallFunction(spin, {}); }),
            "IOP: a handler at 0x00010000 did not return");
  EXPECT_EQ(vm.instructions, 20'000'000u);
}

TEST_F(IopInterpreter, ACallThatWaitsAndRepeatsIsMadeAgainAndTraced) {
  int attempts = 0;
  // The first attempt delays the thread by 10 microseconds and asks to be repeated, so pc stays on
  // the stub. Once the time has passed the stub runs again and returns 0x77.
  const u32 stub = PlaceHandler([&](Vm&, Context& context) {
    if (++attempts == 2) return Return(context, 0x77);
    vm.DelayCurrentThread(IopClockMicros() + 10);
    return Outcome::kWaitsAndRepeats;
  });
  vm.stubs[stub] = {"thsemap", 8};
  vm.trace = true;
  // move s0, ra; jal stub; nop; jr s0; nop
  Thread& thread = StartThread(10, Place({0x03E08025, 0x0C000000 | stub >> 2, 0, 0x02000008, 0}));
  vm.Advance(kFullBudget);
  EXPECT_EQ(thread.registers.pc, stub);

  log.Take();
  ElapseAndAdvance(10);
  EXPECT_TRUE(thread.IsDormant());
  EXPECT_EQ(log.Take(),
            "[iop] t1 thsemap#8 WaitSema(00000001, 00000000, 00000000, 00000000) -> 00000077 "
            "from 00010014\n");
  // Two attempts make one call, both in this count and in the trace.
  EXPECT_EQ(vm.call_counts[stub].count, 1u);
}

TEST_F(IopInterpreter, ANestedHostCallSparesTheStackOfTheOuterOne) {
  // Each keeps a0 in a frame of its own; the outer one calls the host in between.
  constexpr u32 kPush = 0x27BDFFE0, kSaveA0 = 0xAFA40010, kLoadV0 = 0x8FA20010;
  // Returns without giving its frame back, and stores 222 at the same offset where the outer
  // function keeps 111. If both started from the same stack pointer, the outer value would be
  // lost.
  const u32 inner = Place({kPush, kSaveA0, kReturn, 0});
  const u32 host = PlaceHandler([&](Vm&, Context& context) {
    vm.CallFunction(inner, {222});
    vm.Advance(kFullBudget);
    return Return(context, 0);
  });
  const u32 outer =
      Place({kPush, kSaveA0, 0x03E08025, 0x0C000000 | host >> 2, 0, kLoadV0, 0x02000008, 0});
  // A ready thread that would record a call if the Advance inside the handler let it run.
  StartThread(10, PlaceRecorder());

  EXPECT_EQ(vm.CallFunction(outer, {111}), 111u);
  EXPECT_THAT(calls, IsEmpty()) << "no thread may run in interrupt context";
}

}  // namespace
}  // namespace ps2host::iop

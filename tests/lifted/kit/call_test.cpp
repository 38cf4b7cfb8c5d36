/*
 * Checks how typed host calls map onto the emulated registers and stack, using a small table of
 * sample routines. A call puts its arguments in the context's registers, spills the rest into
 * stack slots, runs the routine found at the address and reads the result back. Around that path
 * the tests cover stubs, overrides, fibers that switch in mid-routine, jump tables and kernel
 * calls. They also pin down the messages that stop a run when an address leads to no usable
 * routine. Hooks are shared by the whole process, so tests that install them put them back at the
 * end.
 */
#include "base/text.h"
#include "lifted/game_table.h"
#include "lifted/kit/sample/routines.h"
#include "platform/fiber.h"
#include "runtime/core/function_table.h"
#include "runtime/core/syscall.h"
#include "support/kit/guest_test.h"

namespace lifted {
namespace {

using ps2host::GuestLoad;
using testing::HasSubstr;

struct Call : GuestTest {
  Call() : GuestTest(SampleTable()) {}

  // An address for routines made up by a test. Two in the same test need different addresses,
  // hence kSpare + 4 further down.
  static constexpr u32 kSpare = 0x2000;

  // Sends a value out as an argument and back as the result, and returns v0.
  template <class T>
  u64 RoundTrip(T value) {
    constexpr Fn<T(T)> echo(kSpare);
    Stub(echo, [](T argument) { return argument; });
    EXPECT_EQ(ToRegister(echo(value)), ToRegister(value));
    // Holds the result for integers, pointers and doubles. A single comes back in f0 instead, so
    // the F32 case ignores this value and checks fpr[0].
    return context.gpr[reg::v0];
  }
};

TEST_F(Call, EveryKindOfValueRoundTrips) {
  enum class Small : i16 { kLow = -2 };
  EXPECT_EQ(RoundTrip(u8{0xF0}), 0xF0u);
  EXPECT_EQ(RoundTrip(i8{-2}), 0xFFFFFFFF'FFFFFFFE);
  EXPECT_EQ(RoundTrip(Small::kLow), 0xFFFFFFFF'FFFFFFFE);
  EXPECT_EQ(RoundTrip(true), 1u);
  // A 32-bit value is sign-extended in its 64-bit register even when its type is unsigned, while
  // the u8 above is zero-extended.
  EXPECT_EQ(RoundTrip(0x80000000u), 0xFFFFFFFF'80000000);
  EXPECT_EQ(RoundTrip(u64{0x01234567'89ABCDEF}), 0x01234567'89ABCDEFu);
  EXPECT_EQ(RoundTrip(F64(-1.5)), 0xBFF80000'00000000);
  EXPECT_EQ(RoundTrip(Ptr<Actor>(0x70000010)), 0x70000010u);
  EXPECT_EQ(RoundTrip<Fn<i32(Ptr<Actor>)>>(Vanish), 0x1100u);
  RoundTrip(F32(2.0f));
  EXPECT_EQ(context.fpr[0], 0x40000000u);
}

TEST_F(Call, WhatTheRegistersCannotHoldGoesToStackSlots) {
  // Ten integer arguments compete for eight registers. The value 8 takes the last one, t3, and -9
  // and the u64 go to two 8-byte slots, which lowers the stack pointer by 16. Singles are counted
  // apart, so the second one is in f13.
  constexpr Fn<void(i32, F32, i32, i32, i32, i32, i32, i32, i32, i16, F32, u64)> wide(kSpare);
  const auto& calls = Stub(wide, [&](auto...) {
    EXPECT_EQ(context.gpr[reg::t3], 8u);
    EXPECT_EQ(context.fpr[13], 0x40000000u);
    EXPECT_EQ(StackPointer().address, kStackTop - 16);
    EXPECT_EQ(GuestLoad<i32>(kStackTop - 16), -9);
  });
  wide(1, 1.0f, 2, 3, 4, 5, 6, 7, 8, -9, 2.0f, u64{10} << 32);
  EXPECT_THAT(calls, ElementsAre(FieldsAre(1, F32(1.0f), 2, 3, 4, 5, 6, 7, 8, -9, F32(2.0f),
                                           u64{10} << 32)));
  EXPECT_EQ(StackPointer().address, kStackTop);

  // A single past f19 takes the slot's low word.
  constexpr Fn<F32(F32, F32, F32, F32, F32, F32, F32, F32, i32, F32)> singles(kSpare + 4);
  Stub(singles, [&](F32, F32, F32, F32, F32, F32, F32, F32 eighth, i32, F32 ninth) {
    EXPECT_EQ(context.fpr[19], eighth.bits);
    // The eight registers f12 to f19 are full, so the ninth single, 3.0, is spilled. One slot
    // still moves the stack pointer by 16.
    EXPECT_EQ(GuestLoad<u32>(kStackTop - 16), 0x40400000u);
    return ninth;
  });
  EXPECT_EQ(singles(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 8.0f, 1, 3.0f), F32(3.0f));
  EXPECT_EQ(StackPointer().address, kStackTop);
}

TEST_F(Call, VariadicArgumentsRunOnFromRegistersIntoSlots) {
  Actors[0]->kind = -1;
  EXPECT_EQ(Sum(0, {}), 0);
  // Sum weights each value by its position: -1 * 1 + 2 * 0x300000, the second value being the
  // actor's address. In the call with ten values, the squares of 1 to 9 add up to 285 and the last
  // adds 10 times 2^40.
  EXPECT_EQ(Sum(2, {Actors[0]->kind, Actors[0]}), -1 + 2 * 0x300000);
  EXPECT_EQ(Sum(10, {1, 2, 3, 4, 5, 6, 7, 8, 9, i64{1} << 40}), 285 + (i64{10} << 40));
  EXPECT_EQ(StackPointer().address, kStackTop);
}

TEST_F(Call, AnOverrideSeesTheCallerAndChangesTheCall) {
  // Static, so that the override's lambda can write it without a capture.
  static u32 return_address;
  ps2host::RegisterOverride(
      Push.pc,
      [](Context& context) {
        return_address = context.Word(reg::ra);
        context.gpr[reg::a1] *= 10;
        // Runs the original body with the changed register, so a push of 3 arrives as 30.
        Push::Entry(context);
      },
      "ten times as hard");
  Actors[0]->on_push = Vanish;
  Stub(Vanish);

  SpinThenPush(Actors[0], 3);
  EXPECT_EQ(return_address, 0x10E8u);
  EXPECT_EQ(Actors[0]->speed, F32(30.0f));

  // The second copy of the code is a routine of its own, and its callees see that.
  EXPECT_EQ(PushAgain(Actors[0], 1, 1.0f), F32(31.0f));
  EXPECT_THAT(stub_calls(), ElementsAre(FieldsAre(Vanish.pc, "Vanish", 0x1004),
                                        FieldsAre(Vanish.pc, "Vanish", 0x1144)));
}

TEST_F(Call, TwoFibersKeepTheirOwnContexts) {
  Context other_context;
  // A separate stretch of stack, so that the two routines' frames cannot overlap.
  other_context.SetWord(reg::sp, kStackTop - 0x1000);
  i32 other_result = 0;
  platform::Fiber first;
  platform::Fiber second(1 << 20, [&] {
    other_context.gpr[reg::a0] = (&Actors[1]).address;
    other_context.gpr[reg::a1] = 22;
    SpinThenPush::Entry(other_context);
    other_result = other_context.SignedWord(reg::v0);
    second.SwitchTo(first);
  });
  // The hook is a lambda without captures, so it reaches the test's fibers through this static
  // function.
  static std::function<void(Context&)> switch_over;
  switch_over = [&](Context& preempted) {
    &preempted == &context ? first.SwitchTo(second) : second.SwitchTo(first);
  };
  ps2host::SetPreemptionHook([](Context& preempted, u32) { switch_over(preempted); });

  // An exhausted budget makes the first routine yield in its loop, which starts the second fiber.
  // That one yields in turn, and the first runs to its end while the second is still suspended.
  context.budget = 0;
  EXPECT_EQ(SpinThenPush(Actors[0], 11), 11);
  EXPECT_EQ(other_context.gpr[reg::a1], 22u);  // Still inside its loop head, and untouched.
  first.SwitchTo(second);
  EXPECT_EQ(other_result, 22);
  EXPECT_EQ(Actors[1]->speed, F32(22.0f));
  EXPECT_EQ(other_context.Word(reg::sp), kStackTop - 0x1000);
  // The hook leads to fibers that are local to this test, so it must be gone before they are
  // destroyed.
  ps2host::SetPreemptionHook(nullptr);
}

TEST_F(Call, AJumpTableWordIsACaseATailCallOrTheEndOfTheRun) {
  const auto classify = [](u32 word) {
    ClassifyJumps[0] = word;
    return Classify(Actors[0]);
  };
  Actors[0]->health = 1;
  // 0x10A0 is a case label inside Classify, while 0x10A4 is not. A word that is another routine's
  // entry counts as a tail call, and here it stops because Vanish is not written.
  EXPECT_EQ(classify(0x10A0), 1);
  EXPECT_EQ(StopTextOf([&] { classify(0x10A4); }),
            "0x00001080 Classify met a jump-table word that is no known case (0x000010A4)");
  EXPECT_THAT(StopTextOf([&] { classify(Vanish.pc); }),
              HasSubstr("0x00001100 Vanish, a routine of the game that is not written yet"));
}

// The sample's code is not loaded, so its routines' bytes are zeros like the memory at 0: a word
// that leads to zeroed memory must stop the run, not run the first routine of the table again.
TEST_F(Call, AJumpToAnAddressWithoutARoutineStopsTheRunAndNamesTheJumper) {
  for (const u32 word : {0x0u, 0x5000u}) {
    ClassifyJumps[0] = word;
    EXPECT_EQ(StopTextOf([&] { Classify(Actors[0]); }),
              ps2host::Format("a call to 0x%08X from 0x00001080 Classify, which has no translated "
                              "function",
                              word));
  }
  EXPECT_EQ(Actors[0]->speed, F32(0.0f));
}

TEST_F(Call, APendingRoutineStopsTheRunByNameUntilItIsStubbed) {
  Actors[0]->on_push = Vanish;
  EXPECT_EQ(StopTextOf([&] { Push(Actors[0], 1, 1.0f); }),
            "a call to 0x00001100 Vanish, a routine of the game that is not written yet");
  // Push calls on_push before it stores the speed, so a run stopped there leaves the speed at 0.
  // The next push therefore returns 1.
  EXPECT_EQ(Actors[0]->speed, F32(0.0f));

  StubPending();
  EXPECT_EQ(Push(Actors[0], 1, 1.0f), F32(1.0f));
  EXPECT_EQ(StubCallNames(), std::vector<std::string>{"Vanish"});
}

TEST_F(Call, AKernelCallPassesItsNumberAndArguments) {
  ps2host::GetSyscallHooks().kernel_service = [](Context& caller, i32 number, i32& result) {
    // The second argument, the kind, is in a1: -67 * 2 = -134. Returning true reports the call as
    // handled.
    result = number * caller.SignedWord(reg::a1);
    return true;
  };
  Actors[0]->kind = 2;
  EXPECT_EQ(KernelCall(-67, Actors[0], Actors[0]->kind), -134);
  ps2host::GetSyscallHooks() = {};
}

TEST(FunctionTable, HoldsEachEntryOnce) {
  EXPECT_NO_THROW(GameFunctionTable());
  // Adds the sample's last row a second time. Merging must refuse the duplicate entry instead of
  // picking one.
  EXPECT_THROW(MergeRows({SampleTable(), SampleTable().last(1)}), std::logic_error);
}

}  // namespace
}  // namespace lifted

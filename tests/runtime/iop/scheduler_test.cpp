/*
 * Drives the IOP's threads, alarms, callbacks and timers in virtual time. Time moves only when a
 * test lets it elapse, so events can be checked to the microsecond. Handlers are native functions
 * placed at IOP addresses; recorders among them append their arguments to the fixture's calls,
 * which the tests then count or compare. Library services are reached by library name and export
 * number. The system clock runs at 36.864 MHz, so 36,864 ticks are a millisecond.
 */
#include "fixture.h"
#include "runtime/iop/exports/export_table.h"

namespace ps2host::iop {
namespace {

constexpr u32 kTimer2 = 0x3BF80112, kTimer5 = 0x6BF8014A;

using IopScheduler = IopTest;

// A lower number is more urgent, so thread 3 with priority 10 runs both its passes before the two
// with 20 alternate.
TEST_F(IopScheduler, UrgentThreadsRunFirstAndEqualOnesTakeTurnsWhenTheyYield) {
  Words order;
  const u32 yield_twice = PlaceHandler([&](Vm&, Context& context) {
    order.push_back(vm.current_thread);
    // Register 16 counts the thread's passes. After the first, the return address is the handler
    // itself, so the thread comes back here once its turn returns. After the second it ends.
    context.r[kRa] = ++context.r[16] < 2 ? vm.current_pc : kThreadReturn;
    return FindExport("thbase", 16)(vm, context);
  });
  for (const i32 priority : {20, 20, 10}) StartThread(priority, yield_twice);
  vm.Advance(kFullBudget);
  EXPECT_THAT(order, ElementsAre(3, 3, 1, 2, 1, 2));
}

TEST_F(IopScheduler, OnlyAMoreUrgentThreadPreemptsItsWaker) {
  Thread &waker = StartThread(20), &equal = StartThread(20), &urgent = StartThread(19);
  // The equal thread goes first, so its check comes before the urgent one's wake-up raises the
  // flag.
  for (Thread* sleeper : {&equal, &urgent}) {
    CallAs(*sleeper, "thbase", 24);
    CallAs(waker, "thbase", 25, {sleeper->id});
    EXPECT_EQ(vm.reschedule, sleeper == &urgent);
  }
}

// Starts at 16,683 us, a blank's own time, and shows that the wait ends at the next one: 99 + 1 +
// 16,582 + 1 = 16,683 later. The delay ends at exactly 100.
TEST_F(IopScheduler, DelaysAndVblankWaitsEndAtTheirTime) {
  Elapse(16'683);
  Thread &delayed = StartThread(10, PlaceRecorder()), &blank = StartThread(10, PlaceRecorder());
  CallAs(delayed, "thbase", 33, {100});
  CallAs(blank, "vblank", 4);
  for (const auto& [step, ended] : {std::pair{99, 0u}, {1, 1u}, {16'582, 1u}, {1, 2u}}) {
    ElapseAndAdvance(step);
    EXPECT_EQ(calls.size(), ended) << IopClockMicros();
  }
  // Outside a thread there is nothing to suspend, so the call fails with -417.
  EXPECT_EQ(Call("thbase", 33, {1}), -417);
}

// All three alarms are due after 1000 us and run in the order they were set. The canceller
// therefore removes the victim before its turn, and its own result of 0 ends it. The repeater's
// 370 ticks are 10.04 us, which puts its next call at 1010.
TEST_F(IopScheduler, AlarmsRepeatByTheirResultAndMayCancelEachOther) {
  u32 victim = 0;
  const u32 interval = Place({36'864, 0});
  const u32 canceller = PlaceHandler(
      [&](Vm&, Context& context) { return Return(context, Call("thbase", 38, {victim})); });
  victim = PlaceRecorder();
  const u32 repeater = PlaceRecorder(370);
  for (const u32 handler : {canceller, victim, repeater})
    Call("thbase", 35, {interval, handler, 5});

  for (const auto& [step, count] : {std::pair{999, 0u}, {1, 1u}, {9, 1u}, {1, 2u}}) {
    ElapseAndAdvance(step);
    EXPECT_EQ(calls, std::vector<Words>(count, {5, 0}));
  }
  EXPECT_EQ(vm.alarms.size(), 1u);
}

// Thirty days of ticks need far more than 32 bits. The last conversion also passes that limit and
// rounds down: 200,000,001 x 36.864 = 7,372,800,036.864.
TEST_F(IopScheduler, TheSystemClockConvertsBothWaysEvenAfterWeeks) {
  const u32 out = Place({0, 0, 0, 0});
  Elapse(u64{30} * 86'400 * 1'000'000 + 250'000);
  Call("thbase", 34, {out});
  EXPECT_EQ(vm.Read<u64>(out), u64{30} * 86'400 * 36'864'000 + 9'216'000);
  Call("thbase", 40, {out, out + 8, out + 12});
  EXPECT_THAT(WordsAt(out + 8, 2), ElementsAre(30 * 86'400, 250'000));
  Call("thbase", 39, {200'000'001, out});
  EXPECT_EQ(vm.Read<u64>(out), 7'372'800'036u);
}

// Each callback queues its successor, so draining the queue until it is empty would never end. The
// count passes the budget of 100 by a single instruction.
TEST_F(IopScheduler, CallbacksThatQueueThemselvesStopWithTheBudget) {
  const u32 again = PlaceHandler([&](Vm&, Context& context) {
    return Return(context, Call("sifman", 32, {0, 0, vm.current_pc, 0}));
  });
  Call("sifman", 32, {0, 0, again, 0});
  vm.Advance(100);
  EXPECT_EQ(vm.instructions, 101u);
}

TEST_F(IopScheduler, TimersAreGivenOutByWhatTheyCanDo) {
  const auto allocate = [&](u32 source, u32 width, u32 prescale) {
    return Call("timrman", 4, {source, width, prescale});
  };
  // The fourth request fails although 32-bit timers are free: a 16-bit request does not take one.
  for (const i32 id : {0x3BF80112, 0x1BF80110, 0x2BF80111, -150}) EXPECT_EQ(allocate(1, 16, 1), id);
  // One 32-bit timer is still free when this fails, as the next request obtains it. It cannot do
  // what was asked here.
  for (const i32 id : {0x6BF8014A, 0x5BF80149, -150}) EXPECT_EQ(allocate(1, 32, 256), id);
  EXPECT_EQ(allocate(4, 32, 0), 0x4BF80148);
  EXPECT_EQ(Call("timrman", 16, {0x4BF80148}), 14);
  EXPECT_EQ(Call("timrman", 6, {kTimer2}), 0);
  EXPECT_EQ(Call("timrman", 23, {kTimer2}), -151);
  // Timer 2 was freed just above and is refused nevertheless, because it cannot count this source.
  EXPECT_EQ(allocate(2, 16, 1), -150);
}

// Divided by 8 the clock makes 4608 ticks a millisecond, and the handler's result sets the next
// interval. A lag of 10.5 ms is made up with ten calls, but a pause of two seconds brings two and
// not some 2000.
TEST_F(IopScheduler, ATimerHandlerCatchesUpShortLagsButNotLongOnes) {
  Call("timrman", 4, {1, 32, 1});
  Call("timrman", 22, {kTimer5, 1, 0, 8});
  Call("timrman", 20, {kTimer5, 4608, PlaceRecorder(4608), 9});  // 1 ms
  Call("timrman", 23, {kTimer5});
  ElapseAndAdvance(10'500);
  EXPECT_EQ(std::exchange(calls, {}), std::vector<Words>(10, {9, 0}));
  ElapseAndAdvance(2'000'000);
  EXPECT_EQ(calls.size(), 2u);

  // The timer disappears while its own handler runs. The result of 1 asks for another interval and
  // must not bring it back.
  const u32 frees_its_timer = PlaceHandler([&](Vm&, Context& context) {
    Call("timrman", 6, {kTimer5});
    return Return(context, 1);
  });
  Call("timrman", 20, {kTimer5, 4608, frees_its_timer, 0});
  ElapseAndAdvance(1000);
  EXPECT_THAT(vm.hard_timers, IsEmpty());
}

TEST_F(IopScheduler, ATimerWithoutAHandlerRaisesItsLine) {
  const struct {
    u32 mode, handler_result;
    size_t calls_in_5_ms;
  } kCases[] = {{0x58, 1, 5}, {0x58, 0, 1}, {0x18, 1, 1}, {0x48, 1, 0}, {0x50, 1, 3}};
  // Bit 0x10 raises the line at the compare value, 0x40 repeats that and 0x08 restarts the count
  // there. Without 0x08 the counter runs on through its 65,536 ticks, so it matches at 1000, 2777
  // and 4555 us: three calls. A handler that returns 0 leaves the line disabled, hence a single
  // call.
  for (const auto& c : kCases) {
    calls.clear();
    vm.interrupt_handlers.clear();
    Call("timrman", 4, {1, 16, 1});
    Call("intrman", 4, {6, 0, PlaceRecorder(c.handler_result), 0});
    Call("intrman", 6, {6});
    // A 16-bit timer drops the upper half, which leaves 36,864 ticks.
    Call("timrman", 11, {kTimer2, 0x10000 + 36'864});
    Call("timrman", 7, {kTimer2, c.mode});
    ElapseAndAdvance(5000);
    EXPECT_EQ(calls.size(), c.calls_in_5_ms) << c.mode;
    // Reading the mode clears the 0x800 flag that reaching the compare value has set, so the
    // second read lacks it.
    EXPECT_EQ(Call("timrman", 8, {kTimer2}), static_cast<i32>(c.mode | 0xC00));
    EXPECT_EQ(Call("timrman", 8, {kTimer2}), static_cast<i32>(c.mode | 0x400));
    Call("timrman", 6, {kTimer2});
  }
}

// Works on HardTimer alone, with the time passed in. A divided source multiplies the ticks: 144 x
// 256 = 36,864, a millisecond. A compare value of 0 stands for the full 2^32 ticks.
TEST(IopHardTimer, ModeAndCompareSetTheNextEvent) {
  const struct {
    u32 index, mode, compare;
    u64 period;
  } kCases[] = {
      {0, 0x108, 13'500, 1000},    // pixels
      {1, 0x108, 1000, 63'555},    // scan lines
      {2, 0x308, 4608, 1000},      // divided by 8, and no other source
      {4, 0x6008, 144, 1000},      // divided by 256
      {3, 0x008, 0, 116'508'444},  // the whole range
  };
  for (const auto& c : kCases) {
    HardTimer timer{.index = c.index, .compare = c.compare};
    timer.SetMode(c.mode, 50);
    EXPECT_EQ(timer.due, 50 + c.period) << c.index;
    timer.ReachCompare(1'000'000'000);
    EXPECT_EQ(timer.due, 1'000'000'000 + c.period) << "a pause is not replayed";
  }

  HardTimer timer{.index = 2};
  timer.SetMode(0x08, 0);
  // At 3000 us the counter has wrapped once and is past 36,864 again, so the event belongs to the
  // next round. The phase still counts from SetMode at time 0, not from this call.
  timer.SetCompare(36'864, 3000);  // passed at 1000 and at 2777
  EXPECT_EQ(timer.due, 1000u + 2 * 1777);
}

}  // namespace
}  // namespace ps2host::iop

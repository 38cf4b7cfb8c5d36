#include <gmock/gmock.h>

#include <cinttypes>
#include <initializer_list>
#include <thread>
#include <utility>

#include "base/settings.h"
#include "base/text.h"
#include "base/timing.h"
#include "runtime/kernel/hooks.h"
#include "runtime/kernel/services.h"
#include "runtime/kernel/state.h"
#include "runtime/kernel/threads.h"
#include "runtime/kernel/vblank.h"
#include "support/kernel/guest_program.h"
#include "support/log/log_capture.h"

namespace ps2host {
namespace {

using namespace test;
using lifted::Context;
using testing::AllOf;
using testing::ElementsAre;
using testing::Field;
using testing::HasSubstr;
using testing::Throws;
namespace reg = lifted::reg;

constexpr u64 kBlankNs = 16'683'333;

constexpr i32 kDeleteThread = 33, kTerminateThread = 37, kInterruptTerminateThread = -37;

auto AbortsAt(u32 pc) {
  return Throws<lifted::Abort>(
      AllOf(Field(&lifted::Abort::pc, pc),
            Field(&lifted::Abort::reason, lifted::Abort::kBudgetExhausted)));
}

struct Scheduler : testing::Test {
  GuestCode Say(char letter) {
    return [=, this](Context&) { order += letter; };
  }
  static void SpinForever(Context& ctx) {
    SpinUntil(ctx, [] { return false; });
  }

  std::string order;
};

TEST_F(Scheduler, OnlyAStrictlyBetterThreadTakesTheProcessor) {
  RunGuest(Time::kVirtual, [&](Context& ctx) {
    EXPECT_EQ(Call(ctx, kChangeThreadPriority, 0, 10), 0);
    Spawn(ctx, 9, Say('a'));
    Spawn(ctx, 10, Say('b'));
    Spawn(ctx, 20, Say('e'));
    Spawn(ctx, 10, Say('c'));
    SpinUntil(ctx, [] { return VblankCount() == 3; });
    Call(ctx, kRotateThreadReadyQueue, 20);
    order += '1';
    Call(ctx, kRotateThreadReadyQueue, 10);
    order += '2';
    Spawn(ctx, 15, Say('d'));
    Call(ctx, kChangeThreadPriority, 0, 16);
    order += '3';
  });
  EXPECT_EQ(order, "a1bc2d3e");  // The last one runs after the main thread has ended.
}

TEST_F(Scheduler, SemaphoresWakeByPriorityThenByArrival) {
  RunGuest(Time::kVirtual, [&](Context& ctx) {
    const u32 sema = CreateSema(ctx);
    Call(ctx, kChangeThreadPriority, 0, 50);
    const auto waiter = [&](i32 priority, char letter) {
      return CreateThread(ctx, priority, [=, this](Context& own) {
        Call(own, kWaitSema, sema);
        order += letter;
      });
    };
    const u32 c = waiter(5, 'c'), b = waiter(5, 'b'), a = waiter(4, 'a');
    for (const u32 thread : {b, c, a}) Call(ctx, kStartThread, thread);

    SignalGuestSemaphore(sema);  // Switches no thread.
    SignalGuestSemaphore(99);
    order += '1';
    for (int i = 0; i < 4; ++i) Call(ctx, kSignalSema, sema);
    for (const i32 expected : {1, 1, -1}) EXPECT_EQ(Call(ctx, kPollSema, sema), expected);
    Call(ctx, kDeleteSema, sema);
    EXPECT_EQ(Call(ctx, kWaitSema, sema), -1);
  });
  EXPECT_EQ(order, "1abc");
}

TEST_F(Scheduler, AThreadsStatusFollowsItsLife) {
  RunGuest(Time::kVirtual, [&](Context& ctx) {
    Call(ctx, kChangeThreadPriority, 0, 50);
    const u32 sema = CreateSema(ctx);
    const u32 thread = CreateThread(ctx, 7, [&](Context& own) {
      EXPECT_THAT(
          (std::array{own.gpr[reg::a0], own.gpr[reg::gp], own.gpr[reg::sp], own.gpr[reg::s0]}),
          ElementsAre(0x80000001, 0x300000, 0x200D60, 0));
      own.gpr[reg::s0] = 1;
      order += 's';
      Call(own, kWaitSema, sema);
      Call(own, kSleepThread);  // Woken beforehand.
      Call(own, kSleepThread);
      Call(own, kExitThread);
      order += '!';
    });
    const auto status = [&] {  // The status, the wait's type and id, and the wakeup count.
      const i32 code = Call(ctx, kReferThreadStatus, thread, 0x9000);
      EXPECT_EQ(GuestLoad<i32>(0x9000), code);
      return std::array{code, GuestLoad<i32>(0x9024), GuestLoad<i32>(0x9028),
                        GuestLoad<i32>(0x902C)};
    };

    for (int life = 0; life < 2; ++life) {
      EXPECT_THAT(status(), ElementsAre(0x10, 0, 0, 0));
      EXPECT_EQ(Call(ctx, kSuspendThread, thread), -1);
      Call(ctx, kStartThread, thread, 0x80000001);
      EXPECT_EQ(Call(ctx, kStartThread, thread), -1);
      Call(ctx, kWakeupThread, thread);
      Call(ctx, kSuspendThread, thread);
      EXPECT_THAT(status(), ElementsAre(0x0C, 2, sema, 1));
      Call(ctx, kSignalSema, sema);
      EXPECT_THAT(status(), ElementsAre(0x08, 0, 0, 1));
      Call(ctx, kResumeThread, thread);
      EXPECT_THAT(status(), ElementsAre(0x04, 1, 0, 0));
      Call(ctx, kWakeupThread, thread);
    }
    EXPECT_EQ(Call(ctx, kSuspendThread, kMainThread), -1);
    EXPECT_EQ(Call(ctx, kReferThreadStatus, 0), 1);
    i32 result = 5;
    for (const i32 number : {30, 38, 71, 254, -32, -68, 256, -256}) {
      EXPECT_FALSE(KernelService(ctx, number, result)) << number;
    }
  });
  EXPECT_EQ(order, "ss");
}

// A thread that waits, one that is ready, and one that is suspended: each stops for good where it
// is, and starts again from its entry.
TEST_F(Scheduler, ATerminatedThreadNoLongerRunsAndCanStartAgain) {
  RunGuest(Time::kVirtual, [&](Context& ctx) {
    Call(ctx, kChangeThreadPriority, 0, 50);
    const u32 sema = CreateSema(ctx);
    const u32 waiter = CreateThread(ctx, 10, [&](Context& own) {
      order += 'w';
      Call(own, kWaitSema, sema);
      order += '!';
    });
    const u32 ready = CreateThread(ctx, 60, Say('r'));
    const auto wakeups = [&](u32 thread) {
      Call(ctx, kReferThreadStatus, thread, 0x9000);
      return GuestLoad<i32>(0x902C);
    };

    Call(ctx, kStartThread, waiter);
    Call(ctx, kWakeupThread, waiter);
    EXPECT_EQ(Call(ctx, kTerminateThread, waiter), static_cast<i32>(waiter));
    EXPECT_EQ(Call(ctx, kReferThreadStatus, waiter), 0x10);
    EXPECT_EQ(wakeups(waiter), 0);
    Call(ctx, kSignalSema, sema);  // No longer waited on: it counts.
    EXPECT_EQ(Call(ctx, kPollSema, sema), static_cast<i32>(sema));
    Call(ctx, kStartThread, waiter);  // From its entry again.

    Call(ctx, kStartThread, ready);
    Call(ctx, kSuspendThread, ready);
    EXPECT_EQ(Call(ctx, kTerminateThread, ready), static_cast<i32>(ready));
    EXPECT_EQ(Call(ctx, kReferThreadStatus, ready), 0x10);  // No longer suspended.
    EXPECT_EQ(Call(ctx, kResumeThread, ready), -1);

    // A bad id, a dormant thread, and the running thread, from itself and from a handler.
    for (const u32 id : {0u, 99u, ready, kMainThread}) {
      EXPECT_EQ(Call(ctx, kTerminateThread, id), -1) << id;
    }
    bool handled = false;
    OnIntc(ctx, 2, [&](Context& own) {
      if (std::exchange(handled, true)) return;
      EXPECT_EQ(Call(own, kInterruptTerminateThread, kMainThread), -1);
      EXPECT_EQ(Call(own, kInterruptTerminateThread, waiter), static_cast<i32>(waiter));
    });
    SpinUntil(ctx, [&] { return handled; });
    EXPECT_EQ(Call(ctx, kReferThreadStatus, waiter), 0x10);
    order += '.';
  });
  // Neither the waiter nor the ready one runs once the main thread has ended.
  EXPECT_EQ(order, "ww.");
}

TEST_F(Scheduler, ADeletedThreadsIdIsRefusedAfter) {
  RunGuest(Time::kVirtual, [&](Context& ctx) {
    Call(ctx, kChangeThreadPriority, 0, 50);
    const u32 sema = CreateSema(ctx);
    const u32 waiter = Spawn(ctx, 10, [&](Context& own) { Call(own, kWaitSema, sema); });
    const u32 ready = Spawn(ctx, 60, Say('r'));
    // Neither is dormant, and neither is the running thread or an unknown id.
    for (const u32 id : {waiter, ready, kMainThread, 0u, 99u}) {
      EXPECT_EQ(Call(ctx, kDeleteThread, id), -1) << id;
    }

    // As a movie's teardown ends its threads.
    for (const u32 id : {waiter, ready}) {
      EXPECT_EQ(Call(ctx, kTerminateThread, id), static_cast<i32>(id));
      EXPECT_EQ(Call(ctx, kDeleteThread, id), static_cast<i32>(id));
      for (const i32 number : std::initializer_list<i32>{
               kDeleteThread, kTerminateThread, kStartThread, kReferThreadStatus, kWakeupThread,
               kSuspendThread, kChangeThreadPriority}) {
        EXPECT_EQ(Call(ctx, number, id), -1) << number;
      }
    }
    EXPECT_EQ(CreateThread(ctx, 10, Say('n')), ready + 1);  // Ids are not given twice.

    // One that never ran: its record goes at once.
    const u32 dormant = CreateThread(ctx, 10, Say('d'));
    EXPECT_EQ(Call(ctx, kDeleteThread, dormant), static_cast<i32>(dormant));
    EXPECT_EQ(Call(ctx, kStartThread, dormant), -1);
    order += '.';
  });
  EXPECT_EQ(order, ".");
}

// The run ends as when it returns from its entry.
TEST_F(Scheduler, TheRunEndsWhenAnotherThreadDeletesTheMainThread) {
  RunGuest(Time::kVirtual, [&](Context& ctx) {
    Call(ctx, kChangeThreadPriority, 0, 50);
    Spawn(ctx, 10, [&](Context& own) {
      EXPECT_EQ(Call(own, kTerminateThread, kMainThread), static_cast<i32>(kMainThread));
      EXPECT_EQ(Call(own, kDeleteThread, kMainThread), static_cast<i32>(kMainThread));
      order += 'd';
    });
    order += 'm';
  });
  EXPECT_EQ(order, "d");
}

TEST_F(Scheduler, ABlankEndsTheFrameThenRunsHandlersThenSwitchesThreads) {
  Settings::ScheduleAt("key", "value", 1);
  GetKernelHooks().advance_iop = [&](u64) { order += 'i'; };
  GetKernelHooks().frame_done = [&](u64) { order += Settings::Get("key", "?")[0]; };
  RunGuest(Time::kVirtual, [&](Context& ctx) {
    Call(ctx, kChangeThreadPriority, 0, 50);
    const u32 sleeper = Spawn(ctx, 1, [&](Context& own) {
      Call(own, kSleepThread);
      order += 'T';
    });
    OnIntc(ctx, 3, Say('e'));
    u32 first = 0, second = 0;
    first = OnIntc(ctx, 2, [&](Context& own) {
      EXPECT_EQ(own.gpr[reg::a0], 2u);
      Call(own, kInterruptWakeupThread, sleeper);
      Call(own, kRemoveIntcHandler, 2, first);
      Call(own, kRemoveIntcHandler, 2, second);
      OnIntc(own, 2, Say('c'));
      order += 'a';
    });
    second = OnIntc(ctx, 2, Say('!'));
    OnIntc(ctx, 2, Say('b'));
    SpinUntil(ctx, [] { return VblankCount() == 2; });
  });
  EXPECT_EQ(order, "ivabceTivbce");
}

TEST_F(Scheduler, VirtualTimeJumpsFromEventToEvent) {
  std::vector<u64> times;
  const auto note_time = [&](Context&) { times.push_back(ClockNs() - kNsPerSecond); };
  AddIdlePc(kLoopPc);
  RunGuest(Time::kVirtual, [&](Context& ctx) {
    OnIntc(ctx, 2, note_time);
    const u32 wake = GuestFunction([&](Context& own) {
      EXPECT_THAT((std::array{own.gpr[reg::a0], own.gpr[reg::a1], own.gpr[reg::a2]}),
                  ElementsAre(2, 300, 77));
      note_time(own);
      Call(own, kInterruptWakeupThread, kMainThread);
    });
    EXPECT_EQ(Call(ctx, kReleaseAlarm, static_cast<u32>(Call(ctx, kSetAlarm, 1, wake))), 0);
    Call(ctx, kSetAlarm, 0x10000 + 300, wake, 77);
    Call(ctx, kSleepThread);
    SpinUntil(ctx, [] { return VblankCount() == 3; });
  });
  EXPECT_THAT(times, ElementsAre(kBlankNs, 19'066'685, 2 * kBlankNs, 3 * kBlankNs));
}

// A thread that only rotates the ready queue fills the frames in which the main thread waits for
// the blank's signal, and two others of its priority join it for a few rounds. Whether the lone
// spin runs round by round or only up to each preemption point, the threads see the same: the
// wake-ups' results, frames and clock, the round in which the spinner finds the flag that a blank
// set, with its budget, and the order in which it and the others share the processor.
TEST_F(Scheduler, ALoneSpinSkipsItsRoundsAndChangesNothingThatTheThreadsSee) {
#ifdef _WIN32
  // There the scheduler's thread stays a fiber after a run, and a second run cannot start.
  GTEST_SKIP() << "two runs in one process";
#endif
  struct Run {
    std::vector<std::string> events;
    u64 rounds = 0;  // Those that ran.
  };
  const auto run = [&](bool in_place) {
    GetEeKernelState().rotate_in_place = in_place;
    const u64 first_frame = VblankCount();
    Run result;
    RunGuest(Time::kVirtual, [&](Context& ctx) {
      const auto note = [&](const std::string& what) {
        result.events.push_back(Format("%s, frame %" PRIu64 ", %" PRIu64 " ns", what.c_str(),
                                       VblankCount() - first_frame, ClockNs() - kNsPerSecond));
      };
      Call(ctx, kChangeThreadPriority, 0, 10);
      const u32 sema = CreateSema(ctx);
      bool flag = false;
      const u32 handler = OnIntc(ctx, 2, [&](Context& own) {
        flag |= VblankCount() - first_frame == 2;
        Call(own, kInterruptSignalSema, sema);
      });
      const u32 spinner = Spawn(ctx, 20, [&](Context& own) {
        // Three checks a round: the budget at the flag shows at which of them the blank came.
        for (;;) {
          CheckPreemption(own, kLoopPc);
          ++result.rounds;
          CheckPreemption(own, kLoopPc + 4);
          if (std::exchange(flag, false)) note(Format("flag, budget %" PRId64, BudgetOf(own)));
          CheckPreemption(own, kLoopPc + 8);
          EXPECT_EQ(Call(own, kRotateThreadReadyQueue, 20), 0);
        }
      });
      const auto rotations = [&] { return FindGuestThread(spinner)->run_count; };
      for (int frame = 1; frame <= 4; ++frame) {
        EXPECT_EQ(Call(ctx, kWaitSema, sema), static_cast<i32>(sema));
        note("woke");
        if (frame != 3) continue;
        for (const char* other : {"first", "second"}) {
          Spawn(ctx, 20, [&, other](Context& own) {
            for (int i = 0; i < 3; ++i) {
              note(Format("%s, spinner at %" PRIu64, other, rotations()));
              Call(own, kRotateThreadReadyQueue, 20);
            }
          });
        }
      }
      note(Format("rotations %" PRIu64, rotations()));
      EXPECT_EQ(Call(ctx, kTerminateThread, spinner), static_cast<i32>(spinner));
      EXPECT_EQ(Call(ctx, kDeleteThread, spinner), static_cast<i32>(spinner));
      Call(ctx, kRemoveIntcHandler, 2, handler);
      Call(ctx, kDeleteSema, sema);
    });
    return result;
  };
  const Run spun = run(false), skipped = run(true);
  EXPECT_EQ(skipped.events, spun.events);
  EXPECT_THAT(spun.events, testing::Contains(HasSubstr("flag, budget")));
  // Four frames are some 67 preemption points, each 20,000 checks apart.
  EXPECT_GT(spun.rounds, 400'000u);
  EXPECT_LT(skipped.rounds, 1'000u) << skipped.rounds;
}

TEST_F(Scheduler, ReportsADeadlockAfterSixHundredFrames) {
  const auto run = [] {
    RunGuest(Time::kVirtual, [](Context& ctx) {
      const u32 sema = CreateSema(ctx);
      Spawn(ctx, 1, [=](Context& own) { Call(own, kWaitSema, sema); });
      Call(ctx, kSleepThread);
    });
  };
  EXPECT_THAT(run, Throws<Unimplemented>(
                       Field(&Unimplemented::text,
                             "every thread is waiting, and 600 frames of interrupts woke none:\n"
                             "    thread 1: sleeping\n    thread 2: waiting on a semaphore")));
  EXPECT_EQ(VblankCount(), 601u);
}

TEST_F(Scheduler, AFailureOnAFiberEndsTheRunAndNamesItsThread) {
  const auto run = [] {
    RunGuest(Time::kVirtual,
             [](Context& ctx) { Spawn(ctx, -1, [](Context&) { GuestLoad<u32>(0x0F000000); }); });
  };
  EXPECT_THAT(run, Throws<MemoryFault>(Field(&MemoryFault::address, 0x0F000000)));
  EXPECT_EQ(ThreadReport(),
            "  thread 1: ready, priority 0, entry 0x00100000, ran 1 times\n"
            "      0x00100000 test code\n"
            "  thread 2: running, priority -1, entry 0x00100004, ran 1 times\n");
}

TEST_F(Scheduler, AnExitEndsItsOwnRunAndNotTheNextInTheProcess) {
#ifdef _WIN32
  // There the thread that an Exit took out of its run stays a fiber, and a second run in the
  // process cannot start; the program makes one run a process, as ctest does a test.
  GTEST_SKIP() << "a second run in one process after an Exit";
#endif
  RunGuest(Time::kVirtual, [&](Context& ctx) {
    order += 'x';
    Call(ctx, kExit);
    order += '!';
  });
  // The next run's main thread waits, and the scheduler takes over before it goes on.
  RunGuest(Time::kVirtual, [&](Context& ctx) {
    const u32 sema = CreateSema(ctx);
    Spawn(ctx, 50, [&, sema](Context& own) {
      order += 'b';
      Call(own, kSignalSema, sema);
    });
    order += 'a';
    Call(ctx, kWaitSema, sema);
    order += 'c';
  });
  EXPECT_EQ(order, "xabc");
}

TEST_F(Scheduler, ALimitedSliceSurvivesAnAlarmButNotItsOwnEnd) {
  int checks = 0;
  const auto main = [&](Context& ctx) {
    OnIntc(ctx, 2, [](Context& own) { Call(own, kInterruptWakeupThread, kMainThread); });
    Call(ctx, kSleepThread);  // No clock runs: the blank comes at once.
    Call(ctx, kSetAlarm, 60'000, GuestFunction(Say('!')));
    SpinUntil(ctx, [&] { return ++checks == 1000; });
  };
  EXPECT_THAT([&] { RunGuest(Time::kReal, main, 100); }, AbortsAt(kLoopPc));
  EXPECT_EQ(checks, 102);
}

TEST_F(Scheduler, AnotherThreadCanAbortAnEndlessHandler) {
  std::jthread watchdog;
  const auto main = [&](Context& ctx) {
    OnIntc(ctx, 2, [&](Context& own) {
      watchdog = std::jthread(AbortRun);
      SpinForever(own);
    });
    SpinForever(ctx);
  };
  EXPECT_THAT([&] { RunGuest(Time::kReal, main); }, AbortsAt(kLoopPc));
}

TEST_F(Scheduler, GoesOverToRealTimeWhereTheTimerPreempts) {
  SetRealTimeStartFrame(100);
  GetKernelHooks().resync_audio = [&] { order += 'a'; };
  GetKernelHooks().start_vif1_worker = [&] { order += 'w'; };
  LogCapture log;
  u64 start_ns = 0;
  RunGuest(Time::kVirtual, [&](Context& ctx) {
    SpinUntil(ctx, [] { return VblankCount() == 99; });
    start_ns = MonotonicNanoseconds();
    SpinUntil(ctx, [] { return VblankCount() >= 102; });
    AddIdlePc(kLoopPc);
    RequestPreemption();
    SpinUntil(ctx, [] { return VblankCount() >= 110; });
  });
  EXPECT_GE(MonotonicNanoseconds() - start_ns, 10 * kVblankPeriodNs);
  EXPECT_EQ(order, "wa");
  EXPECT_THAT(log.Take(), HasSubstr("[host] real time from frame 100\n"));
  EXPECT_GT(GetTimingControls().ee_idle_ns, 0u);
}

TEST_F(Scheduler, PacedVirtualBlanksTakeRealTime) {
  SetPacedBlanks(true);
  const u64 start_ns = MonotonicNanoseconds();
  RunGuest(Time::kVirtual, [](Context& ctx) { SpinUntil(ctx, [] { return VblankCount() == 5; }); });
  EXPECT_GE(MonotonicNanoseconds() - start_ns, 5 * kBlankNs);
}

// At the timer's rate these frames would take half an hour, far beyond the test's time limit.
TEST_F(Scheduler, AnUnlockedRateMakesBlanksOnDemand) {
  TimingControls& timing = GetTimingControls();
  timing.frame_rate.unlocked = true;
  timing.frames_handed = 1;
  AddIdlePc(kLoopPc);
  RunGuest(Time::kReal, [&](Context& ctx) {
    RequestPreemption();
    SpinUntil(ctx, [] { return VblankCount() >= 100'000; });
    // With two frames in flight, only the timer's blanks come.
    timing.frames_handed = 2;
    const u64 start_ns = MonotonicNanoseconds();
    SpinUntil(ctx, [] { return VblankCount() >= 100'010; });
    EXPECT_GE(MonotonicNanoseconds() - start_ns, 3 * kVblankPeriodNs);
  });
}

TEST_F(Scheduler, TheIopRunsWhileThreadsWaitAndItsReplyEndsTheWait) {
  bool reply_due = false;
  KernelHooks& hooks = GetKernelHooks();
  hooks.advance_iop = [&](u64 budget) { reply_due |= budget == 50'000; };
  hooks.sif0_transfer_due = [&] { return reply_due; };
  hooks.deliver_sif0_transfer = [&] {
    if (reply_due) SignalGuestSemaphore(1);
    return std::exchange(reply_due, false);
  };
  RunGuest(Time::kReal, [&](Context& ctx) {
    Call(ctx, kWaitSema, CreateSema(ctx));
    order += 'r';
  });
  EXPECT_EQ(order, "r");
}

}  // namespace
}  // namespace ps2host

/*
 * Checks the IOP kernel's threads, semaphores, event flags, message boxes and interrupt lines
 * through their export numbers. Two ready threads of equal priority, a and b, serve as callers:
 * CallAs makes one of them wait, and a plain Call then acts from outside. The results show in the
 * thread's state, in its v0, or in the words at `out`. Most tests are one sequence in which a step
 * depends on what the earlier ones left.
 */
#include "fixture.h"
#include "platform/environment.h"
#include "runtime/iop/exports/export_names.h"
#include "runtime/iop/exports/export_table.h"
#include "support/process/own_process.h"

namespace ps2host::iop {
namespace {

class IopKernel : public IopTest {
 protected:
  // The words are attributes, option, first count and maximum.
  u32 CreateSema(u32 count, u32 maximum) {
    return Call("thsemap", 4, {Place({0xA, 0, count, maximum})});
  }

  // Made before the test body runs, so these two take the first ids, and objects created in a test
  // get later ones.
  Thread& a = StartThread(20);
  Thread& b = StartThread(20);
  const u32 out = Place(Words(6));
};

TEST(IopExports, TheTableHoldsEveryLibraryAndPrefersItsOwn) {
  const std::pair<const char*, int> kServed[] = {
      {"sysmem", 6},  {"stdio", 2},    {"sysclib", 23}, {"intrman", 9},  {"ioman", 5},
      {"thbase", 28}, {"thsemap", 8},  {"thevent", 10}, {"sifman", 5},   {"sifcmd", 15},
      {"cdvdman", 6}, {"loadcore", 2}, {"thmsgbx", 6},  {"timrman", 10}, {"vblank", 2},
      {"libsd", 31},  {"Sysmem", 0},   {"inet", 0}};
  for (const auto& [library, expected] : kServed) {
    int served = 0;
    // An export that is not served comes back as null, so this counts the served ones below index
    // 200. "Sysmem" gives 0 because the name's case matters.
    for (i32 index = 0; index < 200; ++index) served += FindExport(library, index) != nullptr;
    EXPECT_EQ(served, expected) << library;
  }

  const auto yields = [](Vm&, Context&) { return Outcome::kYields; };
  // Offers one export that the table lacks and one that it has. The first is used, while sysmem 6
  // still runs the table's own and returns.
  SetNetworkExports({{{"inet", 4}, yields}, {{"sysmem", 6}, yields}});
  Context context;
  EXPECT_EQ(FindExport("inet", 4)(GetVm(), context), Outcome::kYields);
  EXPECT_EQ(FindExport("sysmem", 6)(GetVm(), context), Outcome::kReturned);

  EXPECT_EQ(ExportName("ioman", 4), "ioman_open");
  EXPECT_EQ(ExportName("thvpool", 12), "iReferVplStatus");
  EXPECT_EQ(ExportName("libsd", 28), "?");
}

TEST_F(IopKernel, AThreadsLife) {
  // A stack as large as the whole RAM cannot be allocated. The failed call still uses up an id: a
  // and b have 1 and 2, this takes 3, and the next thread gets 4.
  EXPECT_EQ(Call("thbase", 4, {Place({0, 0, 0, 0x200000, 1})}), -400);
  const u32 free_before = vm.LargestFreeBlock();
  vm.WriteWords(out, {0, 0, 0x4000, 100, 33});
  const u32 id = Call("thbase", 4, {out});
  EXPECT_EQ(id, 4u) << "the failed creation took an id";

  // A started thread inherits gp from the one that starts it, so a gets a value that can be
  // recognised.
  a.registers.r[kGp] = 0x5555;
  CallAs(a, "thbase", 7, {id, 1, 0xA26});
  Thread& thread = vm.threads.at(id);
  const Context& start = thread.registers;
  EXPECT_THAT((Words{start.pc, start.r[kA0], start.r[kGp], start.r[kSp]}),
              ElementsAre(0x4000, 0xA26, 0x5555, thread.stack_address + 96));
  // Once started, the thread can be neither started again nor deleted, and it has no wait to be
  // released from.
  EXPECT_EQ(Call("thbase", 6, {id, 0}), -414);
  EXPECT_EQ(Call("thbase", 5, {id}), -414);
  EXPECT_EQ(Call("thbase", 18, {id}), -416);

  // Id 0 means the caller itself; the priority of 7 is read back by the next call.
  EXPECT_EQ(CallAs(thread, "thbase", 14, {0, 7}), Outcome::kYields);
  CallAs(thread, "thbase", 42);
  EXPECT_EQ(ResultOf(thread), 7);
  EXPECT_EQ(CallAs(thread, "thbase", 8), Outcome::kWaits);
  EXPECT_EQ(Call("thbase", 5, {id}), 0);
  EXPECT_EQ(Call("thbase", 10, {id}), -407);
  // Deleting the thread also gives its stack back.
  EXPECT_EQ(vm.LargestFreeBlock(), free_before);
}

TEST_F(IopKernel, WakeupsAreCountedUntilASleepOrACancelTakesThem) {
  // The thread is not asleep, so the three wakeups are stored. The first sleep uses one and
  // returns at once, the cancel takes the other two, and the second sleep has to wait.
  for (int i = 0; i < 3; ++i) Call("thbase", 25, {a.id});
  EXPECT_EQ(CallAs(a, "thbase", 24), Outcome::kReturned);
  EXPECT_EQ(Call("thbase", 27, {a.id}), 2);
  EXPECT_EQ(CallAs(a, "thbase", 24), Outcome::kWaits);
}

TEST_F(IopKernel, SemaphoresServeWaitersInOrderAndCountUpToTheirMaximum) {
  const u32 id = CreateSema(0, 2);
  EXPECT_EQ(Call("thsemap", 9, {id}), -419);
  // Called from no thread, a wait that would block is refused.
  EXPECT_EQ(Call("thsemap", 8, {id}), -417);
  // b waits first, so the single signal has to go to b although a has the lower id.
  for (Thread* waiter : {&b, &a}) EXPECT_EQ(CallAs(*waiter, "thsemap", 8, {id}), Outcome::kWaits);

  Call("thsemap", 6, {id});
  EXPECT_TRUE(b.IsReady() && !a.IsReady());
  Call("thsemap", 11, {id, out});
  // The last two words are the current count, 0 because the signal went straight to b, and the one
  // thread still waiting.
  EXPECT_THAT(WordsAt(out, 6), ElementsAre(0xA, 0, 0, 2, 0, 1));

  // Ending a takes it out of the queue, so all three signals go to the count. The third passes the
  // maximum of 2 and is dropped, though it too returns 0.
  Call("thbase", 10, {a.id});
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Call("thsemap", 6, {id}), 0);
  EXPECT_TRUE(a.IsDormant());
  for (const i32 result : {0, 0, -419}) EXPECT_EQ(Call("thsemap", 9, {id}), result);

  // Deleting the semaphore wakes its waiter with an error instead of leaving it waiting for good.
  CallAs(b, "thsemap", 8, {id});
  Call("thsemap", 5, {id});
  EXPECT_EQ(ResultOf(b), -425);
  EXPECT_EQ(Call("thsemap", 6, {id}), -408);
}

// The switches are read at the first signal, as a player's are at the start: the case is made in a
// process of its own, which sets them before any signal.
TEST_F(IopKernel, OneSignalCanBeLostOnPurposeAndSignalsTraced) {
  test::RunInAProcessOfItsOwn(log, [this] {
    platform::SetEnv("PS2HOST_IOP_LOSE_WAKE", "1a2b0");
    platform::SetEnv("PS2HOST_IOP_LOSE_AFTER_US", "500");
    platform::SetEnv("PS2HOST_SEMA_TRACE", "3");
    const u32 id = CreateSema(0, 0);
    // Matches the address in the first switch, which is written in hex without a prefix.
    a.registers.pc = 0x1A2B0;
    // The first signal comes before the 500 microseconds are over and wakes a. The second comes
    // after them and is lost, so a waits on.
    for (const bool wakes : {true, false}) {
      CallAs(a, "thsemap", 8, {id});
      Call("thsemap", 6, {id});
      EXPECT_EQ(a.IsReady(), wakes);
      Elapse(500);
    }
    // Only one signal is lost: the first of these wakes a, and the other five are counted. The
    // trace falls silent after the fourth, and the lost signal is not part of its total.
    for (int i = 0; i < 6; ++i) Call("thsemap", 6, {id});
    EXPECT_EQ(log.Take(),
              "[sema] 3 given by thread 0 at 0x0000CA11 (woke its waiter), 1 times so far\n"
              "[iop] a signal to semaphore 3 lost on purpose (PS2HOST_IOP_LOSE_WAKE): thread 1 "
              "waits on\n"
              "[sema] 3 given by thread 0 at 0x0000CA11 (woke its waiter), 2 times so far\n"
              "[sema] 3 given by thread 0 at 0x0000CA11 (counted), 3 times so far\n"
              "[sema] 3 given by thread 0 at 0x0000CA11 (counted), 4 times so far\n");
  });
}

TEST_F(IopKernel, EventFlagsMatchClearAndServeTheLowestIdFirst) {
  const u32 id = Call("thevent", 4, {Place({0xF, 0, 0x3})});
  vm.Write<u32>(out, 0xDEAD);
  // Mode 0 needs all the bits: 0x6 is not within 0x3. Mode 1 in the later call needs any one of
  // them, and bit 0x2 is there.
  EXPECT_EQ(Call("thevent", 11, {id, 0x6, 0x00, out}), -421);
  EXPECT_EQ(vm.Read<u32>(out), 0xDEADu) << "a failed poll writes no result";
  EXPECT_EQ(Call("thevent", 10, {id, 0x6, 0x01, out}), 0);
  EXPECT_EQ(vm.Read<u32>(out), 0x3u);

  // b waits first but a has the lower id. Setting 0x10 makes 0x13, which lacks 0x20 and wakes
  // nobody. Adding 0x60 makes 0x73, which serves a and clears the flag before b is looked at.
  CallAs(b, "thevent", 10, {id, 0x30, 0x10, 0});
  CallAs(a, "thevent", 10, {id, 0x30, 0x10, out});
  Call("thevent", 6, {id, 0x10});
  EXPECT_FALSE(a.IsReady());
  Call("thevent", 6, {id, 0x60});
  EXPECT_TRUE(a.IsReady() && !b.IsReady());
  EXPECT_EQ(vm.Read<u32>(out), 0x73u);

  Call("thevent", 6, {id, 0x41});
  // The argument is a mask of bits to keep: 0x41 becomes 0x40.
  Call("thevent", 8, {id, ~1u});
  Call("thevent", 13, {id, out});
  EXPECT_THAT(WordsAt(out, 5), ElementsAre(0xF, 0, 0, 0x40, 0));
}

// A clearing wait takes every bit of the flag, not only the bits that it waited for.
TEST_F(IopKernel, AClearingWaitClearsTheWholeFlag) {
  const u32 id = Call("thevent", 4, {Place({0, 0, 0x3333})});
  // The result is the flag as it was before clearing. The poll for 0x30 then fails, although those
  // bits were not asked for here.
  EXPECT_EQ(Call("thevent", 11, {id, 0x3, 0x11, out}), 0);
  EXPECT_EQ(vm.Read<u32>(out), 0x3333u);
  EXPECT_EQ(Call("thevent", 11, {id, 0x30, 0x01, out}), -421);

  // The same rule for a wait that is met at once, so that a never stops.
  Call("thevent", 6, {id, 0x3333});
  CallAs(a, "thevent", 10, {id, 0x300, 0x10, out + 4});
  EXPECT_TRUE(a.IsReady());
  EXPECT_EQ(vm.Read<u32>(out + 4), 0x3333u);
  Call("thevent", 13, {id, out});
  EXPECT_EQ(vm.Read<u32>(out + 12), 0u);
}

TEST_F(IopKernel, DeletingAFlagReleasesItsWaitersAndAnUnknownIdIsRefused) {
  const u32 id = Call("thevent", 4, {Place({0, 0, 0})});
  EXPECT_EQ(CallAs(a, "thevent", 10, {id, 0x1, 0x00, out}), Outcome::kWaits);
  EXPECT_EQ(CallAs(b, "thevent", 10, {id, 0x2, 0x01, out}), Outcome::kWaits);
  // Both waiters must be woken with the deletion error, though neither of their patterns was met.
  EXPECT_EQ(Call("thevent", 5, {id}), 0);
  for (Thread* waiter : {&a, &b}) {
    EXPECT_TRUE(waiter->IsReady());
    EXPECT_EQ(ResultOf(*waiter), -425);
  }
  EXPECT_EQ(Call("thevent", 5, {id}), -409);
  EXPECT_EQ(Call("thevent", 5, {0x7777}), -409);
  EXPECT_EQ(Call("thevent", 6, {id, 1}), -409);

  const u32 released = a.id;
  Call("thbase", 10, {released});  // ended, and so dormant
  EXPECT_EQ(Call("thbase", 5, {released}), 0) << "a released thread can be deleted";
}

TEST_F(IopKernel, MessagesArriveInOrderAndNeverAtAReleasedReceiver) {
  const u32 box = Call("thmsgbx", 4, {out}), other = Call("thmsgbx", 4, {out});
  CallAs(a, "thmsgbx", 8, {out, box});
  CallAs(b, "thmsgbx", 8, {out + 4, box});
  // Releasing a ends its wait with -418, and a then waits at the other box with the same slot. If
  // its old entry stayed in the first box, message 11 would be written to that slot.
  Call("thbase", 18, {a.id});
  EXPECT_EQ(ResultOf(a), -418);
  CallAs(a, "thmsgbx", 8, {out, other});

  // 11 goes straight to b's slot, while 22 and 33 queue up for the two polls. The first word stays
  // 0 because a received nothing.
  for (const u32 message : {11, 22, 33}) Call("thmsgbx", 6, {box, message});
  for (const u32 slot : {out + 8, out + 12}) EXPECT_EQ(Call("thmsgbx", 9, {slot, box}), 0);
  EXPECT_THAT(WordsAt(out, 4), ElementsAre(0, 11, 22, 33));
  EXPECT_EQ(Call("thmsgbx", 9, {out, box}), -424);

  // Deleting the first box must not wake a, which now waits at the other.
  Call("thmsgbx", 5, {box});
  EXPECT_FALSE(a.IsReady());
  Call("thmsgbx", 5, {other});
  EXPECT_EQ(ResultOf(a), -425);
}

TEST_F(IopKernel, InterruptLinesAndCriticalSections) {
  // Each step builds on the lines as the steps before left them. Index 4 registers a handler, 5
  // releases it, 6 enables a line and 7 disables it. A disable writes the line number to `out`, or
  // -103 if the line was already off. The 0x109 shows that only the low byte names a line, here 9.
  const struct {
    i32 index;
    Words arguments;
    i32 result, written;
  } kSteps[] = {
      {4, {47, 0, 0x100, 0}, -101, 0},
      {4, {39, 0, 0x100, 0}, 0, 0},
      {6, {39}, -101, 0},
      {7, {39, out}, -101, -103},
      {7, {9, out}, 0, 9},
      {4, {9, 0, 0x100, 0}, 0, 9},
      {4, {9, 0, 0x200, 0}, -104, 9},
      {7, {9, out}, -103, -103},
      {6, {0x109}, 0, -103},
      {7, {9, out}, 0, 9},
      {5, {9}, 0, 9},
      {5, {9}, -105, 9},
  };
  for (const auto& step : kSteps) {
    EXPECT_EQ(Call("intrman", step.index, step.arguments), step.result) << &step - kSteps;
    EXPECT_EQ(vm.Read<i32>(out), step.written) << &step - kSteps;
  }

  // Two nested sections save the earlier state in separate words and restore in reverse order, so
  // the inner restore must leave interrupts off.
  for (const u32 saved : {out, out + 4}) CallAs(a, "intrman", 17, {saved});
  for (const u32 saved : {out + 4, out}) {
    EXPECT_TRUE(a.interrupts_off);
    CallAs(a, "intrman", 18, {vm.Read<u32>(saved)});
  }
  EXPECT_FALSE(a.interrupts_off);
  // The export itself is run as a handler, and its 1 says that CallFunction counts as interrupt
  // context.
  EXPECT_EQ(vm.CallFunction(PlaceHandler(FindExport("intrman", 23)), {}), 1u);
}

}  // namespace
}  // namespace ps2host::iop

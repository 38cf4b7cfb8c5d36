/*
 * Checks the text that IopStatusReport makes of a virtual machine's threads, semaphores and call
 * counts, and that it can be asked for from another thread. The first test sets up a thread that
 * holds a semaphore and one that waits for it, then compares the whole text. The second asks while
 * the machine is running, where the report must give up rather than wait or read changing state.
 */
#include "runtime/iop/status_report.h"

#include <algorithm>
#include <future>

#include "fixture.h"

namespace ps2host::iop {
namespace {

using IopReport = IopTest;

TEST_F(IopReport, ListsThreadsTheirSemaphoresAndFrequentCalls) {
  EXPECT_EQ(IopStatusReport(vm), "");

  Thread &holder = StartThread(20, 0x100), &waiter = StartThread(30, 0x200);
  const u32 semaphore = Call("thsemap", 4, {Place({0, 0, 1, 1})});
  Elapse(1);
  // The return address is what the report names as the place where the semaphore was taken. It was
  // never given back, which shows as thread 0 and -1.0 s.
  holder.registers.r[kRa] = 0x148;
  CallAs(holder, "thsemap", 8, {semaphore});
  CallAs(holder, "intrman", 8);
  CallAs(waiter, "thsemap", 8, {semaphore});
  Elapse(2'500'000);
  EXPECT_EQ(IopStatusReport(vm),
            "  IOP thread 1: ready, priority 20, entry 0x00000100, at 0x00000100, interrupts off\n"
            "  IOP thread 2: waiting on a semaphore, priority 30, entry 0x00000200, at 0x00000200 "
            "(semaphore 3: count 0, 1 queued; taken by thread 1 at 0x00000148 2.5 s ago, given by "
            "0 at 0x00000000 -1.0 s ago)\n");

  vm.trace = true;
  // Equal counts are listed from the highest address down, and of the 31 targets only 30 are
  // printed.
  for (u32 target = 0; target < 31; ++target) vm.call_counts[target] = {target < 2 ? 9u : 1u, 0x40};
  const std::string report = IopStatusReport(vm);
  EXPECT_THAT(report, testing::StartsWith("  IOP calls, most frequent:\n"
                                          "    0x00000001 x9 (from 0x00000040)\n"
                                          "    0x00000000 x9 (from 0x00000040)\n"
                                          "    0x0000001E x1"));
  EXPECT_EQ(std::ranges::count(report, '\n'), 1 + 30 + 2);
}

TEST_F(IopReport, AnotherThreadNeverReadsARunningIop) {
  const auto from_watchdog = [&] {
    return std::async(std::launch::async, IopStatusReport, std::cref(vm));
  };
  std::string while_stuck;
  StartThread(20, PlaceHandler([&](Vm&, Context& context) {
                // This blocks inside the guest's own slice, so a report that waited for the slice
                // to end would deadlock here.
                while_stuck = from_watchdog().get();
                return Return(context, 0);
              }));
  vm.Advance(kFullBudget);
  EXPECT_EQ(while_stuck, "  IOP: the EE thread is still inside it; no status taken\n");

  // For the thread sanitizer: reports that race with slices.
  StartThread(20, Place({0x1000FFFF, 0}));
  auto report = from_watchdog();
  while (report.wait_for(std::chrono::microseconds(50)) != std::future_status::ready) vm.Advance(0);
  EXPECT_THAT(from_watchdog().get(), HasSubstr("IOP thread 1: dormant"));
}

}  // namespace
}  // namespace ps2host::iop

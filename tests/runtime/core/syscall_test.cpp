/*
 * Makes system calls the way a guest program does, with the number in v1 and arguments from a0 on,
 * then checks v0, guest memory, the log and the run statistics. The cases go from unknown numbers,
 * through the choice between a host hook, a handler installed by the guest and a built-in service,
 * to single services. Handlers, stack and heap set by one call stay for the next, so the order of
 * calls within a test matters.
 */
#include "runtime/core/syscall.h"

#include <cstring>

#include "base/notes.h"
#include "core_test_support.h"
#include "runtime/core/dispatch.h"
#include "runtime/core/exceptions.h"
#include "runtime/core/function_table.h"
#include "runtime/core/guest_memory.h"
#include "runtime/core/run_statistics.h"

namespace ps2host {
namespace {

using lifted::Context;
using namespace lifted::reg;

// v0 starts as 0xDEAD, so a service that leaves it alone cannot pass for one that returned 0. The
// result is read as 64 bits to show sign extension.
i64 Call(i32 number, u32 first = 0, u32 second = 0, u32 third = 0) {
  Context ctx;
  ctx.SetWord(v0, 0xDEAD);
  ctx.SetWord(v1, number);
  ctx.SetWord(a0, first);
  ctx.SetWord(a1, second);
  ctx.SetWord(a2, third);
  Syscall(ctx);
  return static_cast<i64>(ctx.gpr[v0]);
}

TEST(Syscall, EachNumberIsCountedAndNotedOnce) {
  const std::string note =
      "[host] kernel ? (0x99) a0=0x00000007 a1=0x00000000 a2=0x00000000 a3=0x00000000";
  EXPECT_EQ(LogOf([] { Call(0x99, 7), Call(0x99, 7); }), note + "\n");
  SetRepeatNotes(true);
  EXPECT_EQ(LogOf([] { Call(0x99, 7); }), note + " (again)\n");
  // INT32_MIN has no positive counterpart in 32 bits, so finding a service by negating the number
  // would overflow.
  for (const i32 number : {INT32_MIN, -256, -255, 256}) EXPECT_EQ(Call(number), 0);
  EXPECT_EQ(GetRunStatistics().SyscallsUsed(),
            (std::map<i32, u64>{{INT32_MIN, 1}, {-256, 1}, {-255, 1}, {0x99, 3}, {256, 1}}));
}

TEST(Syscall, GuestHandlersComeBeforeTheKernelExceptForAlarms) {
  GetSyscallHooks().kernel_service = [](Context&, i32 number, i32& result) {
    result = -number;
    // A false return passes the call on, and the result stored above is dropped: 116 gives 0
    // below, not -116.
    return number < 60;
  };
  RegisterOverride(0x4000, [](Context& ctx) { ctx.gpr[v0] = 1234; }, "handler");
  EXPECT_EQ(Call(8), -8);
  // Installs the guest function at 0x4000 for three numbers. 8 is taken over, under -8 too; 24
  // stays with the kernel hook; 256 must leave 0x1400 zero, where entry 256 of a table at 0x1000
  // would lie.
  for (const u32 number : {8, 24, 256}) EXPECT_EQ(Call(116, number, 0x4000), 0);
  EXPECT_EQ(Call(8), 1234);
  EXPECT_EQ(Call(-8), 1234);
  EXPECT_EQ(Call(24), -24);
  EXPECT_EQ(GuestLoadU32(0x1000 + 4 * 256), 0u);
}

TEST(Syscall, StartUpServices) {
  EXPECT_EQ(Call(60, 0, 0xFFFFFFFF, 0x10000), 0x01FFFD60);
  // A size of -1 takes the heap up to the stack, so call 60 must come first: 0x02000000 less its
  // 0x10000 bytes of stack is 0x01FF0000.
  EXPECT_EQ(Call(61, 0x500000, 0xFFFFFFFF), 0x01FF0000);
  EXPECT_EQ(Call(61, 0x500000, 0x100), 0x500100);
  EXPECT_EQ(Call(62), 0x500100);
  Call(75, 0x3000);
  // The copy starts 4 bytes before 0x3000, so what service 75 wrote there lands at 0x3010 + 4.
  Call(90, 0x3010, 0x2FFC, 11);
  EXPECT_EQ(GuestLoad64(0x3014), 0x00012010u);
  Call(113, 0x80007F00);
  EXPECT_EQ(Call(-112), static_cast<i32>(0x80007F00));
  EXPECT_EQ(Thrown<GuestExit>([] { Call(4, 3); }).code, 3);
  EXPECT_EQ(Thrown<Unimplemented>([] { Call(7); }).text,
            "the kernel service ExecPS2, which starts another program");
}

TEST(Syscall, TheDebugConsoleAndTracedSifTransfersReachTheLog) {
  std::strcpy(reinterpret_cast<char*>(RdramBase + 0x5000), "ready\r\n");
  const u32 record[] = {0x5000, 0x800, 6, 0x44};
  std::memcpy(RdramBase + 0x6000, record, sizeof record);
  EXPECT_EQ(Call(124, 1), -1);
  EXPECT_EQ(LogOf([] { Call(124, 16, 0x6000); }), "[guest] ready\n");

  GetSyscallHooks().sif_dma_transfers = [](u32 records, i32 count) {
    GuestStore32(records, count);
  };
  SetCallTracing(true);
  // The trace shows the source 0x5000 although the hook overwrites that word with the count, so it
  // is printed before the hook runs. Six bytes are shown as two whole little-endian words:
  // 64616572 is "read".
  EXPECT_EQ(LogOf([] { EXPECT_EQ(Call(119, 0x6000, 1), 1); }),
            "[kernel SifSetDma (0x77) a0=0x00006000 a1=0x00000001 a2=0x00000000 a3=0x00000000]\n"
            "  [sif dma] src=0x00005000 dest=0x00000800 size=6 attr=0x44: 64616572 000A0D79\n");
  EXPECT_EQ(GuestLoadU32(0x6000), 1u);
}

}  // namespace
}  // namespace ps2host

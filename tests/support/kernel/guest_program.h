// Guest programs written as host lambdas, for running on the real scheduler. The kernel is the
// process's, so a process runs one program. Header-only, so that benchmarks can use it too.
#pragma once

#include <deque>
#include <functional>
#include <utility>

#include "base/clock.h"
#include "runtime/core/call_stack.h"
#include "runtime/core/exceptions.h"
#include "runtime/core/function_table.h"
#include "runtime/core/guest_memory.h"
#include "runtime/core/preemption.h"
#include "runtime/core/syscall.h"
#include "runtime/kernel/scheduler.h"

namespace test {

using GuestCode = std::function<void(lifted::Context&)>;

enum KernelCall : i32 {
  kExit = 4,
  kAddIntcHandler = 16,
  kRemoveIntcHandler = 17,
  kAddDmacHandler = 18,
  kEnableIntc = 20,
  kEnableDmac = 22,
  kDisableDmac = 23,
  kSetAlarm = 24,
  kReleaseAlarm = 25,
  kCreateThread = 32,
  kStartThread = 34,
  kExitThread = 35,
  kChangeThreadPriority = 41,
  kRotateThreadReadyQueue = 43,
  kGetThreadId = 47,
  kReferThreadStatus = 48,
  kSleepThread = 50,
  kWakeupThread = 51,
  kSuspendThread = 55,
  kResumeThread = 57,
  kCreateSema = 64,
  kDeleteSema = 65,
  kSignalSema = 66,
  kWaitSema = 68,
  kPollSema = 69,
  kInterruptWakeupThread = -52,
  kInterruptSuspendThread = -56,
  kInterruptSignalSema = -67,
};

inline constexpr u32 kMainThread = 1;
inline constexpr u32 kFirstGuestFunction = 0x100000;
inline constexpr u32 kParameterRecord = 0x80000;

// Gives the code a guest address.
inline u32 GuestFunction(GuestCode code) {
  static std::deque<GuestCode> functions;
  const auto pc = static_cast<u32>(kFirstGuestFunction + 4 * functions.size());
  functions.push_back(std::move(code));
  const auto run = [](lifted::Context& ctx) {
    functions[(ps2host::CurrentGuestCallStack().Top() - kFirstGuestFunction) / 4](ctx);
  };
  ps2host::RegisterOverride(pc, run, "test code");
  return pc;
}

inline i32 Call(lifted::Context& ctx, i32 number, u32 a0 = 0, u32 a1 = 0, u32 a2 = 0, u32 a3 = 0) {
  namespace reg = lifted::reg;
  ctx.SetWord(reg::v1, static_cast<u32>(number));
  ctx.SetWord(reg::a0, a0);
  ctx.SetWord(reg::a1, a1);
  ctx.SetWord(reg::a2, a2);
  ctx.SetWord(reg::a3, a3);
  ps2host::Syscall(ctx);
  return ctx.SignedWord(reg::v0);
}

// A dormant thread with a stack of 0x1000 bytes at 0x200000 and a gp of 0x300000.
inline u32 CreateThread(lifted::Context& ctx, i32 priority, GuestCode code) {
  u32 address = kParameterRecord;
  for (const u32 word : {0u, GuestFunction(std::move(code)), 0x200000u, 0x1000u, 0x300000u,
                         static_cast<u32>(priority)}) {
    ps2host::GuestStore(std::exchange(address, address + 4), word);
  }
  return static_cast<u32>(Call(ctx, kCreateThread, kParameterRecord));
}

inline u32 Spawn(lifted::Context& ctx, i32 priority, GuestCode code) {
  return static_cast<u32>(Call(ctx, kStartThread, CreateThread(ctx, priority, std::move(code))));
}

inline u32 CreateSema(lifted::Context& ctx, i32 count = 0) {
  ps2host::GuestStore<i32>(kParameterRecord + 4, 1);
  ps2host::GuestStore<i32>(kParameterRecord + 8, count);
  return static_cast<u32>(Call(ctx, kCreateSema, kParameterRecord));
}

// Adds and enables an interrupt handler; returns its id.
inline u32 OnIntc(lifted::Context& ctx, u32 cause, GuestCode code) {
  const i32 id = Call(ctx, kAddIntcHandler, cause, GuestFunction(std::move(code)));
  Call(ctx, kEnableIntc, cause);
  return static_cast<u32>(id);
}

inline void OnDmac(lifted::Context& ctx, u32 channel, GuestCode code) {
  Call(ctx, kAddDmacHandler, channel, GuestFunction(std::move(code)));
  Call(ctx, kEnableDmac, channel);
}

inline constexpr u32 kLoopPc = 0x1234;

// A guest loop at kLoopPc.
inline void SpinUntil(lifted::Context& ctx, const std::function<bool()>& done) {
  while (!done()) ps2host::CheckPreemption(ctx, kLoopPc);
}

enum class Time { kVirtual, kReal };

// Returns when the guest has exited; any other end of the run leaves as its exception.
inline void RunGuest(Time time, GuestCode main, i64 slice = ps2host::kUnlimitedSlice) {
  ps2host::GetEmulationClock().Start(time == Time::kVirtual);
  try {
    ps2host::ScheduleGuestThreads({}, GuestFunction(std::move(main)), slice);
  } catch (const ps2host::GuestExit&) {
  }
}

}  // namespace test

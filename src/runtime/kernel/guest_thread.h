// A thread of the guest. Each runs on a fiber of the EE thread, which alone touches these records.
#pragma once

#include <memory>
#include <optional>

#include "platform/fiber.h"
#include "runtime/core/call_stack.h"
#include "runtime/core/context.h"

namespace ps2host {

enum class ThreadState : u32 { kDormant, kReady, kRunning, kWaiting, kSleeping };

struct GuestThread {
  u32 id = 0;
  u32 entry = 0;
  u32 stack = 0;
  u32 stack_size = 0;
  u32 gp = 0;
  i32 priority = 0;  // A lower value is more urgent.
  i32 initial_priority = 0;

  ThreadState state = ThreadState::kDormant;
  u64 ready_sequence = 0;  // Its place among equals, in the ready queue or at a semaphore.
  u32 wait_semaphore = 0;  // While kWaiting.
  i32 wakeup_count = 0;    // Wake-ups that came while it was not sleeping.
  bool suspended = false;  // Never selected while set, whatever the state.
  u64 run_count = 0;

  lifted::Context context;
  GuestCallStack call_stack;
  std::unique_ptr<platform::Fiber> fiber;

  // The budget that was left when ArmImmediatePreemption cut it to 0.
  std::optional<i64> saved_budget;
};

}  // namespace ps2host

// What the kernel needs from the modules above it. The port fills these in before the scheduler
// starts; all are called on the EE thread. Left as they are, the kernel runs on its own.
#pragma once

#include <cstddef>
#include <functional>

#include "base/types.h"

namespace ps2host {

struct KernelHooks {
  // The IOP, and its transfers to the EE over SIF0.
  std::function<void(u64 budget)> advance_iop = [](u64) {};
  std::function<bool()> sif0_transfer_due = [] { return false; };
  std::function<bool()> deliver_sif0_transfer = [] { return false; };
  std::function<size_t()> sif0_queued_count = [] { return size_t{0}; };
  // At each vertical blank: the transfers that the IOP holds until one.
  std::function<void()> release_held_sif0 = [] {};

  // The host's work at each vertical blank, before the game's handlers run.
  std::function<void(u64 frame)> frame_done = [](u64) {};

  // The run has begun to go in real time.
  std::function<void()> start_vif1_worker = [] {};
  // The run has left virtual time, so the sound output's pacing is stale.
  std::function<void()> resync_audio = [] {};

  // With PS2HOST_HITCH: a stretch of monotonic time in which the EE kept a blank waiting.
  std::function<void(u64 start_ns, u64 end_ns)> hitch = [](u64, u64) {};
};

inline KernelHooks& GetKernelHooks() {
  static auto& hooks = *new KernelHooks;
  return hooks;
}

}  // namespace ps2host

// The vertical blanks that have come due and that the EE has not taken yet. The vertical blank
// timer adds to it and the EE thread takes from it.
#pragma once

#include <array>
#include <atomic>
#include <mutex>
#include <optional>

#include "base/types.h"

namespace ps2host {

class BlankQueue {
 public:
  // One due blank and three further ones: a longer stall is not made up for.
  static constexpr u32 kCapacity = 4;

  // Adds a blank that was due at `due_ns` on the monotonic clock. False when the queue is full and
  // the blank is lost.
  bool Add(u64 due_ns);

  // Makes a blank due if none is. A blank of virtual time has no monotonic time: 0.
  void MakeDue(u64 due_ns);

  // The time of the oldest blank.
  std::optional<u64> Take();

  void Clear();
  bool Due() const { return count_.load() != 0; }

 private:
  std::mutex mutex_;
  std::array<u64, kCapacity> times_{};  // A ring.
  u32 oldest_ = 0;
  std::atomic<u32> count_{0};  // Changed under the mutex; polled without it.
};

}  // namespace ps2host

// The kernel's alarms that have not fired yet. The EE thread sets and takes them; the vertical
// blank timer asks when the next is due. Times are on the emulation clock.
#pragma once

#include <limits>
#include <map>
#include <mutex>
#include <optional>

#include "base/types.h"

namespace ps2host {

// The time to an event that will not come.
inline constexpr u64 kNever = std::numeric_limits<u64>::max();

// Alarms count, and timers can count, the lines of the television picture.
inline constexpr double kHorizontalBlankHz = 15'734.25;

struct Alarm {
  i32 id;
  u32 handler;
  u32 argument;
  u16 ticks;  // Horizontal blanks.
  u64 due_ns;
};

class AlarmTable {
 public:
  // Returns the new alarm's id.
  i32 Set(u16 ticks, u32 handler, u32 argument, u64 now_ns);
  // False when there is no such alarm.
  bool Release(i32 id);
  // Removes the due alarm with the lowest id.
  std::optional<Alarm> TakeDue(u64 now_ns);
  // 0 when an alarm is overdue, kNever when there is none.
  u64 TimeToNextAlarm(u64 now_ns) const;

 private:
  mutable std::mutex mutex_;
  std::map<i32, Alarm> alarms_;
  i32 next_id_ = 1;
};

}  // namespace ps2host

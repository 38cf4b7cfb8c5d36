/*
 * Keeps the pending alarms in a map ordered by id, under one mutex. Set turns ticks into a due
 * time, and an alarm leaves the map through either Release or TakeDue, so it cannot be taken
 * twice.
 */
#include "runtime/kernel/alarms.h"

#include <algorithm>

namespace ps2host {

i32 AlarmTable::Set(u16 ticks, u32 handler, u32 argument, u64 now_ns) {
  const std::lock_guard lock(mutex_);
  const i32 id = next_id_++;
  // One tick is about 63,555.6 ns; the cast drops the fraction, which makes it 63,555.
  const auto delay_ns = static_cast<u64>(ticks * 1e9 / kHorizontalBlankHz);
  alarms_[id] = {id, handler, argument, ticks, now_ns + delay_ns};
  return id;
}

bool AlarmTable::Release(i32 id) {
  const std::lock_guard lock(mutex_);
  return alarms_.erase(id) != 0;
}

std::optional<Alarm> AlarmTable::TakeDue(u64 now_ns) {
  const std::lock_guard lock(mutex_);
  const auto due = std::ranges::find_if(
      alarms_, [=](const auto& entry) { return entry.second.due_ns <= now_ns; });
  if (due == alarms_.end()) return std::nullopt;
  return alarms_.extract(due).mapped();
}

u64 AlarmTable::TimeToNextAlarm(u64 now_ns) const {
  const std::lock_guard lock(mutex_);
  u64 nearest_ns = kNever;
  for (const auto& [id, alarm] : alarms_) {
    // Without the max, an overdue alarm would wrap the unsigned difference to a huge wait.
    nearest_ns = std::min(nearest_ns, std::max(alarm.due_ns, now_ns) - now_ns);
  }
  return nearest_ns;
}

}  // namespace ps2host

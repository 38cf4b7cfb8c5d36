// When a finished picture should be shown. Pictures take different times to make, so each is held
// back until a steady delay after its blank: that of the slowest recent picture. It reads no clock.
#pragma once

#include <array>
#include <optional>

#include "base/timing.h"

namespace ps2host {

class DueTimePlanner {
 public:
  struct Picture {
    u64 blank_ns = 0;  // 0 when it is not known.
    u64 now_ns = 0;
    u64 period_ns = kVblankPeriodNs;
    std::optional<RefreshTiming> refresh;
  };

  // Never before `now_ns`.
  u64 Plan(const Picture& picture);

 private:
  static constexpr size_t kHistory = 120;

  u64 LongestDelay() const;
  void UpdateTarget(u64 delay_ns);
  u64 SpaceFromLast(u64 due_ns, u64 now_ns) const;
  u64 AlignToRefresh(u64 due_ns, const Picture& picture) const;

  u64 period_ns_ = 0;  // The one that all below belongs to.
  std::array<u64, kHistory> delays_ns_{};
  size_t next_delay_ = 0;
  u64 target_ns_ = 0;
  u64 last_due_ns_ = 0;
};

}  // namespace ps2host

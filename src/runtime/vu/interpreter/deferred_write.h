// The results of a lower instruction that must wait until the pair's upper instruction has run.
#pragma once

#include <array>
#include <optional>

#include "runtime/core/context.h"
#include "runtime/vu/isa/pair_info.h"

namespace ps2host::vu {

// `target` takes the `lanes` of `source`.
inline void CopyLanes(lifted::VuVector& target, const lifted::VuVector& source, LaneMask lanes) {
  for (const u32 lane : Lanes(lanes)) target[lane] = source[lane];
}

class DeferredWrite {
 public:
  void Stage(VfLanes target, const lifted::VuVector& value) {
    target_ = target;
    value_ = value;
  }

  // Runs `word` through the COP2 executor, and takes back what that did to VF[T] and to the
  // integer and control registers. Leaving VF[T] as it was is no write, and so stalls no reader.
  void StageMacro(lifted::Context& regs, LowerWord word);

  // Where both halves write a lane, the upper's value stays. Returns the lanes that were written.
  VfLanes Commit(lifted::Context& regs, VfLanes upper_write) const;

 private:
  VfLanes target_;
  lifted::VuVector value_{};
  std::optional<std::array<u32, 32>> control_;
};

}  // namespace ps2host::vu

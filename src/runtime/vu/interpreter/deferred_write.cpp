/*
 * Runs a lower instruction ahead of the upper one but holds its register results back, so that the
 * upper half still reads the old values. Commit stores them afterwards.
 */
#include "runtime/vu/interpreter/deferred_write.h"

#include <algorithm>
#include <utility>

#include "runtime/core/cop2.h"

namespace ps2host::vu {

void DeferredWrite::StageMacro(lifted::Context& regs, LowerWord word) {
  lifted::VuVector& vf = regs.vf[word.T()];
  const lifted::VuVector vf_before = vf;
  const auto control_before = std::to_array(regs.vi);

  Cop2Macro(regs, word.MacroForm());

  // The exchange hands the new value to Stage and puts the old one back in one step.
  if (vf != vf_before) Stage({word.T(), word.Dest()}, std::exchange(vf, vf_before));
  if (!std::ranges::equal(regs.vi, control_before)) {
    control_ = std::to_array(regs.vi);
    std::ranges::copy(control_before, regs.vi);
  }
}

VfLanes DeferredWrite::Commit(lifted::Context& regs, VfLanes upper_write) const {
  const VfLanes written = target_.Without(upper_write);
  CopyLanes(regs.vf[written.reg], value_, written.lanes);
  if (control_) std::ranges::copy(*control_, regs.vi);
  return written;
}

}  // namespace ps2host::vu

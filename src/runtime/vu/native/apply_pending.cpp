/*
 * Delivers due Q, P and flags through an ordinary, non-template function.
 */
#include "runtime/vu/native/apply_pending.h"

#include "runtime/vu/vu.h"

namespace ps2host {

void VuNativeApplyPending(Vu& unit) {
  unit.pipeline.DeliverResults(unit.regs.vi[lifted::kVuQ], unit.p);
  unit.pipeline.DeliverFlags(unit.flags);
}

}  // namespace ps2host

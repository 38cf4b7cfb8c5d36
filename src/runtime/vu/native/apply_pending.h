// The step that makes in-flight results visible. Native blocks, the JIT and the interpreter share
// it, so that all three deliver Q, P and the flags at the same cycles.
#pragma once

#include "runtime/vu/vu.h"

namespace ps2host {

// Makes visible what is due at the unit's current cycle: a waiting Q and P, then the queued flag
// updates, oldest first. The cycle is left as it is.
[[gnu::always_inline]] inline void VuNativeApplyPending(auto& unit) {
  unit.pipeline.DeliverResults(unit.regs.vi[lifted::kVuQ], unit.p);
  unit.pipeline.DeliverFlags(unit.flags);
}

}  // namespace ps2host

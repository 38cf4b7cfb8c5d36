// The interpreter's lower pipeline: memory, integers, flag tests, branches, Q, P and XGKICK.
#pragma once

#include "runtime/vu/interpreter/deferred_write.h"

namespace ps2host {
class Vu;
}

namespace ps2host::vu {

// VF results go into `deferred`. Returns the branch target, or kNoBranch.
u32 ExecuteLower(Vu& unit, const PairInfo& pair, u32 pc, DeferredWrite& deferred);

}  // namespace ps2host::vu

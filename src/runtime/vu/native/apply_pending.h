// The step that makes in-flight results visible. Native blocks, the JIT and the interpreter share
// it, so that all three deliver Q, P and the flags at the same cycles.
#pragma once

namespace ps2host {

class Vu;

// Makes visible what is due at the unit's current cycle: a waiting Q and P, then the queued flag
// updates, oldest first. The cycle is left as it is.
void VuNativeApplyPending(Vu& unit);

}  // namespace ps2host

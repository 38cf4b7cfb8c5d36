// Keeps sound in step with the IOP clock and tells IOP code of its transfers. Times are IOP
// microseconds. EE thread.
#pragma once

#include "base/types.h"

namespace ps2host::iop {

class Vm;

// The scheduler's sound step; true when sound still lags the clock. Unless told to catch up, a
// streaming model moves only as far as the instructions that ran, so that it does not outrun the
// IOP code that feeds it.
bool SoundInterrupts(Vm& vm, bool catch_up);

// For the host sound driver: renders up to `until`, stopping at each of its ticks on the way.
void AdvanceNative(u64 until);

// Reports finished voice transfers and the due halves of block transfers that no model streams.
void ServiceSoundEvents(Vm& vm, u64 now);

// Tells the core's listener of a finished half. True when that ran IOP code.
bool RunTransferCallback(Vm& vm, u32 core);

}  // namespace ps2host::iop

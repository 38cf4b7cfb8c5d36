// The EE's side of the vertical blank. For the EE thread.
#pragma once

#include "base/types.h"

namespace ps2host {

// Consumes one due blank; false when none is due.
bool TakeVblank();

// Delivers a blank: the next frame number, the IOP's share of time, the host's frame end, and then
// the game's handlers and alarms.
void VblankInterrupt();

// --real-time-from: the blank at which a run in virtual time goes over to real time; 0 for never.
void SetRealTimeStartFrame(u64 frame);

// --paced: hold the blanks of virtual time to the real rate.
void SetPacedBlanks(bool paced);

}  // namespace ps2host

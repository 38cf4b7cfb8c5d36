// How long the emulated drive takes over a read.
#pragma once

#include "base/types.h"

namespace ps2host {

// Reads take almost no time. The host run sets this before the game starts.
inline bool FastDiscReads = false;

// PS2HOST_DISC_SPEED, and never less than 1. It speeds up reads that are not fast already.
double DiscSpeedFactor();

u64 DriveTimeNs(u64 bytes);

}  // namespace ps2host

// The client of the IOP's file server. Every call waits for its answer. The first open sets the
// client up; until then the others give -1, and afterwards -9 for a descriptor that is not open.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

inline constexpr i32 kOpenRead = 0x1, kOpenWrite = 0x2, kOpenCreate = 0x200, kOpenTruncate = 0x400;
inline constexpr i32 kSeekFromStart = 0, kSeekFromPosition = 1, kSeekFromEnd = 2;

#include "lifted/sdk/file_io/routines.def"

}  // namespace lifted

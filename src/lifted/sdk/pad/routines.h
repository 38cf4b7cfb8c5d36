// The controller library. A port is opened with 256 bytes of the caller's, where the IOP reports
// the controller in every frame; the queries only read there. A request returns 1 when it has been
// sent, and PadPortRequestState tells how it went.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

enum PadConnection : i32 {
  kPadDisconnected = 0,
  kPadPlainReady = 2,  // a controller without modes
  kPadExecuting = 5,
  kPadStable = 6,
};

enum PadRequestState : i32 { kPadRequestComplete = 0, kPadRequestFailed = 1, kPadRequestBusy = 2 };

// What PadPortModeInfo can be asked. Entry -1 of the table is its length.
enum PadModeQuery : i32 { kPadCurrentId = 1, kPadExtendedId = 2, kPadModeTable = 4 };

inline constexpr u32 kPadAreaBytes = 256;
inline constexpr u32 kPadDataBytes = 32;

#include "lifted/sdk/pad/routines.def"

}  // namespace lifted

// What the IOP kernel's calls answer.
#pragma once

#include "base/types.h"

namespace ps2host::iop {

// Result values shared by the export libraries: zero is success and each failure is a distinct
// negative number, so a call that returns an id or a count can report failure by sign.
inline constexpr i32 kOk = 0;
inline constexpr i32 kWrongContext = -100;
inline constexpr i32 kInvalidInterruptLine = -101;
inline constexpr i32 kLineAlreadyDisabled = -103;
inline constexpr i32 kHandlerAlreadyRegistered = -104;
inline constexpr i32 kNoHandler = -105;
inline constexpr i32 kNoFreeTimer = -150;
inline constexpr i32 kUnknownTimer = -151;
inline constexpr i32 kNoMemory = -400;
inline constexpr i32 kUnknownThread = -407;
inline constexpr i32 kUnknownSemaphore = -408;
inline constexpr i32 kUnknownEventFlag = -409;
inline constexpr i32 kUnknownMessageBox = -410;
inline constexpr i32 kNotDormant = -414;
inline constexpr i32 kNotWaiting = -416;
inline constexpr i32 kCannotWait = -417;
inline constexpr i32 kWaitReleased = -418;
// This and kNoMessage also steer the blocking calls: WaitSema and ReceiveMbx block only when their
// poll answers with it.
inline constexpr i32 kSemaphoreZero = -419;
inline constexpr i32 kConditionNotMet = -421;
inline constexpr i32 kNoMessage = -424;
inline constexpr i32 kObjectDeleted = -425;

}  // namespace ps2host::iop

// What the fire routines share: whether the own machine is locked on the target, and a draw
// against a chance.
#pragma once

#include "lifted/pilot/steps/chance.h"
#include "lifted/pilot/steps/records.h"

namespace lifted {

inline bool LockedOnTarget() {
  const Ptr<MachineRecord> own = CurrentPilotMachine;
  return CurrentPilotTarget->object == own->locked_target && (own->target_flags & 0x2) != 0;
}

// The chance is widened before the one draw; it wins when it is above the fraction drawn.
inline bool ChanceDraw(F32 chance) {
  const F64 wide = FloatToDouble(chance);
  const F64 drawn = DrawFraction();
  return DoubleCompare(wide, drawn) > 0;
}

inline void PressFire() { CurrentPilot->pad |= kButtonSquare; }

}  // namespace lifted

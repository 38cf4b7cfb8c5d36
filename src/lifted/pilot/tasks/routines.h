// The pilot's tasks: watching the target through two windows, and answering threats.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/pilot/steps/records.h"

namespace lifted {

// The task parameters of a pilot's rule data. A set flag of 0 has the defaults written.
struct PilotTaskParameters : Record {
  FIELD(0x00, set, u8);
  FIELD(0x01, near_energy_percent, u8);
  FIELD(0x02, near_frames, u8);
  FIELD(0x03, near_bearing_degrees, u8);
  FIELD(0x04, near_distance, i16);
  FIELD(0x06, near_height, i16);
  FIELD(0x11, far_energy_percent, u8);
  FIELD(0x12, far_frames, u8);
  FIELD(0x13, far_bearing_degrees, u8);
  FIELD(0x14, far_height, i16);
  FIELD(0x16, far_nearest, i16);
  FIELD(0x18, far_farthest, i16);
  FIELD(0x20, threat_start_percent, u8);
  FIELD(0x20, threat_percents, u16);  // both of them: 0 has the defaults written
  FIELD(0x21, threat_low_percent, u8);
  FIELD(0x22, threat_frames, u8);
};

// The target window task's state, in the task block.
struct TargetWindowBlock : PilotTaskBlock {
  FIELD(0x08, near_count, i32);
  FIELD(0x0C, far_count, i32);
  FIELD(0x10, near_frames, i32);
  FIELD(0x14, near_energy, F32);
  FIELD(0x18, near_bearing, F32);
  FIELD(0x1C, near_distance, F32);
  FIELD(0x20, near_height, F32);
  FIELD(0x24, far_frames, i32);
  FIELD(0x28, far_energy, F32);
  FIELD(0x2C, far_bearing, F32);
  FIELD(0x30, far_nearest, F32);
  FIELD(0x34, far_farthest, F32);
  FIELD(0x38, far_height, F32);
};

// The threat response task's state, in the task block's argument area.
struct ThreatResponseState : Record {
  FIELD(0x00, count, i32);  // frames while guarding
  FIELD(0x04, start_energy, F32);
  FIELD(0x08, low_energy, F32);
  FIELD(0x0C, frames, i32);  // before the threat may end the guard
};

GLOBAL(0x4D6F0C, WindowDegreesToRadians, F32);  // times degrees over 180: radians
GLOBAL(0x4D6F10, LowThreatLevel, F32);          // while guarding
GLOBAL(0x4D6F14, HighThreatLevel, F32);         // otherwise
GLOBAL(0x4D6F18, AimConeYawOffset, F32);        // added to the yaw difference before wrapping
GLOBAL(0x4C9C70, FacingBearingDivisor, F64);

#include "lifted/pilot/tasks/routines.def"

}  // namespace lifted

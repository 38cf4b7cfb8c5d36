// The mission's own routines of each frame, and which objects lie near the players.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct CameraRecord;
struct FlatColourWords;
struct LockOnBlock;
struct ObjectRecord;

#include "lifted/mission/runtime/routines.def"

// A mission's own routines, by mission number. A mission without one of its own has an empty one.
using MissionRoutine = Fn<void()>;
inline constexpr i32 kMissionSlots = 200;
GLOBAL(0x44B280, MissionSetupTable, MissionRoutine[kMissionSlots]);
GLOBAL(0x44B5A0, MissionUpdateTable, MissionRoutine[kMissionSlots]);
GLOBAL(0x44B8C0, MissionDrawTable, MissionRoutine[kMissionSlots]);

GLOBAL(0x4D9388, AllTargetsDownFlag, i32);  // Worked out again in every frame.

// The state that a mission's own routines keep from frame to frame, cleared at its start.
GLOBAL(0x44BC00, MissionScratchA, u32[0x20]);
GLOBAL(0x44BC80, MissionScratchB, u32[0x20]);

}  // namespace lifted

// What the pad's buttons make a machine do, and the machine's own steps of every frame.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct AreaBox;
struct ArmAnimation;
struct GroundTypeEntry;
struct MachineLoopSoundDesc;
struct MachineRecord;
struct ObjectRecord;
struct PoseElement;
struct TaskRecord;
struct VibrationChannel;

#include "lifted/machine/input/routines.def"

}  // namespace lifted

// The players' cameras: their records, modes, what they follow, their blends and the view that
// each update builds.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/records/camera.h"

namespace lifted {

#include "lifted/camera/control/routines.def"

// What every routine of CameraModeTable is given: where to put the eye and the target, and the
// record.
using CameraModeRoutine = Fn<void(Ptr<Vec4> eye, Ptr<Vec4> target, Ptr<CameraRecord> camera)>;
GLOBAL(0x449120, CameraModeTable, CameraModeRoutine[]);

// The game's tuning of the cameras.
GLOBAL(0x4D73A0, InitialEasingStep, F32);
// The two follow values that no camera routine reads, for the split-screen matches and the others.
GLOBAL(0x4D73A4, SplitFollowExtra0, F32);
GLOBAL(0x4D73A8, SplitFollowExtra1, F32);
GLOBAL(0x4D73AC, FollowExtra0, F32);
GLOBAL(0x4D73B0, FollowExtra1, F32);
// One full turn of the angles that WrapCameraAngle brings into range.
GLOBAL(0x4D74D8, CameraAnglePeriod, F32);

GLOBAL(0x4D7434, EntityChaseEyeSmoothing, F32);
GLOBAL(0x4D7438, EntityChaseTargetSmoothing, F32);

}  // namespace lifted

// The players' cameras: their records, modes, what they follow, their blends and the view that
// each update builds.
#pragma once

#include "lifted/camera/fire_control/routines.h"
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

// The chase view's tuning.
GLOBAL(0x4D73B4, ChaseHeadingAdd, F32);
GLOBAL(0x4D73B8, ChaseHeadingWrap, F32);
GLOBAL(0x4D73BC, ChasePitchTurn, AngleTurn);
GLOBAL(0x4D73C8, ChaseYawTurn, AngleTurn);
GLOBAL(0x4D73D4, ChaseOffsetLimit, F32);
GLOBAL(0x4D73D8, ChasePitchOffsetStep, F32);
GLOBAL(0x4D73DC, ChaseYawOffsetStep, F32);
GLOBAL(0x4D73E0, ChaseYawTotalStep, F32);
GLOBAL(0x4D73E4, ChaseYawLower, F32);
GLOBAL(0x4D73E8, ChaseYawLowerStep, F32);
GLOBAL(0x4D73EC, ChaseEyeSmoothing, F32);
GLOBAL(0x4D73F0, ChaseTargetSmoothing, F32);

// The fixed chase view's tuning.
GLOBAL(0x4D73F4, FixedHeadingAdd, F32);
GLOBAL(0x4D73F8, FixedHeadingWrap, F32);
GLOBAL(0x4D73FC, FixedPitchTurn, AngleTurn);
GLOBAL(0x4D7408, FixedYawTurn, AngleTurn);
GLOBAL(0x4D7414, FixedOffsetLimit, F32);
GLOBAL(0x4D7418, FixedPitchOffsetStep, F32);
GLOBAL(0x4D741C, FixedYawOffsetStep, F32);
GLOBAL(0x4D7420, FixedYawTotalStep, F32);
GLOBAL(0x4D7424, FixedYawLower, F32);
GLOBAL(0x4D7428, FixedYawLowerStep, F32);
GLOBAL(0x4D742C, FixedPitchHighest, F32);
GLOBAL(0x4D7430, FixedPitchLowest, F32);

// The free-fly camera: how long each of twelve buttons has been held, the axis it rises along,
// and the limits of its pitch.
GLOBAL(0x449138, FreeCameraHoldCounters, i32[12]);
GLOBAL(0x449170, FreeCameraUpAxis, Vec4);
GLOBAL(0x4D748C, FreePitchHighest, F32);
GLOBAL(0x4D7490, FreePitchLowest, F32);

GLOBAL(0x4D7434, EntityChaseEyeSmoothing, F32);
GLOBAL(0x4D7438, EntityChaseTargetSmoothing, F32);

}  // namespace lifted

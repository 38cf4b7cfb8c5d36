// The game's tuning of a machine's movement, kept in its small-data area.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

// The animation-timed states.
GLOBAL(0x49988C, Animation51FeedbackStrength, F32);
GLOBAL(0x499890, Animation51FeedbackLength, F32);

// Braking.
GLOBAL(0x4D7074, StoppedSpeed, F32);

// Attacks.
GLOBAL(0x4D7078, AttackArmingThreshold, F32);
GLOBAL(0x4D707C, LockOnHeadingOffset, F32);
GLOBAL(0x4D7080, AttackEffectHeadingOffset, F32);
GLOBAL(0x499884, AttackHitFeedback, F32);
GLOBAL(0x49989C, HomingAimDrop, F32);  // Below the target's middle.
GLOBAL(0x4D709C, HomingBearingHigh, F32);
GLOBAL(0x4D70A0, HomingBearingTurn, F32);
GLOBAL(0x4D70A4, HomingStopFactor, F32);  // Of the two bodies' radii.

// State entries.
GLOBAL(0x4D70B8, KnockbackDamping, F32);
GLOBAL(0x4D70C0, TakeOffHeightLimit, F32);  // Above the ground; higher up the machine thrusts.
GLOBAL(0x49A178, PartGroupSoundVolume, i32);
GLOBAL(0x49A17C, PartGroupSoundDistance, i32);

// Standing.
GLOBAL(0x49A124, IdleSoundVolume, i32);
GLOBAL(0x49A128, StepSoundVolume, i32);
GLOBAL(0x49A154, IdleSoundDistance, i32);
GLOBAL(0x49A158, StepSoundDistance, i32);

// The proximity gauge.
GLOBAL(0x4D70C4, NearProximityScale, F32);
GLOBAL(0x4D70C8, ProximityEasing, F32);

// Turning toward the lock target during an attack.
GLOBAL(0x4D7084, AttackAimOffset, F32);  // Added to the bearing; also its upper bound.
GLOBAL(0x4D7088, AttackAimTurn, F32);
GLOBAL(0x4D708C, AttackHeadingHigh, F32);
GLOBAL(0x4D7090, AttackHeadingTurnDown, F32);
GLOBAL(0x4D7094, AttackHeadingLow, F32);
GLOBAL(0x4D7098, AttackHeadingTurnUp, F32);
GLOBAL(0x49A108, SwingSoundVolume, i32);
GLOBAL(0x49A138, SwingSoundDistance, i32);

// Landing, and the end of a special action.
GLOBAL(0x4D70A8, LightLandingTolerance, F32);
GLOBAL(0x4D70AC, LightLandingDamping, F32);
GLOBAL(0x4D70B0, HardLandingTolerance, F32);
GLOBAL(0x4D70B4, HardLandingDamping, F32);
GLOBAL(0x4D70BC, ActionCancelHeight, F32);  // Above the ground, where a cancelled dash falls.
GLOBAL(0x49A10C, LightLandingVolumeScale, i32);
GLOBAL(0x49A110, HardLandingVolume, i32);
GLOBAL(0x49A13C, LightLandingSoundDistance, i32);
GLOBAL(0x49A140, HardLandingSoundDistance, i32);

// Heat.
GLOBAL(0x499B18, MissionHeatFactor, F32);
GLOBAL(0x499B1C, VersusHeatFactor, F32);
GLOBAL(0x499B20, OverheatedHeatFactor, F32);

// The aim pitch.
GLOBAL(0x49A1B8, AimHoldOffFrames, F32);  // After a recentre.
GLOBAL(0x49A1BC, AimRateStep, F32);
GLOBAL(0x49A1C0, AimRateDecay, F32);
GLOBAL(0x49A1C4, AimRateLimit, F32);
GLOBAL(0x49A1C8, LowestAimPitch, F32);
GLOBAL(0x49A1CC, HighestAimPitch, F32);

// The motion step.
GLOBAL(0x4D70CC, MoveQueryLift, F32);  // The horizontal move's cylinder starts this far up.
GLOBAL(0x4D70D0, LostDistanceBraking, F32);
GLOBAL(0x4D70D4, FitAllowance, F32);
GLOBAL(0x4D70D8, NoFitStandingDrop, F32);
GLOBAL(0x4D70DC, NoFitGroundDrop, F32);
GLOBAL(0x4D70E0, DropQueryLift, F32);

// The probes.
GLOBAL(0x4D70E4, GroundQueryHeight, F32);
GLOBAL(0x4D70E8, NoGroundDrop, F32);  // Below the point, where no ground answers.
GLOBAL(0x4D70EC, StandingRadiusMargin, F32);
GLOBAL(0x4D70F0, StandingQueryHeight, F32);  // Also the drop where nothing is stood on.
GLOBAL(0x4D70F4, MachineTopMargin, F32);
GLOBAL(0x4D70F8, MoveRadiusMargin, F32);
GLOBAL(0x4D70FC, MoveQueryHeight, F32);
GLOBAL(0x4D7100, MoveMachineQueryHeight, F32);  // Also the rise where nothing is met.

}  // namespace lifted

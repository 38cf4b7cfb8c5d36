// The records and the game's data that the control of a player's machine reads.
#pragma once

#include "lifted/effects/pool/records.h"
#include "lifted/kit/kit.h"
#include "lifted/machine/actions/records.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"

namespace lifted {

// The animation that an arm's model plays.
struct ArmAnimation : Record {
  FIELD(0x81, runs, u8);  // 1 while it plays
};

// The machine's frame model: the matrix that the two-player view hangs the node tree from, and a
// point from which the ground effects are projected.
struct MachineFrameModel : Record {
  FIELD(0x340, frame, Matrix4);  // Its z axis gives the aimed arms their heading.
  FIELD(0x3A0, node, Ptr<ModelPart>);
  FIELD(0x1670, projection_origin, Vec4);
};

// Where an effect starts, as SpawnEffectAt copies it.
struct EffectPlacement : Record {
  SIZE(0x80);
  FIELD(0x00, position, Vec4);
  FIELD(0x10, rotation, Vec4);
  FIELD(0x20, scale, Vec4);
  FIELD(0x30, colour, Vec4);
};

// What an effect of the machine's body hangs on.
struct EffectAttachment : Record {
  SIZE(0x50);
  FIELD(0x40, owner, Ptr<ObjectRecord>);
  FIELD(0x44, unk44, u32);
};

// Thresholds and rates of the control step.
GLOBAL(0x4D7024, ProximityEventThreshold, F32);
GLOBAL(0x4D7028, GroundSpeedSmoothing, F32);
GLOBAL(0x4D702C, SurfaceMargin, F32);
GLOBAL(0x4D7030, LandingMargin, F32);
GLOBAL(0x4D7034, ResponseHeadingOffset, F32);
GLOBAL(0x4D7038, ResponseScatterScale, F32);
GLOBAL(0x4D703C, RecoverySpeedX, F32);
GLOBAL(0x4D7040, RecoverySpeedZ, F32);
GLOBAL(0x4D7044, BaseHeatDivisor, F32);
GLOBAL(0x4D7048, HeatWarningFraction, F32);
GLOBAL(0x4D704C, LandingSpeedThreshold, F32);
GLOBAL(0x4D7050, ContactHeadingMargin, F32);
GLOBAL(0x4D7054, StepIntensityThreshold, F32);
GLOBAL(0x4D7058, FootfallSoundThreshold, F32);
GLOBAL(0x4D705C, AreaEffectMagnitudeThreshold, F32);
GLOBAL(0x4D7060, ProjectionFactorFloor, F32);
GLOBAL(0x4D7064, HeadingMinimumDisplacement, F32);
GLOBAL(0x4D7068, HeadingMinimumVelocity, F32);
GLOBAL(0x4D706C, GroundSoundMargin, F32);
GLOBAL(0x4D7070, LoopLevelDivisor, F32);

GLOBAL(0x499880, MinimumBoostedIntensity, F32);
GLOBAL(0x4998C0, PeriodicTaskPeriod, u16);
GLOBAL(0x4998C4, PeriodicTaskPeriodTwoPlayers, u16);
GLOBAL(0x499A60, HeatIntakeRate, F32);
GLOBAL(0x499B40, HitHeat, F32);
GLOBAL(0x499B4C, HeatIntakeCap, F32);
GLOBAL(0x499B50, OverheatDamage, F32);
GLOBAL(0x499B78, EnvironmentHeatGain, F32);
GLOBAL(0x499B7C, EnvironmentHeatMax, F32);
GLOBAL(0x499B80, EnvironmentHeatMin, F32);

// The machines' sounds: volumes, ranges and pitches.
GLOBAL(0x49A104, FirstContactVolume, i32);
GLOBAL(0x49A12C, StepLoopVolume, i32);
GLOBAL(0x49A134, FirstContactRange, i32);
GLOBAL(0x49A15C, StepLoopRange, i32);
GLOBAL(0x49A160, StepLoopPitchQuiet, i32);
GLOBAL(0x49A164, StepLoopPitchFull, i32);
GLOBAL(0x49A170, FootfallVolume, i32);
GLOBAL(0x49A174, FootfallRange, i32);
GLOBAL(0x49A184, GroundSoundVolume, i32);
GLOBAL(0x49A188, GroundSoundPitch, i32);
GLOBAL(0x49A18C, GroundSoundRange, i32);
GLOBAL(0x49A190, LandingVolume, i32);
GLOBAL(0x49A194, LandingRange, i32);

// What the damage routine takes as the direction of a hit or overheating, and of harmful ground.
GLOBAL(0x447A70, HitVector, Vec4);
GLOBAL(0x447CF0, GroundHazardVector, Vec4);
GLOBAL(0x447D00, AttachmentCorrection, Matrix4);
GLOBAL(0x447D40, FootfallPlacement, EffectPlacement);
GLOBAL(0x447DC0, PeriodicTaskRotation, Vec4);
GLOBAL(0x4C9D60, PadPortRules, u32[6]);  // A routine's address for each game mode.
GLOBAL(0x4D9490, OverheatHit, HitRecord);
GLOBAL(0x4D9498, LastHit, HitRecord);

// The game then plays the player's part for them.
inline bool InputIsScripted() {
  if (GameModeFlags->match_state != 0) return true;
  return GameModeFlags->mode == GameMode::kMission && GameModeFlags->input_locked == 1;
}

}  // namespace lifted

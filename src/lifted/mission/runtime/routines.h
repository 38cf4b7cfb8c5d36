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

// Set by other code to make each overlay's shaking grow or die away.
GLOBAL(0x2FE6F0, DistortionFlagA, u8);
GLOBAL(0x2FE770, DistortionFlagB, u8);
GLOBAL(0x4D761C, DistortionScaleA, F32);
GLOBAL(0x4D7620, DistortionRestartBelow, F32);
GLOBAL(0x4D7624, DistortionRestartX, F32);
GLOBAL(0x4D7628, DistortionRestartY, F32);
GLOBAL(0x4D762C, DistortionScaleX, F32);
GLOBAL(0x4D7630, DistortionScaleY, F32);

// The rates at which ten objects of pool 1 take on a phase in one mission.
GLOBAL(0x4D7634, ObjectPhaseRates, F32[10]);

// The held, placed sounds of a mission's own routines. Most missions keep one held sound in the
// first word; one keeps three, at the objects of pool 2 nearest player 0, and the places they
// sound from. The sound system keeps the addresses of those places, not copies.
inline constexpr i32 kNoHeldSound = 999;
struct NearObjectSoundState : Record {
  static constexpr i32 kNearSounds = 3;
  SIZE(64);
  FIELD(0x00, held_slot, i32);
  FIELD(0x00, near_slots, i32[kNearSounds]);
  FIELD(0x10, near_positions, Vec4[kNearSounds]);  // the fourth words are not written
};
GLOBAL(0x1C38440, MissionSounds, NearObjectSoundState);
GLOBAL(0x1C38410, SegmentSoundPosition, Vec4);

// A mission's segmented object, object 0 of pool 1 with its segments as parts 1 to 7, and the
// objects of pool 1 that ride on them: four lists of a rider for each segment, and the objects
// that take the places of the chain's end riders.
struct SegmentObjects : Record {
  static constexpr i32 kListLength = 8;  // the last entry is not read
  SIZE(0x90);
  FIELD(0x00, riders, u32[4 * kListLength]);
  FIELD(0x80, replacements, u32[4]);
};
GLOBAL(0x44BD00, SegmentObjectTable, SegmentObjects);
GLOBAL(0x4CA060, SegmentSpawnOffsets, Vec4[8]);  // in a segment's space: four for the first one
GLOBAL(0x4D765C, SegmentAngleUpper1, F32);
GLOBAL(0x4D7660, SegmentAnglePeriod1, F32);
GLOBAL(0x4D7664, SegmentAngleLower1, F32);
GLOBAL(0x4D7668, SegmentSpawnLimit1, F32);
GLOBAL(0x4D766C, SegmentAnglePeriod2, F32);
GLOBAL(0x4D7670, SegmentAngleUpper2, F32);
GLOBAL(0x4D7674, SegmentAngleLower2, F32);
GLOBAL(0x4D7678, SegmentSpawnLimit2, F32);

// The objects of pool 1 that a mission switches off with its segmented object.
GLOBAL(0x4D9548, HiddenObjectListA, i8[7]);
GLOBAL(0x4D9558, HiddenObjectListB, i8[7]);
GLOBAL(0x4D9560, HiddenObjectListC, i8[7]);
GLOBAL(0x4D9568, HiddenObjectListD, i8[2]);

// Jump tables of the game's data that this module's routines dispatch through.
GLOBAL(0x4CA000, HudModeCaseTable, u32[5]);  // places in MissionSetupCommon, by game mode - 1

}  // namespace lifted

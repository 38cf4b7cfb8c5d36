// A mission's segmented object: a chain of seven segments with objects riding on them, which
// wakes at a fixed frame, spawns tasks along itself, swaps its end riders later on and keeps a
// held sound at its middle while the mission lasts.
#include "lifted/effects/mini/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/mission/runtime/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/object.h"
#include "lifted/render/animation/routines.h"
#include "lifted/system/sound/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr u16 kOffBits = ObjectRecord::kNotDrawn | ObjectRecord::kSwitchedOff;
constexpr u16 kFinishedAndOff = kOffBits | ObjectRecord::kFinished;
constexpr u32 kStartFrame = 3600;
constexpr u32 kSwapFrame = 8040;
constexpr i32 kSegments = 7;
constexpr i32 kRiderLists = 4;
constexpr i32 kSpawnsPerSegment = 4;
constexpr i32 kSpawnedTaskKind = 360;
constexpr u32 kSpawnFrameStep = 10;
constexpr i32 kSegmentSound = 0xC02;
constexpr i32 kSegmentSoundParameter = 0x3C007F;
constexpr i32 kSoundSegment = 4;
constexpr i32 kFirstNoSlot = 80;

Ptr<ObjectRecord> PoolOneObject(u32 index) { return ObjectPools[1] + static_cast<i32>(index); }

void SwitchOff(Ptr<ObjectRecord> object) { object->flags = object->flags | kOffBits; }
void SwitchOn(Ptr<ObjectRecord> object) {
  object->flags = object->flags & static_cast<u16>(~kOffBits);
}

u32 Rider(i32 list, i32 segment_index) {
  return SegmentObjectTable->riders[list * SegmentObjects::kListLength + segment_index];
}

// The chain's ends go; each is replaced by one that takes its hit points, or by one that keeps
// its own when the end had none left.
void SwapEndRiders() {
  SwitchOff(PoolOneObject(Rider(0, 0)));
  SwitchOff(PoolOneObject(Rider(1, 0)));
  SwitchOff(PoolOneObject(Rider(0, kSegments - 1)));
  const i32 first = PoolOneObject(Rider(0, 0))->hit_points;
  SwitchOff(PoolOneObject(Rider(1, kSegments - 1)));
  if (first <= 0) {
    SwitchOn(PoolOneObject(SegmentObjectTable->replacements[2]));
  } else {
    PoolOneObject(SegmentObjectTable->replacements[0])->hit_points = first;
    SwitchOn(PoolOneObject(SegmentObjectTable->replacements[0]));
  }
  const i32 last = PoolOneObject(Rider(0, kSegments - 1))->hit_points;
  if (last <= 0) {
    SwitchOn(PoolOneObject(SegmentObjectTable->replacements[3]));
  } else {
    PoolOneObject(SegmentObjectTable->replacements[1])->hit_points = last;
    SwitchOn(PoolOneObject(SegmentObjectTable->replacements[1]));
  }
}

// Riders of lists 0, 2 and 3 come on; list 1 stays off. The animation starts from its first frame.
void StartChain(Ptr<ObjectRecord> chain) {
  for (i32 k = 0; k < kSegments; ++k) {
    for (const i32 list : {0, 2, 3}) {
      const Ptr<ObjectRecord> rider = PoolOneObject(Rider(list, k));
      rider->flags = rider->flags & static_cast<u16>(~ObjectRecord::kNotDrawn);
    }
    for (const i32 list : {0, 2, 3}) {
      const Ptr<ObjectRecord> rider = PoolOneObject(Rider(list, k));
      rider->flags = rider->flags & static_cast<u16>(~ObjectRecord::kSwitchedOff);
    }
  }
  SetAnimation(chain, 0);
  AdvanceAnimationAndPose(chain);
}

// Each angle is brought back by the period at most once in each direction.
void WrapAngle(Ptr<F32> angle, F32 upper, F32 period, F32 lower) {
  if (*angle > upper) *angle = *angle - period;
  if (lower > *angle) *angle = *angle + period;
}

// Four draws for every segment in every frame; a task may come of them only every tenth frame,
// and only for a draw between the threshold and the limit.
void SpawnAlongSegment(Ptr<ModelPart> part, i32 segment, Ptr<Vec4> offsets, Ptr<Vec4> angles,
                       F32 threshold, F32 limit) {
  Local<Vec4> position;
  const F32 scale = F32::FromBits(0x30800000);  // 2 to the -30
  for (i32 j = 0; j < kSpawnsPerSegment; ++j) {
    const i32 drawn = RandomNext();
    const u32 frame = BattleFrameCounter;
    const F32 value = 1000.0f - (ToFloat(drawn) * 1000.0f) * scale;
    if (frame % kSpawnFrameStep != 0 || !(value > threshold) || !(value < limit)) continue;
    MatrixApply(position, part->node_matrix, offsets + (segment == 1 ? j : kSpawnsPerSegment + j));
    position->w = 1.0f;
    SpawnTask(kSpawnedTaskKind, 0, 0, static_cast<i32>(position.address),
              static_cast<i32>(angles.address), 0, 0, 0, 0, 0);
  }
}

// The riders that ride in this phase, the summed angles and the spawns, segment by segment. The
// bounds are game data that nothing writes, so it is the same to read them once for the phase.
struct Phase {
  bool ends_ride;
  F32 upper, period, lower, threshold, limit;
};

void RunPhase(Ptr<ObjectRecord> chain, const Phase& phase, Ptr<Vec4> offsets, Ptr<Vec4> angles) {
  const Ptr<ModelPart> parts = chain->parts;
  for (i32 k = 0; k < kSegments; ++k) {
    const i32 segment = k + 1;
    const Ptr<ModelPart> part = parts + segment;
    for (i32 list = 0; list < kRiderLists; ++list) {
      if (list < 2 && !phase.ends_ride && (k == 0 || k == kSegments - 1)) continue;
      PlaceObjectAtNode(PoolOneObject(Rider(list, k)), part);
    }
    VectorAdd(angles, angles, part->angles);
    WrapAngle(&angles->x, phase.upper, phase.period, phase.lower);
    WrapAngle(&angles->y, phase.upper, phase.period, phase.lower);
    WrapAngle(&angles->z, phase.upper, phase.period, phase.lower);
    angles->w = 1.0f;
    SpawnAlongSegment(part, segment, offsets, angles, phase.threshold, phase.limit);
  }
}

// Started while the mission is undecided and a slot is free, stopped once it is decided.
void KeepHeldSound() {
  const i32 slot = MissionSounds->held_slot;
  const i8 outcome = GameModeFlags->mission_outcome;
  if (slot == kNoHeldSound && outcome == 0) {
    const i32 given =
        PlaySoundEffectAtHeld(kSegmentSound, kSegmentSoundParameter, SegmentSoundPosition, 2000.0f);
    MissionSounds->held_slot = given;
    if (given >= kFirstNoSlot) MissionSounds->held_slot = kNoHeldSound;
  } else if (outcome != 0 && slot != kNoHeldSound) {
    StopSoundSlot(slot, 0);
    MissionSounds->held_slot = kNoHeldSound;
  }
}

}  // namespace

void HideMissionObjectLists::Body() {
  const Ptr<ObjectRecord> pool = ObjectPools[1];
  const u16 flags = pool->flags;
  MissionSounds->held_slot = kNoHeldSound;
  pool->flags = flags | kFinishedAndOff;
  for (i32 i = 0; i < 2; ++i) SwitchOff(pool + HiddenObjectListD[i]);
  for (i32 k = 0; k < kSegments; ++k) {
    SwitchOff(pool + HiddenObjectListA[k]);
    SwitchOff(pool + HiddenObjectListB[k]);
    SwitchOff(pool + HiddenObjectListC[k]);
  }
}

// Frames 3600 and 8040 act again if the routine runs twice while the counter holds them.
void UpdateSegmentedObject::Body() {
  Local<Vec4[8]> offsets;
  Local<Vec4> angles;
  const Ptr<ObjectRecord> chain = ObjectPools[1];
  const u32 frame = BattleFrameCounter;
  MoveQuads(offsets, SegmentSpawnOffsets, 8);
  if (frame < kStartFrame) return;
  if (frame == kSwapFrame) {
    SwapEndRiders();
  } else if (frame == kStartFrame) {
    StartChain(chain);
  }
  if (BattleFrameCounter >= kStartFrame + 1) AdvanceAnimationAndPose(chain);
  ClearWords(angles, 4);
  const Ptr<Vec4> offset_list = offsets.As<Vec4>();
  if (BattleFrameCounter < kSwapFrame) {
    const Phase first{true,   SegmentAngleUpper1, SegmentAnglePeriod1, SegmentAngleLower1,
                      390.0f, SegmentSpawnLimit1};
    RunPhase(chain, first, offset_list, angles);
  } else {
    const Phase second{false,  SegmentAngleUpper2, SegmentAnglePeriod2, SegmentAngleLower2,
                       350.0f, SegmentSpawnLimit2};
    RunPhase(chain, second, offset_list, angles);
    for (i32 z = 0; z < 4; ++z) {
      const Ptr<ModelPart> part = chain->parts.Load() + (z % 2 == 0 ? 1 : kSegments);
      PlaceObjectAtNode(PoolOneObject(SegmentObjectTable->replacements[z]), part);
    }
  }
  const Ptr<ModelPart> middle = chain->parts.Load() + kSoundSegment;
  const Ptr<Vec4> at = middle->node_matrix->rows[3];
  SegmentSoundPosition->x = at->x;
  SegmentSoundPosition->y = at->y;
  SegmentSoundPosition->w = 1.0f;
  SegmentSoundPosition->z = at->z;
  KeepHeldSound();
}

}  // namespace lifted

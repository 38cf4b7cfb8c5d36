// Three held sounds that follow the objects of pool 2 nearest player 0.
#include "lifted/effects/mini/routines.h"
#include "lifted/mission/runtime/routines.h"
#include "lifted/records/machine.h"
#include "lifted/records/object.h"
#include "lifted/system/sound/routines.h"

namespace lifted {

namespace {

constexpr i32 kNearSounds = NearObjectSoundState::kNearSounds;
constexpr i32 kMeasuredObjects = 29;
constexpr i32 kNoObject = 999;
constexpr i32 kNearSound = 4018;
constexpr i32 kNearSoundParameter = 0x3C007F;  // priority 60, parameter 0x7F
constexpr u16 kNotMeasured = ObjectRecord::kNotDrawn | ObjectRecord::kFinished;

void CopyPosition(Ptr<Vec4> to, Ptr<ObjectRecord> object) {
  to->x = object->position->x;
  to->y = object->position->y;
  to->z = object->position->z;
}

void PlaceAtHeight(Ptr<Vec4> to, F32 height) {
  to->x = 0.0f;
  to->y = height;
  to->z = 0.0f;
}

struct Nearest {
  F32 distance;
  i32 index;
};

}  // namespace

GLOBAL(0x4D7698, NearSoundFarDistance, F32);  // of an object not measured
GLOBAL(0x4D769C, NearSoundRange, F32);        // only objects nearer than this count
GLOBAL(0x4D76A0, NearSoundSpareHeight, F32);  // of a place left without an object
GLOBAL(0x4D76A4, NearSoundQuietHeight, F32);  // of all three when no object was measured

void StartNearObjectSounds::Body() {
  const Ptr<ObjectRecord> pool = ObjectPools[2];
  for (i32 k = 0; k < kNearSounds; ++k) CopyPosition(&MissionSounds->near_positions[k], pool + k);
  for (i32 k = 0; k < kNearSounds; ++k) {
    MissionSounds->near_slots[k] = PlaySoundEffectAtHeld(
        kNearSound, kNearSoundParameter, &MissionSounds->near_positions[k], 2000.0f);
  }
}

// Only objects below the height that are neither undrawn nor finished are measured. All the
// comparisons are strict, so of two at one distance the earlier keeps the better place.
void UpdateNearObjectSoundPositions::Body() {
  F32 distances[kMeasuredObjects];
  const F32 far = NearSoundFarDistance;
  Nearest best[kNearSounds] = {{far, kNoObject}, {far, kNoObject}, {far, kNoObject}};
  bool measured = false;
  for (i32 i = 0; i < kMeasuredObjects; ++i) {
    LoopHead();
    const Ptr<ObjectRecord> object = ObjectPools[2] + i;
    const F32 y = object->position->y;
    if (y < F32::FromBits(0xC3160000) && (object->flags & kNotMeasured) == 0) {
      const Ptr<Vec4> player = PlayerRecords[0]->position;
      const F32 dx = player->x - object->position->x;
      const F32 dy = player->y - object->position->y;
      const F32 dz = player->z - object->position->z;
      distances[i] = RootOfSquares((dx * dx + dy * dy) + dz * dz);
      measured = true;
    } else {
      distances[i] = far;
    }
  }
  const F32 range = NearSoundRange;
  for (i32 i = 0; i < kMeasuredObjects; ++i) {
    const F32 d = distances[i];
    if (!(range > d)) continue;
    if (best[0].distance > d) {
      best[2] = best[1];
      best[1] = best[0];
      best[0] = {d, i};
    } else if (best[1].distance > d) {
      best[2] = best[1];
      best[1] = {d, i};
    } else if (best[2].distance > d) {
      best[2] = {d, i};
    }
  }
  if (!measured) {
    const F32 height = NearSoundQuietHeight;
    for (i32 k = 0; k < kNearSounds; ++k) PlaceAtHeight(&MissionSounds->near_positions[k], height);
    return;
  }
  const F32 height = NearSoundSpareHeight;
  const Ptr<ObjectRecord> pool = ObjectPools[2];
  for (i32 k = 0; k < kNearSounds; ++k) {
    const Ptr<Vec4> place = &MissionSounds->near_positions[k];
    if (best[k].index == kNoObject) {
      PlaceAtHeight(place, height);
    } else {
      CopyPosition(place, pool + best[k].index);
    }
  }
}

}  // namespace lifted

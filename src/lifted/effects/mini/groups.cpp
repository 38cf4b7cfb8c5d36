// Groups of objects of pool 1 that move along z together, each object taking the area of the
// nearest anchor object of pool 0.
#include "lifted/effects/mini/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"
#include "lifted/render/objects/routines.h"

namespace lifted {

namespace {

constexpr i32 kGroups = 10;
constexpr i32 kClearedGroups = 8;
constexpr i32 kGroupEntries = 13;
constexpr i32 kMovedEntries = 12;  // The last entry of a row takes the area but never moves.
constexpr u8 kMoving = 2;
constexpr i8 kNoEntry = -1;
constexpr F32 kSpeedScale = 100.0f;
constexpr u32 kFirstAnchorCode = 101;  // 101 to 103
constexpr u32 kAnchorCodes = 3;

GLOBAL(0x2FEC30, MovingGroupStates, u8[kGroups]);
GLOBAL(0x2FEC4E, MovingGroupSpeed, u8);
GLOBAL(0x4CA0E0, MovingGroupTable, i8[kGroups][kGroupEntries]);  // Records of pool 1.

u16 PoolZeroCount() { return WorkPool.Load()->mission.Load()->object_counts[0]; }

F32 DistanceBetween(Ptr<ObjectRecord> a, Ptr<ObjectRecord> b) {
  const F32 dx = a->position->x - b->position->x;
  const F32 dy = a->position->y - b->position->y;
  const F32 dz = a->position->z - b->position->z;
  return FloatSquareRoot(dx * dx + dy * dy + dz * dz);
}

// The nearest of pool 0's object 1 and its anchors from object 2 on; a tie keeps the earlier.
i32 NearestAnchor(Ptr<ObjectRecord> object) {
  const Ptr<ObjectRecord> anchors = ObjectPools[0];
  i32 best = 1;
  F32 nearest = DistanceBetween(object, anchors + 1);
  if (PoolZeroCount() < 3) return best;
  for (i32 k = 2; k < PoolZeroCount(); ++k) {
    LoopHead();
    const Ptr<ObjectRecord> candidate = anchors + k;
    const u32 code = static_cast<u32>(candidate->info.Load()->id.Load());
    if (code - kFirstAnchorCode >= kAnchorCodes) continue;
    const F32 distance = DistanceBetween(object, candidate);
    if (nearest > distance) {
      nearest = distance;
      best = k;
    }
  }
  return best;
}

}  // namespace

// Highest byte first; groups 8 and 9 keep their state.
void ClearMovingGroupStates::Body() {
  for (i32 g = kClearedGroups - 1; g >= 0; --g) MovingGroupStates[g] = 0;
}

// All moves come first, so the areas are found from the moved positions.
void UpdateMovingGroups::Body() {
  Local<Vec4> step;
  const F32 speed = ToFloat(MovingGroupSpeed) / kSpeedScale;
  step->x = 0.0f;
  step->y = 0.0f;
  step->z = speed;
  step->w = 1.0f;
  i8 table[kGroups][kGroupEntries];
  for (i32 g = 0; g < kGroups; ++g) {
    for (i32 j = 0; j < kGroupEntries; ++j) table[g][j] = MovingGroupTable[g][j];
  }
  for (i32 g = 0; g < kGroups; ++g) {
    LoopHead();
    if (MovingGroupStates[g] != kMoving) continue;
    for (i32 j = 0; j < kMovedEntries; ++j) {
      LoopHead();
      if (table[g][j] != kNoEntry) MoveObject(ObjectPools[1] + table[g][j], step);
    }
  }
  for (i32 g = 0; g < kGroups; ++g) {
    LoopHead();
    if (MovingGroupStates[g] != kMoving) continue;
    for (i32 j = 0; j < kGroupEntries; ++j) {
      LoopHead();
      if (table[g][j] == kNoEntry) continue;
      const i32 best = NearestAnchor(ObjectPools[1] + table[g][j]);
      const u8 area = ObjectPools[0][best]->area;
      ObjectPools[1][table[g][j]]->area = area;
    }
  }
}

}  // namespace lifted

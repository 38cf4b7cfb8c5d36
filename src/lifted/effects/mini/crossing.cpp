// Crossing objects: records 74 to 98 of pool 1 that travel along their own z axis, each with a
// partner, launched in groups every 1200 frames and retired past either end.
#include "lifted/effects/mini/routines.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"
#include "lifted/render/objects/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

GLOBAL(0x4D76C4, CrossingSpeeds, F32[2]);        // Of directions 1 and 2, along the local z axis.
GLOBAL(0x4CA1C0, CrossingStartPoints, Vec4[2]);  // of direction 1, and of any other

constexpr i32 kCrossingSlots = 25;
constexpr i32 kFirstCrossingRecord = 74;
constexpr u32 kLaunchPeriod = 1200;
constexpr u32 kLauncherSpan = 13107;
constexpr u16 kPartnerIndex = 0x3FFF;
constexpr F32 kFarEnd = 480.0f;
constexpr i32 kNoHpYet = -1;

// p = 5 - r / 13107: 0 only for r = 65535, and 4 or 5 for the lowest two fifths.
void Launch(i32 direction) {
  const u32 r = static_cast<u32>(RandomNext()) & 0xFFFF;
  const i32 p = 5 - static_cast<i32>(r / kLauncherSpan);
  switch (p) {
    case 0: LaunchCrossingGroup1(direction); break;
    case 1: LaunchCrossingGroup2(direction); break;
    case 2: LaunchCrossingGroup3(direction); break;
    case 3: LaunchCrossingGroup4(direction); break;
    default: LaunchCrossingGroup5(direction); break;
  }
}

bool PastFarEnd(i32 direction, F32 z) { return direction == 1 ? z > kFarEnd : z < -kFarEnd; }

void Retire(i32 k, Ptr<ObjectRecord> object, Ptr<ObjectRecord> partner, i32 direction) {
  const u16 flags = object->flags;
  if (flags & ObjectRecord::kFinished) {
    object->flags = static_cast<u16>(flags & 0xFFF8);
    object->hit_points = EffectWords->reset_hp[direction - 1];
    const u16 partner_flags = partner->flags;
    partner->flags = static_cast<u16>((partner_flags & 0xFFF8) | 3);
  }
  object->hit_points = EffectWords->reset_hp[direction - 1];
  EffectScratch->crossing_counted[k] = 0;
  EffectScratch->crossing_states[k] = 0;
}

// A group's column: how many of the first slots it counts, how many objects, and how far behind
// the start point along z each column place lies (0 for at the point, left as copied).
struct CrossingGroup {
  i32 counted;
  i32 size;
  F32 behind[4];
};

Ptr<ObjectRecord> PartnerOf(Ptr<ObjectRecord> pool, Ptr<ObjectRecord> object) {
  return pool + (object->info.Load()->successor & kPartnerIndex);
}

// With fewer idle slots than places the column starts further back, so the hindmost places are
// filled first. The count guarantees that many idle slots among the counted ones, and slots are
// taken in order, so the scan ends before it passes the last slot.
void LaunchGroup(i32 direction, const CrossingGroup& group) {
  Local<Vec4[2]> starts;
  Local<Vec4> target;
  Local<Vec4> step;
  MoveQuads(starts, CrossingStartPoints, 2);
  i32 idle = 0;
  for (i32 k = 0; k < group.counted; ++k) {
    if (EffectScratch->crossing_states[k] == 0) ++idle;
  }
  i32 place = idle < group.size ? group.size - idle : 0;
  if (place >= group.size) return;
  for (i32 i = 0; i < kCrossingSlots; ++i) {
    LoopHead();
    if (EffectScratch->crossing_states[i] == 0) {
      const Ptr<ObjectRecord> pool = ObjectPools[1];
      const Ptr<ObjectRecord> object = pool + (kFirstCrossingRecord + i);
      const Ptr<ObjectRecord> partner = PartnerOf(pool, object);
      EffectScratch->crossing_states[i] = static_cast<i8>(direction);
      VectorCopy(target, starts.As<Vec4>() + (direction == 1 ? 0 : 1));
      const F32 behind = group.behind[place];
      if (behind.bits != 0) {
        target->z = direction == 1 ? target->z - behind : target->z + behind;
      }
      step->x = target->x - object->position->x;
      step->y = target->y - object->position->y;
      step->z = target->z - object->position->z;
      step->w = 1.0f;
      MoveObjectLocal(object, step);
      step->x = target->x - partner->position->x;
      step->y = target->y - partner->position->y;
      step->z = target->z - partner->position->z;
      MoveObjectLocal(partner, step);
      ++place;
    }
    if (place >= group.size) return;
  }
}

}  // namespace

// Groups 1 and 3 are alike.
void LaunchCrossingGroup1::Body(i32 direction) {
  LaunchGroup(direction, {kCrossingSlots, 3, {0.0f, 40.0f, 120.0f, 0.0f}});
}
void LaunchCrossingGroup2::Body(i32 direction) {
  LaunchGroup(direction, {kCrossingSlots, 2, {0.0f, 120.0f, 0.0f, 0.0f}});
}
void LaunchCrossingGroup3::Body(i32 direction) {
  LaunchGroup(direction, {kCrossingSlots, 3, {0.0f, 40.0f, 120.0f, 0.0f}});
}
void LaunchCrossingGroup4::Body(i32 direction) {
  LaunchGroup(direction, {12, 4, {0.0f, 40.0f, 80.0f, 120.0f}});
}
void LaunchCrossingGroup5::Body(i32 direction) {
  LaunchGroup(direction, {12, 1, {80.0f, 0.0f, 0.0f, 0.0f}});
}

// The first HP of kind 4 and of kind 2 that is not -1 becomes the reset HP of directions 1 and 2
// and the HP of the later records of its kind.
void InitCrossingObjects::Body() {
  const Ptr<ObjectRecord> pool = ObjectPools[1];
  const Ptr<WorkPoolRecord> work = WorkPool;
  for (i32 k = SizeOf<EffectScratchBlock>() - 1; k >= 0; --k) EffectScratch->bytes[k] = 0;
  CrossingDestroyedCount = 0;
  const u16 count = work->mission.Load()->object_counts[1];
  if (count == 0) return;
  i32 first4 = kNoHpYet;
  i32 first2 = kNoHpYet;
  for (i32 i = 0; i < count; ++i) {
    LoopHead();
    const Ptr<ObjectRecord> object = pool + i;
    if (object->flags & ObjectRecord::kFinished) continue;
    const i32 kind = object->info.Load()->id;
    i32* first = kind == 4 ? &first4 : kind == 2 ? &first2 : nullptr;
    if (first == nullptr) continue;
    if (*first == kNoHpYet) {
      *first = object->hit_points;
      EffectWords->reset_hp[kind == 4 ? 0 : 1] = *first;
    } else {
      object->hit_points = *first;
    }
  }
}

// Objects launched in a call make their first step in it. An object is counted destroyed at most
// once in a crossing.
void UpdateCrossingObjects::Body() {
  const u32 frame = BattleFrameCounter;
  if (frame % kLaunchPeriod == 0) {
    Launch(1);
    Launch(2);
  }
  Local<Vec4> step;
  const Ptr<ObjectRecord> slots = ObjectPools[1] + kFirstCrossingRecord;
  for (i32 k = 0; k < kCrossingSlots; ++k) {
    LoopHead();
    const Ptr<ObjectRecord> object = slots + k;
    const Ptr<ObjectRecord> partner = PartnerOf(ObjectPools[1], object);
    const i32 direction = EffectScratch->crossing_states[k];
    if (direction != 1 && direction != 2) continue;
    ClearWords(step, 4);
    const i32 hp = object->hit_points;
    step->w = 1.0f;
    if (hp < 1 && EffectScratch->crossing_counted[k] == 0) {
      EffectScratch->crossing_counted[k] = 1;
      CrossingDestroyedCount = static_cast<u8>(CrossingDestroyedCount + 1);
    }
    step->z = CrossingSpeeds[direction - 1];
    MoveObjectLocal(object, step);
    MoveObjectLocal(partner, step);
    if (PastFarEnd(direction, object->position->z)) Retire(k, object, partner, direction);
  }
}

}  // namespace lifted

// The effects that an entity keeps going at its effect points by the surface that its object
// touches and the heights of the ground, the object and the entity's level.
#include "lifted/effects/pool/records.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/records/entity.h"
#include "lifted/records/game_mode.h"

namespace lifted {

namespace {

enum SurfaceEffect : i32 { kSplash = 196, kRipple = 197, kDust = 198, kWake = 199 };

// The entry points of the two case lists, by what each does.
enum SurfaceMaskCase : u32 {
  kMaskByGround = 0x17BB5C,
  kMaskTen = 0x17BBB0,
  kMaskSeven = 0x17BBB8,
  kMaskNine = 0x17BBC0,
  kMaskJoin = 0x17BBC4,
};
enum SurfacePointCase : u32 {
  kPointSplash = 0x17BC10,
  kPointDust = 0x17BCD4,
  kPointWake = 0x17BD84,
  kPointRipple = 0x17BE28,
  kPointJoin = 0x17BEEC,
};
constexpr u32 kSurfaceKinds = 6;

// What a spawned effect's target is given of the entity's level.
struct EffectTarget : Record {
  FIELD(0x84, level, F32);
};

// Near the ground, with the ground above the level and above the object's middle.
bool OnGround(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object, F32 ground) {
  const F32 y = object->position->y;
  return ground < entity->level_height && y - 0.5f * object->height < ground;
}

Ptr<EffectRecord> SpawnAtPoint(Ptr<EntityRecord> entity, i32 effect, i32 point) {
  const u8 group = entity->index;
  const Ptr<EntityEffectSlot> slot = EntityEffectSlots.Load()[group] + point;
  if (slot->defined == 0) return nullptr;
  return SpawnEffectSimple(effect, 1, static_cast<i8>(group), nullptr, slot, nullptr, nullptr)
      .As<EffectRecord>();
}

// The spawned effect's target learns the level, for a slot in use.
void HandOverLevel(Ptr<EntityRecord> entity, Ptr<EffectRecord> effect) {
  const i32 slot = effect ? effect->tag.Load() : 0;
  if (static_cast<u32>(slot - 1) >= 0x200) return;
  const Ptr<EffectTarget> target = EffectRecordsByTag[slot]->target.Load().As<EffectTarget>();
  if (target) target->level = entity->level_height;
}

}  // namespace

// Two kinds of table: the first picks how often each point is served, the second what it spawns.
void SpawnEntitySurfaceEffects::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object, i64 count,
                                     i32 ground_test) {
  const i8 state = entity->action_mode;
  if (state != 1 && state != 2 && state != 4 && state != 5) return;
  F32 ground = 0.0f;
  if (ground_test != 0) ground = FindGroundHeight(object, object->position, -object->height);

  u32 mask = 1;
  u32 surface = entity->object.Load()->ground_type;
  if (surface < kSurfaceKinds) {
    const u32 word = SurfaceMaskCases[surface];
    switch (word) {
      case kMaskByGround:
        mask = 1;
        if (ground_test != 0 && ground - 10.0f < object->position->y &&
            OnGround(entity, object, ground)) {
          mask = 10;
        }
        break;
      case kMaskTen: mask = 10; break;
      case kMaskSeven: mask = 7; break;
      case kMaskNine: mask = 9; break;
      case kMaskJoin: break;
      default: return Self.JumpTo(word, entity, object, count, ground_test);
    }
  }
  if (count <= 0) return;

  for (i64 point = 1;; ++point) {
    LoopHead();
    const i32 k = static_cast<i32>(point);
    if ((BattleFrameCounter & mask) == (static_cast<u32>(k) & mask)) {
      surface = entity->object.Load()->ground_type;
      if (surface < kSurfaceKinds) {
        const u32 word = SurfacePointCases[surface];
        const F32 y = object->position->y;
        const F32 level = entity->level_height;
        i32 effect = 0;
        switch (word) {
          case kPointSplash:
            if (ground_test != 0) {
              if (ground - 10.0f < y) {
                if (OnGround(entity, object, ground)) effect = kDust;
              } else if (level - SplashDepthWithGround < y) {
                effect = kSplash;
              }
            } else if (level - SplashDepth < y) {
              effect = kSplash;
            }
            break;
          case kPointDust:
            if (ground_test != 0 && ground - 10.0f < y && OnGround(entity, object, ground)) {
              effect = kDust;
            }
            break;
          case kPointWake:
            if (level - 10.0f < y) effect = kWake;
            break;
          case kPointRipple:
            if (level - 10.0f < y) effect = kRipple;
            break;
          case kPointJoin: break;
          default: return Self.JumpTo(word, entity, object, count, ground_test);
        }
        if (effect != 0) {
          const Ptr<EffectRecord> spawned = SpawnAtPoint(entity, effect, k);
          if (effect == kWake || effect == kRipple) HandOverLevel(entity, spawned);
        }
      }
    }
    if (!(point < count)) break;
  }
}

}  // namespace lifted

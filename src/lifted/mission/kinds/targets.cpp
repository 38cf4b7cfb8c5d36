// An entity's target: held for a drawn time, taken from a preference by chance, found by a
// search, and overridden by the object that did it the most damage.
#include "lifted/effects/pool/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/mission/kinds/routines.h"
#include "lifted/mission/kinds/shared.h"
#include "lifted/mission/objects/routines.h"

namespace lifted {

namespace {

constexpr u16 kSideBits = 0x7;
constexpr u32 kSearchFlagShift = 15;

// 180, 220, 260 or 300 frames, from one draw.
u16 DrawLockTime() {
  const i32 draw = RandomNext();
  return static_cast<u16>(180 + 40 * ((draw % 65536) / 16384));
}

// Returns the target chosen when the lock has run out, 0 for none.
Ptr<ObjectRecord> ChooseAfresh(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  const Ptr<ObjectRecord> preferred = entity->assigned_target;
  if (preferred && DispatchObjectKind(preferred) == 0) {
    const i32 draw = RandomNext();
    if (draw % 100 < entity->assigned_target_percent) {
      entity->chosen_target = preferred;
      entity->target_hold_countdown = DrawLockTime();
      return preferred;
    }
  }
  Local<Vec4> centre;
  Local<Vec4> angles;
  GetObjectCenter(centre, object);
  angles->x = entity->aim_pitch;
  angles->y = entity->yaw;
  angles->z = 0.0f;
  angles->w = 1.0f;
  const Ptr<SpawnParameters> spawn = object->spawn_parameters;
  Ptr<ObjectRecord> best = FindBestObjectByScore(
      centre, &angles->x, object, object->unk8E & kSideBits, entity->chosen_target, nullptr,
      (spawn->options >> kSearchFlagShift) & 1, spawn->search_range, spawn->search_pitch_limit,
      spawn->search_yaw_limit);
  // Found nothing: the preference, with no test and no chance.
  if (!best) best = entity->assigned_target;
  if (!best) {
    entity->chosen_target = nullptr;
    return nullptr;
  }
  entity->target_hold_countdown = DrawLockTime();
  entity->chosen_target = best;
  return best;
}

}  // namespace

void ChooseEntityTarget(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  const u16 lock = entity->target_hold_countdown;
  if (lock != 0) {
    entity->target_hold_countdown = static_cast<u16>(lock - 1);
    const Ptr<ObjectRecord> target = entity->chosen_target;
    if (target && DispatchObjectKind(target) != 0) entity->target_hold_countdown = 0;
  } else {
    ChooseAfresh(entity, object);
  }
  const u64 flags = entity->flag_bits;
  if ((flags & kTargetChosen) == 0 && entity->chosen_target) {
    entity->flag_bits = flags | kTargetChosen;
  }
  // The object that did the most damage is taken whenever it is known and of another side, and
  // each time with a new lock.
  if (entity->largest_damage <= 0) return;
  const u16 source = entity->largest_damage_source;
  const Ptr<ObjectRecord> attacker = ResolveTargetRef(source >> 14, source & 0x3FFF);
  if (!attacker) return;
  if (((attacker->unk8E & kSideBits) & object->unk8E) != 0) return;
  entity->chosen_target = attacker;
  entity->target_hold_countdown = DrawLockTime();
  const u64 now = entity->flag_bits;
  if ((now & kTurnedOnAttacker) == 0) entity->flag_bits = now | kTurnedOnAttacker;
}

void UpdateEntityTarget::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  ChooseEntityTarget(entity, object);
}

}  // namespace lifted

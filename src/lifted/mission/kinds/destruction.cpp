// The end of an entity's life, into the death state of its type, and a restart in a new place.
#include "lifted/library/format/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/kinds/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/render/animation/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {

namespace {

constexpr u8 kMovingThisFrame = 0x01;  // of the feedback byte
constexpr i32 kDeathAnimation = 28;    // or the one after it
constexpr i32 kDeathBlend = 30;

// The first effect of the pair takes a float that the destruction never sets: whatever the calls
// before it left in the register.
F32 LeftOverFirstFloat() { return F32::FromBits(RunningContext().fpr[12]); }

}  // namespace

// An entity already dying, ended or protected, or whose object may not be destroyed, is left
// alone. A cause above 0 also brings the destruction's effects. There is no result; callers that
// pass one on pass 0.
i32 DestroyMissionEntity::Body(Ptr<EntityRecord> entity, i32 cause) {
  if ((entity->life_flags & kDyingOrDead) != 0) return 0;
  if ((entity->object.Load()->flags & kObjectFinished) != 0) return 0;
  EndEntityWeaponMotion(entity);
  entity->feedback_flags = entity->feedback_flags & ~kMovingThisFrame;
  StepMissionEntity(entity, entity->object);
  entity->life_flags = entity->life_flags | EntityRecord::kDying;
  SetObjectState(entity, EntityTypeStateTable[entity->type]->death);
  entity->destruction_countdown = static_cast<u16>(cause);
  if (cause > 0) {
    const Ptr<ObjectRecord> object = entity->object;
    const i32 first = entity->destruction_countdown;
    const bool single = (object->spawn_parameters.Load()->options & kSinglePairEffect) != 0;
    SpawnObjectEffectPair(object, first, single ? -1 : first, LeftOverFirstFloat());
    if (!entity->state_handler) {
      const i32 draw = RandomNext();
      PlayAnimation(entity->object, kDeathAnimation + (Rem(draw, 32768) >> 14), kDeathBlend, 0);
    }
  }
  entity->hit_points = 0;
  return 0;
}

// The preferred target and the vector at +0xA0 outlive the rebuild; the start state runs at once.
void RestartMissionEntity::Body(Ptr<EntityRecord> entity, Ptr<Vec4> position) {
  StopSoundSlot(entity->held_sound, 0);
  if ((entity->life_flags & EntityRecord::kDead) == 0 && entity->finaliser) {
    entity->finaliser(entity);
  }
  Local<Vec4> kept;
  MoveQuad(kept, entity->route_goal);
  const Ptr<ObjectRecord> assigned = entity->assigned_target;
  InitMissionEntity(entity->index, entity, entity->object, entity->type, position);
  entity->flag_bits = entity->flag_bits | kResetMark;
  MoveQuad(entity->route_goal, kept);
  entity->assigned_target = assigned;
  SwitchObjectState(entity, EntityTypeStateTable[entity->type]->start);
}

}  // namespace lifted

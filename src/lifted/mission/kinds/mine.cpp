// The proximity mine: it waits for an object to come within its search and is then destroyed,
// and at its end it leaves the effect of its first weapon where it was.
#include "lifted/effects/pool/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/kinds/routines.h"
#include "lifted/mission/kinds/shared.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/model.h"

namespace lifted {

namespace {

constexpr u8 kAnimatedClass = 4;
constexpr u8 kMovingThisFrame = 0x01;  // of the feedback byte
constexpr i32 kLeftAlone = 4;

}  // namespace

// A mine of the animated class starts all its parts at one drawn frame; any other is neither
// animated nor has its matrix rebuilt.
void InitProximityMine::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  if (object->spawn_parameters.Load()->entity_class == kAnimatedClass) {
    const u32 count = object->part_count;
    const Ptr<ModelPart> parts = object->parts;
    const i32 draw = RandomNext();
    // A first part without frames would stop the game on the division; its parts then start at
    // frame 0.
    const i32 length = parts[0]->channel_length;
    const i32 frame = length == 0 ? 0 : Rem(draw, length);
    for (u32 i = 0; i < count; ++i) {
      LoopHead();
      parts[i]->channel_frame = static_cast<u16>(frame);
    }
  } else {
    entity->animation_routine = nullptr;
    entity->frame_callback = nullptr;
  }
  entity->finaliser = Fn<void(Ptr<EntityRecord>)>(DetonateProximityMine.pc);
  SetObjectState(entity, EntityState(StepProximityMine.pc));
}

i32 StepProximityMine::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  const Ptr<SpawnParameters> spawn = object->spawn_parameters;
  const Ptr<ObjectRecord> found =
      FindNearestCandidate(object->position, &object->angles->x, object, 0, nullptr,
                           spawn->search_range, spawn->search_pitch_limit, spawn->search_yaw_limit);
  if (!found || found == object) return static_cast<i32>(found.address);
  return EndEntityWithoutEffects(entity);
}

void DetonateProximityMine::Body(Ptr<EntityRecord> entity) {
  const Ptr<ObjectRecord> object = entity->object;
  const Ptr<SpawnParameters> spawn = object->spawn_parameters;
  Local<Vec4> centre;
  GetObjectCenter(centre, object);
  const Ptr<WeaponEntry> first = spawn->weapons;
  SpawnEffect(static_cast<i16>(first->weapon.Load()), 0, 0, Ptr<void>(first->data), centre, nullptr,
              nullptr, nullptr, 0);
}

// The turret's and the mine's destructions are this one sequence.
i32 EndEntityWithoutEffects(Ptr<EntityRecord> entity) {
  const u8 ended = entity->life_flags & kDyingOrDead;
  if (ended != 0) return ended;
  if ((entity->object.Load()->flags & kObjectFinished) != 0) return kLeftAlone;
  EndEntityWeaponMotion(entity);
  entity->feedback_flags = entity->feedback_flags & ~kMovingThisFrame;
  StepMissionEntity(entity, entity->object);
  entity->life_flags = entity->life_flags | EntityRecord::kDying;
  const i32 result = SetObjectState(entity, EntityTypeStateTable[entity->type]->death);
  entity->hit_points = 0;
  entity->destruction_countdown = 0;
  return result;
}

}  // namespace lifted

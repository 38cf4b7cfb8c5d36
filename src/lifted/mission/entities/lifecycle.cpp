// An entity's life outside its frames: the attack routine of its kind, a rebuilt record, a reset
// in place, death, and the state that plays a last animation before it.
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/entities/routines.h"
#include "lifted/render/animation/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {

namespace {

// The cases of the kind table, and the attack routine each of them installs.
constexpr u32 kDefaultAttackCase = 0x1807D0;
constexpr u32 kTurretCase = 0x1807E0;
constexpr u32 kActionChoiceCase = 0x1807F0;
constexpr u32 kTwoStageHunterCase = 0x180800;
constexpr u32 kCase4 = 0x180810;
constexpr u32 kCase5 = 0x180820;
constexpr u32 kCase6 = 0x180830;
constexpr u32 kCase7 = 0x180840;

constexpr EntityRoutine kDefaultActionAttack{0x18D0D8};
constexpr EntityRoutine kTrackTurretTarget{0x181F00};
constexpr EntityRoutine kActionChoiceAttack{0x183820};
constexpr EntityRoutine kChooseTwoStageHunterAction{0x184768};
constexpr EntityRoutine kAttack187208{0x187208};
constexpr EntityRoutine kAttack1879A8{0x1879A8};
constexpr EntityRoutine kAttack188C10{0x188C10};
constexpr EntityRoutine kAttack18A0F8{0x18A0F8};

constexpr i32 kExitAnimation = 28;
constexpr i32 kExitBlend = 20;
constexpr u8 kExitClears = 0x08;

}  // namespace

// A kind beyond the table takes the default without reading it.
void InitMissionObject::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  const u32 kind = object->spawn_parameters->kind;
  const u32 word = kind >= kObjectKinds ? kDefaultAttackCase : ObjectKindCases[kind].Load();
  switch (word) {
    case kDefaultAttackCase: entity->attack_routine = kDefaultActionAttack; return;
    case kTurretCase: entity->attack_routine = kTrackTurretTarget; return;
    case kActionChoiceCase: entity->attack_routine = kActionChoiceAttack; return;
    case kTwoStageHunterCase: entity->attack_routine = kChooseTwoStageHunterAction; return;
    case kCase4: entity->attack_routine = kAttack187208; return;
    case kCase5: entity->attack_routine = kAttack1879A8; return;
    case kCase6: entity->attack_routine = kAttack188C10; return;
    case kCase7: entity->attack_routine = kAttack18A0F8; return;
    default: return Self.JumpTo(word, entity, object);
  }
}

void ReinitMissionEntity::Body(Ptr<EntityRecord> entity) {
  InitMissionEntity(entity->index, entity, entity->object, entity->type, nullptr);
}

// The old life's finaliser runs unless it had already ended; the assigned target and the vector
// at +0xA0 outlive the rebuild, and the start state runs at once.
void ResetMissionEntity::Body(i32 index, Ptr<Vec4> start) {
  const Ptr<EntityRecord> entity = MissionEntities.Load() + index;
  StopSoundSlot(entity->held_sound, 0);
  if ((entity->life_flags & EntityRecord::kDead) == 0 && entity->finaliser) {
    entity->finaliser(entity);
  }
  Local<Vec4> kept;
  MoveQuad(kept, entity->route_goal);
  const Ptr<ObjectRecord> assigned = entity->assigned_target;
  InitMissionEntity(entity->index, entity, entity->object, entity->type, start);
  entity->flag_bits = entity->flag_bits | kResetMark;
  MoveQuad(entity->route_goal, kept);
  entity->assigned_target = assigned;
  SwitchObjectState(entity, EntityTypeStateTable[entity->type]->start);
}

i32 MarkEntityDead::Body(Ptr<EntityRecord> entity) {
  entity->hit_points = 0;
  const u8 flags = entity->life_flags | EntityRecord::kDead;
  entity->life_flags = flags;
  return flags;
}

// Waits, frame by frame, until the first channel has played the animation out.
i32 PlayExitAnimationState::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  entity->life_flags = entity->life_flags & ~kExitClears;
  if (PlayAnimation(object, kExitAnimation, kExitBlend, 0) == 0) return 0;
  if (IsFirstChannelFinished(object) == 0) return 0;
  return MarkEntityDead(entity);
}

}  // namespace lifted

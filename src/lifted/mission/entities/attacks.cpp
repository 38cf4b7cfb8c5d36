// An attack that chooses among four actions, and the set-up of the armoured driven kind.
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/entities/routines.h"
#include "lifted/mission/kinds/routines.h"

namespace lifted {

namespace {

constexpr i32 kChoiceActions = 4;
constexpr u32 kSightBlockBytes = 192;
constexpr u8 kFacingArmourMode = 1;

}  // namespace

// Without a chosen target the frame does nothing; the requests are only added to.
void ActionChoiceAttack::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  const Ptr<ObjectRecord> target = entity->chosen_target;
  if (!target) return;
  Local<u8[kSightBlockBytes]> block;
  const Ptr<EntitySituation> sight = Ptr<u8>(&block[0]).As<EntitySituation>();
  BuildEntitySituation(entity, sight, target);
  ChooseObjectAction(entity, Ptr<u8>(&ChoiceAttackActions[0]).As<ActionEntry>(), kChoiceActions,
                     sight);
  SelectEntityWeapon(entity, object->spawn_parameters, sight);
  RequestObjectFire(entity, object, sight);
  RequestVerticalMove(entity, object, sight);
}

void SetUpArmouredDrivenEntity::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  entity->armour_mode = kFacingArmourMode;
  InitWalkingMachine(entity, object);
}

}  // namespace lifted

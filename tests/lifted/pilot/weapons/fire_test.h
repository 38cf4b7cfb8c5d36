// The pilot, its machine and the target, with one weapon rule, for the fire routines' tests.
#pragma once

#include "lifted/library/format/routines.h"
#include "lifted/pilot/weapons/routines.h"
#include "support/game/game_test.h"

namespace lifted {

class FireTest : public GameTest {
 public:
  FireTest() {
    CurrentPilot = pilot;
    CurrentPilotMachine = own;
    CurrentPilotTarget = target;
    rule->item = item;
    item->range = 100.0f;
    pilot->line_of_sight = 1;
    pilot->target_distance = 50.0f;
    target->object = Ptr<ObjectRecord>(0x9000);
  }
  // Locked on: the own machine's first target is the target's object.
  void Lock(bool locked) {
    own->locked_target = Ptr<ObjectRecord>(locked ? 0x9000 : 0x9100);
    own->target_flags = 0x2;
  }
  i32 Fire(PilotWeaponRoutine routine) {
    return routine(rule, tactic, item, rule->parameters, item, own);
  }
  const Ptr<AiPilotRecord> pilot = &AiPilotRecords[0];
  const Ptr<MachineRecord> own = &PlayerRecords[1];
  const Ptr<MachineRecord> target = &PlayerRecords[0];
  const Ptr<PilotWeaponRule> rule = &pilot->weapon_rules[0];
  const Ptr<PilotWeaponRuleTemplate> tactic = &PilotParameters[0]->weapon_templates[0];
  const Ptr<WeaponItem> item = &own->spec->weapon_items[0];
  i32 draw = 0x8000;  // a fraction of one half
  const Calls<>& draws = Stub(RandomNext, [this] { return draw; });
};

}  // namespace lifted

// The action-choosing attack and the armoured driven set-up.
#include "entity_fixture.h"
#include "lifted/mission/behaviour/routines.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// The block's address is noted when the situation is filled and compared again at the choice,
// which shows that both steps work on the same block.
TEST_F(EntityFixture, TheChoiceAttackRunsItsStepsInOrderOnOneFilledBlock) {
  std::vector<u32> blocks;
  Stub(BuildEntitySituation, [&](Ptr<EntityRecord>, Ptr<EntitySituation> s, Ptr<ObjectRecord> t) {
    blocks.push_back(Ptr<void>(s).address);
    EXPECT_EQ(t, Object(1));
  });
  const auto& chooses = Stub(ChooseObjectAction);
  const auto& weapons = Stub(SelectEntityWeapon);
  Stub(RequestObjectFire);
  Stub(RequestVerticalMove);
  // No chosen_target has been planted yet, so this call has to return before the first of the
  // stubbed steps.
  ActionChoiceAttack(Entity(0), Object(0));
  EXPECT_THAT(StubCallNames(), IsEmpty());
  Entity(0)->chosen_target = Object(1);
  Entity(0)->requests = 0x10;
  ActionChoiceAttack(Entity(0), Object(0));
  EXPECT_THAT(StubCallNames(),
              ElementsAre("BuildEntitySituation", "ChooseObjectAction", "SelectEntityWeapon",
                          "RequestObjectFire", "RequestVerticalMove"));
  EXPECT_EQ(Ptr<void>(std::get<1>(chooses[0])).address, Ptr<void>(&ChoiceAttackActions[0]).address);
  EXPECT_EQ(std::get<2>(chooses[0]), 4);
  EXPECT_EQ(Ptr<void>(std::get<3>(chooses[0])).address, blocks[0]);
  EXPECT_EQ(std::get<1>(weapons[0]), Spawn(0));
  // The situation block must start on a 16-byte boundary.
  EXPECT_EQ(blocks[0] % 16, 0u);
  EXPECT_EQ(Entity(0)->requests, 0x10);  // not cleared
}

TEST_F(EntityFixture, TheArmouredKindSwitchesItsFacingArmourOnBeforeTheCommonSetUp) {
  // The check sits inside the stub because the moment matters: armour_mode must already be 1 when
  // the common set-up begins. A check after the return would also pass if the mode were switched
  // on too late.
  Stub(InitWalkingMachine, [this](Ptr<EntityRecord> e, Ptr<ObjectRecord> o) {
    EXPECT_EQ(e->armour_mode, 1);
    EXPECT_EQ(o, Object(2));
  });
  SetUpArmouredDrivenEntity(Entity(2), Object(2));
  EXPECT_THAT(StubCallNames(), ElementsAre("InitWalkingMachine"));
}

}  // namespace
}  // namespace lifted

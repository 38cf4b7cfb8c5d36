// The flight routine put in and taken out, and the bank of a part by the turn.
#include "entity_fixture.h"

namespace lifted {
namespace {

using testing::ElementsAre;

TEST_F(EntityFixture, TheFlightHoldsPartOneOutOfTheAnimationWhileItRuns) {
  Object(0)->parts = NewBytes(3 * 256).As<ModelPart>();
  EXPECT_EQ(AttachEntityFlight(Entity(0), Object(0)), 0x184CF8u);
  EXPECT_EQ(Entity(0)->drive_routine.Load().pc, 0x184CF8u);
  EXPECT_EQ(Object(0)->parts.Load()[1]->animation_locked, 1);
  EXPECT_EQ(DetachEntityFlight(Entity(0), Object(0)), Object(0)->parts.Load().address);
  EXPECT_EQ(Entity(0)->drive_routine.Load().pc, 0u);
  EXPECT_EQ(Object(0)->parts.Load()[1]->animation_locked, 0);
}

TEST_F(EntityFixture, APartBanksAgainstTheTurnAndSettlesBackWithoutOne) {
  Object(0)->parts = NewBytes(3 * 256).As<ModelPart>();
  const Ptr<F32> bank = &Object(0)->parts.Load()[2]->angles->z;
  const auto step = [&](u16 requests) {
    Entity(0)->requests = requests;
    return BankPartByTurnRequest(Entity(0), Object(0), 2, GuestFloat(0.5), GuestFloat(0.75));
  };
  std::vector<float> banks, results;
  for (const u16 requests : {0xA0, 0x80, 0x20, 0x20, 0x20, 0, 0}) {
    results.push_back(HostFloat(step(requests)));
    banks.push_back(HostFloat(*bank));
  }
  EXPECT_THAT(results, ElementsAre(-1, -1, 1, 1, 1, 0, 0));
  EXPECT_THAT(banks, ElementsAre(0.5, 0.75, 0.25, -0.25, -0.75, -0.25, 0));
  Entity(0)->yaw_rate = GuestFloat(0.1);
  Entity(0)->requests = 0x20;
  EXPECT_EQ(SetPartBankFromTurnRate(Entity(0), Object(0), 2), F32(1.0f));
  EXPECT_EQ(*bank, GuestFloat(0.1) * F32(-20.0f));
}

}  // namespace
}  // namespace lifted

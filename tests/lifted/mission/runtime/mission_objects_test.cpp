/*
 * Checks small per-mission routines that act on fixed objects of the three pools: attaching the
 * extra machine, switching a flag, turning objects and restarting animations. The object numbers
 * are built into the routines, so the pools made here must be large enough for them, up to object
 * 193 of pool 0. Several tests call a routine twice or plant a neighbouring object, to show that
 * it settles and stays within its range.
 */
#include <vector>

#include "lifted/mission/runtime/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"
#include "lifted/render/animation/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::ElementsAreArray;

class MissionObjectRoutinesTest : public GameTest {
 protected:
  MissionObjectRoutinesTest() {
    StubPending();
    CurrentMission = NewBytes(0x40).As<MissionHeader>();
    ObjectPools[0] = New<ObjectRecord>(200);
    ObjectPools[1] = New<ObjectRecord>(8);
    ObjectPools[2] = New<ObjectRecord>(1);
  }
  static Ptr<ObjectRecord> Object(i32 pool, i32 k) { return ObjectPools[pool] + k; }
};

TEST_F(MissionObjectRoutinesTest, TheExtraMachineIsBroughtIntoPlayWithItsObject) {
  AttachExtraMachinePool1Object7();
  EXPECT_EQ(FurtherMachine, Ptr<MachineRecord>(0x316A00));
  EXPECT_EQ(u32(*Ptr<u32>(0x317644)), Object(1, 7).address);
  // Cleared so that the second attach has to set the pointer itself and cannot pass on what the
  // first one left.
  FurtherMachine = nullptr;
  AttachExtraMachinePool2Object0();
  EXPECT_EQ(FurtherMachine, Ptr<MachineRecord>(0x316A00));
  EXPECT_EQ(ExtraMachineRecord->object, Object(2, 0));

  PlantFloats(&Object(2, 0)->position, {1, 2, 3, 4});
  MoveExtraMachineToPool2Object0();
  EXPECT_THAT(HostFloats(&ExtraMachineRecord->position), ElementsAre(1, 2, 3, 4));
}

TEST_F(MissionObjectRoutinesTest, ObjectOneNinetyThreeTakesItsFlagOnlyAfterTheEnd) {
  const Ptr<ObjectRecord> object = Object(0, 193);
  // A record is 0x180 bytes long and its flags lie 2 bytes in: 193 x 0x180 + 2 = 0x12182.
  EXPECT_EQ(object.address + 2, ObjectPools[0].Load().address + 0x12182);
  object->flags = 0x8003;
  ClearPool0Object193Flag2();
  // Only the bit of value 2 may change. The repeated calls, here and for the setter, show that it
  // is cleared or set and not toggled.
  EXPECT_EQ(object->flags, 0x8001);
  ClearPool0Object193Flag2();
  EXPECT_EQ(object->flags, 0x8001);

  SetPool0Object193Flag2AtEnd();
  EXPECT_EQ(object->flags, 0x8001);
  GameModeFlags->match_state = 4;
  SetPool0Object193Flag2AtEnd();
  SetPool0Object193Flag2AtEnd();
  EXPECT_EQ(object->flags, 0x8003);
}

TEST_F(MissionObjectRoutinesTest, AlternateObjectsTurnEachWayAndWrapOncePastTheirStrictLimits) {
  // Step 1 both ways, upper limit 3, period 6, lower limit -3.
  PlantFloats(Ptr<void>(0x4D7598), {1, 3, 6, -3});
  CurrentMission->object_counts[0] = 58;
  Object(0, 58)->angles->z = 5.0f;
  SpinAlternateObjectsA();
  EXPECT_EQ(Object(0, 58)->angles->z, F32(5.0f));  // no object from 58 on

  CurrentMission->object_counts[0] = 62;
  // Even objects turn down and odd ones up. Object 59 goes from 2.5 to 3.5, past the limit of 3,
  // and comes back by 6 to -2.5; object 61 lands on 3 exactly and stays.
  const double before[] = {0, 2.5, -2.5, 2.0};          // objects 58 to 61
  const double after[] = {-1, 3.5 - 6, -3.5 + 6, 3.0};  // 3 is no wrap
  for (i32 i = 0; i < 4; ++i) Object(0, 58 + i)->angles->z = GuestFloat(before[i]);
  Object(0, 57)->angles->z = 1.0f;
  SpinAlternateObjectsA();
  for (i32 i = 0; i < 4; ++i) EXPECT_EQ(Object(0, 58 + i)->angles->z, GuestFloat(after[i])) << i;
  EXPECT_EQ(Object(0, 57)->angles->z, F32(1.0f));

  // Odd 0.5 up, even 0.25 down, upper 1, period 2, lower -1; from object 102.
  PlantFloats(Ptr<void>(0x4D75D8), {0.5, 0.25, 1, 2, -1});
  CurrentMission->object_counts[0] = 104;
  // The even step gives -0.875 - 0.25 = -1.125, below -1, so 2 is added; the odd one gives 0.75 +
  // 0.5 = 1.25, above 1, so 2 is taken off.
  Object(0, 102)->angles->z = -0.875f;
  Object(0, 103)->angles->z = 0.75f;
  SpinAlternateObjectsB();
  EXPECT_EQ(Object(0, 102)->angles->z, F32(0.875f));
  EXPECT_EQ(Object(0, 103)->angles->z, F32(-0.75f));
}

TEST_F(MissionObjectRoutinesTest, TheSecondPoolsAnimationsRestartInTwoStaggeredGroups) {
  const auto& restarts = Stub(SetAnimation);
  const auto& advances = Stub(AdvanceAnimationAndPose);
  Stub(IsAnimationDone,
       [](Ptr<ModelRecord> model) { return model.address == Object(1, 2).address ? 1 : 0; });
  CurrentMission->object_counts[1] = 4;
  struct Case {
    u32 clock;
    std::vector<i32> restarted;
  };
  // Clocks 0 and 80 restart the odd objects, 15 and 95 the even ones, and 81 none. Object 2 is
  // restarted with its group although its animation is reported as ended; that report only keeps
  // it from being advanced.
  const Case cases[] = {{80, {1, 3}}, {95, {0, 2}}, {15, {0, 2}}, {0, {1, 3}}, {81, {}}};
  for (const Case& c : cases) {
    BattleFrameCounter = c.clock;
    // The call lists grow over all the cases, so each case looks only at what was added after
    // these two sizes.
    const size_t first = restarts.size();
    const size_t stepped = advances.size();
    StaggerPool1Animations();
    std::vector<u32> objects;
    for (size_t i = first; i < restarts.size(); ++i) {
      objects.push_back(std::get<0>(restarts[i]).address);
      EXPECT_EQ(std::get<1>(restarts[i]), 0);
    }
    std::vector<u32> expected;
    for (const i32 k : c.restarted) expected.push_back(Object(1, k).address);
    EXPECT_EQ(objects, expected) << c.clock;
    EXPECT_EQ(advances.size() - stepped, 3u);  // all but the one whose animation has ended
  }
}

}  // namespace
}  // namespace lifted

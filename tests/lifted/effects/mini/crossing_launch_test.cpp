// The launchers of the crossing groups: which idle slots they take, and where on the column
// behind the direction's start point each slot's object and its partner are put.

#include "lifted/effects/mini/routines.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"
#include "lifted/render/objects/routines.h"
#include "lifted/system/vectors/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::ElementsAreArray;
using testing::IsEmpty;

using Launcher = void (*)(i32);
// Checks which of the 25 crossing slots each launcher takes and where it puts their objects. Slot
// k stands for pool record 74 + k and the partner named by its info's successor, here 100 + k. A
// test marks slots busy or idle, calls a launcher with a direction, and then reads the states, the
// positions and the order of the moves. These wrappers give the five routines one plain function
// type, so that the case table can hold them.
void Group1(i32 d) { LaunchCrossingGroup1(d); }
void Group2(i32 d) { LaunchCrossingGroup2(d); }
void Group3(i32 d) { LaunchCrossingGroup3(d); }
void Group4(i32 d) { LaunchCrossingGroup4(d); }
void Group5(i32 d) { LaunchCrossingGroup5(d); }

class CrossingLaunch : public GameTest {
 protected:
  CrossingLaunch() {
    ObjectPools[1] = pool;
    // Two start points of four floats: the first serves direction 1, the second the others. The 9
    // in w must not reach an object, whose w stays at the planted 4.
    PlantFloats(Ptr<void>(0x4CA1C0), {10, 20, 300, 9, -10, 25, -300, 9});
    for (i32 k = 0; k < 25; ++k) {
      // The info records lie 0x80 bytes apart, so they are reached by byte offset.
      const Ptr<ObjectInfoRecord> setup = info.As<ObjectInfoRecord>(0x80 * k);
      pool[74 + k]->info = setup;
      setup->successor = static_cast<u16>(0xC000 | (100 + k));  // the kind bits play no part
      // Object and partner begin at different places, so ending at the same point shows that each
      // was moved by its own step.
      PlantFloats(pool[74 + k]->position, {1, 2, 3, 4});
      PlantFloats(pool[100 + k]->position, {-1, -2, -3, 4});
    }
    Stub(VectorCopy, [](Ptr<void> to, Ptr<void> from) { MoveQuads(to, from, 1); });
    // Without a rotation the step simply moves the object.
    Stub(MoveObjectLocal, [this](Ptr<ObjectRecord> object, Ptr<Vec4> step) {
      EXPECT_EQ(step->w, GuestFloat(1));
      object->position->x = object->position->x + step->x;
      object->position->y = object->position->y + step->y;
      object->position->z = object->position->z + step->z;
      // Logged as a pool index, so the tests can check the order of the moves as well as their
      // number.
      moved.push_back(static_cast<i32>(object - pool));
      return 0;
    });
  }

  // Busy slots get 3, which a launch in direction 1 does not write, so a state of 1 afterwards
  // marks a slot just taken.
  void BusyAllBut(std::initializer_list<i32> idle) {
    for (i32 k = 0; k < 25; ++k) EffectScratch->crossing_states[k] = 3;
    for (const i32 k : idle) EffectScratch->crossing_states[k] = 0;
  }

  const Ptr<ObjectRecord> pool = New<ObjectRecord>(130);
  const Ptr<ObjectInfoRecord> info = NewBytes(0x80 * 25).As<ObjectInfoRecord>();
  std::vector<i32> moved;
};

TEST_F(CrossingLaunch, EachGroupFillsTheHindmostPlacesOfItsColumnFromTheIdleSlots) {
  struct Slot {
    i32 slot;
    double z;  // of the slot's object and its partner, behind 300
  };
  struct Case {
    const char* name;
    Launcher launch;
    std::initializer_list<i32> idle;
    std::vector<Slot> taken;
  };
  // Idle slots are taken from the lowest number up, and when there are too few the front places
  // stay empty. Group 4 has places at 300, 260, 220 and 180, so two idle slots get 220 and 180.
  // Groups 4 and 5 take nothing from slot 12 up, while group 3 goes on past it.
  const Case cases[] = {
      {"1, one idle", Group1, {9}, {{9, 180}}},
      {"2, one idle", Group2, {9}, {{9, 180}}},
      {"1, three idle", Group1, {3, 7, 20}, {{3, 300}, {7, 260}, {20, 180}}},
      {"3, the first twelve busy", Group3, {12, 13, 14, 15}, {{12, 300}, {13, 260}, {14, 180}}},
      {"4, the first twelve busy", Group4, {12, 13, 14, 15}, {}},
      {"5, the first twelve busy", Group5, {12, 13}, {}},
      {"4, one idle of twelve", Group4, {7, 12, 13}, {{7, 180}}},
      {"5, one idle of twelve", Group5, {7, 12, 13}, {{7, 220}}},
      {"3, fourteen idle",
       Group3,
       {7, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24},
       {{7, 300}, {12, 260}, {13, 180}}},
      {"4, four idle", Group4, {2, 5, 9, 11}, {{2, 300}, {5, 260}, {9, 220}, {11, 180}}},
      {"4, two idle", Group4, {4, 10}, {{4, 220}, {10, 180}}},
      {"3, two idle", Group3, {4, 10}, {{4, 260}, {10, 180}}},
      {"5, two idle", Group5, {4, 10}, {{4, 220}}},
      {"2, four idle", Group2, {0, 1, 2, 3}, {{0, 300}, {1, 180}}},
      {"none idle", Group1, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BusyAllBut(c.idle);
    // The case before left its objects moved, so all positions are planted afresh.
    for (i32 k = 0; k < 25; ++k) {
      PlantFloats(pool[74 + k]->position, {1, 2, 3, 4});
      PlantFloats(pool[100 + k]->position, {-1, -2, -3, 4});
    }
    moved.clear();
    // Cleared before the launch, because a case that takes nothing expects an empty call log.
    ForgetStubCalls();
    c.launch(1);
    std::vector<i32> expected_moves;
    for (const Slot& s : c.taken) {
      // Each slot moves its object and then its partner before the next slot is handled.
      expected_moves.insert(expected_moves.end(), {74 + s.slot, 100 + s.slot});
      EXPECT_EQ(EffectScratch->crossing_states[s.slot], 1);
      EXPECT_EQ(HostFloats(pool[74 + s.slot]->position),
                (std::vector<float>{10, 20, float(s.z), 4}));
      EXPECT_EQ(HostFloats(pool[100 + s.slot]->position),
                (std::vector<float>{10, 20, float(s.z), 4}));
    }
    EXPECT_THAT(moved, ElementsAreArray(expected_moves));
    if (c.taken.empty()) EXPECT_THAT(StubCallNames(), IsEmpty());
    i32 taken = 0;
    // Counting every slot catches one that was taken without being listed in the case.
    for (i32 k = 0; k < 25; ++k) taken += EffectScratch->crossing_states[k] == 1;
    EXPECT_EQ(taken, static_cast<i32>(c.taken.size()));
  }
}

TEST_F(CrossingLaunch, AnyOtherDirectionUsesTheSecondStartAndPutsTheColumnTheOtherWay) {
  BusyAllBut({0, 1, 2, 3, 4});
  LaunchCrossingGroup4(2);
  // The places mirror those of direction 1: from -300 the column runs by 40 toward zero.
  const float z[] = {-300, -260, -220, -180};
  for (i32 k = 0; k < 4; ++k) {
    EXPECT_EQ(HostFloats(pool[74 + k]->position), (std::vector<float>{-10, 25, z[k], 4}));
    EXPECT_EQ(EffectScratch->crossing_states[k], 2);
  }
  BusyAllBut({6});
  LaunchCrossingGroup5(0x103);
  // The state is one byte wide, so 0x103 is stored as 3.
  EXPECT_EQ(EffectScratch->crossing_states[6], 3);  // the low byte
  // Slot 6 is record 80, and group 5's single place is 80 behind the start: -300 + 80.
  EXPECT_EQ(HostFloats(pool[80]->position), (std::vector<float>{-10, 25, -220, 4}));
}

// The second step has to be worked out after the first move. From z = 3 the step to 220 is 217,
// and applying that same step twice would end at 437.
TEST_F(CrossingLaunch, APartnerThatIsTheObjectItselfStepsFromWhereTheFirstMoveLeftIt) {
  BusyAllBut({0});
  pool[74]->info.Load()->successor = 74;
  LaunchCrossingGroup5(1);
  EXPECT_THAT(moved, ElementsAreArray({74, 74}));
  EXPECT_EQ(HostFloats(pool[74]->position), (std::vector<float>{10, 20, 220, 4}));
}

}  // namespace
}  // namespace lifted

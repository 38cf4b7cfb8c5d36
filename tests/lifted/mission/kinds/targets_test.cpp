// The target choice: the lock, the preference by chance, the search and the attacker override.
#include "kinds_fixture.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/mission/objects/routines.h"

namespace lifted {
namespace {

// Checks how an entity picks its target, with chance and the neighbouring routines under the
// test's control. `refused` is the one object that may not be targeted, `found` is the search's
// answer and `attacker` is what a damage reference resolves to. Random numbers come from `draws`,
// taken front to back, so a test must queue them in the order the code asks: the chance of the
// preference first, then the lock length. An unexpected draw fails the test.
struct Targets : KindsFixture {
  Targets() {
    Stub(DispatchObjectKind, [this](Ptr<ObjectRecord> o) { return o == refused ? 1 : 0; });
    Stub(RandomNext, [this] {
      EXPECT_FALSE(draws.empty());
      const i32 draw = draws.front();
      draws.erase(draws.begin());
      return draw;
    });
    Stub(GetObjectCenter, [](Ptr<Vec4> point, Ptr<ObjectRecord>) {
      point->x = GuestFloat(1.0);
      point->y = GuestFloat(2.0);
    });
    searches = &Stub(FindBestObjectByScore,
                     [this](Ptr<Vec4>, Ptr<F32> angles, Ptr<ObjectRecord>, u32, Ptr<ObjectRecord>,
                            Ptr<ObjectRecord>, u32, F32, F32, F32) {
                       // The angles are copied during the call, because the pointer need not hold
                       // the same values once the search has returned.
                       seen_angles = HostFloats(angles);
                       return found;
                     });
    resolves = &Stub(ResolveTargetRef, [this](i32, i32) { return attacker; });
    // The two objects share no bit here, which makes them different sides. The attacker test later
    // gives object 2 the bit 0x0001 as well, and it then counts as one of the own side.
    Object(0)->unk8E = 0x0001;
    Object(2)->unk8E = 0x0002;
  }
  void Update() { UpdateEntityTarget(entity, Object(0)); }

  const Ptr<EntityRecord> entity = Entity(0);
  std::vector<i32> draws;
  Ptr<ObjectRecord> refused = nullptr;
  Ptr<ObjectRecord> found = nullptr;
  Ptr<ObjectRecord> attacker = nullptr;
  std::vector<float> seen_angles;
  const Calls<Ptr<Vec4>, Ptr<F32>, Ptr<ObjectRecord>, u32, Ptr<ObjectRecord>, Ptr<ObjectRecord>,
              u32, F32, F32, F32>* searches = nullptr;
  const Calls<i32, i32>* resolves = nullptr;
};

TEST_F(Targets, ARunningLockCountsDownAndEndsAtOnceForATargetNoLongerAllowed) {
  entity->target_hold_countdown = 1;
  entity->chosen_target = Object(1);
  Update();
  EXPECT_EQ(entity->target_hold_countdown, 0);
  EXPECT_TRUE(searches->empty());  // the choice comes on the next call
  EXPECT_EQ(entity->flag_bits, kTargetChosen);
  // A refused target drops the lock from 50 straight to 0 instead of 49. The target itself stays
  // in place until a later call chooses again.
  entity->target_hold_countdown = 50;
  refused = Object(1);
  Update();
  EXPECT_EQ(entity->target_hold_countdown, 0);
  EXPECT_EQ(entity->chosen_target, Object(1));
}

TEST_F(Targets, ThePreferenceIsTakenByChanceWithADrawnLock) {
  entity->assigned_target = Object(2);
  entity->assigned_target_percent = 30;
  // The expected locks fit 180 plus 40 for each quarter, so quarter 3 gives 300. The quarter is
  // read from the low 16 bits, 49152 of 65536, and the large upper half must not disturb it.
  draws = {129, 0x7FFF0000 + 3 * 16384};  // 29 of 100; the lock's quarter 3
  Update();
  EXPECT_EQ(entity->chosen_target, Object(2));
  EXPECT_EQ(entity->target_hold_countdown, 300);
  EXPECT_TRUE(searches->empty());
  EXPECT_TRUE(draws.empty());
}

TEST_F(Targets, OtherwiseTheSearchChoosesAndFailingThatThePreferenceAnyway) {
  const Ptr<SpawnParameters> spawn = Spawn(0);
  spawn->options = 0x8000;
  PlantFloats(&spawn->search_range, {900, 0.5, 0.25});
  entity->aim_pitch = GuestFloat(0.125);
  entity->yaw = GuestFloat(-2.0);
  entity->assigned_target = Object(2);
  entity->assigned_target_percent = 30;
  entity->chosen_target = Object(1);
  found = Object(1);
  draws = {130, 16384};  // 30 of 100 is not below 30; the lock's quarter 1
  Update();
  EXPECT_EQ(entity->chosen_target, Object(1));
  EXPECT_EQ(entity->target_hold_countdown, 220);
  ASSERT_EQ(searches->size(), 1u);
  // The search gets the entity's own side bits and the current target, and the three planted
  // floats as its last arguments.
  EXPECT_THAT((*searches)[0], FieldsAre(testing::_, testing::_, Object(0), 1u, Object(1), nullptr,
                                        1u, GuestFloat(900.0), GuestFloat(0.5), GuestFloat(0.25)));
  EXPECT_THAT(seen_angles, ElementsAre(0.125f, -2.0f, 0.0f, 1.0f));

  // A refused preference draws nothing but is taken when the search finds nothing.
  entity->target_hold_countdown = 0;
  refused = Object(2);
  found = Ptr<ObjectRecord>();
  // Only the lock's draw is queued, since the refused preference skips the chance. A draw of 0
  // gives the shortest lock, 180.
  draws = {0};
  Update();
  EXPECT_EQ(entity->chosen_target, Object(2));
  EXPECT_EQ(entity->target_hold_countdown, 180);
  // With no preference either: no target, and no lock.
  entity->target_hold_countdown = 0;
  entity->assigned_target = nullptr;
  // The queue is empty by now, so drawing a lock without a target would fail in the random stub.
  Update();
  EXPECT_EQ(entity->chosen_target, Ptr<ObjectRecord>());
  EXPECT_EQ(entity->target_hold_countdown, 0);
}

TEST_F(Targets, TheAttackerOfAnotherSideOverridesTheChoiceEvenDuringALock) {
  entity->target_hold_countdown = 100;
  entity->chosen_target = Object(1);
  entity->largest_damage = 40;
  // The reference is split before it is resolved: the top two bits of 0x8123 give 2 and the low
  // part gives 0x123.
  entity->largest_damage_source = 0x8000 | 0x0123;
  attacker = Object(2);
  draws = {2 * 16384};
  Update();
  EXPECT_THAT(*resolves, ElementsAre(FieldsAre(2, 0x123)));
  EXPECT_EQ(entity->chosen_target, Object(2));
  // The running lock of 100 is replaced by a newly drawn one, 180 + 2 x 40.
  EXPECT_EQ(entity->target_hold_countdown, 260);
  EXPECT_EQ(entity->flag_bits, kTargetChosen | kTurnedOnAttacker);
  // One of the own side, or none resolved, changes nothing.
  Object(2)->unk8E = 0x0003;
  entity->chosen_target = Object(1);
  Update();
  attacker = Ptr<ObjectRecord>();
  Update();
  EXPECT_EQ(entity->chosen_target, Object(1));
  // Both updates merely counted the lock down, 260 to 258, and drew nothing.
  EXPECT_EQ(entity->target_hold_countdown, 258);
  // Without damage the reference is not looked at.
  entity->largest_damage = 0;
  Update();
  // The three calls are the override and the two updates after it; the update with no damage adds
  // none.
  EXPECT_EQ(resolves->size(), 3u);
}

}  // namespace
}  // namespace lifted

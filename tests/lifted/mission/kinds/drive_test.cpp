// The mode effect and the straight drive state.
#include "kinds_fixture.h"
#include "lifted/effects/pool/records.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/records/game_mode.h"

namespace lifted {
namespace {

using testing::_;
using Drive = KindsFixture;

// Checks two routines that run once a frame: SpawnModeEffect, which picks an effect from the
// entity's mode, height, direction and the frame counter, and StraightDriveState, which turns and
// pushes an entity until it leaves a circle. Both are called directly and judged by the logged
// calls and the record. The mode test works through one entity, so each spawn count builds on the
// calls before it. The straight drive tests set state_timer by hand, since 0 marks the first
// frame.
TEST_F(Drive, TheModeChoosesTheEffectAndHowOftenItComes) {
  const auto& spawns = Stub(SpawnEntityEffectId);
  const Ptr<EntityRecord> e = Entity(0);
  e->effect_mode = 1;
  e->effect_mode_above = 2;
  e->ground_height = GuestFloat(5.0);
  e->level_height = GuestFloat(5.0);  // not above: the first mode
  BattleFrameCounter = 7;
  SpawnModeEffect(e);
  EXPECT_TRUE(spawns.empty());
  BattleFrameCounter = 10;  // every second frame; the row is (10 / 2) & 3
  SpawnModeEffect(e);
  // Row 1 gives 0x14 + 1 = 0x15. Further down, frame 7 gives row 3 and 0x17, and frame 12 gives
  // (12 / 2) & 3 = 2 and 0x16.
  EXPECT_THAT(spawns, ElementsAre(FieldsAre(e, 198, 0x15)));
  e->level_height = GuestFloat(5.5);
  BattleFrameCounter = 7;  // every frame
  SpawnModeEffect(e);
  EXPECT_THAT(spawns.back(), FieldsAre(e, 199, 0x17));

  e->effect_mode_above = 4;
  e->move_direction = 8;
  SpawnModeEffect(e);  // no direction: none, unless in the sixth state
  EXPECT_EQ(spawns.size(), 2u);
  e->action_mode = 6;
  BattleFrameCounter = 12;
  SpawnModeEffect(e);
  EXPECT_THAT(spawns.back(), FieldsAre(e, 197, 0x16));
  e->action_mode = 0;
  e->move_direction = 3;
  SpawnModeEffect(e);
  EXPECT_EQ(spawns.size(), 4u);
  // Direction, action mode and frame stay as they were when mode 4 spawned, so the mode alone
  // suppresses the effect here.
  for (const u8 mode : {0, 3, 5, 200}) {
    e->effect_mode_above = mode;
    SpawnModeEffect(e);
  }
  EXPECT_EQ(spawns.size(), 4u);
}

struct Straight : KindsFixture {
  Straight() {
    // The call log keeps only the pointer, so the twelve floats behind it are copied while the
    // call runs.
    bursts = &Stub(SpawnEffectId17At, [this](Ptr<Vec4> placement, Ptr<ObjectRecord>, i32, F32) {
      burst_at = HostFloats(placement, 12);
      return Ptr<void>();
    });
    pushes = &Stub(AccelerateEntity);
    // Stubbed without a body, so the object stays wherever a test plants it.
    Stub(MoveObjectWithCollision);
    Stub(finaliser);
    // Fills nine consecutive floats starting at the count. The 100 is divided by the speed limit,
    // the 180 and 360 values wrap the angle, and the last one, 1000, is the radius of the circle.
    PlantFloats(&StraightStartEffectCount, {100, 180, 360, -180, 360, 90, 360, 0, 1000});
    Spawn(0)->drive_acceleration = GuestFloat(2.0);
    Spawn(0)->drive_speed_limit = GuestFloat(8.0);
    Spawn(0)->drive_damping = GuestFloat(0.5);
    PlantFloats(Object(0)->position, {3, 4, 5, 1});
    PlantFloats(Object(0)->angles, {0, 170, 0, 0});
    PlantFloats(&DefaultEffectScale, {1, 1, 1, 1});
    entity->finaliser = finaliser;
    entity->yaw_rate = GuestFloat(20.0);
  }
  void Step() { StraightDriveState(entity, Object(0)); }

  const Fn<void(Ptr<EntityRecord>)> finaliser{0x190D00};
  const Ptr<EntityRecord> entity = Entity(0);
  std::vector<float> burst_at;
  const Calls<Ptr<Vec4>, Ptr<ObjectRecord>, i32, F32>* bursts = nullptr;
  const Calls<Ptr<EntityRecord>, Ptr<ObjectRecord>, i32, i32, F32, F32, F32>* pushes = nullptr;
};

TEST_F(Straight, TheFirstFrameSendsABurstAndEveryFrameTurnsAndDrivesAhead) {
  Step();
  // The count is 100 / 8 = 12.5, cut to 12.
  EXPECT_THAT(*bursts, ElementsAre(FieldsAre(_, Object(0), 12, GuestFloat(4.0))));
  // The burst still has the angle 170, so it is placed before the turn.
  EXPECT_THAT(burst_at, ElementsAre(3, 4, 5, 1, 0, 170, 0, 0, 1, 1, 1, 1));
  // 170 + 20 = 190 passes 180 and wraps to -170. The yaw is that angle plus 90, and the rate then
  // falls to three quarters, 15, which is what the next frame turns by.
  EXPECT_EQ(Object(0)->angles->y, GuestFloat(-170.0));
  EXPECT_EQ(entity->yaw, GuestFloat(-80.0));
  EXPECT_EQ(entity->yaw_rate, GuestFloat(15.0));
  EXPECT_THAT(*pushes, ElementsAre(FieldsAre(entity, Object(0), 0, 1, GuestFloat(2.0),
                                             GuestFloat(8.0), GuestFloat(0.5))));
  entity->state_timer = 1;
  Step();
  EXPECT_EQ(bursts->size(), 1u);
  EXPECT_EQ(Object(0)->angles->y, GuestFloat(-155.0));
  EXPECT_EQ(entity->yaw_rate, GuestFloat(11.25));
}

TEST_F(Straight, TheBurstsCountSaturatesWithoutASpeedLimit) {
  // A division by zero must end as the largest i32 and not wrap to a negative count.
  Spawn(0)->drive_speed_limit = GuestFloat(0.0);
  Step();
  EXPECT_EQ(std::get<2>((*bursts)[0]), 0x7FFFFFFF);
}

TEST_F(Straight, ItsAttachedEffectsAreMarkedAndLeavingTheCircleEndsItOnce) {
  entity->state_timer = 1;
  entity->effects[0] = 3;
  entity->effects[1] = 4;
  entity->effects[2] = 0;
  Step();
  EXPECT_EQ(EffectRecordsByTag[3]->type_word, 1);
  EXPECT_EQ(EffectRecordsByTag[4]->type_word, -1);
  // The two calls are the push and the collision move.
  EXPECT_EQ(StubCallNames().size(), 2u);               // no end routine inside the circle
  // 600 and 800 give a distance of exactly 1000, which still counts as inside; 601 goes just
  // beyond it.
  PlantFloats(Object(0)->position, {600, 0, 800, 1});  // exactly on it
  Step();
  EXPECT_EQ(entity->life_flags, 0);
  Object(0)->position->x = GuestFloat(601.0);
  // The second step outside finds the entity already dead, so the finaliser must not run again.
  Step();
  Step();
  EXPECT_EQ(entity->life_flags, EntityRecord::kDead);
  const std::vector<std::string> names = StubCallNames();
  EXPECT_EQ(std::count(names.begin(), names.end(), "F_00190D00"), 1);
}

}  // namespace
}  // namespace lifted

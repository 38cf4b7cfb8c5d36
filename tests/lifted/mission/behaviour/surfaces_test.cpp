// The surface effects at an entity's points.
#include "lifted/effects/pool/records.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/records/entity.h"
#include "lifted/records/game_mode.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

constexpr u32 kMaskCases[6] = {0x17BB5C, 0x17BBB0, 0x17BBB8, 0x17BBC0, 0x17BBC4, 0x17BBC4};
constexpr u32 kPointCases[6] = {0x17BC10, 0x17BCD4, 0x17BD84, 0x17BE28, 0x17BEEC, 0x17BC10};

struct SurfaceEffects : GameTest {
  SurfaceEffects() {
    entity->object = object;
    entity->action_mode = 1;
    entity->index = 1;
    entity->level_height = 100.0f;
    object->height = 20.0f;
    object->position->y = 95.0f;
    for (i32 i = 0; i < 6; ++i)
      SurfaceMaskCases[i] = kMaskCases[i], SurfacePointCases[i] = kPointCases[i];
    SplashDepth = 10.0f, SplashDepthWithGround = 2.0f;
    EntityEffectSlots = New<EntityEffectSlot[24]>(2);
    for (i32 k = 0; k < 3; ++k) EntityEffectSlots.Load()[1][k]->defined = 1;
    spawns = &Stub(SpawnEffectSimple, [this](i32, i32, i32, Ptr<void>, Ptr<void>, Ptr<Vec4>,
                                             Ptr<ObjectRecord>) { return spawned; });
  }
  std::vector<i32> Spawned() const {
    std::vector<i32> ids;
    for (const auto& call : *spawns) ids.push_back(std::get<0>(call));
    return ids;
  }
  const Ptr<EntityRecord> entity = New<EntityRecord>();
  const Ptr<ObjectRecord> object = New<ObjectRecord>();
  Ptr<void> spawned = nullptr;
  const Calls<i32, i32, i32, Ptr<void>, Ptr<void>, Ptr<Vec4>, Ptr<ObjectRecord>>* spawns;
};

TEST_F(SurfaceEffects, EachPointIsServedOnTheFramesOfItsSurfacesMask) {
  object->ground_type = 2;  // mask 7, wakes below the level
  for (const u32 frame : {1u, 2u, 3u, 9u, 10u}) {
    BattleFrameCounter = frame;
    SpawnEntitySurfaceEffects(entity, object, 2, 0);
  }
  EXPECT_THAT(Spawned(), ElementsAre(199, 199, 199, 199));  // frames 1, 2, 9 and 10
  const auto& [id, side, group, parameters, slot, start, target] = spawns->front();
  EXPECT_EQ(side, 1);
  EXPECT_EQ(group, 1);
  EXPECT_EQ(slot, Ptr<void>(EntityEffectSlots.Load()[1] + 1));
  EXPECT_EQ(parameters, nullptr);

  object->position->y = 85.0f;  // not below the level less 10
  SpawnEntitySurfaceEffects(entity, object, 2, 0);
  EXPECT_EQ(spawns->size(), 4u);
}

TEST_F(SurfaceEffects, TheStateTheCountAndTheSurfaceGateEverything) {
  object->ground_type = 3;
  for (const i8 state : {0, 3, 6}) {
    entity->action_mode = state;
    SpawnEntitySurfaceEffects(entity, object, 2, 1);
  }
  entity->action_mode = 4;
  BattleFrameCounter = 1;  // the first point's frame: a count below 1 serves no point at all
  SpawnEntitySurfaceEffects(entity, object, 0, 0);
  SpawnEntitySurfaceEffects(entity, object, -3, 0);
  object->ground_type = 6;
  SpawnEntitySurfaceEffects(entity, object, 2, 0);
  EXPECT_THAT(*spawns, IsEmpty());
  EntityEffectSlots.Load()[1][1]->defined = 0;  // an empty point spawns nothing
  object->ground_type = 3;                      // mask 9: frame 2 serves the second point only
  BattleFrameCounter = 2;
  SpawnEntitySurfaceEffects(entity, object, 2, 0);
  EXPECT_THAT(Spawned(), ElementsAre(197));
  EXPECT_EQ(std::get<4>(spawns->front()), Ptr<void>(EntityEffectSlots.Load()[1] + 2));
}

TEST_F(SurfaceEffects, RipplesAndWakesHandTheLevelToTheirEffectsTarget) {
  object->ground_type = 3;
  BattleFrameCounter = 0;  // mask 1 serves the second point on even frames
  const Ptr<Record> target = NewBytes(0x90).As<Record>();
  EffectRecordsByTag[7]->tag = 7;
  EffectRecordsByTag[7]->target = target;
  spawned = &EffectRecordsByTag[7];
  SpawnEntitySurfaceEffects(entity, object, 2, 0);
  EXPECT_EQ(HostFloat(*target.As<F32>(0x84)), 100.0f);

  EffectRecordsByTag[7]->tag = 0;  // a slot out of use is left alone
  entity->level_height = 99.0f;
  SpawnEntitySurfaceEffects(entity, object, 2, 0);
  EXPECT_EQ(HostFloat(*target.As<F32>(0x84)), 100.0f);
}

TEST_F(SurfaceEffects, TheGroundTestChoosesDustNearTheGroundAndSplashesOtherwise) {
  const auto& grounds =
      Stub(FindGroundHeight, [](Ptr<ObjectRecord>, Ptr<Vec4>, F32) { return F32(90.0f); });
  object->ground_type = 0;  // mask 10 near the ground; splash or dust
  BattleFrameCounter = 2;
  SpawnEntitySurfaceEffects(entity, object, 2, 1);  // 80 < 95, 90 < 100, 85 < 90: dust
  EXPECT_THAT(Spawned(), ElementsAre(198));
  EXPECT_THAT(grounds, ElementsAre(std::tuple(object, Ptr<Vec4>(object->position), F32(-20.0f))));

  object->position->y = 101.0f;  // 91 < 90 fails: no dust, and mask 1
  BattleFrameCounter = 1;
  SpawnEntitySurfaceEffects(entity, object, 2, 1);
  EXPECT_THAT(Spawned(), ElementsAre(198));
  object->position->y = 79.0f;  // not near the ground: splash below the level less 2
  SpawnEntitySurfaceEffects(entity, object, 2, 1);
  EXPECT_THAT(Spawned(), ElementsAre(198));
  object->position->y = 98.5f;
  Stub(FindGroundHeight, [](Ptr<ObjectRecord>, Ptr<Vec4>, F32) { return F32(200.0f); });
  SpawnEntitySurfaceEffects(entity, object, 2, 1);
  EXPECT_THAT(Spawned(), ElementsAre(198, 196));

  // Without the ground test the dust case never spawns, and the splash needs the deeper level.
  object->ground_type = 1;
  SpawnEntitySurfaceEffects(entity, object, 2, 0);
  object->ground_type = 5;
  object->position->y = 91.0f;
  SpawnEntitySurfaceEffects(entity, object, 2, 0);
  EXPECT_THAT(Spawned(), ElementsAre(198, 196, 196));
}

}  // namespace
}  // namespace lifted

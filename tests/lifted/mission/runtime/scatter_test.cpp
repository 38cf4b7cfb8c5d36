/*
 * Exercises mission routines that scatter mini effects, hand over to flare and effect drawers,
 * cycle object phases and move the extra machine. Random draws come from a scripted list and spawn
 * calls are recorded instead of carried out, so expected positions follow by hand from the draws.
 * The record of spawns and the count of draws run on until a test resets them between two
 * routines.
 */
#include <vector>

#include "lifted/effects/flares/routines.h"
#include "lifted/effects/mini/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/mission/runtime/routines.h"
#include "lifted/records/camera.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::ElementsAreArray;

class ScatterTest : public GameTest {
 protected:
  ScatterTest() {
    StubPending();
    CurrentMission = NewBytes(0x200).As<MissionHeader>();
  }

  // Each draw gives the next value, over and over.
  void Draws(std::vector<i32> values) {
    // The list index comes from drawn, which is not reset here, so a test that wants a new list to
    // start at its first value sets drawn to 0 beforehand. An empty list would make the modulo
    // divide by zero.
    draws_ = std::move(values);
    Stub(RandomNext, [this] {
      const i32 value = draws_[drawn % draws_.size()];
      ++drawn;
      return value;
    });
  }

  struct Spawned {
    std::vector<float> position;
    i32 a, b, kind;
  };
  std::vector<Spawned> spawned;
  size_t drawn = 0;

  void CollectSpawns() {
    Stub(SpawnMiniEffect, [this](Ptr<Vec4> position, i32 a, i32 b, i32 kind) {
      spawned.push_back({HostFloats(position), a, b, kind});
      return 0;  // the pool is full: the draws go on all the same
    });
  }

 private:
  std::vector<i32> draws_;
};

TEST_F(ScatterTest, TheOriginBoxesTakeThreeDrawsForEachEffectAndOnlyTheirLowBits) {
  CollectSpawns();
  Draws({0, 0x7FFFFFFF, 0x12340000});
  ScatterMiniEffectsA();
  EXPECT_EQ(drawn, 96u);
  ASSERT_EQ(spawned.size(), 32u);
  // 0 gives the upper bound, 0xFFFF a 65536th of the extent above the lower one.
  EXPECT_THAT(spawned[0].position, ElementsAre(3072, -512 - 768 * 65535.0 / 65536, 3072, 1));
  EXPECT_EQ(spawned[0].a, 5);
  EXPECT_EQ(spawned[0].b, 16);
  EXPECT_EQ(spawned[0].kind, 0);

  spawned.clear();
  drawn = 0;
  // The low 16 bits are 0xFFFF, 0x8000 and 0: x lands just above its lower bound, y halfway, z on
  // its upper bound. The last effect takes draws 93 to 95, which begin the list again because 93
  // is a multiple of 3.
  Draws({0xFFFF, 0x8000, 0x10000});
  ScatterMiniEffectsB();
  EXPECT_EQ(drawn, 96u);
  ASSERT_EQ(spawned.size(), 32u);
  EXPECT_THAT(spawned[31].position, ElementsAre(1024 - 2048 * 65535.0 / 65536, -768, 1024, 1));
}

TEST_F(ScatterTest, TheCameraBoxesFollowPlayerZerosEye) {
  CollectSpawns();
  const auto& picks = Stub(PickDistantObjects);
  PlantFloats(&CameraRecords[0]->position, {100, 50, -200, 1});
  PlantFloats(&CameraRecords[1]->position, {9, 9, 9, 1});
  Draws({0, 0xFFFF, 0x4000});
  ScatterMiniEffectsNearCameraA();
  EXPECT_EQ(drawn, 216u);
  ASSERT_EQ(spawned.size(), 72u);
  // Each axis is eye + offset - extent x draw / 65536. For z that is -200 + 384 - 768 x 0x4000 /
  // 65536 = -8.
  EXPECT_THAT(spawned[0].position,
              ElementsAre(484, 50 - 128 - 192 * 65535.0 / 65536, -200 + 384 - 192, 1));
  EXPECT_EQ(picks.size(), 1u);

  spawned.clear();
  drawn = 0;
  ScatterMiniEffectsNearCameraB();
  EXPECT_EQ(spawned.size(), 72u);
  EXPECT_EQ(picks.size(), 1u);

  spawned.clear();
  drawn = 0;
  Draws({0x8000});
  ScatterMiniEffectsNearCameraC();
  EXPECT_EQ(drawn, 42u);
  ASSERT_EQ(spawned.size(), 14u);
  // A draw of 0x8000 is the middle of each extent, so x and z fall on the eye itself and y on 50 -
  // 224 = -174.
  EXPECT_THAT(spawned[13].position, ElementsAre(100, -174, -200, 1));
  EXPECT_EQ(spawned[13].kind, 1);
}

TEST_F(ScatterTest, EveryCopyOfTheHandOversDrawsTheSame) {
  const auto& flares = Stub(DrawLightFlare);
  const auto& drawers = Stub(DrawMiniEffects);
  for (const u32 pc : {0x168560u, 0x168598u, 0x169720u, 0x169730u, 0x169DD8u, 0x169DE8u}) {
    const Fn<void(u32)> routine(pc);
    routine(pc);  // its own address, as the draw dispatch passes
  }
  for (const u32 pc : {0x168590u, 0x1685A8u, 0x169DF8u, 0x16A098u}) {
    const Fn<void(u32)> routine(pc);
    routine(pc);
  }
  EXPECT_EQ(flares.size(), 6u);
  for (const auto& flare : flares) EXPECT_EQ(std::get<0>(flare), &CurrentMission->flare_point);
  EXPECT_EQ(drawers.size(), 4u);
}

TEST_F(ScatterTest, CyclicValuesGrowWithTheClockAndWrapAtFourAndEightHundred) {
  ObjectPools[1] = New<ObjectRecord>(28);
  PlantFloats(Ptr<void>(0x4D7584), {1, -2, 0.5, 4, 0.25});
  struct Case {
    u32 clock;
    double t_short, t_long;
  };
  // As an unsigned number 0x80000000 leaves 48 modulo 400 and 448 modulo 800; a signed remainder
  // would be negative.
  const Case cases[] = {{0, 0, 0},       {399, 399, 399}, {400, 0, 400},
                        {799, 399, 799}, {800, 0, 0},     {0x80000000, 48, 448}};
  for (const Case& c : cases) {
    BattleFrameCounter = c.clock;
    SetCyclicObjectValuesA();
    const Ptr<ObjectRecord> pool = ObjectPools[1];
    EXPECT_EQ(pool[1]->phase, GuestFloat(c.t_short));
    EXPECT_EQ(pool[2]->phase, GuestFloat(-2 * c.t_short));
    EXPECT_EQ(pool[26]->phase, GuestFloat(0.5 * c.t_short));
    EXPECT_EQ(pool[27]->phase, GuestFloat(4 * c.t_short));
    // Both routines write the phase of object 2, so the short cycle's value has to be checked
    // before this call replaces it.
    SetCyclicObjectValuesB();
    EXPECT_EQ(pool[2]->phase, GuestFloat(0.25 * c.t_long));
    EXPECT_EQ(pool[3]->phase, F32(0.0f));
  }
}

TEST_F(ScatterTest, TheExtraMachineMovesToObjectElevenOnceObjectSevenIsFinished) {
  ObjectPools[1] = New<ObjectRecord>(12);
  const Ptr<ObjectRecord> pool = ObjectPools[1];
  FurtherMachine = &ExtraMachineRecord;
  ExtraMachineRecord->object = pool + 7;
  PlantFloats(&pool[7]->position, {1, 2, 3, 4});
  PlantFloats(&pool[11]->position, {5, 6, 7, 8});
  // Of the low 16 bits all but bit 2 are set, which shows that none of the others triggers the
  // move.
  pool[7]->flags = 0xFFFB;
  MoveExtraMachineToObject();
  EXPECT_THAT(HostFloats(&ExtraMachineRecord->position), ElementsAre(1, 2, 3, 4));
  pool[7]->flags = 0x0004;
  MoveExtraMachineToObject();
  // With the bit cleared again the machine must not go back to object 7.
  pool[7]->flags = 0;
  MoveExtraMachineToObject();
  EXPECT_EQ(ExtraMachineRecord->object, pool + 11);
  EXPECT_THAT(HostFloats(&ExtraMachineRecord->position), ElementsAre(5, 6, 7, 8));
}

}  // namespace
}  // namespace lifted

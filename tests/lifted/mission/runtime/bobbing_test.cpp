/*
 * Checks the routines that write unk144 of pool 0 objects from the battle clock, and the one that
 * draws the flare and moves pool 1 by noise and a sine swell. The fixture plants the constants
 * they read, so each expected unk144 is a clock remainder times a planted factor. State lasts
 * between calls within a test: the ring index left by the first DrawFlareAndBobObjects is where
 * the second goes on.
 */
#include <vector>

#include "lifted/effects/flares/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/mission/runtime/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"
#include "lifted/records/tables.h"
#include "lifted/render/objects/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

class BobbingTest : public GameTest {
 protected:
  BobbingTest() {
    StubPending();
    CurrentMission = NewBytes(0x200).As<MissionHeader>();
    // Index 66 is the highest one read through Value, so the pool needs at least 67 records.
    ObjectPools[0] = New<ObjectRecord>(70);
    ObjectPools[1] = New<ObjectRecord>(4);
    // Factors 1 to 4 of the flare routine; noise span 8, base 2, swell 0.5; then C and D.
    PlantFloats(Ptr<void>(0x4D75EC), {1, 2, 3, 4, 8, 2, 0.5, 5, 6, 7, 9, 10});
  }
  static F32 Value(i32 k) { return ObjectPools[0].Load()[k]->unk144; }
};

TEST_F(BobbingTest, CyclicValuesRiseWithTheClockAndFallBackEachPeriod) {
  StubAllBut(SetCyclicObjectValuesC, SetCyclicObjectValuesD);
  // 3000 is two whole periods of 1500, so objects 1 and 2 are back at 0, while object 66 runs on a
  // period of 2000 and stands at 1000.
  BattleFrameCounter = 3000;
  SetCyclicObjectValuesC();
  EXPECT_EQ(Value(1), F32(0.0f));
  EXPECT_EQ(Value(2), F32(0.0f));
  EXPECT_EQ(Value(66), GuestFloat(1000 * 7));
  BattleFrameCounter = 4001;
  SetCyclicObjectValuesD();
  EXPECT_EQ(Value(1), GuestFloat(1 * 9));
  EXPECT_EQ(Value(3), GuestFloat(1 * 10));
  BattleFrameCounter = 0xFFFFFFFF;  // unsigned: 4294967295 mod 1500 is 795
  SetCyclicObjectValuesC();
  EXPECT_EQ(Value(1), GuestFloat(795 * 5));
}

TEST_F(BobbingTest, TheSecondPoolBobsByTheNoiseRingAndTheSwell) {
  const auto& flares = Stub(DrawLightFlare);
  // The noise fraction is the low 16 bits over 65536: 0x8000 gives 0.5, and 0x1FFFF gives 65535 /
  // 65536 with its top bit dropped. A third draw would make at() throw.
  std::vector<i32> draws = {0x8000, 0x1FFFF};
  size_t drawn = 0;
  Stub(RandomNext, [&] { return draws.at(drawn++); });
  std::vector<std::pair<u32, float>> moves;
  Stub(MoveObject, [&](Ptr<ObjectRecord> object, Ptr<Vec4> step) {
    const std::vector<float> v = HostFloats(step);
    EXPECT_EQ(v[0], 0);
    EXPECT_EQ(v[2], 0);
    EXPECT_EQ(v[3], 1);
    moves.emplace_back(object.address, v[1]);
    if (moves.size() == 1) CurrentMission->object_counts[1] = 2;  // read again after each move
    return 0;
  });
  CurrentMission->object_counts[1] = 3;
  SineTable[16 * 5] = 0.25f;  // the clock's low byte is 5
  BattleFrameCounter = 0x105;
  *Ptr<i32>(0x44BC00) = 17;    // the ring's slot 1
  *Ptr<F32>(0x44BC84) = 1.5f;  // the value that leaves it
  DrawFlareAndBobObjects();
  // noise = 2 + 8 x 0.5 = 6; rise = (6 - 1.5) + 0.25 x 0.5
  EXPECT_THAT(moves,
              ElementsAre(std::pair<u32, float>{ObjectPools[1].Load().address, 4.625f},
                          std::pair<u32, float>{ObjectPools[1].Load().address + 0x180, 4.625f}));
  EXPECT_EQ(*Ptr<F32>(0x44BC84), F32(6.0f));
  EXPECT_EQ(*Ptr<i32>(0x44BC00), 18);
  EXPECT_EQ(flares.size(), 1u);
  EXPECT_EQ(Value(1), GuestFloat(261 * 1));  // 0x105 mod 800
  EXPECT_EQ(Value(2), GuestFloat(261 * 2));
  EXPECT_EQ(Value(63), GuestFloat(261 * 4));

  CurrentMission->object_counts[1] = 0;  // nothing moves, but the ring goes on
  DrawFlareAndBobObjects();
  // The noise is drawn once per call and not once per object, so two calls have used two draws.
  EXPECT_EQ(drawn, 2u);
  EXPECT_EQ(*Ptr<i32>(0x44BC00), 19);
  EXPECT_EQ(*Ptr<F32>(0x44BC88), GuestFloat(2 + 8 * 65535.0 / 65536));
  EXPECT_EQ(moves.size(), 2u);
}

TEST_F(BobbingTest, TheFlareWaitsForThePaths) {
  const auto& flares = Stub(DrawLightFlare);
  Stub(sceGsSyncPath);
  SyncAndDrawMissionFlare();
  EXPECT_EQ(StubCallNames(), (std::vector<std::string>{"sceGsSyncPath", "DrawLightFlare"}));
  // The flare gets the address of the point inside the mission header, not of a copy.
  EXPECT_EQ(std::get<0>(flares.at(0)), &CurrentMission->flare_point);
}

}  // namespace
}  // namespace lifted

// The fog curve under the console's rounding, and the fog level's blend toward its preset.

#include "lifted/effects/mini/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/records/mission.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Results are compared as bit patterns because a float comparison would take -0 for 0, and a
// printed value would hide an error in the last place.
u32 Bits(F32 value) { return value.bits; }

// Worked out step by step in the routine's order, each operation rounded toward zero.
TEST_F(GameTest, TheFogCurveFollowsTheConsolesRoundingInItsOwnOrder) {
  struct Case {
    double near_amount, far_amount, near_distance, far_distance;
    u32 offset, scale;
  };
  // The expected pairs fit a curve of offset + scale / distance that yields 255 minus the fog
  // amount. In the first case -255 + 5100 / 10 is 255 at the near distance, for amount 0, and -255
  // + 5100 / 20 is 0 at the far one, for amount 255.
  const Case cases[] = {
      {0, 255, 10, 20, 0xC37F0000, 0x459F6000},       // -255 and 5100
      {17, 203, 7.3, 131.9, 0x42246934, 0x44B3AB33},  // 0x42246930, 0x44B3AB35 if rounded
      {90, 235, 20, 1000, 0x4188539C, 0x4538F2EF},    //
      {100, 100, 10, 50, 0x431B0000, 0x80000000},     // flat: 155, and -0
  };
  const Ptr<F32> words = New<F32>(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.near_distance);
    // Both routines have the same signature and must agree to the last bit, so they are called by
    // address through one type.
    for (const auto routine : {ComputeFogCoefficients.pc, ComputeFogCoefficientsCopy.pc}) {
      // Cleared before each call, so that the first routine's results can't pass for the second's.
      words[0] = 0.0f;
      words[1] = 0.0f;
      const F32 result = Routine<F32(Ptr<F32>, Ptr<F32>, F32, F32, F32, F32)>{routine, 0}(
          words, words + 1, GuestFloat(c.near_amount), GuestFloat(c.far_amount),
          GuestFloat(c.near_distance), GuestFloat(c.far_distance));
      EXPECT_EQ(Bits(words[0]), c.offset);
      EXPECT_EQ(Bits(words[1]), c.scale);
      EXPECT_EQ(Bits(result), c.offset);
    }
  }
}

TEST_F(GameTest, EqualFogDistancesGiveTheLargestSlopeWithItsSign) {
  const Ptr<F32> words = New<F32>(2);
  // Both distances are 30, so the difference of their reciprocals is zero. The console's division
  // by zero gives its largest number and no infinity, which is why a finite scale is expected.
  ComputeFogCoefficients(words, words + 1, GuestFloat(10), GuestFloat(200), GuestFloat(30),
                         GuestFloat(30));
  // The slope is -max: -900 times it is +max, and the offset stays at the negative limit's half.
  EXPECT_EQ(Bits(words[1]), 0x7F7FFFFFu);
  EXPECT_LT(HostFloat(words[0]), -1.7e38f);
  // Both results go to the same word, with the inputs of the first case above; had the offset been
  // stored last, -255 would remain here instead of 5100.
  ComputeFogCoefficients(words, words, GuestFloat(0), GuestFloat(255), GuestFloat(10),
                         GuestFloat(20));
  EXPECT_EQ(Bits(words[0]), 0x459F6000u);  // one word: the scale, stored last
}

// Covers the blend between fog presets. A test asks for a level through FogPresetNumber;
// UpdateFogLevel compares it with the level in EffectWords, and on a change works out four steps
// that later calls add to the current values.
class FogLevel : public GameTest {
 protected:
  FogLevel() {
    CurrentMission = NewBytes(0x70300).As<MissionHeader>();
    // Six levels share four blocks, 0x24 bytes apart: levels 3 and 4 use the same one, and level 5
    // goes back to the block of level 0.
    const u32 blocks[6] = {0x171848, 0x17186C, 0x171890, 0x1718B4, 0x1718B4, 0x171848};
    for (i32 i = 0; i < 6; ++i) Ptr<u32>(0x4CA270)[i] = blocks[i];
    // Far distances. The first is the one that the set-up takes, 800 goes with level 1, and 400
    // with the levels from six on.
    PlantFloats(Ptr<void>(0x4D76FC), {1000, 1000, 800, 600, 400});
  }

  static std::vector<u32> Current() {
    std::vector<u32> bits;
    for (i32 k = 0; k < 4; ++k) bits.push_back(Bits(EffectState->fog->current[k]));
    return bits;
  }
  static std::vector<u32> Steps() {
    std::vector<u32> bits;
    for (i32 k = 0; k < 4; ++k) bits.push_back(Bits(EffectState->fog->steps[k]));
    return bits;
  }
};

TEST_F(FogLevel, TheSetUpStartsAtPresetOneWithNothingToBlend) {
  // Sevens in all 32 words show how far the set-up writes: four current values and four steps
  // change, and the ninth word is still 7.
  PlantFloats(EffectState, std::vector<double>(32, 7));
  PlantFloats(Ptr<void>(0x4D76FC), {1234.5});
  FogPresetNumber = 3;
  EffectWords->fog_level = 2;
  EffectWords->fog_steps = 9;
  InitFogTransition();
  EXPECT_THAT(HostFloats(EffectState, 9), ElementsAre(90, 235, 20, 1234.5, 0, 0, 0, 0, 7));
  EXPECT_EQ(FogPresetNumber, 0);
  EXPECT_EQ(EffectWords->fog_level, 0);
  EXPECT_EQ(EffectWords->fog_steps, 0);
}

TEST_F(FogLevel, ALevelChangeSetsTheCoefficientsAtOnceAndBlendsInThreeHundredSteps) {
  // The stub's scale of -5 must reach the mission's fog table as 5, which shows that the sign is
  // turned when the scale is stored.
  const auto& curves =
      Stub(ComputeFogCoefficients, [](Ptr<F32> offset, Ptr<F32> scale, F32, F32, F32, F32) {
        *offset = 3.0f;
        *scale = -5.0f;
        return F32(3.0f);
      });
  InitFogTransition();
  FogPresetNumber = 1;
  UpdateFogLevel();
  ASSERT_EQ(curves.size(), 1u);
  // The curve gets the new preset's own values at once, while the current values still stand at
  // 90, 235, 20 and 1000.
  EXPECT_THAT(curves[0],
              FieldsAre(testing::_, testing::_, F32(60.0f), F32(190.0f), F32(33.0f), F32(800.0f)));
  EXPECT_EQ(std::get<1>(curves[0]).address, std::get<0>(curves[0]).address + 4);
  EXPECT_EQ(CurrentMission.Load()->fog_table[0]->offset, F32(3.0f));
  EXPECT_EQ(CurrentMission.Load()->fog_table[0]->scale, -F32(5.0f));
  EXPECT_EQ(EffectWords->fog_level, 1);
  EXPECT_EQ(EffectWords->fog_steps, 0);
  EXPECT_THAT(Current(), ElementsAre(0x42B40000, 0x436B0000, 0x41A00000, 0x447A0000));
  // -0.1, -0.15, 0.04333, -0.6667, each rounded toward zero
  EXPECT_THAT(Steps(), ElementsAre(0xBDCCCCCC, 0xBE199999, 0x3D317E4B, 0xBF2AAAAA));

  UpdateFogLevel();
  EXPECT_EQ(EffectWords->fog_steps, 1);
  EXPECT_THAT(Current(), ElementsAre(0x42B3CCCC, 0x436AD999, 0x41A058BF, 0x4479D555));
  // Call 1 was made above, so this loop brings the count to exactly 300.
  for (i32 call = 2; call <= 300; ++call) UpdateFogLevel();
  EXPECT_EQ(EffectWords->fog_steps, 300);
  // The rounding errors of 300 additions stay in: the first value ends near 59.998 and the last
  // near 799.994, and neither is set to its target of 60 or 800 at the end.
  const std::vector<u32> settled = {0x426FFE49, 0x433DFF4C, 0x4203FFDE, 0x4447FF9C};
  EXPECT_THAT(Current(), testing::ElementsAreArray(settled));
  UpdateFogLevel();
  EXPECT_EQ(EffectWords->fog_steps, 300);
  EXPECT_THAT(Current(), testing::ElementsAreArray(settled));
  // One call for the change, 300 for the steps and one after the blend: the curve is computed in
  // each of them.
  EXPECT_EQ(curves.size(), 302u);
}

TEST_F(FogLevel, LevelsFromSixOnTakeTheLastPresetAndKeepTheirNumber) {
  const auto& curves = Stub(ComputeFogCoefficients);
  InitFogTransition();
  FogPresetNumber = 7;
  UpdateFogLevel();
  EXPECT_EQ(EffectWords->fog_level, 7);
  FogPresetNumber = 5;  // the table's last entry leads to the first preset
  UpdateFogLevel();
  EXPECT_THAT(
      curves,
      ElementsAre(
          FieldsAre(testing::_, testing::_, F32(0.0f), F32(100.0f), F32(60.0f), F32(400.0f)),
          FieldsAre(testing::_, testing::_, F32(90.0f), F32(235.0f), F32(20.0f), F32(1000.0f))));
  EXPECT_EQ(EffectWords->fog_level, 5);
}

// Covers a fog distance that wanders between targets. The four floats of the state are the target,
// the distance, the direction (1 rising, 0 falling) and the step per frame.
class FogDrift : public GameTest {
 protected:
  FogDrift() {
    CurrentMission = NewBytes(0x70300).As<MissionHeader>();
    PlantFloats(Ptr<void>(0x4D76C0), {3000});
    // Draws come from the test's own list, and at() throws once it runs out, so a frame that
    // should not draw fails if it does.
    Stub(RandomNext, [this] {
      const i32 r = randoms.at(next_random);
      ++next_random;
      return r;
    });
  }

  static std::vector<float> State() { return HostFloats(EffectState->drift, 4); }

  const Calls<Ptr<F32>, Ptr<F32>, F32, F32, F32, F32>& curves =
      Stub(ComputeFogCoefficients, [](Ptr<F32> offset, Ptr<F32> scale, F32, F32, F32, F32) {
        *offset = 11.0f;
        *scale = 22.0f;
        return F32(11.0f);
      });
  std::vector<i32> randoms;
  size_t next_random = 0;
};

TEST_F(FogDrift, TheFirstFrameTurnsWithItsDrawsInOrder) {
  InitFogDrift();
  // A step is 5 - 5 * draw / 2^30, so 0x20000000 gives 2.5. A target is 900 - 900 * draw / 2^30,
  // so 0x10000000 gives 675. The distance has already gone from 900 to 901 by the old step of 1,
  // past its target, which is what starts the turn.
  EXPECT_THAT(State(), ElementsAre(900, 900, 1, 1));
  // Steps of -5 and 0 are drawn again, 2.5 stays; a target of 0 is drawn again, 675 stays.
  randoms = {0x7FFFFFFF, 0x40000000, 0x20000000, 0x40000000, 0x10000000};
  UpdateFogDrift();
  EXPECT_EQ(next_random, 5u);
  EXPECT_THAT(State(), ElementsAre(675, 901, 0, 2.5));
  ASSERT_EQ(curves.size(), 1u);
  EXPECT_THAT(curves[0], FieldsAre(testing::_, testing::_, F32(129.0f), F32(240.0f), F32(901.0f),
                                   F32(3000.0f)));
  EXPECT_EQ(CurrentMission.Load()->fog_table[0]->offset, F32(11.0f));
  EXPECT_EQ(CurrentMission.Load()->fog_table[0]->scale, F32(22.0f));

  UpdateFogDrift();  // falling, far from its target: no draw
  EXPECT_EQ(next_random, 5u);
  EXPECT_THAT(State(), ElementsAre(675, 898.5, 0, 2.5));
  EXPECT_EQ(curves.size(), 2u);
}

TEST_F(FogDrift, ADistanceOnItsTargetGoesOnAndTurnsOnlyPastIt) {
  PlantFloats(EffectState->drift, {675, 677.5, 0, 2.5});
  UpdateFogDrift();
  EXPECT_THAT(State(), ElementsAre(675, 675, 0, 2.5));
  // A falling drift turns up to a target above both 250 and the distance: 250 and 600 are drawn
  // again before 900 stays.
  randoms = {0x20000000, 0x2E38E38E, 0x15555555, 0};
  // The distance goes to 672.5, now below 675. The first draw is the step of 2.5; the next two
  // give the targets 250 and 600, and 600 fails because it lies under 672.5.
  UpdateFogDrift();
  EXPECT_EQ(next_random, 4u);
  EXPECT_THAT(State(), ElementsAre(900, 672.5, 1, 2.5));
}

TEST_F(FogDrift, ADenormalDirectionCountsAsFalling) {
  PlantFloats(EffectState->drift, {100, 500, 0, 3});
  // Bit pattern 1 is a tiny nonzero number to the host, but the console treats denormals as zero,
  // so the distance must fall from 500 to 497.
  EffectState->drift->direction = F32::FromBits(1);
  UpdateFogDrift();
  EXPECT_EQ(State()[1], 497.0f);
}

}  // namespace
}  // namespace lifted

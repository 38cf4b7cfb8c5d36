// Values gliding toward a target: the landing rule, the proportional steps and their bounds, the
// shorter way across the wrap point, and the integer forms' widths.

#include "lifted/menu/machine_view/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Half and whole turns of a range from -180 (excluded) to 180.
void PlantDegrees() {
  GuestTest::PlantFloats(&MenuAngleHighest, {180, 360, -180, 360});
  for (Ptr<AngleShiftWords> words :
       {Ptr<AngleShiftWords>(&ApproachAngleWords),
        Ptr<AngleShiftWords>(&ApproachAngleProportionalWords),
        Ptr<AngleShiftWords>(&ApproachAngleProportionalClampedWords)}) {
    GuestTest::PlantFloats(words, {180, 180, 360, 360});
  }
  GuestTest::PlantFloats(&ApproachAngleTripleWords, {180, 360, 180, 360, 180, 360});
}

class ApproachTest : public GameTest {
 protected:
  Ptr<F32> cell = New<F32>();
  float Stored() const { return HostFloat(*cell); }
};

TEST_F(ApproachTest, AFloatLandsWhenTheDistanceIsAtMostTheStepAndOtherwiseMovesByIt) {
  struct Case {
    double from, target, step;
    i32 result;
    float stored;
  };
  const Case cases[] = {
      {5, 5, 1, -1, 5},   // already there
      {0, 3, 3, 1, 3},    // a distance equal to the step lands
      {0, 3.5, 3, 0, 3},  // just above it moves
      {3, 0, 1, 0, 2},    // downward
      {0, -3, 3, 1, -3},  // downward, landing
      {1, 4, 0, 0, 1},    // a zero step never arrives
      {0, 3, -1, 0, -1},  // a negative step is not made positive
  };
  for (const Case& c : cases) {
    *cell = GuestFloat(c.from);
    EXPECT_EQ(ApproachFloat(cell, GuestFloat(c.target), GuestFloat(c.step)), c.result) << c.from;
    EXPECT_EQ(Stored(), c.stored) << c.from << " to " << c.target;
  }
}

TEST_F(ApproachTest, ProportionalFormsDeriveTheStepFromTheDistanceWithinTheirBounds) {
  struct Case {
    double rate, minimum, maximum;  // a maximum of 0 means the unclamped form
    i32 result;
    float stored;
  };
  const Case cases[] = {
      {0, 0.5, 0, 0, 0.5},                       // a rate of 0 moves by the minimum
      {0.25, 0.5, 0, 0, 2.5}, {1, 0, 0, 1, 10},  // the whole distance lands
      {-1, 0, 0, 1, 10},                         // and so does its negation
      {0.5, 4, 2, 0, 2},                         // the maximum wins over a larger minimum
      {0.5, 0, 3, 0, 3},
  };
  for (const Case& c : cases) {
    *cell = 0.0f;
    const i32 result =
        c.maximum == 0
            ? ApproachFloatProportional(cell, 10.0f, GuestFloat(c.rate), GuestFloat(c.minimum))
            : ApproachFloatProportionalClamped(cell, 10.0f, GuestFloat(c.rate),
                                               GuestFloat(c.minimum), GuestFloat(c.maximum));
    EXPECT_EQ(result, c.result) << c.rate;
    EXPECT_EQ(Stored(), c.stored) << c.rate << " " << c.minimum << " " << c.maximum;
  }
}

TEST_F(ApproachTest, AProportionalFormAtItsTargetAnswersWithoutTheCore) {
  const auto& core = Stub(ApproachFloat);
  *cell = 7.0f;
  EXPECT_EQ(ApproachFloatProportional(cell, 7.0f, 0.5f, 1.0f), -1);
  EXPECT_EQ(ApproachFloatProportionalClamped(cell, 7.0f, 0.5f, 1.0f, 2.0f), -1);
  EXPECT_THAT(core, IsEmpty());
  EXPECT_EQ(ApproachFloatProportional(cell, 9.0f, 0.5f, 0.25f), 0);
  EXPECT_THAT(core, ElementsAre(FieldsAre(cell, F32(9.0f), F32(1.0f))));
}

TEST_F(ApproachTest, AnAngleTakesTheShorterWayAcrossTheWrapPointAndIsFoldedOnTheNextCall) {
  PlantDegrees();
  *cell = 170.0f;
  EXPECT_EQ(ApproachAngle(cell, -170.0f, 15.0f), 0);
  EXPECT_EQ(Stored(), 185.0f);  // past the range's end until the next call
  EXPECT_EQ(ApproachAngle(cell, -170.0f, 15.0f), 1);
  EXPECT_EQ(Stored(), -170.0f);

  *cell = -170.0f;
  EXPECT_EQ(ApproachAngleProportional(cell, 170.0f, 0.5f, 1.0f), 0);
  EXPECT_EQ(Stored(), -180.0f);  // half of the 20 degrees the short way
  *cell = -170.0f;
  EXPECT_EQ(ApproachAngleProportionalClamped(cell, 170.0f, 0.5f, 1.0f, 4.0f), 0);
  EXPECT_EQ(Stored(), -174.0f);
}

TEST_F(ApproachTest, AnAngleIsStoredFoldedEvenWhenItIsAlreadyAtItsTarget) {
  PlantDegrees();
  *cell = 540.0f;
  EXPECT_EQ(ApproachAngle(cell, 180.0f, 1.0f), -1);
  EXPECT_EQ(Stored(), 180.0f);
}

TEST_F(ApproachTest, AnAngleExactlyHalfATurnAwayIsNotShifted) {
  PlantDegrees();
  *cell = -90.0f;
  EXPECT_EQ(ApproachAngle(cell, 90.0f, 10.0f), 0);
  EXPECT_EQ(Stored(), -80.0f);
}

// ---- Integers.

TEST_F(ApproachTest, IntegerCoresKeepTheirWidthAndSignedness) {
  const Ptr<i8> byte = New<i8>(2);
  const Ptr<u8> unsigned_byte = New<u8>(2);
  const Ptr<i16> half = New<i16>(2);
  const Ptr<i32> word = New<i32>(2);

  // A target outside the signed byte's range never equals it: 200 is 256 above -56.
  byte[0] = -56;
  EXPECT_EQ(ApproachByte(200, byte, 10), 0);
  EXPECT_EQ(i8{byte[0]}, -46);
  EXPECT_EQ(i8{byte[1]}, 0);

  unsigned_byte[0] = 200;
  EXPECT_EQ(ApproachUnsignedByte(150, unsigned_byte, 10), 0);
  EXPECT_EQ(u8{unsigned_byte[0]}, 190);
  EXPECT_EQ(ApproachUnsignedByte(190, unsigned_byte, 10), -1);

  half[0] = 1000;
  EXPECT_EQ(ApproachHalf(-1000, half, 500), 0);
  EXPECT_EQ(i16{half[0]}, 500);
  EXPECT_EQ(ApproachHalf(-1000, half, 1500), 1);
  EXPECT_EQ(i16{half[0]}, -1000);
  EXPECT_EQ(i16{half[1]}, 0);

  word[0] = 7;
  EXPECT_EQ(ApproachWord(10, word, 3), 1);
  EXPECT_EQ(i32{word[0]}, 10);
  EXPECT_EQ(ApproachWord(10, word, 3), -1);
  EXPECT_EQ(ApproachWord(20, word, 0), 0);
  EXPECT_EQ(i32{word[0]}, 10);
}

TEST_F(ApproachTest, PercentFormsTakeAShareOfTheDistanceTowardZeroWithinTheirBounds) {
  const Ptr<i32> word = New<i32>();
  struct Case {
    i32 from;
    i64 target, percent, minimum, maximum;  // a maximum of -1 means the unclamped form
    i32 result, stored;
  };
  const Case cases[] = {
      {0, 7, 30, 1, -1, 0, 2},   // 210 / 100
      {7, 0, 30, 1, -1, 0, 5},   // -210 / 100, made positive
      {0, 7, 10, 0, -1, 0, 0},   // no step at all
      {0, 7, 10, 3, -1, 0, 3},   // the minimum
      {0, 7, 100, 0, -1, 1, 7},  // the whole distance lands
      {0, 100, 50, 4, 2, 0, 2},  // the maximum wins over a larger minimum
      {0, 100, 50, 0, 60, 0, 50},
  };
  for (const Case& c : cases) {
    *word = c.from;
    const i32 result =
        c.maximum < 0 ? ApproachWordPercent(c.target, word, c.percent, c.minimum)
                      : ApproachWordPercentClamped(c.target, word, c.percent, c.minimum, c.maximum);
    EXPECT_EQ(result, c.result) << c.from << " to " << c.target;
    EXPECT_EQ(i32{*word}, c.stored) << c.from << " to " << c.target;
  }
}

TEST_F(ApproachTest, EachPercentFormHandsItsStepToItsOwnCore) {
  const auto& bytes = Stub(ApproachByte);
  const auto& unsigned_bytes = Stub(ApproachUnsignedByte);
  const auto& halves = Stub(ApproachHalf);
  const Ptr<i8> byte = New<i8>();
  const Ptr<u8> unsigned_byte = New<u8>();
  const Ptr<i16> half = New<i16>();

  *byte = 10;
  EXPECT_EQ(ApproachBytePercent(10, byte, 50, 1), -1);
  ApproachBytePercent(-10, byte, 50, 1);  // (-20 * 50) / 100
  ApproachBytePercentClamped(-10, byte, 50, 1, 4);
  *unsigned_byte = 200;  // read as 200, not -56
  ApproachUnsignedBytePercent(100, unsigned_byte, 25, 0);
  ApproachUnsignedBytePercentClamped(100, unsigned_byte, 25, 30, 40);
  *half = -300;
  ApproachHalfPercent(300, half, 10, 0);
  ApproachHalfPercentClamped(300, half, 10, 0, 20);

  EXPECT_THAT(bytes, ElementsAre(FieldsAre(-10, byte, 10), FieldsAre(-10, byte, 4)));
  EXPECT_THAT(unsigned_bytes,
              ElementsAre(FieldsAre(100, unsigned_byte, 25), FieldsAre(100, unsigned_byte, 30)));
  EXPECT_THAT(halves, ElementsAre(FieldsAre(300, half, 60), FieldsAre(300, half, 20)));
}

// ---- Folding.

TEST_F(ApproachTest, AnglesFoldIntoTheRangeInOneStepWhateverTheirDistance) {
  PlantDegrees();
  struct Case {
    double angle;
    float folded;
  };
  const Case cases[] = {
      {0, 0},       {180, 180},               // the upper bound is inside
      {-180, 180},                            // the lower one is not
      {190, -170},  {-190, 170}, {540, 180},  // to the lower bound, then round again
      {3610, 10},                             // ten turns at once
      {-3610, -10},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HostFloat(MenuWrapAngle(GuestFloat(c.angle))), c.folded) << c.angle;
  }
}

TEST_F(ApproachTest, AZeroPeriodLeavesAnAngleUnfolded) {
  PlantFloats(&MenuAngleHighest, {180, 0, -180, 0});
  EXPECT_EQ(HostFloat(MenuWrapAngle(200.0f)), 200.0f);
  EXPECT_EQ(HostFloat(MenuWrapAngle(-200.0f)), -200.0f);
}

TEST_F(ApproachTest, TheDifferenceOfTwoAnglesIsTheShorterWayAndItsDistanceIsNeverNegative) {
  PlantDegrees();
  EXPECT_EQ(HostFloat(MenuAngleDifference(175.0f, -175.0f)), -10.0f);
  EXPECT_EQ(HostFloat(MenuAngleDifference(-175.0f, 175.0f)), 10.0f);
  EXPECT_EQ(HostFloat(MenuAngleDifference(30.0f, 30.0f)), 0.0f);
  EXPECT_EQ(HostFloat(MenuAngleDistance(175.0f, -175.0f)), 10.0f);
  EXPECT_EQ(HostFloat(MenuAngleDistance(20.0f, 50.0f)), 30.0f);
}

}  // namespace
}  // namespace lifted

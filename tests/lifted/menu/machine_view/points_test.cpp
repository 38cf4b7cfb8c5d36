// Points gliding along the line to their target, the overshoot put back, and angle triples folded
// the short way before they move.

#include <cmath>

#include "lifted/library/math/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::FloatNear;
using testing::Pointwise;

// The library's trigonometry stands in as the host's, which it is tested against elsewhere.
F32 Host(double value) { return GuestFloat(value); }

// Stubs the three trigonometry routines with host versions and gives every test a target at the
// origin and a point to move towards it. The results are -1 for a point already there, 1 for a
// landing that copies the target, and 0 for a partial move.
class PointsTest : public GameTest {
 protected:
  PointsTest() {
    Stub(FloatArcTangent2,
         [](F32 y, F32 x) { return Host(std::atan2(HostFloat(y), HostFloat(x))); });
    Stub(FloatCosine, [](F32 a) { return Host(std::cos(HostFloat(a))); });
    Stub(FloatSine, [](F32 a) { return Host(std::sin(HostFloat(a))); });
  }

  // The fourth words differ, 1 against 2, so a test can tell a copy of the whole target from a
  // change to x, y and z alone.
  Ptr<Vec4> target = NewVector(0, 0, 0, 1);
  Ptr<Vec4> point = NewVector(0, 0, 0, 2);
};

TEST_F(PointsTest, APointAtItsTargetStaysUntouchedWhateverItsFourthWord) {
  point->Set(1.0f, 2.0f, 3.0f);
  target->Set(1.0f, 2.0f, 3.0f);
  // The fourth words still differ here, so -1 shows that only the first three fields are compared.
  EXPECT_EQ(ApproachPoint(target, point, 1.0f), -1);
  EXPECT_EQ(ApproachPointProportional(target, point, 1.0f, 1.0f), -1);
  EXPECT_THAT(HostFloats(point), ElementsAre(1, 2, 3, 2));
  EXPECT_THAT(HostFloats(target), ElementsAre(1, 2, 3, 1));
}

TEST_F(PointsTest, AStepAsLongAsTheDistanceCopiesTheWholeTarget) {
  point->Set(3.0f, 0.0f, 4.0f);
  // The distance from (3, 0, 4) to the origin is 5, equal to the step, so this lands, and the
  // fourth word turns from 2 to 1.
  EXPECT_EQ(ApproachPoint(target, point, 5.0f), 1);
  EXPECT_THAT(HostFloats(point), ElementsAre(0, 0, 0, 1));
}

TEST_F(PointsTest, APointMovesOneStepAlongTheLineToItsTarget) {
  point->Set(3.0f, 0.0f, 4.0f);
  // Clears the recorded calls so that the list checked below holds those of this one step.
  ForgetStubCalls();
  EXPECT_EQ(ApproachPoint(target, point, 1.0f), 0);
  // One unit of the five is a fifth of the way: 3 - 0.6 and 4 - 0.8. The fourth word stays 2
  // because the target is not copied.
  EXPECT_THAT(HostFloats(point), Pointwise(FloatNear(1e-5), {2.4f, 0.0f, 3.2f, 2.0f}));
  EXPECT_THAT(StubCallNames(), ElementsAre("FloatArcTangent2", "FloatArcTangent2", "FloatCosine",
                                           "FloatSine", "FloatCosine", "FloatSine"));

  point->Set(0.0f, 6.0f, 8.0f);  // a slope: pitch and yaw both matter
  // The distance is 10, so a step of 5 goes half way.
  EXPECT_EQ(ApproachPoint(target, point, 5.0f), 0);
  EXPECT_THAT(HostFloats(point, 3), Pointwise(FloatNear(1e-5), {0.0f, 3.0f, 4.0f}));
}

TEST_F(PointsTest, AFieldThatAlreadyMatchesItsTargetEndsExactlyOnIt) {
  target->Set(1.0f, 0.0f, 2.0f);
  point->Set(1.0f, 5.0f, 2.0f);
  EXPECT_EQ(ApproachPoint(target, point, 2.0f), 0);
  // Compared exactly, unlike y: a step built from rounded sines and cosines could leave x and z a
  // little off the target.
  EXPECT_EQ(HostFloat(point->x), 1.0f);
  EXPECT_EQ(HostFloat(point->z), 2.0f);
  EXPECT_NEAR(HostFloat(point->y), 3.0f, 1e-5);
}

TEST_F(PointsTest, AProportionalStepPastTheTargetIsPutBackOnItYetCountsAsAMove) {
  point->Set(0.0f, 0.0f, 4.0f);
  // Twice the distance of 4 is a step of 8, which overshoots. The fields end on the target, but
  // the result is 0 and the fourth word keeps its 2, so this is not the copying landing.
  EXPECT_EQ(ApproachPointProportional(target, point, 2.0f, 1.0f), 0);
  EXPECT_THAT(HostFloats(point), ElementsAre(0, 0, 0, 2));
}

TEST_F(PointsTest, TheClampedFormLandsByItsMinimumAndOtherwiseStepsAtMostItsMaximum) {
  point->Set(0.0f, 0.0f, 4.0f);
  // The arguments after the points are the fraction, the minimum and the maximum. The distance of
  // 4 is within the minimum of 5, so the point lands although the maximum is only 1.
  EXPECT_EQ(ApproachPointProportionalClamped(target, point, 1.0f, 5.0f, 1.0f), 1);
  EXPECT_THAT(HostFloats(point), ElementsAre(0, 0, 0, 1));

  point->Set(0.0f, 0.0f, 4.0f);
  // The whole distance of 4 is cut to 0.5, which also shows the maximum winning over a larger
  // minimum.
  EXPECT_EQ(ApproachPointProportionalClamped(target, point, 1.0f, 1.0f, 0.5f), 0);
  EXPECT_NEAR(HostFloat(point->z), 3.5f, 1e-5);
  point->Set(0.0f, 0.0f, 4.0f);
  EXPECT_EQ(ApproachPointProportionalClamped(target, point, 0.25f, 2.0f, 3.0f), 0);
  EXPECT_NEAR(HostFloat(point->z), 2.0f, 1e-5);  // the minimum over a quarter of 4
}

class TriplesTest : public PointsTest {
 protected:
  TriplesTest() {
    // The half and full turns that the folding and shifting work with, planted as guest data
    // before each test.
    PlantFloats(&MenuAngleHighest, {180, 360, -180, 360});
    PlantFloats(&ApproachAngleTripleWords, {180, 360, 180, 360, 180, 360});
  }
};

TEST_F(TriplesTest, EachFieldIsFoldedAndItsTargetShiftedTheShortWayBeforeThePointMoves) {
  // The stub's 7 is no result of the real routine, so getting it back proves the result is passed
  // on. With the stubs the point never moves, which leaves just the folded angles to check.
  const auto& points = Stub(ApproachPoint, [](Ptr<Vec4>, Ptr<Vec4>, F32) { return 7; });
  const auto& proportional = Stub(ApproachPointProportional);
  const auto& clamped = Stub(ApproachPointProportionalClamped);
  target->Set(-170.0f, 20.0f, 540.0f);
  // In y, -350 folds to 10, already near 20. In x, -170 lies 340 below 170, so the target becomes
  // 190, only 20 away. In z, 540 folds to 180.
  point->Set(170.0f, -350.0f, 0.0f);

  EXPECT_EQ(ApproachAngleTriple(target, point, 3.0f), 7);
  // x crosses the wrap point; z is exactly half a turn away and stays.
  EXPECT_THAT(HostFloats(target), ElementsAre(190, 20, 180, 1));
  EXPECT_THAT(HostFloats(point), ElementsAre(170, 10, 0, 2));
  EXPECT_THAT(points, ElementsAre(FieldsAre(target, point, F32(3.0f))));

  // These calls start from the triples left by the first: 190 folds back to -170 and is shifted to
  // 190 again, so repeating the work changes nothing.
  ApproachAngleTripleProportional(target, point, 0.5f, 1.0f);
  ApproachAngleTripleProportionalClamped(target, point, 0.5f, 1.0f, 2.0f);
  EXPECT_THAT(proportional, ElementsAre(FieldsAre(target, point, F32(0.5f), F32(1.0f))));
  EXPECT_THAT(clamped, ElementsAre(FieldsAre(target, point, F32(0.5f), F32(1.0f), F32(2.0f))));
  EXPECT_THAT(HostFloats(target, 3), ElementsAre(190, 20, 180));  // folded and shifted again
}

TEST_F(TriplesTest, TheFoldedAnglesAreWrittenBackEvenWhenThePointIsAlreadyThere) {
  target->Set(540.0f, 0.0f, 0.0f);
  point->Set(-180.0f, 0.0f, 0.0f);
  // ApproachPoint is not stubbed here. Both 540 and -180 fold to 180, so it finds no distance left
  // and returns -1.
  EXPECT_EQ(ApproachAngleTriple(target, point, 1.0f), -1);
  EXPECT_EQ(HostFloat(target->x), 180.0f);
  EXPECT_EQ(HostFloat(point->x), 180.0f);
}

}  // namespace
}  // namespace lifted

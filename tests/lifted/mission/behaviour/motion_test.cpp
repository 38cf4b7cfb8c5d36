// Thrust and damping, the half-turned vectors, the aim frame, and the angle and rate helpers.
#include <cmath>

#include "lifted/library/math/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/records/entity.h"
#include "lifted/system/vectors/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::FloatNear;
using testing::IsEmpty;

// Checks the velocity, direction and angle arithmetic behind an entity's motion. The fixture gives
// the object a matrix that scales by 2 and shifts x by 100, so a result shows whether scale and
// translation were applied. It also records the calls that refresh the object's matrix, which
// tells the routines that read the matrix from those that do not. The later tests plant their own
// wrap limits and need no entity. Some of them also read the emulated registers, where a routine
// leaves a second value beside its result.
struct Motion : GameTest {
  Motion() {
    entity->object = object;
    updates = &Stub(UpdateChildNodeMatrix);
    for (i32 i = 0; i < 4; ++i) object->matrix->rows[i]->lanes[i] = 2.0f;  // scaled by 2
    object->matrix->translation->Set(100.0f, 0.0f, 0.0f, 1.0f);
  }
  const Ptr<EntityRecord> entity = New<EntityRecord>();
  const Ptr<ObjectRecord> object = New<ObjectRecord>();
  const Calls<Ptr<ObjectRecord>>* updates;
};

TEST_F(Motion, ThrustIsAlongTheObjectsDirectionAtItsOwnLengthAndTheSpeedAcrossIsHeld) {
  ThrustDirections[3]->Set(0.0f, 0.0f, 1.0f, 0.0f);
  ThrustDirections[8]->Set(1.0f, 0.0f, 0.0f, 0.0f);
  entity->move_direction = 3;
  entity->velocity->Set(3.0f, 0.0f, 0.0f, 7.0f);
  // The matrix would double the direction, but the thrust adds 4 and not 8. A speed equal to the
  // limit of 5 is left unscaled.
  AccelerateEntityByDirectionIndex(entity, object, 4.0f, 5.0f);  // (3, 0, 4): exactly 5
  EXPECT_THAT(HostFloats(entity->velocity), ElementsAre(3, 0, 4, 7));
  EXPECT_THAT(*updates, ElementsAre(std::tuple(object)));
  entity->velocity->Set(0.0f, 6.0f, 0.0f, 0.0f);
  // The move direction is still 3, which points along z, yet this thrust goes along x. The length
  // of 10 is over the limit of 4, so the whole vector is scaled by 0.4, its y included.
  AccelerateEntityAlongFixedDirection(entity, object, 8.0f, 4.0f);  // (8, 6, 0): 10 long
  EXPECT_THAT(HostFloats(entity->velocity, 3),
              ElementsAre(FloatNear(3.2f, 1e-5), FloatNear(2.4f, 1e-5), 0));

  VelocityDamping = 0.5f;
  // With direction 8 the call damps the velocity and adds no thrust, even though entry 8 of the
  // table holds a vector. The result is longer than the limit of 1 and is not cut, and the matrix
  // is not refreshed.
  entity->move_direction = 8;
  entity->velocity->Set(2.0f, 4.0f, 6.0f, 1.0f);
  AccelerateEntityByDirectionIndex(entity, object, 4.0f, 1.0f);
  EXPECT_THAT(HostFloats(entity->velocity), ElementsAre(1, 2, 3, 1));
  EXPECT_EQ(updates->size(), 2u);
  ScaleEntityVelocity(entity, 4.0f);
  // The fourth component is left out of the scaling.
  EXPECT_THAT(HostFloats(entity->velocity), ElementsAre(4, 8, 12, 1));
}

TEST_F(Motion, TheHalfTurnedVectorsNegateXAndZBeforeTheObjectsMatrix) {
  const Ptr<Vec4> result = New<Vec4>();
  TransformHalfTurnVectorByObject(result, object, NewVector(1, 2, 3, 1));
  // (1, 2, 3) becomes (-1, 2, -3), is doubled, and x is then shifted: -2 + 100 = 98.
  EXPECT_THAT(HostFloats(result), ElementsAre(98, 4, -6, 1));
  TransformHalfTurnZByObject(result, object, 5.0f);
  // The two short forms turn a direction, not a point, so the shift of 100 does not appear and the
  // fourth component is 0.
  EXPECT_THAT(HostFloats(result), ElementsAre(0, 0, -10, 0));
  TransformHalfTurnXZByObject(result, object, 1.0f, -2.0f);
  EXPECT_THAT(HostFloats(result), ElementsAre(-2, 0, 4, 0));
  EXPECT_EQ(updates->size(), 3u);
}

TEST_F(Motion, TheAimFrameLooksFromTheTargetTowardThePointWithYNearestUp) {
  const auto& clamps = Stub(ClampDirectionToLimits);
  PlantFloats(&AimFrameUp, {0, -1, 0, 0});
  const Ptr<Matrix4> identity = New<Matrix4>();
  for (i32 i = 0; i < 4; ++i) identity->rows[i]->lanes[i] = 1.0f;
  const Ptr<Matrix4> frame = New<Matrix4>();
  // The z row is (0, 0, 10) less (0, -10, 0), brought to length one. The y row is the up vector
  // with its part along z removed, and the x row is y cross z, which gives -1 here.
  BuildAimFrameTowardPoint(frame, identity, NewVector(0, 0, 10), NewVector(0, -10, 0), nullptr);
  const float h = std::sqrt(0.5f);
  EXPECT_THAT(HostFloats(frame->rows[2], 3),
              ElementsAre(0, FloatNear(h, 1e-6), FloatNear(h, 1e-6)));
  EXPECT_THAT(HostFloats(frame->rows[1], 3),
              ElementsAre(0, FloatNear(-h, 1e-6), FloatNear(h, 1e-6)));
  EXPECT_THAT(HostFloats(frame->rows[0], 3), ElementsAre(FloatNear(-1, 1e-6), 0, 0));
  // Null limits leave the clamp out.
  EXPECT_THAT(clamps, IsEmpty());
  const Ptr<F32> limits = New<F32>(4);
  PlantFloats(limits, {-1, 1, -2, 2});
  BuildAimFrameTowardPoint(frame, identity, NewVector(0, 0, 10), NewVector(0, -10, 0), limits);
  ASSERT_EQ(clamps.size(), 1u);
  // The clamp reads and writes the frame's z row in place, with the four limits passed in their
  // stored order.
  EXPECT_EQ(clamps[0], std::tuple(Ptr<Vec4>(frame->rows[2]), Ptr<Vec4>(frame->rows[2]), F32(-1.0f),
                                  F32(1.0f), F32(-2.0f), F32(2.0f)));
}

// The new rate is start + rate * factor, held within plus and minus the limit. The returned value
// is a bound and not the rate: 3 when the upper one was exceeded, otherwise -3, even for a rate of
// 2 that needed no clamping.
TEST_F(Motion, TheRateAccumulatesWithinItsLimitAndLeavesTheBoundComparedLast) {
  const Ptr<RateParameters> parameters = NewBytes(0x50).As<RateParameters>();
  parameters->rate = 2.0f, parameters->limit = 3.0f;
  struct Case {
    double start, factor, stored, result;
  } cases[] = {{0, 1, 2, -3}, {1, 1, 3, -3}, {2, 2, 3, 3}, {0, -1.5, -3, -3}, {-2, -1, -3, -3}};
  for (const Case& c : cases) {
    entity->yaw_rate = GuestFloat(c.start);
    EXPECT_EQ(
        HostFloat(AccumulateClampedEntityRate(entity, nullptr, parameters, GuestFloat(c.factor))),
        c.result);
    EXPECT_EQ(HostFloat(entity->yaw_rate), c.stored);
    // The sum before clamping stays in the register: 2 + 2 * 2 = 6 while 3 is stored.
    EXPECT_EQ(HostFloat(F32::FromBits(context.fpr[1])), c.start + 2 * c.factor);
  }
}

TEST_F(GameTest, AnglesWrapOnceAndTheStepIsLimitedWithTheFirstWrapsSign) {
  // The four values are the upper bound, what is subtracted above it, the lower bound, and what is
  // added below it.
  PlantFloats(&AngleValueWrap, {3, 6, -3, 6});
  EXPECT_EQ(HostFloat(WrapAngleValue(3.0f)), 3.0f);
  EXPECT_EQ(HostFloat(WrapAngleValue(-3.0f)), -3.0f);
  EXPECT_EQ(HostFloat(WrapAngleValue(4.0f)), -2.0f);
  // One correction is made and no more, so -10 becomes -4 and is still out of range.
  EXPECT_EQ(HostFloat(WrapAngleValue(-10.0f)), -4.0f);

  PlantFloats(TurnStepWraps, {3, 6, -3, 6, 3, 6, -3, 6});
  // From 0 to 5 the difference 5 wraps to -1, so the shorter way is backwards and the step is -0.5
  // under a largest step of 0.5.
  struct Case {
    double current, wanted, largest, step;
  } cases[] = {{0, 1, 2, 1},      {0, 2, 2, 2},      {0, -2, 2, -2},
               {0, 5, 0.5, -0.5}, {1, 0.5, 1, -0.5}, {0, 0, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(HostFloat(ComputeLimitedAngleStep(GuestFloat(c.current), GuestFloat(c.wanted),
                                                GuestFloat(c.largest))),
              c.step)
        << c.current << " to " << c.wanted;
  }
}

TEST_F(GameTest, TheBoostIsOnePlusTheRootOfWhatIsMissing) {
  EXPECT_EQ(HostFloat(ComputeRemainingRatioBoost(0, 300)), 2.0f);
  // The integer result register holds the missing amount, 300 - 0.
  EXPECT_EQ(context.gpr[reg::v0], 300u);
  // 75 of 300 are missing, a quarter, whose root is 0.5.
  EXPECT_EQ(HostFloat(ComputeRemainingRatioBoost(225, 300)), 1.5f);
  EXPECT_EQ(HostFloat(ComputeRemainingRatioBoost(300, 300)), 1.0f);
  EXPECT_EQ(context.gpr[reg::v0], 0u);
  // Division by a total of zero gives the largest finite float here, not infinity, and the root is
  // taken of that.
  EXPECT_EQ(HostFloat(ComputeRemainingRatioBoost(-4, 0)),
            HostFloat(Sqrt(F32::FromBits(0x7F7FFFFF)) + 1.0f));
}

}  // namespace
}  // namespace lifted

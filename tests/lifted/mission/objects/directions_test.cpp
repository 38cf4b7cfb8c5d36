// Angle easing, the direction window, and an entity's change of state.
#include <cmath>

#include "lifted/camera/fire_control/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/machine/actions/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/entity.h"
#include "lifted/render/animation/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::FloatNear;
using testing::IsEmpty;

// Runs angle easing, the direction limits and entity state changes against stubbed helpers, so
// that each result follows from planted numbers. For easing, the range is -3 to 3 with turns of 2,
// and the wrap stub gives either the plain difference or a planted one. The direction tests feed
// pitch and yaw in through the arc tangent stub, so those angles and not the vector decide what is
// limited. The state tests watch the handler word, the timer and the logged handler runs.
struct Easing : GameTest {
  Easing() {
    EaseAngleMax = 3.0f;
    EaseAngleTurnDown = 2.0f;
    EaseAngleMin = -3.0f;
    EaseAngleTurnUp = 2.0f;
    // With nothing planted this is the plain difference with no wrapping, so easing from 0 toward
    // 1 with divisor 2 gives 0.5.
    wraps = &Stub(WrapAngleFcs,
                  [this](F32 target, F32 current) { return planted ? wrapped : target - current; });
  }
  const Calls<F32, F32>* wraps;
  bool planted = false;
  F32 wrapped = 0.0f;
  const Ptr<F32> angle = New<F32>();
};

TEST_F(Easing, ADivisorOfOneOrLessSetsTheTargetAtOnce) {
  // The list holds the limit 1 itself, and 0, which could not be divided by.
  for (const float divisor : {1.0f, 0.5f, 0.0f, -4.0f}) {
    *angle = 0.25f;
    EXPECT_EQ(HostFloat(EaseAngleToward(angle, 1.5f, GuestFloat(divisor))), 0.0f);
    EXPECT_EQ(HostFloat(*angle), 1.5f);
  }
  EXPECT_THAT(*wraps, IsEmpty());
}

TEST_F(Easing, TheAngleMovesAPartOfTheWrappedDifferenceAndIsBroughtBackIntoItsRange) {
  struct Case {
    float start, difference, stored;
  } cases[] = {
      {1.0f, 2.0f, 1.5f},     // a quarter of the difference
      {2.5f, 8.0f, 2.5f},     // 4.5 is over 3: one turn down
      {2.5f, 26.0f, 3.0f},    // 9.0: three turns down, to 3, which is not over
      {-2.5f, -8.0f, -2.5f},  // -4.5: one turn up
  };
  for (const Case& c : cases) {
    *angle = GuestFloat(c.start);
    // Planting the difference lets it be larger than the range, which the cases needing several
    // turns rely on.
    planted = true;
    wrapped = GuestFloat(c.difference);
    // The return value is the whole wrapped difference, not the quarter of it that was added to
    // the angle.
    EXPECT_EQ(HostFloat(EaseAngleToward(angle, 7.0f, 4.0f)), c.difference);
    EXPECT_EQ(HostFloat(*angle), c.stored) << "from " << c.start << " by " << c.difference;
  }
  // The wrap is asked with the target first, then the angle as it stood before the step: 1.0 in
  // the first case.
  EXPECT_EQ(wraps->front(), std::tuple(F32(7.0f), F32(1.0f)));
}

TEST_F(Easing, ATurnThatDoesNotMoveTheAngleEndsTheReduction) {
  // Reducing by 0 would leave 4.5 over the limit for ever, so a loop that tested only the range
  // would not end.
  EaseAngleTurnDown = 0.0f;
  // An upward turn of -1 would take -4.5 further out, to -5.5; the angle stays at -4.5 instead.
  EaseAngleTurnUp = -1.0f;
  planted = true;
  *angle = 2.5f;
  wrapped = 8.0f;
  EaseAngleToward(angle, 0.0f, 4.0f);
  EXPECT_EQ(HostFloat(*angle), 4.5f);
  *angle = -2.5f;
  wrapped = -8.0f;
  EaseAngleToward(angle, 0.0f, 4.0f);
  EXPECT_EQ(HostFloat(*angle), -4.5f);
}

TEST_F(Easing, AllThreeAnglesEaseTowardTheMatrixsAngles) {
  const Ptr<Matrix4> frame = New<Matrix4>();
  const auto& readings = Stub(
      MatrixToAngles, [](Ptr<F32> angles, Ptr<Matrix4>) { PlantFloats(angles, {1.0, 2.0, -2.0}); });
  const Ptr<F32> angles = New<F32>(3);
  EaseAnglesTowardMatrix(angles, frame, 2.0f);
  EXPECT_THAT(HostFloats(angles, 3), ElementsAre(0.5f, 1.0f, -1.0f));
  EXPECT_EQ(std::get<1>(readings.at(0)), frame);
  // A divisor of 1 takes the direct path for each angle, so the halfway values from the first call
  // are replaced by the targets.
  EaseAnglesTowardMatrix(angles, frame, 1.0f);
  EXPECT_THAT(HostFloats(angles, 3), ElementsAre(1.0f, 2.0f, -2.0f));
}

struct DirectionWindow : GameTest {
  DirectionWindow() {
    for (i32 i = 0; i < 4; ++i) IdentityMatrix->rows[i]->lanes[i] = 1.0f;
    // The call is already logged when the stub's body runs, so size less one is its index: even
    // calls answer with pitch, odd ones with yaw. A routine that asked for yaw first would get the
    // two swapped.
    arcs = &Stub(FloatArcTangent2,
                 [this](F32, F32) { return GuestFloat(answers[(arcs->size() - 1) % 2]); });
  }
  const Calls<F32, F32>* arcs;
  double answers[2] = {0.0, 0.0};  // pitch, yaw
};

TEST_F(DirectionWindow, ADirectionWithinTheWindowLeavesTheResultAlone) {
  answers[0] = 0.1, answers[1] = -0.2;
  const Ptr<Vec4> result = NewVector(7, 7, 7, 7);
  // A return of 0 means nothing was written, so the caller has to go on using its own direction.
  EXPECT_EQ(ClampDirectionToLimits(result, NewVector(3, -1, 4), -0.5f, 0.5f, -0.5f, 0.5f), 0);
  EXPECT_THAT(HostFloats(result), ElementsAre(7, 7, 7, 7));
  // Pitch from -y over the length across, yaw from x over z.
  EXPECT_THAT(*arcs, ElementsAre(FieldsAre(F32(1.0f), F32(5.0f)), FieldsAre(F32(3.0f), F32(4.0f))));
}

TEST_F(DirectionWindow, ALimitedDirectionIsRebuiltWithTheInputsLengthInPlace) {
  struct Case {
    double pitch, yaw;  // as the arc tangent finds them
    double limited_pitch, limited_yaw;
  } cases[] = {
      {0.9, 0.1, 0.5, 0.1},   {-0.9, 0.1, -0.25, 0.1}, {0.2, 1.2, 0.2, 0.75},
      {0.2, -1.2, 0.2, -0.5}, {1.5, -1.5, 0.5, -0.5},
  };
  for (const Case& c : cases) {
    answers[0] = c.pitch, answers[1] = c.yaw;
    // The 5 in w takes no part in the length, sqrt(4 + 36 + 9) = 7, and w comes back as 0.
    const Ptr<Vec4> direction = NewVector(2, -6, 3, 5);  // of length 7
    // The limits are pitch low, pitch high, yaw low, yaw high: a pitch of -0.9 stops at -0.25 and
    // a yaw of 1.2 at 0.75.
    EXPECT_EQ(ClampDirectionToLimits(direction, direction, -0.25f, 0.5f, -0.5f, 0.75f), 1);
    const double p = c.limited_pitch, w = c.limited_yaw;
    EXPECT_THAT(HostFloats(direction),
                ElementsAre(FloatNear(7 * std::cos(p) * std::sin(w), 1e-4),
                            FloatNear(-7 * std::sin(p), 1e-4),
                            FloatNear(7 * std::cos(p) * std::cos(w), 1e-4), 0.0f))
        << "pitch " << c.pitch << ", yaw " << c.yaw;
  }
}

struct StateChange : GameTest {
  StateChange() {
    entity->object = object;
    entity->state_timer = 40;
    entity->state_handler = kCurrent;
    // Only the next handler is stubbed and logged; the current one serves just as a value to
    // compare with.
    runs = &Stub(Fn<void(Ptr<EntityRecord>, Ptr<ObjectRecord>, i32)>(kNext.pc));
  }
  using Handler = Fn<void(Ptr<EntityRecord>, Ptr<ObjectRecord>, i32)>;
  static constexpr Handler kCurrent{0x180000};
  static constexpr Handler kNext{0x180100};
  const Ptr<EntityRecord> entity = New<EntityRecord>();
  const Ptr<ObjectRecord> object = New<ObjectRecord>();
  const Calls<Ptr<EntityRecord>, Ptr<ObjectRecord>, i32>* runs;
};

TEST_F(StateChange, WithoutRunningTheCurrentHandlerIsNoChange) {
  // With a flag of 0, asking for the handler already set returns 0 and leaves the timer running.
  EXPECT_EQ(ChangeObjectState(entity, kCurrent, 0), 0);
  EXPECT_EQ(entity->state_timer, 40);
  EXPECT_EQ(ChangeObjectState(entity, kNext, 0), 1);
  EXPECT_EQ(entity->state_handler, kNext);
  EXPECT_EQ(entity->state_timer, 0);
  EXPECT_THAT(*runs, IsEmpty());
}

TEST_F(StateChange, RunningEntersTheStateAnewAndTellsTheHandlerTheCallersFlag) {
  entity->state_handler = kNext;
  // A flag other than 0 enters the same state again: the timer restarts and the handler is called
  // with the 5 passed on as it is.
  EXPECT_EQ(ChangeObjectState(entity, kNext, 5), 1);
  EXPECT_EQ(entity->state_timer, 0);
  EXPECT_THAT(*runs, ElementsAre(FieldsAre(entity, object, 5)));

  entity->state_timer = 9;
  // Clearing the handler still counts as a change and resets the timer, but there is nothing to
  // call, so the log keeps its single entry.
  EXPECT_EQ(ChangeObjectState(entity, nullptr, 1), 1);
  EXPECT_FALSE(entity->state_handler.Load());
  EXPECT_EQ(entity->state_timer, 0);
  EXPECT_EQ(runs->size(), 1u);
}

TEST_F(StateChange, AllPartsAnimateOnEveryChannel) {
  const auto& evaluations = Stub(EvaluateAnimationParts);
  AnimateAllParts(object);
  EXPECT_THAT(evaluations, ElementsAre(FieldsAre(Ptr<ModelRecord>(object), -1)));
}

}  // namespace
}  // namespace lifted

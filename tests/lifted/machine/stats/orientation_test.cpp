// The posture's vector helpers and the move-or-turn event, against values worked out by hand.

#include "lifted/library/math/routines.h"
#include "lifted/machine/stats/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::FloatNear;
using testing::Pointwise;

// Checks the vector helpers behind a machine's posture and the event posted for a frame's move or
// turn. The vector tests pass small vectors whose results can be found on paper, and compare with
// a tolerance where a root is taken. The event tests share one machine: a helper writes the
// present and previous heading and position, runs the routine, and returns the bits it added.
class Orientation : public GameTest {
 protected:
  Ptr<MachineRecord> machine = PlayerRecords[0];
};

// Both copies of the routine must agree and hit the ends exactly; a quarter of the way is 2 + 8 *
// 0.25 = 4.
TEST_F(Orientation, ALerpRunsFromItsFirstValueToItsSecond) {
  for (const auto& [t, expected] :
       std::vector<std::pair<double, float>>{{0, 2}, {1, 10}, {0.25, 4}}) {
    EXPECT_EQ(HostFloat(LerpFloat(GuestFloat(2), GuestFloat(10), GuestFloat(t))), expected);
    EXPECT_EQ(HostFloat(LerpFloatOfEffects(GuestFloat(2), GuestFloat(10), GuestFloat(t))),
              expected);
  }
}

TEST_F(Orientation, TheUpVectorMovesTowardItsTargetAndStaysAUnitVector) {
  PlantFloats(Ptr<void>(0x4D71D8), {0.5});
  // The fourth components 7 and 9 must not leak into the result, which ends in 0. The sum (1,1,0)
  // has a length of about 1.414, hence 0.7071.
  PlantFloats(machine->up_vector, {0, 2, 0, 7});
  SmoothUpVector(machine, NewVector(2, 0, 0, 9));  // halfway: (1, 1, 0)
  EXPECT_THAT(HostFloats(machine->up_vector),
              Pointwise(FloatNear(1e-6), std::vector<double>{0.70710678, 0.70710678, 0.0, 0.0}));
}

TEST_F(Orientation, TheBasisTakesTheForwardVectorWithoutItsPartAlongUp) {
  const Ptr<Matrix4> basis = New<Matrix4>();
  PlantFloats(basis->translation, {5, 6, 7, 8});
  // Taking the part along up from (3,2,0) leaves (3,0,0), which becomes the unit row (1,0,0). Up x
  // forward gives the first row (0,0,-1), and the translation row is left as it was.
  BuildUpForwardBasis(basis, NewVector(3, 2, 0, 1), NewVector(0, 1, 0, 0));
  EXPECT_THAT(HostFloats(basis, 16),
              Pointwise(FloatNear(1e-6), {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 5, 6, 7, 8}));
}

TEST_F(Orientation, DirectionAnglesTakeZAgainstTheRestAndXAgainstY) {
  // The stub returns its first argument, so the angles show what went in. First comes the root of
  // 3 * 3 + 4 * 4 = 5 against z, then x against y, and that second angle is stored negated.
  const auto& arcs = Stub(FloatArcTangent2, [](F32 y, F32) { return y; });
  const Ptr<F32> angles = New<F32>(2);
  DirectionToAngles(angles, NewVector(3, 4, 9));
  EXPECT_THAT(arcs, ElementsAre(FieldsAre(GuestFloat(5), GuestFloat(9)),
                                FieldsAre(GuestFloat(3), GuestFloat(4))));
  EXPECT_THAT(HostFloats(angles, 2), ElementsAre(5, -3));
}

class MoveOrTurn : public Orientation {
 protected:
  void SetUp() override {
    Orientation::SetUp();
    // The first four are the bounds and periods of the wrap, as in the angle wrap. The last two
    // are limits on the distance moved.
    PlantFloats(Ptr<void>(0x4D71DC), {180, 360, -180, 360, 1, 4});
    Ptr<F64>(0x4C9E68)[0] = GuestDouble(10);  // the turn threshold
  }
  u16 Events(double heading, double start_heading, double dx, double dz) {
    // An unrelated bit is up before the call and masked off at the end, so the result shows the
    // bits the routine added.
    machine->action_events = 0x4000;
    machine->rotation->y = GuestFloat(heading);
    machine->previous_rotation->y = GuestFloat(start_heading);
    // The heights differ by 100 in every case, yet a case without x or z movement counts as no
    // move.
    PlantFloats(machine->position, {dx, 100, dz, 1});
    PlantFloats(machine->previous_position, {0, 0, 0, 1});
    MarkMoveOrTurnEvent(machine);
    return machine->action_events & 0xBFFF;
  }
};

TEST_F(MoveOrTurn, AFramesMoveOrTurnPostsOneEvent) {
  struct Case {
    double heading, start, dx, dz;
    u16 event;
  };
  for (const Case c : {Case{20, 0, 0, 0, 0x1000},           // a turn, no move
                       Case{5, 0, 0.5, 0, 0},               // a small turn and a small move
                       Case{5, 0, 0, 4, 0x1000},            // a move of exactly the limit
                       Case{5, 0, 3, 4, 0x800},             // farther
                       Case{170, -175, 0, 0, 0x1000},       // 345 wraps to -15
                       Case{178, -179, 0.5, 0, 0},          // 357 wraps to -3: a small turn
                       Case{-175, 170, 0.5, 0, 0x1000}}) {  // -345 wraps to 15
    EXPECT_EQ(Events(c.heading, c.start, c.dx, c.dz), c.event) << c.heading << " " << c.start;
  }
  // With this flag set nothing is posted, though a turn of 20 and a move of about 12.7 would both
  // be enough.
  machine->state_flags = 1;
  EXPECT_EQ(Events(20, 0, 9, 9), 0);
}

// The game's wrap of the difference never ended when a period did not move it.
TEST_F(MoveOrTurn, APeriodThatCannotMoveTheDifferenceEndsTheWrap) {
  // With periods of 0 the differences 500 and -500 stay as they are, and both still count as a
  // turn beyond 10.
  PlantFloats(Ptr<void>(0x4D71DC), {180, 0, -180, 0});
  EXPECT_EQ(Events(500, 0, 0, 0), 0x1000);
  EXPECT_EQ(Events(-500, 0, 0, 0), 0x1000);
}

}  // namespace
}  // namespace lifted

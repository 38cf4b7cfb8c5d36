// Circling the object offered to the pilot.

#include "lifted/library/math/routines.h"
#include "lifted/machine/stats/routines.h"
#include "lifted/pilot/movement/routines.h"
#include "lifted/records/task.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Runs CircleObjectAction one call at a time and checks the headings and weights it hands to
// stubbed steering, moving and mode choice. The constructor sets the pilot globals and tuning
// values, so a test supplies only the tracked object, the machine's position and the calls. The
// stubs append to vectors that grow through a test, so the last element belongs to the latest
// call. Phase and side stay in the entry between calls, so the order of calls matters.
class Circle : public GameTest {
 public:
  Circle() {
    CurrentPilot = pilot;
    CurrentPilotMachine = machine;
    CircleHeadingOffset = 0.5f;
    CircleApproachSideOffset = 0.25f;
    CircleSideOffset = 0.125f;
    CircleRange = 10.0f;
    // The arc tangent is stubbed to 1 and the wrap to a plain sum.
    Stub(FloatArcTangent2, [](F32, F32) { return F32(1.0f); });
    Stub(WrapAngle, [](F32 a, F32 b) { return a + b; });
    Stub(SteerTowardHeading, [this](F32 h) { steers.push_back(HostFloat(h)); });
    Stub(MoveTowardHeading, [this](F32 h) {
      moves.push_back(HostFloat(h));
      return u32(0);
    });
    Stub(ChooseMovementMode, [this](Ptr<PilotBehaviourEntry> e, u32 flags) {
      EXPECT_EQ(flags, 2u);
      weights.push_back(HostFloats(e->traits, 4));
    });
    object->position->Set(0.0f, 0.0f, 0.0f);
    entry->traits[3] = 0.875f;
  }
  void At(double x, double y, double z) {
    machine->position->Set(GuestFloat(x), GuestFloat(y), GuestFloat(z));
  }
  const Ptr<AiPilotRecord> pilot = &AiPilotRecords[0];
  const Ptr<MachineRecord> machine = &PlayerRecords[1];
  const Ptr<PilotBehaviourEntry> entry = &pilot->behaviours[0];
  const Ptr<CircleWork> work = entry->parameters.As<CircleWork>();
  const Ptr<TaskRecord> object = New<TaskRecord>();
  std::vector<float> steers, moves;
  std::vector<std::vector<float>> weights;
};

TEST_F(Circle, TheSideIsChosenFromTheObjectsHeadingAndChangesOnceWithinRange) {
  pilot->tracked = object;
  object->rotation->y = -2.0f;  // -2 - 1.5: the offset is taken off
  At(20, 0, 0);
  CircleObjectAction(entry, work);
  EXPECT_EQ(entry->run_phase, 1);
  EXPECT_EQ(work->side, 0u);
  EXPECT_EQ(work->object, object);
  EXPECT_EQ(pilot->frame_flags, 2u);
  EXPECT_THAT(steers, ElementsAre(2.0f));
  // The arc tangent's 1 and the heading offset of 0.5 make 1.5, and side 0 takes the approach
  // offset of 0.25 off it.
  EXPECT_THAT(moves, ElementsAre(1.25f));

  At(6, 0, 8);  // exactly at range: no change
  CircleObjectAction(entry, work);
  EXPECT_EQ(entry->run_phase, 1);
  // The distance is now the root of 36 + 56.25, about 9.6, so the side turns over and 0.125
  // replaces 0.25 as the offset.
  At(6, 0, 7.5);
  CircleObjectAction(entry, work);
  EXPECT_EQ(entry->run_phase, 2);
  EXPECT_EQ(work->side, 1u);
  EXPECT_EQ(moves.back(), 1.5f + 0.125f);
  At(1, 0, 0);  // it stays changed
  CircleObjectAction(entry, work);
  EXPECT_EQ(work->side, 1u);

  // Without an object the choice starts again.
  pilot->tracked = Ptr<TaskRecord>();
  CircleObjectAction(entry, work);
  EXPECT_EQ(entry->run_phase, 0);
  EXPECT_EQ(work->object, Ptr<TaskRecord>());
  EXPECT_EQ(moves.size(), 4u);
  pilot->tracked = object;
  object->rotation->y = 1.5f;  // 1.5 - 1.5: the offset is added
  // The machine still stands 1 away, yet the first call of a new run uses the approach offset.
  CircleObjectAction(entry, work);
  EXPECT_EQ(work->side, 1u);
  EXPECT_EQ(moves.back(), 1.5f + 0.25f);
}

TEST_F(Circle, TheWeightsDependOnTheRangeOnlyWhileWithdrawingOrInTheFirstMovementClass) {
  pilot->tracked = object;
  entry->run_phase = 2;
  struct Case {
    u16 state;
    u8 movement;
    double x, y;
    float b, c;
  };
  // Height counts towards the range: 6 and 8 make exactly 10, which is not within it, while 6 and
  // 7.5 are. In state 0 with class 0 the weights are the same at 10 and at 1.
  for (const Case& c : {Case{0, 0, 6, 8, 0.75f, 0}, Case{0, 0, 1, 0, 0.75f, 0},
                        Case{8, 0, 6, 8, 0.25f, 0.5f}, Case{8, 0, 6, 7.5, 0.75f, 0.125f},
                        Case{0, 1, 20, 0, 0.25f, 0.5f}, Case{0, 1, 0, 3, 0.75f, 0.125f}}) {
    machine->state = c.state;
    machine->spec->movement_class = c.movement;
    At(c.x, c.y, 0);
    CircleObjectAction(entry, work);
    EXPECT_THAT(weights.back(), ElementsAre(0.25f, c.b, c.c, 0.875f)) << c.state << " " << c.x;
  }
}

}  // namespace
}  // namespace lifted

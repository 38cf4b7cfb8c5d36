// A machine's move of one frame over a made-up world: the queries and probes are stubs that play
// the ground, a ceiling and other machines, and the test checks what they were asked.

#include "lifted/collision/queries/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/library/support/routines.h"
#include "lifted/machine/actions/routines.h"
#include "lifted/machine/input/routines.h"
#include "lifted/machine/movement/routines.h"
#include "lifted/machine/movement/tuning.h"
#include "lifted/machine/weapons/routines.h"
#include "lifted/records/machine.h"
#include "lifted/system/vectors/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using V = std::vector<float>;

// What a move query was given, read when it was called.
struct MoveQuery {
  // The address of the moving object in an area query, but the player number in a query against
  // other machines.
  u32 object;
  V start, step;
  // The address of the result vector, not its contents, so that a test can check that two queries
  // were given the same one.
  u32 result;
  float radius, height;
};

// Runs the real StepMachineMotion against a world made of a few numbers. The stubs note the points
// and steps they are asked about and answer from the members below, which a test changes before it
// calls Step. Heights grow downward: a positive vertical velocity is a fall, and a larger y is a
// lower place.
class MotionStep : public GameTest {
 public:
  MotionStep() {
    machine->player = 1;
    machine->object = object;
    machine->height = GuestFloat(8);
    machine->radius = GuestFloat(2);
    machine->support_probe_lift = GuestFloat(1);
    CurrentMachine = machine;
    PlantFloats(machine->position, {10, 100, 20, 1});
    // Differs from the position in every moved lane, so that going back to the previous position
    // cannot be mistaken for staying in place.
    PlantFloats(machine->previous_position, {9, 99, 19, 1});
    // The horizontal speed is 5 (3, 4, 5), which gives round numbers for the distance lost in the
    // braking tests.
    PlantFloats(machine->velocity, {3, 0, 4, 0});
    // A query starts this much above the feet and is shortened by as much: from y = 100 it starts
    // at 99.5 with a height of 8 - 0.5 = 7.5.
    MoveQueryLift = GuestFloat(0.5);
    LostDistanceBraking = GuestFloat(0.25);
    FitAllowance = GuestFloat(0.125);
    NoFitStandingDrop = GuestFloat(3);
    NoFitGroundDrop = GuestFloat(5);
    DropQueryLift = GuestFloat(2);

    // An unhindered move ends at start + step, at the start's height.
    Stub(MoveCylinderAgainstAreaObjects, [this](Ptr<ObjectRecord> o, Ptr<Vec4> start,
                                                Ptr<Vec4> step, Ptr<Vec4> result, F32 r, F32 h) {
      // Noted before the answer is asked for, because the size of the list is the number of the
      // query, counted from 1.
      area_moves.push_back({o.address, HostFloats(start), HostFloats(step), result.address,
                            HostFloat(r), HostFloat(h)});
      result->Set(start->x + step->x, start->y, start->z + step->z, 1.0f);
      // The answer comes after the default result has been written, so a test's function can
      // overwrite the end point as well as report a hit.
      return area_answer(area_moves.size(), result) ? object : Ptr<ObjectRecord>(nullptr);
    });
    Stub(FindHitObjectPushOutForPlayer,
         [this](i32 player, Ptr<Vec4> start, Ptr<Vec4> step, Ptr<Vec4> result, F32 r, F32 h) {
           machine_moves.push_back({static_cast<u32>(player), HostFloats(start), HostFloats(step),
                                    result.address, HostFloat(r), HostFloat(h)});
           result->Set(start->x + step->x, start->y, start->z + step->z, 1.0f);
           return blocker;
         });
    Stub(ResolveMovePosition, [this](Ptr<Vec4> corrected, Ptr<MachineRecord>, Ptr<Vec4> point) {
      ceiling_points.push_back(HostFloats(point));
      corrected->y = GuestFloat(ceiling);
      // An arbitrary value that must turn up as the machine's carried_y_offset when no blocker
      // lowers the ceiling.
      return GuestFloat(17);
    });
    Stub(ProbeStandingSurface, [this](Ptr<MachineRecord>, Ptr<Vec4> point, F32 lift) {
      standing_points.push_back(HostFloats(point));
      EXPECT_EQ(HostFloat(lift), 0.0f);
      return GuestFloat(floor);
    });
    Stub(ProbeGroundHeight, [this](Ptr<MachineRecord>, Ptr<Vec4> point, F32 lift) {
      ground_points.push_back(HostFloats(point));
      // The lift is the machine's height of 8, negated, while the standing probe gets 0 and has
      // its point raised by support_probe_lift instead.
      EXPECT_EQ(HostFloat(lift), -8.0f);
      return GuestFloat(ground);
    });
    // The vector helpers and the square root stay real, since the step's own arithmetic runs
    // through them. The stubs set above keep their behaviour.
    StubAllBut(StepMachineMotion, MemoryFill, VectorCopy, VectorAdd, VectorSubtract,
               FloatSquareRoot);
  }

  void Step() {
    // This clears the call names for the new frame. The argument lists returned by Stub go on
    // growing over several steps, so tests compare sizes or look at the last entry.
    ForgetStubCalls();
    area_moves.clear();
    machine_moves.clear();
    ceiling_points.clear();
    standing_points.clear();
    ground_points.clear();
    StepMachineMotion(machine);
  }
  std::vector<std::string> CallsAfterTheProbes() {
    std::vector<std::string> names = StubCallNames();
    // Cuts the names up to and including the first ProbeGroundHeight, so the step must have
    // reached that probe. A second round of probes, made for another place, stays in the list.
    names.erase(names.begin(), std::find(names.begin(), names.end(), "ProbeGroundHeight") + 1);
    return names;
  }

  Ptr<MachineRecord> machine = PlayerRecords[0];
  Ptr<ObjectRecord> object = New<ObjectRecord>();
  std::function<i32(size_t, Ptr<Vec4>)> area_answer = [](size_t, Ptr<Vec4>) { return 0; };
  Ptr<ObjectRecord> blocker = nullptr;
  // The ceiling lies 100 above the feet, and the feet stand exactly on the floor.
  double ceiling = 0, floor = 100, ground = 100;
  std::vector<MoveQuery> area_moves, machine_moves;
  std::vector<V> ceiling_points, standing_points, ground_points;
};

TEST_F(MotionStep, AnUnhinderedMachineMovesByItsVelocityAndStaysOnTheGround) {
  PlantFloats(machine->extra_velocity, {1, 0, -2, 0});  // so the frame's velocity is (4, 0, 2)
  Step();

  // Where the result vector lies is up to the routine. Reading it from the first query lets the
  // check below demand the same vector for both.
  const u32 result = area_moves[0].result;
  EXPECT_THAT(area_moves, ElementsAre(FieldsAre(object.address, V{10, 99.5, 20, 1}, V{4, 0, 2, 1},
                                                result, 2.0f, 7.5f)));
  EXPECT_THAT(machine_moves,
              ElementsAre(FieldsAre(1u, V{10, 99.5, 20, 1}, V{4, 0, 2, 1}, result, 2.0f, 7.5f)));
  EXPECT_THAT(ceiling_points, ElementsAre(V{14, 100, 22, 1}));
  EXPECT_THAT(standing_points, ElementsAre(V{14, 99, 22, 1}));
  EXPECT_THAT(ground_points, ElementsAre(V{14, 100, 22, 1}));
  EXPECT_EQ(HostFloat(machine->carried_y_offset), 17.0f);
  EXPECT_THAT(CallsAfterTheProbes(), ElementsAre("StartLandingScript"));
  EXPECT_THAT(HostFloats(machine->position), ElementsAre(14, 100, 22, 1));
  // The extra velocity moves the machine for this frame but is not added into its own velocity.
  EXPECT_THAT(HostFloats(machine->velocity), ElementsAre(3, 0, 4, 0));
}

TEST_F(MotionStep, DistanceLostToAWallBrakesTheMachineAndMayEndItsDash) {
  const auto& damping = Stub(DampHorizontalVelocity);
  const auto& cancels = Stub(CancelMachineAction);
  // The wall stops the move completely: all 5 units are lost.
  area_answer = [](size_t n, Ptr<Vec4> result) {
    if (n == 1) result->Set(10.0f, 99.5f, 20.0f, 1.0f);
    return n == 1 ? 1 : 0;
  };
  struct Case {
    u16 state;
    double dash_speed;
    size_t cancelled;
  };
  // With 5 units lost, a dash in state 16 ends at a dash speed of 2.5 but not at 2.5625. State 15
  // goes on even at 1, so the state matters as well as the loss.
  for (const Case& c : {Case{16, 2.5, 1}, Case{16, 2.5625, 0}, Case{15, 1, 0}}) {
    machine->state = c.state;
    machine->spec->dash_speed = GuestFloat(c.dash_speed);
    const size_t before = cancels.size();
    Step();
    // The braking is the lost distance times LostDistanceBraking: 5 * 0.25 = 1.25.
    EXPECT_EQ(HostFloat(std::get<1>(damping.back())), 1.25f);
    EXPECT_EQ(cancels.size() - before, c.cancelled) << c.state << " " << c.dash_speed;
  }
  // Neither query reporting anything means no braking, however far the point moved.
  area_answer = [](size_t, Ptr<Vec4>) { return 0; };
  const size_t braked = damping.size();
  Step();
  EXPECT_EQ(damping.size(), braked);
}

TEST_F(MotionStep, PushedOutOfAMachineIntoAWallItStaysAndStandsOnTheMachine) {
  const auto& damping = Stub(DampHorizontalVelocity);
  blocker = New<ObjectRecord>();
  PlantFloats(blocker->position, {0, 100, 0, 1});
  blocker->height = GuestFloat(8);  // from 92 to 100
  // The first area query finds the way free. The second, made with a zero step from the point the
  // machine query returned, reports the wall.
  area_answer = [](size_t n, Ptr<Vec4>) { return n == 2 ? 1 : 0; };
  // Far below the feet, so that the blocker's top is all that can hold the machine up.
  floor = ground = 200;

  Step();
  ASSERT_EQ(area_moves.size(), 2u);
  EXPECT_EQ(area_moves[1].start, (V{13, 99.5, 24, 1}));
  EXPECT_EQ(area_moves[1].step, (V{0, 0, 0, 1}));
  EXPECT_EQ(HostFloat(std::get<1>(damping[0])), 1.25f);  // nothing of 5 was moved
  // The machine's top touches the blocker's bottom: the ceiling comes down to it.
  EXPECT_EQ(HostFloat(machine->carried_y_offset), 8.0f);
  // The support is the blocker at 100 instead of the probed 200, while ground_y keeps what the
  // ground probe returned.
  EXPECT_EQ(HostFloat(machine->support_y), 100.0f);
  EXPECT_EQ(machine->object->ground_type, 11);
  EXPECT_EQ(HostFloat(machine->ground_y), 200.0f);
  EXPECT_THAT(HostFloats(machine->position), ElementsAre(10, 100, 20, 1));
  EXPECT_THAT(CallsAfterTheProbes(), ElementsAre("StartLandingScript"));
}

TEST_F(MotionStep, ABlockedMachineThatDoesNotFitTriesNoSecondPlace) {
  blocker = New<ObjectRecord>();
  PlantFloats(blocker->position, {0, 100, 0, 1});
  blocker->height = GuestFloat(8);
  area_answer = [](size_t n, Ptr<Vec4>) { return n == 2 ? 1 : 0; };
  machine->velocity->y = GuestFloat(2);  // falling, so no bump
  ceiling = 97;                          // 3 above the floor, for a machine 8 high

  Step();
  // Without a blocker, as in the next test, a machine that does not fit is probed at a second
  // place. Here one round has to do.
  EXPECT_EQ(ceiling_points.size(), 1u);
  // Below the ceiling and on the blocker's top.
  EXPECT_THAT(HostFloats(machine->position), ElementsAre(10, 100, 20, 1));
  EXPECT_EQ(HostFloat(machine->velocity->y), 0.0f);
}

TEST_F(MotionStep, AMachineThatFitsNowhereGoesBackToItsPreviousPosition) {
  // This leaves 100 - 95 = 5 units for a machine 8 high, at the new place and at the old one
  // alike.
  ceiling = 95;
  machine->velocity->y = GuestFloat(0.75);
  Step();
  // The place moved to is tried first, then the place the frame began at. Both are probed at y =
  // 100: the vertical velocity of 0.75 has not been applied yet.
  EXPECT_THAT(ceiling_points, ElementsAre(V{13, 100, 24, 1}, V{10, 100, 20, 1}));
  EXPECT_THAT(standing_points, ElementsAre(V{13, 99, 24, 1}, V{10, 99, 20, 1}));
  EXPECT_THAT(ground_points, ElementsAre(V{13, 100, 24, 1}, V{10, 100, 20, 1}));
  EXPECT_THAT(HostFloats(machine->position), ElementsAre(9, 99, 19, 1));
  // The horizontal speed is lost, but the vertical one is kept.
  EXPECT_THAT(HostFloats(machine->velocity), ElementsAre(0, 0.75, 0, 0));
  // Both heights are put below the feet at 100 by the no-fit drops: 100 + 3 for the support and
  // 100 + 5 for the ground.
  EXPECT_EQ(HostFloat(machine->support_y), 103.0f);
  EXPECT_EQ(HostFloat(machine->ground_y), 105.0f);
  EXPECT_THAT(CallsAfterTheProbes(),
              ElementsAre("ResolveMovePosition", "ProbeStandingSurface", "ProbeGroundHeight"));
}

TEST_F(MotionStep, HigherGroundServesAsTheFloorWhenTheMachineKindAllows) {
  // The standing surface lies 6 below, the ground only 0.0625 below the feet.
  floor = 106;
  ground = 100.0625;
  i32 allowed = 1;
  // Captured by reference, so that the change to 0 further down reaches the same stub.
  Stub(TestMachineKindGate, [&](Ptr<MachineRecord>) { return allowed; });
  Step();
  EXPECT_THAT(HostFloats(machine->position), ElementsAre(13, 100.0625, 24, 1));

  // Without leave, the machine is more than 3 above its floor and falls.
  allowed = 0;
  PlantFloats(machine->position, {10, 100, 20, 1});
  Step();
  EXPECT_THAT(HostFloats(machine->position), ElementsAre(13, 100, 24, 1));
  EXPECT_THAT(CallsAfterTheProbes(), ElementsAre("TestMachineKindGate", "SetMachineState"));
}

TEST_F(MotionStep, LeavingTheFloorStartsAFallUnlessTheStateIsAirborne) {
  const auto& states = Stub(SetMachineState);
  const auto& slots = Stub(LeaveWeaponSlot);
  floor = ground = 110;
  machine->weapon_slot = 2;
  struct Case {
    u16 state, flags;
    std::vector<std::string> calls;
    float vertical;
  };
  // The 10 units down to the floor are more than the 3 that still count as standing. In state 14
  // the weapon slot is left before the state changes; with flag 1 the machine is already airborne
  // and nothing is called.
  for (const Case& c :
       {Case{0, 0, {"SetMachineState"}, 2.5f},
        Case{14, 0, {"LeaveWeaponSlot", "SetMachineState"}, 2.5f}, Case{14, 1, {}, 0.5f}}) {
    machine->state = c.state;
    machine->state_flags = c.flags;
    PlantFloats(machine->position, {10, 100, 20, 1});
    machine->velocity->y = GuestFloat(0.5);
    Step();
    EXPECT_THAT(CallsAfterTheProbes(), testing::ElementsAreArray(c.calls)) << c.state;
    // The frame still moves down by the old 0.5, although a newly started fall leaves the velocity
    // at 2.5.
    EXPECT_THAT(HostFloats(machine->position), ElementsAre(13, 100.5, 24, 1));
    EXPECT_EQ(HostFloat(machine->velocity->y), c.vertical) << c.state;
  }
  EXPECT_THAT(states, ElementsAre(FieldsAre(machine, 8), FieldsAre(machine, 8)));
  EXPECT_THAT(slots, ElementsAre(FieldsAre(machine, 2)));
}

TEST_F(MotionStep, NearTheFloorARisingMachineLandsOnlyWithinOneAndOnlyOnTheGround) {
  struct Case {
    double vertical;
    u16 flags;
    float y;
    bool lands;
  };
  // At -0.5 the feet are 0.5 above the floor: a grounded machine is set down, an airborne one goes
  // on rising. At -2 it is too far up to be set down yet too near to fall. At 0.5 the airborne
  // machine would reach 100.5 and is held at 100.
  for (const Case& c : {Case{-0.5, 0, 100, true}, Case{-0.5, 1, 99.5, false},
                        Case{-2, 0, 98, false}, Case{-3, 0, 97, false},  // -3 is no fall yet
                        Case{0, 1, 100, true}, Case{0.5, 1, 100, true}}) {
    machine->state_flags = c.flags;
    PlantFloats(machine->position, {10, 100, 20, 1});
    machine->velocity->y = GuestFloat(c.vertical);
    Step();
    EXPECT_THAT(HostFloats(machine->position), ElementsAre(13, c.y, 24, 1)) << c.vertical;
    EXPECT_EQ(CallsAfterTheProbes().size(), c.lands ? 1u : 0u) << c.vertical << " " << c.flags;
    EXPECT_EQ(HostFloat(machine->velocity->y), c.lands ? 0.0f : HostFloat(GuestFloat(c.vertical)));
  }
}

TEST_F(MotionStep, TheCeilingHoldsTheTopDownAndStopsOnlyARise) {
  ceiling = 91;  // 9 above the floor
  // Airborne, because a grounded machine rising this close to the floor could be set down on it.
  machine->state_flags = 1;
  for (const double vertical : {-2.0, -3.0}) {
    PlantFloats(machine->position, {10, 100, 20, 1});
    machine->velocity->y = GuestFloat(vertical);
    Step();
    // The top may not pass 91, so the feet stop at 91 + 8 = 99 instead of 98 or 97.
    EXPECT_THAT(HostFloats(machine->position), ElementsAre(13, 99, 24, 1));
    EXPECT_EQ(HostFloat(machine->velocity->y), 0.0f);
  }
}

TEST_F(MotionStep, ALandingRunsTheRoutineOfTheStateAndTheMachineKind) {
  machine->spec->hard_landing_speed = GuestFloat(0.25);
  struct Case {
    u16 state;
    u8 kind;
    double vertical;
    std::vector<std::string> calls;
  };
  // A fall at 0.5 lands hard for class 0 but not for class 1, and class 3 goes to state 0 instead.
  // The fourth case falls at exactly the threshold of 0.25 and gets the ordinary landing. State 16
  // is the one case here that starts no landing script.
  const std::vector<Case> cases = {
      {8, 1, 0.5, {"LandMachine", "ResumeWeaponSlot", "StartLandingScript"}},
      {13, 3, 0.5, {"EnterMachineState0", "ResumeWeaponSlot", "StartLandingScript"}},
      {8, 0, 0.5, {"LandMachineHard", "ResumeWeaponSlot", "StartLandingScript"}},
      {13, 2, 0.25, {"LandMachine", "ResumeWeaponSlot", "StartLandingScript"}},
      {16, 0, 0.5, {"SetEvent4ForKind0"}},
      {9, 0, 0.5, {"StartLandingScript"}},
  };
  for (const Case& c : cases) {
    machine->state = c.state;
    machine->spec->movement_class = c.kind;
    // A bit set beforehand shows that a landing adds 0x0180 to the events and does not replace
    // them.
    machine->action_events = 0x0001;
    PlantFloats(machine->position, {10, 100, 20, 1});
    machine->velocity->y = GuestFloat(c.vertical);
    Step();
    EXPECT_THAT(CallsAfterTheProbes(), testing::ElementsAreArray(c.calls)) << c.state;
    EXPECT_EQ(machine->action_events, c.state == 8 || c.state == 13 ? 0x0181 : 0x0001);
    EXPECT_EQ(HostFloat(machine->velocity->y), 0.0f);
    EXPECT_THAT(HostFloats(machine->position), ElementsAre(13, 100, 24, 1));
  }
}

TEST_F(MotionStep, AFastFallHighAboveTheFloorIsTestedForWhatItMeetsOnTheWay) {
  machine->state_flags = 1;
  floor = ground = 120;
  // There is no blocker here, so the second area query is the test of the fall, not one after a
  // push-out.
  area_answer = [](size_t n, Ptr<Vec4> result) {
    if (n == 2) result->Set(15.0f, 50.0f, 26.0f, 1.0f);
    return n == 2 ? 1 : 0;
  };
  machine->velocity->y = GuestFloat(4);
  Step();
  ASSERT_EQ(area_moves.size(), 2u);
  // The query starts DropQueryLift above the feet, 100 - 2 = 98, steps by the vertical velocity
  // alone and uses the full height of 8.
  EXPECT_THAT(area_moves[1],
              FieldsAre(object.address, V{13, 98, 24, 1}, V{0, 4, 0, 1}, testing::_, 2.0f, 8.0f));
  // x and z come from the hit, but its y of 50 is not taken: the machine ends at 98 + 4 = 102.
  EXPECT_THAT(HostFloats(machine->position), ElementsAre(15, 102, 26, 1));

  // Not faster than 1, no test.
  machine->velocity->y = GuestFloat(1);
  PlantFloats(machine->position, {10, 100, 20, 1});
  Step();
  EXPECT_EQ(area_moves.size(), 1u);
  EXPECT_THAT(HostFloats(machine->position), ElementsAre(13, 101, 24, 1));
}

}  // namespace
}  // namespace lifted

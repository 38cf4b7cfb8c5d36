// Firing on a chance, within windows or a cone, and while backing away.

#include "lifted/library/format/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/pilot/behaviour/routines.h"
#include "lifted/pilot/weapons/fire_test.h"
#include "lifted/pilot/weapons/routines.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"

namespace lifted {
namespace {

using ChanceFire = FireTest;

// The stubbed generator returns 0x8000, a fraction of one half, and a shot needs a fraction
// strictly below the chance. A chance of 0.5 therefore refuses and 0.5001 fires.
TEST_F(ChanceFire, TheChanceRoutinesDrawOnceAndKeepTheOtherButtons) {
  for (const PilotWeaponRoutine routine :
       {PilotWeaponRoutine(ChanceFireRoutineA), PilotWeaponRoutine(ChanceFireRoutineB)}) {
    // The extra bit 0x10 stands for another held button. A routine that stored 0x8000 outright
    // instead of adding it to the pad would lose that bit and fail the check after the shot.
    pilot->pad = 0x8010;
    rule->fire_chance = 0.5f;
    EXPECT_EQ(Fire(routine), 0);
    rule->fire_chance = 0.5001f;
    EXPECT_EQ(Fire(routine), 1);
    EXPECT_EQ(pilot->pad, 0x8010u);
  }
  // Two routines with two calls each: the refused tries draw as well as the successful ones.
  EXPECT_EQ(draws.size(), 4u);

  // The spacing count is lifted past the gate's limit at once, so the gate never measures.
  const Ptr<ShotSpacingWork> work = rule->parameters.As<ShotSpacingWork>();
  // Measuring a distance takes a square root, so an empty record at the end shows that the gate
  // opened on its frame count alone.
  const auto& roots = Stub(FloatSquareRoot);
  // A quarter is below the drawn half, so the next two calls refuse. Without a shot the count
  // survives: it is lifted to 10000 first, then goes up by one.
  rule->fire_chance = 0.25f;
  EXPECT_EQ(Fire(SpacedChanceFireRoutine), 0);
  EXPECT_EQ(work->frames, 10000);
  EXPECT_EQ(Fire(SpacedChanceFireRoutine), 0);
  EXPECT_EQ(work->frames, 10001);
  // Every fraction is below 1, so this call must fire, and a shot restarts the spacing count at 0.
  // Clearing the pad first proves that the press comes from this call.
  rule->fire_chance = 1.0f;
  pilot->pad = 0;
  EXPECT_EQ(Fire(SpacedChanceFireRoutine), 1);
  EXPECT_EQ(work->frames, 0);
  EXPECT_EQ(pilot->pad, 0x8000u);
  EXPECT_EQ(draws.size(), 7u);
  EXPECT_TRUE(roots.empty());
}

// The gate looks at the frame count first. Above the limit it opens whatever the distance; at or
// below it, the machine must have moved more than the given distance from the stored point.
TEST_F(ChanceFire, TheSpacingGateMeasuresFromItsPointOnceTheCountIsWithinTheLimit) {
  const Ptr<ShotSpacingWork> work = rule->parameters.As<ShotSpacingWork>();
  work->point->Set(3.0f, 4.0f, 12.0f);
  // The square root of 9 + 16 + 144 is 13, an exact value, so the comparisons below can sit right
  // on the bound.
  own->position->Set(0.0f, 0.0f, 0.0f);  // 13 away
  work->frames = 301;
  // 301 frames exceed 300, so the gate opens although 13 is far short of 100.
  EXPECT_EQ(ShotSpacingGate(work, 300, 100.0f), 1);
  work->frames = 300;
  // Exactly 13 away does not pass a spacing of 13; it has to be exceeded.
  EXPECT_EQ(ShotSpacingGate(work, 300, 13.0f), 0);
  EXPECT_EQ(ShotSpacingGate(work, 300, 12.5f), 1);
}

// Bounds are inclusive, and the aim floor applies to the size of the bearing, so 0.5 and -0.5 both
// pass. The chance is 1, which leaves the position tests as the only reason for a refusal.
TEST_F(ChanceFire, OffAxisFireNeedsTheTargetCloseLowAndOffTheNoseBeforeItDraws) {
  OffAxisHeightFloor = -2.0f;
  OffAxisAimFloor = 0.5f;
  rule->fire_chance = 1.0f;
  struct Case {
    const char* name;
    double ground, height, aim;
    bool fired;
  };
  // The test sets only the height and aim floors. The other two limits belong to the routine, and
  // the cases bracket them: 30 passes and 30.5 fails on the ground, 3 passes and 3.5 fails in
  // height.
  for (const Case& c :
       {Case{"on every bound", 30, 3, 0.5, true},
        Case{"on the floor, to the other side", 10, -2, -0.5, true},
        Case{"too far", 30.5, 0, 1, false}, Case{"below the floor", 10, -2.5, 1, false},
        Case{"too high", 10, 3.5, 1, false}, Case{"on the nose", 10, 0, -0.25, false}}) {
    SCOPED_TRACE(c.name);
    pilot->pad = 0;
    pilot->target_ground_distance = GuestFloat(c.ground);
    pilot->to_target->y = GuestFloat(c.height);
    pilot->target_bearing = GuestFloat(c.aim);
    // Counting the draws of each case shows that a refused position uses up no random number,
    // which would otherwise shift the sequence for later callers.
    const size_t before = draws.size();
    EXPECT_EQ(Fire(OffAxisFireRoutine), c.fired ? 1 : 0);
    EXPECT_EQ(pilot->pad, c.fired ? 0x8000u : 0u);
    EXPECT_EQ(draws.size() - before, c.fired ? 1u : 0u);
  }
}

TEST_F(ChanceFire, TheConeLockedOnUsesTheGateAndOtherwiseNarrowsTowardTheReach) {
  // Locked on by the reference alone: no window, no fresh press, the first chance.
  own->locked_target = target->object.Load();
  // The fixture's Lock helper sets 0x2 here. With the flags clear, only the match between the
  // locked object and the target's object can select the locked path.
  own->target_flags = 0;
  tactic->least_lock_frames = 1;
  tactic->sure_lock_frames = 0;
  rule->fire_chance = 0.75f;
  pilot->previous_pad = 0x8000;
  pilot->target_bearing = 3.0f;
  EXPECT_EQ(Fire(SightedConeFireRoutine), 0);  // the gate refuses a count of 0
  EXPECT_TRUE(draws.empty());
  rule->lock_frames = 1;
  EXPECT_EQ(Fire(SightedConeFireRoutine), 1);
  // A locked shot spends the lock count, so the gate has to be earned again before the next one.
  EXPECT_EQ(rule->lock_frames, 0);
  EXPECT_EQ(draws.size(), 1u);

  // A null lock does not match the target's object, so the calls below take the window path with
  // the second chance.
  own->locked_target = Ptr<ObjectRecord>();
  // With this factor the windows come out in degrees. They shrink by the share of the reach used
  // up: 40 * (1 - 50 / 100) = 20, and 10 becomes 5. At a distance of 100 both are 0, and even a
  // perfect aim is not strictly inside.
  ConeHalfTurnFactor = 180.0f;
  ConeNarrowChance = 0.125f;
  tactic->aim_degrees = 40;         // the second error's window: 20 at half the reach
  tactic->second_aim_degrees = 10;  // the first's: 5
  // Nonzero fire control keeps the weapon out of the narrow cone, which would overwrite both
  // windows in the rule data.
  item->has_fire_control = 1;
  rule->second_fire_chance = 0.625f;
  struct Case {
    const char* name;
    double distance, first, second;
    u32 previous;
    bool fired;
  };
  for (const Case& c :
       {Case{"inside", 50, -4.5, 19.5, 0, true}, Case{"on the first window", 50, 5, 0, 0, false},
        Case{"on the second", 50, 0, -20, 0, false},
        Case{"pressed last frame", 50, 0, 0, 0x8000, false},
        Case{"at the reach", 100, 0, 0, 0, false}, Case{"beyond it", 101, 0, 0, 0, false}}) {
    SCOPED_TRACE(c.name);
    pilot->pad = 0;
    pilot->target_distance = GuestFloat(c.distance);
    pilot->target_bearing = GuestFloat(c.first);
    pilot->target_elevation = GuestFloat(c.second);
    pilot->previous_pad = c.previous;
    EXPECT_EQ(Fire(SightedConeFireRoutine), c.fired ? 1 : 0);
    EXPECT_EQ(pilot->pad, c.fired ? 0x8000u : 0u);
  }
  // One draw from the locked shot and one from the case that fired: the window, reach and fresh
  // press tests all come before the chance.
  EXPECT_EQ(draws.size(), 2u);
  // The last case left both errors at 0 and no earlier press, so the blocked line is the only
  // thing that can refuse here.
  pilot->line_of_sight = 0;
  pilot->target_distance = 50.0f;
  EXPECT_EQ(Fire(SightedConeFireRoutine), 0);

  // A weapon that does not lock takes the narrow cone for good at a low second chance, even
  // when its aim is off.
  pilot->line_of_sight = 1;
  pilot->target_bearing = 13.0f;  // the narrow cone is 12.5 at half the reach
  item->has_fire_control = 0;
  // Equal to the narrow chance, which is low enough to switch. The switch rewrites the rule data
  // before the aim is tested: both windows become 25, even the one that was 10, and the first
  // chance of 0.75 replaces the second.
  rule->second_fire_chance = 0.125f;
  EXPECT_EQ(ConeFireTest(rule, tactic, item), 0);
  EXPECT_EQ(tactic->aim_degrees, 25);
  EXPECT_EQ(tactic->second_aim_degrees, 25);
  EXPECT_EQ(HostFloat(rule->second_fire_chance), 0.75f);
}

// Sets up a square area reaching 100 each way on x and z, with different window sizes on the two
// sides of the first error, so that a test can tell which side was applied.
class WindowFire : public ChanceFire {
 public:
  WindowFire() {
    CurrentMission = NewBytes(0x1000).As<MissionHeader>();
    // Both heights are 0. The machine also sits at 0 and still fires, so the margin of ten from
    // the edge is not applied to height.
    CurrentMission->area_boxes[0]->upper->Set(100.0f, 0.0f, 100.0f);
    CurrentMission->area_boxes[0]->lower->Set(-100.0f, 0.0f, -100.0f);
    FirstWindow = 0.5f;
    FirstWindowNegative = 0.25f;
    SecondWindow = 0.5f;
    SecondWindowNegative = 0.5f;
    StanceFirstWindow = 0.125f;
    StanceFirstWindowNegative = 0.125f;
    StanceSecondWindow = 0.125f;
    StanceSecondWindowNegative = 0.125f;
    StanceReleaseChance = 0.5;
    // Tiny but above zero, which is all the window shot asks of it: no number is drawn against it
    // outside the stance.
    rule->fire_chance = 0.01f;
    // Differs from the target's object at 0x9000, so the cone test runs unlocked, with windows and
    // the second chance.
    own->locked_target = Ptr<ObjectRecord>(0x9100);
  }
};

// The press shows only in the pad, while the result stays 0. The windows are exclusive: -0.25 and
// 0.5 lie on their bounds and are refused, whereas an x of 90, exactly ten from the edge, is
// accepted.
TEST_F(WindowFire, OutsideTheStanceItFiresWithinTheFixedWindowsAndReportsNoShot) {
  struct Case {
    const char* name;
    double x, distance, first, second;
    u32 clear, previous;
    u32 pad;
  };
  for (const Case& c :
       {Case{"inside", 90, 50, 0.45, -0.45, 1, 0, 0x8000},
        Case{"nearer the edge than ten", 90.5, 50, 0, 0, 1, 0, 0},
        Case{"at the reach", 0, 100, 0, 0, 1, 0, 0}, Case{"blocked", 0, 50, 0, 0, 0, 0, 0},
        Case{"beyond the narrow side", 0, 50, -0.25, 0, 1, 0, 0},
        Case{"beyond the second window", 0, 50, 0, 0.5, 1, 0, 0},
        Case{"pressed last frame", 0, 50, 0, 0, 1, 0x8000, 0}}) {
    SCOPED_TRACE(c.name);
    pilot->pad = 0;
    own->position->Set(GuestFloat(c.x), 0.0f, 0.0f);
    pilot->target_distance = GuestFloat(c.distance);
    pilot->target_bearing = GuestFloat(c.first);
    pilot->target_elevation = GuestFloat(c.second);
    pilot->line_of_sight = c.clear;
    pilot->previous_pad = c.previous;
    EXPECT_EQ(Fire(WindowFireRoutine), 0);
    EXPECT_EQ(pilot->pad, c.pad);
  }
  own->position->Set(0.0f, 0.0f, 0.0f);
  pilot->previous_pad = 0;
  pilot->line_of_sight = 1;
  pilot->target_distance = 50.0f;
  pilot->target_bearing = 0.0f;
  pilot->target_elevation = 0.0f;
  pilot->pad = 0;
  rule->fire_chance = 0.0f;
  EXPECT_EQ(Fire(WindowFireRoutine), 0);
  EXPECT_EQ(pilot->pad, 0u);
  // The result is now 1 although nothing is pressed, even with a full chance, so a caller cannot
  // read 1 as a shot.
  pilot->frame_flags = 1;  // a behaviour asks for the frame
  rule->fire_chance = 1.0f;
  EXPECT_EQ(Fire(WindowFireRoutine), 1);
  EXPECT_EQ(pilot->pad, 0u);
  EXPECT_TRUE(draws.empty());
}

TEST_F(WindowFire, InTheStanceItStandsStillForTheConeOrNowAndThenLetsTheMovementGo) {
  // State 14 selects the stance, which uses the smaller windows of 0.125.
  own->state = 14;
  ConeHalfTurnFactor = 180.0f;
  tactic->aim_degrees = 30;
  tactic->second_aim_degrees = 30;
  item->has_fire_control = 1;
  rule->second_fire_chance = 1.0f;
  pilot->pad = 0x4C5F;
  EXPECT_EQ(Fire(WindowFireRoutine), 1);  // within the stance's windows: the cone fires
  // Of 0x4C5F only the low four bits survive, then the cone adds 0x8000. The one draw is the
  // cone's own.
  EXPECT_EQ(pilot->pad, 0x800Fu);
  EXPECT_EQ(draws.size(), 1u);

  pilot->target_bearing = 0.125f;  // out of the stance's window
  struct Case {
    double x;
    i32 draw;
    u32 pad;
    size_t draws;
  };
  // Against a release chance of one half, 0x7FFF clears the upper bits without firing and 0x8000
  // leaves the pad alone. At 90.5 the edge is too near, so nothing is drawn; the offset is on z
  // here, which shows that axis is checked too.
  for (const Case& c :
       {Case{90, 0x7FFF, 0x000F, 1}, Case{90, 0x8000, 0x4C5F, 1}, Case{90.5, 0, 0x4C5F, 0}}) {
    pilot->pad = 0x4C5F;
    draw = c.draw;
    own->position->Set(0.0f, 0.0f, GuestFloat(c.x));
    const size_t before = draws.size();
    EXPECT_EQ(Fire(WindowFireRoutine), 0);
    EXPECT_EQ(pilot->pad, c.pad) << c.x;
    EXPECT_EQ(draws.size() - before, c.draws);
  }
}

// Starts with every position condition met and the machine moving against its own axis: (0, 0, 1)
// times (0, 0, -1) gives -1. Each test then breaks one condition at a time.
class ReversingFire : public ChanceFire {
 public:
  ReversingFire() {
    own->object = New<ObjectRecord>();
    own->object->matrix->rows[2]->Set(0.0f, 0.0f, 1.0f);
    own->velocity->Set(0.0f, 0.0f, -1.0f);  // backing away
    ReversingAimFloor = 0.5f;
    ReversingAimFloorNegative = 0.25f;
    ReversingTraceHalfTurn = 90.0f;
    tactic->lock_distance = 40;
    tactic->least_lock_frames = 2;
    tactic->sure_lock_frames = 4;
    tactic->still_frames = 10;
    pilot->target_bearing = 0.75f;
    pilot->target_ground_distance = 30.0f;
    pilot->to_target->y = 0.0f;
  }
};

TEST_F(ReversingFire, ItFiresAfterTheConditionsHoldAndPrintsItsInputsEveryTime) {
  const auto& prints = Stub(PrintFormat);
  rule->lock_frames = 0;
  EXPECT_EQ(Fire(ReversingFireRoutine), 0);  // 1 of 2
  EXPECT_EQ(Fire(ReversingFireRoutine), 0);  // 2: the pilot's count is not yet there
  pilot->still_frames = 10;
  // The count is 3, past the least of 2 but short of the sure 4, so the pilot's ten still frames
  // decide. Unlike a locked cone shot, this one does not reset the count.
  EXPECT_EQ(Fire(ReversingFireRoutine), 1);
  EXPECT_EQ(pilot->pad, 0x8000u);
  EXPECT_EQ(rule->lock_frames, 3);
  pilot->still_frames = 0;
  EXPECT_EQ(Fire(ReversingFireRoutine), 1);  // 4: sure
  EXPECT_EQ(prints.size(), 4u);
  EXPECT_EQ(std::get<0>(prints[0]).address, 0x4C9CD8u);

  // Moving across the object's axis keeps the count; any failed condition clears it.
  own->velocity->Set(1.0f, 0.0f, 0.0f);
  // Sideways motion gives a product of 0 with the axis, which is not backing away: no shot, but no
  // reset either.
  EXPECT_EQ(Fire(ReversingFireRoutine), 0);
  EXPECT_EQ(rule->lock_frames, 4);
  own->velocity->Set(0.0f, 0.0f, -1.0f);
  struct Case {
    const char* name;
    double aim, ground, height;
  };
  for (const Case& c : {Case{"on the aim floor", 0.5, 30, 0}, Case{"on the other", -0.25, 30, 0},
                        Case{"at the distance", 0.75, 40, 0}, Case{"too low", 0.75, 30, -5},
                        Case{"too high", 0.75, 30, 200}}) {
    SCOPED_TRACE(c.name);
    // One more good frame would make 4 and fire, so a result of 0 with a cleared count can only
    // come from the failed condition.
    rule->lock_frames = 3;
    pilot->target_bearing = GuestFloat(c.aim);
    pilot->target_ground_distance = GuestFloat(c.ground);
    pilot->to_target->y = GuestFloat(c.height);
    EXPECT_EQ(Fire(ReversingFireRoutine), 0);
    EXPECT_EQ(rule->lock_frames, 0);
  }
  // Four calls, one sideways and five failed cases: the trace is printed whatever the outcome. No
  // chance is drawn in this routine.
  EXPECT_EQ(prints.size(), 10u);
  EXPECT_TRUE(draws.empty());

  // With no frames asked for, the first frame fires; the count wraps in its halfword.
  tactic->least_lock_frames = 0;
  tactic->sure_lock_frames = 0;
  pilot->target_bearing = -0.5f;
  pilot->to_target->y = -4.5f;
  // Adding one to 0xFFFF gives 0 in sixteen bits, which still satisfies a least count of 0.
  rule->lock_frames = 0xFFFF;
  EXPECT_EQ(Fire(ReversingFireRoutine), 1);
  EXPECT_EQ(rule->lock_frames, 0);
}

TEST_F(ReversingFire, TheTraceLineCarriesTheDistanceTheAimInDegreesTheHeightAndTheCounts) {
  std::vector<double> values;
  Stub(PrintFormat, [&](Ptr<char>, VarArgs rest) {
    // Arguments must be taken in the order they were passed, three doubles and then two words;
    // another order would misread the list.
    for (i32 i = 0; i < 3; ++i) values.push_back(__builtin_bit_cast(double, rest.Next<F64>().bits));
    values.push_back(rest.Next<u32>());
    values.push_back(rest.Next<u32>());
    return 0;
  });
  rule->lock_frames = 7;
  pilot->still_frames = 9;
  pilot->to_target->y = -1.5f;
  // A machine at rest is not backing away, so the count stays at 7 and the expected value does not
  // depend on an increment.
  own->velocity->Set(0.0f, 0.0f, 0.0f);
  Fire(ReversingFireRoutine);
  // The bearing of 0.75 is printed as 1.5 because the half turn is set to 90: 0.75 * 180 / 90.
  EXPECT_THAT(values, ElementsAre(30.0, 1.5, -1.5, 7.0, 9.0));
}

}  // namespace
}  // namespace lifted

// The behaviours that close in to strike.

#include "lifted/machine/actions/records.h"
#include "lifted/pilot/movement/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Runs the strike behaviours one call at a time and checks what they leave behind: pad bits, frame
// flags, the run phase and calls to stubbed button helpers. The fixture first binds the current
// pilot, machine and target globals, through which the routines find their records. Its bearing
// limits are exact binary fractions, so a case can stand right on a limit and show which side it
// falls. State carries over between calls, so the order of steps inside a test matters.
class Strike : public GameTest {
 public:
  Strike() {
    CurrentPilot = pilot;
    CurrentPilotMachine = machine;
    CurrentPilotTarget = target;
    Stub(TrackAimPoint);
    BackOffBearing = 1.0f;
    BackOffBearingNegative = 0.5f;
    SidestepWindow = 0.75f;
    SidestepWindowNegative = 0.25f;
    SidestepLeftBeyond = 0.5f;
    SidestepRightBelow = -0.125f;
    StrikeWindow = 0.25f;
    StrikeWindowNegative = 0.25f;
    machine->spec->special_action_cost = 10;
    machine->spec->energy_threshold = 100;
    machine->energy = 1000;
    pilot->target_range = 50.0f;
    pilot->target_distance = 200.0f;
  }
  const Ptr<AiPilotRecord> pilot = &AiPilotRecords[0];
  const Ptr<MachineRecord> machine = &PlayerRecords[1];
  const Ptr<MachineRecord> target = &PlayerRecords[0];
  const Ptr<PilotBehaviourEntry> entry = &pilot->behaviours[0];
};

// The pad starts with 0x0800, so a result of 0x0410 shows that stepping to the other side clears
// the old side bit. Bearings 1.0 and -0.5 lie on the back-off limits and already count as beyond
// them. With a lock and distance 40 inside target_range 50, own_bearing picks the side instead:
// 0.625 alone gives 0x0400, but with own_bearing -0.25 it gives 0x0800.
TEST_F(Strike, TheApproachMovesByTheBearingAndDodgesWithinAReachThatHoldsALock) {
  const auto& jumps = Stub(PressButton4000InPlace);
  target->position->y = 100.0f;  // far above: neither a jump nor a strike
  pilot->to_target->y = 100.0f;
  struct Case {
    const char* name;
    double bearing, side;
    bool locked;
    u32 pad;
  };
  for (const Case& c :
       {Case{"on the back-off bearing", 1.0, 0.0, false, 0x0840},
        Case{"beyond the other one", -0.5, 0.0, false, 0x0840},
        Case{"ahead, beyond the left bound", 0.625, 0.0, false, 0x0410},
        Case{"ahead, between the bounds", 0.25, 0.0, false, 0x0810},
        Case{"ahead, below the right bound", -0.2, 0.0, false, 0x0810},
        Case{"outside the sidestep window", -0.25, 0.0, false, 0x0810},
        Case{"a lock within reach, the nose on one side", 0.625, -0.25, true, 0x0810},
        Case{"a lock within reach, straight ahead", -0.2, 0.0, true, 0x0410}}) {
    SCOPED_TRACE(c.name);
    pilot->pad = 0x0800;
    pilot->target_bearing = GuestFloat(c.bearing);
    pilot->own_bearing = GuestFloat(c.side);
    pilot->target_distance = c.locked ? F32(40.0f) : F32(200.0f);
    target->locked_target = Ptr<ObjectRecord>(c.locked ? 0x8000 : 0);
    ApproachHoverStrikeAction();
    EXPECT_EQ(pilot->pad, c.pad) << std::hex << pilot->pad;
    EXPECT_EQ(pilot->frame_flags, 2u);
  }
  EXPECT_TRUE(jumps.empty());
}

// A rising machine jumps if its coasting would end above the level, 10 under the target: 24.5 + 6
// = 30.5 passes 30, while 24 + 6 = 30 does not. Energy must exceed twice the cost (20) and half
// the threshold (50). A machine with no vertical speed must already be above the level, with the
// target nearer than 100.
TEST_F(Strike, TheApproachJumpsForTheLevelUnderTheTargetAndStrikesCloseAndLevel) {
  const auto& jumps = Stub(PressButton4000InPlace);
  target->position->y = 40.0f;  // the level: 30
  pilot->target_bearing = 2.0f;
  struct Case {
    const char* name;
    double v, a, y, distance;
    i32 energy;
    size_t jumps;
  };
  // Rising at 4, slowing by 1: 4 frames, 16 - 10 = 6 still to travel.
  for (const Case& c : {Case{"rising, past the level", 4, 1, 24.5, 200, 1000, 1},
                        Case{"rising, just to it", 4, 1, 24, 200, 1000, 0},
                        Case{"rising, without twice the cost", 4, 1, 24.5, 200, 20, 0},
                        Case{"rising, without half the threshold", 4, 1, 24.5, 200, 50, 0},
                        Case{"rising without slowing", 4, 0, 0, 200, 1000, 1},
                        Case{"still, above the level and near", 0, 1, 30.5, 99, 1000, 1},
                        Case{"still, on the level", 0, 1, 30, 99, 1000, 0},
                        Case{"still, too far", 0, 1, 31, 100, 1000, 0},
                        Case{"falling, without twice the cost", -1, 1, 31, 99, 20, 0}}) {
    SCOPED_TRACE(c.name);
    machine->velocity->y = GuestFloat(c.v);
    machine->spec->thrust_acceleration = GuestFloat(c.a);
    machine->position->y = GuestFloat(c.y);
    pilot->target_distance = GuestFloat(c.distance);
    machine->energy = c.energy;
    const size_t before = jumps.size();
    ApproachHoverStrikeAction();
    EXPECT_EQ(jumps.size() - before, c.jumps);
  }
  // Rising, the target must fly above the pilot's threshold.
  pilot->height_scale = 40.0f;
  machine->velocity->y = 4.0f;
  machine->spec->thrust_acceleration = 1.0f;
  machine->position->y = 24.5f;
  machine->energy = 1000;
  ApproachHoverStrikeAction();
  // Motion and energy match the first case, but the target at 40 is not above a height_scale of
  // 40, so the total stays at the loop's three jumps.
  EXPECT_EQ(jumps.size(), 3u);

  struct Blow {
    double distance, height, bearing;
    i32 energy;
    bool circle;
  };
  // No vertical speed at 24.5, below the level of 30, keeps jumps out of these cases. Each refusal
  // sits exactly on one strict limit: energy 10, distance 50, height 5 or bearing 0.25.
  machine->velocity->y = 0.0f;
  for (const Blow& c :
       {Blow{49, 4.5, 0.0, 11, true}, Blow{49, -4.5, -0.2, 11, true}, Blow{49, 4.5, 0.0, 10, false},
        Blow{50, 0, 0.0, 11, false}, Blow{49, -5, 0.0, 11, false}, Blow{49, 0, 0.25, 11, false}}) {
    pilot->pad = 0;
    pilot->target_distance = GuestFloat(c.distance);
    pilot->to_target->y = GuestFloat(c.height);
    pilot->target_bearing = GuestFloat(c.bearing);
    machine->energy = c.energy;
    ApproachHoverStrikeAction();
    EXPECT_EQ((pilot->pad & 0x2000) != 0, c.circle) << c.distance << " " << c.height;
  }
}

// Phase 0 presses the charge bit 0x0004 and moves on, phase 1 sidesteps until the charge counter
// reaches 90, and phase 2 strikes. The side follows the sign of own_bearing, with 0 counted as
// positive.
TEST_F(Strike, TheSidestepChargesOnceThenStrikesWhenNearAndFacing) {
  NoseLineLimit = 0.5;
  StrikeFacingLimit = 0.25;
  const Ptr<ActionStateRecord> action = machine->charged_action.As<ActionStateRecord>();
  // The pad and flags are cleared so that the result belongs to one frame, while run_phase is kept
  // so that successive steps walk through the phases.
  auto step = [&](double side) {
    pilot->pad = 0;
    pilot->frame_flags = 0;
    pilot->own_bearing = GuestFloat(side);
    SidestepStrikeAction(entry);
    EXPECT_EQ(pilot->frame_flags, 2u);
    return pilot->pad.Load();
  };
  EXPECT_EQ(step(0.0), 0x0414u);  // forward, aside, and the charge
  EXPECT_EQ(entry->run_phase, 1);
  EXPECT_EQ(step(-0.25), 0x0810u);
  EXPECT_EQ(step(0.5), 0x0010u);  // on the nose-line limit: no sidestep
  action->state = kActionCharge;
  action->counter = 89;
  EXPECT_EQ(step(0.25), 0x0410u);
  action->counter = 90;
  EXPECT_EQ(step(0.25), 0x0010u);  // the charge has held: the sidestep is let go
  EXPECT_EQ(entry->run_phase, 2);

  struct Case {
    double bearing, distance;
    u32 pad;
  };
  for (const Case& c :
       {Case{-0.125, 19.5, 0x2010}, Case{0.25, 19.5, 0x0010}, Case{0.0, 20.0, 0x0010}}) {
    pilot->target_bearing = GuestFloat(c.bearing);
    pilot->target_ground_distance = GuestFloat(c.distance);
    EXPECT_EQ(step(0.75), c.pad) << c.bearing;
  }

  // Already hovering: straight to the strike; phase 3 taps R3 while hovering.
  machine->state = 16;
  entry->run_phase = 0;
  // The ground distance is still 20 from the last case, just out of reach, so phase 2 gives no
  // strike bit here.
  EXPECT_EQ(step(0.75), 0x0010u);
  EXPECT_EQ(entry->run_phase, 2);
  entry->run_phase = 3;
  EXPECT_EQ(step(0.75), 0x0014u);
  entry->run_phase = 4;
  EXPECT_EQ(step(0.75), 0x0010u);
}

// With flag 0x10000 set, phase 0 presses for take-off until state 7 appears, and phase 1 then
// waits for state_flags. The call that finds the machine airborne also climbs, passing on
// height_margin, so no frame is lost between waiting and climbing.
TEST_F(Strike, TheJumpWaitsForTheAirThenClimbsByTheMargin) {
  const auto& ready = Stub(PressButton4000OnFlag);
  const auto& climbs = Stub(PressButton4000ForHeight);
  const Ptr<EnergyRangeWork> work = entry->parameters.As<EnergyRangeWork>();
  work->height_margin = 12.0f;
  // A machine that cannot fly goes straight to climbing, on the next frame.
  JumpToTargetHeightAction(entry, work);
  EXPECT_EQ(entry->run_phase, 2);
  EXPECT_TRUE(ready.empty());
  EXPECT_TRUE(climbs.empty());

  entry->run_phase = 0;
  machine->spec->flags = 0x10000;
  JumpToTargetHeightAction(entry, work);
  EXPECT_EQ(ready.size(), 1u);
  machine->state = 7;
  JumpToTargetHeightAction(entry, work);
  EXPECT_EQ(entry->run_phase, 1);
  JumpToTargetHeightAction(entry, work);  // waiting
  EXPECT_EQ(ready.size(), 1u);
  machine->state_flags = 1;
  JumpToTargetHeightAction(entry, work);
  EXPECT_THAT(climbs, ElementsAre(FieldsAre(F32(12.0f))));

  // Airborne from the start: it climbs in its first frame; a later phase only aims.
  entry->run_phase = 0;
  JumpToTargetHeightAction(entry, work);
  EXPECT_EQ(climbs.size(), 2u);
  machine->state_flags = 0;
  entry->run_phase = 3;
  JumpToTargetHeightAction(entry, work);
  EXPECT_EQ(climbs.size(), 2u);
  EXPECT_EQ(ready.size(), 1u);
}

}  // namespace
}  // namespace lifted

// Energy payments, pending heat, hit feedback and the aim pitch.

#include "lifted/machine/actions/routines.h"
#include "lifted/machine/movement/routines.h"
#include "lifted/machine/movement/tuning.h"
#include "lifted/machine/stats/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

class Resources : public GameTest {
 public:
  Ptr<MachineRecord> machine = PlayerRecords[0];
};

// Covers the exact balance, each blocking condition and the free period, and checks that a refused
// payment leaves the energy as it was.
TEST_F(Resources, EnergyIsPaidOnlyWhenThereIsEnoughAndNothingBlocksIt) {
  struct Case {
    i16 free, blocked;
    u16 status;
    i32 energy, cost, paid, left;
  };
  // A running free timer pays without charging, even with status bit 4 set, which otherwise
  // refuses. The comparison is signed: -5 covers a cost of -10 and leaves 5. In the last row both
  // timers are -1 and count as not running, so 3 is charged and nothing blocks it.
  const std::vector<Case> cases = {
      {0, 0, 0, 100, 100, 1, 0}, {0, 0, 0, 99, 100, 0, 99}, {1, 0, 4, 0, 50, 1, 0},
      {0, 0, 4, 100, 1, 0, 100}, {0, 1, 0, 100, 1, 0, 100}, {0, 0, 0, 7, 0, 1, 7},
      {0, 0, 0, -5, -10, 1, 5},  {-1, -1, 0, 10, 3, 1, 7},
  };
  for (const Case& c : cases) {
    machine->free_energy_timer = c.free;
    machine->energy_lock_timer = c.blocked;
    machine->status = c.status;
    machine->energy = c.energy;
    EXPECT_EQ(TryConsumeEnergy(machine, c.cost), c.paid) << c.energy << " " << c.cost;
    EXPECT_EQ(machine->energy, c.left);
  }
}

// Runs each case through both entry points, which share the gate and its return values but differ
// in the scale they apply in versus play.
TEST_F(Resources, HeatIsScaledByTheMachineTheModeAndOverheatingUnlessTheGateIsShut) {
  machine->spec->heat_factor = GuestFloat(2);
  MissionHeatFactor = GuestFloat(0.5);
  VersusHeatFactor = GuestFloat(0.25);
  OverheatedHeatFactor = GuestFloat(3);
  struct Case {
    GameMode mode;
    i8 match_state, locked;
    u16 status;
    i32 result;
    float heat, default_heat;
  };
  // In a mission 10 becomes 10 * 2 * 0.5 = 10, and in versus 10 * 2 * 0.25 = 5, while the default
  // scale stays at 10 there. Status bit 0x8000 triples the mission's 10 to 30. A shut gate adds
  // nothing, and its result depends on the condition that shut it.
  const std::vector<Case> cases = {
      {GameMode::kMission, 0, 0, 0, 0x499970, 10, 10},
      {GameMode::kSplitVersus, 0, 1, 0, 0x499970, 5, 10},  // locked matters only in missions
      {GameMode::kMission, 0, 0, 0x8000, 0x499970, 30, 30},
      {GameMode::kMission, 4, 0, 0, 4, 0, 0},
      {GameMode::kMission, 0, 1, 0, 1, 0, 0},
      {GameMode::kMission, 0, 0, 0x4000, 0, 0, 0},
      {GameMode::kMission, 0, 0, 0xC000, 0x8000, 0, 0},
  };
  for (const Case& c : cases) {
    GameModeFlags->mode = c.mode;
    GameModeFlags->match_state = c.match_state;
    GameModeFlags->input_locked = c.locked;
    machine->status = c.status;
    // Starting from 1 shows that heat is added to what is pending and does not replace it.
    machine->pending_heat = GuestFloat(1);
    EXPECT_EQ(AddPendingHeat(machine, GuestFloat(10)), c.result) << c.status;
    EXPECT_EQ(HostFloat(machine->pending_heat), 1 + c.heat) << c.status;
    machine->pending_heat = GuestFloat(1);
    EXPECT_EQ(AddPendingHeatDefaultScale(machine, GuestFloat(10)), c.result);
    EXPECT_EQ(HostFloat(machine->pending_heat), 1 + c.default_heat);
  }
}

// The reaction length is supplied by the stub, so level and duration can be checked apart from the
// way that length is worked out.
TEST_F(Resources, AHitStartsFeedbackScaledByItsStrengthAndTheDivisor) {
  i32 frames = 0;
  // Stub returns the list of recorded calls, held by reference, so later calls show up in it.
  const auto& lengths = Stub(ComputeHitReactionFrames, [&](i32, i32) { return frames; });
  const auto& vibrations = Stub(StartMachineVibration);
  const Ptr<u8> hit = New<u8>(8);
  struct Case {
    u8 strength;
    i32 divisor, frames, level, length;
  };
  // Durations stay between 15 and 60: lengths of 3 and 1 are raised to 15, and 55 ends at 60. A
  // divisor of zero is accepted and gives level 0xFF.
  for (const Case& c : {Case{48, 1, 3, 128, 15}, Case{48, 1, 55, 128, 60},
                        Case{24, 2, 20, 0xC0, 30}, Case{10, 0, 1, 0xFF, 15}, Case{0, 3, 0, 0, 0}}) {
    // The strength is the byte at offset 6 of the hit data, and it is passed on to the length
    // calculation together with the divisor.
    hit[6] = c.strength;
    frames = c.frames;
    const size_t before = vibrations.size();
    EXPECT_EQ(StartHitFeedback(machine, hit, c.divisor), c.level) << int{c.strength};
    EXPECT_THAT(lengths.back(), FieldsAre(c.strength, c.divisor));
    if (c.frames == 0) {
      // A length of zero starts no vibration at all, and the returned level is 0.
      EXPECT_EQ(vibrations.size(), before);
    } else {
      EXPECT_THAT(vibrations.back(), FieldsAre(machine, c.level, c.length));
    }
  }
  // Shut off like the heat.
  machine->status = MachineRecord::kInvulnerable;
  frames = 5;
  EXPECT_EQ(StartHitFeedback(machine, hit, 1), 0);
  // Four of the five cases had a length above zero, so a count of 4 shows that the invulnerable
  // machine added none although its length is 5.
  EXPECT_EQ(vibrations.size(), 4u);
}

// Drives the pitch one frame at a time with binary fractions, which add without rounding, so the
// results can be compared exactly.
class AimPitch : public Resources {
 public:
  AimPitch() {
    // The helpers as they are specified: add, then clamp.
    Stub(AddClampMax, [](Ptr<F32> value, F32 addend, F32 limit) {
      const F32 x = *value + addend;
      *value = x > limit ? limit : x;
      // The comparison is strict: a sum equal to the limit is reported as not clamped, and the
      // caller then keeps its rate.
      return i32{x > limit};
    });
    Stub(AddClampMin, [](Ptr<F32> value, F32 addend, F32 limit) {
      const F32 x = *value + addend;
      *value = limit > x ? limit : x;
      return i32{limit > x};
    });
    Stub(AddClampRange, [](Ptr<F32> value, F32 addend, F32 lowest, F32 highest) {
      F32 x = *value + addend;
      i32 clamped = 0;
      if (x > highest) x = highest, clamped = 1;
      // The lower bound is tested last, so it would win if the two bounds were ever crossed.
      if (lowest > x) x = lowest, clamped = -1;
      *value = x;
      return clamped;
    });
    machine->spec->look_up_binding = 0x1000;
    machine->spec->look_down_binding = 0x4000;
    AimHoldOffFrames = GuestFloat(2.75);
    AimRateStep = GuestFloat(0.25);
    AimRateDecay = GuestFloat(0.125);
    AimRateLimit = GuestFloat(0.5);
    LowestAimPitch = GuestFloat(-1);
    HighestAimPitch = GuestFloat(1.25);
  }

  // Runs one update and returns the pitch and rate it leaves. Both button fields are set on each
  // call, so a press from the frame before does not linger.
  std::pair<float, float> Frame(u16 held, u16 pressed = 0) {
    machine->held_buttons = held;
    machine->pressed_buttons = pressed;
    UpdateAimPitch(machine);
    return {HostFloat(machine->aim->x), HostFloat(machine->aim_rate->x)};
  }
};

TEST_F(AimPitch, ResetStartsTheVectorsAtZero) {
  PlantFloats(machine->aim, {1, 2, 3, 4});
  PlantFloats(machine->aim_rate, {5, 6, 7, 8});
  machine->aim_hold_off = 9;
  ResetAimPitch(machine, 0x33);
  EXPECT_EQ(machine->aim_mode, 0x33);
  EXPECT_EQ(machine->aim_hold_off, 0);
  // The fourth lane resets to 1, not 0.
  EXPECT_THAT(HostFloats(machine->aim), ElementsAre(0, 0, 0, 1));
  EXPECT_THAT(HostFloats(machine->aim_rate), ElementsAre(0, 0, 0, 1));
}

TEST_F(AimPitch, ARateBuildsUpToItsLimitStopsAtThePitchLimitAndDecaysToZero) {
  using P = std::pair<float, float>;
  // The rate changes first and is then added to the pitch, so the first frame already moves by
  // 0.25.
  EXPECT_EQ(Frame(0x1000), (P{0.25, 0.25}));
  EXPECT_EQ(Frame(0x1000), (P{0.75, 0.5}));
  EXPECT_EQ(Frame(0x1000), (P{1.25, 0.5}));  // exactly at the limit: no clamp yet
  // 1.25 + 0.5 passes the limit, so the pitch is held at 1.25 and the rate is dropped to zero. The
  // opposite button therefore starts from rest on the next frame.
  EXPECT_EQ(Frame(0x1000), (P{1.25, 0}));
  EXPECT_EQ(Frame(0x4000), (P{1, -0.25}));
  EXPECT_EQ(Frame(0x4000), (P{0.5, -0.5}));
  // On release the rate shrinks by 0.125 before it is applied: -0.5 becomes -0.375, and the pitch
  // goes from 0.5 to 0.125.
  EXPECT_EQ(Frame(0), (P{0.125, -0.375}));
  EXPECT_EQ(Frame(0), (P{-0.125, -0.25}));
  EXPECT_EQ(Frame(0), (P{-0.25, -0.125}));
  EXPECT_EQ(Frame(0), (P{-0.25, 0}));
  // This is less than one decay step. Subtracting 0.125 would turn it negative, so it stops at
  // zero.
  machine->aim_rate->x = GuestFloat(0.0625);
  EXPECT_EQ(Frame(0), (P{-0.25, 0}));  // not past zero
}

TEST_F(AimPitch, BothBindingsRecentreAndHoldUntilTheCountRunsOutOrAFreshPress) {
  using P = std::pair<float, float>;
  machine->aim->x = GuestFloat(0.75);
  machine->aim_rate->x = GuestFloat(0.5);
  // 0x5000 holds both binding bits. The hold-off of 2.75 frames is stored as a whole number, 2.
  EXPECT_EQ(Frame(0x5000), (P{0, 0}));
  EXPECT_EQ(machine->aim_hold_off, 2);
  machine->aim->x = GuestFloat(0.5);  // left alone while held off
  EXPECT_EQ(Frame(0x5000), (P{0.5, 0}));
  EXPECT_EQ(Frame(0x5000), (P{0.5, 0}));
  EXPECT_EQ(machine->aim_hold_off, 0);
  // The two held-off frames have used up the count, so buttons that are still down recentre again
  // and restart it.
  EXPECT_EQ(Frame(0x5000), (P{0, 0}));
  EXPECT_EQ(machine->aim_hold_off, 2);
  // A fresh press ends the hold in the same frame.
  EXPECT_EQ(Frame(0x1000, 0x1000), (P{0.25, 0.25}));
  // A recentre outside the limits is clamped at once.
  LowestAimPitch = GuestFloat(0.5);
  // The newly pressed 0x4000 ends the running hold, the recentre puts the pitch at 0, and the
  // raised lower limit lifts it to 0.5.
  EXPECT_EQ(Frame(0x5000, 0x4000), (P{0.5, 0}));
}

}  // namespace
}  // namespace lifted

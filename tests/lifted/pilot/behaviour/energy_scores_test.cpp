// The scores that weigh the energy with the target's bearing, its distance and its height.

#include "lifted/library/soft_float/routines.h"
#include "lifted/pilot/behaviour/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::FloatEq;

// Checks the routines that turn settings into working floats and the scores that read those
// floats. The fixture points the CurrentPilot and CurrentPilotMachine globals at its own records,
// because the scores take only an entry and its work block as arguments and read the rest through
// those globals. The work block is the entry's own parameters area, viewed as a different type for
// each behaviour. The set-up test runs the init routines; the score tests write the work floats
// directly, so their expected values do not depend on the defaults.
class EnergyScores : public GameTest {
 public:
  EnergyScores() {
    CurrentPilot = pilot;
    CurrentPilotMachine = machine;
    SettingsHalfTurn = 9.0f;  // a degree is 0.05
  }
  const Ptr<AiPilotRecord> pilot = &AiPilotRecords[0];
  const Ptr<MachineRecord> machine = &PlayerRecords[1];
  const Ptr<PilotBehaviourEntry> entry = &pilot->behaviours[0];
};

// With settings_given at zero the init first writes its defaults back into the settings and then
// converts them, so the settings block itself is changed by the call.
TEST_F(EnergyScores, TheSetUpsWriteTheirDefaultsIntoTheTemplateAndFloorTheEnergy) {
  const Ptr<BearingEnergySettings> a = New<BearingEnergySettings>();
  const Ptr<BearingEnergyWork> work_a = entry->parameters.As<BearingEnergyWork>();
  // This bound lies below the default floor of 0.4, so it has no effect on the first call and
  // shows only on the second.
  LeastEnergyFloor = 0.1f;
  BearingEnergyInit(entry, a, work_a);
  EXPECT_EQ(a->bearing_centre_degrees, 5);
  EXPECT_EQ(a->bearing_width_degrees, 20);
  EXPECT_EQ(a->bearing_limit_degrees, 60);
  EXPECT_EQ(a->energy_centre_percent, 60);
  EXPECT_EQ(a->energy_width_percent, 20);
  EXPECT_EQ(a->least_distance, 200);
  EXPECT_EQ(a->settings_given, 0);
  // Degrees are scaled by 0.05, giving 5 to 0.25, 20 to 1.0 and 60 to 3.0, and percents are
  // divided by 100. The fifth value is the energy floor, centre less width: 0.6 - 0.2 = 0.4.
  EXPECT_THAT(HostFloats(work_a, 8),
              ElementsAre(FloatEq(0.25f), FloatEq(1.0f), FloatEq(0.6f), FloatEq(0.2f),
                          FloatEq(0.4f), 200.0f, 0.0f, FloatEq(3.0f)));

  // Given settings are read as they stand, a negative distance too; the floor holds the energy up.
  a->settings_given = 1;
  // Centre less width is now 0.30 - 0.25 = 0.05, below LeastEnergyFloor, so the floor must come
  // out as 0.1.
  a->energy_centre_percent = 30;
  a->energy_width_percent = 25;
  a->least_distance = -40;
  a->unk26 = 7;
  BearingEnergyInit(entry, a, work_a);
  EXPECT_EQ(a->energy_centre_percent, 30);
  EXPECT_EQ(HostFloat(work_a->energy_floor), 0.1f);
  EXPECT_EQ(HostFloat(work_a->least_distance), -40.0f);
  EXPECT_EQ(HostFloat(work_a->unk18), 7.0f);

  const Ptr<EnergyRangeSettings> b = New<EnergyRangeSettings>();
  // This is the same memory as work_a, so the second init overwrites the floats of the first.
  const Ptr<EnergyRangeWork> work_b = entry->parameters.As<EnergyRangeWork>();
  EnergyRangeInit(entry, b, work_b);
  EXPECT_THAT(HostFloats(work_b, 7), ElementsAre(FloatEq(0.7f), FloatEq(0.2f), FloatEq(0.3f),
                                                 FloatEq(0.1f), 150.0f, 10.0f, 50.0f));
  // Only the margin is changed after the defaults were written, so the 70 percent checked below is
  // the default of the previous call, kept because the settings now count as given.
  b->settings_given = 1;
  b->height_margin = -5;
  EnergyRangeInit(entry, b, work_b);
  EXPECT_EQ(b->energy_percents[0], 70);
  EXPECT_EQ(HostFloat(work_b->height_margin), -5.0f);
}

TEST_F(EnergyScores, AClearShotNeedsTheDistanceAndTheLineAndWeighsEnergyAndBearing) {
  const Ptr<BearingEnergyWork> work = entry->parameters.As<BearingEnergyWork>();
  work->least_distance = 100.0f;
  work->energy_centre = 0.5f;
  work->energy_width = 0.5f;
  work->bearing_centre = 0.5f;
  work->bearing_width = 0.5f;
  pilot->energy_fraction = 0.75f;
  pilot->target_bearing = 0.25f;
  struct Case {
    double distance;
    u32 clear;
    float score;
  };
  // A distance equal to the least one is enough, while 99 or a blocked line gives zero. The energy
  // ramp runs from 0 to 1 and gives 0.75 at 0.75; the bearing falloff over the same span gives
  // 0.75 at 0.25, and the two are multiplied.
  for (const Case& c : {Case{99, 1, 0}, Case{100, 1, 0.75f * 0.75f}, Case{500, 1, 0.75f * 0.75f},
                        Case{500, 0, 0}}) {
    pilot->target_ground_distance = GuestFloat(c.distance);
    pilot->line_of_sight = c.clear;
    EXPECT_FLOAT_EQ(HostFloat(ClearShotScore(entry, work)), c.score) << c.distance;
  }
}

TEST_F(EnergyScores, FacingComparesTheBearingInDoublesAfterTheEnergyAndTheTimeKept) {
  const Ptr<BearingEnergyWork> work = entry->parameters.As<BearingEnergyWork>();
  work->energy_floor = 0.5f;
  work->bearing_limit = 0.5f;
  FacingEnergyScoreValue = 0.625f;
  struct Case {
    const char* name;
    double energy, bearing;
    i32 kept;
    u16 state;
    float score;
    // The number of double comparisons expected, which shows whether the routine left before it
    // looked at the bearing.
    size_t compares;
  };
  // Energy must exceed the floor, since 0.5 against 0.5 already fails. A time of 120 frames still
  // passes and 121 does not, unless the machine's state is 16. A bearing of exactly the limit
  // scores, on either gate.
  for (const Case& c : {
           Case{"energy at the floor", 0.5, 0.0, 0, 0, 0, 0},
           Case{"within the limit", 0.75, -0.25, 120, 0, 0.625f, 2},
           Case{"on the limit", 0.75, -0.5, 0, 0, 0.625f, 2},
           Case{"beyond it", 0.75, 0.75, 0, 0, 0, 2},
           Case{"kept long", 0.75, 0.0, 121, 0, 0, 0},
           Case{"kept long in the shrunk area", 0.75, 0.5, 121, 16, 0.625f, 2},
       }) {
    SCOPED_TRACE(c.name);
    // The stubs are set anew for each case so that the recorded calls start from none. They must
    // return true results, because the routine branches on them.
    const auto& compares = Stub(DoubleCompare, [](F64 a, F64 b) {
      const double x = __builtin_bit_cast(double, a.bits), y = __builtin_bit_cast(double, b.bits);
      return i32(x < y ? -1 : x > y ? 1 : 0);
    });
    const auto& negations = Stub(DoubleSubtract, [](F64 a, F64 b) {
      return F64::FromBits(__builtin_bit_cast(
          u64, __builtin_bit_cast(double, a.bits) - __builtin_bit_cast(double, b.bits)));
    });
    pilot->energy_fraction = GuestFloat(c.energy);
    pilot->target_bearing = GuestFloat(c.bearing);
    pilot->behaviour_frames = c.kept;
    machine->state = c.state;
    EXPECT_EQ(HostFloat(FacingEnergyScore(entry, work)), c.score);
    EXPECT_EQ(compares.size(), c.compares);
    // A negative bearing costs one subtraction, which turns -0.25 into 0.25 before it meets the
    // limit; zero and positive bearings cost none.
    EXPECT_EQ(negations.size(), c.bearing < 0 ? 1u : 0u);
  }
}

TEST_F(EnergyScores, TheHeightGapAndThePhasedScoreWeighEnergyAndDistance) {
  const Ptr<EnergyRangeWork> work = entry->parameters.As<EnergyRangeWork>();
  work->energy_centre = 0.5f;
  work->energy_width = 0.5f;  // 0.75 at 0.75
  work->active_energy_centre = 0.25f;
  work->active_energy_width = 0.25f;  // 1 at 0.75
  work->distance_centre = 100.0f;
  // The distance term is a triangle: 120 lies 20 from the centre, half the width, hence 0.5. A
  // ramp or falloff of the same centre and width would give another value.
  work->distance_width = 40.0f;  // 0.5 at 120
  work->height_margin = 30.0f;
  pilot->energy_fraction = 0.75f;
  pilot->target_ground_distance = 120.0f;
  machine->height = 10.0f;
  machine->carried_y_offset = 15.0f;
  struct Case {
    double height;
    float score;
  };
  // Zero unless 10 + 30 + 5 is at most the height plus 15, and the height at most 30.
  for (const Case& c : {Case{29.5, 0}, Case{30, 0.375f}, Case{30.5, 0}}) {
    // At 30 both bounds hold with equality, 45 against 45 and 30 against 30, so half a unit either
    // way gives zero. The score there is 0.75 * 0.5 = 0.375.
    pilot->to_target->y = GuestFloat(c.height);
    EXPECT_FLOAT_EQ(HostFloat(HeightGapScore(entry, work)), c.score) << c.height;
  }

  PhasedEnergyWaitScore = 0.125f;
  struct Phase {
    i32 kept;
    u8 phase;
    u16 flags;
    float score;
  };
  // Up to 120 frames, phase 1 gets the fixed waiting score and phase 2 the active energy term
  // times the distance term, 1 * 0.5. At 121 frames phase 1 scores zero, unless the lowest state
  // flag is set, which brings the product back.
  for (const Phase& c : {Phase{120, 1, 0, 0.125f}, Phase{120, 2, 0, 0.5f}, Phase{121, 1, 0, 0},
                         Phase{121, 1, 1, 0.5f}}) {
    pilot->behaviour_frames = c.kept;
    entry->run_phase = c.phase;
    machine->state_flags = c.flags;
    EXPECT_FLOAT_EQ(HostFloat(PhasedEnergyRangeScore(entry, work)), c.score) << c.kept;
  }

  EXPECT_EQ(HostFloat(TargetObjectScore()), 0.0f);
  pilot->tracked = Ptr<TaskRecord>(0x8000);
  EXPECT_EQ(HostFloat(TargetObjectScore()), 1.0f);
}

}  // namespace
}  // namespace lifted

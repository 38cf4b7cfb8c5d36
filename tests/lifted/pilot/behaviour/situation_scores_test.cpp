// Scores of distance, energy, ammunition, the target's line of fire and its height.

#include "lifted/pilot/behaviour/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::FloatEq;

class SituationScores : public GameTest {
 public:
  SituationScores() {
    CurrentPilot = pilot;
    CurrentPilotMachine = machine;
    CurrentPilotTarget = target;
  }
  const Ptr<AiPilotRecord> pilot = &AiPilotRecords[0];
  const Ptr<MachineRecord> machine = &PlayerRecords[1];
  const Ptr<MachineRecord> target = &PlayerRecords[0];
  const Ptr<PilotBehaviourEntry> entry = &pilot->behaviours[0];
};

TEST_F(SituationScores, ThePreferredDistanceIsMostAttractiveInsideItsSpread) {
  pilot->engagement_distance = 100.0f;
  PreferredDistanceSpread = 0.25f;  // 75 to 125
  struct Case {
    double distance;
    float score;
  };
  for (const Case& c :
       {Case{50, 0.75f}, Case{75, 0.75f}, Case{100, 0.375f}, Case{125, 0}, Case{200, 0}}) {
    pilot->target_ground_distance = GuestFloat(c.distance);
    EXPECT_FLOAT_EQ(HostFloat(PreferredDistanceScore(entry, entry->parameters)), c.score)
        << c.distance;
  }
}

TEST_F(SituationScores, LowEnergyCountsBelowAQuarterAndOnlyNearTheGround) {
  struct Case {
    u8 movement;
    i32 energy, capacity;
    double height;  // above the ground
    float score;
  };
  for (const Case& c : {
           Case{1, 0, 100, 0, 0},        // neither standing nor walking
           Case{0, 24, 100, 0, 1},       // low, on the ground
           Case{3, 24, 100, -9.5, 1},    // low, a little below it
           Case{3, 24, 100, -10, 0.5f},  // low, too far below
           Case{0, 25, 100, 0, 0.5f},    // a quarter is not low
           Case{0, 0, 3, 0, 0.5f},       // a capacity under four: only below nothing
           Case{0, -1, 3, 0, 1},
           Case{0, -26, -101, 0, 0.5f},  // the quarter is an arithmetic shift: -26
           Case{0, -27, -101, 0, 1},
       }) {
    machine->spec->movement_class = c.movement;
    machine->energy = c.energy;
    machine->spec->starting_energy = c.capacity;
    machine->support_y = 20.0f;
    machine->position->y = GuestFloat(20 + c.height);
    EXPECT_EQ(HostFloat(LowEnergyScore(entry, entry->parameters)), c.score)
        << c.energy << "/" << c.capacity << " at " << c.height;
  }
}

TEST_F(SituationScores, TheFiringConeTakesItsDefaultsIntoTheTemplateAndVetoesInsideTheCone) {
  ConeHalfTurn = 3.0f;
  const Ptr<FiringConeSettings> from = New<FiringConeSettings>();
  const Ptr<FiringConeWork> work = entry->parameters.As<FiringConeWork>();
  from->settings_given = 0;
  EXPECT_EQ(FiringConeInit(entry, from, work), 1);
  EXPECT_EQ(from->horizontal_degrees, 45);
  EXPECT_EQ(from->vertical_degrees, 45);
  EXPECT_EQ(from->energy_centre_percent, 60);
  EXPECT_EQ(from->energy_width_percent, 30);
  EXPECT_THAT(HostFloats(work, 4),
              ElementsAre(FloatEq(0.75f), FloatEq(0.75f), FloatEq(0.6f), FloatEq(0.3f)));

  from->settings_given = 1;
  from->horizontal_degrees = 60;  // 1.0
  from->vertical_degrees = 30;    // 0.5
  from->energy_centre_percent = 50;
  from->energy_width_percent = 20;
  FiringConeInit(entry, from, work);
  EXPECT_EQ(from->horizontal_degrees, 60);
  EXPECT_THAT(HostFloats(work, 4),
              ElementsAre(FloatEq(0.5f), FloatEq(1.0f), FloatEq(0.5f), FloatEq(0.2f)));

  pilot->energy_fraction = 0.4f;  // the falloff from 0.3 to 0.7: 0.75
  struct Case {
    u32 clear;
    double elevation, bearing, reach;
    float score;
  };
  for (const Case& c : {
           Case{1, 0.25, -0.75, 60, 0},  // inside the cone and the reach
           Case{1, -0.5, 0, 60, 0.75f},  // on the vertical edge: outside
           Case{1, 0, 1.0, 60, 0.75f},   // on the horizontal edge
           Case{1, 0, 0, 50, 0.75f},     // a reach equal to the distance
           Case{0, 0, 0, 60, 0.75f},     // a blocked line never vetoes
       }) {
    pilot->line_of_sight = c.clear;
    pilot->own_elevation = GuestFloat(c.elevation);
    pilot->own_bearing = GuestFloat(c.bearing);
    pilot->target_range = GuestFloat(c.reach);
    pilot->target_distance = 50.0f;
    EXPECT_FLOAT_EQ(HostFloat(FiringConeScore(entry, work)), c.score)
        << c.clear << " " << c.elevation << " " << c.bearing << " " << c.reach;
  }
}

TEST_F(SituationScores, AnEmptierWeaponWeighsMoreWhileTheTargetsEnergyIsFree) {
  EnergyAmmoEnergyWidth = 0.5f;
  EnergyAmmoLoadShare = 0.5f;
  pilot->energy_fraction = 0.75f;  // the ramp from 0 to 1: 0.75
  machine->weapon_slot = 2;
  machine->spec->weapon_items[2]->full_load = 20;  // the falloff from 0 to 20
  struct Case {
    u16 left;
    u32 skip;
    u16 status;
    i16 lock;
    float score;
  };
  for (const Case& c : {
           Case{0, 0, 0, 0, 0.75f},
           Case{5, 0, 0, 0, 0.75f * 0.75f},
           Case{20, 0, 0, 0, 0},
           Case{20, 1, 0, 0, 0.75f},  // the entry does without the weapon
           Case{20, 0, 4, 0, 0.75f},  // the target's energy is locked
           Case{20, 0, 0, 1, 0.75f},
           Case{20, 0, 0, -1, 0},
       }) {
    machine->spec->weapon_items[2]->ammunition = c.left;
    entry->unk0E4 = c.skip;
    target->status = c.status;
    target->energy_lock_timer = c.lock;
    EXPECT_FLOAT_EQ(HostFloat(EnergyAmmoScore(entry, entry->parameters)), c.score) << c.left;
  }

  // The twin also falls off with the target's height: 20 above its ground gives 0.875.
  EnergyHeightAmmoEnergyWidth = 0.5f;
  EnergyHeightAmmoLoadShare = 0.25f;  // the falloff from 0 to 10
  target->status = 0;
  target->energy_lock_timer = 0;
  entry->unk0E4 = 0;
  machine->spec->weapon_items[2]->ammunition = 5;
  target->support_y = 0.0f;
  target->position->y = 20.0f;
  EXPECT_FLOAT_EQ(HostFloat(EnergyHeightAmmoScore(entry, entry->parameters)),
                  0.75f * 0.875f * 0.5f);
}

TEST_F(SituationScores, HeightEnergyAndRangeMultiply) {
  HeightEnergyRangeEnergyCentre = 0.5f;
  HeightEnergyRangeEnergyWidth = 0.5f;
  EnergyRangeEnergyCentre = 0.5f;
  EnergyRangeEnergyWidth = 0.25f;
  pilot->energy_fraction = 0.625f;
  pilot->target_ground_distance = 180.0f;
  target->support_y = 15.0f;
  target->position->y = 0.0f;  // a height term of 15: 0.75
  EXPECT_FLOAT_EQ(HostFloat(HeightEnergyRangeScore(entry, entry->parameters)),
                  0.75f * 0.625f * 0.25f);
  target->position->y = 15.0f;  // standing on its ground
  EXPECT_EQ(HostFloat(HeightEnergyRangeScore(entry, entry->parameters)), 0.0f);
  EXPECT_FLOAT_EQ(HostFloat(EnergyRangeScore(entry, entry->parameters)), 0.75f * 0.75f);
  pilot->target_ground_distance = 270.0f;
  EXPECT_EQ(HostFloat(EnergyRangeScore(entry, entry->parameters)), 0.0f);
}

}  // namespace
}  // namespace lifted

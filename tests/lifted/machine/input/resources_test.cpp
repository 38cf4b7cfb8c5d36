// Energy, heat and damage of a machine from frame to frame, and the weapon items' boost.

#include "lifted/machine/actions/routines.h"
#include "lifted/machine/input/records.h"
#include "lifted/machine/input/routines.h"
#include "lifted/machine/movement/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Uses two machines on purpose: the state comes from `machine`, but recovery rates and costs come
// from the specification of CurrentMachine. A routine that read them from the machine it updates
// would find different values.
class Resources : public GameTest {
 protected:
  Resources() {
    machine->object = body;
    CurrentMachine = current;
  }

  const Ptr<MachineRecord> machine = &PlayerRecords[0];
  const Ptr<MachineRecord> current = &PlayerRecords[1];  // whose tuning counts
  const Ptr<ObjectRecord> body = New<ObjectRecord>();
};

// A lock timer of 1 stops recovery, while -1 does not. Movement class 1 gets the higher gain only
// in state 5 and only when one axis reaches its own limit, by magnitude: -2 meets 2 on x and -4
// meets 4 on z, but (1.9, 3.9) misses both. Class 0 gets it in states 3 and 5 at any speed.
TEST_F(Resources, RecoveryDependsOnTheStateAndForSomeMachinesOnTheirSpeed) {
  current->spec->energy_gain_a = 3;
  current->spec->energy_gain_b = 7;
  PlantFloats(&RecoverySpeedX, {2, 4});  // then z
  struct Case {
    i16 lock;
    u16 state;
    u8 kind;
    double vx, vz;
    i32 recovery;
  };
  for (const Case c : {Case{1, 0, 0, 0, 0, 0},
                       {0, 0, 1, 9, 9, 3},
                       {0, 3, 1, 9, 9, 3},
                       {0, 5, 1, -2, 0, 7},
                       {0, 5, 1, 1.9, -4, 7},
                       {0, 5, 1, 1.9, 3.9, 3},
                       {0, 3, 0, 0, 0, 7},
                       {0, 5, 0, 0, 0, 7},
                       {0, 8, 0, 9, 9, 3},
                       {-1, 8, 0, 0, 0, 3}}) {
    machine->energy_lock_timer = c.lock;
    machine->state = c.state;
    machine->spec->movement_class = c.kind;
    PlantFloats(machine->velocity, {c.vx, 0, c.vz, 0});
    EXPECT_EQ(GetEnergyRecovery(machine), c.recovery) << c.state << " " << c.vx << " " << c.vz;
  }
}

// State 16 costs 5 even with no button held, and 10 with the bound one. States 8 and 13 charge
// `energy_use`, state 5 the smaller amount and state 3 nothing. The held word 0x0060 still counts,
// so the binding is tested as a bit and not for equality; 0x0040 alone does not.
TEST_F(Resources, TheHeldActionCostsByStateAndTheChargedStateAlways) {
  current->spec->energy_use = 11;
  current->spec->energy_amount_b = 5;
  machine->spec->thrust_binding = 0x0020;
  struct Case {
    u16 state, held;
    i32 cost;
  };
  for (const Case c : {Case{16, 0x0000, 5},
                       {16, 0x0020, 10},
                       {8, 0x0020, 11},
                       {13, 0x0060, 11},
                       {5, 0x0020, 5},
                       {3, 0x0020, 0},
                       {8, 0x0040, 0}}) {
    machine->state = c.state;
    machine->held_buttons = c.held;
    EXPECT_EQ(GetActionEnergyCost(machine), c.cost) << c.state << " " << c.held;
  }
}

// Sets up a machine whose held action costs 20 in state 8 and whose plain recovery is 3, with a
// maximum of 1000. The tests change single fields from there, and `charges` shows what was asked
// for while `energy` shows what was taken.
class Energy : public Resources {
 protected:
  Energy() {
    current->spec->starting_energy = 1000;
    current->spec->energy_use = 20;
    current->spec->energy_gain_a = 3;
    current->spec->special_action_cost = 6;
    machine->spec->energy_threshold = 100;
    machine->spec->thrust_binding = 0x0020;
    machine->energy = 500;
    machine->state = 8;
  }

  // The charge as the movement code makes it, without its free frames.
  const Calls<Ptr<MachineRecord>, i32>& charges =
      Stub(TryConsumeEnergy, [](Ptr<MachineRecord> m, i32 amount) {
        if ((m->status & 4) || m->energy_lock_timer >= 1) return 0;
        if (amount > m->energy) return 0;
        m->energy -= amount;
        return 1;
      });
};

// A paid frame gives no recovery: 500 - 20 = 480, not 483. In state 2 the held action costs
// nothing, yet a charge of 0 is still made, and the 3 are gained.
TEST_F(Energy, AHeldActionIsPaidAndOnlyAnUnpaidOneRecovers) {
  machine->held_buttons = 0x0020;
  UpdateMachineEnergy(machine);
  EXPECT_EQ(machine->energy, 480);
  machine->state = 2;  // held, but free here
  UpdateMachineEnergy(machine);
  EXPECT_EQ(machine->energy, 483);
  EXPECT_THAT(charges, ElementsAre(FieldsAre(machine, 20), FieldsAre(machine, 0)));
}

TEST_F(Energy, TheSustainedActionAddsItsCostAndLowEnergyQuartersBoth) {
  machine->guard_up = 1;
  machine->state = 2;
  // One below the threshold of 100, where the quartering begins.
  machine->energy = 99;
  UpdateMachineEnergy(machine);  // recovery 3 and cost 6 quartered and truncated: 0 and 1
  EXPECT_EQ(machine->energy, 98);
  EXPECT_THAT(charges, ElementsAre(FieldsAre(machine, 1)));
}

TEST_F(Energy, AnExhaustedMachineRecoversAtHalfAndIsFreedAtTheMaximum) {
  machine->held_buttons = 0x0020;
  // The threshold is lowered so that 10 is not low energy; otherwise the cost of 20 would be
  // quartered to 5 and could be paid.
  machine->spec->energy_threshold = 5;
  machine->energy = 10;
  machine->status = 0x0010;
  UpdateMachineEnergy(machine);  // 20 cannot be paid
  // A charge that cannot be met empties the store instead of leaving the 10, and adds bit 4 to the
  // status. Bit 0x0010 is there to show that other bits stay.
  EXPECT_EQ(machine->energy, 0);
  EXPECT_EQ(machine->status, 0x0014);

  UpdateMachineEnergy(machine);
  EXPECT_EQ(machine->energy, 1);  // 3 halved
  machine->energy = 999;
  // The button is still held, but an exhausted machine is charged 0. Its halved recovery of 1
  // takes 999 to 1000, and reaching the maximum clears bit 4.
  UpdateMachineEnergy(machine);
  EXPECT_EQ(machine->energy, 1000);
  EXPECT_EQ(machine->status, 0x0010);
  EXPECT_THAT(charges,
              ElementsAre(FieldsAre(machine, 20), FieldsAre(machine, 0), FieldsAre(machine, 0)));
}

// The cost of 20 is more than the 10 left and the charge returns 0, just as for an exhausted
// machine. The lock has to be checked separately, or the energy would be emptied and bit 4 set.
TEST_F(Energy, ACostThatTheLockOutKeepsFromBeingPaidDoesNotExhaust) {
  machine->held_buttons = 0x0020;
  machine->energy = 10;
  machine->energy_lock_timer = 5;
  UpdateMachineEnergy(machine);
  EXPECT_EQ(machine->energy, 10);  // the lock-out also stops the recovery
  EXPECT_EQ(machine->status, 0);
}

// Two frames, because each rules out one direction: state 16 would cost 50 and state 0 would
// recover 3. Both charges are 0 and the energy stays at 500.
TEST_F(Energy, AWreckInTheGameWithResultsNeitherGainsNorSpends) {
  GameModeFlags->mode = GameMode::kSplitWithResults;
  machine->withdrawn = 1;
  machine->state = 16;
  current->spec->energy_amount_b = 50;
  UpdateMachineEnergy(machine);
  machine->state = 0;
  UpdateMachineEnergy(machine);
  EXPECT_EQ(machine->energy, 500);
  EXPECT_THAT(charges, ElementsAre(FieldsAre(machine, 0), FieldsAre(machine, 0)));
}

// Fixes every input of the heat update to small round values: base heat 2, limit 20, cooling 1 or
// 2 when overheated, intake at half the pending heat but at most 3. With 8 pending, a first frame
// thus takes in 3, since half would be 4.
class Heat : public Resources {
 protected:
  Heat() {
    // The base heat: 30 / ((10 + 1 + 2 + 3 + 4) / 4 * 3) = 2.
    body->zone_level = GuestFloat(30.0);
    // One block holds the base part and the four weighted parts, 0x100 bytes apart, with weights 1
    // to 4.
    const Ptr<HeatPartRecord> parts = NewBytes(5 * 0x100).As<HeatPartRecord>();
    machine->spec->base_heat_part = parts;
    parts->base_heat_weight = 10;
    for (i32 i = 0; i < 4; ++i) {
      machine->spec->heat_parts[i] = parts.As<HeatPartRecord>((i + 1) * 0x100);
      machine->spec->heat_parts[i]->heat_weight = static_cast<u16>(i + 1);
    }
    // Two values are written from one address, so the warning fraction must directly follow the
    // divisor in memory; the cooling pair below relies on the same layout.
    PlantFloats(&BaseHeatDivisor, {4, 0.5});  // then the warning fraction
    PlantFloats(&HeatIntakeRate, {0.5});
    PlantFloats(&HeatIntakeCap, {3});
    PlantFloats(&OverheatDamage, {7.9});
    PlantFloats(&machine->spec->net_curve_a, {1, 2});  // then the overheated cooling
    machine->spec->overheat_limit = 20;
    machine->pending_heat = GuestFloat(8.0);
  }

  const Calls<Ptr<MachineRecord>, Ptr<HitRecord>, Ptr<Vec4>, Ptr<Vec4>, i32>& damage =
      Stub(DamageMachine);
};

// Pending heat falls by the intake divided by the rate: 3 / 0.5 = 6, not 3. In the second frame
// the remaining 2 give an intake of 1, under the cap, and empty the store.
TEST_F(Heat, IntakeIsCappedTakenFromThePendingHeatAndCooledByTheState) {
  machine->heat = GuestFloat(10.0);
  UpdateMachineHeat(machine);
  EXPECT_EQ(HostFloat(machine->heat), 12.0f);         // 10 + 3 - 1
  EXPECT_EQ(HostFloat(machine->pending_heat), 2.0f);  // 8 - 3 / 0.5
  EXPECT_EQ(machine->timer_events, 0x10);             // above half the limit
  UpdateMachineHeat(machine);                         // 1 taken in, 1 cooled
  EXPECT_EQ(HostFloat(machine->heat), 12.0f);
  EXPECT_EQ(HostFloat(machine->pending_heat), 0.0f);
  EXPECT_THAT(damage, IsEmpty());
}

// The pending heat is reduced by a division by the rate, which is skipped for a rate of zero or
// less. The intake itself is still added, so a negative rate cools: 10 - 4 - 1 = 5.
TEST_F(Heat, WithoutAnIntakeRateThePendingHeatStays) {
  for (const double rate : {0.0, -0.5}) {
    PlantFloats(&HeatIntakeRate, {rate});
    machine->heat = GuestFloat(10.0);
    UpdateMachineHeat(machine);
    EXPECT_EQ(HostFloat(machine->pending_heat), 8.0f) << rate;
    EXPECT_EQ(HostFloat(machine->heat), rate == 0 ? 9.0f : 5.0f) << rate;  // 10 + 8 * rate - 1
  }
}

TEST_F(Heat, TheHeatNeverStaysBelowTheBase) {
  machine->heat = GuestFloat(-5.0);
  machine->pending_heat = GuestFloat(0.0);
  UpdateMachineHeat(machine);
  EXPECT_EQ(HostFloat(machine->heat), 2.0f);
}

TEST_F(Heat, AboveTheLimitTheMachineOverheatsAndNearItIsWarned) {
  struct Case {
    double heat;
    u16 status, events;
  };
  // 0.5 of the limit warns; the heat rises by 2 in the frame.
  for (const Case c :
       {Case{7.0, 0x0001, 0x00}, {8.5, 0x0001, 0x10}, {18.0, 0x0001, 0x10}, {18.5, 0x8001, 0x00}}) {
    machine->heat = GuestFloat(c.heat);
    machine->pending_heat = GuestFloat(8.0);
    machine->status = 0x0001;
    machine->timer_events = 0;
    UpdateMachineHeat(machine);
    EXPECT_EQ(machine->status, c.status) << c.heat;
    EXPECT_EQ(machine->timer_events, c.events) << c.heat;
  }
}

TEST_F(Heat, AnOverheatedMachineIsDamagedUntilItIsBackAtTheBase) {
  // The stub alters the status during the call. If the update wrote back a status it had read
  // before the damage, 0x0100 would be lost.
  Stub(DamageMachine, [this](Ptr<MachineRecord>, Ptr<HitRecord>, Ptr<Vec4>, Ptr<Vec4>, i32) {
    machine->status |= 0x0100;  // the damage's own change survives
  });
  machine->status = 0x8000;
  machine->heat = GuestFloat(4.0);
  UpdateMachineHeat(machine);  // 4 + 3 - 2
  EXPECT_EQ(HostFloat(machine->heat), 5.0f);
  EXPECT_EQ(machine->status, 0x8100);
  EXPECT_EQ(machine->timer_events, 0x20);
  // The planted damage of 7.9 is truncated to a whole 7.
  EXPECT_EQ(OverheatHit->power, 7);

  // By now 2 of the pending heat are left, so the intake is 1. The result of -0.5 is raised to the
  // base of 2, and reaching the base clears 0x8000.
  machine->heat = GuestFloat(0.5);
  UpdateMachineHeat(machine);  // 0.5 + 1 - 2 is below the base
  EXPECT_EQ(HostFloat(machine->heat), 2.0f);
  EXPECT_EQ(machine->status, 0x0100);
  // Damage falls in both frames, including the one that ends the overheating.
  EXPECT_EQ(stub_calls().size(), 2u);
}

TEST_F(Heat, TheOverheatDamageGoesToTheDamageRoutineWithItsRecords) {
  machine->status = 0x8000;
  machine->heat = GuestFloat(20.0);
  UpdateMachineHeat(machine);
  EXPECT_THAT(damage, ElementsAre(FieldsAre(machine, Ptr<HitRecord>(0x4D9490), Ptr<Vec4>(0x447A70),
                                            machine->position.As<Vec4>(), 7)));
  EXPECT_EQ(machine->status, 0x8000);
}

// The heat reaches 30 + 3 - 1 = 32 first, which sets the overheated bit, and only then is it put
// back to the base. The order shows in the status: the bit remains although the heat is 2.
TEST_F(Heat, AWreckInTheGameWithResultsEndsEveryFrameAtTheBase) {
  GameModeFlags->mode = GameMode::kSplitWithResults;
  machine->withdrawn = 1;
  machine->heat = GuestFloat(30.0);
  UpdateMachineHeat(machine);
  EXPECT_EQ(HostFloat(machine->heat), 2.0f);
  EXPECT_EQ(machine->status, 0x8000);  // overheated by the checks before
}

TEST_F(Resources, HarmfulGroundHeatsAndDamagesAndHarmlessGroundDoesNothing) {
  const auto& heat = Stub(AddPendingHeat);
  const auto& damage = Stub(DamageMachine);
  const Ptr<GroundTypeEntry> ground = New<GroundTypeEntry>();
  // Heat alone does not make the ground harmful: with power still 0, neither this heat nor any
  // damage is applied. Power 5 brings both.
  ground->hit->heat = 9;
  ApplyGroundHazard(machine, nullptr);
  ApplyGroundHazard(machine, ground);
  EXPECT_THAT(heat, IsEmpty());
  ground->hit->power = 5;
  ApplyGroundHazard(machine, ground);
  EXPECT_THAT(heat, ElementsAre(FieldsAre(machine, GuestFloat(9))));
  EXPECT_THAT(damage, ElementsAre(FieldsAre(machine, ground.As<HitRecord>(0x2C),
                                            Ptr<Vec4>(0x447CF0), machine->position.As<Vec4>(), 5)));
}

// The pending 33 is stored in the hit record before the heat is added, and the power is read again
// afterwards. The stub changes it to 44 in between, and 44 is what the damage routine must
// receive.
TEST_F(Resources, AHitTakesThePendingDamageAsItStandsAfterTheHeat) {
  PlantFloats(&HitHeat, {2.5});
  machine->periodic_damage = 33;
  const auto& heat = Stub(AddPendingHeat, [](Ptr<MachineRecord>, F32) {
    EXPECT_EQ(LastHit->power, 33);
    LastHit->power = 44;
    return 0;
  });
  const auto& damage = Stub(DamageMachine);
  ApplyHitDamage(machine);
  EXPECT_THAT(heat, ElementsAre(FieldsAre(machine, GuestFloat(2.5))));
  EXPECT_THAT(damage, ElementsAre(FieldsAre(machine, Ptr<HitRecord>(0x4D9498), Ptr<Vec4>(0x447A70),
                                            machine->position.As<Vec4>(), 44)));
}

// The factor is 1 + percent_value / percent_base, taken before the value is lowered, so 4 / 4
// starts at 2. In the second frame 10 * 1.75 = 17.5 becomes 17 and -12.25 becomes -12. The event
// bit 2 is raised while the boost runs, and the fifth frame restores the base values with the
// timer resting at 0.
TEST_F(Resources, TheWeaponItemsFollowTheirBoostDownToTheirBaseValues) {
  machine->spec->weapon_slot_count = 2;
  machine->spec->percent_base = 4;
  machine->spec->weapon_items[0]->base_value = 10;
  machine->spec->weapon_items[1]->base_value = -7;
  machine->spec->weapon_items[2]->base_value = 99;  // beyond the count
  machine->percent_value = 4;
  std::vector<std::vector<i32>> values;
  std::vector<u16> events;
  for (i32 frame = 0; frame < 5; ++frame) {
    machine->timer_events = 0;
    EXPECT_EQ(ScaleWeaponItemValues(machine), 0);
    values.push_back({machine->spec->weapon_items[0]->scaled_value,
                      machine->spec->weapon_items[1]->scaled_value,
                      machine->spec->weapon_items[2]->scaled_value});
    events.push_back(machine->timer_events);
  }
  // Factors 2, 1.75, 1.5, 1.25, then 1; truncated toward zero.
  EXPECT_EQ(values, (std::vector<std::vector<i32>>{
                        {20, -14, 0}, {17, -12, 0}, {15, -10, 0}, {12, -8, 0}, {10, -7, 0}}));
  EXPECT_THAT(events, ElementsAre(2, 2, 2, 2, 0));
  EXPECT_EQ(machine->percent_value, 0);
}

// The slot count is left at zero, so item 0 keeps its 55 while the timer still goes from 3 to 2.
TEST_F(Resources, WithoutWeaponItemsOnlyTheBoostTimerRuns) {
  machine->percent_value = 3;
  machine->spec->weapon_items[0]->scaled_value = 55;
  ScaleWeaponItemValues(machine);
  EXPECT_EQ(machine->percent_value, 2);
  EXPECT_EQ(machine->timer_events, 2);
  EXPECT_EQ(machine->spec->weapon_items[0]->scaled_value, 55);
}

}  // namespace
}  // namespace lifted

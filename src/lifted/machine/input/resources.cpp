// A machine's energy and heat from frame to frame, the damage that heat, hits and harmful ground
// do, and the weapon items' values while their boost runs.
#include "lifted/machine/actions/routines.h"
#include "lifted/machine/input/records.h"
#include "lifted/machine/input/routines.h"
#include "lifted/machine/movement/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"

namespace lifted {

namespace {

// Bits of the first event word.
constexpr u16 kBoostEvent = 0x0002;
constexpr u16 kHeatWarningEvent = 0x0010;
constexpr u16 kOverheatDamageEvent = 0x0020;

// The states in which energy is spent or regained differently.
constexpr u16 kStateIdle = 0, kStateWalking = 3, kStateRunning = 5, kStateThrusting = 8,
              kStateDashing = 13, kStateCharged = 16;

// While this holds, UpdateMachineEnergy neither adds nor spends energy. UpdateMachineHeat tests
// the same two conditions to keep the heat at its base.
bool Wrecked(Ptr<MachineRecord> machine) {
  return GameModeFlags->mode == GameMode::kSplitWithResults && machine->withdrawn != 0;
}

// The fraction is cut off, so small amounts can vanish: 3 scaled by 0.25 gives 0.
i32 Scaled(i32 value, F32 factor) { return Trunc(ToFloat(value) * factor); }

}  // namespace

void ApplyGroundHazard::Body(Ptr<MachineRecord> machine, Ptr<GroundTypeEntry> ground) {
  if (!ground) return;
  const u16 damage = ground->hit->power;
  // Ground without power does nothing at all, even if its record carries heat.
  if (damage == 0) return;
  const F32 heat = ToFloat(ground->hit->heat);
  // The heat only joins the pending amount; UpdateMachineHeat moves it into the machine's heat
  // step by step.
  AddPendingHeat(machine, heat);
  DamageMachine(machine, ground->hit, GroundHazardVector, machine->position, damage);
}

void ApplyHitDamage::Body(Ptr<MachineRecord> machine) {
  const F32 heat = HitHeat;
  // LastHit is one shared record, so its power must be set for this machine before it is handed to
  // DamageMachine.
  LastHit->power = machine->periodic_damage;
  AddPendingHeat(machine, heat);
  const u16 damage = LastHit->power;
  DamageMachine(machine, LastHit, HitVector, machine->position, damage);
}

void UpdateMachineHeat::Body(Ptr<MachineRecord> machine) {
  F32 pending = machine->pending_heat;
  const F32 rate = HeatIntakeRate;
  const F32 cap = HeatIntakeCap;
  F32 intake = rate * pending;
  const F32 environment = machine->object->zone_level;
  const Ptr<MachineSpecification> spec = machine->spec;
  const i32 weights = spec->heat_parts[0]->heat_weight + spec->heat_parts[1]->heat_weight +
                      spec->heat_parts[2]->heat_weight + spec->heat_parts[3]->heat_weight;
  // Heavier parts lower the resting heat: if parts / BaseHeatDivisor is 2, an environment of 600
  // gives a base of 600 / 6 = 100.
  const F32 parts = ToFloat(spec->base_heat_part->base_heat_weight) + ToFloat(weights);
  // The heat that the machine keeps at rest: a division by zero gives the largest float.
  const F32 base = environment / ((parts / BaseHeatDivisor) * 3.0f);
  if (cap < intake) intake = cap;
  // Pending heat loses what the intake stands for before the rate. With rate 0.5, pending 100 and
  // cap 20, the intake is 20 and 60 stays pending; uncapped, nothing would remain. A rate of zero
  // would divide by zero, so pending is then left alone.
  if (rate > 0.0f) {
    pending = pending - intake / rate;
    machine->pending_heat = pending;
  }
  const u16 status = machine->status;
  const bool overheated = status & MachineRecord::kOverheated;
  // The flag as it stood on entry picks the cooling, so a machine that overheats in this call
  // changes curve only in the next.
  const F32 cooling = overheated ? spec->net_curve_b.Load() : spec->net_curve_a.Load();
  const F32 heat = (machine->heat + intake) - cooling;
  machine->heat = heat;
  if (base > heat) machine->heat = base;

  // Overheating does damage on every call until the heat is back at the base; falling under the
  // limit is not enough to end it.
  if (overheated) {
    machine->timer_events |= kOverheatDamageEvent;
    const i32 damage = Trunc(OverheatDamage);
    OverheatHit->power = static_cast<u16>(damage);
    DamageMachine(machine, OverheatHit, HitVector, machine->position, damage & 0xFFFF);
    // Read again: the damage may have changed both.
    if (machine->heat <= base) machine->status = machine->status & ~MachineRecord::kOverheated;
  } else {
    const F32 now = machine->heat;
    const F32 limit = ToFloat(spec->overheat_limit);
    if (now > limit) {
      // The flag is known to be clear in this branch, so adding it sets it without a carry.
      machine->status = status + MachineRecord::kOverheated;
    } else if (now > limit * HeatWarningFraction) {
      machine->timer_events |= kHeatWarningEvent;
    }
  }
  if (machine->withdrawn != 0 && GameModeFlags->mode == GameMode::kSplitWithResults) {
    machine->heat = base;
  }
}

i32 GetEnergyRecovery::Body(Ptr<MachineRecord> machine) {
  // A running lock timer stops recovery outright, whereas the kEnergyLocked flag alone only halves
  // it in UpdateMachineEnergy.
  if (machine->energy_lock_timer > 0) return 0;
  const u16 state = machine->state;
  if (state == kStateIdle) return CurrentMachine->spec->energy_gain_a;
  // For a kind other than 0, walking earns the first gain, and running earns the second only at
  // enough speed along x or z. Kind 0 gets the second for either state, whatever the speed. The
  // gains are read through CurrentMachine, which must be this machine for them to fit.
  if (machine->spec->kind != 0) {
    if (state != kStateRunning) return CurrentMachine->spec->energy_gain_a;
    if (Abs(machine->velocity->x) >= RecoverySpeedX) {
      return CurrentMachine->spec->energy_gain_b;
    }
    if (Abs(machine->velocity->z) >= RecoverySpeedZ) {
      return CurrentMachine->spec->energy_gain_b;
    }
    return CurrentMachine->spec->energy_gain_a;
  }
  if (state == kStateWalking || state == kStateRunning) {
    return CurrentMachine->spec->energy_gain_b;
  }
  return CurrentMachine->spec->energy_gain_a;
}

i32 GetActionEnergyCost::Body(Ptr<MachineRecord> machine) {
  const bool held = machine->held_buttons & machine->spec->thrust_binding;
  const u16 state = machine->state;
  // The charged state costs its amount even without the button; holding it adds half of
  // energy_use. An amount of 100 and a use of 31 give 115.5, cut to 115.
  if (state == kStateCharged) {
    if (!held) return CurrentMachine->spec->energy_amount_b;
    const F32 half = ToFloat(CurrentMachine->spec->energy_use) * 0.5f;
    return Trunc(half + ToFloat(CurrentMachine->spec->energy_amount_b));
  }
  if (!held) return 0;
  if (state == kStateThrusting || state == kStateDashing) return CurrentMachine->spec->energy_use;
  if (state == kStateRunning) return Scaled(CurrentMachine->spec->energy_use, 0.5f);
  return 0;
}

void UpdateMachineEnergy::Body(Ptr<MachineRecord> machine) {
  i32 cost = GetActionEnergyCost(machine);
  i32 recovery = 0;
  // An action that costs energy suspends recovery. The guard's cost is added only afterwards, so
  // guarding alone does not.
  if (cost == 0 || (machine->status & MachineRecord::kEnergyLocked) ||
      machine->energy_lock_timer > 0) {
    recovery = GetEnergyRecovery(machine);
  }
  if (machine->guard_up == 1) cost = cost + CurrentMachine->spec->special_action_cost;

  const i32 energy = machine->energy;
  const u16 status = machine->status;
  const i16 lock = machine->energy_lock_timer;
  if ((status & MachineRecord::kEnergyLocked) || lock > 0) {
    recovery = Scaled(recovery, 0.5f);
    // Clears the guard's cost as well, so nothing is spent during a lock.
    cost = 0;
  } else if (energy < machine->spec->energy_threshold) {
    // Low energy slows both directions: a recovery of 10 becomes 2 and a cost of 50 becomes 12.
    recovery = Scaled(recovery, 0.25f);
    cost = Scaled(cost, 0.25f);
  }
  i32 next = energy + recovery;
  if (Wrecked(machine)) {
    next = energy;
    cost = 0;
  }
  machine->energy = next;
  // The flag is lifted only here, at full energy, so an exhausted machine stays locked through the
  // whole refill.
  if (next >= CurrentMachine->spec->starting_energy) {
    machine->energy = CurrentMachine->spec->starting_energy;
    machine->status = status & ~MachineRecord::kEnergyLocked;
  }
  // Recovery has already been credited, so this frame's gain can help to pay the cost.
  if (TryConsumeEnergy(machine, cost) != 0) return;
  // Exhausted, unless the lock-out keeps it from counting.
  const u16 now = machine->status;
  if (!(now & MachineRecord::kEnergyLocked) && machine->energy_lock_timer == 0) {
    machine->energy = 0;
    machine->status = now + MachineRecord::kEnergyLocked;
  }
}

i32 ScaleWeaponItemValues::Body(Ptr<MachineRecord> machine) {
  F32 factor = 1.0f;
  const i16 timer = machine->percent_value;
  if (timer >= 1) {
    const F32 length = ToFloat(machine->spec->percent_base);
    machine->percent_value = timer - 1;
    machine->timer_events |= kBoostEvent;
    // The timer's value before the decrement counts: 300 left of 600 gives 1.5, and a full timer
    // gives 2. Once it has run out, the factor of 1 restores the base values.
    factor = ToFloat(timer) / length + 1.0f;
  }
  for (i32 i = 0; i < machine->spec->weapon_slot_count; ++i) {
    LoopHead();
    const Ptr<WeaponItemRecord> item = &machine->spec->weapon_items[i];
    // Scaling starts from base_value each time, so the boost does not compound from frame to
    // frame.
    item->scaled_value = static_cast<i16>(Scaled(item->base_value, factor));
  }
  return 0;
}

}  // namespace lifted

// What a machine's actions cost: energy paid at once, heat that builds up, and the feedback of a
// hit.

#include "lifted/machine/actions/routines.h"
#include "lifted/machine/movement/routines.h"
#include "lifted/machine/movement/tuning.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"

namespace lifted {
namespace {

// The byte that the hit reaction reads of a hit.
struct HitStrengthView : Record {
  FIELD(0x6, strength, u8);
};

// What the heat routines' address arithmetic leaves in v0 when they add heat.
constexpr i32 kHeatAddedResult = 0x499970;

// Heat and hit feedback stop once the match has ended, while the input is locked in a mission,
// and while the machine is shielded. `stop` receives what the heat routines then return.
bool HeatAndFeedbackStopped(Ptr<MachineRecord> machine, i32& stop) {
  const i8 match_state = GameModeFlags->match_state;
  if (match_state != 0) {
    stop = match_state;
    return true;
  }
  if (GameModeFlags->mode == GameMode::kMission && GameModeFlags->input_locked == 1) {
    stop = 1;
    return true;
  }
  const u16 status = machine->status;
  if (status & MachineRecord::kInvulnerable) {
    stop = status & MachineRecord::kOverheated;
    return true;
  }
  return false;
}

F32 ScaledHeat(Ptr<MachineRecord> machine, F32 amount) {
  F32 heat = amount * machine->spec->heat_factor;
  if (machine->status & MachineRecord::kOverheated) heat = heat * OverheatedHeatFactor;
  return heat;
}

}  // namespace

// A free count pays for everything; a blocked machine pays for nothing.
i32 TryConsumeEnergy::Body(Ptr<MachineRecord> machine, i32 cost) {
  if (machine->free_energy_timer > 0) return 1;
  if (machine->status & MachineRecord::kEnergyLocked) return 0;
  if (machine->energy_lock_timer > 0) return 0;
  const i32 energy = machine->energy;
  if (energy < cost) return 0;
  machine->energy = energy - cost;
  return 1;
}

i32 AddPendingHeat::Body(Ptr<MachineRecord> machine, F32 amount) {
  i32 stop = 0;
  if (HeatAndFeedbackStopped(machine, stop)) return stop;
  F32 heat = ScaledHeat(machine, amount);
  heat = heat * (GameModeFlags->mode != GameMode::kMission ? VersusHeatFactor.Load()
                                                           : MissionHeatFactor.Load());
  machine->pending_heat = machine->pending_heat + heat;
  return kHeatAddedResult;
}

i32 AddPendingHeatDefaultScale::Body(Ptr<MachineRecord> machine, F32 amount) {
  i32 stop = 0;
  if (HeatAndFeedbackStopped(machine, stop)) return stop;
  F32 heat = ScaledHeat(machine, amount);
  heat = heat * MissionHeatFactor;
  machine->pending_heat = machine->pending_heat + heat;
  return kHeatAddedResult;
}

// A divisor of 0 leaves the division's quotient at -1, which gives the strongest feedback.
i32 StartHitFeedback::Body(Ptr<MachineRecord> machine, Ptr<void> hit, i32 divisor) {
  i32 stop = 0;
  if (HeatAndFeedbackStopped(machine, stop)) return 0;
  const u8 strength = hit.As<HitStrengthView>()->strength;
  const i32 frames = ComputeHitReactionFrames(strength, divisor);
  if (frames == 0) return 0;
  i32 length = frames + 10;
  if (length < 15) length = 15;
  if (length > 60) length = 60;
  const u8 scaled = static_cast<u8>(strength * 255 / 48);
  const u8 level = static_cast<u8>(DivNoTrap(scaled * 128, divisor));
  StartMachineVibration(machine, level, length);
  return level;
}

}  // namespace lifted

// The choice among four ways of moving, by the pilot's traits, the behaviour's weights, the energy
// above a reserve, the height of the target and the heat that the last way would bring.
#include "lifted/machine/input/records.h"
#include "lifted/machine/movement/tuning.h"
#include "lifted/pilot/behaviour/routines.h"
#include "lifted/pilot/movement/routines.h"
#include "lifted/records/mission.h"

namespace lifted {
namespace {

constexpr u32 kHeightScaleLow = 0x1;  // of the flags: the other height scale
constexpr u32 kNoReserveRaise = 0x2;
constexpr u16 kStateA = 8;
constexpr u16 kStateB = 5;
constexpr u8 kLowLevel = 6;
constexpr F32 kEdgeMargin = -50.0f;

using ModeRoutine = Fn<void()>;

// How much energy the pilot keeps back, in steps of the machine's unit.
i32 Reserve(Ptr<MachineRecord> m, u32 flags, i32 unit) {
  // Starts from half the starting energy. With 8000 and a unit of 200 that is 4000; a target out
  // of its own reach makes it 4200, and energy below 200 adds 400 more.
  i32 reserve = m->spec->starting_energy >> 1;
  if (flags & kNoReserveRaise) return reserve;
  const Ptr<AiPilotRecord> p = CurrentPilot;
  if (p->target_range < p->target_distance) reserve += unit;
  F32 bearing = p->own_bearing;
  F32 limit;
  if (bearing >= 0.0f) {
    limit = ReserveBearingLimit;
  } else {
    limit = ReserveBearingLimitNegative;
    // Folded to a positive angle so that one comparison serves both sides, each with its own
    // limit.
    bearing = -bearing;
  }
  if (limit > bearing) reserve += unit;
  if (m->energy < unit) reserve += 2 * unit;
  if (m->spec->profile_level < kLowLevel) reserve += unit;
  const Ptr<WeaponItem> item = &m->spec->weapon_items[m->weapon_slot];
  // Keeps back the price of two rounds, but only if the item has rounds left and they cost energy.
  if (item->ammunition != 0 && (item->flags & WeaponItem::kRoundsCostEnergy)) {
    reserve += 2 * i32(item->unit_price);
  }
  const i32 capacity = m->spec->starting_energy;
  return reserve < capacity ? reserve : capacity;
}

// Also rewrites the machine's heat counter, on every call that gets this far.
bool TooHot(Ptr<MachineRecord> m) {
  const bool overheated = m->status & MachineRecord::kOverheated;
  // The scaled value is stored back, fraction dropped, and the next call scales it again, so this
  // is no plain query: an extra call changes later results.
  m->spec->charged_action_heat =
      i16(Trunc(ToFloat(m->spec->charged_action_heat) * m->spec->heat_factor));
  if (overheated) {
    m->spec->charged_action_heat =
        i16(Trunc(ToFloat(m->spec->charged_action_heat) * OverheatedHeatFactor));
  }
  F32 intake = (ToFloat(m->spec->charged_action_heat) * MissionHeatFactor + m->pending_heat) *
               HeatIntakeRate;
  if (intake > HeatIntakeCap) intake = HeatIntakeCap;
  const F32 deduction = m->status & MachineRecord::kOverheated ? m->spec->net_curve_b.Load()
                                                               : m->spec->net_curve_a.Load();
  return m->heat + intake - deduction > ToFloat(m->spec->overheat_limit);
}

}  // namespace

void ChooseMovementMode::Body(Ptr<PilotBehaviourEntry> entry, u32 flags) {
  Ptr<MachineRecord> m = CurrentPilotMachine;
  if (m->status & MachineRecord::kEnergyLocked) return;
  if (m->energy_lock_timer > 0) return;
  F32 w0 = entry->traits[0];
  F32 w1 = entry->traits[1];
  F32 w2 = entry->traits[2];
  F32 w3 = entry->traits[3];
  // Comes before the weights are adjusted because the press may clear the move buttons, and the
  // test of the down button below sees the pad as this leaves it.
  if (PredictVerticalOvershoot() != 0 &&
      CurrentPilotMachine->energy > (CurrentPilotMachine->spec->energy_threshold >> 1)) {
    PressButton4000InPlace();
  }
  m = CurrentPilotMachine;
  const i32 unit = 10 * m->spec->energy_gain_a;
  i32 reserve = Reserve(m, flags, unit);

  const u8 mode_byte = m->spec->movement_class;
  const u16 state = m->state;
  if (mode_byte == 0 || mode_byte == 3) {
    // A lower reserve while in these states lets the energy term favour staying in them.
    if (state == kStateA || state == kStateB) reserve -= 2 * unit;
  } else {
    // AddButton4000ToMoves adds the cross only for classes 0 and 3, so for other classes the
    // second way is ruled out.
    w1 = 0.0f;
    if (state == kStateA) reserve -= 2 * unit;
  }
  if (CurrentPilot->pad & kButtonDown) w3 = 0.0f;
  if (m->area_class != 0) w3 = 0.0f;
  if (BoxOutcodeXZ(m->position, &CurrentMission->area_boxes[0], kEdgeMargin) != 0) w3 = 0.0f;
  m = CurrentPilotMachine;
  // Called even when the weight is already zero, since the call also updates the heat counter.
  if (TooHot(m)) w3 = 0.0f;

  // Multiplies every score but the first, so without energy to spare the first way wins.
  const F32 energy =
      RisingRamp(ToFloat(m->energy), ToFloat(reserve), ToFloat(m->spec->energy_threshold));
  const Ptr<AiPilotRecord> p = CurrentPilot;
  const F32 scale = flags & kHeightScaleLow ? p->low_height_scale.Load() : p->height_scale.Load();
  const F32 s0 = p->traits[0] * w0;
  const F32 s1 = p->traits[1] * w1 * energy;
  const F32 height = RisingRamp(-CurrentPilot->to_target->y.Load(), scale, scale * 0.25f);
  const F32 s2 = CurrentPilot->traits[2] * w2 * energy * height;
  const F32 s3 = CurrentPilot->traits[3] * w3 * energy;

  const F32 scores[4] = {s0, s1, s2, s3};
  // Only a strictly higher score replaces the best: 0.2, 0.5, 0.5, 0 gives mode 1, and four zeros
  // leave mode 0.
  F32 best = 0.0f;
  i32 mode = 0;
  for (i32 k = 0; k < 4; ++k) {
    if (scores[k] > best) {
      best = scores[k];
      mode = k;
    }
  }
  // Same order as the scores, since the winning index picks the routine.
  const ModeRoutine routines[4] = {TapButton4WhenState16, AddButton4000ToMoves,
                                   PressButton4000InPlace, TapButton4UnlessState16};
  routines[mode]();
}

}  // namespace lifted

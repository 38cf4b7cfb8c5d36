// The mission's environment as scripts change it: the value of each area, the point sources, and
// the colours of the mission's light sets.
#include "lifted/records/game_mode.h"
#include "lifted/records/mission.h"
#include "lifted/render/objects/zones.h"
#include "lifted/script/mission/routines.h"

namespace lifted {

namespace {

// The area values end where the colour of the mission's drifting effects begins.
constexpr i32 kAreaValues = 32;
constexpr i32 kColourRecords = 32, kPointSources = 64;
constexpr i32 kCount = 0, kStartValue = 7, kStep = 8;  // state words of the area values
constexpr i32 kStartColour = 7, kColourSteps = 10;     // and of the colour fade

// The value of area n, or null past the table: the game writes wherever n leads.
Ptr<F32> AreaValue(i32 n) {
  if (u32(n) >= u32(kAreaValues)) return nullptr;
  return &CurrentMission.Load()->zone_base_levels[n];
}

// The first call of an area command works out its step; every call adds it, and the command ends
// when its count runs out. An area past the table is left alone and the count still runs.
void StepAreaValue(Ptr<ScriptCommandSlot> slot, Ptr<F32> value) {
  if (value) *value += slot->StateFloat(kStep);
  if (slot->CountDown(2)) slot->Finish();
}

}  // namespace

void ScriptCmdFadeAreaValue::Body(Ptr<ScriptCommandSlot> slot) {
  const Ptr<F32> value = AreaValue(slot->Int(0));
  if (slot->state[kCount] == 0) {
    const F32 start = value ? F32(*value) : 0.0f;
    slot->SetStateFloat(kStartValue, start);
    slot->state[kCount] = u32(slot->Int(2) + 1);
    slot->SetStateFloat(kStep, (slot->Float(1) - start) / ToFloat(slot->Int(2)));
  }
  StepAreaValue(slot, value);
}

void ScriptCmdShiftAreaValue::Body(Ptr<ScriptCommandSlot> slot) {
  const Ptr<F32> value = AreaValue(slot->Int(0));
  if (slot->state[kCount] == 0) {
    slot->state[kCount] = u32(slot->Int(2) + 1);
    slot->SetStateFloat(kStep, slot->Float(1) / ToFloat(slot->Int(2)));
  }
  StepAreaValue(slot, value);
}

// A ramp without end: the thread that runs it goes no further. It starts from the value as it
// stands, pauses while the players' control is locked, and is held at its end value.
void ScriptCmdRampAreaValue::Body(Ptr<ScriptCommandSlot> slot) {
  const Ptr<F32> value = AreaValue(slot->Int(0));
  if (slot->state[kCount] == 0) {
    slot->state[kCount] = u32(slot->Int(3) + 1);
    slot->SetStateFloat(kStep, (slot->Float(2) - slot->Float(1)) / ToFloat(slot->Int(3)));
  }
  if (!value) return;
  if (GameModeFlags->input_locked == 0) *value += slot->StateFloat(kStep);
  if (!(*value + RampEndMargin < slot->Float(2))) *value = slot->Float(2);
}

// The colours are worked out from their start and the frames before this one, so the last frame
// stops a step short of the target. A record past the 32 is left alone and the frames still run.
void ScriptCmdFadeMissionColor::Body(Ptr<ScriptCommandSlot> slot) {
  const i32 record = slot->Int(0);
  const bool known = u32(record) < u32(kColourRecords);
  const Ptr<F32> colour =
      known ? Ptr<F32>(&CurrentMission.Load()->light_sets[record]->colours[3]->x) : nullptr;
  if (slot->state[kCount] == 0) {
    for (i32 c = 0; c < 3; ++c)
      slot->SetStateFloat(kStartColour + c, colour ? F32(colour[c]) : 0.0f);
    slot->state[kCount] = u32(slot->Int(4));
    const F32 f = ToFloat(slot->Int(4));
    for (i32 c = 0; c < 3; ++c) {
      const F32 start = colour ? F32(colour[c]) : 0.0f;
      slot->SetStateFloat(kColourSteps + c, (slot->Float(1 + c) / 255.0f - start) / f);
    }
  }
  const i32 k = i32(slot->state[kCount].Load()) - slot->Int(4);
  slot->operands[4]->value = u32(slot->Int(4) - 1);
  for (i32 c = 0; c < 3 && colour; ++c) {
    colour[c] =
        slot->StateFloat(kStartColour + c) + slot->StateFloat(kColourSteps + c) * ToFloat(k);
  }
  if (slot->Int(4) <= 0) slot->Finish();
}

// Hands out the lowest free source from 1 on, or 0 when all are taken.
void ScriptCmdAddPointSource::Body(Ptr<ScriptCommandSlot> slot) {
  for (i32 e = 1; e < kPointSources; ++e) {
    const Ptr<InfluenceZone> zone = &InfluenceZones[e];
    if (zone->active != 0) continue;
    zone->active = u8(e);
    zone->centre->x = slot->Float(0);
    zone->centre->y = slot->Float(1);
    zone->centre->z = slot->Float(2);
    zone->kind = u8(slot->Int(3));
    zone->radius = slot->Float(4);
    zone->strength = slot->Float(5);
    ScriptStoreInt(&slot->operands[6], e);
    return slot->Finish();
  }
  ScriptStoreInt(&slot->operands[6], 0);
  slot->Finish();
}

// The game clears the byte of whatever entry the number names; one past the table is ignored.
void ScriptCmdRemovePointSource::Body(Ptr<ScriptCommandSlot> slot) {
  const i32 e = slot->Int(0);
  if (u32(e) < u32(kPointSources)) InfluenceZones[e]->active = 0;
  slot->Finish();
}

}  // namespace lifted

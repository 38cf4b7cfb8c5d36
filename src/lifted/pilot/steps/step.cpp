// A pilot's frame: it chooses its target, perceives, decides, and presses its buttons through its
// hands' delays. The pad word that results is the machine's input, as a player's pad would give it.
#include "lifted/flow/boot/routines.h"
#include "lifted/library/stubs/routines.h"
#include "lifted/pilot/behaviour/routines.h"
#include "lifted/pilot/movement/routines.h"
#include "lifted/pilot/perception/routines.h"
#include "lifted/pilot/steps/chance.h"
#include "lifted/pilot/steps/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

constexpr u32 kTargetChoicePeriod = 100;  // frames
constexpr u32 kDriftPeriod = 60;

// The groups of buttons that the hands shape, in the order in which they are stepped. The pad word
// keeps the bits of no group (0xFFFF130F) as they were requested.
struct ButtonGroup {
  i32 sequencer;
  u32 mask;
};
constexpr ButtonGroup kButtonGroups[] = {
    {0, kButtonUp | kButtonDown | kButtonL1 | kButtonR1},
    {2, kButtonRight | kButtonLeft},
    {3, kButtonCross},
    {4, kButtonSquare},
    {5, kButtonCircle},
};
constexpr u32 kUnshapedButtons = 0xFFFF130F;

// Summed in the game's order.
F32 SquaredLength(Ptr<Vec4> v) { return v->y * v->y + v->x * v->x + v->z * v->z; }

}  // namespace

u32 AiPilotStep::Body(i32 pilot) {
  const u32 frame = BattleFrameCounter;
  const Ptr<AiPilotRecord> record = &AiPilotRecords[pilot];
  const Ptr<MachineRecord> machine = record->machine;
  CurrentPilot = record;
  CurrentPilotMachine = machine;
  // Every pilot then fights the target that the last one to choose chose.
  if (frame % kTargetChoicePeriod == 0) CurrentPilotTarget = ChoosePilotTarget(machine);
  if (i8(CurrentPilotMachine->controls_locked) != 0) return 0;

  Ptr<AiPilotRecord> r = CurrentPilot;
  const u32 last_pad = r->pad;
  r->pad = 0;
  r->previous_pad = last_pad;
  UpdateAiPilotPerception();

  if (BattleFrameCounter % kDriftPeriod == 0) {
    const F64 chance = FloatToDouble(CurrentPilot->drift_chance);
    if (DoubleCompare(chance, DrawFraction()) > 0) DriftPilotTraits();
  }

  r = CurrentPilot;
  const u64 flags = r->frame_flags;
  r->frame_flags = flags & ~u64{AiPilotRecord::kClearedEachFrame};
  SelectPilotBehaviour();
  SelectPilotWeapon();
  RunPilotBehaviour();
  EmptyFunctionAt138AB0();
  if ((CurrentPilot->frame_flags & AiPilotRecord::kSkipDodge) == 0) DodgeThreat();
  RunPilotTask(CurrentPilot);
  RunPilotWeaponRoutine();
  RunPilotSubTask(CurrentPilot);

  // Every group is stepped before any is played back.
  for (const ButtonGroup& group : kButtonGroups) {
    r = CurrentPilot;
    const u32 requested = r->pad_buttons;
    StepButtonSequencer(&r->sequencers[group.sequencer], requested & group.mask);
  }
  r = CurrentPilot;
  r->pad &= kUnshapedButtons;
  for (const ButtonGroup& group : kButtonGroups) {
    const u32 played = NextButtonStep(&CurrentPilot->sequencers[group.sequencer]);
    r = CurrentPilot;
    r->pad |= played;
  }
  return r->pad;
}

// The nearest of the human machines still in the fight; the extra target of a mission now and then
// instead, the more often the farther it is. The computer's machines never fight each other.
Ptr<MachineRecord> ChoosePilotTarget::Body(Ptr<MachineRecord> machine) {
  F32 best = TargetSearchStart;
  Ptr<MachineRecord> chosen = &PlayerRecords[0];
  Local<Vec4> offset;
  for (i32 j = 0; j < PadPlayerCount; ++j) {
    const Ptr<MachineRecord> candidate = &PlayerRecords[j];
    if (candidate->withdrawn != 0 || candidate->ap < 1) continue;
    VectorSubtract(offset, machine->position, candidate->position);
    const F32 distance = SquaredLength(offset);
    if (distance < best) {  // of equal distances, the lower player
      best = distance;
      chosen = candidate;
    }
  }
  const Ptr<MachineRecord> extra = FurtherMachine;
  if (extra && (extra->object->flags & ObjectRecord::kFinished) == 0) {
    VectorSubtract(offset, machine->position, extra->position);
    const F32 distance = SquaredLength(offset);
    const F64 keep = FloatToDouble(ExtraTargetReach / distance);
    if (DoubleCompare(keep, DrawFraction()) < 0) chosen = FurtherMachine;
  }
  return chosen;
}

// Each trait value takes a uniform step within its spread either way. Nothing bounds the values.
void DriftPilotTraits::Body() {
  for (i32 t = 0; t < 4; ++t) {
    const u32 drawn = u32(RandomNext()) & 0xFFFF;
    F64 value = FloatToDouble(CurrentPilot->traits[t]);
    const Ptr<AiPilotRecord> r = CurrentPilot;
    const F32 spread = r->trait_spreads[t];
    const F64 width = FloatToDouble(spread + spread);
    F64 step = DoubleMultiply(FloatToDouble(ToFloat(i32(drawn))), kOneIn65536);
    step = DoubleSubtract(step, 0.5);
    step = DoubleMultiply(width, step);
    value = DoubleAdd(value, step);
    r->traits[t] = DoubleToFloat(value);
  }
}

}  // namespace lifted

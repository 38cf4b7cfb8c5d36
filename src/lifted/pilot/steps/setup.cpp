// Setting a pilot up for its machine, before the first frame of a mission or a battle.
#include "lifted/library/support/routines.h"
#include "lifted/pilot/behaviour/routines.h"
#include "lifted/pilot/steps/routines.h"

namespace lifted {

void InitAiPilot::Body(i32 pilot, i32, Ptr<MachineRecord> machine) {
  const Ptr<AiPilotRecord> record = &AiPilotRecords[pilot];
  const Ptr<AiPilotParameters> parameters = &PilotParameters[pilot];
  CurrentPilotMachine = machine;
  CurrentPilotTarget = &PlayerRecords[0];
  CurrentMachine = machine;
  CurrentPilot = record;
  MemoryFill(record, 0, SizeOf<AiPilotRecord>());

  Ptr<AiPilotRecord> r = CurrentPilot;
  r->pilot = pilot;
  r->machine = CurrentPilotMachine.Load();
  r->opponent = CurrentPilotTarget.Load();
  r->weapon = 0;
  DeriveSequencerDelays(parameters);

  r = CurrentPilot;
  const Ptr<MachineRecord> m = CurrentPilotMachine;
  r->pad = 0;
  m->input_delay = 0;
  r->previous_pad = 0;
  InitPilotSequencers(r);
  LoadPilotParameters(parameters);

  // The pilot first sees the target as it stands now, in every place of the history.
  r = CurrentPilot;
  const Ptr<MachineRecord> target = CurrentPilotTarget;
  r->history_write = &r->history[0];
  for (i32 i = 0; i < AiPilotRecord::kHistory; ++i) {
    const Ptr<TargetHistoryEntry> entry = r->history_write;
    MoveQuad(entry.AlignedDown(16), target->position.As<void>().AlignedDown(16));
    const F32 yaw = target->rotation->y;
    r->history_write = entry + 1;
    entry->yaw = yaw;
    entry->aim_pitch = target->aim->x.Load();
  }
  const Ptr<MachineRecord> own = CurrentPilotMachine;
  const i16 delay = r->reaction_delay;
  r->history_write = &r->history[0];
  const Ptr<PilotTaskPart> part = own->spec->body_animation.As<PilotTaskPart>();
  r->history_read = &r->history[0] + delay;
  StartPilotTask(r, part, parameters);

  StartUnitSubTask(CurrentPilot, CurrentPilotMachine->spec->part_action.Load());
  SelectPilotWeapon();
  SetPilotWeapon(CurrentPilot->weapon);
  CurrentPilot->behaviour = -1;
  SelectPilotBehaviour();
}

void DeriveSequencerDelays::Body(Ptr<AiPilotParameters> parameters) {
  if (parameters->flags & AiPilotParameters::kDelaysAsStored) return;
  const u32 level = parameters->reaction_level;
  const u8 delay = u8(level * 8 / 45);
  const Ptr<u8> delays = parameters->sequencer_delays;
  // Press and release of sequencers 0, 2 and 1, then the press of sequencer 3.
  for (const i32 k : {0, 1, 4, 5, 2, 3, 6}) delays[k] = delay;
  delays[7] = delay >= 4 ? delay : u8(3);  // sequencer 3 releases after 3 frames at least
  delays[8] = u8(level);
  delays[9] = level != 0 ? u8(level) : u8(1);
}

// Touches nothing and calls nothing; only the game's data may name it.
i32 EmptyPilotLoop::Body() {
  for (i32 outer = 0; outer < 4; ++outer) {
    for (i32 inner = 0; inner < 32; ++inner) {
    }
  }
  return 0;
}

}  // namespace lifted

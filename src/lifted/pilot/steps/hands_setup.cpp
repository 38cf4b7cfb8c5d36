// Setting up a pilot's hands: its six sequencers, and how far a hold of a button carries the aim
// and the heading.
#include "lifted/library/support/routines.h"
#include "lifted/machine/movement/tuning.h"
#include "lifted/machine/stats/routines.h"
#include "lifted/pilot/steps/routines.h"

namespace lifted {
namespace {
constexpr i32 kPitchTapFrames = 4;
constexpr i32 kTurnSequencer = 2;
}  // namespace

// Turns steer by the travel of holds as long as the turn group's delays allow.
void InitPilotSequencers::Body(Ptr<AiPilotRecord> pilot) {
  for (i32 i = 0; i < AiPilotRecord::kSequencers; ++i) {
    const Ptr<AiPilotParameters> parameters = &PilotParameters[pilot->pilot];
    InitButtonSequencer(&pilot->sequencers[i], &parameters->sequencer_delays[2 * i]);
  }
  pilot->pitch_tap_travel =
      PredictHoldTravel(kPitchTapFrames, 0.0f, AimRateStep, AimRateDecay, AimRateLimit);
  const Ptr<ButtonSequencer> turns = &pilot->sequencers[kTurnSequencer];
  Ptr<MachineRecord> m = CurrentMachine;
  pilot->short_turn_travel =
      PredictHoldTravel(turns->release_delay + 1, 0.0f, m->spec->turn_acceleration,
                        m->spec->turn_acceleration, m->spec->turn_rate_limit);
  m = CurrentMachine;
  pilot->long_turn_travel = PredictHoldTravel(turns->release_delay + turns->press_delay + 2, 0.0f,
                                              m->spec->turn_acceleration,
                                              m->spec->turn_acceleration, m->spec->turn_rate_limit);
  // The lower limit first: when the limits cross, the upper wins.
  const F32 lowest = LeastTurnTravel * DegreesToRadians / 180.0f;
  if (lowest > pilot->long_turn_travel) pilot->long_turn_travel = lowest;
  const F32 most = MostTurnTravel * DegreesToRadians / 180.0f;
  if (pilot->long_turn_travel > most) pilot->long_turn_travel = most;
}

u32 InitButtonSequencer::Body(Ptr<ButtonSequencer> sequencer, Ptr<u8> delays) {
  MemoryFill(sequencer, 0, SizeOf<ButtonSequencer>());
  sequencer->press_delay = u16(delays[0]);
  sequencer->ring[0]->frames = 0;
  sequencer->release_delay = u16(delays[1]);
  sequencer->state = 0;
  sequencer->counter = 0;
  sequencer->buttons = 0;
  sequencer->read_place = 0;
  sequencer->write_place = 0;
  sequencer->ring[0]->buttons = 0;
  return delays[1];
}

// The rate grows while the button is held and falls after it, and the travel is their sum. The
// fall ends when the rate reaches nothing; a fall that does not lower the rate (a fall of nothing
// from the data) ends it too, where the game would go round for ever.
F32 PredictHoldTravel::Body(i32 hold_frames, F32 start, F32 rise, F32 fall, F32 cap) {
  Local<F32> rate;
  *rate = start;
  F32 travel = 0.0f;
  for (i32 i = 0; i < hold_frames; ++i) {
    AddClampMax(rate, rise, cap);
    travel = travel + *rate;
  }
  for (;;) {
    LoopHead();
    const F32 before = *rate;
    AddClampMin(rate, -fall, 0.0f);
    travel = travel + *rate;
    if (!(*rate > 0.0f) || !(*rate < before)) break;
  }
  return travel;
}

}  // namespace lifted

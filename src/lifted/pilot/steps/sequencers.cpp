// The pilot's hands: each group of buttons goes through a press delay, a release delay and a ring
// of eight steps, which plays what was decided seven frames late.
#include "lifted/pilot/steps/routines.h"

namespace lifted {
namespace {
constexpr u16 kRingPlaces = 8;
}

// A request that goes away while its press is pending is pressed all the same, and one that comes
// back while its release is pending waits for the release.
i32 StepButtonSequencer::Body(Ptr<ButtonSequencer> sequencer, u32 requested_word) {
  const u16 requested = u16(requested_word);
  u16 output = 0;
  switch (sequencer->state) {
    case ButtonSequencer::kIdle:
      if (requested == 0) break;
      if (sequencer->press_delay != 0) {
        sequencer->buttons = requested;
        sequencer->state = ButtonSequencer::kPressPending;
        sequencer->counter = sequencer->press_delay.Load();
      } else {
        sequencer->counter = 0;
        sequencer->state = ButtonSequencer::kHeld;
        sequencer->buttons = requested;
        output = requested;
      }
      break;
    case ButtonSequencer::kPressPending:
      if (sequencer->counter == 0) {
        sequencer->state = ButtonSequencer::kHeld;
        output = sequencer->buttons;
      }
      break;
    case ButtonSequencer::kHeld: {
      const u16 held = sequencer->buttons;
      if (requested == held) {
        output = requested;
      } else if (sequencer->release_delay != 0) {
        sequencer->counter = sequencer->release_delay.Load();
        sequencer->state = ButtonSequencer::kReleasePending;
        output = held;
      } else {
        // A new set goes out for this one frame, then waits for its press delay.
        sequencer->state = ButtonSequencer::kIdle;
        sequencer->buttons = 0;
        sequencer->counter = 0;
        output = requested;
      }
      break;
    }
    case ButtonSequencer::kReleasePending:
      if (sequencer->counter != 0) {
        output = sequencer->buttons;
      } else {
        sequencer->state = ButtonSequencer::kIdle;
        sequencer->buttons = 0;
      }
      break;
    default: output = requested; break;
  }
  RecordButtonStep(sequencer, output);
  const u16 counter = sequencer->counter;
  if (counter != 0) sequencer->counter = u16(counter - 1);
  return i32(counter) - 1;
}

void RecordButtonStep::Body(Ptr<ButtonSequencer> sequencer, u32 buttons_word) {
  const u16 buttons = u16(buttons_word);
  const u16 place = sequencer->write_place;
  const Ptr<ButtonStep> step = &sequencer->ring[place];
  if (step->buttons == buttons) {
    step->frames += 1;
    return;
  }
  const u16 next = u16(place + 1);
  sequencer->write_place = next;
  if (next >= kRingPlaces) sequencer->write_place = 0;
  const Ptr<ButtonStep> fresh = &sequencer->ring[sequencer->write_place];
  fresh->frames = 1;
  fresh->buttons = buttons;
}

// A step of no frames is passed over after one frame of its buttons.
u32 NextButtonStep::Body(Ptr<ButtonSequencer> sequencer) {
  const Ptr<ButtonStep> step = &sequencer->ring[sequencer->read_place];
  const u16 buttons = step->buttons;
  const i16 left = i16(step->frames - 1);
  step->frames = left;
  if (left <= 0) {
    const u16 next = u16(sequencer->read_place + 1);
    sequencer->read_place = next < kRingPlaces ? next : u16(0);
  }
  return buttons;
}

}  // namespace lifted

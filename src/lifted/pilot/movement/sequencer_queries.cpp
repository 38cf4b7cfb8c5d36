// What a pilot's hands still have on the way, and two tests of the frame's movement.
#include "lifted/pilot/movement/routines.h"

namespace lifted {

// 1 when the newest step holds buttons; else the buttons of the first step from the read place
// that holds any. Once round the ring at most.
u32 PendingSequencerButtons::Body(Ptr<ButtonSequencer> sequencer) {
  const u16 write = sequencer->write_place;
  const Ptr<ButtonStep> newest = &sequencer->ring[write];
  if (newest->buttons != 0 && newest->frames != 0) return 1;
  u16 i = sequencer->read_place;
  for (;;) {
    const Ptr<ButtonStep> step = &sequencer->ring[i];
    if (step->frames != 0 && step->buttons != 0) return step->buttons;
    i = u16(i + 1);
    if (i > 7) i = 0;
    if (i == write) return 0;
  }
}

u32 QuerySequencerButtons::Body(Ptr<ButtonSequencer> sequencer) {
  return PendingSequencerButtons(sequencer);
}

// As progress of a behaviour: a movement of half a unit or more. The FPU's square root never
// gives the NaN for which the library's routine would be called.
i32 LengthAtLeastHalf::Body(Ptr<PilotBehaviourEntry>, Ptr<Vec4> vector) {
  const F32 squared = vector->x * vector->x + vector->y * vector->y + vector->z * vector->z;
  return Sqrt(squared) >= 0.5f ? 1 : 0;
}

i32 HorizontalLengthAtLeastHalf::Body(Ptr<PilotBehaviourEntry>, Ptr<Vec4> vector) {
  const F32 squared = vector->x * vector->x + vector->z * vector->z;
  return Sqrt(squared) >= 0.5f ? 1 : 0;
}

}  // namespace lifted

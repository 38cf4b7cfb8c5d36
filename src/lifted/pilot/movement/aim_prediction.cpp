// Where holding a pitch button carries the aim: the pitch after some frames of holding, and the
// frames of holding that cover an offset.
#include "lifted/library/soft_float/routines.h"
#include "lifted/machine/movement/tuning.h"
#include "lifted/machine/stats/routines.h"
#include "lifted/pilot/movement/routines.h"

namespace lifted {

// The game takes the frames from a register its callers set aside; here they are a parameter.
// One frame at least; the pitch stops at the limit of its side.
F32 PredictAimPitch::Body(i32 hold_frames, F32 direction) {
  const Ptr<MachineRecord> m = CurrentPilotMachine;
  Local<F32> rate;
  *rate = m->aim_rate->x;
  F32 pitch = m->aim->x;
  i32 frame = 0;
  if (!(direction < 0.0f)) {
    do {
      AddClampMax(rate, AimRateStep, AimRateLimit);
      pitch = pitch + *rate;
      if (pitch > HighestAimPitch) return HighestAimPitch;
    } while (++frame < hold_frames);
    return pitch;
  }
  do {
    AddClampMin(rate, -AimRateStep.Load(), -AimRateLimit.Load());
    pitch = pitch + *rate;
    if (pitch < -HighestAimPitch.Load()) return -HighestAimPitch.Load();
  } while (++frame < hold_frames);
  return pitch;
}

// A negative offset is covered by raising the rate, a positive one by lowering it. The game counts
// until the offset is covered; a rate that has stopped changing without moving toward it (a step
// or a limit of nothing in the data) would never cover it, and the count ends there instead.
i32 FramesToAimPitch::Body(F32 offset) {
  const Ptr<MachineRecord> m = CurrentPilotMachine;
  Local<F32> rate;
  if (DoubleCompare(FloatToDouble(offset), 0.0) < 0) {
    *rate = m->aim_rate->x;
    F32 left = offset;
    for (i32 frames = 1;; ++frames) {
      LoopHead();
      const F32 before = *rate;
      AddClampMax(rate, AimRateStep, AimRateLimit);
      left = left + *rate;
      if (left >= 0.0f) return frames;
      if (*rate == before && !(*rate > 0.0f)) return frames;
    }
  }
  if (offset > 0.0f) {
    *rate = m->aim_rate->x;
    F32 left = offset;
    for (i32 frames = 1;; ++frames) {
      LoopHead();
      const F32 before = *rate;
      AddClampMin(rate, -AimRateStep.Load(), -AimRateLimit.Load());
      left = left + *rate;
      if (left <= 0.0f) return frames;
      if (*rate == before && !(*rate < 0.0f)) return frames;
    }
  }
  return 0;
}

}  // namespace lifted

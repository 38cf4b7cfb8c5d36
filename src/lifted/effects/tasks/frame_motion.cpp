// What the task types share to play their descriptor: the tick and step of the sequence, the
// model of a step, the spin of the angles, and the three-key curves of scale and colour.
#include "lifted/effects/tasks/records.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/records/task.h"

namespace lifted {

namespace {

GLOBAL(0x4D7E98, RandomAngleWraps, AngleInterval[3]);
GLOBAL(0x4D7EC8, SpinAngleWraps, AngleInterval[3]);

constexpr u32 kRandomBits = 0xFFFF;
constexpr F32 kRandomScale = F32::FromBits(0x37800000);  // 2^-16

enum Shape : i32 { kSegments = 0, kQuadratic = 1, kEased = 2 };

F32 Segment(F32 from, F32 to, F32 u) { return from + u * (to - from); }

F32 Quadratic(F32 t, F32 middle_time, F32 start, F32 middle, F32 end) {
  const F32 x[3] = {0.0f, middle_time, 1.0f};
  const F32 y[3] = {start, middle, end};
  F32 sum = 0.0f;
  for (i32 j = 0; j < 3; ++j) {
    F32 w = y[j];
    for (i32 k = 0; k < 3; ++k) {
      if (k != j) w = w * ((t - x[k]) / (x[j] - x[k]));
    }
    sum = sum + w;
  }
  return sum;
}

}  // namespace

// The game loops while the angle is outside; a pass that does not bring it closer (a period of
// zero or less, or an angle too large for the period to change it) would loop for ever, and ends
// the wrap here instead.
void HoldAngleInInterval(Ptr<F32> angle, Ptr<AngleInterval> wrap) {
  F32 value = *angle;
  while (value > wrap->upper) {
    LoopHead();
    const F32 next = value - wrap->period_down;
    if (!(next < value)) break;
    value = next;
  }
  *angle = value;
  value = *angle;
  while (value < wrap->lower) {
    LoopHead();
    const F32 next = value + wrap->period_up;
    if (!(next > value)) break;
    value = next;
  }
  *angle = value;
}

i32 StepTaskFrame::Body(Ptr<TaskRecord> task, Ptr<TaskDescriptor> descriptor) {
  const u32 tick = task->sequence_tick;
  task->sequence_tick = static_cast<u16>(tick + 1);
  const u32 ticks_per_step = descriptor->ticks_per_step;
  const u32 step = ticks_per_step >= 2 ? tick / ticks_per_step : tick;
  const u32 cycle = descriptor->cycle_length;
  RunningContext().SetWord(reg::v1, cycle);
  // The game divides by the cycle unchecked and traps on 0; such a sequence stays at its first
  // step here.
  if (cycle == 0) return 0;
  return static_cast<i32>(step % cycle);
}

i32 LookupTaskFrame::Body(Ptr<TaskDescriptor> descriptor, i32 step) {
  const u8 play_flags = descriptor->play_flags;
  const i32 count = descriptor->model_count;
  const i32 first = descriptor->first_model;
  if ((play_flags & TaskDescriptor::kLoopsModels) || step < count) {
    return first + RemNoTrap(step, count);
  }
  return first + count - 1;  // the last model holds
}

void RandomizeTaskMotion::Body(Ptr<TaskRecord> task) {
  const Ptr<TaskDescriptor> descriptor = task->descriptor;
  const u8 play_flags = descriptor->play_flags;
  if (play_flags & TaskDescriptor::kFixedAngles) {
    for (i32 axis = 0; axis < 3; ++axis) {
      const u32 r = static_cast<u32>(RandomNext()) & kRandomBits;
      const F32 u = UnsignedToFloat(r) * kRandomScale;
      const F32 angle = descriptor->spin[axis] * (1.0f - (u + u));
      const Ptr<F32> rotation = &task->rotation->x + axis;
      *rotation = angle;
      HoldAngleInInterval(rotation, &RandomAngleWraps[axis]);
    }
    return;
  }
  task->spin_rate[0] = descriptor->spin[0];
  task->spin_rate[1] = descriptor->spin[1];
  task->spin_rate[2] = descriptor->spin[2];
}

void StepTaskMotion::Body(Ptr<TaskRecord> task) {
  const Ptr<TaskDescriptor> descriptor = task->descriptor;
  if (descriptor->play_flags & TaskDescriptor::kFixedAngles) return;
  for (i32 axis = 0; axis < 3; ++axis) {
    const Ptr<F32> rotation = &task->rotation->x + axis;
    *rotation = *rotation + task->spin_rate[axis];
    HoldAngleInInterval(rotation, &SpinAngleWraps[axis]);
  }
}

void EvaluateKeyCurve::Body(Ptr<F32> result, Ptr<u16> middle_times, Ptr<F32> starts,
                            Ptr<F32> middles, Ptr<F32> ends, i32 steps, i32 first, i32 stop, F32 t,
                            i32 shape) {
  if (first >= stop) return;
  const F32 last_step = ToFloat(steps) - 1.0f;
  for (i32 i = first; i < stop; ++i) {
    LoopHead();
    const F32 middle_time = ToFloat(middle_times[i]) / last_step;
    const F32 start = starts[i], middle = middles[i], end = ends[i];
    F32 value;
    if (0.0f < middle_time && middle_time < 1.0f) {
      if (shape == kQuadratic) {
        value = Quadratic(t, middle_time, start, middle, end);
      } else if (middle_time > t) {
        F32 u = t / middle_time;
        if (shape == kEased) u = Sqrt(u);
        value = Segment(start, middle, u);
      } else {
        F32 u = (t - middle_time) / (1.0f - middle_time);
        if (shape == kEased) u = u * u;
        value = Segment(middle, end, u);
      }
    } else {
      // The middle key lies at an end: one segment from start to end.
      F32 u = t;
      if (shape == kEased) u = middle_time <= 0.0f ? t * t : Sqrt(t);
      value = Segment(start, end, u);
    }
    result[i] = value;
  }
}

}  // namespace lifted

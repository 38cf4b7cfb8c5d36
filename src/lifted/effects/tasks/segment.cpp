// The look ahead of a launched task: one segment swept along its flight from a little behind it.
#include "lifted/collision/queries/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/kit/hardware.h"
#include "lifted/kit/vu0.h"
#include "lifted/records/collision.h"
#include "lifted/records/task.h"

namespace lifted {

i32 CastTaskSegment::Body(Ptr<TaskRecord> task, Ptr<F32> distance, F32 length, F32 back_off) {
  if (!task) return 0;
  Local<Vec4> start;
  const F32 back = -back_off;
  // A VU0 multiply by the broadcast factor, then a VU0 addition, each of x, y and z; w stays the
  // direction's.
  using namespace vu0;
  Load(vf16, &task->direction);
  Load(vf17, &task->position);
  MoveIn(vf31, back);
  vf16.xyz = vf16 * vf31.x;
  vf16.xyz = vf17 + vf16;
  Store(start, vf16);
  const i32 kind =
      SweepSegmentSkippingMountedObjects(start, &task->direction, &task->impact_position, length);
  task->segment_hit_kind = static_cast<u8>(kind);
  const Ptr<SegmentSweepWork> work = SweepWork();
  const u8 hit = *Ptr<i32>(&work->hit).As<u8>();
  task->segment_hit = hit;
  if (hit == 0) {
    RunningContext().SetWord(reg::v1, 0);
    return 0;
  }
  const F32 found = work->distance;
  *distance = found;
  task->collision_active = 1;
  const u16 reference = work->hit_code;
  task->hit_object_ref = reference;
  RunningContext().SetWord(reg::v1, reference);
  RunningContext().fpr[0] = found.bits;
  return 1;
}

}  // namespace lifted

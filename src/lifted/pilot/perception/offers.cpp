// A task offered to a pilot becomes the one it tracks when it tracks none, or when the offered
// one is another task no farther away.
#include "lifted/pilot/perception/routines.h"
#include "lifted/records/task.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

F32 Length(Ptr<Vec4> v) { return Sqrt(v->y * v->y + v->x * v->x + v->z * v->z); }

}  // namespace

void OfferPilotTarget::Body(i32 pilot, i32, Ptr<TaskRecord> task) {
  if (!task) return;
  const Ptr<AiPilotRecord> p = &AiPilotRecords[pilot];
  const Ptr<MachineRecord> machine = p->machine;
  const Ptr<TaskRecord> tracked = p->tracked;
  CurrentPilot = p;
  CurrentPilotMachine = machine;
  if (tracked) {
    // A task of the same stamp is taken for the same one.
    if (tracked->spawn_frame == task->spawn_frame) return;
    Local<Vec4> offset;
    VectorSubtract(offset, tracked->position, machine->position);
    const F32 tracked_distance = Length(offset);
    VectorSubtract(offset, task->position, CurrentPilotMachine->position);
    if (Length(offset) > tracked_distance) return;
  }
  const Ptr<AiPilotRecord> r = CurrentPilot;
  r->tracked = task;
  r->tracked_stamp = task->spawn_frame.Load();
}

}  // namespace lifted

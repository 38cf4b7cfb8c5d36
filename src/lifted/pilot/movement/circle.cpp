// Circling the object offered to the pilot, on one side until it first comes within range, then
// on the other.
#include "lifted/library/math/routines.h"
#include "lifted/machine/stats/routines.h"
#include "lifted/pilot/movement/routines.h"
#include "lifted/records/task.h"

namespace lifted {
namespace {

constexpr u64 kSkipDefaultStep = 0x2;
constexpr u8 kFirstFrame = 0;
constexpr u8 kApproaching = 1;
constexpr u8 kSideChanged = 2;
constexpr u16 kStateWithdrawing = 8;
constexpr u8 kMovementClassOne = 1;
constexpr u32 kCircleMode = 2;

void SetWeights(Ptr<PilotBehaviourEntry> entry, F32 a, F32 b, F32 c) {
  entry->traits[0] = a;
  entry->traits[1] = b;
  entry->traits[2] = c;
}

}  // namespace

void CircleObjectAction::Body(Ptr<PilotBehaviourEntry> entry, Ptr<CircleWork> work) {
  // Losing the object resets the phase, so the next one offered goes through the first frame again
  // and gets its own side.
  const Ptr<TaskRecord> object = CurrentPilot->tracked;
  if (!object) {
    work->object = Ptr<TaskRecord>();
    entry->run_phase = kFirstFrame;
    return;
  }
  CurrentPilot->frame_flags |= kSkipDefaultStep;
  work->object = object;
  const Ptr<MachineRecord> m = CurrentPilotMachine;
  const F32 dx = m->position->x - object->position->x;
  const F32 dz = m->position->z - object->position->z;
  const F32 dy = m->position->y - object->position->y;
  const F32 bearing = FloatArcTangent2(dx, dz);
  const F32 line = WrapAngle(bearing, CircleHeadingOffset);
  SteerTowardHeading(CircleHeadingOffset + line);
  const F32 squared = (dx * dx + dy * dy) + dz * dz;
  // Tested before the first-frame block, so the frame that picks a side cannot also swap it: an
  // object already in range at the start is swapped on the next frame at the earliest. Phase 2
  // then prevents a second swap until the object is lost.
  if (entry->run_phase == kApproaching && CircleRange * CircleRange > squared) {
    work->side = work->side ^ 1u;
    entry->run_phase = kSideChanged;
  }
  if (entry->run_phase == kFirstFrame) {
    entry->run_phase = kApproaching;
    const F32 relative = WrapAngle(object->rotation->y, -line);
    work->side = relative < 0.0f ? 0u : 1u;
  }
  // Reads the phase after both updates, so a swap brings the other offset on the same frame.
  const F32 offset =
      entry->run_phase == kApproaching ? CircleApproachSideOffset.Load() : CircleSideOffset.Load();
  MoveTowardHeading(work->side != 0 ? line + offset : line - offset);
  const Ptr<MachineRecord> own = CurrentPilotMachine;
  // The fourth weight is not written here and keeps the entry's value, though ChooseMovementMode
  // reads it too. For class 1 that routine zeroes the second weight, so the 0.75 has no effect
  // there.
  if (own->state != kStateWithdrawing && own->spec->movement_class != kMovementClassOne) {
    SetWeights(entry, 0.25f, 0.75f, 0.0f);
  } else if (squared >= CircleRange * CircleRange) {
    SetWeights(entry, 0.25f, 0.25f, 0.5f);
  } else {
    SetWeights(entry, 0.25f, 0.75f, 0.125f);
  }
  ChooseMovementMode(entry, kCircleMode);
}

}  // namespace lifted

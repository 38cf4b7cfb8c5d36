// While the target is in one of two states and the machines face each other, the pilot presses
// L3 when there is room ahead and the point ahead lies well inside the mission's area.
#include "lifted/library/math/routines.h"
#include "lifted/pilot/behaviour/routines.h"
#include "lifted/pilot/movement/routines.h"
#include "lifted/pilot/steps/chance.h"
#include "lifted/records/mission.h"

namespace lifted {
namespace {
constexpr u16 kTargetStateA = 11;
constexpr u16 kTargetStateB = 13;
constexpr F32 kReach = 50.0f;  // of the probe, of the point ahead, and inside the area
}  // namespace

void PressWhenRoomAhead::Body() {
  const u16 state = CurrentPilotTarget->state;
  if (state != kTargetStateB && state != kTargetStateA) return;
  if (!SizeBelow(CurrentPilot->target_bearing, FacingLimit)) return;
  if (!SizeBelow(CurrentPilot->own_bearing, FacingLimit)) return;
  if (!(ProbeFreeDistanceRelative(RoomProbeOffset) > kReach)) return;
  const Ptr<MachineRecord> m = CurrentPilotMachine;
  Local<Vec4> ahead;
  ahead->x = m->position->x + kReach * FloatSine(m->rotation->y);
  ahead->y = m->position->y.Load();
  ahead->w = 1.0f;
  ahead->z = m->position->z + kReach * FloatCosine(m->rotation->y);
  if (BoxOutcodeXZ(ahead, &CurrentMission->area_boxes[0], -kReach) == 0) {
    CurrentPilot->pad |= kButtonL3;
  }
}

}  // namespace lifted

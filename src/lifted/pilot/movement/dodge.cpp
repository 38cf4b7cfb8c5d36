// Getting out of the way of a threat that comes at the machine: decided once for each threat by
// the pilot's dodge chance, and carried out only while the threat is aimed at the machine.
#include "lifted/pilot/movement/routines.h"
#include "lifted/pilot/perception/routines.h"
#include "lifted/pilot/steps/chance.h"
#include "lifted/records/task.h"

namespace lifted {
namespace {

constexpr F32 kEscapeRoom = 15.0f;  // free along the escape heading, to start a dodge

}  // namespace

void DodgeThreat::Body() {
  Ptr<AiPilotRecord> p = CurrentPilot;
  const Ptr<TaskRecord> threat = p->threat;
  const Ptr<TaskRecord> decided = p->dodged_threat;
  if (!decided || decided != threat) {
    p->dodged_threat = threat;
    if (threat) {
      const u32 drawn = u32(RandomNext()) & 0xFFFF;
      const F64 chance = FloatToDouble(CurrentPilot->dodge_chance);
      const F64 draw = DoubleMultiply(FloatToDouble(ToFloat(i32(drawn))), kOneIn65536);
      const i32 order = DoubleCompare(chance, draw);
      CurrentPilot->dodge_state =
          order >= 0 ? AiPilotRecord::kDodgeDecided : AiPilotRecord::kNoDodge;
    } else {
      p->dodge_state = AiPilotRecord::kNoDodge;
    }
  }
  if (CurrentPilot->dodge_state == AiPilotRecord::kNoDodge) return;

  // Where the threat travels, and the line from it to the machine.
  const Ptr<Vec4> travel = threat->direction;
  const F32 travel_yaw = AngleFromComponents(travel->x, travel->z);
  const F32 travel_length = Sqrt(travel->x * travel->x + travel->z * travel->z);
  const F32 travel_pitch = AngleFromComponents(travel->y, -travel_length);
  const Ptr<MachineRecord> m = CurrentPilotMachine;
  const F32 dx = m->position->x - threat->position->x;
  const F32 dz = m->position->z - threat->position->z;
  const F32 line_yaw = AngleFromComponents(dx, dz);
  const F32 line_length = PlanarLength(dx, dz);
  const F32 line_pitch =
      AngleFromComponents(CurrentPilotMachine->position->y - threat->position->y, -line_length);
  const F32 yaw_off = AngleDifference(line_yaw, travel_yaw);
  const F32 pitch_off = AngleDifference(line_pitch, travel_pitch);
  if (!SizeBelow(yaw_off, DodgeAimLimit)) return;
  if (!SizeBelow(pitch_off, DodgeAimLimit)) return;

  // Away to the side of the line on which the threat passes, corrected once.
  F32 escape;
  if (yaw_off > 0.0f) {
    escape = line_yaw + DodgeSideOffset;
    if (escape > DodgeHeadingTop) escape = escape - DodgeHeadingTopTurn;
  } else {
    escape = line_yaw - DodgeOtherSideOffset;
    if (escape < DodgeHeadingBottom) escape = escape + DodgeHeadingBottomTurn;
  }

  // The way is probed once: blocked, the dodge is given up for this threat.
  if (CurrentPilot->dodge_state == AiPilotRecord::kDodgeDecided) {
    if (ProbeFreeDistance(escape) < kEscapeRoom) {
      CurrentPilot->dodge_state = AiPilotRecord::kNoDodge;
      return;
    }
    CurrentPilot->dodge_state = AiPilotRecord::kDodging;
  }
  MoveTowardHeading(escape);
  p = CurrentPilot;
  if (p->energy_fraction > DodgeBoostEnergy) p->pad |= kButtonCross;
}

}  // namespace lifted

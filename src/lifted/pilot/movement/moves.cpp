// Moving toward a heading or a point with the movement buttons, relative to where the machine
// faces; the machine is not turned.
#include "lifted/pilot/movement/routines.h"
#include "lifted/pilot/perception/routines.h"

namespace lifted {
namespace {

// The movement buttons of each sector, from the lowest relative heading up. The two ends press
// the same.
constexpr u32 kSectorMoves[8] = {
    kButtonDown, kButtonL1 | kButtonDown, kButtonL1, kButtonL1 | kButtonUp,
    kButtonUp,   kButtonR1 | kButtonUp,   kButtonR1, kButtonR1 | kButtonDown,
};
constexpr u32 kBeyondTheSectors = kButtonDown;

constexpr F32 kArrivedSquared = 3.0f;  // squared distance along the ground

}  // namespace

u32 MoveTowardHeading::Body(F32 heading) {
  const F32 relative = AngleDifference(heading, CurrentPilotMachine->rotation->y);
  u32 moves = kBeyondTheSectors;
  for (i32 i = 0; i < 8; ++i) {
    if (relative < MoveSectorBounds[i]) {
      moves = kSectorMoves[i];
      break;
    }
  }
  return CurrentPilot->pad |= moves;
}

void MoveTowardPoint::Body(Ptr<Vec4> point) {
  const Ptr<MachineRecord> machine = CurrentPilotMachine;
  const F32 dx = point->x - machine->position->x;
  const F32 dz = point->z - machine->position->z;
  if (dz * dz + dx * dx < kArrivedSquared) return;
  MoveTowardHeading(AngleFromComponents(dx, dz));
}

}  // namespace lifted

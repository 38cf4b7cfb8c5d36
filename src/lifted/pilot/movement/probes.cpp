// Lengths, wrapped angles and the probe of free room around a pilot's machine.
#include "lifted/collision/queries/routines.h"
#include "lifted/pilot/movement/routines.h"
#include "lifted/pilot/movement/wrap.h"
#include "lifted/render/objects/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

// The square roots here are the FPU's: under the console's float rules it never gives the NaN
// for which the library's routine would be called.
F32 PlanarLength::Body(F32 a, F32 b) { return Sqrt(a * a + b * b); }

F32 AddAnglesWrapped::Body(F32 x, F32 y) {
  return WrapByTurns(x + y, WrapRangeTop, WrapRangeTopTurn, WrapRangeBottom, WrapRangeBottomTurn);
}

F32 ProbeFreeDistance::Body(F32 heading) {
  const Ptr<MachineRecord> machine = CurrentPilotMachine;
  Local<Matrix4> turn;
  Local<Vec4> start;
  Local<Vec4> end;
  Local<Vec4> contact;
  Local<Vec4> reach;
  VectorCopy(start, machine->position);
  start->y = start->y - 0.5f * machine->height;
  Vu0MatrixRotateY(turn, IdentityMatrix, heading);
  MatrixApply(end, turn, ProbeVector);
  VectorAdd(end, end, start);
  if (CastSegment(start, end, contact) != 0) {
    VectorSubtract(reach, contact, start);
    return Sqrt(reach->y * reach->y + reach->x * reach->x + reach->z * reach->z);
  }
  return ProbeClearDistance;
}

F32 ProbeFreeDistanceRelative::Body(F32 relative_heading) {
  return ProbeFreeDistance(AddAnglesWrapped(CurrentPilotMachine->rotation->y, relative_heading));
}

}  // namespace lifted

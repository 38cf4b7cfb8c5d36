// A model's root matrix and its part tree, a matrix turned about X then Y, and the proximity
// gauge of a machine.

#include "lifted/hud/markers/routines.h"
#include "lifted/hud/radar/routines.h"
#include "lifted/machine/movement/routines.h"
#include "lifted/machine/movement/tuning.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/render/animation/routines.h"
#include "lifted/render/objects/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

constexpr u16 kNearEvent = 0x0004;
constexpr u8 kNoProximityTimer = 0x10;

}  // namespace

void UpdateRootNodeMatrix::Body(Ptr<ModelRecord> model) {
  Vu0MatrixRotateZyx(&model->matrix, IdentityMatrix, &model->angles);
  Vu0MatrixTranslate(&model->matrix, &model->matrix, &model->position);
  const Ptr<ModelPart> parts = model->parts;
  Vu0MatrixCopy(&parts->node_matrix, &model->matrix);
  if (model->part_count > 1) UpdateNodeTree(model->parts.Load() + 1, &model->matrix);
}

void MultiplyByRotationXY::Body(Ptr<Matrix4> result, Ptr<Matrix4> matrix, F32 about_x,
                                F32 about_y) {
  const Local<Matrix4> turn;
  Vu0MatrixRotateX(turn, IdentityMatrix, about_x);
  Vu0MatrixRotateY(turn, turn, about_y);
  MatrixMultiply(result, matrix, turn);
}

// The gauge eases toward a target that is higher the nearer something else is, once every
// period. A running proximity timer holds it at zero.
void UpdateProximityGauge::Body(Ptr<MachineRecord> machine) {
  if (machine->countdown > 0) machine->countdown = machine->countdown - 1;
  machine->countdown_expired = machine->countdown == 0 ? 1 : 0;
  if (machine->spec->proximity_flags & kNoProximityTimer) machine->proximity_timer = 0;
  const i16 timer = machine->proximity_timer;
  if (timer > 0) {
    machine->timer_events |= kNearEvent;
    machine->proximity_timer = timer - 1;
  }
  if (machine->proximity_timer != 0) {
    machine->proximity_gauge = 0.0f;
    machine->timer_events |= kNearEvent;
    return;
  }
  if (CurrentMachine->spec->proximity_period == 0) return;
  // The game divides by this machine's own period, which may be 0 when it is not the current
  // machine; such a machine has no gauge to update.
  const u16 period = machine->spec->proximity_period;
  if (period == 0) return;
  if (RemUnsigned(BattleFrameCounter, period) != 0) return;
  const Local<F32[4]> nearest;
  const F32 radius = machine->spec->proximity_radius;
  const Ptr<ObjectRecord> found =
      FindNearestObject(&machine->position, nearest, machine->player, radius);
  F32 target;
  if (found && radius >= nearest[0]) {
    target = radius * NearProximityScale;
  } else {
    target = machine->spec->proximity_rest_value;
  }
  const F32 gauge = machine->proximity_gauge;
  const F32 difference = target - gauge;
  const F32 step = ProximityEasing * difference;
  machine->proximity_gauge = gauge + step;
  CollectRadarBlips(machine->player, machine->proximity_gauge);
}

}  // namespace lifted

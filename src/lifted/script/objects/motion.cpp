// Objects turned or moved by the script over a number of frames, one step each frame.
#include "lifted/mission/objects/routines.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"
#include "lifted/render/objects/routines.h"
#include "lifted/script/objects/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr i8 kMachineObject = 1, kAnimatedObject = 3;
constexpr i32 kStepsDone = 0, kStartX = 7, kStartY = 8, kStartZ = 9;  // state words

// The step into one turn about 0, for the rotation routines.
F32 Wrapped(F32 s) {
  const F32 h = RotationUpperBound;
  const F32 t = s + h;
  const F32 turn = StepWrapTurn;
  const F32 q = ToFloat(Trunc(t / turn));
  return (t - StepWrapTurn * q) - RotationUpperBound;
}

}  // namespace

// A reference that names no object turns nothing, and the count still runs down.
void ScriptCmdRotateObject::Body(Ptr<ScriptCommandSlot> slot) {
  const Ptr<ObjectRecord> object = ResolveObjectRef(slot->Int(0), slot->Int(1));
  Local<Vec4> step;
  step->Set(slot->Float(2), slot->Float(3), slot->Float(4), 1.0f);
  if (object) RotateObject(object, step);
  const i32 left = slot->Int(5) - 1;
  slot->operands[5]->value = u32(left);
  if (left <= 0) slot->Finish();
}

// The step comes from where the object stood at the start, and is added to where it stands now. A
// reference that names no object moves nothing, and the frames still run.
void ScriptCmdMoveObjectTo::Body(Ptr<ScriptCommandSlot> slot) {
  const Ptr<ObjectRecord> object = ResolveObjectRef(slot->Int(0), slot->Int(1));
  if (slot->state[kStepsDone] == 0 && object) {
    slot->state[kStartX] = object->position->x.Load().bits;
    slot->state[kStartY] = object->position->y.Load().bits;
    slot->state[kStartZ] = object->position->z.Load().bits;
  }
  Local<Vec4> step;
  step->Set(slot->Float(2) - slot->StateFloat(kStartX), slot->Float(3) - slot->StateFloat(kStartY),
            slot->Float(4) - slot->StateFloat(kStartZ), 1.0f);
  slot->state[kStepsDone] += 1;
  const F32 r = 1.0f / ToFloat(slot->Int(5));
  VectorScale(step, step, r);
  if (object) {
    VectorAdd(&object->position, &object->position, step);
    const i8 kind = object->kind;
    if (kind == kAnimatedObject) {
      AnimateAllParts(object);
    } else if (kind == kMachineObject) {
      const Ptr<ObjectDrawRecord> model = object->draw_record;
      model->position->x += step->x;
      model->position->y += step->y;
      model->position->z += step->z;
      object->lowest_y += step->y;
      object->highest_y += step->y;
      MakeScaleRotationMatrix(object, &object->position, &object->angles, &object->scale);
      for (i32 i = 0; i < object->part_count; ++i) {
        const Ptr<ModelPart> part = object->parts.Load() + i;
        BuildNodeLocalMatrix(object, part, &part->node_matrix);
        MatrixMultiply(&part->node_matrix, &object->matrix, &part->node_matrix);
      }
      AnimateAllParts(object);
    }
  }
  if (i32(slot->state[kStepsDone].Load()) >= slot->Int(5)) slot->Finish();
}

// The same step every frame, from the angles at the start. A machine object's model swings about
// it by the step, and its own and its parts' matrices are built again. A reference that names no
// object turns nothing, and a machine object without a model keeps its model where it is; the
// frames still run.
void ScriptCmdRotateObjectTo::Body(Ptr<ScriptCommandSlot> slot) {
  const Ptr<ObjectRecord> object = ResolveObjectRef(slot->Int(0), slot->Int(1));
  if (slot->state[kStepsDone] == 0 && object) {
    slot->state[kStartX] = object->angles->x.Load().bits;
    slot->state[kStartY] = object->angles->y.Load().bits;
    slot->state[kStartZ] = object->angles->z.Load().bits;
  }
  Local<Vec4> step;
  step->Set(slot->Float(2) * ScriptAngleFactor - slot->StateFloat(kStartX),
            slot->Float(3) * ScriptAngleFactor - slot->StateFloat(kStartY),
            slot->Float(4) * ScriptAngleFactor - slot->StateFloat(kStartZ), 1.0f);
  const F32 inverse = 1.0f / ToFloat(slot->Int(5));
  slot->state[kStepsDone] += 1;
  VectorScale(step, step, inverse);
  if (object) {
    object->angles->x += step->x;
    object->angles->y += step->y;
    object->angles->z += step->z;
    if (object->angles->x > RotationUpperBound) object->angles->x -= AngleXOverflowTurn;
    if (object->angles->x < RotationLowerBound) object->angles->x += AngleXUnderflowTurn;
    if (object->angles->y > RotationUpperBound) object->angles->y -= AngleYOverflowTurn;
    if (object->angles->y < RotationLowerBound) object->angles->y += AngleYUnderflowTurn;

    const i8 kind = object->kind;
    if (kind == kAnimatedObject) {
      AnimateAllParts(object);
    } else if (kind == kMachineObject) {
      if (object->draw_record) {
        Local<Vec4> offset;
        VectorSubtract(offset, &object->draw_record.Load()->position, &object->position);
        offset->w = 1.0f;
        Local<Matrix4> turn;
        Vu0MatrixRotateX(turn, &IdentityMatrix, Wrapped(step->x));
        Vu0MatrixRotateY(turn, turn, Wrapped(step->y));
        Vu0MatrixRotateZ(turn, turn, Wrapped(step->z));
        MatrixApply(offset, turn, offset);
        const Ptr<ObjectDrawRecord> model = object->draw_record;
        model->position->x = object->position->x + offset->x;
        model->position->y = object->position->y + offset->y;
        model->position->z = object->position->z + offset->z;
      }
      MakeScaleRotationMatrix(object, &object->position, &object->angles, &object->scale);
      // The part's address is read again for its product.
      for (i32 i = 0; i < object->part_count; ++i) {
        const Ptr<ModelPart> part = object->parts.Load() + i;
        BuildNodeLocalMatrix(object, part, &part->node_matrix);
        const Ptr<ModelPart> again = object->parts.Load() + i;
        MatrixMultiply(&again->node_matrix, &object->matrix, &again->node_matrix);
      }
      AnimateAllParts(object);
    }
  }
  if (i32(slot->state[kStepsDone].Load()) >= slot->Int(5)) slot->Finish();
}

}  // namespace lifted

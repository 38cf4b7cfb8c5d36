// Moving and turning objects, and rebuilding their matrices and those of their parts.
#include "lifted/records/mission.h"
#include "lifted/render/objects/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

// The bounds and the period of an object's angles; (upper, period) is also the step's wrap.
GLOBAL(0x4D6D5C, ObjectStepWrap, AngleWrap);
GLOBAL(0x4D6D64, ObjectAngleLower, F32);

// Objects of these kinds carry a record whose position goes with theirs.
bool CarriesRecord(Ptr<ObjectRecord> object) {
  const i8 kind = object->kind;
  return kind == 1 || kind == 2;
}

void MoveCarried(Ptr<ObjectRecord> object, Ptr<Vec4> step) {
  const Ptr<ObjectDrawRecord> carried = object->draw_record;
  carried->position->x += step->x;
  carried->position->y += step->y;
  carried->position->z += step->z;
  object->lowest_y += step->y;
  object->highest_y += step->y;
}

// One period at most each way.
void NormaliseAngle(Ptr<F32> angle, F32 upper, F32 period) {
  if (upper < *angle) *angle = *angle - period;
  if (*angle < ObjectAngleLower) *angle = *angle + period;
}

}  // namespace

i32 UpdateObjectMatrices::Body(Ptr<ObjectRecord> object) {
  MakeScaleRotationMatrix(object, object->position, object->angles, object->scale);
  const u16 flags = object->model_flags;
  if ((flags & ModelRecord::kAnimated) == 0) {
    for (i32 i = 0; i < object->part_count; ++i) {
      LoopHead();
      const Ptr<ModelPart> part = &object->parts[i];
      BuildNodeLocalMatrix(object, part, part->node_matrix);
      MatrixMultiply(part->node_matrix, object->matrix, part->node_matrix);
    }
    return 0;
  }
  for (i32 i = 0; i < object->part_count; ++i) {
    LoopHead();
    const Ptr<ModelPart> part = &object->parts[i];
    BuildNodeLocalMatrix(object, part, part->node_matrix);
  }
  for (i32 i = 0; i < object->part_count; ++i) {
    LoopHead();
    MatrixMultiply4x4(&object->parts[i]);
  }
  for (i32 i = 0; i < object->part_count; ++i) {
    LoopHead();
    const Ptr<ModelPart> part = &object->parts[i];
    MatrixMultiply(part->node_matrix, object->matrix, part->node_matrix);
  }
  return 0;
}

i32 MoveObject::Body(Ptr<ObjectRecord> object, Ptr<Vec4> displacement) {
  VectorAdd(object->position, object->position, displacement);
  if (CarriesRecord(object)) MoveCarried(object, displacement);
  return UpdateObjectMatrices(object);
}

// The step is turned, and scaled, by the object's matrix as it was before the move.
i32 MoveObjectLocal::Body(Ptr<ObjectRecord> object, Ptr<Vec4> displacement) {
  Local<Vec4> step;
  RotateVector(step, object->matrix, displacement);
  VectorAdd(object->position, object->position, step);
  if (CarriesRecord(object)) MoveCarried(object, step);
  return UpdateObjectMatrices(object);
}

// A carried record turns about the object's position by the same step.
i32 RotateObject::Body(Ptr<ObjectRecord> object, Ptr<Vec4> step) {
  const F32 upper = ObjectStepWrap->h, period = ObjectStepWrap->p;
  object->angles->x += step->x;
  object->angles->y += step->y;
  object->angles->z += step->z;
  Local<Vec4> offset;
  Local<Matrix4> turn;
  VectorSubtract(offset, object->draw_record->position, object->position);
  offset->w = 1.0f;
  Vu0MatrixRotateX(turn, IdentityMatrix, ObjectStepWrap->Apply(step->x));
  Vu0MatrixRotateY(turn, turn, ObjectStepWrap->Apply(step->y));
  Vu0MatrixRotateZ(turn, turn, ObjectStepWrap->Apply(step->z));
  MatrixApply(offset, turn, offset);
  if (CarriesRecord(object)) {
    const Ptr<ObjectDrawRecord> carried = object->draw_record;
    carried->position->x = object->position->x + offset->x;
    carried->position->y = object->position->y + offset->y;
    carried->position->z = object->position->z + offset->z;
  }
  for (i32 c = 0; c < 3; ++c) NormaliseAngle(&object->angles->lanes[c], upper, period);
  return UpdateObjectMatrices(object);
}

}  // namespace lifted

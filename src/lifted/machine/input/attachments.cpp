// Where the machine is against the mission's boxes, and the models that hang on it: their
// animations and the matrices of their attachment slots.
#include "lifted/machine/input/records.h"
#include "lifted/machine/input/routines.h"
#include "lifted/records/machine.h"
#include "lifted/records/mission.h"
#include "lifted/render/animation/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr i32 kBodyModelSlot = 4;

// A model without a first node has no tree to update.
void UpdateModelTree(Ptr<ObjectRecord> model, Ptr<Matrix4> parent) {
  const Ptr<ModelPart> root = model->parts;
  if (root) UpdateNodeTree(root, parent);
}

}  // namespace

i32 ClassifyAreaPosition::Body(Ptr<Vec4> point) {
  if (PointInBox(point, &CurrentMission->area_boxes[0]) != 0) return 0;
  return PointInBox(point, &CurrentMission->area_boxes[1]) != 0 ? 1 : 2;
}

i32 PointInBox::Body(Ptr<Vec4> point, Ptr<AreaBox> box) {
  if (box->lower->x > point->x || point->x > box->upper->x) return 0;
  if (box->lower->y > point->y || point->y > box->upper->y) return 0;
  if (box->lower->z > point->z) return 0;
  return point->z <= box->upper->z ? 1 : 0;
}

void AnimateBodyModel::Body(Ptr<MachineRecord> machine, Ptr<void> animation) {
  const Ptr<ObjectRecord> model = machine->attached_objects[kBodyModelSlot];
  if (model && animation) EvaluateAnimationAllParts(model);
}

i32 AnimateArmModel::Body(Ptr<ObjectRecord> model, Ptr<ArmAnimation> animation) {
  if (!animation || animation->runs != 1) return 1;
  EvaluateAnimationAllParts(model);
  return 0;  // The evaluation has no result; nobody reads this one.
}

void UpdateAttachmentMatrix::Body(Ptr<MachineRecord> machine, i32 slot) {
  const Ptr<ObjectRecord> model = machine->attached_objects[slot];
  if (!model) return;
  const Ptr<PoseElement> record = &machine->pose_elements[slot];
  MatrixMultiply(record->frame, record->node_matrix, model->matrix);
  UpdateModelTree(model, record->frame);
}

// The model takes the parent's x axis and turns its z axis toward the frame model's heading, kept
// square to x.
void AlignAttachmentMatrix::Body(Ptr<MachineRecord> machine, i32 slot) {
  const Ptr<ObjectRecord> model = machine->attached_objects[slot];
  if (!model) return;
  const Ptr<PoseElement> record = &machine->pose_elements[slot];
  const Ptr<Matrix4> matrix = model->matrix;
  const Ptr<Vec4> x_axis = matrix->rows[0], y_axis = matrix->rows[1], z_axis = matrix->rows[2];
  VectorNormalize(x_axis, record->node_matrix.As<Vec4>());
  const Ptr<Vec4> forward = machine->frame_model->frame->rows[2];
  Local<Vec4[2]> work;
  const Ptr<Vec4> heading = work, along = work + 1;
  heading->Set(forward->x, 0.0f, forward->z, 0.0f);
  const F32 k = (x_axis->x * heading->x + x_axis->y * 0.0f) + x_axis->z * heading->z;
  VectorScale(along, x_axis, k);
  VectorSubtract(z_axis, heading, along);
  VectorNormalize(z_axis, z_axis);
  VectorCross(y_axis, z_axis, x_axis);
  MatrixMultiply(matrix, matrix, AttachmentCorrection);
  MatrixApply(matrix->translation, record->node_matrix, record->frame->translation);
  UpdateModelTree(model, matrix);
}

}  // namespace lifted

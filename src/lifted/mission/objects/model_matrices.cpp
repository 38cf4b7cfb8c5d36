// The world matrices of objects built from their position, angles and scale, of objects that ride
// on a carrier or follow an attachment frame, and moves of an object along its own axes.
#include "lifted/kit/hardware.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/entity.h"
#include "lifted/render/animation/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

// An angle brought into one turn: a sum with the offset below 0 ends one period lower.
F32 ReduceAngle(F32 angle, F32 offset, F32 period) {
  const F32 shifted = angle + offset;
  const F32 turns = ToFloat(Trunc(shifted / period));
  return (shifted - period * turns) - offset;
}

// The scale goes on the diagonal of the scratch matrix.
void ScaleDiagonal(Ptr<Matrix4> scratch, Ptr<Vec4> scale) {
  scratch->rows[0]->x = scratch->rows[0]->x * scale->x;
  scratch->rows[1]->y = scratch->rows[1]->y * scale->y;
  scratch->rows[2]->z = scratch->rows[2]->z * scale->z;
}

// A carried object is placed by its position on the carrier, then carried, and its position
// becomes where it is in the world. Both node updates begin with these same steps.
void BuildOwnOrCarriedMatrix(Ptr<ObjectRecord> object, Ptr<EntityRecord> link) {
  if (link->heading_source) {
    BuildModelMatrix(object, link->reference_point, object->angles, object->scale);
    const Ptr<ObjectRecord> carrier = link->heading_source.Load().As<ObjectRecord>();
    MatrixMultiply(object->matrix, carrier->matrix, object->matrix);
    VectorCopy(object->position, object->matrix->rows[3]);
  } else {
    BuildModelMatrix(object, object->position, object->angles, object->scale);
  }
}

// Part 0 takes the world matrix; the parts below it follow it.
void HandMatrixToRoot(Ptr<ObjectRecord> object) {
  Vu0MatrixCopy(object->parts.Load()->node_matrix, object->matrix);
}

void UpdatePartTree(Ptr<ObjectRecord> object) {
  HandMatrixToRoot(object);
  if (object->part_count >= 2) UpdateNodeTree(object->parts.Load() + 1, object->matrix);
}

}  // namespace

// The scratch matrix at the start of the scratchpad is left as built.
void BuildModelMatrix::Body(Ptr<ObjectRecord> object, Ptr<Vec4> translation, Ptr<Vec4> angles,
                            Ptr<Vec4> scale) {
  const Ptr<Matrix4> scratch = hw::Scratchpad.As<Matrix4>();
  Ptr<Vec4> offset = translation;
  if ((object->placement_flags & ObjectRecord::kFacesCamera) == 0) {
    const F32 shift = ModelAngleOffset;
    Vu0MatrixCopy(scratch, ScaleStartMatrix);
    const F32 period = ModelAnglePeriod;
    ScaleDiagonal(scratch, scale);
    Vu0MatrixRotateZ(scratch, scratch, ReduceAngle(angles->z, shift, period));
    Vu0MatrixRotateX(scratch, scratch, ReduceAngle(angles->x, shift, period));
    Vu0MatrixRotateY(scratch, scratch, ReduceAngle(angles->y, shift, period));
  } else {
    // Only the object's own roll is kept; the camera gives the rest, at the object's position.
    Vu0MatrixCopy(scratch, ScaleStartMatrix);
    const F32 shift = FacingAngleOffset;
    const F32 period = FacingAnglePeriod;
    ScaleDiagonal(scratch, scale);
    Vu0MatrixRotateZ(scratch, scratch, ReduceAngle(object->angles->z, shift, period));
    MatrixMultiply(scratch, InverseCameraRotation, scratch);
    offset = object->position;
  }
  Vu0MatrixTranslate(object->matrix, scratch, offset);
}

void UpdateChildNodeMatrix::Body(Ptr<ObjectRecord> object) {
  const Ptr<EntityRecord> link = object->entity;
  if (!link) return;
  BuildOwnOrCarriedMatrix(object, link);
  UpdatePartTree(object);
}

// As UpdateChildNodeMatrix, with each part below the root put under the object's matrix alone.
i32 UpdateChildNodeMatrixFlat::Body(Ptr<ObjectRecord> object) {
  const Ptr<EntityRecord> link = object->entity;
  if (!link) return 0;
  BuildOwnOrCarriedMatrix(object, link);
  HandMatrixToRoot(object);
  for (i32 i = 1; i < object->part_count; ++i) {
    LoopHead();
    UpdateNodeMatrix(object->parts.Load() + i, object->matrix);
  }
  return 0;
}

// The object's own matrix is carried by the frame, and the frame by its carrier. The carrier and
// its owner are taken as they are: an attached object always has both.
void UpdateAttachedModelMatrix::Body(Ptr<ObjectRecord> object) {
  const Ptr<EntityRecord> link = object->entity;
  if (!link) return;
  const Ptr<AttachmentFrame> frame = link->attach_matrix.Load().As<AttachmentFrame>();
  if (!frame) return;
  if (!frame->carrier_matrix) return;
  BuildModelMatrix(object, object->position, object->angles, object->scale);
  Local<Matrix4> carried;
  MatrixMultiply(carried, frame->carrier_matrix, frame->frame);
  MatrixMultiply(object->matrix, carried, object->matrix);
  UpdatePartTree(object);
  const Ptr<ObjectRecord> carrier = link->heading_source.Load().As<ObjectRecord>();
  const Ptr<ObjectRecord> owner = carrier->ground;
  const u8 value = owner->info.Load()->unk3C;
  object->info.Load()->unk3C = value;
  const u16 hidden = owner->flags & ObjectRecord::kHiddenByArea;
  object->flags = (object->flags & ~ObjectRecord::kHiddenByArea) | hidden;
}

// The frame's own matrix is the object's, and its translation the object's position.
void CopyAttachFrameToModel::Body(Ptr<ObjectRecord> object) {
  if (!object) return;
  const Ptr<EntityRecord> link = object->entity;
  const Ptr<AttachmentFrame> frame = link->attach_matrix.Load().As<AttachmentFrame>();
  if (!frame) return;
  Vu0MatrixCopy(object->matrix, frame->frame);
  MoveQuad(object->position, object->matrix->rows[3]);
  UpdatePartTree(object);
}

// The step is taken in the object's axes with x and z turned round. The matrix is rebuilt before
// the move, so it shows the move only at the next rebuild.
void MoveModelAlongOwnAxes::Body(Ptr<ObjectRecord> object, Ptr<Vec4> step) {
  Local<Vec4> local;
  Local<Vec4> world;
  local->Set(-step->x, step->y, -step->z, step->w);
  UpdateChildNodeMatrix(object);
  MatrixApply(world, object->matrix, local);
  VectorAdd(object->position, object->position, world);
}

void MoveModelAlongOwnZ::Body(Ptr<ObjectRecord> object, F32 distance) {
  Local<Vec4> step;
  step->Set(0.0f, 0.0f, distance, 0.0f);
  MoveModelAlongOwnAxes(object, step);
}

void MoveModelAlongOwnXZ::Body(Ptr<ObjectRecord> object, F32 sideways, F32 distance) {
  Local<Vec4> step;
  step->Set(sideways, 0.0f, distance, 0.0f);
  MoveModelAlongOwnAxes(object, step);
}

}  // namespace lifted

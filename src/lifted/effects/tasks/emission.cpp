// A child left behind by an emitting task: a copy of how the parent looks at this moment, its
// world matrix frozen into the child's own, tinted and fading to nothing.
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/records/task.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr u8 kChildType = 0x2F;
constexpr u8 kAlphaTinted = 0x44;  // draw mode whose children fade their alpha only
constexpr u16 kExtraFrames = 2;

// Builds the child's own matrix where the attach mode asks for one; returns whether it did.
bool FreezeMatrix(Ptr<TaskRecord> child, Ptr<Matrix4> target) {
  const u8 mode = child->attach_mode;
  const Ptr<Matrix4> own = &child->own_matrix;
  if (mode & TaskRecord::kAttached) {
    Vu0MatrixCopy(own, target);
  } else if (mode & TaskRecord::kAxisMode) {
    BuildCameraFacingObjectMatrix(own, child);
  } else if (mode & TaskRecord::kRelativeToTarget) {
    if (mode & TaskRecord::kFacesCamera) return false;
    BuildObjectMatrix(own, child);
    MatrixMultiply(own, target, own);
  } else if (mode & TaskRecord::kOriented) {
    if (mode & TaskRecord::kZyxOrder) {
      BuildObjectMatrixZYX(own, child);
    } else {
      BuildObjectMatrix(own, child);
    }
  } else {
    return false;
  }
  return true;
}

}  // namespace

Ptr<TaskRecord> EmitChildTask::Body(Ptr<TaskRecord> parent, i32 fade_frames, F32 tint) {
  if (!parent) return nullptr;
  const Ptr<TaskRecord> child = AllocTask();
  if (!child) return child;
  child->spawn_flags = TaskRecord::kFirstFrame | TaskRecord::kFullSpawn;
  const Ptr<Matrix4> target = parent->attach_target;
  child->kind_bytes = parent->kind_bytes;
  child->model = parent->model;
  child->kind_param = parent->kind_param;
  child->kind_flags = static_cast<u8>(parent->kind_flags & ~TaskRecord::kHasDrawRoutine);
  child->attach_target = target;
  MoveQuad(&child->position, &parent->position);
  MoveQuad(&child->rotation, &parent->rotation);
  MoveQuad(&child->scale, &parent->scale);
  if (FreezeMatrix(child, target)) {
    child->attach_target = &child->own_matrix;
    child->attach_mode = TaskRecord::kAttached;
  }

  VectorCopy(&child->colour, &parent->colour);
  const F32 step = 1.0f / ToFloat(fade_frames);
  child->lifetime = static_cast<u16>(fade_frames + kExtraFrames);
  const Ptr<Vec4> colour = &child->colour;
  if (child->draw_mode == kAlphaTinted) {
    colour->w = colour->w * tint;
  } else {
    colour->x = colour->x * tint;
    colour->y = colour->y * tint;
    colour->z = colour->z * tint;
  }
  child->type = kChildType;
  // Fading by the reciprocal, not by a division: n steps take each component to 0 up to rounding.
  const Ptr<Vec4> fade = &child->velocity;
  fade->x = -colour->x * step;
  fade->y = -colour->y * step;
  fade->z = -colour->z * step;
  fade->w = -colour->w * step;
  InitTaskByType(child);
  return child;
}

}  // namespace lifted

// The screen matrix of each scene entry, built as its orientation mode says. The screen matrix's
// slot is the builders' work matrix until it takes the product with the world-to-screen matrix.
#include "lifted/effects/pool/routines.h"
#include "lifted/records/camera.h"
#include "lifted/render/entries/routines.h"
#include "lifted/render/objects/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

enum Order { kZxy, kZyx };

// The scale on the identity's diagonal, then the rotations about Z and, in `order`, about X and Y.
// The angle about X turns the other way.
void Orient(Ptr<TaskRecord> task, Ptr<Matrix4> work, Ptr<AngleWrap> wrap, Order order) {
  Vu0MatrixCopy(work, IdentityMatrix);
  work->rows[0]->x = task->scale->x;
  work->rows[1]->y = task->scale->y;
  work->rows[2]->z = task->scale->z;
  Vu0MatrixRotateZ(work, work, wrap->Apply(task->rotation->z));
  const auto about_x = [&] { Vu0MatrixRotateX(work, work, wrap->Apply(-task->rotation->x)); };
  const auto about_y = [&] { Vu0MatrixRotateY(work, work, wrap->Apply(task->rotation->y)); };
  if (order == kZxy) {
    about_x(), about_y();
  } else {
    about_y(), about_x();
  }
}

// The model matrix goes to the task's model; the screen matrix is shifted by the task's depth.
void Finish(Ptr<TaskRecord> task, Ptr<Matrix4> screen) {
  MatrixMultiply(screen, CameraMatrixOfFrame, task->model->matrix);
  screen->translation->z = screen->translation->z + task->depth_offset;
}

void PlaceAndFinish(Ptr<TaskRecord> task, Ptr<Matrix4> screen) {
  Vu0MatrixTranslate(task->model->matrix, screen, task->position);
  Finish(task, screen);
}

}  // namespace

void BuildTaskMatrixZXY::Body(Ptr<TaskRecord> task, Ptr<Matrix4> screen) {
  Orient(task, screen, TaskZxyAngleWrap, kZxy);
  PlaceAndFinish(task, screen);
}

void BuildTaskMatrixZYX::Body(Ptr<TaskRecord> task, Ptr<Matrix4> screen) {
  Orient(task, screen, TaskZyxAngleWrap, kZyx);
  PlaceAndFinish(task, screen);
}

// The task's own placement is taken within the attached matrix, which carries it into the world.
void BuildAttachedTaskMatrix::Body(Ptr<TaskRecord> task, Ptr<Matrix4> screen) {
  Orient(task, screen, AttachedTaskAngleWrap, kZxy);
  Vu0MatrixTranslate(task->model->matrix, screen, task->position);
  MatrixMultiply(task->model->matrix, task->attach_target, task->model->matrix);
  Finish(task, screen);
}

// A flat shape that faces the camera, turned within the screen's plane. The Z scale stays the
// identity's.
void BuildTaskBillboardMatrix::Body(Ptr<TaskRecord> task, Ptr<Matrix4> screen) {
  Vu0MatrixCopy(screen, IdentityMatrix);
  screen->rows[0]->x = task->scale->x;
  screen->rows[1]->y = task->scale->y;
  Vu0MatrixRotateZ(screen, screen, TaskBillboardAngleWrap->Apply(task->rotation->z));
  MatrixMultiply(screen, InverseCameraRotation, screen);
  PlaceAndFinish(task, screen);
}

// The first mode bit that is set decides, in this order.
void UpdateSceneEntryMatrices::Body() {
  if (activeTaskCount < 1) return;
  for (i32 i = 0;; ++i) {
    if (i != 0) LoopHead();
    const Ptr<TaskRecord> task = activeTaskList[i];
    const Ptr<Matrix4> screen = SceneEntryMatrices[i];
    const u8 mode = task->attach_mode;
    if (mode & TaskRecord::kAttached) {
      MatrixMultiply(screen, CameraMatrixOfFrame, task->attach_target);
    } else if (mode & TaskRecord::kAxisMode) {
      BuildCameraFacingSceneMatrix(task, screen);
    } else if (mode & TaskRecord::kRelativeToTarget) {
      if (mode & TaskRecord::kFacesCamera) {
        BuildAttachedBillboardSceneMatrix(task, screen);
      } else {
        BuildAttachedTaskMatrix(task, screen);
      }
    } else if (mode & TaskRecord::kOriented) {
      if (mode & TaskRecord::kZyxOrder) {
        BuildTaskMatrixZYX(task, screen);
      } else {
        BuildTaskMatrixZXY(task, screen);
      }
    } else {
      BuildTaskBillboardMatrix(task, screen);
    }
    if (i + 1 >= activeTaskCount) return;
  }
}

}  // namespace lifted

// The matrices of a task's own placement: those that freeze a child's placement, the two screen
// matrices of the scene entries that the effect module builds, and the pose of a matrix.
#include "lifted/effects/pool/routines.h"
#include "lifted/kit/vu0.h"
#include "lifted/library/math/routines.h"
#include "lifted/machine/stats/lengths.h"
#include "lifted/records/camera.h"
#include "lifted/records/task.h"
#include "lifted/render/objects/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

enum SumOrder { kXFirst, kYFirst };

// The cross product a × b in VU0, into `product`; its w is a's.
void Cross(Ptr<Vec4> product, Ptr<Vec4> a, Ptr<Vec4> b) {
  using namespace vu0;
  Load(vf4, a);
  Load(vf5, b);
  ACC.xyz = Outer(vf4, vf5);
  vf4.xyz = ACC - Outer(vf5, vf4);
  Store(product, vf4);
}

// One VU0 multiply of x, y and z by the factor in vf31.x, into `row`; w stays `from`'s.
void ScaleRow(Ptr<Vec4> row, Ptr<Vec4> from, F32 factor) {
  using namespace vu0;
  Load(vf16, from);
  MoveIn(vf31, factor);
  vf16.xyz = vf16 * vf31.x;
  Store(row, vf16);
}

// The rest of a camera-facing matrix once `m` holds the task's turn about X, then Y: rows 0 and
// 1 become the side and up axes across the camera axis, each row is scaled, and row 3 is left for
// the caller. The two builders differ only in the order in which the side axis's squares add up.
void FaceCamera(Ptr<Matrix4> m, Ptr<TaskRecord> task, Ptr<Vec4> side, Ptr<Vec4> up,
                SumOrder order) {
  const Ptr<Vec4> axis = &m->rows[2];
  Cross(side, &InverseCameraRotation->rows[2], axis);
  const F32 x = side->x, y = side->y, z = side->z;
  const F32 squares = order == kXFirst ? (x * x + y * y) + z * z : (y * y + x * x) + z * z;
  if (squares == 0.0f) {
    // Along the camera axis there is no side to face: the plain turn, scaled row by row.
    ScaleRow(&m->rows[0], &m->rows[0], task->scale->x);
    ScaleRow(&m->rows[1], &m->rows[1], task->scale->y);
    ScaleRow(&m->rows[2], &m->rows[2], task->scale->z);
    return;
  }
  const F32 reciprocal = 1.0f / SquareRoot(squares);
  side->w = 0.0f;
  side->x = side->x * reciprocal;
  side->y = side->y * reciprocal;
  side->z = side->z * reciprocal;
  Cross(up, axis, side);
  VectorNormalize(up, up);
  up->w = 0.0f;
  // Both axes have a w of 0 by now.
  ScaleRow(&m->rows[0], side, task->scale->x);
  ScaleRow(&m->rows[1], up, task->scale->y);
  ScaleRow(axis, axis, task->scale->z);
}

// The angle x turns the other way; no angle z and no scale take part.
void TurnXThenY(Ptr<Matrix4> m, Ptr<TaskRecord> task, Ptr<AngleWrap> wrap) {
  const F32 about_y = wrap->Apply(task->rotation->y);
  const F32 about_x = wrap->Apply(-task->rotation->x);
  Vu0MatrixCopy(m, &IdentityMatrix);
  Vu0MatrixRotateX(m, m, about_x);
  Vu0MatrixRotateY(m, m, about_y);
}

enum Order { kZxy, kZyx };

// The scale on the identity's diagonal, the turn about Z, then those about X and Y in `order`,
// and last the position.
void PlaceTask(Ptr<Matrix4> m, Ptr<TaskRecord> task, Ptr<AngleWrap> wrap, Order order) {
  Vu0MatrixCopy(m, &IdentityMatrix);
  m->rows[0]->x = task->scale->x;
  m->rows[1]->y = task->scale->y;
  m->rows[2]->z = task->scale->z;
  Vu0MatrixRotateZ(m, m, wrap->Apply(task->rotation->z));
  if (order == kZxy) {
    Vu0MatrixRotateX(m, m, wrap->Apply(-task->rotation->x));
    Vu0MatrixRotateY(m, m, wrap->Apply(task->rotation->y));
  } else {
    Vu0MatrixRotateY(m, m, wrap->Apply(task->rotation->y));
    Vu0MatrixRotateX(m, m, wrap->Apply(-task->rotation->x));
  }
  Vu0MatrixTranslate(m, m, &task->position);
}

// The screen matrix is the world matrix seen by this frame's camera, moved in depth by the
// task's offset; the world matrix keeps no offset.
void ToScreen(Ptr<TaskRecord> task, Ptr<Matrix4> screen) {
  MatrixMultiply(screen, &CameraMatrixOfFrame, &task->model->matrix);
  screen->translation->z = screen->translation->z + task->depth_offset;
}

F32 RowLength(Ptr<Vec4> row) {
  const F32 x = row->x, y = row->y, z = row->z;
  return SquareRoot((x * x + y * y) + z * z);
}

struct CameraFacingFrame : Record {
  SIZE(0x60);
  FIELD(0x00, matrix, Matrix4);
  FIELD(0x40, side, Vec4);
  FIELD(0x50, up, Vec4);
};

struct ObjectFacingFrame : Record {
  SIZE(0x20);
  FIELD(0x00, side, Vec4);
  FIELD(0x10, up, Vec4);
};

}  // namespace

GLOBAL(0x4D8770, SceneFacingAngleWrap, AngleWrap);
GLOBAL(0x4D8778, ChildZxyAngleWrap, AngleWrap);
GLOBAL(0x4D8780, ChildZyxAngleWrap, AngleWrap);
GLOBAL(0x4D8788, ChildFacingAngleWrap, AngleWrap);
GLOBAL(0x4D8790, SceneBillboardAngleWrap, AngleWrap);

void BuildObjectMatrix::Body(Ptr<Matrix4> matrix, Ptr<TaskRecord> task) {
  PlaceTask(matrix, task, &ChildZxyAngleWrap, kZxy);
}

void BuildObjectMatrixZYX::Body(Ptr<Matrix4> matrix, Ptr<TaskRecord> task) {
  PlaceTask(matrix, task, &ChildZyxAngleWrap, kZyx);
}

// A shape laid out along its Z axis turns about it to face the camera.
void BuildCameraFacingObjectMatrix::Body(Ptr<Matrix4> matrix, Ptr<TaskRecord> task) {
  Local<ObjectFacingFrame> frame;
  TurnXThenY(matrix, task, &ChildFacingAngleWrap);
  FaceCamera(matrix, task, &frame->side, &frame->up, kYFirst);
  Vu0MatrixTranslate(matrix, matrix, &task->position);
}

void BuildCameraFacingSceneMatrix::Body(Ptr<TaskRecord> task, Ptr<Matrix4> screen) {
  Local<CameraFacingFrame> frame;
  const Ptr<Matrix4> work = &frame->matrix;
  TurnXThenY(work, task, &SceneFacingAngleWrap);
  FaceCamera(work, task, &frame->side, &frame->up, kXFirst);
  Vu0MatrixTranslate(&task->model->matrix, work, &task->position);
  ToScreen(task, screen);
}

// A flat sprite rolled by the angle z and turned with the camera, at the position carried by
// the matrix the task follows, the position's w taking part.
void BuildAttachedBillboardSceneMatrix::Body(Ptr<TaskRecord> task, Ptr<Matrix4> screen) {
  Local<Vec4> carried;
  Vu0MatrixCopy(screen, &IdentityMatrix);
  screen->rows[0]->x = task->scale->x;
  screen->rows[1]->y = task->scale->y;
  Vu0MatrixRotateZ(screen, screen, SceneBillboardAngleWrap->Apply(task->rotation->z));
  MatrixMultiply(screen, &InverseCameraRotation, screen);
  MatrixApply(carried, task->attach_target, &task->position);
  Vu0MatrixTranslate(&task->model->matrix, screen, carried);
  ToScreen(task, screen);
}

// The angles are those of row 2 as a direction and the roll of row 0; the scale is the rows'
// lengths. The scale's w is left alone.
void DecomposeMatrix::Body(Ptr<Matrix4> matrix, Ptr<Vec4> position, Ptr<Vec4> angles,
                           Ptr<Vec4> scale) {
  const Ptr<Vec4> row0 = &matrix->rows[0], row1 = &matrix->rows[1], row2 = &matrix->rows[2];
  MoveQuad(position, &matrix->rows[3]);
  const F32 r20 = row2->x, r22 = row2->z;
  angles->x = FloatArcTangent2(row2->y, SquareRoot(r20 * r20 + r22 * r22));
  angles->y = FloatArcTangent2(row2->x, row2->z);
  const F32 r02 = row0->z, r00 = row0->x;
  angles->z = FloatArcTangent2(-row0->y, SquareRoot(r02 * r02 + r00 * r00));
  angles->w = 1.0f;
  scale->x = RowLength(row0);
  scale->y = RowLength(row1);
  scale->z = RowLength(row2);
}

}  // namespace lifted

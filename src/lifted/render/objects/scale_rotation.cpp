// Model matrices from a scale, three angles and a position, and the rotation of a vector.
#include "lifted/kit/hardware.h"
#include "lifted/render/objects/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

// The work matrix of the builders, which they leave in the scratchpad.
Ptr<Matrix4> WorkMatrix() { return hw::Scratchpad.As<Matrix4>(); }

// `start` with the scale on its diagonal.
void StartScaled(Ptr<Matrix4> matrix, Ptr<Matrix4> start, Ptr<Vec4> scale) {
  Vu0MatrixCopy(matrix, start);
  matrix->rows[0]->x = scale->x;
  matrix->rows[1]->y = scale->y;
  matrix->rows[2]->z = scale->z;
}

// X first, then Y, then Z, each angle wrapped; `from` may be `to`.
void RotateXyz(Ptr<Matrix4> to, Ptr<Matrix4> from, Ptr<Vec4> angles, Ptr<AngleWrap> wrap) {
  Vu0MatrixRotateX(to, from, wrap->Apply(angles->x));
  Vu0MatrixRotateY(to, to, wrap->Apply(angles->y));
  Vu0MatrixRotateZ(to, to, wrap->Apply(angles->z));
}

}  // namespace

void MakeScaleRotationMatrixNoBillboard::Body(Ptr<ObjectRecord> object, Ptr<Vec4> position,
                                              Ptr<Vec4> angles, Ptr<Vec4> scale) {
  Local<Matrix4> start;
  StartScaled(start, IdentityMatrix, scale);
  RotateXyz(object->matrix, start, angles, UnbilledAngleWrap);
  Vu0MatrixTranslate(object->matrix, object->matrix, position);
}

// A camera-facing object takes its own position and turns only about the viewing axis.
void MakeScaleRotationMatrix::Body(Ptr<ObjectRecord> object, Ptr<Vec4> position, Ptr<Vec4> angles,
                                   Ptr<Vec4> scale) {
  const Ptr<Matrix4> work = WorkMatrix();
  StartScaled(work, ScaleStartMatrix, scale);
  if ((object->placement_flags & ObjectRecord::kFacesCamera) == 0) {
    RotateXyz(work, work, angles, ObjectAngleWrap);
    Vu0MatrixTranslate(object->matrix, work, position);
    return;
  }
  Vu0MatrixRotateZ(work, work, FacingAngleWrap->Apply(object->angles->z));
  MatrixMultiply(work, InverseCameraRotation, work);
  Vu0MatrixTranslate(object->matrix, work, object->position);
}

// Row 3 loses its translation but keeps its w.
void RotateVector::Body(Ptr<Vec4> result, Ptr<Matrix4> matrix, Ptr<Vec4> vector) {
  const Ptr<Matrix4> work = WorkMatrix();
  Vu0MatrixCopy(work, matrix);
  work->translation->z = 0.0f;
  work->translation->x = 0.0f;
  work->translation->y = 0.0f;
  MatrixApply(result, work, vector);
}

}  // namespace lifted

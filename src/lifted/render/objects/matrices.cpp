// The matrices of model parts and objects: a part's local matrix from its pose, an object's own,
// and the object's matrix pair, which comes from the ground it stands on.
#include "lifted/kit/vu0.h"
#include "lifted/records/mission.h"
#include "lifted/render/objects/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

// Rows 0 to 2 lose the object's scale along X, Y and Z; their w and row 3 stay.
void Unscale(Ptr<Matrix4> matrix, Ptr<ObjectRecord> object) {
  Vu0VectorDivide(matrix->rows[0], matrix->rows[0], object->scale->x);
  Vu0VectorDivide(matrix->rows[1], matrix->rows[1], object->scale->y);
  Vu0VectorDivide(matrix->rows[2], matrix->rows[2], object->scale->z);
}

// The pair of the ground's record.
Ptr<Matrix4> GroundPair(Ptr<ObjectRecord> object) {
  return object->ground->draw_record->second_matrices;
}

constexpr F32 kBlendSteps = 12.0f;

// `to`'s four rows: `current` weighted by t and `previous` by 1 - t, all rows loaded first. The
// rows of the result stay in vf10 to vf13, where a drawer finds the second matrix's.
void BlendRows(Ptr<Matrix4> to, Ptr<Matrix4> current, Ptr<Matrix4> previous, F32 t, F32 u) {
  using namespace vu0;
  LoadRows(vf10, current);
  LoadRows(vf14, previous);
  I = t;
  for (u32 row = 0; row < 4; ++row) Vf(10 + row) = Vf(10 + row) * I;
  I = u;
  for (u32 row = 0; row < 4; ++row) Vf(14 + row) = Vf(14 + row) * I;
  for (u32 row = 0; row < 4; ++row) Vf(10 + row) = Vf(10 + row) + Vf(14 + row);
  StoreRows(to, vf10);
}

}  // namespace

// X, then Z, then Y: the angle about Z acts before the one about Y.
void BuildNodeLocalMatrix::Body(Ptr<ModelRecord>, Ptr<ModelPart> part, Ptr<Matrix4> matrix) {
  const Ptr<AngleWrap> wrap = NodeAngleWrap;
  Vu0MatrixRotateX(matrix, IdentityMatrix, wrap->Apply(part->angles->x));
  Vu0MatrixRotateZ(matrix, matrix, wrap->Apply(part->angles->z));
  Vu0MatrixRotateY(matrix, matrix, wrap->Apply(part->angles->y));
  Vu0MatrixTranslate(matrix, matrix, part->translation);
}

// A camera-facing object turns only about the viewing axis and reads no other angle.
void BuildObjectLocalMatrix::Body(Ptr<ObjectRecord> object) {
  const Ptr<Matrix4> matrix = object->matrix;
  if ((object->placement_flags & ObjectRecord::kFacesCamera) != 0) {
    Vu0MatrixRotateZ(matrix, IdentityMatrix, FacingLocalAngleWrap->Apply(object->angles->z));
    MatrixMultiply(matrix, InverseCameraRotation, matrix);
  } else {
    const Ptr<AngleWrap> wrap = ObjectLocalAngleWrap;
    Vu0MatrixRotateX(matrix, IdentityMatrix, wrap->Apply(object->angles->x));
    Vu0MatrixRotateY(matrix, matrix, wrap->Apply(object->angles->y));
    Vu0MatrixRotateZ(matrix, matrix, wrap->Apply(object->angles->z));
  }
  Vu0MatrixTranslate(matrix, matrix, object->position);
}

void CopyObjectMatrixPair::Body(Ptr<ObjectRecord> object, Ptr<Matrix4> first, Ptr<Matrix4> second) {
  Vu0MatrixCopy(first, object->draw_record->matrices);
  Unscale(first, object);
  Vu0MatrixCopy(second, object->draw_record->matrices.Load() + 1);
}

// On ground with a new pair the result goes over from the previous pair in twelve steps. The step
// is not clamped.
void ComputeObjectMatrices::Body(Ptr<ObjectRecord> object, Ptr<Matrix4> first,
                                 Ptr<Matrix4> second) {
  if (!object->previous_matrix_pair) {
    Vu0MatrixCopy(first, GroundPair(object));
    Vu0MatrixCopy(second, GroundPair(object) + 1);
  } else {
    const Ptr<Matrix4> current = object->matrix_pair, previous = object->previous_matrix_pair;
    const F32 t = ToFloat(object->pair_step.Load()) / kBlendSteps;
    const F32 u = 1.0f - t;
    BlendRows(first, current, previous, t, u);
    BlendRows(second, current + 1, previous + 1, t, u);
  }
  Unscale(first, object);
}

}  // namespace lifted

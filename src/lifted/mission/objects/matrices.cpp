// Matrix helpers of the objects: a transpose, a turn about X applied to the rows, and the matrix of
// a scale, three angles and a position.
#include "lifted/mission/objects/routines.h"
#include "lifted/render/objects/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

// The words are moved as they are, so every bit pattern stays; the copy goes through a scratch
// matrix, so `to` may be `from`.
void TransposeMatrix::Body(Ptr<Matrix4> to, Ptr<Matrix4> from) {
  Local<Matrix4> transposed;
  const Ptr<u32> source = from.As<u32>();
  const Ptr<u32> target = transposed.As<u32>();
  for (i32 i = 0; i < 4; ++i) {
    for (i32 j = 0; j < 4; ++j) {
      const u32 word = source[i + 4 * j];
      target[4 * i + j] = word;
    }
  }
  Vu0MatrixCopy(to, transposed);
}

// Rows 0 and 3 stay; rows 1 and 2 turn into each other by the angle.
void PreRotateMatrixX::Body(Ptr<Matrix4> result, Ptr<Matrix4> matrix, F32 angle) {
  Local<Matrix4> rotation;
  Vu0MatrixRotateX(rotation, IdentityMatrix, angle);
  MatrixMultiply(result, matrix, rotation);
}

// A point is scaled, turned about Z, then X, then Y, and moved. An angle whose shifted value is
// negative comes out one period below the others, as the truncation leaves it.
void BuildTransformMatrix::Body(Ptr<Matrix4> result, Ptr<Vec4> position, Ptr<Vec4> angles,
                                Ptr<Vec4> scale) {
  Vu0MatrixCopy(result, IdentityMatrix);
  const F32 period = TransformAngleWrap->p;
  const F32 shift = TransformAngleWrap->h;
  const auto reduce = [&](F32 angle) {
    const F32 shifted = angle + shift;
    const F32 turns = ToFloat(Trunc(shifted / period));
    return (shifted - turns * period) - shift;
  };
  result->rows[0]->x = result->rows[0]->x * scale->x;
  result->rows[1]->y = result->rows[1]->y * scale->y;
  result->rows[2]->z = result->rows[2]->z * scale->z;
  Vu0MatrixRotateZ(result, result, reduce(angles->z));
  Vu0MatrixRotateX(result, result, reduce(angles->x));
  Vu0MatrixRotateY(result, result, reduce(angles->y));
  Vu0MatrixTranslate(result, result, position);
}

}  // namespace lifted

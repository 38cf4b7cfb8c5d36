#include "lifted/kit/vu0.h"
#include "lifted/sdk/vu0/routines.h"

namespace lifted {

using namespace vu0;

// The product's w is 0.
void Vu0VectorCross::Body(Ptr<Vec4> product, Ptr<Vec4> a, Ptr<Vec4> b) {
  Load(vf4, a);
  Load(vf5, b);
  ACC.xyz = Outer(vf4, vf5);
  vf6.xyz = ACC - Outer(vf5, vf4);
  vf6.w = vf0 - vf0;
  Store(product, vf6);
}

// The result's w is 0, and a zero vector stays zero.
void Vu0VectorNormalize::Body(Ptr<Vec4> unit, Ptr<Vec4> vector) {
  Load(vf4, vector);
  vf5.xyz = vf4 * vf4;
  vf5.x = vf5 + vf5.y;
  vf5.x = vf5 + vf5.z;
  Q = Sqrt(vf5.x);
  vf5.x = vf0 + Q;
  Q = vf0.w / vf5.x;
  vf6.w = vf0 - vf0;
  vf6.xyz = vf4 * Q;
  Store(unit, vf6);
}

// Keeps w.
void Vu0VectorDivide::Body(Ptr<Vec4> result, Ptr<Vec4> vector, F32 divisor) {
  Load(vf4, vector);
  MoveIn(vf5, divisor);
  Q = vf0.w / vf5.x;
  vf4.xyz = vf4 * Q;
  Store(result, vf4);
}

// In 12.4 fixed point, with w not divided. The game always passes a `whole_depth` of 0; that any
// other value leaves z and w without a fraction is our own reading.
void ProjectPointByMatrix::Body(Ptr<IntVec4> screen, Ptr<Matrix4> matrix, Ptr<Vec4> point,
                                i32 whole_depth) {
  LoadRows(vf4, matrix);
  Load(vf8, point);
  ApplyRows(vf9, vf4, vf8);
  Q = vf0.w / vf9.w;
  vf9.xyz = vf9 * Q;
  vf8 = ToFixed(vf9, 4);
  if (whole_depth) vf8.zw = ToFixed(vf9, 0);
  Store(screen, vf8);
}

}  // namespace lifted

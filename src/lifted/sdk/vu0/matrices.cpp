#include "lifted/kit/vu0.h"
#include "lifted/sdk/vu0/routines.h"

namespace lifted {

using namespace vu0;

namespace {

struct Rows {
  explicit Rows(Ptr<Matrix4> matrix) {
    for (i32 i = 0; i < 4; ++i) rows[i] = LoadQuad(matrix->rows[i]);
  }
  Quad Column(u32 lane) const {
    return Quad::FromWords(rows[0].Word(lane), rows[1].Word(lane), rows[2].Word(lane),
                           rows[3].Word(lane));
  }
  Quad rows[4];
};

// Takes each row of `matrix` through the four registers from `first_row` on.
void ApplyToRows(Ptr<Matrix4> result, Ptr<Matrix4> matrix, const Vf& first_row, const Vf& source,
                 const Vf& target) {
  for (i32 i = 0; i < 4; ++i) {
    Load(source, matrix->rows[i]);
    ApplyRows(target, first_row, source);
    Store(result->rows[i], target);
  }
}

// Leaves the identity in vf6 to vf9, and the angle's sine and cosine in vf4.x and vf4.y.
void BeginRotation(F32 angle) {
  constexpr F32 kHalfPi = F32::FromBits(0x3FC90FDB);
  const bool negative = angle < 0.0f;
  MoveIn(vf6, negative ? angle + kHalfPi : kHalfPi - angle);
  Vu0SineCosine(negative);
  vf9 = vf0;
  vf8 = Rotated(vf9);
  vf7 = Rotated(vf8);
  vf6 = Rotated(vf7);
}

void FinishRotation(Ptr<Matrix4> result, Ptr<Matrix4> matrix) {
  ApplyToRows(result, matrix, vf6, vf4, vf5);
}

}  // namespace

// The product applies `inner` first.
void Vu0MatrixMultiply::Body(Ptr<Matrix4> product, Ptr<Matrix4> outer, Ptr<Matrix4> inner) {
  LoadRows(vf4, outer);
  ApplyToRows(product, inner, vf4, vf8, vf9);
}

void Vu0MatrixCopy::Body(Ptr<Matrix4> to, Ptr<Matrix4> from) {
  const Rows source(from);
  for (i32 i = 0; i < 4; ++i) StoreQuad(to->rows[i], source.rows[i]);
}

void Vu0MatrixTranspose::Body(Ptr<Matrix4> result, Ptr<Matrix4> matrix) {
  const Rows source(matrix);
  for (i32 i = 0; i < 4; ++i) StoreQuad(result->rows[i], source.Column(i));
}

// For a rotation followed by a translation.
void Vu0MatrixRigidInverse::Body(Ptr<Matrix4> inverse, Ptr<Matrix4> matrix) {
  Rows source(matrix);
  MoveIn(vf4, source.rows[3]);
  source.rows[3] = {};
  for (u32 i = 0; i < 3; ++i) MoveIn(Vf(7 + i), source.Column(i));

  vf5 = vf4;
  ACC.xyz = vf7 * vf5.x;
  ACC.xyz = ACC + vf8 * vf5.y;
  vf4.xyz = ACC + vf9 * vf5.z;
  vf4.xyz = vf0 - vf4;
  StoreRows(inverse, vf7, 3);
  Store(inverse->translation, vf4);
}

void Vu0MatrixTranslate::Body(Ptr<Matrix4> result, Ptr<Matrix4> matrix, Ptr<Vec4> offset) {
  const Rows source(matrix);
  Load(vf4, offset);
  MoveIn(vf5, source.rows[3]);
  vf5.xyz = vf5 + vf4;
  for (i32 i = 0; i < 3; ++i) StoreQuad(result->rows[i], source.rows[i]);
  Store(result->translation, vf5);
}

void Vu0MatrixIdentity::Body(Ptr<Matrix4> result) {
  vf4 = vf0;
  for (u32 i = 1; i < 4; ++i) Vf(4 + i) = Rotated(Vf(3 + i));
  for (i32 i = 0; i < 4; ++i) Store(result->rows[3 - i], Vf(4 + i));
}

// Takes pi/2 less the angle's size in vf6.x. The sine of that, by a polynomial, is the angle's
// cosine. Leaves (sine, cosine, 0, 0) in vf4 and zeros in vf5.
void Vu0SineCosine::Body(i32 negative) {
  Load(vf5, SineCoefficients);
  vf8 = vf5 * vf6.x;
  vf5 = vf0 - vf0;
  vf4 = vf5;
  vf4.x = vf0 + vf6.x;
  vf6.x = vf6 * vf6;

  vf8 = vf8 * vf6.x;
  vf8.xyz = vf8 * vf6.x;
  vf8.xy = vf8 * vf6.x;
  vf8.x = vf8 * vf6.x;
  for (const Lane& term : {vf8.w, vf8.z, vf8.y, vf8.x}) vf4.x = vf4 + term;
  vf4.y = vf5 + vf4.x;

  vf7.x = vf4 * vf4;
  vf7.w = vf0 - vf7.x;
  Q = Sqrt(vf7.w);
  vf4.x = negative ? vf5 - Q : vf5 + Q;
}

void Vu0MatrixRotateX::Body(Ptr<Matrix4> result, Ptr<Matrix4> matrix, F32 angle) {
  BeginRotation(angle);
  vf7.y = vf5 + vf4.y, vf7.z = vf5 + vf4.x;
  vf8.y = vf5 - vf4.x, vf8.z = vf5 + vf4.y;
  FinishRotation(result, matrix);
}

void Vu0MatrixRotateY::Body(Ptr<Matrix4> result, Ptr<Matrix4> matrix, F32 angle) {
  BeginRotation(angle);
  vf6.x = vf5 + vf4.y, vf6.z = vf5 - vf4.x;
  vf8.x = vf5 + vf4.x, vf8.z = vf5 + vf4.y;
  FinishRotation(result, matrix);
}

void Vu0MatrixRotateZ::Body(Ptr<Matrix4> result, Ptr<Matrix4> matrix, F32 angle) {
  BeginRotation(angle);
  vf6.x = vf5 + vf4.y, vf6.y = vf5 + vf4.x;
  vf7.x = vf5 - vf4.x, vf7.y = vf5 + vf4.y;
  FinishRotation(result, matrix);
}

void Vu0MatrixRotateZyx::Body(Ptr<Matrix4> result, Ptr<Matrix4> matrix, Ptr<Vec4> angles) {
  Vu0MatrixRotateZ(result, matrix, angles->z);
  Vu0MatrixRotateY(result, result, angles->y);
  Vu0MatrixRotateX(result, result, angles->x);
}

// A point in view space lands at centre + distance * scale * (x, y) / z, and its depth runs from
// `near_depth` at the near plane to `far_depth` at the far one.
void BuildViewScreenMatrix::Body(Ptr<Matrix4> result, F32 screen_distance, F32 scale_x, F32 scale_y,
                                 F32 centre_x, F32 centre_y, F32 far_depth, F32 near_depth,
                                 F32 near_plane, F32 far_plane) {
  const F32 span = far_plane - near_plane;
  const F32 depth_scale = (near_depth - far_depth) * (far_plane * near_plane) / span;
  const F32 depth_offset = (far_depth * far_plane - near_depth * near_plane) / span;

  result = result.AlignedDown(16);
  result->rows[0]->Set(scale_x * screen_distance, 0.0f, 0.0f, 0.0f);
  result->rows[1]->Set(0.0f, scale_y * screen_distance, 0.0f, 0.0f);
  result->rows[2]->Set(centre_x, centre_y, depth_offset, 1.0f);
  result->rows[3]->Set(0.0f, 0.0f, depth_scale, 0.0f);
}

}  // namespace lifted

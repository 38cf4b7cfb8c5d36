// The menu's 3D view: a camera turned by three angles about an offset, and the projection from
// view space to the screen.
#include "lifted/library/math/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

// The camera carries a point u to R * (u + offset), then the projection takes it to the screen.
void SetupMenuViewMatrix::Body() {
  Local<Vec4> vector;
  Local<Matrix4> turn;
  vector->Set(MenuCameraAngles->x, MenuCameraAngles->y, MenuCameraAngles->z, MenuCameraAngles->w);
  MatrixIdentity(turn);
  RotateMatrixXYZ(turn, turn, vector);
  vector->Set(MenuCameraOffset->x, MenuCameraOffset->y, MenuCameraOffset->z, MenuCameraOffset->w);
  MatrixApply(vector, turn, vector);
  Vu0MatrixTranslate(MenuViewMatrix, turn, vector);
  MatrixMultiply(MenuViewProjectionMatrix, MenuProjectionMatrix, MenuViewMatrix);
}

// Single words, so the matrix need only be word-aligned.
void MatrixIdentity::Body(Ptr<Matrix4> matrix) {
  for (i32 row = 0; row < 4; ++row) {
    for (i32 column = 0; column < 4; ++column) {
      matrix->rows[row]->lanes[column] = row == column ? F32(1.0f) : F32(0.0f);
    }
  }
}

// The turn about z by angle z, then about y, then about x, applied after the source.
void RotateMatrixXYZ::Body(Ptr<Matrix4> destination, Ptr<Matrix4> source, Ptr<Vec4> angles) {
  Local<Matrix4> turn;
  const F32 cx = FloatCosine(angles->x);
  const F32 cy = FloatCosine(angles->y);
  const F32 cz = FloatCosine(angles->z);
  const F32 sx = FloatSine(angles->x);
  const F32 sy = FloatSine(angles->y);
  const F32 sz = FloatSine(angles->z);
  const F32 p = sx * sy;
  const F32 q = sy * cx;
  turn->rows[0]->Set(cy * cz, cx * sz + p * cz, sx * sz - q * cz, 0.0f);
  turn->rows[1]->Set(-(cy * sz), cx * cz - p * sz, q * sz + sx * cz, 0.0f);
  turn->rows[2]->Set(sy, -(sx * cy), cx * cy, 0.0f);
  turn->rows[3]->Set(0.0f, 0.0f, 0.0f, 1.0f);
  MatrixMultiply(destination, turn, source);
}

// A point (x, y, z, 1) goes to (d*h*x + x0*z, d*v*y + y0*z, zc*z + zo, z). Every input is read as
// the call gives it: the port's wrapper may have rescaled the factors and moved the centres.
void Menu3DProjection::Body(Ptr<Matrix4> matrix, F32 distance, F32 horizontal, F32 vertical,
                            F32 centre_x, F32 centre_y, F32 depth_min, F32 depth_max, F32 near,
                            F32 far) {
  const F32 span = far - near;
  matrix->rows[0]->Set(distance * horizontal, 0.0f, 0.0f, 0.0f);
  matrix->rows[1]->Set(0.0f, distance * vertical, 0.0f, 0.0f);
  matrix->rows[2]->Set(centre_x, centre_y, (-depth_max * near + depth_min * far) / span, 1.0f);
  matrix->rows[3]->Set(0.0f, 0.0f, far * near * (depth_max - depth_min) / span, 0.0f);
}

}  // namespace lifted

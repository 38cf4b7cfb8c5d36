// Points of the world taken to the screen by the matrix of the frame.
#include "lifted/kit/vu0.h"
#include "lifted/render/objects/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

using namespace vu0;

// In 12.4 fixed point; VU0 keeps the matrix.
void ProjectToScreen::Body(Ptr<Vec4> point, Ptr<IntVec4> screen) {
  LoadMatrixVu0(CameraMatrixOfFrame);
  TransformPerspective(screen, point);
}

// x, y and z over w, and 1 / w.
void ProjectToScreenFloat::Body(Ptr<Vec4> point, Ptr<Vec4> screen) {
  LoadMatrixVu0(CameraMatrixOfFrame);
  Load(vf16, point);
  ApplyRows(vf26, vf1, vf16);
  Q = vf0.w / vf26.w;
  vf26.xyz = vf26 * Q;
  vf26.w = vf0 * Q;
  Store(screen, vf26);
}

}  // namespace lifted

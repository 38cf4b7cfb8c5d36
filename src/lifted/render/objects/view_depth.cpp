// Whether a model is near enough for its detailed shapes, and whether an object's sphere can be
// seen at all.
#include "lifted/kit/vu0.h"
#include "lifted/render/objects/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

using namespace vu0;

namespace {

constexpr F32 kNearDepth = 1024.0f;

// The model's origin, the last row of its matrix, taken to the screen's view: its w is the depth.
bool IsNear(Ptr<ModelRecord> model) {
  Load(vf25, model->matrix->translation);
  LoadRows(vf1, CameraMatrix);
  ApplyRows(vf25, vf1, vf25);
  return Read(vf25.w) < kNearDepth;
}

// The window that the projection yields, in pixels around the centre 2048.
constexpr F32 kLeft = 1728.0f, kRight = 2368.0f, kTop = 1936.0f, kBottom = 2160.0f;
constexpr F32 kRadiusScale = 640.0f;
constexpr F32 kDepthScale = 16.0f;

}  // namespace

Ptr<void> SelectByViewDepth::Body(Ptr<ModelRecord> model) {
  if (IsNear(model)) return model->packet_base;
  return model->second_packet_base;
}

i32 IsWithinViewDepth::Body(Ptr<ModelRecord> model) { return IsNear(model) ? 1 : 0; }

// No absolute value is taken: behind the viewer the radius and depth margin turn negative.
i32 IsSphereOffScreen::Body(Ptr<ObjectRecord> object) {
  Local<Vec4[2]> frame;
  const Ptr<Vec4> projected = frame, centre = frame + 1;
  VectorCopy(centre, object->draw_record->position);
  centre->w = 1.0f;
  ProjectToScreenFloat(centre, projected);
  const F32 radius = projected->w * (object->draw_record->radius * kRadiusScale);
  if (projected->x + radius < kLeft || projected->x - radius > kRight) return 1;
  if (projected->y + radius < kTop || projected->y - radius > kBottom) return 1;
  const F32 margin = radius * kDepthScale;
  return projected->z > margin + FarDepthLimit || projected->z < 0.0f - margin ? 1 : 0;
}

}  // namespace lifted

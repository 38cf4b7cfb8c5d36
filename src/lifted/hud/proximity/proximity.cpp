// Whether a point lies in an object's proximity zone: an upright cylinder about its draw record,
// widened beyond the object's heights and its radius.
#include "lifted/hud/message_box/routines.h"
#include "lifted/hud/proximity/routines.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

constexpr F32 kRadiusMargin = 30.0f;
constexpr F32 kHeightMargin = 10.0f;

}  // namespace

// 0 inside, 1 outside; on the top, the bottom or the wall counts as outside. The height is the
// point's own, not its height above the record.
i32 TestObjectProximityZone::Body(Ptr<ObjectRecord> object, Ptr<Vec4> point) {
  Local<Vec4> difference;
  VectorSubtract(difference, point, object->draw_record->position);
  const F32 y = point->y;
  const Ptr<ObjectDrawRecord> record = object->draw_record;
  difference->w = 1.0f;
  const F32 radius = record->radius;
  const F32 dx = difference->x, dz = difference->z;
  const F32 z2 = dz * dz;
  const F32 reach = radius + kRadiusMargin;
  const F32 x2 = dx * dx;
  const F32 horizontal = z2 + x2;
  const F32 reach2 = reach * reach;
  const F32 top = object->highest_y + kHeightMargin;
  if (!(y < top)) return 1;
  const F32 bottom = object->lowest_y - kHeightMargin;
  return y > bottom && horizontal < reach2 ? 0 : 1;
}

}  // namespace lifted

// Whether a point is near an object at all, and whether two upright cylinders touch. A cylinder
// hangs from its reference point: it covers the heights from y - height up to y.
#include "lifted/collision/pass/routines.h"
#include "lifted/records/mission.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

// A point exactly on the circle is inside; the four box tests only cut the work short.
i32 OutsideRadiusXZ::Body(Ptr<ObjectRecord> object, Ptr<Vec4> point, F32 radius) {
  const Ptr<ObjectDrawRecord> attached = object->draw_record;
  const F32 dx = point->x - attached->position->x;
  const F32 dz = point->z - attached->position->z;
  if (dx > radius) return 1;
  const F32 negative = -radius;
  if (dx < negative || dz > radius || dz < negative) return 1;
  const F32 squared = dz * dz + dx * dx;
  return squared > radius * radius ? 1 : 0;
}

// On overlap the contact is the point of the second cylinder's wall that faces the first, at the
// first one's top; with only the horizontal test passed, the nearer end of the gap.
void TestCylinderOverlap::Body(Ptr<Vec4> first, Ptr<Vec4> second, F32 first_radius,
                               F32 first_height, F32 second_radius, F32 second_height) {
  const F32 radii = first_radius + second_radius;
  const Ptr<CollisionWorkArea> work = CollisionWork();
  work->result = 0;
  Local<Vec4> across;
  VectorSubtract(across, second, first);
  const F32 reach = radii * radii;
  const F32 dx = across->x, dz = across->z;
  if (dz * dz + dx * dx >= reach) return;
  across->y = F32();
  Vu0VectorNormalize(across, across);
  work->contact->x = second->x - across->x * second_radius;
  work->contact->z = second->z - across->z * second_radius;
  const F32 y1 = first->y, y2 = second->y;
  if (y1 - first_height > y2) {
    work->contact->y = y1 - first_height;
  } else if (y1 < y2 - second_height) {
    work->contact->y = y2 - second_height;
  } else {
    work->contact->y = y1;
    work->result = 1;
  }
}

// Sets the result word only on a hit: the caller clears it. The radius comes squared.
void TestPointInCylinder::Body(Ptr<Vec4> point, Ptr<Vec4> reference, F32 squared_radius,
                               F32 height) {
  if (point->y > reference->y) return;
  if (point->y < reference->y - height) return;
  Local<Vec4> across;
  VectorSubtract(across, point, reference);
  const F32 dx = across->x, dz = across->z;
  if (dz * dz + dx * dx < squared_radius) CollisionWork()->result = 1;
}

}  // namespace lifted

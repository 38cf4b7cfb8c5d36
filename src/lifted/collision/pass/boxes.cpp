// Quick tests that a query column cannot touch a triangle: the column's axis against the
// triangle's box, widened by the column's radius in x and z.
#include "lifted/collision/pass/routines.h"
#include "lifted/collision/pass/triangle.h"
#include "lifted/kit/vu0.h"

namespace lifted {

using namespace vu0;

// The column runs from the query's y up to the column end.
i32 OutsideTriangleBox::Body(Ptr<Vec4> corner0, Ptr<Vec4> corner1, Ptr<Vec4> corner2) {
  const Ptr<CollisionWork> work = QueryWork();
  MoveIn(vf21, work->radius.Load());
  triangle::BoundCorners(corner0, corner1, corner2);
  vf19.xz = vf19 - vf21.x;
  vf20.xz = vf20 + vf21.x;
  Store(work->box_min, vf19);
  Store(work->box_max, vf20);
  const Ptr<Vec4> query = work->position, low = work->box_min, high = work->box_max;
  if (low->x > query->x || low->z > query->z || query->x > high->x || query->z > high->z ||
      low->y > work->limit || query->y > high->y) {
    return 1;
  }
  return 0;
}

// The column hangs from the query's y down by the query's height.
i32 OutsideTriangleBoxByHeight::Body(Ptr<Vec4> corner0, Ptr<Vec4> corner1, Ptr<Vec4> corner2) {
  const Ptr<CollisionWork> work = QueryWork();
  triangle::BoundCorners(corner0, corner1, corner2);
  Store(work->box_min, vf19);
  Store(work->box_max, vf20);
  const F32 radius = work->radius;
  const Ptr<Vec4> query = work->position, low = work->box_min, high = work->box_max;
  low->x = low->x - radius;
  low->z = low->z - radius;
  high->x = high->x + radius;
  high->z = high->z + radius;
  if (query->x < low->x || low->z > query->z || query->x > high->x || query->z > high->z ||
      low->y > query->y || query->y - work->height > high->y) {
    return 1;
  }
  return 0;
}

}  // namespace lifted

// The side of an upright cylinder against one triangle: by the face, by two level rays from the
// axis toward it, and by the three edges against the wall.
#include "lifted/collision/pass/routines.h"
#include "lifted/collision/pass/triangle.h"
#include "lifted/kit/vu0.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

using namespace vu0;
using namespace triangle;

GLOBAL(0x4D7308, SteepFaceLow, F32);
GLOBAL(0x4D730C, SteepFaceHigh, F32);
GLOBAL(0x4D7310, VerticalEdgeLow, F32);
GLOBAL(0x4D7314, VerticalEdgeHigh, F32);
GLOBAL(0x4D9510, CylinderLowerBound, F32);

// The routine's frame, one quadword each.
enum CylinderSlot : i32 {
  kPoint,      // a candidate contact
  kEdge,       // the current edge, from its end to its start
  kEdgeCopy,   //
  kAway,       // the top point from the candidate
  kDirection,  // the normal, then the level direction of the rays
  kEdgeStart,
  kEdgeEnd,
  kRay,  // a ray's start, then the edge's level direction
  kCylinderSlots,
};

struct Cylinder {
  Ptr<Vec4> top;
  F32 radius, bottom;
  F32 limit;  // the squared level distance that a contact must beat
  Ptr<Vec4> frame;

  F32 TopY() const { return top->y; }
};

// The level part of the normal, turned toward the face when the top point lies in front of it.
void BuildRayDirection(Ptr<Vec4> frame, F32 nx, F32 nz, F32 distance) {
  const Ptr<Vec4> direction = frame + kDirection;
  direction->y = F32();
  if (CylinderLowerBound > distance) {
    direction->x = -nx;
    direction->z = -nz;
  }
  Vu0VectorNormalize(direction, direction);
}

// A ray of the radius's length along the direction; true when it hit, leaving its contact.
bool Cast(Ptr<Vec4> corner0, Ptr<Vec4> corner1, Ptr<Vec4> corner2, Ptr<Vec4> from,
          const Cylinder& c) {
  TestSegmentAgainstTriangle(corner0, corner1, corner2, from, c.frame + kDirection, c.radius);
  return QueryWork()->hit != 0;
}

Ptr<Vec4> BottomRayStart(const Cylinder& c) {
  const Ptr<Vec4> ray = c.frame + kRay;
  ray->x = c.top->x.Load();
  ray->y = c.bottom;
  ray->z = c.top->z.Load();
  return ray;
}

// The squared level distance of the top point from `point`, through the frame slot `into`.
F32 LevelDistance(const Cylinder& c, Ptr<Vec4> point, i32 into) {
  VectorSubtract(c.frame + into, c.top, point);
  const F32 dx = c.frame[into]->x, dz = c.frame[into]->z;
  return dx * dx + dz * dz;
}

void Record(Cylinder& c, Ptr<Vec4> point, F32 squared) {
  c.limit = squared;
  const Ptr<CollisionWork> work = QueryWork();
  work->hit = 1;
  work->contact->x = point->x.Load();
  work->contact->y = point->y.Load();
  work->contact->z = point->z.Load();
}

// The point of the edge `along` from its end towards its start, into the frame.
Ptr<Vec4> PointOnEdge(const Cylinder& c, F32 along) {
  const Ptr<Vec4> end = c.frame + kEdgeEnd, edge = c.frame + kEdge, point = c.frame + kPoint;
  point->x = end->x + edge->x * along;
  point->y = end->y + edge->y * along;
  point->z = end->z + edge->z * along;
  return point;
}

// Where the edge crosses the height `y`, when it does.
void TestCrossing(Cylinder& c, F32 y) {
  const Ptr<Vec4> end = c.frame + kEdgeEnd, edge = c.frame + kEdge;
  const F32 along = (end->y - y) / (-edge->y);
  const Ptr<Vec4> point = PointOnEdge(c, along);
  const F32 squared = LevelDistance(c, point, kAway);
  if (c.limit > squared) Record(c, point, squared);
}

// One edge against the wall: its crossings of the top and bottom heights, its start, and its
// point nearest the axis; a contact must lie nearer than every one before it.
void TestEdge(Cylinder& c, Ptr<Vec4> start, Ptr<Vec4> end) {
  const Ptr<Vec4> frame = c.frame;
  Load(vf16, start);
  Load(vf17, end);
  vf18 = vf16 - vf17;
  Store(frame + kEdgeStart, vf16);
  Store(frame + kEdgeEnd, vf17);
  Store(frame + kEdge, vf18);
  Store(frame + kEdgeCopy, vf18);
  const Ptr<Vec4> a = frame + kEdgeStart, q = frame + kEdgeEnd, e = frame + kEdge;
  if (q->y > c.TopY() && c.TopY() < a->y) return;  // wholly above
  if (q->y < c.bottom && c.bottom > a->y) return;  // wholly below
  const Ptr<Vec4> level = frame + kRay;
  level->x = e->x.Load();
  level->z = e->z.Load();
  level->w = kOne;
  level->y = F32();
  Vu0VectorNormalize(level, level);
  const F32 ux = level->x, uz = level->z;
  const F32 across = (uz * e->z) + (ux * e->x);
  if (VerticalEdgeLow < across && across < VerticalEdgeHigh) {
    const Ptr<Vec4> point = frame + kPoint;
    point->x = q->x.Load();
    point->y = c.TopY();
    point->z = q->z.Load();
    const F32 squared = LevelDistance(c, point, kEdge);
    if (squared <= c.limit) Record(c, point, squared);
    return;
  }
  if (a->y > c.TopY() || q->y > c.TopY()) TestCrossing(c, c.TopY());
  if (a->y < c.bottom || q->y < c.bottom) TestCrossing(c, c.bottom);
  if (c.TopY() > a->y && a->y > c.bottom) {
    const F32 squared = LevelDistance(c, a, kAway);
    if (c.limit > squared) Record(c, a, squared);
  }
  const Ptr<Vec4> top = c.top;
  const F32 along = (((uz * top->z) + (ux * top->x)) + ((q->x * (-ux)) - (uz * q->z))) /
                    ((ux * e->x) + (uz * e->z));
  if (CylinderLowerBound > along || along > kOne) return;
  const Ptr<Vec4> point = PointOnEdge(c, along);
  const F32 squared = LevelDistance(c, point, kAway);
  if (c.limit >= squared && c.TopY() >= point->y && point->y >= c.bottom) {
    Record(c, point, squared);
  }
}

}  // namespace

// The cylinder hangs from its top point by its height. A ray's hit ends the test with the ray's
// contact; otherwise the nearest edge contact stands.
void TestCylinderAgainstTriangle::Body(Ptr<Vec4> corner0, Ptr<Vec4> corner1, Ptr<Vec4> corner2,
                                       Ptr<Vec4> top, F32 radius, F32 height) {
  const F32 r = Cleaned(radius);
  QueryWork()->hit = 0;
  Local<Vec4[kCylinderSlots]> frame;
  CrossEdges(corner0, corner1, corner2);
  Store(frame + kEdge, vf19);
  Store(frame + kEdgeCopy, vf20);
  Store(frame + kAway, vf21);
  static_assert(static_cast<i32>(kDirection) == static_cast<i32>(kNormal),
                "the normal's slot is the rays' direction");
  StoreQuickNormal(frame);
  const Ptr<Vec4> normal = frame + kDirection;
  const F32 nx = normal->x, ny = normal->y, nz = normal->z;
  Cylinder c{top, r, top->y - height, r * r, frame};
  const F32 distance = ((ny * corner1->y + nx * corner1->x) + nz * corner1->z) +
                       ((((-nx) * top->x) - ny * top->y) - nz * top->z);
  const F32 w = -ny;
  if (SteepFaceLow < w && w < SteepFaceHigh) {
    if (distance > r || distance < -r) return;
    BuildRayDirection(frame, nx, nz, distance);
    const Ptr<Vec4> ray = frame + kRay;
    ray->x = top->x.Load();
    ray->y = top->y.Load();
    ray->z = top->z.Load();
    if (Cast(corner0, corner1, corner2, ray, c)) return;
    ray->y = c.bottom;
    if (Cast(corner0, corner1, corner2, ray, c)) return;
  } else {
    const F32 above = distance / w;  // how far the top lies above the face's plane
    if (CylinderLowerBound > above) {
      BuildRayDirection(frame, nx, nz, distance);
      if (Cast(corner0, corner1, corner2, top, c)) return;
      if (Cast(corner0, corner1, corner2, BottomRayStart(c), c)) return;
    } else if (above > height) {
      BuildRayDirection(frame, nx, nz, distance);
      if (Cast(corner0, corner1, corner2, BottomRayStart(c), c)) return;
      LoopHead(0x15B220);
      if (Cast(corner0, corner1, corner2, top, c)) return;
    }
  }
  const Ptr<Vec4> corners[] = {corner0, corner1, corner2};
  for (i32 k = 0; k < 3; ++k) {
    LoopHead(0x15B248);
    TestEdge(c, corners[k], corners[(k + 1) % 3]);
  }
}

}  // namespace lifted

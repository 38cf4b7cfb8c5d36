// The query column of the work area against one triangle: whether the upright cylinder standing
// on the query position touches it, and at what height.
#include "lifted/collision/pass/routines.h"
#include "lifted/collision/pass/triangle.h"
#include "lifted/kit/vu0.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

using namespace vu0;
using triangle::kOne;

GLOBAL(0x4D7330, LeastSquaredNormalY, F32);
GLOBAL(0x4D9520, ColumnLowerBound, F32);      // of the plane's height, and of end products
GLOBAL(0x4D7334, AboveTopHighestSlope, F32);  // with the plane above the top: the unit
GLOBAL(0x4D7338, AboveTopLowestSlope, F32);   // normal's y must lie within these
GLOBAL(0x4D733C, SlopeLow, F32);              // a unit normal's y strictly between these takes
GLOBAL(0x4D7340, SlopeHigh, F32);             // the slope pass
GLOBAL(0x4D7354, SlopeCastLength, F32);
GLOBAL(0x4D7358, SlopeEdgeStart, F32);  // the first lowest height of the edges
GLOBAL(0x4D735C, SlopeAlongHigh, F32);  // an edge's level direction strictly between these runs
GLOBAL(0x4D7360, SlopeAlongLow, F32);   // along the other axis
GLOBAL(0x4D7344, FlatAlongZHigh, F32);
GLOBAL(0x4D7348, FlatAlongZLow, F32);
GLOBAL(0x4D734C, FlatAlongXHigh, F32);
GLOBAL(0x4D7350, FlatAlongXLow, F32);

// The frame, one quadword each.
enum ColumnSlot : i32 {
  kEdge1,      // corner 0 from corner 1; the position from corner 0
  kEdge2,      // corner 2 from corner 1; the position from corner 1
  kEdge3,      // corner 2 from corner 0; the position from corner 2
  kFromStart,  // an edge's first end from the position
  kFromEnd,    // its second end from the position
  kEdge,       // the edge under test, to unit length; the cast's start; the position from corner 1
  kNormal,     // the normal, to unit length
  kCast,       // the cast's level direction
  kColumnSlots,
};

struct Edge {
  i32 slot;
  Ptr<Vec4> first, second;
};

F32 At(Ptr<Vec4> frame, i32 slot, i32 axis) { return frame[slot].As<F32>()[axis]; }

// The two ends from the position, and the edge's unit direction, into the frame.
void StoreEdge(Ptr<Vec4> position, const Edge& edge, Ptr<Vec4> frame) {
  Load(vf16, position);
  Load(vf17, edge.first);
  Load(vf18, edge.second);
  Load(vf19, frame + edge.slot);
  vf20 = vf17 - vf16;
  vf21 = vf18 - vf16;
  Store(frame + kEdge, vf19);
  Store(frame + kFromStart, vf20);
  Store(frame + kFromEnd, vf21);
  Vu0VectorNormalize(frame + kEdge, frame + kEdge);
}

// Where the edge's line crosses the column's circle along the crossing axis, when the crossings
// can bound the edge; false when the edge passes by.
struct Crossings {
  i32 axis;
  F32 first, second;
};
bool Cross(Ptr<Vec4> frame, Crossings& out) {
  const Ptr<CollisionWorkArea> work = CollisionWork();
  const Ptr<Vec4> a = frame + kFromStart, b = frame + kFromEnd, e = frame + kEdge;
  const F32 high = SlopeAlongHigh, low = SlopeAlongLow;
  const F32 squared = work->squared_radius;
  // Along one axis the crossings are plus and minus the half chord, at the edge's offset.
  auto along = [&](i32 axis, i32 other) {
    const F32 offset = At(frame, kFromStart, other);
    if (offset * offset > squared) return false;
    const F32 half = Sqrt(squared - offset * offset);
    out = {axis, -half, half};
    const F32 ea = At(frame, kFromStart, axis), eb = At(frame, kFromEnd, axis);
    if (ea > half && half < eb) return false;
    if (-half > ea && -half > eb) return false;
    return true;
  };
  const F32 ex = e->x;
  if (high > ex && ex > low) return along(2, 0);
  const F32 ez = e->z;
  if (high > ez && ez > low) return along(0, 2);
  const F32 slope = ez / ex;
  const F32 q = (slope * slope) + kOne;
  const F32 n = (slope * b->x) - b->z;
  if ((n * n) / q > squared) return false;
  const F32 u = slope * n;
  const F32 radius = work->length;
  const F32 root = Sqrt((u * u) - ((n - radius) * ((n + radius) * q)));
  const F32 c1 = (u - root) / q, c2 = (u + root) / q;
  out = {0, c1, c2};
  const F32 upper = c1 < c2 ? c2 : c1, lower = c1 < c2 ? c1 : c2;  // rounding may swap them
  const F32 ax = a->x, bx = b->x;
  if (ax > upper && upper < bx) return false;
  if (lower > ax && lower > bx) return false;
  return true;
}

// The lowest height at which the edges cross the column's wall, or the start value.
F32 LowestEdgeCrossing(Ptr<Vec4> position, const Edge (&edges)[3], Ptr<Vec4> frame) {
  F32 lowest = SlopeEdgeStart;
  for (const Edge& edge : edges) {
    LoopHead(0x15C578);
    StoreEdge(position, edge, frame);
    Crossings c;
    if (!Cross(frame, c)) continue;
    const Ptr<Vec4> a = frame + kFromStart, b = frame + kFromEnd;
    const F32 r1 = c.first - At(frame, kFromEnd, c.axis);
    const F32 r2 = c.second - At(frame, kFromEnd, c.axis);
    const F32 rise = At(frame, kEdge, 1) / At(frame, kEdge, c.axis);
    CollisionWork()->result = 1;
    const F32 by = b->y;
    const F32 y1 = (r1 * rise) + by;
    const F32 y2 = by + (r2 * rise);
    F32 low = y2 > y1 ? y1 : y2;
    const F32 ay = a->y;
    const F32 end = by > ay ? ay : by;
    if (end > low) low = end;
    const F32 height = low + position->y;
    if (lowest > height) lowest = height;
  }
  return lowest;
}

// A level cast toward the face from the axis, at the height where the wall meets the plane.
bool CastTowardFace(Ptr<Vec4> corner0, Ptr<Vec4> corner1, Ptr<Vec4> corner2, Ptr<Vec4> position,
                    F32 offset, Ptr<Vec4> frame) {
  const Ptr<CollisionWorkArea> work = CollisionWork();
  const Ptr<Vec4> unit = frame + kNormal;
  const F32 ux = unit->x, uy = unit->y, uz = unit->z;
  const F32 level = Sqrt((ux * ux) + (uz * uz));
  const F32 down = uy > F32() ? -uy : uy;
  const Ptr<Vec4> start = frame + kEdge;
  start->x = position->x.Load();
  start->y = (position->y + work->parameter) + ((work->length * level) / down);
  start->z = position->z.Load();
  const Ptr<Vec4> direction = frame + kCast;
  const bool toward = offset >= F32();
  direction->x = toward ? ux : -ux;
  direction->y = F32();
  direction->z = toward ? uz : -uz;
  direction->w = kOne;
  Vu0VectorNormalize(direction, direction);
  TestSegmentAgainstTriangle(corner0, corner1, corner2, start, direction, SlopeCastLength);
  return work->result != 0;
}

// Whether the column's circle reaches the edge, seen from above.
bool ReachesEdge(Ptr<Vec4> frame) {
  const Ptr<CollisionWorkArea> work = CollisionWork();
  const Ptr<Vec4> a = frame + kFromStart, b = frame + kFromEnd, e = frame + kEdge;
  const F32 radius = work->length;
  const F32 ex = e->x;
  if (ex < FlatAlongZHigh && FlatAlongZLow < ex) {
    return a->z * b->z < ColumnLowerBound && radius > a->x && a->x > -radius;
  }
  const F32 ez = e->z;
  if (ez < FlatAlongXHigh && FlatAlongXLow < ez) {
    return a->x * b->x < ColumnLowerBound && radius > a->z && a->z > -radius;
  }
  if (!(ColumnLowerBound > a->x * b->x && a->z * b->z < ColumnLowerBound)) return false;
  const F32 slope = ez / ex;
  const F32 p = ((-a->z) / slope) + a->x;
  const F32 q = ((-slope) * a->x) + a->z;
  const F32 pp = p * p, qq = q * q;
  return (pp * qq) / (pp + qq) < work->squared_radius;
}

// Whether the column's circle holds a corner.
bool HoldsCorner(Ptr<Vec4> position, Ptr<Vec4> corner0, Ptr<Vec4> corner1, Ptr<Vec4> corner2,
                 Ptr<Vec4> frame) {
  Load(vf16, position);
  Load(vf17, corner0);
  Load(vf18, corner1);
  Load(vf19, corner2);
  vf20 = vf16 - vf17;
  vf21 = vf16 - vf18;
  vf22 = vf16 - vf19;
  Store(frame + kEdge1, vf20);
  Store(frame + kEdge2, vf21);
  Store(frame + kEdge3, vf22);
  const F32 squared = CollisionWork()->squared_radius;
  for (i32 slot : {kEdge1, kEdge2, kEdge3}) {
    const F32 x = frame[slot]->x, z = frame[slot]->z;
    if (squared > x * x + z * z) return true;
  }
  return false;
}

// The flat pass: the position over the triangle, or the circle reaching the edge that it lies
// beyond first, or a corner.
bool FlatContact(Ptr<Vec4> corner0, Ptr<Vec4> corner1, Ptr<Vec4> corner2, Ptr<Vec4> position,
                 Ptr<Vec4> frame) {
  VectorSubtract(frame + kEdge, position, corner1);
  const F32 e1x = frame[kEdge1]->x, e1z = frame[kEdge1]->z;
  const F32 e2x = frame[kEdge2]->x, e2z = frame[kEdge2]->z;
  const F32 wx = frame[kEdge]->x, wz = frame[kEdge]->z;
  const F32 inv = kOne / ((e2x * e1z) - (e2z * e1x));
  const F32 toward2 = ((wx * e1z) - (wz * e1x)) * inv;
  const F32 toward0 = ((wz * e2x) - (wx * e2z)) * inv;
  const F32 zero = F32();
  if (toward2 >= zero && toward0 >= zero && toward2 + toward0 <= kOne) return true;
  const Edge edge = !(toward2 >= zero)   ? Edge{kEdge1, corner0, corner1}
                    : !(toward0 >= zero) ? Edge{kEdge2, corner2, corner1}
                                         : Edge{kEdge3, corner2, corner0};
  StoreEdge(position, edge, frame);
  if (ReachesEdge(frame)) return true;
  return HoldsCorner(position, corner0, corner1, corner2, frame);
}

}  // namespace

// A touch by the flat pass reports the height of the plane at the position; one by the slope
// pass, the cast's contact or the lowest height at which the edges cross the wall.
void TestColumnAgainstTriangle::Body(Ptr<Vec4> corner0, Ptr<Vec4> corner1, Ptr<Vec4> corner2,
                                     Ptr<Vec4> position) {
  const Ptr<CollisionWorkArea> work = CollisionWork();
  work->result = 0;
  Local<Vec4[kColumnSlots]> frame;
  Load(vf16, corner0);
  Load(vf17, corner1);
  Load(vf18, corner2);
  vf19.xyz = vf16 - vf17;
  vf20.xyz = vf18 - vf17;
  vf21.xyz = vf18 - vf16;
  ACC.xyz = Outer(vf19, vf20);
  vf16.xyz = ACC - Outer(vf20, vf19);
  Store(frame + kEdge1, vf19);
  Store(frame + kEdge2, vf20);
  Store(frame + kEdge3, vf21);
  Store(frame + kNormal, vf16);
  const Ptr<Vec4> normal = frame + kNormal;
  const F32 nx = normal->x, ny = normal->y, nz = normal->z;
  if (LeastSquaredNormalY > ny * ny) return;
  const F32 sx = position->x, sy = position->y, sz = position->z;
  const F32 m = ((sx * (-nx)) - (ny * sy)) - (nz * sz);
  const F32 offset = m + ((nz * corner0->z) + ((ny * corner0->y) + (nx * corner0->x)));
  const F32 t = offset / ny;  // the plane's height over the position
  work->parameter = t;
  if (ColumnLowerBound > t) return;
  Vu0VectorNormalize(normal, normal);
  if (work->height < t) {
    if (normal->y > AboveTopHighestSlope) return;
    if (AboveTopLowestSlope > normal->y) return;
  }
  if (normal->y > SlopeLow && SlopeHigh > normal->y) {
    if (CastTowardFace(corner0, corner1, corner2, position, offset, frame)) return;
    const Edge edges[3] = {
        {kEdge1, corner0, corner1}, {kEdge2, corner2, corner1}, {kEdge3, corner2, corner0}};
    work->contact->y = LowestEdgeCrossing(position, edges, frame);
    return;
  }
  if (!FlatContact(corner0, corner1, corner2, position, frame)) return;
  work->result = 1;
  work->contact->y = position->y + work->parameter;
}

}  // namespace lifted

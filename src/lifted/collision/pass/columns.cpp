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
using triangle::CrossEdges;
using triangle::kOne;

// The game's tolerances for each of the two tests, read where they are used.
struct ColumnRules {
  Ptr<F32> least_normal_y;           // of the normal's y, squared
  Ptr<F32> lower;                    // of the plane's height, and of the flat pass's end products
  Ptr<F32> far_highest, far_lowest;  // with the plane beyond the column's far end: the unit
                                     // normal's y must lie within these
  Ptr<F32> slope_low, slope_high;    // a unit normal's y strictly between these takes the slope
  Ptr<F32> cast_length;
  Ptr<F32> edge_start;               // the first extreme height of the edges
  Ptr<F32> along_high, along_low;    // an edge's level direction strictly between these runs
                                     // along the other axis, in the slope pass
  Ptr<F32> flat_z_high, flat_z_low;  // the same for the flat pass's edge test, in x
  Ptr<F32> flat_x_high, flat_x_low;  // and in z
};

constexpr ColumnRules kStanding{Ptr<F32>(0x4D7330), Ptr<F32>(0x4D9520), Ptr<F32>(0x4D7334),
                                Ptr<F32>(0x4D7338), Ptr<F32>(0x4D733C), Ptr<F32>(0x4D7340),
                                Ptr<F32>(0x4D7354), Ptr<F32>(0x4D7358), Ptr<F32>(0x4D735C),
                                Ptr<F32>(0x4D7360), Ptr<F32>(0x4D7344), Ptr<F32>(0x4D7348),
                                Ptr<F32>(0x4D734C), Ptr<F32>(0x4D7350)};
constexpr ColumnRules kHanging{Ptr<F32>(0x4D7364), Ptr<F32>(0x4D9524), Ptr<F32>(0x4D7368),
                               Ptr<F32>(0x4D736C), Ptr<F32>(0x4D7370), Ptr<F32>(0x4D7374),
                               Ptr<F32>(0x4D7388), Ptr<F32>(0x4D738C), Ptr<F32>(0x4D7390),
                               Ptr<F32>(0x4D7394), Ptr<F32>(0x4D7378), Ptr<F32>(0x4D737C),
                               Ptr<F32>(0x4D7380), Ptr<F32>(0x4D7384)};

F32 Read(Ptr<F32> constant) { return *constant; }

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
  kBottom,     // a hanging column's bottom centre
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
bool Cross(Ptr<Vec4> frame, const ColumnRules& rules, bool ordered, Crossings& out) {
  const Ptr<CollisionWork> work = QueryWork();
  const Ptr<Vec4> a = frame + kFromStart, b = frame + kFromEnd, e = frame + kEdge;
  const F32 high = Read(rules.along_high), low = Read(rules.along_low);
  const F32 squared = work->radius_squared;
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
  const F32 radius = work->radius;
  const F32 root = Sqrt((u * u) - ((n - radius) * ((n + radius) * q)));
  const F32 c1 = (u - root) / q, c2 = (u + root) / q;
  out = {0, c1, c2};
  // Rounding may swap the two; the standing test orders them, the hanging one does not.
  const bool swapped = ordered && !(c1 < c2);
  const F32 upper = swapped ? c1 : c2, lower = swapped ? c2 : c1;
  const F32 ax = a->x, bx = b->x;
  if (ax > upper && upper < bx) return false;
  if (lower > ax && lower > bx) return false;
  return true;
}

// The lowest height at which the edges cross the column's wall, or the start value.
F32 LowestEdgeCrossing(Ptr<Vec4> position, const Edge (&edges)[3], Ptr<Vec4> frame) {
  F32 lowest = Read(kStanding.edge_start);
  for (const Edge& edge : edges) {
    LoopHead(0x15C578);
    StoreEdge(position, edge, frame);
    Crossings c;
    if (!Cross(frame, kStanding, true, c)) continue;
    const Ptr<Vec4> a = frame + kFromStart, b = frame + kFromEnd;
    const F32 r1 = c.first - At(frame, kFromEnd, c.axis);
    const F32 r2 = c.second - At(frame, kFromEnd, c.axis);
    const F32 rise = At(frame, kEdge, 1) / At(frame, kEdge, c.axis);
    QueryWork()->hit = 1;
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

// The highest height at which the edges reach into the circle round the hanging column's bottom
// centre, no edge above its higher end, or the start value.
F32 HighestEdgeCrossing(Ptr<Vec4> position, const Edge (&edges)[3], Ptr<Vec4> frame) {
  F32 highest = Read(kHanging.edge_start);
  const Ptr<Vec4> bottom = frame + kBottom;
  VectorCopy(bottom, position);
  bottom->y = bottom->y - QueryWork()->height;
  for (const Edge& edge : edges) {
    LoopHead(0x15D118);
    StoreEdge(bottom, edge, frame);
    Crossings c;
    if (!Cross(frame, kHanging, false, c)) continue;
    const Ptr<Vec4> a = frame + kFromStart, b = frame + kFromEnd;
    const F32 rise = At(frame, kEdge, 1) / At(frame, kEdge, c.axis);
    QueryWork()->hit = 1;
    const F32 by = b->y, bc = At(frame, kFromEnd, c.axis);
    const F32 y1 = by + ((c.second - bc) * rise);
    const F32 y2 = ((c.first - bc) * rise) + by;
    F32 high = y2 > y1 ? y2 : y1;
    const F32 ay = a->y;
    const F32 end = by < ay ? ay : by;
    if (high > end) high = end;
    const F32 height = high + bottom->y;
    if (height > highest) highest = height;
  }
  return highest;
}

// A level cast toward the face from the axis, at the height where the wall meets the plane:
// its lowest for a standing column, its highest for a hanging one.
bool CastTowardFace(Ptr<Vec4> corner0, Ptr<Vec4> corner1, Ptr<Vec4> corner2, Ptr<Vec4> position,
                    F32 offset, const ColumnRules& rules, bool hanging, Ptr<Vec4> frame) {
  const Ptr<CollisionWork> work = QueryWork();
  const Ptr<Vec4> unit = frame + kNormal;
  const F32 ux = unit->x, uy = unit->y, uz = unit->z;
  const F32 level = Sqrt((ux * ux) + (uz * uz));
  const F32 down = uy > F32() ? -uy : uy;
  const Ptr<Vec4> start = frame + kEdge;
  start->x = position->x.Load();
  if (hanging) {
    start->y = (position->y - work->distance) - ((work->radius * level) / down);
  } else {
    start->y = (position->y + work->distance) + ((work->radius * level) / down);
  }
  start->z = position->z.Load();
  const Ptr<Vec4> direction = frame + kCast;
  const bool toward = offset >= F32();
  direction->x = toward ? ux : -ux;
  direction->y = F32();
  direction->z = toward ? uz : -uz;
  direction->w = kOne;
  Vu0VectorNormalize(direction, direction);
  TestSegmentAgainstTriangle(corner0, corner1, corner2, start, direction, Read(rules.cast_length));
  return work->hit != 0;
}

// Whether the column's circle reaches the edge, seen from above.
bool ReachesEdge(Ptr<Vec4> frame, const ColumnRules& rules) {
  const F32 limit = Read(rules.lower);
  const Ptr<CollisionWork> work = QueryWork();
  const Ptr<Vec4> a = frame + kFromStart, b = frame + kFromEnd, e = frame + kEdge;
  const F32 radius = work->radius;
  const F32 ex = e->x;
  if (ex < Read(rules.flat_z_high) && Read(rules.flat_z_low) < ex) {
    return a->z * b->z < limit && radius > a->x && a->x > -radius;
  }
  const F32 ez = e->z;
  if (ez < Read(rules.flat_x_high) && Read(rules.flat_x_low) < ez) {
    return a->x * b->x < limit && radius > a->z && a->z > -radius;
  }
  if (!(limit > a->x * b->x && a->z * b->z < limit)) return false;
  const F32 slope = ez / ex;
  const F32 p = ((-a->z) / slope) + a->x;
  const F32 q = ((-slope) * a->x) + a->z;
  const F32 pp = p * p, qq = q * q;
  return (pp * qq) / (pp + qq) < work->radius_squared;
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
  const F32 squared = QueryWork()->radius_squared;
  for (i32 slot : {kEdge1, kEdge2, kEdge3}) {
    const F32 x = frame[slot]->x, z = frame[slot]->z;
    if (squared > x * x + z * z) return true;
  }
  return false;
}

// The flat pass: the position over the triangle, or the circle reaching the edge that it lies
// beyond first, or a corner.
bool FlatContact(Ptr<Vec4> corner0, Ptr<Vec4> corner1, Ptr<Vec4> corner2, Ptr<Vec4> position,
                 const ColumnRules& rules, Ptr<Vec4> frame) {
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
  if (ReachesEdge(frame, rules)) return true;
  return HoldsCorner(position, corner0, corner1, corner2, frame);
}

// The edges and the normal into the frame, and the plane's offset from the position along the
// normal; false for a triangle too steep to be tested.
bool PlaneOffset(Ptr<Vec4> corner0, Ptr<Vec4> corner1, Ptr<Vec4> corner2, Ptr<Vec4> position,
                 const ColumnRules& rules, Ptr<Vec4> frame, F32& offset) {
  CrossEdges(corner0, corner1, corner2);
  Store(frame + kEdge1, vf19);
  Store(frame + kEdge2, vf20);
  Store(frame + kEdge3, vf21);
  Store(frame + kNormal, vf16);
  const Ptr<Vec4> normal = frame + kNormal;
  const F32 nx = normal->x, ny = normal->y, nz = normal->z;
  if (Read(rules.least_normal_y) > ny * ny) return false;
  const F32 sx = position->x, sy = position->y, sz = position->z;
  const F32 m = ((sx * (-nx)) - (ny * sy)) - (nz * sz);
  offset = m + ((nz * corner0->z) + ((ny * corner0->y) + (nx * corner0->x)));
  return true;
}

// With the plane beyond the column's far end, only slopes within the rules' window count.
bool FarSideRejects(Ptr<Vec4> unit_normal, const ColumnRules& rules) {
  const Ptr<CollisionWork> work = QueryWork();
  const F32 beyond = work->distance;
  if (!(work->height < beyond)) return false;
  if (unit_normal->y > Read(rules.far_highest)) return true;
  return Read(rules.far_lowest) > unit_normal->y;
}

}  // namespace

// The twin of the standing test for a column hanging from the query position: a touch by the
// flat pass reports the height of the plane under the position; one by the slope pass, the cast's
// contact or the highest height at which the edges reach into the column.
void TestColumnAboveTriangle::Body(Ptr<Vec4> corner0, Ptr<Vec4> corner1, Ptr<Vec4> corner2,
                                   Ptr<Vec4> position) {
  const Ptr<CollisionWork> work = QueryWork();
  work->hit = 0;
  Local<Vec4[kColumnSlots]> frame;
  F32 offset;
  if (!PlaneOffset(corner0, corner1, corner2, position, kHanging, frame, offset)) return;
  const Ptr<Vec4> normal = frame + kNormal;
  const F32 h = (-offset) / normal->y.Load();  // the position's height over the plane
  work->distance = h;
  if (Read(kHanging.lower) > h) return;
  Vu0VectorNormalize(normal, normal);
  if (FarSideRejects(normal, kHanging)) return;
  if (normal->y > Read(kHanging.slope_low) && Read(kHanging.slope_high) > normal->y) {
    if (CastTowardFace(corner0, corner1, corner2, position, offset, kHanging, true, frame)) {
      return;
    }
    const Edge edges[3] = {
        {kEdge1, corner0, corner1}, {kEdge2, corner2, corner1}, {kEdge3, corner2, corner0}};
    work->contact->y = HighestEdgeCrossing(position, edges, frame);
    return;
  }
  if (!FlatContact(corner0, corner1, corner2, position, kHanging, frame)) return;
  work->hit = 1;
  work->contact->y = position->y - work->distance;
}

// A touch by the flat pass reports the height of the plane at the position; one by the slope
// pass, the cast's contact or the lowest height at which the edges cross the wall.
void TestColumnAgainstTriangle::Body(Ptr<Vec4> corner0, Ptr<Vec4> corner1, Ptr<Vec4> corner2,
                                     Ptr<Vec4> position) {
  const Ptr<CollisionWork> work = QueryWork();
  work->hit = 0;
  Local<Vec4[kColumnSlots]> frame;
  F32 offset;
  if (!PlaneOffset(corner0, corner1, corner2, position, kStanding, frame, offset)) return;
  const Ptr<Vec4> normal = frame + kNormal;
  const F32 t = offset / normal->y.Load();  // the plane's height over the position
  work->distance = t;
  if (Read(kStanding.lower) > t) return;
  Vu0VectorNormalize(normal, normal);
  if (FarSideRejects(normal, kStanding)) return;
  if (normal->y > Read(kStanding.slope_low) && Read(kStanding.slope_high) > normal->y) {
    if (CastTowardFace(corner0, corner1, corner2, position, offset, kStanding, false, frame)) {
      return;
    }
    const Edge edges[3] = {
        {kEdge1, corner0, corner1}, {kEdge2, corner2, corner1}, {kEdge3, corner2, corner0}};
    work->contact->y = LowestEdgeCrossing(position, edges, frame);
    return;
  }
  if (!FlatContact(corner0, corner1, corner2, position, kStanding, frame)) return;
  work->hit = 1;
  work->contact->y = position->y + work->distance;
}

}  // namespace lifted

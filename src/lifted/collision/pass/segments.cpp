// A segment against one triangle, a sphere against a segment, and the broad-phase test of a
// segment against an object's bounding sphere.
#include "lifted/collision/pass/routines.h"
#include "lifted/collision/pass/triangle.h"
#include "lifted/kit/vu0.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

using namespace vu0;

GLOBAL(0x4D7318, SegmentParallelLow, F32);
GLOBAL(0x4D731C, SegmentParallelHigh, F32);
GLOBAL(0x4D9514, SegmentLowerBound, F32);  // of the parameter and of both triangle coordinates
GLOBAL(0x4D7320, UpwardParallelLow, F32);
GLOBAL(0x4D7324, UpwardParallelHigh, F32);
GLOBAL(0x4D9518, UpwardLowerBound, F32);
GLOBAL(0x4D7328, DownwardParallelLow, F32);
GLOBAL(0x4D732C, DownwardParallelHigh, F32);
GLOBAL(0x4D951C, DownwardLowerBound, F32);
GLOBAL(0x4D950C, SphereInsideBound, F32);  // the least weight of a corner that counts as inside

using namespace triangle;

// (V.x V.x + V.y V.y) + V.z V.z
F32 SquaredLength(Ptr<Vec4> v) {
  const F32 x = v->x, y = v->y, z = v->z;
  return (x * x + y * y) + z * z;
}

// Whether the sphere touches the edge from `from` along the frame's `edge`, which becomes its
// unit vector.
bool TouchesEdge(Ptr<Vec4> centre, Ptr<Vec4> from, Ptr<Vec4> edge, F32 squared_radius) {
  const F32 length = Sqrt(SquaredLength(edge));
  Vu0VectorDivide(edge, edge, length);
  TestSphereAgainstSegment(centre, from, edge, squared_radius, length);
  return QueryWork()->hit != 0;
}

}  // namespace

// Near enough to the plane, the sphere touches where its centre projects inside the triangle.
// A projection beyond the edge from corner 0 to corner 2 tries the three edges, and one beyond
// either other edge touches nothing.
void TestSphereAgainstTriangle::Body(Ptr<Vec4> corner0, Ptr<Vec4> corner1, Ptr<Vec4> corner2,
                                     Ptr<Vec4> centre, F32 radius) {
  const F32 r = Cleaned(radius);
  const Ptr<CollisionWork> work = QueryWork();
  work->hit = 0;
  Local<Vec4[kSlots]> frame;
  StoreEdgesAndNormal(corner0, corner1, corner2, frame);
  StoreQuickNormal(frame);
  const Ptr<Vec4> normal = frame + kNormal;
  Vu0VectorNormalize(normal, normal);
  const F32 nx = normal->x, ny = normal->y, nz = normal->z;
  const F32 sx = centre->x, sy = centre->y, sz = centre->z;
  const F32 bx = corner1->x, by = corner1->y, bz = corner1->z;
  const F32 distance = (((-nx) * sx - ny * sy) - nz * sz) + (nz * bz + (ny * by + nx * bx));
  const F32 rr = r * r;
  if (distance * distance > rr) return;
  const Ptr<Vec4> projected = frame + kHit, from_corner1 = frame + kFromCorner1;
  VectorScale(projected, normal, distance);
  VectorAdd(projected, centre, projected);
  VectorSubtract(from_corner1, projected, corner1);
  work->distance = distance;
  Load(vf16, normal);
  vf16.xyz = vf16 * vf16;
  Store(normal, vf16);
  const auto [f, s] = ProjectionAxes(normal);
  const F32 e1f = Component(frame + kEdge1, f), e1s = Component(frame + kEdge1, s);
  const F32 e2f = Component(frame + kEdge2, f), e2s = Component(frame + kEdge2, s);
  const F32 hf = Component(from_corner1, f), hs = Component(from_corner1, s);
  const F32 k1 = e2f * e1s;
  const F32 k2 = e2s * e1f;
  const F32 k3 = e2s * hf;
  const F32 k4 = hf * e1s;
  const F32 den = k1 - k2;
  const F32 toward_corner0 = hs * e2f - k3;
  const F32 toward_corner2 = k4 - hs * e1f;
  const F32 w2 = toward_corner2 / den;
  const F32 w0 = toward_corner0 / den;
  const F32 least = SphereInsideBound;
  if (least > w2 || least > w0) return;
  if (w0 + w2 <= kOne) {
    work->hit = 1;
    VectorCopy(work->contact, projected);
    return;
  }
  if (TouchesEdge(centre, corner1, frame + kEdge1, rr)) return;
  if (TouchesEdge(centre, corner1, frame + kEdge2, rr)) return;
  VectorSubtract(frame + kEdge1, corner2, corner0);
  TouchesEdge(centre, corner0, frame + kEdge1, rr);
}

// The segment straight up from `start` for the length in the work area's height word. A hit
// leaves only its height, in the contact point's y.
void TestUpwardSegmentAgainstTriangle::Body(Ptr<Vec4> corner0, Ptr<Vec4> corner1, Ptr<Vec4> corner2,
                                            Ptr<Vec4> start) {
  const Ptr<CollisionWork> work = QueryWork();
  work->hit = 0;
  Local<Vec4[kSlots]> frame;
  StoreEdgesAndNormal(corner0, corner1, corner2, frame);
  const Ptr<Vec4> normal = frame + kNormal;
  const F32 ny = normal->y;
  if (ny > UpwardParallelLow) {
    if (ny < UpwardParallelHigh) return;
    LoopHead(0x15BB14);
  }
  const F32 nx = normal->x, nz = normal->z;
  const F32 lower = UpwardLowerBound;
  const F32 a = ny * corner0->y;
  const F32 b = ny * start->y;
  const F32 c = nz * corner0->z;
  const F32 d = nz * start->z;
  const F32 e = -nx;
  const F32 f = start->x * e;
  const F32 g = f - b;
  const F32 h = g - d;
  const F32 i = nx * corner0->x;
  const F32 j = a + i;
  const F32 k = c + j;
  const F32 t = (h + k) / ny;
  if (lower > t) return;
  if (t > work->height) return;
  const Ptr<Vec4> hit = frame + kHit;
  hit->x = start->x.Load();
  hit->z = start->z.Load();
  work->distance = t;
  VectorSubtract(frame + kFromCorner1, hit, corner1);
  const Ptr<Vec4> e1 = frame + kEdge1, e2 = frame + kEdge2, q = frame + kFromCorner1;
  const F32 e2x = e2->x, e1z = e1->z, e2z = e2->z, e1x = e1->x, qx = q->x, qz = q->z;
  const F32 p1 = e2z * e1x;
  const F32 p2 = qz * e1x;
  const F32 p3 = e2x * e1z;
  const F32 det = p3 - p1;
  const F32 p4 = qx * e1z;
  const F32 u = (p4 - p2) / det;
  const F32 p5 = qx * e2z;
  const F32 p6 = qz * e2x;
  const F32 w = (p6 - p5) / det;
  if (!InsideByCoordinates(u, w, lower)) return;
  const F32 sy = start->y;
  const F32 along = work->distance;
  work->hit = 1;
  work->contact->y = sy + along;
}

// The segment straight down from `start` for the length in the work area's height word.
void TestDownwardSegmentAgainstTriangle::Body(Ptr<Vec4> corner0, Ptr<Vec4> corner1,
                                              Ptr<Vec4> corner2, Ptr<Vec4> start) {
  const Ptr<CollisionWork> work = QueryWork();
  work->hit = 0;
  Local<Vec4[kSlots]> frame;
  StoreEdgesAndNormal(corner0, corner1, corner2, frame);
  const Ptr<Vec4> normal = frame + kNormal;
  const F32 dn = -normal->y;
  if (dn > DownwardParallelLow) {
    if (dn < DownwardParallelHigh) return;  // steep: the normal is nearly level
    LoopHead(0x15BD10);
  }
  const F32 t = PlaneParameter(normal, corner0, start, dn);
  if (DownwardLowerBound > t || t > work->height) return;
  const Ptr<Vec4> hit = frame + kHit;
  const F32 sx = start->x, sy = start->y, sz = start->z;
  hit->x = sx;
  hit->z = sz;
  hit->y = sy - t;
  work->distance = t;
  SquareNormalAndOffsetHit(corner1, frame + kHit, frame);
  const Ptr<Vec4> e1 = frame + kEdge1, e2 = frame + kEdge2, q = frame + kFromCorner1;
  const F32 e2x = e2->x, e1z = e1->z, e2z = e2->z, e1x = e1->x, qx = q->x, qz = q->z;
  const F32 det = e2x * e1z - e2z * e1x;
  const F32 nu = qx * e1z - qz * e1x;
  const F32 nw = e2x * qz - e2z * qx;
  const F32 u = nu / det, w = nw / det;
  if (!InsideByCoordinates(u, w, DownwardLowerBound)) return;
  work->hit = 1;
  VectorCopy(work->contact, hit);
}

// Either side of the triangle counts. On a hit the contact point's fourth word is the frame's,
// which nothing writes.
void TestSegmentAgainstTriangle::Body(Ptr<Vec4> corner0, Ptr<Vec4> corner1, Ptr<Vec4> corner2,
                                      Ptr<Vec4> start, Ptr<Vec4> direction, F32 length) {
  const Ptr<CollisionWork> work = QueryWork();
  work->hit = 0;
  Local<Vec4[kSlots]> frame;
  StoreEdgesAndNormal(corner0, corner1, corner2, frame);
  const Ptr<Vec4> normal = frame + kNormal;
  const F32 nx = normal->x, ny = normal->y, nz = normal->z;
  const F32 dx = direction->x, dy = direction->y, dz = direction->z;
  const F32 dn = nz * dz + (ny * dy + nx * dx);
  if (dn > SegmentParallelLow) {
    if (dn < SegmentParallelHigh) return;  // The normal is not unit: the band scales with it.
    LoopHead(0x15B88C);
  }
  const F32 t = PlaneParameter(normal, corner0, start, dn);
  if (SegmentLowerBound > t || t > length) return;
  const Ptr<Vec4> hit = frame + kHit;
  const F32 sx = start->x, sy = start->y, sz = start->z;
  hit->x = sx + dx * t;
  hit->y = sy + dy * t;
  hit->z = sz + dz * t;
  work->distance = t;
  if (!InsideTriangle(corner1, hit, frame, SegmentLowerBound)) return;
  work->hit = 1;
  VectorCopy(work->contact, hit);
}

// The start point, the end point and then the line; the line's nearest point counts even when it
// lies before the start or beyond the end. Every return gives 1.
i32 TestSphereAgainstSegment::Body(Ptr<Vec4> centre, Ptr<Vec4> start, Ptr<Vec4> direction,
                                   F32 squared_radius, F32 length) {
  const Ptr<CollisionWork> work = QueryWork();
  work->hit = 0;
  const F32 dx = direction->x, dy = direction->y, dz = direction->z;
  const F32 ax = start->x, ay = start->y, az = start->z;
  const F32 px = centre->x, py = centre->y, pz = centre->z;
  const F32 t = ((-dx * ax - dy * ay) - dz * az) + ((dy * py + dx * px) + dz * pz);
  Local<Vec4[3]> frame;
  if (t < F32()) {
    VectorSubtract(frame + 1, centre, start);
    if (SquaredLength(frame + 1) < squared_radius) {
      VectorCopy(work->contact, start);
      work->hit = 1;
      return 1;
    }
    LoopHead(0x15A91C);
  }
  if (t > length) {
    VectorScale(frame + 0, direction, length);
    VectorAdd(frame + 0, start, frame + 0);
    VectorSubtract(frame + 1, centre, frame + 0);
    if (SquaredLength(frame + 1) < squared_radius) {
      VectorCopy(work->contact, frame + 0);
      work->hit = 1;
      return 1;
    }
    LoopHead(0x15A9A8);
  }
  VectorScale(frame + 2, direction, t);
  VectorAdd(frame + 2, start, frame + 2);
  VectorSubtract(frame + 0, centre, frame + 2);
  if (SquaredLength(frame + 0) < squared_radius) {
    work->hit = 1;
    VectorCopy(work->contact, frame + 2);
  }
  return 1;
}

// 1 when the line along the unit direction passes the centre at the radius or farther; an end of
// the segment within the radius answers 0 at once and is left as the contact point.
i32 OutsideSegmentRadius::Body(Ptr<Vec4> centre, Ptr<Vec4> start, Ptr<Vec4> direction, F32 radius,
                               F32 length) {
  const F32 t1 = direction->y * centre->y;
  const F32 t2 = -direction->x;
  const F32 t3 = start->x * t2;
  const F32 t4 = direction->y * start->y;
  const F32 t5 = direction->x * centre->x;
  const F32 t6 = t1 + t5;
  const F32 t7 = direction->z * centre->z;
  const F32 t8 = direction->z * start->z;
  const F32 t9 = t3 - t4;
  const F32 t10 = t9 - t8;
  const F32 t11 = t6 + t7;
  const F32 along = t10 + t11;
  const F32 rr = radius * radius;
  const Ptr<CollisionWork> work = QueryWork();
  Local<Vec4[2]> frame;
  if (along < F32()) {
    VectorSubtract(frame + 1, centre, start);
    if (rr > SquaredLength(frame + 1)) {
      VectorCopy(work->contact, start);
      return 0;
    }
    LoopHead(0x15A7C4);
  } else if (along > length) {
    VectorScale(frame + 0, direction, length);
    VectorAdd(frame + 0, start, frame + 0);
    VectorSubtract(frame + 1, centre, frame + 0);
    if (rr > SquaredLength(frame + 1)) {
      VectorCopy(work->contact, frame + 0);
      return 0;
    }
    LoopHead(0x15A7C4);
  }
  VectorSubtract(frame + 0, centre, start);
  const F32 off_line = SquaredLength(frame + 0) - along * along;
  return rr > off_line ? 0 : 1;
}

namespace triangle {

using namespace vu0;

F32 Component(Ptr<Vec4> vector, i32 axis) { return vector.As<F32>()[axis]; }

Axes ProjectionAxes(Ptr<Vec4> squares) {
  const F32 xx = squares->x, yy = squares->y, zz = squares->z;
  if (xx > yy && xx > zz) return {2, 1};
  if (xx <= yy && yy > zz) return {0, 2};
  return {0, 1};
}

// The edges from corner 1 and their cross product, the normal, into the frame.
void StoreEdgesAndNormal(Ptr<Vec4> corner0, Ptr<Vec4> corner1, Ptr<Vec4> corner2, Ptr<Vec4> frame) {
  Load(vf16, corner0);
  Load(vf17, corner1);
  Load(vf18, corner2);
  vf19.xyz = vf16 - vf17;
  vf20.xyz = vf18 - vf17;
  ACC.xyz = Outer(vf19, vf20);
  vf16.xyz = ACC - Outer(vf20, vf19);
  Store(frame + kEdge1, vf19);
  Store(frame + kEdge2, vf20);
  Store(frame + kNormal, vf16);
}

// Where the segment's line meets the triangle's plane, in units of the direction.
F32 PlaneParameter(Ptr<Vec4> normal, Ptr<Vec4> corner0, Ptr<Vec4> start, F32 dn) {
  const F32 nx = normal->x, ny = normal->y, nz = normal->z;
  const F32 sx = start->x, sy = start->y, sz = start->z;
  const F32 vz = corner0->z, vy = corner0->y, vx = corner0->x;
  const F32 a = ((-nx) * sx - ny * sy) - nz * sz;
  const F32 b = nz * vz + (ny * vy + nx * vx);
  return (a + b) / dn;
}

// The normal's squares over the normal, and the hit point from corner 1.
void SquareNormalAndOffsetHit(Ptr<Vec4> corner1, Ptr<Vec4> hit, Ptr<Vec4> frame) {
  Load(vf16, frame + kNormal);
  Load(vf17, hit);
  Load(vf18, corner1);
  vf16.xyz = vf16 * vf16;
  vf19.xyz = vf17 - vf18;
  Store(frame + kNormal, vf16);
  Store(frame + kFromCorner1, vf19);
}

// Whether the point is inside (or on an edge): its coordinates along the edges towards corners
// 2 and 0 are at least `lower` and add up to at most 1.
bool InsideByCoordinates(F32 u, F32 w, F32 lower) {
  if (lower > u || lower > w) return false;
  return !(u + w > kOne);
}

// Whether the hit point in the frame lies inside the triangle: the edges and the point are seen
// in the plane of the two axes on which the normal is shortest.
bool InsideTriangle(Ptr<Vec4> corner1, Ptr<Vec4> hit, Ptr<Vec4> frame, F32 lower) {
  SquareNormalAndOffsetHit(corner1, hit, frame);
  const auto [a, b] = ProjectionAxes(frame + kNormal);
  const F32 e1a = Component(frame + kEdge1, a), e1b = Component(frame + kEdge1, b);
  const F32 e2a = Component(frame + kEdge2, a), e2b = Component(frame + kEdge2, b);
  const F32 qa = Component(frame + kFromCorner1, a), qb = Component(frame + kFromCorner1, b);
  const F32 det = e2a * e1b - e2b * e1a;
  const F32 nu = qa * e1b - qb * e1a;
  const F32 nw = e2a * qb - e2b * qa;
  const F32 r = kOne / det;
  const F32 u = nu * r;  // along the edge towards corner 2
  const F32 w = nw * r;  // along the edge towards corner 0
  return InsideByCoordinates(u, w, lower);
}

void CrossEdges(Ptr<Vec4> corner0, Ptr<Vec4> corner1, Ptr<Vec4> corner2) {
  Load(vf16, corner0);
  Load(vf17, corner1);
  Load(vf18, corner2);
  vf19.xyz = vf16 - vf17;
  vf20.xyz = vf18 - vf17;
  vf21.xyz = vf18 - vf16;
  ACC.xyz = Outer(vf19, vf20);
  vf16.xyz = ACC - Outer(vf20, vf19);
}

void BoundCorners(Ptr<Vec4> corner0, Ptr<Vec4> corner1, Ptr<Vec4> corner2) {
  Load(vf16, corner0);
  Load(vf17, corner1);
  Load(vf18, corner2);
  vf19.xyz = Min(vf16, vf17);
  vf20.xyz = Max(vf16, vf17);
  vf19.xyz = Min(vf19, vf18);
  vf20.xyz = Max(vf20, vf18);
}

void StoreQuickNormal(Ptr<Vec4> frame) {
  vf17.xyz = vf16 * vf16;
  vf17.z = vf17 + vf17.x;
  vf17.z = vf17 + vf17.y;
  Q = vf0.w / Sqrt(vf17.z);
  vf16.xyz = vf16 * Q;
  Store(frame + kNormal, vf16);
  Store(QueryWork()->normal, vf16);
}

}  // namespace triangle
}  // namespace lifted

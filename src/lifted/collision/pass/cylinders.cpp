// Whether a point is near an object at all, and whether two upright cylinders touch. A cylinder
// hangs from its reference point: it covers the heights from y - height up to y.
#include "lifted/collision/pass/routines.h"
#include "lifted/records/mission.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

GLOBAL(0x4D7398, ShortSegmentLow, F32);   // a horizontal length strictly between these two takes
GLOBAL(0x4D739C, ShortSegmentHigh, F32);  // the segment for a single point
GLOBAL(0x4D9528, SegmentStartBound, F32);
GLOBAL(0x4D952C, BaseEndBound, F32);

constexpr F32 kOne = F32::FromBits(0x3F800000);

F32 SquaredXZ(F32 x, F32 z) { return x * x + z * z; }

void SetContactXYZ(Ptr<Vec4> from) {
  const Ptr<CollisionWork> work = QueryWork();
  work->contact->x = from->x.Load();
  work->contact->y = from->y.Load();
  work->contact->z = from->z.Load();
}

// The segment's working vectors in the guest frame.
struct SegmentFrame {
  Ptr<Vec4> start, end, along, difference, unit, closest;
};

// The short segment: the point of its start at the top's height, inside the circle or not.
void TestShortSegment(Ptr<Vec4> reference, const SegmentFrame& f, F32 rr) {
  f.closest->x = f.start->x.Load();
  f.closest->y = reference->y.Load();
  f.closest->z = f.start->z.Load();
  VectorSubtract(f.along, reference, f.closest);
  if (SquaredXZ(f.along->x, f.along->z) <= rr) {
    QueryWork()->hit = 1;
    SetContactXYZ(f.closest);
  }
}

// The nearest point of the line lies beyond one end, `end`: no height is tested again.
void TestSegmentEnd(Ptr<Vec4> reference, const SegmentFrame& f, Ptr<Vec4> end, F32 rr, F32 length) {
  VectorSubtract(f.difference, reference, end);
  const F32 d2 = SquaredXZ(f.difference->x, f.difference->z);
  if (rr < d2) return;
  const F32 off_x = f.closest->x - reference->x;
  const F32 off_z = f.closest->z - reference->z;
  const F32 e2 = off_x * off_x + off_z * off_z;
  const F32 inside = Sqrt(rr - e2) - Sqrt(d2 - e2);
  const F32 horizontal = Sqrt(SquaredXZ(f.along->x, f.along->z));
  const Ptr<CollisionWork> work = QueryWork();
  work->hit = 1;
  work->distance = ((horizontal - inside) * length) / horizontal;
  SetContactXYZ(f.closest);
}

// The nearest point of the line lies on the segment; it must lie in the height span too.
void TestSegmentInner(Ptr<Vec4> reference, const SegmentFrame& f, F32 rr, F32 height) {
  VectorSubtract(f.difference, reference, f.closest);
  const F32 e2 = SquaredXZ(f.difference->x, f.difference->z);
  if (rr < e2) return;
  const F32 top = reference->y;
  if (top < f.closest->y) return;
  if (f.closest->y < reference->y - height) return;
  const F32 s2 = SquaredXZ(reference->x - f.start->x, reference->z - f.start->z);
  const Ptr<CollisionWork> work = QueryWork();
  if (rr > s2) {
    work->distance = F32();
    SetContactXYZ(f.start);
  } else {
    const F32 inside = Sqrt(rr - e2);
    VectorSubtract(f.difference, f.closest, f.start);
    work->distance = Sqrt(SquaredXZ(f.difference->x, f.difference->z)) - inside;
    SetContactXYZ(f.closest);
  }
  work->hit = 1;
}

}  // namespace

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
  const Ptr<CollisionWork> work = QueryWork();
  work->hit = 0;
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
    work->hit = 1;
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
  if (dz * dz + dx * dx < squared_radius) QueryWork()->hit = 1;
}

}  // namespace lifted

namespace lifted {

// The distances differ by path: none on the short path, along the segment scaled by its length
// beyond an end, and horizontal from the start on the segment.
void TestSegmentAgainstObject::Body(Ptr<Vec4> reference, Ptr<Vec4> start, Ptr<Vec4> direction,
                                    F32 radius, F32 height, F32 length) {
  const F32 span = Cleaned(length);
  const F32 rr = radius * radius;
  QueryWork()->hit = 0;
  Local<Vec4[6]> frame;
  const SegmentFrame f{frame + 0, frame + 1, frame + 2, frame + 3, frame + 4, frame + 5};
  VectorCopy(f.start, start);
  const F32 ex = direction->x * span + start->x;
  const F32 ey = start->y + direction->y * span;
  const F32 ez = start->z + direction->z * span;
  f.end->y = ey;
  f.end->z = ez;
  f.end->x = ex;
  if (ey > reference->y) {
    if (f.start->y > reference->y) return;  // both ends above the top
    LoopHead(0x15D854);
  }
  const F32 bottom = reference->y - height;
  if (bottom > ey) {
    if (bottom > f.start->y) return;  // both ends below the bottom
    LoopHead(0x15D878);
  }
  VectorSubtract(f.along, f.end, f.start);
  f.unit->x = f.along->x.Load();
  f.unit->z = f.along->z.Load();
  f.unit->w = kOne;
  f.unit->y = F32();
  Vu0VectorNormalize(f.unit, f.unit);
  const F32 nx = f.unit->x, ny = f.unit->y, nz = f.unit->z;
  const F32 dx = f.along->x, dy = f.along->y, dz = f.along->z;
  const F32 horizontal = nz * dz + (ny * dy + nx * dx);
  if (horizontal > ShortSegmentLow) {
    if (horizontal < ShortSegmentHigh) return TestShortSegment(reference, f, rr);
    LoopHead(0x15D968);
  }
  const F32 sx = f.start->x, sy = f.start->y, sz = f.start->z;
  const F32 ax = reference->x, ay = reference->y, az = reference->z;
  const F32 towards = ((sx * (-nx) - sy * ny) - sz * nz) + (nz * az + (ny * ay + nx * ax));
  const F32 t = towards / horizontal;
  f.closest->x = dx * t + sx;
  f.closest->y = dy * t + sy;
  f.closest->z = dz * t + sz;
  if (t < SegmentStartBound) {
    LoopHead(0x15DA34);
    return TestSegmentEnd(reference, f, f.start, rr, span);
  }
  if (t > kOne) return TestSegmentEnd(reference, f, f.end, rr, span);
  TestSegmentInner(reference, f, rr, height);
}

// The cylinder stands from its base point down by its height. Beyond either end only the rim
// point on the far side of the axis from the sphere is tried, and then the end face.
void TestSphereAgainstCylinder::Body(Ptr<Vec4> base, Ptr<Vec4> centre, F32 radius, F32 height,
                                     F32 sphere_radius) {
  const F32 r_cylinder = Cleaned(radius), h = Cleaned(height), r = Cleaned(sphere_radius);
  const Ptr<CollisionWork> work = QueryWork();
  work->hit = 0;
  const F32 dy = base->y - centre->y;
  Local<Vec4[2]> frame;
  const Ptr<Vec4> d = frame + 0, rim = frame + 1;
  VectorSubtract(d, base, centre);
  const F32 x = d->x, y = d->y, z = d->z;
  work->distance = (x * x + y * y) + z * z;
  if (dy < -r) return;
  if (dy > h + r) return;
  const bool other_end = h < dy;
  const bool base_end = !other_end && dy < BaseEndBound;
  F32 limit, across;
  if (other_end || base_end) {
    d->y = F32();
    Vu0VectorNormalize(rim, d);
    const F32 rr = r * r;
    VectorScale(rim, rim, r_cylinder);
    VectorAdd(rim, rim, base);
    if (other_end) rim->y = rim->y - h;
    VectorSubtract(rim, centre, rim);
    const F32 qx = rim->x, qy = rim->y, qz = rim->z;
    if ((qx * qx + qy * qy) + qz * qz < rr) {
      work->hit = 1;
      return;
    }
    limit = r_cylinder * r_cylinder;
    across = SquaredXZ(d->x, d->z);
  } else {
    const F32 reach = r_cylinder + r;
    limit = reach * reach;
    across = SquaredXZ(d->x, d->z);
  }
  if (!other_end) LoopHead(0x15DF00);
  if (across < limit) work->hit = 1;
}

}  // namespace lifted

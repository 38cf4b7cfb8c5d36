// Segments through the collision meshes of the first pool's objects: a clip that stops a
// movement at the first triangle in its way, and a cast that reports the first triangle crossed.
#include "lifted/collision/pass/routines.h"
#include "lifted/collision/pass/transform.h"
#include "lifted/collision/pass/triangle.h"
#include "lifted/records/mission.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

using namespace triangle;

GLOBAL(0x4D72F8, ClipParallelLow, F32);
GLOBAL(0x4D72FC, ClipParallelHigh, F32);
GLOBAL(0x4D9504, ClipLowerBound, F32);
GLOBAL(0x4D7300, CastParallelLow, F32);
GLOBAL(0x4D7304, CastParallelHigh, F32);
GLOBAL(0x4D9508, MeshCastLowerBound, F32);

// Whether the segment in the work area, along `direction`, can come near the object at all:
// a mesh of a triangle or more, within reach in the horizontal plane, its bounding sphere near
// the segment's line. The object is transformed into the work area when it can.
bool PrepareObject(Ptr<ObjectRecord> object, Ptr<Vec4> direction, u32 fours_loop, u32 rest_loop) {
  const u16 flags = object->flags;
  if (flags & ObjectRecord::kHiddenByArea) return false;
  if (flags & ObjectRecord::kSwitchedOff) return false;
  const Ptr<CollisionMesh> mesh = object->mesh;
  if (mesh->vertex_count < 4) return false;
  const Ptr<ObjectDrawRecord> model = object->draw_record;
  const F32 radius = model->sphere_radius;
  const Ptr<SegmentSweepWork> work = SweepWork();
  if (OutsideRadiusXZ(object, work->start, work->length + radius) != 0) return false;
  if (OutsideSegmentRadius(model->position, work->start, direction, radius, work->length) != 0) {
    return false;
  }
  LoadMatrixVu0(object->matrix);
  TransformVertices(mesh->vertices, mesh->vertex_count, fours_loop, rest_loop);
  return true;
}

// The loops of the strip walks, and what a triangle test answers.
struct Walk {
  u32 strip_loop, triangle_loop;
};

// Runs `test` on each triangle of the mesh until it answers true. A mesh without strips, or a
// strip without a triangle, gives none: the game's loops run once before they test their counts.
template <class Test>
bool WalkTriangles(Ptr<CollisionMesh> mesh, const Walk& walk, const Test& test) {
  const i32 strips = mesh->strip_count;
  Ptr<MeshPacket> strip = mesh->strips;
  for (i32 s = strips; s > 0; --s) {
    LoopHead(walk.strip_loop);
    const u16 count = strip->entry_count;
    Ptr<StripRecord> element = strip->entries;
    for (i32 k = count - 2; k > 0; --k, ++element) {
      LoopHead(walk.triangle_loop);
      if (test(element[0]->corner, element[1]->corner, element[2]->corner)) return true;
    }
    strip = NextStrip(strip, count);
  }
  return false;
}

// The clip's test: whether the triangle is crossed, leaving the crossing in the work area.
bool ClipCrosses(Ptr<Vec4> corner0, Ptr<Vec4> corner1, Ptr<Vec4> corner2, Ptr<Vec4> direction,
                 F32 lower, Ptr<Vec4> frame) {
  StoreEdgesAndNormal(corner0, corner1, corner2, frame);
  const Ptr<Vec4> normal = frame + kNormal;
  const F32 nx = normal->x, ny = normal->y, nz = normal->z;
  const F32 dx = direction->x, dy = direction->y, dz = direction->z;
  const F32 d = (nx * dx + ny * dy) + nz * dz;
  if (d > ClipParallelLow) {
    if (ClipParallelHigh > d) return false;
    LoopHead(0x159E94);
  }
  const Ptr<SegmentSweepWork> work = SweepWork();
  const Ptr<Vec4> start = work->start;
  const F32 px = start->x, py = start->y, pz = start->z;
  const F32 vx = corner0->x, vy = corner0->y, vz = corner0->z;
  const F32 num = ((((-nx) * px) - ny * py) - nz * pz) + ((nx * vx + ny * vy) + nz * vz);
  const F32 t = num / d;
  if (lower > t) return false;
  if (t > work->length) return false;
  work->candidate->x = px + dx * t;
  work->candidate->y = py + dy * t;
  work->distance = t;
  work->candidate->z = pz + dz * t;
  return InsideTriangle(corner1, work->candidate, frame, lower);
}

// The cast's test, its sums grouped as its own.
bool CastCrosses(Ptr<Vec4> corner0, Ptr<Vec4> corner1, Ptr<Vec4> corner2, Ptr<Vec4> direction,
                 F32 lower, Ptr<Vec4> frame) {
  StoreEdgesAndNormal(corner0, corner1, corner2, frame);
  const Ptr<Vec4> normal = frame + kNormal;
  const F32 nx = normal->x, ny = normal->y, nz = normal->z;
  const F32 p1 = nx * direction->x;
  const F32 p2 = direction->y * ny;
  const F32 p3 = direction->z * nz;
  const F32 d = p3 + (p1 + p2);
  if (CastParallelLow < d && d < CastParallelHigh) return false;
  const Ptr<SegmentSweepWork> work = SweepWork();
  const Ptr<Vec4> start = work->start;
  const F32 a1 = nx * corner0->x;
  const F32 a2 = ny * corner0->y;
  const F32 a3 = corner0->z * nz;
  const F32 c1 = start->x * (-nx);
  const F32 c2 = start->y * ny;
  const F32 c3 = start->z * nz;
  const F32 t = (((a1 + a2) + a3) + ((c1 - c2) - c3)) / d;
  if (lower > t) return false;
  if (t > work->length) return false;
  work->candidate->x = (t * direction->x) + start->x;
  work->candidate->y = (direction->y * t) + start->y;
  work->distance = t;
  work->candidate->z = (direction->z * t) + start->z;
  return InsideTriangle(corner1, work->candidate, frame, MeshCastLowerBound);
}

}  // namespace

// `end` receives the start moved along the unit direction by the length, cut at the first
// triangle crossed beyond the start; 1 when any triangle was crossed. A later triangle cannot cut
// the length again, even a nearer one: it would have to lie beyond the first.
i32 ClipSegmentToObjectMeshes::Body(Ptr<Vec4> start, Ptr<Vec4> direction, Ptr<Vec4> end,
                                    F32 length) {
  const Ptr<SegmentSweepWork> work = SweepWork();
  F32 best = F32();
  const i32 count = CurrentMission.Load()->object_counts[0];
  work->length = length;
  VectorCopy(work->start, start);
  i32 hit = 0;
  Local<Vec4[kSlots]> frame;
  for (i32 i = 0; i < count; ++i) {
    LoopHead(0x159C38);
    const Ptr<ObjectRecord> object = ObjectPools[0].Load() + i;
    if (!PrepareObject(object, direction, 0x159CE0, 0x159D78)) continue;
    const F32 lower = ClipLowerBound;
    WalkTriangles(object->mesh, {0x159DE0, 0x159DF0},
                  [&](Ptr<Vec4> corner0, Ptr<Vec4> corner1, Ptr<Vec4> corner2) {
                    if (!ClipCrosses(corner0, corner1, corner2, direction, lower, frame)) {
                      return false;
                    }
                    hit = 1;
                    if (work->distance > best) {
                      work->length = work->distance.Load();
                      best = work->length;
                    }
                    return false;
                  });
  }
  VectorScale(frame + kEdge2, direction, work->length);
  VectorAdd(work->start, work->start, frame + kEdge2);
  VectorCopy(end, work->start);
  return hit;
}

// 1 at the first triangle crossed, in pool, strip and triangle order, whose crossing and
// parameter the work area then holds; the length in the work area becomes that parameter.
i32 CastSegmentAgainstObjectMeshes::Body(Ptr<Vec4> start, Ptr<Vec4> direction, F32 length) {
  const Ptr<SegmentSweepWork> work = SweepWork();
  const u16 count = CurrentMission.Load()->object_counts[0];
  work->length = length;
  VectorCopy(work->start, start);
  const Ptr<ObjectRecord> pool = ObjectPools[0];
  Local<Vec4[kSlots]> frame;
  for (i32 i = 0; i < count; ++i) {
    LoopHead(0x15A1B0);
    const Ptr<ObjectRecord> object = pool + i;
    if (!PrepareObject(object, direction, 0x15A258, 0x15A2F0)) continue;
    const F32 lower = MeshCastLowerBound;
    const bool crossed =
        WalkTriangles(object->mesh, {0x15A350, 0x15A360},
                      [&](Ptr<Vec4> corner0, Ptr<Vec4> corner1, Ptr<Vec4> corner2) {
                        return CastCrosses(corner0, corner1, corner2, direction, lower, frame);
                      });
    if (crossed) {
      work->length = work->distance.Load();
      return 1;
    }
  }
  return 0;
}

}  // namespace lifted

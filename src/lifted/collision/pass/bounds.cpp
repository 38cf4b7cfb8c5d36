// The bounds of an object's collision mesh, from its copy in world space in the work area.
#include "lifted/collision/pass/routines.h"
#include "lifted/collision/pass/transform.h"
#include "lifted/effects/surfaces/routines.h"
#include "lifted/kit/vu0.h"
#include "lifted/library/math/routines.h"
#include "lifted/records/mission.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

using namespace vu0;

GLOBAL(0x4D72EC, BoxMinimumStart, F32);
GLOBAL(0x4D72F0, BoxMaximumStart, F32);
GLOBAL(0x4D72F4, SquaredReachStart, F32);

constexpr F32 kOne = F32::FromBits(0x3F800000);
constexpr F32 kHalf = F32::FromBits(0x3F000000);

struct Span {
  F32 low, high;

  // Both tests are strict; a new bound is a float move of the value.
  void Take(F32 value) {
    if (value < low) low = Cleaned(value);
    if (value > high) high = Cleaned(value);
  }
  F32 Centre() const { return (low + high) * kHalf; }
};

struct Box {
  Span x, y, z;

  void Take(Ptr<Vec4> point) {
    const F32 px = point->x, py = point->y, pz = point->z;
    x.Take(px);
    y.Take(py);
    z.Take(pz);
  }
};

// Copies each vertex through the matrix into the work area, with the boxes of both copies.
void CopyToWorld(Ptr<Vec4> vertices, u32 count, Box& local, Box& world) {
  const Ptr<Vec4> copy = QueryWork()->vertices;
  for (u32 i = 0; i < count; ++i) {
    LoopHead(0x159218);
    local.Take(vertices + i);
    Load(vf16, vertices + i);
    TransformByMatrix(vf16);
    Store(copy + i, vf16);
    world.Take(copy + i);
  }
}

struct Reach {
  F32 squared, squared_horizontal;
};

// The largest distances of the copied vertices from `centre`.
void MeasureReach(Ptr<Vec4> difference, Ptr<Vec4> centre, u32 count, Reach& reach) {
  const Ptr<Vec4> copy = QueryWork()->vertices;
  for (u32 i = 0; i < count; ++i) {
    LoopHead(0x1593B8);
    VectorSubtract(difference, centre, copy + i);
    const F32 dx = difference->x, dy = difference->y, dz = difference->z;
    const F32 xx = dx * dx, zz = dz * dz;
    const F32 horizontal = xx + zz;
    if (horizontal > reach.squared_horizontal) reach.squared_horizontal = horizontal;
    const F32 yy = dy * dy;
    const F32 full = (xx + yy) + zz;
    if (full > reach.squared) reach.squared = full;
  }
}

// The library's root stands in for one that is not a number.
F32 RootOf(F32 square, F32 root) { return root == root ? root : FloatSquareRoot(square); }

// Hands each triangle whose first element carries the marker to the surface effects, in the next
// free record. A strip walk that has no strip, or a strip without a triangle, does nothing: the
// game's loops run once before they test their counts.
void RegisterMarkedTriangles(Ptr<ObjectRecord> object, Ptr<CollisionMesh> mesh) {
  Ptr<MeshPacket> strip = mesh->strips;
  const i32 strips = mesh->strip_count;
  u16 elements = strip->entry_count;
  for (i32 k = strips; k > 0; --k) {
    LoopHead(0x159518);
    Ptr<StripRecord> element = strip->entries;
    for (i32 e = elements - 2; e > 0; --e, ++element) {
      LoopHead(0x159528);
      if (element->marker != kMarksTriangle) continue;
      const i32 n = SurfaceEffectCount;
      StartSurfaceEffect(object, &SurfaceEffectPool[n], mesh.As<SurfaceMeshRecord>(),
                         element.As<SurfaceEffectSource>());
      SurfaceEffectCount = SurfaceEffectCount + 1;
    }
    if (k > 1) {
      strip = NextStrip(strip, elements);
      elements = strip->entry_count;
    }
  }
}

}  // namespace

// The radii are measured from the centre of the world-space box; the bounding centre stored is
// the object-space box centre through the matrix.
i32 ComputeObjectBounds::Body(Ptr<ObjectRecord> object) {
  const Ptr<CollisionMesh> mesh = object->mesh;
  const F32 lo = BoxMinimumStart;
  const Ptr<Vec4> vertices = mesh->vertices;
  LoadMatrixVu0(object->matrix);
  const F32 hi = BoxMaximumStart;
  const u32 count = mesh->vertex_count;
  Local<Vec4> difference, centre;
  Box local{{Cleaned(lo), Cleaned(hi)}, {Cleaned(lo), Cleaned(hi)}, {Cleaned(lo), Cleaned(hi)}};
  Box world{{Cleaned(lo), Cleaned(hi)}, {Cleaned(lo), Cleaned(hi)}, {lo, hi}};
  centre->w = kOne;
  CopyToWorld(vertices, CopiedVertices(count), local, world);

  object->lowest_y = world.y.low;
  object->highest_y = world.y.high;
  Reach reach{SquaredReachStart, F32()};
  reach.squared_horizontal = Cleaned(reach.squared);
  const u32 measured = mesh->vertex_count;
  centre->x = world.x.Centre();
  centre->y = world.y.Centre();
  centre->z = world.z.Centre();
  const F32 cx = local.x.Centre(), cy = local.y.Centre(), cz = local.z.Centre();
  MeasureReach(difference, centre, CopiedVertices(measured), reach);

  const F32 horizontal = RootOf(reach.squared_horizontal, Sqrt(reach.squared_horizontal));
  const F32 full_root = Sqrt(reach.squared);
  object->draw_record.Load()->radius = horizontal;
  const F32 full = RootOf(reach.squared, full_root);
  object->draw_record.Load()->sphere_radius = full;

  object->local_point->x = cx;
  object->local_point->y = cy;
  object->local_point->z = cz;
  object->local_point->w = kOne;
  LoadMatrixVu0(object->matrix);
  Load(vf16, object->local_point);
  TransformByMatrix(vf16);
  Store(centre, vf16);

  const Ptr<ObjectDrawRecord> model = object->draw_record;
  const u32 walked = mesh->vertex_count;
  model->position->x = centre->x.Load();
  model->position->y = centre->y.Load();
  model->position->z = centre->z.Load();
  if (walked < 4) return 0;
  RegisterMarkedTriangles(object, mesh);
  return 1;
}

}  // namespace lifted

// Segments cast through the collision meshes of the listed objects. The segment is kept as short
// as the nearest hit so far: every later object and triangle is tested against what is left.
#include "lifted/collision/pass/routines.h"
#include "lifted/collision/queries/mesh_walk.h"
#include "lifted/collision/queries/routines.h"
#include "lifted/kit/vu0.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

// A triangle whose normal's dot product with the direction lies strictly inside its pass's window
// is not hit. Two sweeps of two passes each.
struct FacingWindow : Record {
  SIZE(8);
  FIELD(0x0, lower, F32);
  FIELD(0x4, upper, F32);
};
GLOBAL(0x4D72CC, SweepFacingWindows, FacingWindow[4]);
// The least hit parameter and barycentric weight that count, per sweep.
GLOBAL(0x4D94FC, SweepLowerBounds, F32[2]);

namespace {

using namespace vu0;
using collision::Lanes3;
using collision::MeshLoops;
using collision::Triangle;

constexpr F32 kHalf = 0.5f;
constexpr F32 kOne = 1.0f;
constexpr i16 kSkippedStrip = 0x80;
constexpr u16 kSecondListCode = 0x4000;

// The guest PCs of one pass of one sweep.
struct PassPoints {
  MeshLoops loops;
  u32 objects, plane;
  u32 radius_return, sphere_return, matrix_return, scale_return, add_return;
};

struct SweepPoints {
  i32 sweep;  // Which facing windows and lower bound.
  bool skips_mounted;
  u32 copy_return, scale_return, add_return, tail_scale_return, tail_add_return;
  PassPoints passes[2];
};

constexpr SweepPoints kFirstSweep{0,
                                  false,
                                  0x156088,
                                  0x156098,
                                  0x1560A8,
                                  0x156D54,
                                  0x156D68,
                                  {{{0x1561D0, 0x156268, 0x1562B8, 0x1562F8},
                                    0x156130,
                                    0x156470,
                                    0x156184,
                                    0x1561AC,
                                    0x1561C0,
                                    0x15669C,
                                    0x1566AC},
                                   {{0x1567E0, 0x156878, 0x1568C8, 0x156908},
                                    0x156740,
                                    0x156A80,
                                    0x156794,
                                    0x1567BC,
                                    0x1567D0,
                                    0x156CB0,
                                    0x156CC0}}};

constexpr SweepPoints kSecondSweep{1,
                                   true,
                                   0x156E38,
                                   0x156E48,
                                   0x156E58,
                                   0x157B14,
                                   0x157B28,
                                   {{{0x156F80, 0x157018, 0x157068, 0x1570A8},
                                     0x156EE0,
                                     0x157220,
                                     0x156F34,
                                     0x156F5C,
                                     0x156F70,
                                     0x15744C,
                                     0x15745C},
                                    {{0x1575A0, 0x157638, 0x157688, 0x1576C8},
                                     0x1574F0,
                                     0x157840,
                                     0x157550,
                                     0x157578,
                                     0x15758C,
                                     0x157A70,
                                     0x157A80}}};

class SegmentSweep {
 public:
  SegmentSweep(const SweepPoints& points, Ptr<Vec4> start, Ptr<Vec4> direction)
      : points_(points), start_(start), direction_(direction) {}

  i32 Run(Ptr<Vec4> end, F32 length) {
    SetUp(length);
    for (i32 pass = 0; pass < 2; ++pass) RunPass(pass);
    Local<Vec4> reach;
    VectorScale.From(points_.tail_scale_return, reach, direction_, work_->length);
    VectorAdd.From(points_.tail_add_return, end, &work_->start, reach);
    return surface_;
  }

 private:
  void SetUp(F32 length) {
    work_->length = length;
    work_->half_extent = length * kHalf;
    work_->hit = 0;
    surface_ = 0;
    work_->rise = direction_->y * length;
    VectorCopy.From(points_.copy_return, &work_->start, start_);
    VectorScale.From(points_.scale_return, midpoint_, direction_, work_->half_extent);
    VectorAdd.From(points_.add_return, midpoint_, start_, midpoint_);
    const F32 start_y = work_->start->y;
    SetYRange(start_y, start_y + work_->rise);
    const F32 x = direction_->x, z = direction_->z;
    horizontal_ = Sqrt(x * x + z * z);
    work_->half_extent = work_->half_extent * horizontal_;
  }

  // The lower of the two into low_y_, the other into high_y_; unordered keeps them as they are.
  void SetYRange(F32 start_y, F32 end_y) {
    const bool falls = start_y > end_y;
    low_y_ = Cleaned(falls ? end_y : start_y);
    high_y_ = Cleaned(falls ? start_y : end_y);
  }

  void RunPass(i32 pass) {
    const PassPoints& at = points_.passes[pass];
    const i32 count = CollisionLists[pass]->count;
    for (i32 i = 0; i < count; ++i) {
      LoopHead(at.objects);
      const Ptr<ObjectRecord> object = CollisionLists[pass]->entries.Load()[i];
      if (pass == 1 && points_.skips_mounted && object->info->mount_link != 0) continue;
      TestObject(object, pass, at);
    }
  }

  // The cheap rejections, then the mesh in world space and its strips.
  void TestObject(Ptr<ObjectRecord> object, i32 pass, const PassPoints& at) {
    const F32 extent = work_->half_extent;
    const Ptr<ObjectDrawRecord> model = object->draw_record;
    const Ptr<CollisionMesh> mesh = object->mesh;
    const F32 reach = extent + model->radius;
    if (object->lowest_y > high_y_) return;
    if (low_y_ > object->highest_y) return;
    if (OutsideRadiusXZ.From(at.radius_return, object, midpoint_, reach) != 0) return;
    if (OutsideSegmentRadius.From(at.sphere_return, &model->position, &work_->start, direction_,
                                  model->sphere_radius, work_->length) != 0) {
      return;
    }
    LoadMatrixVu0.From(at.matrix_return, &object->matrix);
    if (!collision::TransformMesh(mesh, at.loops)) return;
    F32 bound;
    collision::WalkStrips(
        mesh, at.loops,
        [&](Ptr<StripRecord> first) {
          if (first->marker_a == kSkippedStrip) return false;
          bound = SweepLowerBounds[points_.sweep];
          return true;
        },
        [&](Triangle triangle) { TestTriangle(triangle, object, pass, at, bound); });
  }

  void TestTriangle(Triangle triangle, Ptr<ObjectRecord> object, i32 pass, const PassPoints& at,
                    F32 bound) {
    const Ptr<Vec4> corner0 = triangle.Corner(0), corner1 = triangle.Corner(1);
    LoadCornersAndBox(corner0, corner1, triangle.Corner(2));
    if (OutsideBox()) return;
    const Lanes3 edge1 = Lanes3::Of(vf19), edge2 = Lanes3::Of(vf20), normal = Lanes3::Of(vf16);
    const F32 facing = (normal.lane[0] * direction_->x + normal.lane[1] * direction_->y) +
                       normal.lane[2] * direction_->z;
    const Ptr<FacingWindow> window = &SweepFacingWindows[points_.sweep * 2 + pass];
    if (facing > window->lower && facing < window->upper) return;
    LoopHead(at.plane);
    const F32 t = PlaneParameter(normal, corner0, facing);
    if (bound > t) return;
    if (t > work_->length) return;
    const Ptr<Vec4> start = &work_->start;
    work_->candidate->x = start->x + direction_->x * t;
    work_->candidate->y = start->y + direction_->y * t;
    work_->candidate->z = start->z + direction_->z * t;
    if (!Inside(edge1, edge2, corner1)) return;
    RecordHit(t, object, pass, at, triangle.first);
  }

  // V0, V1 and V2 into vf16 to vf18; their box, grown sideways by the half extent, to the work
  // area; the edges V0 - V1 and V2 - V1 in vf19 and vf20 and their cross product in vf16.
  void LoadCornersAndBox(Ptr<Vec4> corner0, Ptr<Vec4> corner1, Ptr<Vec4> corner2) {
    Load(vf16, corner0);
    Load(vf17, corner1);
    Load(vf18, corner2);
    MoveIn(vf21, work_->half_extent);
    vf22.xyz = Min(vf16, vf17);
    vf23.xyz = Max(vf16, vf17);
    vf19.xyz = vf16 - vf17;
    vf20.xyz = vf18 - vf17;
    vf22.xyz = Min(vf22, vf18);
    vf23.xyz = Max(vf23, vf18);
    vf22.xz = vf22 - vf21.x;
    vf23.xz = vf23 + vf21.x;
    ACC.xyz = Outer(vf19, vf20);
    vf16.xyz = ACC - Outer(vf20, vf19);
    Store(&work_->box_min, vf22);
    Store(&work_->box_max, vf23);
  }

  // The segment's y range and the square of its half extent about the midpoint; touching passes.
  bool OutsideBox() const {
    const Ptr<Vec4> low = &work_->box_min, high = &work_->box_max;
    if (low->y > high_y_) return true;
    if (low_y_ > high->y) return true;
    if (low->x > midpoint_->x) return true;
    if (low->z > midpoint_->z) return true;
    if (midpoint_->x > high->x) return true;
    return midpoint_->z > high->z;
  }

  // Where along the segment the triangle's plane lies: n·(V0 - P) / n·D.
  F32 PlaneParameter(const Lanes3& normal, Ptr<Vec4> corner0, F32 facing) const {
    const Ptr<Vec4> start = &work_->start;
    const F32 flipped = -normal.lane[0];
    const F32 from_start =
        (flipped * start->x - normal.lane[1] * start->y) - normal.lane[2] * start->z;
    const F32 to_corner =
        (normal.lane[0] * corner0->x + normal.lane[1] * corner0->y) + normal.lane[2] * corner0->z;
    const F32 numerator = from_start + to_corner;
    return numerator / facing;
  }

  // The candidate point by its barycentric weights, in the plane that drops the normal's largest
  // component (ties drop the later axis); edges and corners are inside.
  bool Inside(const Lanes3& edge1, const Lanes3& edge2, Ptr<Vec4> corner1) const {
    Load(vf17, &work_->candidate);
    Load(vf18, corner1);
    vf16.xyz = vf16 * vf16;  // vf16 still holds the normal.
    vf19.xyz = vf17 - vf18;
    const Lanes3 squares = Lanes3::Of(vf16), offset = Lanes3::Of(vf19);
    const auto [u, v] = collision::DropLargestAxis(squares);
    const F32 determinant = edge2.lane[u] * edge1.lane[v] - edge2.lane[v] * edge1.lane[u];
    const F32 alpha_part = edge2.lane[u] * offset.lane[v] - edge2.lane[v] * offset.lane[u];
    const F32 beta_part = offset.lane[u] * edge1.lane[v] - offset.lane[v] * edge1.lane[u];
    const F32 inverse = kOne / determinant;
    const F32 beta = beta_part * inverse;
    const F32 alpha = alpha_part * inverse;
    const F32 bound = SweepLowerBounds[points_.sweep];
    if (bound > beta) return false;
    if (bound > alpha) return false;
    return !(kOne < beta + alpha);
  }

  // The hit record, and the segment shortened to end at the hit.
  void RecordHit(F32 t, Ptr<ObjectRecord> object, i32 pass, const PassPoints& at,
                 Ptr<StripRecord> first) {
    work_->hit = 1;
    work_->length = t;
    work_->distance = t;
    const u16 code = object->player;
    work_->hit_code = pass == 0 ? code : static_cast<u16>(code | kSecondListCode);
    work_->hit_object = object;
    surface_ = static_cast<i16>(first->surface);
    VectorScale.From(at.scale_return, midpoint_, direction_, t * kHalf);
    VectorAdd.From(at.add_return, midpoint_, start_, midpoint_);
    const F32 rise = direction_->y * t;
    work_->rise = rise;
    const F32 start_y = work_->start->y;
    SetYRange(start_y, start_y + rise);
    work_->half_extent = (t * kHalf) * horizontal_;
  }

  const SweepPoints& points_;
  const Ptr<Vec4> start_, direction_;
  const Ptr<SegmentSweepWork> work_ = SweepWork();
  Local<Vec4> midpoint_;
  F32 low_y_, high_y_;
  F32 horizontal_;  // The direction's length in x and z.
  i32 surface_ = 0;
};

struct CastPoints {
  u32 subtract_return, normalize_return, sweep_return;
};
constexpr CastPoints kCast{0x157B98, 0x157BEC, 0x157C00};
constexpr CastPoints kCastAlt{0x157C48, 0x157C9C, 0x157CB0};

// The direction and length from one point to the other, and the sweep along them.
i32 CastBetween(const auto& sweep, const CastPoints& at, Ptr<Vec4> start, Ptr<Vec4> end,
                Ptr<Vec4> reached) {
  Local<Vec4> direction;
  VectorSubtract.From(at.subtract_return, direction, end, start);
  const F32 x = direction->x, y = direction->y, z = direction->z;
  const F32 length = Cleaned(Sqrt((x * x + y * y) + z * z));
  Vu0VectorNormalize.From(at.normalize_return, direction, direction);
  sweep.From(at.sweep_return, start, direction, reached, length);
  return SweepWork()->hit;
}

}  // namespace

i32 SweepSegmentAgainstObjects::Body(Ptr<Vec4> start, Ptr<Vec4> direction, Ptr<Vec4> end,
                                     F32 length) {
  return SegmentSweep(kFirstSweep, start, direction).Run(end, length);
}

i32 SweepSegmentSkippingMountedObjects::Body(Ptr<Vec4> start, Ptr<Vec4> direction, Ptr<Vec4> end,
                                             F32 length) {
  return SegmentSweep(kSecondSweep, start, direction).Run(end, length);
}

i32 CastSegment::Body(Ptr<Vec4> start, Ptr<Vec4> end, Ptr<Vec4> reached) {
  return CastBetween(SweepSegmentAgainstObjects, kCast, start, end, reached);
}

i32 CastSegmentAlt::Body(Ptr<Vec4> start, Ptr<Vec4> end, Ptr<Vec4> reached) {
  return CastBetween(SweepSegmentSkippingMountedObjects, kCastAlt, start, end, reached);
}

}  // namespace lifted

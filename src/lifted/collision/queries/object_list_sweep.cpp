// The far end of a segment placed clear of the objects: a ray cast through the meshes of both
// object lists pulls it back in front of what it meets, and the ground and ceiling of the current
// player's area and a least distance from the near end settle it.
#include "lifted/collision/pass/routines.h"
#include "lifted/collision/queries/mesh_walk.h"
#include "lifted/collision/queries/routines.h"
#include "lifted/kit/vu0.h"
#include "lifted/records/machine.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

// A triangle whose normal's dot product with the ray lies strictly between a pass's two bounds is
// not hit: of the first list, then of the second.
GLOBAL(0x4D72B0, CastFacingBands, F32[4]);
GLOBAL(0x4D72C0, PlacementPullBack, F32);     // Taken off the distance to the hit.
GLOBAL(0x4D72C4, PlacementProbeLift, F32);    // Of the height probes' point over the end point.
GLOBAL(0x4D72C8, PlacementGroundReach, F32);  // Of the ground probe below that point.
GLOBAL(0x4D94F8, CastLowerBound,
       F32);  // The least ray parameter and barycentric weight that count.

namespace {

using namespace vu0;
using collision::Lanes3;
using collision::MeshLoops;
using collision::Triangle;

constexpr u16 kLeftOutOfCast = ObjectRecord::kHiddenByArea;
constexpr i16 kSkippedStrip = 128;
constexpr F32 kReachMargin = 6.0f;
constexpr F32 kOne = 1.0f;
constexpr F32 kCeilingReach = 1.5f;
constexpr F32 kCeilingGap = 1.5f;
constexpr F32 kProbeRadius = 1.0f;
constexpr F32 kGroundGap = 5.0f;
constexpr F32 kLeastDistance = 7.0f;
constexpr F32 kLeastDistanceSquared = 49.0f;

struct CastPass {
  MeshLoops loops;
  u32 objects, band_resume;
  u32 radius_return, sphere_return, matrix_return;
};

constexpr CastPass kCastPasses[2] = {
    {{0x1554B0, 0x155548, 0x1555A8, 0x1555E8}, 0x155428, 0x15568C, 0x155464, 0x155488, 0x15549C},
    {{0x155950, 0x1559E8, 0x155A48, 0x155A88}, 0x1558C8, 0x155B2C, 0x155904, 0x155928, 0x15593C}};

// The ray: every triangle met within the reach is taken, and sets the reach 6 beyond itself.
class ObjectListCast {
 public:
  ObjectListCast(Ptr<Vec4> direction, F32 reach) : direction_(direction), reach_(reach) {}

  void RunPass(i32 pass) {
    const CastPass& at = kCastPasses[pass];
    const i32 count = CollisionLists[pass]->count;
    for (i32 i = 0; i < count; ++i) {
      LoopHead(at.objects);
      TestObject(CollisionLists[pass]->entries.Load()[i], pass, at);
    }
  }

  i32 hit() const { return hit_; }

 private:
  void TestObject(Ptr<ObjectRecord> object, i32 pass, const CastPass& at) {
    if (object->flags & kLeftOutOfCast) return;
    const Ptr<ObjectDrawRecord> model = object->draw_record;
    const Ptr<CollisionMesh> mesh = object->mesh;
    const F32 reach = reach_ + model->radius;
    if (OutsideRadiusXZ.From(at.radius_return, object, &work_->start, reach) != 0) return;
    if (OutsideSegmentRadius.From(at.sphere_return, &model->position, &work_->start, direction_,
                                  model->sphere_radius, reach_) != 0) {
      return;
    }
    LoadMatrixVu0.From(at.matrix_return, &object->matrix);
    if (!collision::TransformMesh(mesh, at.loops)) return;
    collision::WalkStrips(
        mesh, at.loops, [](Ptr<StripRecord> first) { return first->marker_a != kSkippedStrip; },
        [&](Triangle triangle) { TestTriangle(triangle, pass, at); });
  }

  void TestTriangle(Triangle triangle, i32 pass, const CastPass& at) {
    const Ptr<Vec4> corner0 = triangle.Corner(0), corner1 = triangle.Corner(1);
    Load(vf16, corner0);
    Load(vf17, corner1);
    Load(vf18, triangle.Corner(2));
    vf19.xyz = vf16 - vf17;
    vf20.xyz = vf18 - vf17;
    ACC.xyz = Outer(vf19, vf20);
    vf16.xyz = ACC - Outer(vf20, vf19);
    const Lanes3 edge1 = Lanes3::Of(vf19), edge2 = Lanes3::Of(vf20), normal = Lanes3::Of(vf16);
    const Ptr<Vec4> d = direction_;
    const F32 facing = (normal.lane[1] * d->y + d->x * normal.lane[0]) + normal.lane[2] * d->z;
    if (CastFacingBands[pass * 2] < facing) {
      if (facing < CastFacingBands[pass * 2 + 1]) return;
      LoopHead(at.band_resume);
    }
    const Ptr<Vec4> s = &work_->start;
    const F32 numerator =
        (normal.lane[2] * corner0->z +
         (normal.lane[0] * corner0->x + normal.lane[1] * corner0->y)) +
        (((-normal.lane[0]) * s->x - normal.lane[1] * s->y) - normal.lane[2] * s->z);
    const F32 t = numerator / facing;
    if (t < CastLowerBound) return;
    if (t > reach_) return;
    work_->candidate->x = t * d->x + s->x;
    work_->candidate->y = d->y * t + s->y;
    work_->distance = t;
    work_->candidate->z = d->z * t + s->z;
    if (!Inside(edge1, edge2, corner1)) return;
    // Not only a nearer triangle: one up to 6 beyond the last taken replaces it too.
    work_->length = work_->distance;
    reach_ = t + kReachMargin;
    hit_ = 1;
  }

  // By the weights in the plane that drops the normal's largest component (ties drop the later
  // axis); edges are inside.
  bool Inside(const Lanes3& edge1, const Lanes3& edge2, Ptr<Vec4> corner1) const {
    Load(vf17, &work_->candidate);
    Load(vf18, corner1);
    vf16.xyz = vf16 * vf16;  // vf16 still holds the normal.
    vf19.xyz = vf17 - vf18;
    const Lanes3 squares = Lanes3::Of(vf16), offset = Lanes3::Of(vf19);
    const auto [i, j] = collision::DropLargestAxis(squares);
    const F32 denominator = edge2.lane[i] * edge1.lane[j] - edge1.lane[i] * edge2.lane[j];
    const F32 inverse = kOne / denominator;
    const F32 u = inverse * (offset.lane[i] * edge1.lane[j] - edge1.lane[i] * offset.lane[j]);
    const F32 v = inverse * (edge2.lane[i] * offset.lane[j] - offset.lane[i] * edge2.lane[j]);
    if (u < CastLowerBound) return false;
    if (v < CastLowerBound) return false;
    return u + v <= kOne;
  }

  const Ptr<SegmentSweepWork> work_ = SweepWork();
  const Ptr<Vec4> direction_;
  F32 reach_;
  i32 hit_ = 0;
};

// 1.5 under an overhead surface, or 5 over ground that lies less than 5 below the probe point;
// under the ceiling when both are near and the segment rises.
void SettleHeight(Ptr<Vec4> end_point, Ptr<Vec4> probe, Ptr<Vec4> direction) {
  Local<ObjectRecord> stand_in;
  Local<Vec4> found;
  stand_in->ground = MachineObjects[CurrentPlayer]->ground;
  const Ptr<ObjectRecord> ceiling =
      ProbeCeilingOnAreaObjects.From(0x155E38, stand_in, probe, found, kCeilingReach, kProbeRadius);
  F32 ceiling_y;
  if (ceiling) ceiling_y = found->y;
  const Ptr<ObjectRecord> ground = CollideWithAreaObjects.From(0x155E64, stand_in, probe, found,
                                                               PlacementGroundReach, kProbeRadius);
  const F32 ground_y = found->y;
  if (ground && ground_y - probe->y < kGroundGap) {
    if (ceiling) {
      LoopHead(0x155EB8);
      if (direction->y < 0.0f) {
        end_point->y = ceiling_y + kCeilingGap;
        return;
      }
    }
    end_point->y = ground_y - kGroundGap;
  } else if (ceiling) {
    end_point->y = ceiling_y + kCeilingGap;
  }
}

// At least 7 from the start in x and z, along the same horizontal direction.
void KeepLeastDistance(Ptr<Vec4> start) {
  const Ptr<Vec4> point = &QueryWork()->position;
  Local<Vec4> offset;
  VectorSubtract.From(0x155F30, offset, point, start);
  const F32 squared = offset->x * offset->x + offset->z * offset->z;
  if (!(squared < kLeastDistanceSquared)) return;
  offset->y = 0.0f;
  Vu0VectorNormalize.From(0x155F68, offset, offset);
  VectorScale.From(0x155F7C, offset, offset, kLeastDistance);
  point->x = start->x + offset->x;
  point->z = start->z + offset->z;
}

}  // namespace

i32 SweepObjectList::Body(Ptr<Vec4> start, Ptr<Vec4> direction, Ptr<Vec4> end, F32 length) {
  const Ptr<SegmentSweepWork> work = SweepWork();
  const F32 full = Cleaned(length);
  ObjectListCast cast(direction, full + kReachMargin);
  work->length = full;
  VectorCopy.From(0x1553EC, &work->start, start);
  if (CollisionLists[0]->count > 0) cast.RunPass(0);
  if (CollisionLists[1]->count > 0) cast.RunPass(1);

  // Pulled back in front of the recorded hit, the distance capped at the length.
  F32 distance = work->length;
  if (full < distance) {
    distance = full;
    work->length = full;
  }
  distance = distance - PlacementPullBack;
  work->length = distance;
  const Ptr<Vec4> point = &QueryWork()->position;
  Local<Vec4> along, end_point, probe;
  VectorScale.From(0x155DA8, along, direction, distance);
  VectorAdd.From(0x155DBC, point, start, along);
  VectorCopy.From(0x155DE0, end_point, point);
  VectorCopy.From(0x155DEC, probe, end_point);
  probe->y = end_point->y - PlacementProbeLift;
  SettleHeight(end_point, probe, direction);
  VectorCopy.From(0x155F1C, point, end_point);
  KeepLeastDistance(start);
  VectorCopy.From(0x155FB8, end, point);
  return cast.hit();
}

}  // namespace lifted

// Downward probes for the ground under a point, and the upward probe for a ceiling over it. A
// probe keeps the nearest contact: each one it accepts shortens it for the triangles after it.
#include "lifted/collision/queries/query_steps.h"
#include "lifted/collision/queries/routines.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

// How far below its reach a ceiling probe starts.
GLOBAL(0x4D729C, CeilingProbeMargin, F32);

namespace {

using namespace collision;

constexpr u16 kSurfaceClass = 0x0001;  // Of a strip's first entry.
constexpr i8 kMostPairSteps = 12;

// The calls of a downward probe, and where it goes on.
struct ProbeCalls {
  u32 output_copy_return, position_copy_return;
  MeshCalls mesh;
};

// Whether the triangle passes the box reject and then meets the probe at 0x70000010.
bool GroundContact(Triangle triangle, const MeshCalls& at) {
  const Ptr<Vec4> corner0 = triangle.Corner(0), corner1 = triangle.Corner(1),
                  corner2 = triangle.Corner(2);
  // The box test goes first, so a rejected triangle returns before `hit` is read, and a value left
  // there by an earlier triangle can't count.
  if (OutsideTriangleBox.From(at.box_return, corner0, corner1, corner2) != 0) return false;
  TestColumnAgainstTriangle.From(at.test_return, corner0, corner1, corner2, &QueryWork()->position);
  return QueryWork()->hit != 0;
}

// The triangle's unit normal, turned to point up (toward smaller y).
void StoreUpwardNormal(Triangle triangle, u32 normalize_return, bool negate_y_first) {
  const Ptr<Vec4> normal = &QueryWork()->normal;
  StoreTriangleNormal(triangle);
  Vu0VectorNormalize.From(normalize_return, normal, normal);
  // Positive y points down here, so only such a normal is turned. One with y of 0, as on a
  // vertical wall, stays as it is.
  if (!(normal->y > 0.0f)) return;
  // Both branches negate all three components; only the order of the writes differs.
  if (negate_y_first) {
    normal->y = -normal->y;
    normal->x = -normal->x;
    normal->z = -normal->z;
  } else {
    normal->x = -normal->x;
    normal->y = -normal->y;
    normal->z = -normal->z;
  }
}

// When no triangle was accepted: a segment from the point up along y, whose hit object becomes
// the ground object.
void SweepForGround(Ptr<ObjectRecord> object, Ptr<Vec4> point, F32 height, u32 sweep_return) {
  Local<Vec4> up, reached;
  // Plus y is the side the downward probes look toward, since their limit is the point's y plus
  // the height.
  up->Set(0.0f, 1.0f, 0.0f, 1.0f);
  SweepSegmentAgainstObjects.From(sweep_return, point, up, reached, height);
  // Only the ground object is set here. The caller's `first` stays null, so a probe returns null
  // even when this sweep finds a ground.
  if (QueryWork()->hit != 0) object->ground = QueryWork()->hit_object;
}

// How many probes in a row ended on ground of the same matrix pair, up to 12.
void CountPairSteps(Ptr<ObjectRecord> object) {
  // The ground isn't checked for null here; the one caller returns early when the object starts
  // without one.
  const Ptr<ObjectDrawRecord> model = object->ground.Load()->draw_record;
  const Ptr<Matrix4> pair = model->second_matrices;
  if (pair == object->matrix_pair) {
    // The first probe on a new pair leaves 0, the second 1 and the thirteenth 12. After that 12 +
    // 1 = 13 is cut back to 12, so the count can't overflow its i8.
    const i8 steps = static_cast<i8>(object->pair_step + 1);
    object->pair_step = steps;
    if (steps > kMostPairSteps) object->pair_step = kMostPairSteps;
  } else {
    // The old pair has to be saved before `matrix_pair` is overwritten below.
    object->previous_matrix_pair = object->matrix_pair;
    object->pair_step = 0;
    object->matrix_pair = pair;
  }
}

constexpr ProbeCalls kAreaProbe{
    0x152A80,
    0x152A90,
    {0x152AE8, {0x152B88, 0x152C20, 0x152C78, 0x152CA8}, 0x152B28, 0x152B74, 0x152CB8, 0x152CD8}};
constexpr ProbeCalls kListProbe{
    0x153464,
    0x153474,
    {0x1534A8, {0x153558, 0x1535F0, 0x153648, 0x153660}, 0x1534F8, 0x153544, 0x153670, 0x153690}};
constexpr ProbeCalls kContactProbe{
    0x152FE0,
    0x152FF0,
    {0x153020, {0x1530C0, 0x153158, 0x1531B0, 0x1531E0}, 0x153060, 0x1530AC, 0x1531F0, 0x153210}};
constexpr ProbeCalls kPoolProbe{
    0x1546CC,
    0x1546DC,
    {0x154708, {0x154788, 0x154820, 0x154878, 0x154898}, 0x154760, 0x154774, 0x1548A8, 0x1548C8}};

// The work area of a downward probe from the point, reaching the height below it. The limit, at
// first the far end, goes to the work area and to the object's ground height.
F32 SetUpDownwardProbe(Ptr<ObjectRecord> object, Ptr<Vec4> point, Ptr<Vec4> output, F32 height,
                       F32 radius, const ProbeCalls& at) {
  const Ptr<CollisionWork> work = QueryWork();
  work->radius = radius;
  work->radius_squared = radius * radius;
  // The output takes the whole point now; the probes replace its y with the limit when they
  // finish.
  VectorCopy.From(at.output_copy_return, output, point);
  VectorCopy.From(at.position_copy_return, &work->position, point);
  work->height = height;
  // Larger y is lower: a point at y 10 with height 3 gives a limit of 13, and a contact at 11 then
  // pulls it up to 11.
  const F32 limit = work->position->y + height;
  work->limit = limit;
  // If no triangle is accepted, the object's ground height stays at this far end instead of
  // keeping the value from an earlier probe.
  object->shadow_plane_y = limit;
  work->position->y = point->y;
  return limit;
}

// Whether the candidate's height span reaches from the probe point to the limit.
bool SpanMissesProbe(Ptr<ObjectRecord> candidate) {
  const Ptr<CollisionWork> work = QueryWork();
  // True means a miss. With the point at 10 and the limit at 13, a span of 4 to 9 misses above and
  // one of 14 to 20 misses below, while 5 to 11 is kept. Every accepted contact shortens the
  // limit, so later candidates are rejected sooner.
  if (work->position->y > candidate->highest_y) return true;
  return candidate->lowest_y > work->limit;
}

}  // namespace

// Tests the meshes carried by the object's current ground, and leaves the nearest contact's
// height, ground object, ground type and normal behind. The returned record is the first candidate
// accepted, which need not be the nearest.
Ptr<ObjectRecord> CollideWithAreaObjects::Body(Ptr<ObjectRecord> object, Ptr<Vec4> point,
                                               Ptr<Vec4> output, F32 height, F32 radius) {
  // The walk starts from this local copy, because accepted triangles overwrite `object->ground`
  // while it runs.
  const Ptr<ObjectRecord> ground = object->ground;
  // This return comes before the output is written, so after it the caller finds there whatever it
  // held before.
  if (!ground) return nullptr;
  const Ptr<CollisionWork> work = QueryWork();
  SetUpDownwardProbe(object, point, output, height, radius, kAreaProbe);
  ClearWords.From(0x152AD0, work->touched, 8);
  i32 touched_count = 0;
  Ptr<ObjectRecord> first = nullptr;
  const MeshCalls& at = kAreaProbe.mesh;
  ForEachCarried(ground, at.candidates, [&](Ptr<ObjectRecord> candidate) {
    if (candidate->flags & kLeftOut) return;
    const Ptr<CollisionMesh> mesh = candidate->mesh;
    if (mesh->probe_enable == 0) return;
    if (OutOfReach(candidate, work->radius, at)) return;
    if (SpanMissesProbe(candidate)) return;
    if (mesh->vertex_count < kFewestVertices) return;
    if (!PlaceMesh(candidate, mesh, at)) return;
    bool touched = false;
    WalkStrips(
        mesh, at.loops,
        [](Ptr<StripRecord> entry) {
          // Takes strips whose class bit is clear, the complement of ResolveGroundContact: surface
          // 2 is taken here, surface 3 there.
          return entry->marker_b == kTakenMarker && !(entry->surface & kSurfaceClass);
        },
        [&](Triangle triangle) {
          if (!GroundContact(triangle, at)) return;
          // Set before the limit is compared, so a candidate is recorded as touched even when a
          // nearer contact has already been found.
          touched = true;
          const F32 contact = work->contact->y;
          // With a limit of 13, contacts at 12, 11 and 11.5 in turn accept the first two and
          // refuse the third. An equal height is refused as well, so the earlier triangle keeps
          // its place.
          if (!(work->limit > contact)) return;
          object->shadow_plane_y = contact;
          work->limit = contact;
          object->ground = candidate;
          object->ground_type = triangle.first->ground_type;
          // Kept from the first acceptance on, while `object->ground` moves to each nearer
          // candidate. If A is met at 12 and then B at 11, the ground is B but A is returned.
          if (!first) first = candidate;
          StoreUpwardNormal(triangle, 0x152D90, false);
        });
    if (touched) RecordTouched(candidate, touched_count, 0x152E30);
  });
  if (!first) SweepForGround(object, point, height, 0x152EB0);
  const F32 limit = work->limit;
  output->y = limit;
  // This must follow the sweep, because it reads the final `object->ground`, whether a triangle or
  // the sweep chose it.
  CountPairSteps(object);
  return first;
}

// The same against the first collision list, with any mesh that the ground queries take.
Ptr<ObjectRecord> CollideWithObjectList::Body(Ptr<ObjectRecord> object, Ptr<Vec4> point,
                                              Ptr<Vec4> output, F32 height, F32 radius) {
  const Ptr<CollisionWork> work = QueryWork();
  // The local limit decides acceptance; its copy in the work area is what SpanMissesProbe reads.
  // Each accepted contact has to update both.
  F32 limit = SetUpDownwardProbe(object, point, output, height, radius, kListProbe);
  const i32 count = CollisionLists[0]->count;
  Ptr<ObjectRecord> first = nullptr;
  const MeshCalls& at = kListProbe.mesh;
  for (i32 i = 0; i < count; ++i) {
    LoopHead(at.candidates);
    // Unlike the area probe, this one tests no flags on a candidate and needs no ground object to
    // start from.
    const Ptr<ObjectRecord> candidate = CollisionLists[0]->entries.Load()[i];
    const Ptr<CollisionMesh> mesh = candidate->mesh;
    if (mesh->probe_enable == 0 && mesh->ground_enable == 0) continue;
    LoopHead(0x1534D4);
    if (OutOfReach(candidate, work->radius, at)) continue;
    if (SpanMissesProbe(candidate)) continue;
    if (mesh->vertex_count < kFewestVertices) continue;
    if (!PlaceMesh(candidate, mesh, at)) continue;
    // Any surface class is taken, and no normal is stored for the accepted triangle.
    WalkStrips(
        mesh, at.loops, [](Ptr<StripRecord> entry) { return entry->marker_b == kTakenMarker; },
        [&](Triangle triangle) {
          if (!GroundContact(triangle, at)) return;
          const F32 contact = work->contact->y;
          if (!(limit > contact)) return;
          object->shadow_plane_y = contact;
          work->limit = contact;
          limit = contact;
          object->ground = candidate;
          object->ground_type = triangle.first->ground_type;
          if (!first) first = candidate;
        });
  }
  if (!first) SweepForGround(object, point, height, 0x153754);
  // Taken from the local limit, so nothing the sweep writes to the work area can change it.
  output->y = limit;
  return first;
}

// Looks for contacts on the surfaces that the area probe leaves out, and compares them with the
// ground height already stored in the object. It should therefore run after a probe has set that
// height.
Ptr<ObjectRecord> ResolveGroundContact::Body(Ptr<ObjectRecord> object, Ptr<Vec4> point,
                                             Ptr<Vec4> output, F32 height, F32 radius) {
  const Ptr<ObjectRecord> ground = object->ground;
  if (!ground) return nullptr;
  const Ptr<CollisionWork> work = QueryWork();
  work->radius = radius;
  work->radius_squared = radius * radius;
  VectorCopy.From(kContactProbe.output_copy_return, output, point);
  VectorCopy.From(kContactProbe.position_copy_return, &work->position, point);
  work->height = height;
  F32 limit = work->position->y + height;
  work->limit = limit;
  // Read, not reset to the far end as SetUpDownwardProbe does, since the contacts below are
  // measured against it.
  const F32 ground_height = object->shadow_plane_y;
  i32 touched_count = 0;  // The list itself is not cleared.
  Ptr<ObjectRecord> first = nullptr;
  const MeshCalls& at = kContactProbe.mesh;
  ForEachCarried(ground, at.candidates, [&](Ptr<ObjectRecord> candidate) {
    if (candidate->flags & kLeftOut) return;
    const Ptr<CollisionMesh> mesh = candidate->mesh;
    if (mesh->ground_enable == 0) return;
    if (OutOfReach(candidate, work->radius, at)) return;
    if (SpanMissesProbe(candidate)) return;
    if (mesh->vertex_count < kFewestVertices) return;
    if (!PlaceMesh(candidate, mesh, at)) return;
    bool touched = false;
    WalkStrips(
        mesh, at.loops,
        [](Ptr<StripRecord> entry) {
          return entry->marker_b == kTakenMarker && (entry->surface & kSurfaceClass);
        },
        [&](Triangle triangle) {
          if (!GroundContact(triangle, at)) return;
          touched = true;
          const F32 contact = work->contact->y;
          if (!(contact < limit)) return;
          limit = contact;
          work->limit = contact;
          object->contact_height = contact;
          // With a stored ground height of 20 and a limit of 25, a contact at 22 sets the contact
          // height and type but leaves the ground object alone. One at 18 replaces the ground
          // object too.
          if (contact < ground_height) object->ground = candidate;
          object->contact_ground_type = triangle.first->ground_type;
          if (!first) first = candidate;
          StoreUpwardNormal(triangle, 0x1532CC, true);
        });
    if (touched) RecordTouched(candidate, touched_count, 0x153368);
  });
  // With no contact this is the far end, and the object's contact fields keep their earlier
  // values; there is no fallback sweep here.
  output->y = limit;
  return first;
}

// The ground among all records of the first pool, for another class of surfaces. The limit and
// r * r that the triangle tests read are those an earlier query left in the work area.
i32 FindGroundInPoolObjects::Body(Ptr<ObjectRecord> object, Ptr<Vec4> point, Ptr<Vec4> output,
                                  F32 height, F32 radius) {
  const Ptr<CollisionWork> work = QueryWork();
  work->radius = radius;
  VectorCopy.From(kPoolProbe.output_copy_return, output, point);
  VectorCopy.From(kPoolProbe.position_copy_return, &work->position, point);
  work->position->y = point->y;
  work->height = height;
  // Only this local limit narrows the search; the work area's limit is not updated.
  F32 limit = work->position->y + height;
  const MeshCalls& at = kPoolProbe.mesh;
  ForEachInPool(0, at.candidates, [&](Ptr<ObjectRecord> candidate) {
    if (candidate->flags & kLeftOut) return;
    const Ptr<CollisionMesh> mesh = candidate->mesh;
    if (mesh->vertex_count < kFewestVertices) return;
    if (mesh->probe_enable == 0) return;
    if (OutOfReach(candidate, work->radius, at)) return;
    if (!PlaceMesh(candidate, mesh, at)) return;
    WalkStrips(
        mesh, at.loops,
        [](Ptr<StripRecord> entry) {
          // The whole surface halfword must be 0, which is stricter than the class bit test:
          // surface 2 passes in the area probe but not here.
          return entry->marker_b == kTakenMarker && entry->surface == 0;
        },
        [&](Triangle triangle) {
          if (!GroundContact(triangle, at)) return;
          const F32 contact = work->contact->y;
          if (!(contact < limit)) return;
          limit = contact;
          object->ground = candidate;
          object->ground_type = triangle.first->ground_type;
          // Written only on acceptance, so when nothing is met the object keeps its old ground,
          // type and height.
          object->shadow_plane_y = contact;
        });
  });
  output->y = limit;
  // The result is the same whether or not ground was found; what was found is read from the object
  // and the output.
  return 0;
}

Ptr<ObjectRecord> ProbeCeilingOnAreaObjects::Body(Ptr<ObjectRecord> object, Ptr<Vec4> point,
                                                  Ptr<Vec4> output, F32 height, F32 radius) {
  const Ptr<ObjectRecord> ground = object->ground;
  if (!ground) return nullptr;
  const Ptr<CollisionWork> work = QueryWork();
  VectorCopy.From(0x153818, output, point);
  VectorCopy.From(0x153830, &work->position, point);
  const F32 y = work->position->y;
  work->radius_squared = radius * radius;
  work->radius = radius;
  work->height = height;
  // The upper end of the probe, since smaller y is higher: a point at 10 with height 1.5 gives
  // 8.5.
  const F32 bottom = y - height;
  F32 ceiling = bottom - CeilingProbeMargin;
  Ptr<ObjectRecord> first = nullptr;
  constexpr MeshCalls at{
      0x153878, {0x153910, 0x1539A8, 0x153A00, 0x153A20}, 0x1538BC, 0x153900, 0x153A30, 0x153A50};
  ForEachCarried(ground, at.candidates, [&](Ptr<ObjectRecord> candidate) {
    if (candidate->flags & kLeftOut) return;
    const Ptr<CollisionMesh> mesh = candidate->mesh;
    if (mesh->probe_enable == 0) return;
    if (OutOfReach(candidate, work->radius, at)) return;
    // Skips spans wholly below the point or wholly above the reach. `bottom` is fixed, so unlike
    // the downward probes this test doesn't tighten as contacts are found.
    if (candidate->lowest_y > work->position->y) return;
    if (bottom > candidate->highest_y) return;
    if (mesh->vertex_count < kFewestVertices) return;
    if (!PlaceMesh(candidate, mesh, at)) return;
    WalkStrips(
        mesh, at.loops,
        [](Ptr<StripRecord> entry) {
          return entry->marker_b == kTakenMarker && entry->surface == 0;
        },
        [&](Triangle triangle) {
          const Ptr<Vec4> corner0 = triangle.Corner(0), corner1 = triangle.Corner(1),
                          corner2 = triangle.Corner(2);
          if (OutsideTriangleBoxByHeight.From(at.box_return, corner0, corner1, corner2) != 0)
            return;
          TestColumnAboveTriangle.From(at.test_return, corner0, corner1, corner2, &work->position);
          if (work->hit == 0) return;
          const F32 contact = work->contact->y;
          // The nearest overhead contact has the largest y, so the comparison runs opposite to the
          // ground probes: after 8.6, a contact at 9 is accepted and one at 8.8 refused.
          if (!(contact > ceiling)) return;
          ceiling = contact;
          if (!first) first = candidate;
        });
  });
  // With no contact this is the starting value beyond the reach, not a surface, so the returned
  // record must be checked before the height is used.
  output->y = ceiling;
  return first;
}

}  // namespace lifted

namespace lifted {

// The nearest surface that the vertical line through the point meets, among the first pool's
// meshes; its surface halfword plus one, or 0 for none.
i32 ProbeGroundUnderPoint::Body(Ptr<Vec4> point, Ptr<F32> ground_y) {
  // Also what `ground_y` receives when nothing is met. A contact at or beyond this height is never
  // accepted.
  constexpr F32 kNothingMet = 65536.0f;
  constexpr collision::MeshLoops loops{0x155198, 0x155228, 0x155288, 0x1552A8};
  i32 best_surface = -1;
  F32 best_y = kNothingMet;
  collision::ForEachInPool(0, 0x155128, [&](Ptr<ObjectRecord> record) {
    if (record->flags & collision::kLeftOut) return;
    const Ptr<CollisionMesh> mesh = record->mesh;
    if (mesh->vertex_count < collision::kFewestVertices) return;
    if (OutsideRadiusXZ.From(0x155160, record, point, mesh->reach) != 0) return;
    // The matrix must be in vf1 to vf4 before the transform below, which reads it from there.
    LoadMatrixVu0.From(0x155170, &record->matrix);
    if (!collision::TransformMeshByThrees(mesh, loops)) return;
    collision::WalkStrips(
        mesh, loops,
        [](Ptr<StripRecord> first) {
          // Only the exact value 1 is left out; surface 3 is taken although its lowest bit is set.
          return first->marker_b == collision::kTakenMarker && first->surface != 1;
        },
        [&](collision::Triangle triangle) {
          TestUpwardSegmentAgainstTriangle.From(0x1552BC, triangle.Corner(0), triangle.Corner(1),
                                                triangle.Corner(2), point);
          if (QueryWork()->hit == 0) return;
          const F32 y = QueryWork()->contact->y;
          // The smallest y wins, which is the highest surface met.
          if (!(best_y > y)) return;
          best_y = y;
          best_surface = static_cast<i16>(triangle.first->surface);
        });
  });
  *ground_y = best_y;
  // The start value of -1 becomes 0 for nothing met, and surface 0 returns 1, so the two stay
  // distinct.
  return best_surface + 1;
}

}  // namespace lifted

// An upright cylinder moved by a step and held clear of the meshes of nearby objects: each
// triangle it touches pushes it sideways, so that it stands its radius away from the contact.
#include "lifted/collision/queries/query_steps.h"
#include "lifted/collision/queries/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

using namespace collision;

constexpr F32 kPoolMoveLift = 1.0f;

struct MoveCalls {
  u32 add_return;
  MeshCalls mesh;
  u32 normalize_return, scale_return, copy_return;
};

constexpr MoveCalls kAreaMove{
    0x1526D0,
    {0x1526F8, {0x152790, 0x152828, 0x152880, 0x152898}, 0x15273C, 0x152780, 0x1528A8, 0x1528D8},
    0x152924,
    0x152938,
    0x1529C0};

constexpr MoveCalls kPoolMove{
    0x154344,
    {0x154378, {0x1543F0, 0x154488, 0x1544E0, 0x1544F8}, 0x1543CC, 0x1543E0, 0x154508, 0x154538},
    0x154584,
    0x154598,
    0x154628};

// The triangles of the candidate's taken strips, each pushing the centre out on a contact.
// Whether any did.
bool PushOutOfMesh(Ptr<CollisionMesh> mesh, Ptr<Vec4> push, const MoveCalls& at) {
  const Ptr<CollisionWork> work = QueryWork();
  bool hit = false;
  WalkStrips(
      mesh, at.mesh.loops, [](Ptr<StripRecord> first) { return first->marker_a == kTakenMarker; },
      [&](Triangle triangle) {
        const Ptr<Vec4> corner0 = triangle.Corner(0), corner1 = triangle.Corner(1),
                        corner2 = triangle.Corner(2);
        if (OutsideTriangleBoxByHeight.From(at.mesh.box_return, corner0, corner1, corner2) != 0)
          return;
        TestCylinderAgainstTriangle.From(at.mesh.test_return, corner0, corner1, corner2,
                                         &work->position, work->radius, work->height);
        if (work->hit == 0) return;
        push->x = work->position->x - work->contact->x;
        push->y = 0.0f;
        push->z = work->position->z - work->contact->z;
        Vu0VectorNormalize.From(at.normalize_return, push, push);
        VectorScale.From(at.scale_return, push, push, work->radius);
        work->position->x = work->contact->x + push->x;
        work->position->z = work->contact->z + push->z;
        hit = true;
      });
  return hit;
}

// The centre with the start's height, whatever the step's.
void StoreMoved(Ptr<Vec4> moved, Ptr<Vec4> start, const MoveCalls& at) {
  VectorCopy.From(at.copy_return, moved, &QueryWork()->position);
  moved->y = start->y;
}

}  // namespace

Ptr<ObjectRecord> MoveCylinderAgainstAreaObjects::Body(Ptr<ObjectRecord> object, Ptr<Vec4> start,
                                                       Ptr<Vec4> step, Ptr<Vec4> moved, F32 radius,
                                                       F32 height) {
  const Ptr<ObjectRecord> ground = object->ground;
  if (!ground) return nullptr;
  const Ptr<CollisionWork> work = QueryWork();
  work->height = height;
  work->radius = radius;
  work->radius_squared = radius * radius;
  VectorAdd.From(kAreaMove.add_return, &work->position, start, step);
  const F32 bottom = work->position->y - work->height;
  Ptr<ObjectRecord> first_hit = nullptr;
  Local<Vec4> push;
  ForEachCarried(ground, kAreaMove.mesh.candidates, [&](Ptr<ObjectRecord> candidate) {
    if (candidate->flags & kLeftOut) return;
    const Ptr<CollisionMesh> mesh = candidate->mesh;
    if (mesh->move_enable == 0) return;
    if (OutOfReach(candidate, work->radius, kAreaMove.mesh)) return;
    if (candidate->lowest_y > work->position->y) return;
    if (candidate->highest_y < bottom) return;
    if (mesh->vertex_count < kFewestVertices) return;
    if (!PlaceMesh(candidate, mesh, kAreaMove.mesh)) return;
    if (PushOutOfMesh(mesh, push, kAreaMove) && !first_hit) first_hit = candidate;
  });
  StoreMoved(moved, start, kAreaMove);
  return first_hit;
}

// The same against every record of the first pool, with the centre raised by 1 for the tests.
// Its arguments sit where the area move has them; the first is not read.
i32 MoveCylinderAgainstPoolObjects::Body(Ptr<ObjectRecord>, Ptr<Vec4> start, Ptr<Vec4> step,
                                         Ptr<Vec4> moved, F32 radius, F32 height) {
  const Ptr<CollisionWork> work = QueryWork();
  work->radius = radius;
  work->height = height;
  VectorAdd.From(kPoolMove.add_return, &work->position, start, step);
  work->position->y = work->position->y - kPoolMoveLift;
  Local<Vec4> push;
  ForEachInPool(0, kPoolMove.mesh.candidates, [&](Ptr<ObjectRecord> candidate) {
    if (candidate->flags & kLeftOut) return;
    const Ptr<CollisionMesh> mesh = candidate->mesh;
    if (mesh->vertex_count < kFewestVertices) return;
    if (mesh->move_enable == 0) return;
    if (OutOfReach(candidate, work->radius, kPoolMove.mesh)) return;
    if (!PlaceMesh(candidate, mesh, kPoolMove.mesh)) return;
    PushOutOfMesh(mesh, push, kPoolMove);
  });
  StoreMoved(moved, start, kPoolMove);
  return 0;
}

}  // namespace lifted

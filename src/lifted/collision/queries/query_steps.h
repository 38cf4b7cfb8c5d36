// The steps that the queries of one shape against the meshes of nearby objects share.
#pragma once

#include "lifted/collision/pass/routines.h"
#include "lifted/collision/queries/mesh_walk.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"
#include "lifted/system/vectors/routines.h"

namespace lifted::collision {

inline constexpr u16 kLeftOut = ObjectRecord::kSwitchedOff;  // Out of every query.
inline constexpr u32 kFewestVertices = 4;
inline constexpr i16 kTakenMarker = 255;

// The guest PCs of one query's calls for a candidate and its loops.
struct MeshCalls {
  u32 candidates;
  MeshLoops loops;
  u32 radius_return, matrix_return, box_return, test_return;
};

// The objects that the ground object carries, in list order.
template <class Visit>
void ForEachCarried(Ptr<ObjectRecord> ground, u32 loop_head, Visit visit) {
  for (Ptr<ReceiverNode> node = ground->receivers; node; node = node->next) {
    LoopHead(loop_head);
    visit(Ptr<ObjectRecord>(node->object));
  }
}

// The records of an object pool in index order, its count read once.
template <class Visit>
void ForEachInPool(i32 pool, u32 loop_head, Visit visit) {
  const u16 count = CurrentMission.Load()->object_counts[pool];
  Ptr<ObjectRecord> record = ObjectPools[pool];
  for (u16 i = 0; i < count; ++i, ++record) {
    LoopHead(loop_head);
    visit(record);
  }
}

// Whether the candidate's model lies farther than the radius plus its own from the query position.
inline bool OutOfReach(Ptr<ObjectRecord> candidate, F32 radius, const MeshCalls& at) {
  const F32 reach = radius + candidate->draw_record.Load()->radius;
  return OutsideRadiusXZ.From(at.radius_return, candidate, &QueryWork()->position, reach) != 0;
}

// The candidate's mesh in world space in the work area; false for a mesh that does not fit.
inline bool PlaceMesh(Ptr<ObjectRecord> candidate, Ptr<CollisionMesh> mesh, const MeshCalls& at) {
  LoadMatrixVu0.From(at.matrix_return, &candidate->matrix);
  return TransformMesh(mesh, at.loops);
}

// The triangle's cross product (V0 - V1) x (V2 - V1) at the work area's normal, with V0's w.
void StoreTriangleNormal(Triangle triangle);

// The candidate appended to the touched objects: once the list is full, each new one pushes the
// words after the first down a place and takes the last.
void RecordTouched(Ptr<ObjectRecord> candidate, i32& count, u32 shift_head);

}  // namespace lifted::collision

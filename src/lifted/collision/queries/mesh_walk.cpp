/*
 * Transforms mesh vertices into the work area and chooses the plane for weighing a point against a
 * triangle. Both public transforms share one loop and differ only in group size. The caller must
 * have loaded the matrix into vf1 to vf4 first.
 */
#include "lifted/collision/queries/mesh_walk.h"

#include "lifted/kit/vu0.h"

namespace lifted::collision {
namespace {

using namespace vu0;

void TransformVertex(const Vf& vertex) { ApplyRows(vertex, vf1, vertex); }

// Groups of `size` vertices from vf16 on, then the rest one at a time.
bool TransformInGroups(Ptr<CollisionMesh> mesh, const MeshLoops& loops, u32 size) {
  // Refused before the first write, so the work area's vertices stay as they were.
  if (mesh->vertex_count > kMeshVertexCapacity) return false;
  Ptr<Vec4> from = mesh->vertices;
  Ptr<Vec4> to = QueryWork()->vertices;
  // With a size of 4, 11 vertices make 2 groups and 3 singles.
  for (u32 groups = mesh->vertex_count / size; groups != 0; --groups) {
    LoopHead(loops.groups);
    LoadRows(vf16, from, size);
    for (u32 i = 0; i < size; ++i) TransformVertex(Vf(16 + i));
    StoreRows(to, vf16, size);
    from += static_cast<i32>(size);
    to += static_cast<i32>(size);
  }
  for (u32 singles = mesh->vertex_count % size; singles != 0; --singles) {
    LoopHead(loops.singles);
    Load(vf16, from);
    TransformVertex(vf16);
    Store(to, vf16);
    ++from;
    ++to;
  }
  return true;
}

}  // namespace

Lanes3 Lanes3::Of(const Vf& source) { return {{Read(source.x), Read(source.y), Read(source.z)}}; }

PlaneAxes DropLargestAxis(const Lanes3& squares) {
  if (squares.lane[0] > squares.lane[1]) {
    if (squares.lane[0] > squares.lane[2]) return {2, 1};
    return {0, 1};
  }
  // Squares of 1, 4, 4 tie, so z is dropped and x and y remain.
  if (squares.lane[1] > squares.lane[2]) return {0, 2};
  return {0, 1};
}

bool TransformMesh(Ptr<CollisionMesh> mesh, const MeshLoops& loops) {
  return TransformInGroups(mesh, loops, 4);
}

bool TransformMeshByThrees(Ptr<CollisionMesh> mesh, const MeshLoops& loops) {
  return TransformInGroups(mesh, loops, 3);
}

}  // namespace lifted::collision

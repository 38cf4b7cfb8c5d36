#include "lifted/collision/queries/mesh_walk.h"

#include "lifted/kit/vu0.h"

namespace lifted::collision {
namespace {

using namespace vu0;

void TransformVertex(const Vf& vertex) { ApplyRows(vertex, vf1, vertex); }

}  // namespace

bool TransformMesh(Ptr<CollisionMesh> mesh, const MeshLoops& loops) {
  if (mesh->vertex_count > kMeshVertexCapacity) return false;
  Ptr<Vec4> from = mesh->vertices;
  Ptr<Vec4> to = QueryWork()->vertices;
  for (u32 groups = mesh->vertex_count >> 2; groups != 0; --groups) {
    LoopHead(loops.groups);
    LoadRows(vf16, from);
    for (const Vf& vertex : {vf16, vf17, vf18, vf19}) TransformVertex(vertex);
    StoreRows(to, vf16);
    from += 4;
    to += 4;
  }
  for (u32 singles = mesh->vertex_count & 3; singles != 0; --singles) {
    LoopHead(loops.singles);
    Load(vf16, from);
    TransformVertex(vf16);
    Store(to, vf16);
    ++from;
    ++to;
  }
  return true;
}

}  // namespace lifted::collision

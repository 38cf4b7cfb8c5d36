// The two steps that every mesh query shares: the transform of a candidate's collision mesh into
// the work area, and the walk over its strips.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/kit/vu0.h"
#include "lifted/records/collision.h"

namespace lifted::collision {

// The loop heads of one query's copy of the transform and the strip walk.
struct MeshLoops {
  u32 groups, singles, strips, triangles;
};

// Vertex i of the mesh goes to the work area's vertex i in world space, by the matrix in vf1 to
// vf4: four at a time through vf16 to vf19, then one at a time through vf16. A mesh with more
// vertices than the work area holds is refused: the game's loop would write past the scratchpad.
bool TransformMesh(Ptr<CollisionMesh> mesh, const MeshLoops& loops);

// The same, three at a time through vf16 to vf18.
bool TransformMeshByThrees(Ptr<CollisionMesh> mesh, const MeshLoops& loops);

// Three lanes of a VU0 register, as the game reads them back after storing it.
struct Lanes3 {
  F32 lane[3];

  static Lanes3 Of(const vu0::Vf& source);
};

// The two axes of the plane that drops the largest of a normal's squared components, ties
// dropping the later axis: lanes u and v.
struct PlaneAxes {
  i32 u, v;
};
PlaneAxes DropLargestAxis(const Lanes3& squares);

// Triangle k of a strip begins at entry k; each triangle has its three corners' entries.
struct Triangle {
  Ptr<StripRecord> first;

  Ptr<Vec4> Corner(i32 i) const { return (first + i)->corner; }
};

// Every strip of the mesh, with `take(first entry)` choosing those whose triangles go to
// `test(triangle)` in order. A strip count of 0, or a strip taken with fewer than three entries,
// gives no triangle: the game's loops would count down past zero.
template <class Take, class Test>
void WalkStrips(Ptr<CollisionMesh> mesh, const MeshLoops& loops, Take take, Test test) {
  Ptr<MeshPacket> strip = mesh->strips;
  for (u32 left = mesh->strip_count; left != 0; --left) {
    LoopHead(loops.strips);
    const u16 count = strip->entry_count;
    const Ptr<StripRecord> entries = strip->entries;
    if (take(entries)) {
      for (i32 k = 0; k + 2 < count; ++k) {
        LoopHead(loops.triangles);
        test(Triangle{entries + k});
      }
    }
    strip = (entries + count).As<MeshPacket>();
  }
}

}  // namespace lifted::collision

// A point through the matrix that the vector library loaded into vf1 to vf4.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/kit/vu0.h"
#include "lifted/records/collision.h"

namespace lifted {

// All four lanes, with the point's own w.
inline void TransformByMatrix(const vu0::Vf& point) {
  using namespace vu0;
  ACC = vf1 * point.x;
  ACC = ACC + vf2 * point.y;
  ACC = ACC + vf3 * point.z;
  point = ACC + vf4 * point.w;
}

inline constexpr u32 kMarksTriangle = 0x00400040;  // in a strip entry's marker
inline constexpr i16 kSkipsStrip = 0x80;           // in a strip's first entry's first marker

// The strips of a mesh follow one another directly.
inline Ptr<MeshPacket> NextStrip(Ptr<MeshPacket> strip, u16 count) {
  return strip.As<MeshPacket>(0x20 + 16 * count);
}

// The copy in the work area holds as many vertices as fit before the end of the scratchpad; the
// game copies on past it, into memory that is not there.
constexpr u32 CopiedVertices(u32 count) {
  return count < kMeshVertexCapacity ? count : kMeshVertexCapacity;
}

// The collision lists take only objects whose mesh collides: the word first, then the halfword.
inline bool HasGeometry(Ptr<CollisionMesh> mesh) {
  return mesh->has_collision != 0 || mesh->ground_enable != 0;
}

// A mesh's vertices into the work area through that matrix, four at a time and then the rest, as
// many as the work area holds.
void TransformVertices(Ptr<Vec4> from, u32 count, u32 fours_loop, u32 rest_loop);

}  // namespace lifted

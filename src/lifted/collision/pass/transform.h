// A point through the matrix that the vector library loaded into vf1 to vf4.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/kit/vu0.h"

namespace lifted {

// All four lanes, with the point's own w.
inline void TransformByMatrix(const vu0::Vf& point) {
  using namespace vu0;
  ACC = vf1 * point.x;
  ACC = ACC + vf2 * point.y;
  ACC = ACC + vf3 * point.z;
  point = ACC + vf4 * point.w;
}

// A mesh's vertices into the work area through that matrix, four at a time and then the rest, as
// many as the work area holds.
void TransformVertices(Ptr<Vec4> from, u32 count, u32 fours_loop, u32 rest_loop);

}  // namespace lifted

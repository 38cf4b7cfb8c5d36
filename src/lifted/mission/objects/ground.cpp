// The height of the ground under a point of an object.
#include "lifted/collision/queries/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

// The height goes back in f0, and what was found, null for nothing, in v0.
F32 FindGroundHeight::Body(Ptr<ObjectRecord> object, Ptr<Vec4> point, F32 lift) {
  Local<Vec4> query;
  Local<Vec4> ground;
  VectorCopy(query, point);
  query->y = query->y + lift;
  const Ptr<ObjectRecord> found =
      ResolveGroundContact(object, query, ground, GroundSearchDepth, object->radius);
  if (!found) ground->y = point->y + GroundAbsentDrop;
  RunningContext().SetWord(reg::v0, found.address);
  return ground->y;
}

}  // namespace lifted

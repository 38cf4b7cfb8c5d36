// Queries of an entity and its object: a matrix split into a pose, the stuck test, distances to
// the target, bands of a value and the heading toward a point.
#include "lifted/camera/fire_control/routines.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/mission/behaviour/actions.h"
#include "lifted/records/entity.h"
#include "lifted/render/objects/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

// The translation; the angles of the z axis, with how the x axis lies against the level
// direction at right angles to z (negated when x points below the level); and the axes' lengths.
void DecomposeMatrixToPose::Body(Ptr<Matrix4> matrix, Ptr<Vec4> position, Ptr<Vec4> angles,
                                 Ptr<F32> lengths) {
  VectorCopy(position, matrix->translation);
  VectorToAngles(angles, matrix);
  Local<Vec4> level;
  level->y = 0.0f;
  const Ptr<Vec4> x_axis = matrix->rows[0], z_axis = matrix->rows[2];
  const F32 across_z = z_axis->z, x_up = x_axis->y, across_x = -z_axis->x;
  const F32 zero = level->y, x_x = x_axis->x, x_z = x_axis->z;
  level->x = across_z;
  level->w = 1.0f;
  level->z = across_x;
  const F32 q = across_x * x_z + (across_z * x_x + x_up * zero);
  angles->z = q;
  if (zero > x_axis->y) angles->z = -q;
  for (i32 column = 0; column < 3; ++column) {
    const Ptr<Vec4> axis = matrix->rows[column];
    const F32 x = axis->x, y = axis->y, z = axis->z;
    lengths[column] = CheckedSquareRoot(z * z + (x * x + y * y));
  }
}

// More than 30 calls in a row within half a unit of the reference point; the byte count wraps.
i32 IsObjectStuck::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  Context& context = RunningContext();
  const F32 dx = object->position->x - entity->previous_position->x;
  const F32 dy = object->position->y - entity->previous_position->y;
  const F32 dz = object->position->z - entity->previous_position->z;
  const F32 square = dz * dz + (dy * dy + dx * dx);
  context.fpr[1] = (dz * dz).bits;
  i32 stuck = 0;
  if (0.25f > square) {
    const u32 count = entity->stuck_count + 1u;
    entity->stuck_count = static_cast<u8>(count);
    context.SetWord(reg::v1, count);
    stuck = (count & 0xFF) > 30 ? 1 : 0;
  } else {
    entity->stuck_count = 0;
  }
  context.fpr[0] = square.bits;
  return stuck;
}

// From the object's stored position to the target's centre; the target is not tested for 0.
F32 DistanceToTargetCenter::Body(Ptr<EntityRecord> entity) {
  Local<Vec4> centre;
  GetObjectCenter(centre, entity->chosen_target);
  return Distance3(entity->object.Load()->position, centre);
}

F32 DistanceToTargetCenterXZ::Body(Ptr<EntityRecord> entity) {
  Local<Vec4> offset;
  GetObjectCenter(offset, entity->chosen_target);
  VectorSubtract(offset, entity->object.Load()->position, offset);
  const F32 x = offset->x, z = offset->z;
  RunningContext().fpr[1] = (x * x).bits;
  return Sqrt(x * x + z * z);
}

// The first threshold not below the value, or the count when all are; f0 keeps the last read.
i32 FindFloatBandIndex::Body(Ptr<F32> thresholds, i32 count, F32 value) {
  Context& context = RunningContext();
  if (count <= 0) {
    context.SetWord(reg::v1, 0);
    return 0;
  }
  F32 threshold = thresholds[0];
  i32 index = 0;
  for (;;) {
    LoopHead();
    if (threshold >= value) break;
    ++index;
    if (index >= count) break;
    threshold = thresholds[index];
  }
  context.SetWord(reg::v1, static_cast<u32>(index));
  context.fpr[0] = threshold.bits;
  return index;
}

F32 RelativeHeadingToPoint::Body(Ptr<Vec4> from, Ptr<Vec4> to, F32 heading) {
  Local<Vec4> offset;
  VectorSubtract(offset, to, from);
  const F32 raw = FloatArcTangent2(offset->x, offset->z);
  const F32 turned = WrapAngleSumFcs(raw, PointHeadingOffset);
  return WrapAngleFcs(turned, heading);
}

}  // namespace lifted

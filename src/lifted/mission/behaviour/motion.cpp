// An entity's thrust and damping, vectors of an object's frame turned half a turn, the aim frame
// toward a point, and small angle and rate helpers.
#include "lifted/collision/queries/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/library/soft_float/routines.h"
#include "lifted/mission/behaviour/actions.h"
#include "lifted/records/entity.h"
#include "lifted/render/objects/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

F32 WrapOnce(F32 angle, Ptr<AngleWrapRange> wrap) {
  if (angle > wrap->upper) return angle - wrap->down_step;
  if (angle < wrap->lower) return angle + wrap->up_step;
  return angle;
}

// Adds the thrust along a direction of the object's frame, then holds the speed across to the
// limit by rescaling the whole velocity.
void Thrust(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object, Ptr<Vec4> direction, F32 thrust,
            F32 limit) {
  const Ptr<Vec4> velocity = entity->velocity;
  UpdateChildNodeMatrix(object);
  Local<Vec4> step;
  MatrixApply(step, object->matrix, direction);
  VectorNormalize(step, step);
  VectorScale(step, step, thrust);
  VectorAdd(velocity, velocity, step);
  const F32 z = velocity->z, x = velocity->x;
  const F32 square = z * z + x * x;
  const F32 across = CheckedSquareRoot(square);
  if (across > limit) {
    VectorNormalize(velocity, velocity);
    VectorScale(velocity, velocity, limit);
  }
}

}  // namespace

// The bound compared last is the result; the unclamped sum is left in f1.
F32 AccumulateClampedEntityRate::Body(Ptr<EntityRecord> entity, Ptr<void>,
                                      Ptr<RateParameters> parameters, F32 factor) {
  const F32 sum = entity->yaw_rate + parameters->rate * factor;
  entity->yaw_rate = sum;
  RunningContext().fpr[1] = sum.bits;
  const F32 limit = parameters->limit;
  if (sum > limit) {
    entity->yaw_rate = limit;
    return limit;
  }
  if (sum < -limit) entity->yaw_rate = -limit;
  return -limit;
}

// Direction 8 is none: the velocity is damped instead.
void AccelerateEntityByDirectionIndex::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object,
                                            F32 thrust, F32 limit) {
  const i8 direction = entity->move_direction;
  if (direction == 8) {
    return VectorScale(entity->velocity, entity->velocity, VelocityDamping);
  }
  Thrust(entity, object, ThrustDirections[direction], thrust, limit);
}

void AccelerateEntityAlongFixedDirection::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object,
                                               F32 thrust, F32 limit) {
  Thrust(entity, object, ThrustDirections[8], thrust, limit);
}

void ScaleEntityVelocity::Body(Ptr<EntityRecord> entity, F32 factor) {
  return VectorScale(entity->velocity, entity->velocity, factor);
}

F32 WrapAngleValue::Body(F32 angle) { return WrapOnce(angle, &AngleValueWrap); }

// The wrapped difference while it is smaller than the largest step, else the largest step with
// its sign. The size is taken in double precision, as the game does.
F32 ComputeLimitedAngleStep::Body(F32 current, F32 wanted, F32 largest) {
  const F32 difference = WrapOnce(wanted - current, TurnStepWraps + 0);
  const F32 again = WrapOnce(wanted - current, TurnStepWraps + 1);
  const F64 zero = F64::FromBits(0);
  const F64 value = FloatToDouble(again);
  F64 size = value;
  if (DoubleCompare(value, zero) < 0) size = DoubleSubtract(zero, value);
  const F32 magnitude = DoubleToFloat(size);
  if (largest > magnitude) return difference;
  if (!(difference < 0.0f)) return largest;
  return -largest;
}

// 1 plus the root of the part of the full count still missing; v0 is that part, or 0.
F32 ComputeRemainingRatioBoost::Body(i32 count, i32 full) {
  Context& context = RunningContext();
  if (count < full) {
    const i32 missing = full - count;
    context.SetWord(reg::v0, static_cast<u32>(missing));
    const F32 fraction = ToFloat(missing) / ToFloat(full);
    const F32 root = CheckedSquareRoot(fraction);
    context.fpr[1] = ToFloat(full).bits;
    return root + 1.0f;
  }
  context.SetWord(reg::v0, 0);
  return 1.0f;
}

// Z from the target toward the model's point in M's frame, held in the window if one is given;
// Y the turned up vector without its part along Z; X = Y x Z.
void BuildAimFrameTowardPoint::Body(Ptr<Matrix4> frame, Ptr<Matrix4> matrix, Ptr<Vec4> point,
                                    Ptr<Vec4> target, Ptr<F32> limits) {
  Local<Matrix4> transposed;
  Local<Vec4[4]> work;  // the model point, the difference and then the up vector, the projection
  const Ptr<Vec4> model_point = work[0], turned = work[2], along = work[3];
  const Ptr<Vec4> x_axis = frame->rows[0], y_axis = frame->rows[1], z_axis = frame->rows[2];
  MatrixApply(model_point, matrix, point);
  TransposeMatrix(transposed, matrix);
  VectorSubtract(turned, model_point, target);
  MatrixApply(z_axis, transposed, turned);
  if (limits) {
    ClampDirectionToLimits(z_axis, z_axis, limits[0], limits[1], limits[2], limits[3]);
  }
  VectorNormalize(z_axis, z_axis);
  MatrixApply(turned, transposed, &AimFrameUp);
  const F32 d = (z_axis->y * turned->y + z_axis->x * turned->x) + z_axis->z * turned->z;
  VectorScale(along, z_axis, d);
  VectorSubtract(y_axis, turned, along);
  VectorNormalize(y_axis, y_axis);
  VectorCross(x_axis, y_axis, z_axis);
}

// x and z negated: the vector as the object's back sees it.
void TransformHalfTurnVectorByObject::Body(Ptr<Vec4> result, Ptr<ObjectRecord> object,
                                           Ptr<Vec4> vector) {
  const F32 x = vector->x, w = vector->w, z = vector->z, y = vector->y;
  Local<Vec4> turned;
  turned->Set(-x, y, -z, w);
  UpdateChildNodeMatrix(object);
  MatrixApply(result, object->matrix, turned);
}

void TransformHalfTurnZByObject::Body(Ptr<Vec4> result, Ptr<ObjectRecord> object, F32 length) {
  Local<Vec4> turned;
  turned->Set(-F32(0.0f), 0.0f, -length, 0.0f);
  UpdateChildNodeMatrix(object);
  MatrixApply(result, object->matrix, turned);
}

void TransformHalfTurnXZByObject::Body(Ptr<Vec4> result, Ptr<ObjectRecord> object, F32 x, F32 z) {
  Local<Vec4> turned;
  turned->Set(-x, 0.0f, -z, 0.0f);
  UpdateChildNodeMatrix(object);
  MatrixApply(result, object->matrix, turned);
}

}  // namespace lifted

namespace lifted {

F32 DistanceFromPointToObjectCenter::Body(Ptr<Vec4> point, Ptr<ObjectRecord> object) {
  Local<Vec4> centre;
  GetObjectCenter(centre, object);
  return Distance3(centre, point);
}

// An object that takes no collision tests moves the point by the step across alone; any other
// moves a cylinder against its area's objects, 1 for a hit.
i32 MoveObjectStepWithAreaCollision::Body(Ptr<ObjectRecord> object, Ptr<Vec4> start, Ptr<Vec4> step,
                                          Ptr<Vec4> moved, F32 radius, F32 height) {
  constexpr u16 kNoCollision = 0x0002;
  constexpr u64 kEntityNoCollision = u64{1} << 59;
  const bool untested = (object->flags & kNoCollision) != 0 ||
                        (object->entity.Load()->flag_bits & kEntityNoCollision) != 0;
  if (untested) {
    step->y = 0.0f;
    step->w = 1.0f;
    VectorAdd(moved, moved, step);
    return 0;
  }
  const Ptr<ObjectRecord> hit =
      MoveCylinderAgainstAreaObjects(object, start, step, moved, radius, height);
  return hit ? 1 : 0;
}

// Pitch above the horizontal (y grows downward) and heading from +z toward +x.
void DirectionToPitchYaw::Body(Ptr<F32> angles, Ptr<Vec4> direction) {
  const F32 x = direction->x, y = direction->y, z = direction->z;
  const F32 square = z * z + x * x;
  const F32 across = CheckedSquareRoot(square);
  angles[0] = FloatArcTangent2(-y, across);
  const F32 yaw_x = direction->x, yaw_z = direction->z;
  angles[1] = FloatArcTangent2(yaw_x, yaw_z);
}

}  // namespace lifted

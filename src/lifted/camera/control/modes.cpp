// The camera modes that follow a mission entity and blend between two poses, the smooth-step
// blend they use, and the view that every camera update ends with.
#include "lifted/camera/control/routines.h"
#include "lifted/camera/control/steps.h"
#include "lifted/collision/queries/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/library/soft_float/routines.h"
#include "lifted/records/entity.h"
#include "lifted/records/object.h"
#include "lifted/render/objects/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/debug/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

// The straight-line blend of one point: start + (end - start) * t, with the end's w.
void BlendLinearly(Ptr<Vec4> result, Ptr<Vec4> work, Ptr<Vec4> start, Ptr<Vec4> end, F32 t) {
  // The sum is built in work and copied out last, so result stays untouched until start and end
  // have both been read.
  VectorSubtract(work, end, start);
  VectorScale(work, work, t);
  VectorAdd(work, work, start);
  VectorCopy(result, work);
}

// 1 / sqrt(q) through the runtime library's doubles. The game converts q twice and keeps the
// second.
F32 ReciprocalLength(F32 q) {
  FloatToDouble(q);
  const F64 wide = FloatToDouble(q);
  const F64 root = DoubleSquareRoot(wide);
  const F64 reciprocal = DoubleDivide(F64::FromBits(0x3FF0000000000000), root);
  return DoubleToFloat(reciprocal);
}

}  // namespace

// The result is start + (end - start) * (3t^2 - 2t^3), which leaves the start and reaches the end
// with no speed. At t = 0.25 the share is 0.1875 - 0.03125 = 0.15625, at 0.5 it is one half. t is
// not clamped: past 1 the curve turns back, and at 1.5 it is at the start again.
void SmoothStepVector::Body(Ptr<Vec4> result, Ptr<Vec4> start, Ptr<Vec4> end, F32 t) {
  Local<Vec4[4]> work;
  const Ptr<Vec4> sum = work, difference = work + 1, cubic = work + 2, square = work + 3;
  const F32 t2 = t * t;
  const F32 t3 = t * t2;
  // This difference runs from end to start, the reverse of BlendLinearly, which is why the cubic
  // term below is positive and the square term negative.
  VectorSubtract(difference, start, end);
  VectorScale(cubic, difference, t3 + t3);
  VectorScale(square, difference, t2 * -3.0f);
  VectorAdd(sum, cubic, square);
  VectorAdd(sum, sum, start);
  VectorCopy(result, sum);
}

// Eye and target must differ, and up must not lie along the line between them, or one of the
// lengths divided by is zero. With the eye at the origin, the target at (0, 0, 5) and up (0, 1,
// 0), the result is the identity.
void BuildLookAtMatrix::Body(Ptr<Matrix4> view, F32 ex, F32 ey, F32 ez, F32 tx, F32 ty, F32 tz,
                             F32 ux, F32 uy, F32 uz) {
  // Forward.
  const F32 dx = tx - ex, dy = ty - ey, dz = tz - ez;
  const F32 k1 = ReciprocalLength((dx * dx + dy * dy) + dz * dz);
  const F32 fx = dx * k1, fy = dy * k1, fz = dz * k1;
  // Side: up across forward.
  const F32 sx = uy * fz - uz * fy, sy = uz * fx - ux * fz, sz = ux * fy - uy * fx;
  const F32 k2 = ReciprocalLength((sx * sx + sy * sy) + sz * sz);
  const F32 rx = sx * k2, ry = sy * k2, rz = sz * k2;
  // Up: forward across side.
  const F32 vx = fy * rz - fz * ry, vy = fz * rx - fx * rz, vz = fx * ry - fy * rx;
  // Forward and side are already unit vectors at right angles, so this factor is close to 1 and
  // only takes out rounding.
  const F32 k3 = ReciprocalLength((vx * vx + vy * vy) + vz * vz);
  const F32 wx = vx * k3, wy = vy * k3, wz = vz * k3;
  const Ptr<F32> m = view.As<F32>();
  // The axes stand in the columns; the last row holds the eye's negated products with them, so the
  // eye itself maps to the origin.
  const F32 rows[4][4] = {{rx, wx, fx, 0.0f},
                          {ry, wy, fy, 0.0f},
                          {rz, wz, fz, 0.0f},
                          {-((ex * rx + ey * ry) + ez * rz), -((ex * wx + ey * wy) + ez * wz),
                           -((ex * fx + ey * fy) + ez * fz), 1.0f}};
  for (i32 r = 0; r < 4; ++r) {
    for (i32 c = 0; c < 4; ++c) m[4 * r + c] = rows[r][c];
  }
}

void EntityChaseCameraMode::Body(Ptr<Vec4> eye, Ptr<Vec4> target, Ptr<CameraRecord> camera) {
  const Ptr<EntityRecord> entity = camera->follow_entity;
  if (entity == nullptr) return;
  const Ptr<ObjectRecord> object = entity->object;
  if (object == nullptr) return;
  // The point looked at is the object's position less the height of its cylinder.
  target->x = object->position->x;
  // Subtracting raises the point, since y grows downwards here, as it does for the eye's lift.
  target->y = object->position->y - object->height;
  target->z = object->position->z;
  target->w = 1.0f;
  // The radius is added so that a wide object does not fill the view: radius 4 and follow distance
  // 21 put the eye 25 back.
  const F32 distance = object->radius + camera->follow_distance;
  const F32 pitch = entity->aim_pitch;
  const F32 yaw = entity->yaw;

  Local<Vec4[2]> work;
  const Ptr<Vec4> direction = work, away = work + 1;
  CameraDirection(direction, pitch, yaw);

  // The eye stands the distance back from the point, against the aim, lifted by eye_lift.
  eye->x = target->x - direction->x * distance;
  eye->y = (target->y - direction->y * distance) - camera->eye_lift;
  eye->w = 1.0f;
  eye->z = target->z - direction->z * distance;

  const u16 flags = camera->state_flags;
  // The flag works once: this frame takes the pose as computed, with no sweep and no smoothing,
  // and the next one smooths again. Without it the camera would glide over from wherever it last
  // stood.
  if ((flags & CameraRecord::kPlaceDirectly) != 0) {
    camera->state_flags = flags & ~CameraRecord::kPlaceDirectly;
    return;
  }
  VectorSubtract(away, eye, target);
  // The length has to be taken before away is normalized in place.
  const F32 length = Sqrt((away->x * away->x + away->y * away->y) + away->z * away->z);
  Vu0VectorNormalize(away, away);
  // The sweep runs from the point looked at out to the eye, and comes before the smoothing, which
  // then works on the eye that the sweep leaves.
  SweepObjectList(target, away, eye, length);
  // Position and target in the record are still last frame's, because ApplyCameraView stores the
  // new ones after the mode routine has run.
  SmoothToward(eye, camera->position, EntityChaseEyeSmoothing);
  SmoothToward(target, camera->target, EntityChaseTargetSmoothing);
}

void BlendCameraMode::Body(Ptr<Vec4> eye, Ptr<Vec4> target, Ptr<CameraRecord> camera) {
  const Ptr<Vec4> poses = camera->blend_vectors;
  const u16 count = camera->blend_count;
  // A count of 0 means the start pose exactly. It also shows a finished blend, since
  // FeedCameraTarget moves the end pose to the start and sets the count back to 0.
  if (count == 0) {
    VectorCopy(eye, poses + CameraRecord::kStartEye);
    VectorCopy(target, poses + CameraRecord::kStartTarget);
    return;
  }
  const u16 length = camera->blend_length;
  const F32 t = ToFloat(count) / ToFloat(length);  // a length of 0 gives the largest float
  if ((camera->blend_flags & CameraRecord::kSmoothStep) != 0) {
    SmoothStepVector(eye, poses + CameraRecord::kStartEye, poses + CameraRecord::kEndEye, t);
    SmoothStepVector(target, poses + CameraRecord::kStartTarget, poses + CameraRecord::kEndTarget,
                     t);
    return;
  }
  Local<Vec4> work;
  BlendLinearly(eye, work, poses + CameraRecord::kStartEye, poses + CameraRecord::kEndEye, t);
  BlendLinearly(target, work, poses + CameraRecord::kStartTarget, poses + CameraRecord::kEndTarget,
                t);
}

void ApplyCameraView::Body(Ptr<CameraRecord> camera, Ptr<Vec4> eye, Ptr<Vec4> target,
                           Ptr<Matrix4> view) {
  Local<Vec4> direction;
  // The pose is stored first because eye is negated and transformed in place further down; the
  // caller's eye no longer holds a position afterwards.
  VectorCopy(camera->position, eye);
  VectorCopy(camera->target, target);
  VectorSubtract(direction, target, eye);
  VectorNormalize(direction, direction);
  // These undo CameraDirection: a direction of (1, 0, 0) gives a yaw of a quarter turn, and a
  // negative y, which is upwards, gives a positive pitch.
  camera->yaw = FloatArcTangent2(direction->x, direction->z);
  camera->pitch = FloatArcSine(-direction->y);
  Vu0MatrixRotateY(SceneMatrix, IdentityMatrix, -camera->yaw);
  Vu0MatrixRotateX(SceneMatrix, SceneMatrix, -camera->pitch);
  // The eye becomes the view's translation in place; its w stays.
  eye->x = -eye->x;
  eye->y = -eye->y;
  eye->z = -eye->z;
  // The inverse must be taken here, while SceneMatrix holds the rotation alone; the translation is
  // added two steps later.
  Vu0MatrixRigidInverse(InverseCameraRotation, SceneMatrix);
  // The negated eye is turned by the view's rotation first, so that the translation is expressed
  // along the camera's axes.
  MatrixApply(eye, SceneMatrix, eye);
  Vu0MatrixTranslate(SceneMatrix, SceneMatrix, eye);
  Vu0MatrixMultiply(view, ProjectionMatrix, SceneMatrix);
}

i32 SweepCameraPoint::Body(Ptr<Vec4> start, Ptr<Vec4> point) {
  Local<Vec4> direction;
  VectorSubtract(direction, point, start);
  const F32 length = Sqrt((direction->x * direction->x + direction->y * direction->y) +
                          direction->z * direction->z);
  Vu0VectorNormalize(direction, direction);
  return SweepObjectList(start, direction, point, length);
}

}  // namespace lifted

// The rotation angles of a matrix, and the turning of a model node toward a point in the world
// within a window of pitch and yaw.
#include "lifted/library/math/routines.h"
#include "lifted/machine/actions/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

// Above `upper` an angle loses `down` at a time; then below `lower` it gains `up`.
struct AngleWrap : Record {
  SIZE(16);
  FIELD(0x0, upper, F32);
  FIELD(0x4, down, F32);
  FIELD(0x8, lower, F32);
  FIELD(0xC, up, F32);
};
GLOBAL(0x4D7164, MatrixAngleWraps, AngleWrap[3]);  // x, y, z

GLOBAL(0x4D719C, AimLimitDegreeFactor, F32);
GLOBAL(0x4D71A0, AimTiltDegreeFactor, F32);
GLOBAL(0x4D7194, AimLimitDegreeFactorWorldUp, F32);
GLOBAL(0x4D7198, AimTiltDegreeFactorWorldUp, F32);

F32 Wrapped(F32 angle, Ptr<AngleWrap> wrap) {
  while (angle > wrap->upper) {
    LoopHead();
    angle = angle - wrap->down;
  }
  while (angle < wrap->lower) {
    LoopHead();
    angle = angle + wrap->up;
  }
  return angle;
}

void LimitsToRadians(Ptr<F32> radians, Ptr<F32> degrees, F32 factor) {
  for (i32 i = 0; i < 4; ++i) radians[i] = (degrees[i] * factor) / 180.0f;
}

}  // namespace

// The angles rebuild the matrix when applied about X, then Z, then Y.
void MatrixToAngles::Body(Ptr<F32> angles, Ptr<Matrix4> matrix) {
  Local<Matrix4> rotation;
  Local<Vec4[2]> work;
  const Ptr<Vec4> axis = work, turned = work + 1;
  Vu0MatrixCopy(rotation, matrix);
  rotation->rows[3]->Set(0.0f, 0.0f, 0.0f, 0.0f);
  axis->Set(1.0f, 0.0f, 0.0f, 0.0f);
  MatrixApply(turned, rotation, axis);
  angles[1] = -FloatArcTangent2(turned->z, turned->x);
  const F32 flat = Sqrt(turned->x * turned->x + turned->z * turned->z);
  angles[2] = FloatArcTangent2(turned->y, flat);
  Vu0MatrixRotateY(rotation, rotation, -angles[1].Load());
  Vu0MatrixRotateZ(rotation, rotation, -angles[2].Load());
  axis->Set(0.0f, 0.0f, 1.0f, 0.0f);
  MatrixApply(turned, rotation, axis);
  angles[0] = FloatArcTangent2(-turned->y.Load(), turned->z);
  for (i32 i = 0; i < 3; ++i) angles[i] = Wrapped(angles[i], &MatrixAngleWraps[i]);
}

void AimNodeAtPointWorldUp::Body(Ptr<ModelPart> node, Ptr<ModelPart> parent, Ptr<Vec4> target,
                                 Ptr<F32> limits, F32 divisor, F32 tilt) {
  Local<Matrix4> frame;
  Local<F32[4]> radians;
  LimitsToRadians(radians, limits, AimLimitDegreeFactorWorldUp);
  BuildAimFrameTowardPoint(frame, parent->node_matrix, node->translation, target, radians);
  PreRotateMatrixX(frame, frame, (tilt * AimTiltDegreeFactorWorldUp) / 180.0f);
  EaseAnglesTowardMatrix(&node->angles->x, frame, divisor);
}

// Rows 0 to 2 of the frame: side, up and forward, the forward axis pointing from the target to
// the point, in the matrix's axes.
void BuildAimFrame::Body(Ptr<Matrix4> frame, Ptr<Matrix4> matrix, Ptr<Vec4> up, Ptr<Vec4> point,
                         Ptr<Vec4> target, Ptr<F32> limits) {
  Local<Matrix4> transposed;
  Local<Vec4[3]> work;
  const Ptr<Vec4> placed = work, along = work + 1, reference = work + 2;
  const Ptr<Vec4> forward = frame->rows[2], upward = frame->rows[1];
  MatrixApply(placed, matrix, point);
  TransposeMatrix(transposed, matrix);
  VectorSubtract(along, placed, target);
  MatrixApply(forward, transposed, along);
  if (limits != nullptr) {
    ClampDirectionToLimits(forward, forward, limits[0], limits[1], limits[2], limits[3]);
  }
  VectorNormalize(forward, forward);
  MatrixApply(reference, transposed, up);
  const F32 dot =
      (forward->x * reference->x + forward->y * reference->y) + forward->z * reference->z;
  VectorScale(along, forward, dot);
  VectorSubtract(upward, reference, along);
  VectorNormalize(upward, upward);
  VectorCross(frame->rows[0], upward, forward);
}

void AimNodeAtPoint::Body(Ptr<ModelPart> node, Ptr<Matrix4> matrix, Ptr<Vec4> up, Ptr<Vec4> target,
                          Ptr<F32> limits, F32 divisor, F32 tilt) {
  Local<Matrix4> frame;
  Local<F32[4]> radians;
  LimitsToRadians(radians, limits, AimLimitDegreeFactor);
  BuildAimFrame(frame, matrix, up, node->translation, target, radians);
  PreRotateMatrixX(frame, frame, (tilt * AimTiltDegreeFactor) / 180.0f);
  EaseAnglesTowardMatrix(&node->angles->x, frame, divisor);
}

}  // namespace lifted

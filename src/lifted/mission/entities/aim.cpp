// Aim and turn with inertia: a rate that grows while a turn is asked for, holds at a limit and
// dies away without one. The angle moves by the rate of the step before.
#include "lifted/library/math/routines.h"
#include "lifted/mission/entities/angles.h"
#include "lifted/mission/entities/routines.h"
#include "lifted/records/tables.h"

namespace lifted {

namespace {

constexpr u16 kPitchUp = 0x0100;
constexpr u16 kPitchDown = 0x0200;
using namespace entity_angles;

u32 SineStep(F32 angle) { return entity_angles::SineStep(angle, SineTableTurn); }

}  // namespace

void StepEntityAim::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object, F32 acceleration,
                         F32 rate_limit, F32 decay) {
  const Ptr<SpawnParameters> spawn = object->spawn_parameters;
  const F32 pitch = entity->aim_pitch + entity->pitch_rate;
  entity->aim_pitch = pitch;
  if (pitch > spawn->highest_pitch) {
    entity->aim_pitch = spawn->highest_pitch;
  } else if (spawn->lowest_pitch > pitch) {
    entity->aim_pitch = spawn->lowest_pitch;
  }
  const u32 pitch_step = SineStep(entity->aim_pitch);
  const u32 yaw_step = SineStep(entity->yaw);
  entity->aim_direction->x = Cosine(pitch_step) * Sine(yaw_step);
  entity->aim_direction->y = -Sine(pitch_step);
  entity->aim_direction->w = 1.0f;
  entity->aim_direction->z = Cosine(pitch_step) * Cosine(yaw_step);
  const u16 requests = entity->requests;
  const F32 request = (requests & kPitchUp) != 0     ? F32(1.0f)
                      : (requests & kPitchDown) != 0 ? F32(-1.0f)
                                                     : F32(0.0f);
  entity->pitch_rate = StepRate(entity->pitch_rate, request, acceleration, rate_limit, decay);
}

// Limits that are not in order leave the part's angle free; it is wrapped all the same.
void StepEntityYaw::Body(Ptr<EntityRecord> entity, Ptr<Matrix4> body, Ptr<F32> part_angle,
                         Ptr<SpawnParameters> turning, F32 request, F32 decay, F32 lowest,
                         F32 highest) {
  F32 angle = *part_angle + entity->yaw_rate;
  angle = WrapDown(angle, PartAngleUpper, PartAngleUpperWrap);
  angle = WrapUp(angle, PartAngleLower, PartAngleLowerWrap);
  if (highest > lowest) {
    if (angle > highest) {
      angle = highest;
    } else if (angle < lowest) {
      angle = lowest;
    }
  }
  *part_angle = angle;
  F32 heading = FloatArcTangent2(body->rows[2]->x, body->rows[2]->z) + HeadingOffset;
  if (heading > HeadingOffset) heading -= HeadingOffsetWrap;
  entity->yaw = heading;
  const F32 yaw = WrapDown(heading + angle, HeadingOffset, YawUpperWrap);
  entity->yaw = WrapUp(yaw, YawLower, YawLowerWrap);
  entity->yaw_rate = StepRate(entity->yaw_rate, request, turning->turn_acceleration,
                              turning->turn_rate_limit, decay);
}

}  // namespace lifted

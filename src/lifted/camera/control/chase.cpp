// The chase views of a player's machine: the camera that follows at a distance, swept clear of
// objects and smoothed, and the one fixed to the machine's model. Both turn part of the way
// toward the machine's lock target.
#include "lifted/camera/control/routines.h"
#include "lifted/camera/control/steps.h"
#include "lifted/camera/fire_control/routines.h"
#include "lifted/collision/queries/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/library/support/routines.h"
#include "lifted/records/machine.h"
#include "lifted/records/model.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr u16 kMachineHoldsEye = 0x0002;
constexpr i32 kAnchorPart = 12;

// Where one chase view keeps the constants of the turns of its offsets.
struct OffsetTuning {
  Ptr<AngleTurn> pitch_turn, yaw_turn;
  Ptr<F32> limit, pitch_step, yaw_step;
};

// The goals of the offsets: a share of the lock target's angles, or none.
void LockGoals(Ptr<CameraRecord> camera, Ptr<MachineRecord> machine, Ptr<Vec4> goals) {
  const Ptr<LockOnTargetEntry> e = machine->lock_on->primary;
  if (e != nullptr && e->reference != 0 && (e->flags & TargetCandidateEntry::kInLimits) != 0) {
    const F32 share = camera->lock_share;
    goals->x = e->pitch_offset * share;
    goals->y = e->yaw_offset * share;
    return;
  }
  MemoryFill(goals, 0, 16);
}

// Eases both offsets toward their goals and brings them into the signed range.
void EaseOffsets(Ptr<CameraRecord> camera, Ptr<Vec4> goals, const OffsetTuning& tuning) {
  const F32 step = camera->easing_step;
  camera->pitch_offset = TurnAngleWithin(camera->pitch_offset, goals->x, step, tuning.pitch_turn);
  camera->yaw_offset = TurnAngleWithin(camera->yaw_offset, goals->y, step, tuning.yaw_turn);
  const F32 t = *tuning.limit;
  if (t < camera->pitch_offset) camera->pitch_offset = camera->pitch_offset - *tuning.pitch_step;
  if (t < camera->yaw_offset) camera->yaw_offset = camera->yaw_offset - *tuning.yaw_step;
}

// The heading with a constant added, taken down once when it passes that constant.
F32 HeadingBase(Ptr<MachineRecord> machine, Ptr<F32> add, Ptr<F32> wrap) {
  const F32 h = machine->rotation->y + *add;
  if (*add < h) return h - *wrap;
  return h;
}

}  // namespace

void CameraDirection(Ptr<Vec4> d, F32 pitch, F32 yaw) {
  const F32 cos_pitch = FloatCosine(pitch);
  d->x = cos_pitch * FloatSine(yaw);
  d->y = -FloatSine(pitch);
  const F32 cos_yaw = FloatCosine(yaw);
  d->z = cos_pitch * cos_yaw;
  d->w = 1.0f;
}

void SmoothToward(Ptr<Vec4> point, Ptr<Vec4> last, F32 factor) {
  point->x = last->x + factor * (point->x - last->x);
  point->y = last->y + factor * (point->y - last->y);
  point->z = last->z + factor * (point->z - last->z);
}

void ChaseCameraMode::Body(Ptr<Vec4> eye, Ptr<Vec4> target, Ptr<CameraRecord> camera) {
  const Ptr<MachineRecord> machine = &PlayerRecords[camera->player_index];
  VectorCopy(target, machine->position);
  target->y = target->y - machine->eye_height;
  Local<F32[4]> bases;  // pitch and heading, then the pitch and yaw totals
  Local<Vec4[2]> work;
  const Ptr<Vec4> d = work, goals = work + 1;
  bases[0] = machine->aim->x;
  bases[1] = HeadingBase(machine, &ChaseHeadingAdd, &ChaseHeadingWrap);
  LockGoals(camera, machine, goals);
  EaseOffsets(camera, goals,
              {&ChasePitchTurn, &ChaseYawTurn, &ChaseOffsetLimit, &ChasePitchOffsetStep,
               &ChaseYawOffsetStep});

  const F32 t = ChaseOffsetLimit;
  F32 yaw = bases[1] + camera->yaw_offset;
  bases[3] = yaw;
  const F32 pitch = bases[0] + camera->pitch_offset;
  bases[2] = pitch;
  if (t < yaw) bases[3] = yaw = yaw - ChaseYawTotalStep;
  if (yaw < ChaseYawLower) bases[3] = yaw = yaw + ChaseYawLowerStep;
  CameraDirection(d, pitch, yaw);

  const F32 distance = camera->follow_distance;
  eye->x = target->x - d->x * distance;
  eye->y = (target->y - d->y * distance) - camera->eye_lift;
  eye->w = 1.0f;
  eye->z = target->z - d->z * distance;

  const u16 flags = camera->state_flags;
  if ((flags & CameraRecord::kPlaceDirectly) != 0) {
    camera->state_flags = flags & ~CameraRecord::kPlaceDirectly;
  } else {
    const Ptr<Vec4> away = goals;  // the goals' area, now free
    VectorSubtract(away, eye, target);
    const F32 length = Sqrt((away->x * away->x + away->y * away->y) + away->z * away->z);
    Vu0VectorNormalize(away, away);
    SweepObjectList(target, away, eye, length);
    SmoothToward(eye, camera->position, ChaseEyeSmoothing);
    // The look-ahead: the point looked at lies a little further along the view.
    target->x = target->x + d->x * 7.0f;
    target->y = target->y + d->y * 7.0f;
    target->z = target->z + d->z * 7.0f;
    eye->w = 1.0f;
    SmoothToward(target, camera->target, ChaseTargetSmoothing);
  }
  if ((machine->area_class & kMachineHoldsEye) != 0 ||
      (camera->hold_flags & CameraRecord::kHoldEye) != 0) {
    VectorCopy(eye, camera->position);
  }
}

// Passes that would make no progress, with a step from the data of 0 or less, end the wrap: the
// game's loop would never end.
void FixedChaseCameraMode::Body(Ptr<Vec4> eye, Ptr<Vec4> target, Ptr<CameraRecord> camera) {
  const Ptr<MachineRecord> machine = &PlayerRecords[camera->player_index];
  const Ptr<ModelPart> parts = machine->object.Load()->parts;
  MoveQuad(eye, &parts[kAnchorPart]->node_matrix->rows[3]);
  VectorCopy(target, eye);
  Local<F32[2]> totals;
  Local<Vec4[2]> work;
  const Ptr<Vec4> d = work, goals = work + 1;
  totals[1] = HeadingBase(machine, &FixedHeadingAdd, &FixedHeadingWrap);
  CameraDirection(d, 0.0f, totals[1]);
  eye->x = target->x - d->x * 4.0f;
  eye->y = (target->y - d->y) - (14.0f - machine->eye_height);
  eye->z = target->z - d->z * 4.0f;
  eye->w = 1.0f;
  MoveQuad(target, eye);

  LockGoals(camera, machine, goals);
  EaseOffsets(camera, goals,
              {&FixedPitchTurn, &FixedYawTurn, &FixedOffsetLimit, &FixedPitchOffsetStep,
               &FixedYawOffsetStep});
  const F32 t = FixedOffsetLimit;
  const F32 pitch_total = machine->aim->x + camera->pitch_offset;
  F32 yaw = t + (machine->rotation->y + camera->yaw_offset);
  totals[0] = pitch_total;
  totals[1] = yaw;
  // The game's passes run for ever when a step does not move the total; they stop there.
  if (t < yaw) {
    while (yaw > t) {
      LoopHead(0x15F4E8);
      const F32 next = yaw - FixedYawTotalStep;
      if (!(next < yaw)) break;
      yaw = next;
    }
    totals[1] = yaw;
  }
  yaw = totals[1];
  if (yaw < FixedYawLower) {
    while (yaw < FixedYawLower) {
      LoopHead(0x15F528);
      const F32 next = yaw + FixedYawLowerStep;
      if (!(next > yaw)) break;
      yaw = next;
    }
    totals[1] = yaw;
  }
  F32 pitch = pitch_total;
  if (FixedPitchHighest < pitch) {
    pitch = FixedPitchHighest;
  } else if (pitch < FixedPitchLowest) {
    pitch = FixedPitchLowest;
  }
  totals[0] = pitch;
  CameraDirection(d, pitch, totals[1]);
  VectorAdd(target, target, d);
}

}  // namespace lifted

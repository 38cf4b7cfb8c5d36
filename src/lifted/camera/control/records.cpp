// A player's camera record: setting it up, the poses and blends that the script commands give it,
// following an entity, and the small accessors of its mode and flags.
#include "lifted/camera/control/routines.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/records/entity.h"
#include "lifted/records/game_mode.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr i32 kFollowEntityMode = 2;
constexpr i32 kRestoreMode = -1;
constexpr i32 kRecordWords = 64;

Ptr<CameraRecord> RecordOf(i32 player) { return &CameraRecords[player]; }

// Both poses are made of stored words: the w of each point is 1.0.
void SetPose(Ptr<Vec4> eye, Ptr<Vec4> target, F32 eye_x, F32 eye_y, F32 eye_z, F32 target_x,
             F32 target_y, F32 target_z) {
  eye->Set(eye_x, eye_y, eye_z, 1.0f);
  target->Set(target_x, target_y, target_z, 1.0f);
}

}  // namespace

// UpdatePlayerCamera calls this every frame with always at 0, so the first update sets the record
// up and later ones leave at once with 1. A nonzero always starts the record afresh, losing its
// mode, poses and blend.
u32 InitPlayerCamera::Body(i32 player, i32 always) {
  const Ptr<CameraRecord> camera = RecordOf(player);
  if ((camera->state_flags & CameraRecord::kInitialised) != 0 && always == 0) return 1;
  // The clear has to come before the fields are filled. It also wipes the state flags, so the flag
  // that marks the record as set up is put back below.
  ClearWords(camera, kRecordWords);
  const F32 easing = InitialEasingStep;
  camera->state_flags |= CameraRecord::kInitialised | CameraRecord::kPlaceDirectly;
  camera->lock_share = 0.5f;
  camera->easing_step = easing;
  camera->player_index = static_cast<u8>(player);
  camera->frame_count = 0;
  camera->follow_entity = nullptr;
  const u8 mode = static_cast<u8>(GameModeFlags->mode.Load());
  // The byte subtraction wraps, so one comparison tests both ends: modes 3 and 4 give 0 and 1,
  // while mode 2 gives 255.
  if (static_cast<u8>(mode - 3) < 2) {  // the split-screen matches sit closer
    return SetCameraFollowParams(player, 30.0f, 1.0f, SplitFollowExtra0, SplitFollowExtra1);
  }
  return SetCameraFollowParams(player, 21.0f, 1.0f, FollowExtra0, FollowExtra1);
}

void SetCameraStartPose::Body(i32 player, F32 eye_x, F32 eye_y, F32 eye_z, F32 target_x,
                              F32 target_y, F32 target_z) {
  const Ptr<CameraRecord> camera = RecordOf(player);
  SetPose(&camera->blend_vectors[CameraRecord::kStartEye],
          &camera->blend_vectors[CameraRecord::kStartTarget], eye_x, eye_y, eye_z, target_x,
          target_y, target_z);
  // With the count at 0 BlendCameraMode shows this pose exactly, until FeedCameraTarget starts
  // counting.
  camera->blend_count = 0;
}

// Unlike the start pose, this leaves the blend count alone, so a new end given during a blend
// bends the path from the next update on.
void SetCameraEyeTarget::Body(i32 player, F32 eye_x, F32 eye_y, F32 eye_z, F32 target_x,
                              F32 target_y, F32 target_z) {
  const Ptr<CameraRecord> camera = RecordOf(player);
  SetPose(&camera->blend_vectors[CameraRecord::kEndEye],
          &camera->blend_vectors[CameraRecord::kEndTarget], eye_x, eye_y, eye_z, target_x, target_y,
          target_z);
}

void SetCameraBlendFrames::Body(i32 player, i32 frames) {
  const Ptr<CameraRecord> camera = RecordOf(player);
  // 30 frames give a length of 29: counts 0 to 28 show 29 poses, and the end pose is the
  // thirtieth.
  camera->blend_length = static_cast<u16>(frames - 1);  // 0 frames gives 0xFFFF
  camera->blend_count = 0;
}

void SetCameraFlags::Body(i32 player, i32 smooth) {
  // The unsigned comparison refuses negative players too. Values of smooth other than 0 and 1
  // change nothing.
  if (static_cast<u32>(player) >= 2) return;
  const Ptr<CameraRecord> camera = RecordOf(player);
  const u16 flags = camera->blend_flags;
  if (smooth == 1) {
    camera->blend_flags = flags | CameraRecord::kSmoothStep;
  } else if (smooth == 0) {
    camera->blend_flags = flags & ~CameraRecord::kSmoothStep;
  }
}

// Call this once for each step of a blend. It returns 1 on the call that ends the blend and 0
// before: with a length of 3, two calls give 0 and the third gives 1. Calls after that count again
// from 0, between two equal poses unless a new end is set.
i32 FeedCameraTarget::Body(i32 player, Ptr<Vec4> target) {
  const Ptr<CameraRecord> camera = RecordOf(player);
  const Ptr<Vec4> poses = camera->blend_vectors;
  if (target != nullptr) {
    // With the same point at both ends the target does not blend at all: the camera keeps looking
    // at the given point while the eye moves.
    VectorCopy(&poses[CameraRecord::kStartTarget], target);
    VectorCopy(&poses[CameraRecord::kEndTarget], target);
  }
  const u16 count = static_cast<u16>(camera->blend_count + 1);
  const u16 length = camera->blend_length;
  camera->blend_count = count;
  if (count < length) return 0;
  // The blend is done: its end pose is where the next one starts.
  camera->blend_count = 0;
  VectorCopy(&poses[CameraRecord::kStartEye], &poses[CameraRecord::kEndEye]);
  VectorCopy(&poses[CameraRecord::kStartTarget], &poses[CameraRecord::kEndTarget]);
  return 1;
}

u16 SetCameraFollowEntity::Body(i32 player, i32 entity) {
  const Ptr<CameraRecord> camera = RecordOf(player);
  const u8 mode = camera->mode;
  // The old mode is saved only on a real change. A second call would otherwise store mode 2 as the
  // previous one, and SetCameraMode could no longer restore the mode before it.
  if (mode != kFollowEntityMode) {
    camera->previous_mode = mode;
    camera->mode = kFollowEntityMode;
  }
  // The flag makes EntityChaseCameraMode jump to the new entity instead of gliding over from the
  // old view.
  const u16 flags = camera->state_flags |= CameraRecord::kPlaceDirectly;
  camera->follow_entity = &MissionEntities.Load()[entity];
  return flags;
}

void SetCameraEyeHold::Body(i32 player, i32 operation) {
  const Ptr<CameraRecord> camera = RecordOf(player);
  const u16 hold = camera->hold_flags;
  // A positive operation sets the hold, 0 clears it and a negative one toggles it. In each case
  // the camera then goes to mode 0.
  if (operation > 0) {
    camera->hold_flags = hold | CameraRecord::kHoldEye;
  } else if (operation == 0) {
    camera->hold_flags = hold & ~CameraRecord::kHoldEye;
  } else {
    camera->hold_flags = hold ^ CameraRecord::kHoldEye;
  }
  const u8 mode = camera->mode;
  if (mode != 0) {
    camera->previous_mode = mode;
    camera->mode = 0;
  }
}

i32 SetCameraMode::Body(i32 player, i32 mode) {
  const Ptr<CameraRecord> camera = RecordOf(player);
  // Restoring leaves previous_mode as it is, so a second restore gives the same mode again.
  if (mode == kRestoreMode) {
    const u8 previous = camera->previous_mode;
    camera->mode = previous;
    return previous;
  }
  const u8 old = camera->mode;
  if (old != mode) {
    camera->mode = static_cast<u8>(mode);
    camera->previous_mode = old;
  }
  // Here the return value is the mode before the call, whereas a restore returns the mode it has
  // just put in place.
  return old;
}

i32 GetCameraMode::Body(i32 player) { return RecordOf(player)->mode; }

u32 SetCameraFollowParams::Body(i32 player, F32 distance, F32 eye_lift, F32 extra0, F32 extra1) {
  const Ptr<CameraRecord> camera = RecordOf(player);
  camera->follow_distance = distance;
  camera->eye_lift = eye_lift;
  camera->unk58 = extra0;
  camera->unk5C = extra1;
  return (&CameraRecords[0]).address;  // what the routine leaves in v0
}

void RequestCameraCut::Body(i32 player) {
  // The request waits in the record until EntityChaseCameraMode next runs, which acts on it and
  // clears it.
  RecordOf(player)->state_flags |= CameraRecord::kPlaceDirectly;
}

// Poses and length stay, so the same blend can run again from its start.
void ResetCameraBlend::Body(i32 player) { RecordOf(player)->blend_count = 0; }

F32 WrapCameraAngle::Body(F32 angle) {
  const F32 period = CameraAnglePeriod;
  const i32 turns = Trunc(angle / period);
  // The remainder keeps the sign of the angle. If the period were 360, -450 would give -1 turns
  // and -90, which the next step lifts to 270.
  F32 wrapped = angle - period * ToFloat(turns);
  if (wrapped < 0.0f) wrapped = wrapped + period;
  // A tiny negative remainder plus the period can round to the period itself; this brings it to 0,
  // so the result stays below the period.
  if (wrapped >= period) wrapped = wrapped - period;
  return wrapped;
}

}  // namespace lifted

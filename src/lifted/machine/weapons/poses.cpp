// The poses that a drawn weapon gives the machine: the routines that run in the machine's routine
// records every frame, holding parts out of their animation and turning joints and weapon models
// toward the aim point, and the float helpers that the mounted effects share.
#include "lifted/library/format/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/machine/actions/routines.h"
#include "lifted/machine/weapons/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/render/animation/routines.h"
#include "lifted/render/objects/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

// By pose kind - 1: where the start of the pose goes on.
enum PoseStartCase : u32 {
  // StartWeaponPose compares these with the word it loads from PoseStartCases; a word outside this
  // list goes on to Self.JumpTo with the same arguments.
  kStartChainPose = 0x151080,
  kStartModelPartsPose = 0x151090,
  kStartModelsAheadPose = 0x1510A0,
  kStartModelsPose = 0x1510B0,
  kStartHeldChainPose = 0x1510C0,
};
constexpr u32 kPoseKinds = 5;

constexpr i32 kRestMotion = 1, kMotionValue = 60;
// Channel bits, tested against each part's channel_mask, so one part can belong to several of
// them.
constexpr i32 kUpperArms = 2, kLowerArms = 4, kArmParts = 8, kBody = 32;
constexpr i32 kHoldBlend = 30;
constexpr u8 kArmsHeld = 1;
constexpr u8 kForwardPoseKind = 6;

GLOBAL(0x448FD0, ForwardUp, Vec4);
GLOBAL(0x4D7284, ForwardTilt, F32);
GLOBAL(0x4D7288, OtherForwardTilt, F32);  // for the movement kinds 1 to 3
GLOBAL(0x4D94F0, ForwardJointChain, JointChainList);
constexpr i32 kReferencePart = 3;

GLOBAL(0x448FC0, WeaponModelTurnLimits, F32[4]);
GLOBAL(0x448FE0, RampFirstPartLimits, F32[4]);
GLOBAL(0x448FF0, RampSecondPartLimits, F32[4]);
GLOBAL(0x449000, RampAheadLimits, F32[4]);
// AimWeaponModelsPoseRoutine changes both its turn divisor and its pitch blend length at this
// frame count.
constexpr i32 kSlowFrames = 30;
// The second part starts 10 frames late and ramps over 20, so both parts reach full weight at
// frame 30.
constexpr i32 kRampFrames = 30, kSecondPartDelay = 10;

// The aim animation that the body's pitch follows.
GLOBAL(0x4D7274, AimPitchLow, F32);
GLOBAL(0x4D7278, AimPitchHigh, F32);
GLOBAL(0x4D727C, AimPitchSpan, F32);
GLOBAL(0x4D7280, AimPitchFrames, F32);
constexpr i32 kStanceChannel = 64, kAimPitchAnimation = 60;

GLOBAL(0x4D728C, RandomFractionDivisor, F32);
GLOBAL(0x4D7290, RandomSignedFractionDivisor, F32);
// Keeps the low 11 bits of a random draw, which gives 0 to 2047.
constexpr i32 kRandomSteps = 0x7FF;
constexpr i32 kPositiveBit = 0x100;

void MarkFirstStepDone(Ptr<MachineRoutineRecord> record) {
  // StartMachineRoutine puts the step back to 0, so first-run work happens once per start of a
  // routine.
  record->step = static_cast<i16>(static_cast<u16>(record->step) + 1);
}

// Each angle goes from its value before the turn to the turned one by the weight.
void BlendAngles(Ptr<ModelPart> part, Ptr<Vec4> before, F32 weight) {
  // Weight 0 keeps the old angle and 1 takes the turned one: from 10 to 40 at weight 0.5 gives 25.
  // The blend is plain arithmetic and knows no shorter way round a full turn.
  part->angles->x = before->x + weight * (part->angles->x - before->x);
  part->angles->y = before->y + weight * (part->angles->y - before->y);
  part->angles->z = before->z + weight * (part->angles->z - before->z);
}

}  // namespace

// Returns 1 once a routine has been put in a record, and 0 for pose kinds outside 1 to 5, which
// leave both records as they were.
i32 StartWeaponPose::Body(Ptr<MachineRecord> machine, Ptr<WeaponSlotRecord> slot) {
  const u8 kind = slot->item->pose_kind;
  // For kind 0 the subtraction gives -1, which as an unsigned number is huge, so this one test
  // refuses both 0 and kinds above 5.
  if (static_cast<u32>(kind - 1) >= kPoseKinds) return 0;
  const u32 start = PoseStartCases[kind - 1];
  switch (start) {
    case kStartChainPose:
      StartMachineRoutine(SecondMachineRoutine(machine), AimJointChainPoseRoutine, slot);
      break;
    case kStartModelPartsPose:
      StartMachineRoutine(SecondMachineRoutine(machine), AimWeaponModelPartsRoutine, slot);
      break;
    case kStartModelsAheadPose:
      StartMachineRoutine(SecondMachineRoutine(machine), AimWeaponModelsAheadRoutine, slot);
      break;
    case kStartModelsPose:
      StartMachineRoutine(SecondMachineRoutine(machine), AimWeaponModelsPoseRoutine, slot);
      break;
    case kStartHeldChainPose:
      // This pose takes the first routine record, where the other four take the second.
      // EndWeaponPose clears the second record, and replaces the first only for items of kind 6.
      StartMachineRoutine(FirstMachineRoutine(machine), AimJointChainHeldPoseRoutine, slot);
      break;
    default: return Self.JumpTo(start, machine, slot);
  }
  return 1;
}

void EndWeaponPose::Body(Ptr<MachineRecord> machine, Ptr<WeaponSlotRecord> slot) {
  const Ptr<WeaponItem> item = slot->item;
  if (item->pose_kind == 0) return;
  PlayMachineAnimation(machine, kRestMotion, kUpperArms, kMotionValue);
  PlayMachineAnimation(machine, kRestMotion, kLowerArms, kMotionValue);
  // A null routine empties the record, so the pose no longer turns joints or models against the
  // rest motion started above.
  StartMachineRoutine(SecondMachineRoutine(machine), nullptr, nullptr);
  if (machine->guard_up != kArmsHeld) {
    PlayMachineAnimation(machine, kRestMotion, kArmParts, kMotionValue);
  }
  // This tests the item's kind, not the pose_kind tested at the top. An item of kind 6 whose
  // pose_kind is 0 has already returned.
  if (item->kind == kForwardPoseKind) {
    // The forward routine holds no parts itself, so the body has to be taken out of its animation
    // here, before that routine starts.
    HoldMachineChannelParts(machine, kBody, kHoldBlend);
    StartMachineRoutine(FirstMachineRoutine(machine), AimJointChainForwardRoutine, slot);
  }
}

void AimJointChainPoseRoutine::Body(Ptr<MachineRecord> machine, Ptr<MachineRoutineRecord> record,
                                    Ptr<WeaponSlotRecord> slot) {
  if (record->step == 0) {
    // Done on the first run only: the hold also zeroes the joint offset timers, so repeating it
    // every frame would wipe out any recoil in progress.
    HoldMachineChannelParts(machine, kLowerArms, kHoldBlend);
    MarkFirstStepDone(record);
  }
  Local<Vec4> aim;
  GetWeaponAimPoint(aim, machine);
  AimJointChain(machine, aim, JointChainOf(slot->item->definition));
}

// The order matters: the joint chain turns first, then the weapon models, and the first model's
// updated matrix gives the pitch that the body animation is set to.
void AimWeaponModelsPoseRoutine::Body(Ptr<MachineRecord> machine, Ptr<MachineRoutineRecord> record,
                                      Ptr<WeaponSlotRecord> slot) {
  Local<Vec4> aim;
  GetWeaponAimPoint(aim, machine);
  AimJointChain(machine, aim, JointChainOf(slot->item->definition));
  const F32 divisor = record->frames < kSlowFrames ? F32(20.0f) : F32(3.0f);
  // The first model is taken as there; the second only when the slot has one.
  const auto turn = [&](Ptr<ModelRecord> model) {
    model->parts->animation_locked = 1;
    AimNodeAtPoint(model->parts, model->matrix, model->matrix->rows + 1, aim,
                   &WeaponModelTurnLimits, divisor, 0.0f);
    // Rebuilds the node matrices from the new angles; the pitch below is read from the first
    // model's node matrix and would otherwise lag behind the turn.
    UpdateNodeTree(model->parts, model->matrix);
  };
  turn(slot->first_model);
  if (slot->second_model) turn(slot->second_model);
  if (record->step == 0) MarkFirstStepDone(record);
  Local<Matrix4> reference;
  // Transposing a rotation without scale inverts it, so the product below is the first model's
  // third row as seen in the axes of part 3. The pitch is thus relative to that part, not to the
  // world.
  TransposeMatrix(reference, (machine->parts + kReferencePart)->node_matrix);
  Local<Vec4> forward;
  MatrixApply(forward, reference, slot->first_model->parts->node_matrix->rows + 2);
  const F32 pitch = FloatArcTangent2(forward->y, forward->z);
  SetAimPitchPose(machine, record->frames < kSlowFrames ? 20 : 2, 2, pitch);
}

// Turns a pitch into a frame of animation 60 on channel 64 and returns that frame. The pitch is
// first clamped to the low and high bounds, so the frame stays within what those bounds give.
i32 SetAimPitchPose::Body(Ptr<MachineRecord> machine, i32 blend_length, i32 unused, F32 pitch) {
  static_cast<void>(unused);
  if (AimPitchLow > pitch) pitch = AimPitchLow;
  if (pitch > AimPitchHigh) pitch = AimPitchHigh;
  // The high bound gives share 1. A pitch half a span below it gives 0.5, and with an
  // AimPitchFrames of 25 that is 12.5, truncated to frame 12.
  const F32 share = 1.0f - (AimPitchHigh - pitch) / AimPitchSpan;
  const i32 frame = Trunc(AimPitchFrames * share);
  PlayAnimationMaskedFromKeep(machine->object, kStanceChannel, 0, 0, kHoldBlend, 0);
  PlayAnimationMaskedFromKeep(machine->object, kStanceChannel, kAimPitchAnimation, frame,
                              blend_length, 0);
  EvaluateAnimationPartsEntry(machine->object, kStanceChannel);
  const Ptr<ModelPart> reference = machine->parts + kReferencePart;
  // A reference part without children has no tree below it, and the tree update would write a
  // null node's matrix at the bottom of memory.
  if (const Ptr<ModelPart> child = reference->first_child) {
    UpdateNodeTree(child, reference->node_matrix);
  }
  return frame;
}

void AimJointChainHeldPoseRoutine::Body(Ptr<MachineRecord> machine,
                                        Ptr<MachineRoutineRecord> record,
                                        Ptr<WeaponSlotRecord> slot) {
  Local<Vec4> aim;
  GetWeaponAimPoint(aim, machine);
  if (record->step == 0) {
    // Body and upper arms are both released to the joint chain. A part in both channels is merely
    // reset twice, with the same result.
    HoldMachineChannelParts(machine, kBody, kHoldBlend);
    HoldMachineChannelParts(machine, kUpperArms, kHoldBlend);
    MarkFirstStepDone(record);
  }
  AimJointChain(machine, aim, JointChainOf(slot->item->definition));
}

// Aims the chain at a point carried along by part 3 instead of the weapon's aim point. It builds a
// level frame from that part, tilts it and passes AimOffset through it. Neither the record nor the
// slot is read.
void AimJointChainForwardRoutine::Body(Ptr<MachineRecord> machine, Ptr<MachineRoutineRecord> record,
                                       Ptr<WeaponSlotRecord> slot) {
  static_cast<void>(record);
  static_cast<void>(slot);
  const Ptr<ModelPart> reference = machine->parts + kReferencePart;
  Local<Matrix4[2]> matrices;
  const Ptr<Matrix4> frame = matrices, tilt = matrices + 1;
  Local<Vec4[2]> vectors;
  const Ptr<Vec4> along = vectors, point = vectors + 1;
  const Ptr<Vec4> x = frame->rows, y = frame->rows + 1, z = frame->rows + 2;
  VectorNormalize(x, reference->node_matrix->rows);
  // Removes from ForwardUp its share along x, which leaves a y at right angles to x. With
  // ForwardUp (0, 1, 0) and x (0.6, 0.8, 0), the dot is 0.8, the rest is (-0.48, 0.36, 0), and y
  // becomes (-0.8, 0.6, 0). ForwardUp must not be parallel to x, or nothing is left to normalize.
  const F32 dot = ForwardUp->y * x->y + ForwardUp->x * x->x + ForwardUp->z * x->z;
  VectorScale(along, x, dot);
  VectorSubtract(y, &ForwardUp, along);
  VectorNormalize(y, y);
  VectorCross(z, x, y);
  VectorCopy(frame->translation, reference->node_matrix->translation);
  const u8 movement = machine->spec->movement_class;
  const F32 angle = movement >= 1 && movement <= 3 ? OtherForwardTilt.Load() : ForwardTilt.Load();
  Vu0MatrixRotateX(tilt, &IdentityMatrix, angle);
  MatrixMultiply(frame, frame, tilt);
  MatrixApply(point, frame, &AimOffset);
  AimJointChain(machine, point, &ForwardJointChain);
}

void AimWeaponModelPartsRoutine::Body(Ptr<MachineRecord> machine, Ptr<MachineRoutineRecord> record,
                                      Ptr<WeaponSlotRecord> slot) {
  if (record->step == 0) {
    // Both locked parts belong to the first model, which therefore needs at least two parts; the
    // second model is not used by this pose.
    slot->first_model->parts->animation_locked = 1;
    (slot->first_model->parts + 1)->animation_locked = 1;
    MarkFirstStepDone(record);
  }
  const i32 frames = record->frames;
  F32 first_weight = ToFloat(frames) / 30.0f;
  if (first_weight > 1.0f) first_weight = 1.0f;
  F32 second_weight = 0.0f;
  if (frames >= kSecondPartDelay) {
    // At frame 20 the first weight is 20/30, about 0.67, and this one is 10/20, or 0.5.
    second_weight = ToFloat(frames - kSecondPartDelay) / 20.0f;
    if (second_weight >= 1.0f) {
      second_weight = 1.0f;
      // Holding the count at 30 keeps both weights at 1 and stops the counter from growing for as
      // long as the pose lasts.
      record->frames = kRampFrames;
    }
  }
  Local<Vec4[2]> vectors;
  const Ptr<Vec4> aim = vectors, before = vectors + 1;
  GetWeaponAimPoint(aim, machine);
  // Part 0 must come first: part 1 hangs on part 0's node matrix, which the tree update at the end
  // of the first pass has just renewed.
  for (i32 k = 0; k < 2; ++k) {
    const Ptr<ModelRecord> model = slot->first_model;
    const Ptr<ModelPart> part = model->parts + k;
    const Ptr<Matrix4> parent = k == 0 ? Ptr<Matrix4>(model->matrix) : model->parts->node_matrix;
    // AimNodeAtPoint overwrites the angles, so they are saved for the blend. They are what the
    // last frame left, so the weight is the share of the remaining gap closed in this frame, not
    // of the whole turn.
    VectorCopy(before, part->angles);
    AimNodeAtPoint(part, parent, parent->rows + 1, aim,
                   k == 0 ? &RampFirstPartLimits : &RampSecondPartLimits, 1.0f, 0.0f);
    BlendAngles(part, before, k == 0 ? first_weight : second_weight);
    UpdateNodeTree(part, parent);
  }
}

void AimWeaponModelsAheadRoutine::Body(Ptr<MachineRecord> machine, Ptr<MachineRoutineRecord> record,
                                       Ptr<WeaponSlotRecord> slot) {
  F32 weight = ToFloat(record->frames) / 30.0f;
  if (weight > 1.0f) weight = 1.0f;
  Local<Vec4[2]> vectors;
  const Ptr<Vec4> ahead = vectors, before = vectors + 1;
  // With a pitch of 0 and the machine's own yaw, the models face where the machine faces, whatever
  // the weapon's aim point is.
  AimPointFromAngles(ahead, machine, 0.0f, machine->rotation->y);
  if (record->step == 0) {
    slot->first_model->parts->animation_locked = 1;
    if (slot->second_model) slot->second_model->parts->animation_locked = 1;
    MarkFirstStepDone(record);
  }
  const auto turn = [&](Ptr<ModelRecord> model) {
    const Ptr<ModelPart> part = model->parts;
    VectorCopy(before, part->angles);
    AimNodeAtPoint(part, model->matrix, model->matrix->rows + 1, ahead, &RampAheadLimits, 1.0f,
                   0.0f);
    BlendAngles(part, before, weight);
    UpdateNodeTree(part, model->matrix);
  };
  turn(slot->first_model);
  if (slot->second_model) turn(slot->second_model);
}

// Takes each part in the given channels out of its animation and clears its recoil, so that a pose
// routine alone sets its angles. Timers and parts share one index, so the timer array must cover
// the model's part count.
i32 HoldMachineChannelParts::Body(Ptr<MachineRecord> machine, i32 channels, i32 blend_length) {
  const Ptr<ModelRecord> model = machine->object;
  const Ptr<ModelPart> parts = machine->parts;
  for (i32 i = 0; i < model->part_count; ++i) {
    const Ptr<ModelPart> part = parts + i;
    // One shared bit is enough: a part with mask 6 is held for channel 4 and for channel 2.
    if ((part->channel_mask & channels) == 0) continue;
    part->animation_locked = 1;
    part->channel_animation = ModelPart::kNoAnimation;
    part->blend_step = 0;
    part->blend_length = blend_length;
    const Ptr<JointOffsetTimer> timer = JointOffsetTimers(machine) + i;
    timer->counter = 0;
    timer->delay = 0;
    timer->duration = 0;
    timer->scale = 1.0f;
    timer->amount = 0.0f;
    timer->unk14 = 0.0f;
    timer->unk18 = 0.0f;
  }
  return 0;
}

F32 RandomFloatInRange::Body(F32 low, F32 high) {
  const F32 range = high - low;
  // Equal bounds return without drawing, so the random sequence does not advance.
  if (range == 0.0f) return low;
  const i32 drawn = RandomNext() & kRandomSteps;
  // A draw of 0 gives exactly low. Bounds in reverse order also work, as the range is then
  // negative and the result moves down from low.
  return low + ToFloat(drawn) * range / RandomFractionDivisor;
}

// The bounds limit the size, not the signed result: bounds 1 and 3 give values around 1 to 3 or
// around -3 to -1.
F32 RandomSignedFloatInRange::Body(F32 first, F32 second) {
  F32 low = first, high = second;
  if (second < first) {
    low = second;
    high = first;
  }
  const F32 range = high - low;
  F32 magnitude = low;
  if (!(range == 0.0f)) {
    const i32 drawn = RandomNext() & kRandomSteps;
    magnitude = low + ToFloat(drawn) * range / RandomSignedFractionDivisor;
  }
  // The sign takes a draw of its own, even for equal bounds, so a call uses one draw or two.
  const i32 sign = RandomNext();
  if ((sign & kPositiveBit) == 0) magnitude = -magnitude;
  return magnitude;
}

F32 LerpFloatInPlace::Body(Ptr<F32> value, F32 target, F32 factor) {
  F32 v = *value;
  // Repeated calls close in on the target by a fixed share: 10 toward 20 at factor 0.25 gives
  // 12.5, then 14.375. Factors from 0 to 1 do not overshoot.
  v = v + (target - v) * factor;
  *value = v;
  return v;
}

}  // namespace lifted

// What a machine's two attack states share: the hit task of an attack slot, the hit it makes, the
// lock-on search in the facing direction and the attack's effect at an arm point.

#include "lifted/camera/fire_control/routines.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/machine/actions/routines.h"
#include "lifted/machine/movement/records.h"
#include "lifted/machine/movement/routines.h"
#include "lifted/machine/movement/tuning.h"
#include "lifted/machine/stats/routines.h"
#include "lifted/render/animation/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/sound/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

constexpr u8 kArmed = 11;
constexpr i8 kAttackSide = 2;
constexpr u8 kDamagePending = 2;
constexpr u8 kHitSoundOnly = 1;
constexpr u8 kExtraHitEffect = 0x01;
constexpr i32 kHitSound = 52;
constexpr i32 kHitSoundParameter = 127;
constexpr u16 kLaunchState = 13;

// What the attack effect is given: where, which way, how large and in what colour.
struct AttackEffectBlock : Record {
  SIZE(0x80);
  FIELD(0x00, position, Vec4);
  FIELD(0x10, rotation, Vec4);
  FIELD(0x20, scale, Vec4);
  FIELD(0x30, colour, Vec4);
};

// The search looks from the machine's middle, along its facing.
struct LockOnSearchFrame : Record {
  SIZE(0x40);
  FIELD(0x00, centre, Vec4);
  FIELD(0x10, look, F32[2]);  // The aim pitch and the heading.
};

}  // namespace

// The task travels against the slot's direction at twice the reach. When one step would take it
// below the machine's feet, its descent is flattened by the share of the step that lies below.
void ArmAttackHitTask::Body(Ptr<MachineRecord> machine, i32 slot, i32 arm) {
  const Ptr<AttackSlotRecord> record = AttackSlots(machine) + slot;
  const Ptr<TaskRecord> task = record->hit_task;
  const F32 threshold = AttackArmingThreshold;
  const F32 reach = machine->spec->attack_reach;
  if (arm == 0 || threshold > reach) {
    task->owner = 0;
    task->collision_mode = 0;
    task->contact_mode = 0;
    task->side = 0;
    return;
  }
  task->collision_mode = kArmed;
  task->side = kAttackSide;
  task->owner = static_cast<u8>(machine->player);
  task->speed = reach + reach;
  VectorCopy(&task->position, &record->start);
  Vu0VectorNormalize(&task->direction, &record->direction_source);
  VectorScale(&task->direction, &task->direction, -1.0f);
  const F32 descent = task->direction->y;
  const F32 speed = task->speed;
  const F32 start_y = task->position->y;
  const F32 feet = machine->position->y;
  const F32 step = descent * speed;
  const F32 next = start_y + step;
  if (next > feet) {
    const F32 below = (next - feet) / step;
    const F32 share = threshold + below;
    task->direction->y = descent * (1.0f - share);
  }
  task->direction->w = 1.0f;
  VectorScale(&task->velocity, &task->direction, task->speed);
}

// The second model is the fourth-but-one of the attached objects.
void PlayAuxModelAnimation::Body(Ptr<MachineRecord> machine, i32 animation, i32 blend_length) {
  const Ptr<ModelRecord> model = machine->attached_objects[4];
  if (!model) return;
  PlayAnimationKeep(model, animation, blend_length, 0);
}

// The hit state is read again after each call that may change it.
void ResolveAttackHit::Body(Ptr<MachineRecord> machine, i32 slot, Ptr<void> damage) {
  const Ptr<TaskRecord> task = (AttackSlots(machine) + slot)->hit_task;
  task->damage_record = damage;
  CheckTaskHitTargets(task);
  if (task->contact_mode == kDamagePending) ApplyTaskDamage(task);
  if (task->contact_mode == 0) return;
  SpawnEffect(machine->spec->hit_effect, kAttackSide, static_cast<i8>(machine->player), nullptr,
              &task->position, nullptr, nullptr, nullptr, 0);
  if (task->contact_mode & kExtraHitEffect) {
    SpawnEffectId296At(&task->position, kAttackSide, machine->player, kAttackSide);
  }
  i32 strength = Trunc(AttackHitFeedback);
  if (task->contact_mode == kHitSoundOnly) PlaySoundEffect(kHitSound, kHitSoundParameter);
  i32 length = 10;
  if (machine->state == kLaunchState) {
    strength = strength * 3;
    length = 15;
  }
  StartMachineVibration(machine, strength & 0xFF, length);
}

void RefreshAttackLockOn::Body(Ptr<MachineRecord> machine) {
  const Local<LockOnSearchFrame> frame;
  VectorCopy(&frame->centre, &machine->position);
  const Ptr<ObjectRecord> object = machine->object;
  frame->centre->y = frame->centre->y - object->height * 0.5f;
  frame->look[0] = machine->aim->x;
  frame->look[1] = WrapAngle(machine->rotation->y, LockOnHeadingOffset);
  SelectLockOnTarget(machine->lock_on, &frame->centre, frame->look, machine->spec->lock_on_search);
}

// Nothing is paid for an attack that costs nothing.
i32 SpawnAttackEffect::Body(Ptr<MachineRecord> machine, i32 side) {
  if (machine->spec->attack_effect_cost > 0) {
    if (TryConsumeEnergy(machine, CurrentMachine->spec->attack_effect_cost) == 0) return 0;
  }
  AddPendingHeat(machine, UnsignedToFloat(CurrentMachine->spec->attack_heat));
  const Ptr<PoseElement> arm = &machine->pose_elements[side == 0 ? 22 : 23];
  const Local<AttackEffectBlock> block;
  MatrixApply(&block->position, arm->node_matrix, &arm->frame->translation);
  block->rotation->x = 0.0f;
  const F32 heading = WrapAngle(machine->rotation->y, AttackEffectHeadingOffset);
  block->rotation->y = heading;
  block->rotation->z = 0.0f;
  block->rotation->w = 1.0f;
  block->scale->Set(1.0f, 1.0f, 1.0f, 1.0f);
  block->colour->Set(128.0f, 128.0f, 128.0f, 128.0f);
  const Ptr<void> effect = SpawnEffectAtWithDamage(machine->spec->attack_effect, kAttackSide,
                                                   static_cast<i8>(machine->player), block,
                                                   machine->spec->attack_effect_parameters);
  return effect ? 1 : 0;
}

}  // namespace lifted

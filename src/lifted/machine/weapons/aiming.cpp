// Where a machine's weapon aims: the aim point and the angles toward it, the fire control and the
// trigger, the joints of the machine that turn toward the point, and the launch points in world
// terms.
#include "lifted/camera/fire_control/routines.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/machine/actions/routines.h"
#include "lifted/machine/weapons/routines.h"
#include "lifted/render/animation/routines.h"
#include "lifted/render/objects/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

// The yaw handed to the fire control is offset and brought into one turn.
GLOBAL(0x4D7250, FireYawOffset, F32);  // also the upper bound
// Step taken off for each pass while the yaw is above FireYawOffset.
GLOBAL(0x4D7254, FireYawTurnDown, F32);
GLOBAL(0x4D7258, FireYawLowerBound, F32);
// Step added for each pass while the yaw is below FireYawLowerBound.
GLOBAL(0x4D725C, FireYawTurnUp, F32);

constexpr u8 kMultiLockLauncher = 1;
// Bit of target_flags that must be set, next to a locked target, before the locked point replaces
// the point worked out from the machine's own angles.
constexpr u16 kTargetIsAimPoint = 0x0002;

// A yaw so large that a turn no longer changes it would keep the game's loops turning for ever;
// they stop there.
F32 WrapFireYaw(F32 yaw) {
  if (yaw > FireYawOffset) {
    while (yaw > FireYawOffset) {
      const F32 turned = yaw - FireYawTurnDown;
      if (turned == yaw) break;
      yaw = turned;
    }
  }
  // Runs after the downward pass, so it also catches a yaw which that pass carried below the lower
  // bound.
  if (yaw < FireYawLowerBound) {
    while (yaw < FireYawLowerBound) {
      const F32 turned = yaw + FireYawTurnUp;
      if (turned == yaw) break;
      yaw = turned;
    }
  }
  return yaw;
}

}  // namespace

// Rotates the fixed vector AimOffset by the two angles, moves it to the machine's position and
// takes half the machine's height off y. UpdateWeaponFireControl shifts its origin by the same
// half height, so change both together.
void AimPointFromAngles::Body(Ptr<Vec4> point, Ptr<MachineRecord> machine, F32 pitch, F32 yaw) {
  Local<Matrix4> turn;
  Vu0MatrixRotateX(turn, &IdentityMatrix, pitch);
  // The yaw is applied to the pitched matrix; rotations about different axes do not commute, so
  // swapping the two calls would move the point.
  Vu0MatrixRotateY(turn, turn, yaw);
  MatrixApply(point, turn, &AimOffset);
  VectorAdd(point, machine->position, point);
  point->y = point->y - machine->height * 0.5f;
}

// Returns 1 when the point is that of the locked target and 0 when it comes from the machine's
// angles. The item is that of the machine's current weapon_slot, whichever slot the caller is
// working on.
i32 GetWeaponAimPoint::Body(Ptr<Vec4> point, Ptr<MachineRecord> machine) {
  const Ptr<WeaponSlotRecord> slot = FirstWeaponSlot(machine) + machine->weapon_slot;
  const Ptr<WeaponItem> item = slot->item;
  if (item->weapon_class != kMultiLockLauncher && machine->locked_target &&
      (machine->target_flags & kTargetIsAimPoint) != 0) {
    VectorCopy(point, machine->locked_target_point);
    return 1;
  }
  // The pitch changes sign here, whereas UpdateWeaponFireControl hands on the same aim->x
  // unchanged.
  AimPointFromAngles(point, machine, -machine->aim->x, machine->rotation->y);
  return 0;
}

void AnglesTowardAimPoint::Body(Ptr<Vec4> angles, Ptr<MachineRecord> machine, Ptr<Vec4> from) {
  Local<Vec4[2]> work;
  const Ptr<Vec4> aim = work, way = work + 1;
  GetWeaponAimPoint(aim, machine);
  VectorSubtract(way, aim, from);
  AnglesAlong(angles, way);
  angles->w = 1.0f;
}

// A non-zero weapon_slot_suspended is returned at once and leaves the lock-on block untouched.
// Otherwise the result depends on the branch taken, and the ready states that call this ignore it.
i32 UpdateWeaponFireControl::Body(Ptr<MachineRecord> machine, Ptr<WeaponSlotRecord> slot) {
  const i8 suspended = machine->weapon_slot_suspended;
  if (suspended != 0) return suspended;
  Local<Vec4[2]> work;
  const Ptr<Vec4> origin = work, aim = work + 1;
  origin->x = machine->position->x;
  origin->y = machine->position->y - machine->height * 0.5f;
  origin->z = machine->position->z;
  origin->w = 1.0f;
  aim->x = machine->aim->x;
  aim->z = 0.0f;
  aim->w = 1.0f;
  // The offset is also the upper bound of the wrap, so a positive yaw starts above the bound and
  // is turned down at least once.
  aim->y = WrapFireYaw(machine->rotation->y + FireYawOffset);
  const Ptr<WeaponItem> item = slot->item;
  if (item->has_fire_control != 0)
    return DispatchLockOnRoutine(LockOnOf(machine), origin, aim.As<F32>(), item);
  // An item without fire control gets no lock-on routine; only its fcs value and the two angles
  // are recorded.
  const Ptr<LockOnBlock> block = LockOnOf(machine);
  block->fcs = item->fcs;
  block->aim_yaw = aim->y;
  block->aim_pitch = aim->x;
  return static_cast<i32>(Ptr<FcsData>(item->fcs).address);
}

// The result is a mask of matching button bits or 1, so test it against zero and not against 1.
i32 IsWeaponTriggerActive::Body(Ptr<MachineRecord> machine, Ptr<WeaponSlotRecord> slot) {
  const Ptr<WeaponItem> item = slot->item;
  // The shift divides by 512, the size of one slot record: a slot 1024 bytes past the first has
  // index 2.
  const i32 index = BytesBetween(FirstWeaponSlot(machine), slot) >> 9;
  if (CanFireWeaponSlot(machine, index) == 0) return 0;
  // With the automatic flag set, this class fires without a button once locks_left reaches zero;
  // until then the button test below still decides.
  if (item->weapon_class == kMultiLockLauncher &&
      (item->trigger_flags & WeaponItem::kAutomaticTrigger) != 0 &&
      machine->lock_on->locks_left == 0) {
    return 1;
  }
  const u16 buttons = (item->trigger_flags & WeaponItem::kTriggerOnPress) != 0
                          ? machine->pressed_buttons
                          : machine->held_buttons;
  return buttons & machine->spec->binding73C;
}

void AimJointChain::Body(Ptr<MachineRecord> machine, Ptr<Vec4> point, Ptr<JointChainList> list) {
  Ptr<JointChainEntry> entry = list->entries;
  if (list->count <= 0) return;
  for (i32 i = 0; i < list->count; ++i, ++entry) {
    const u8 part = entry->part;
    const u8 parent = entry->parent;
    const Ptr<ModelPart> parts = machine->parts;
    F32 rate = entry->rate;
    // Timers are indexed by part number, not by place in the list, just as
    // StartChainRecoilJointOffsets fills them.
    const Ptr<JointOffsetTimer> timer = JointOffsetTimers(machine) + part;
    F32 offset = 0.0f;
    if (timer->duration != 0) {
      const i16 counter = timer->counter;
      const i16 delay = timer->delay;
      F32 active = 0.0f;
      // With delay 2 and duration 5, counters 0 to 2 add no offset and keep the entry's own rate,
      // while counters 3 to 6 apply the recoil.
      if (counter > delay) {
        rate = entry->recoil_rate;
        active = 1.0f;
      }
      timer->counter = static_cast<i16>(counter + 1);
      // Clearing the duration stops the timer from the next call on; this call still uses its
      // offset.
      if (static_cast<i16>(counter + 1) >= timer->duration + timer->delay) timer->duration = 0;
      offset = timer->scale * (active * timer->amount);
    }
    const F32 angle = offset + entry->angle;
    if (entry->target_part == JointChainEntry::kAimAtPoint) {
      AimNodeAtPointWorldUp(parts + part, parts + parent, point, entry->limits, rate, angle);
    } else {
      const Ptr<ModelPart> target = parts + entry->target_part;
      AimNodeAtPoint(parts + part, (parts + parent)->node_matrix, target->node_matrix->rows + 1,
                     point, entry->limits, rate, angle);
    }
    // Rebuilt inside the loop, so a later entry that has this part as its parent turns from the
    // new matrix.
    UpdateNodeMatrix(parts + part, (parts + parent)->node_matrix);
  }
}

// The matrix is written either way: past the last launch point it is that of the first model, and
// the result is 0.
i32 GetLaunchPointMatrix::Body(Ptr<Matrix4> matrix, Ptr<WeaponSlotRecord> slot, i32 index) {
  if (index < slot->launch_point_count) {
    const Ptr<LaunchPoint> entry = slot->launch_points + index;
    MatrixMultiply(matrix, entry->node_matrix, entry->frame);
    return 1;
  }
  Vu0MatrixCopy(matrix, slot->first_model->matrix);
  return 0;
}

// Unlike GetLaunchPointMatrix, this falls back to the origin and not to the model's place.
i32 GetLaunchPointPosition::Body(Ptr<Vec4> position, Ptr<WeaponSlotRecord> slot, i32 index) {
  if (index < slot->launch_point_count) {
    const Ptr<LaunchPoint> entry = slot->launch_points + index;
    MatrixApply(position, entry->node_matrix, entry->frame->translation);
    return 1;
  }
  position->x = 0.0f;
  position->w = 1.0f;
  position->y = 0.0f;
  position->z = 0.0f;
  return 0;
}

// When there is no such launch point and defaults is 0, both outputs keep what the caller had in
// them.
i32 GetLaunchPointPose::Body(Ptr<Vec4> position, Ptr<Vec4> angles, Ptr<WeaponSlotRecord> slot,
                             i32 index, i32 defaults) {
  Local<Matrix4[2]> work;
  const Ptr<Matrix4> world = work;
  if (GetLaunchPointMatrix(world, slot, index) == 1) {
    VectorCopy(position, world->translation);
    VectorToAngles(angles, world);
    return 1;
  }
  if (defaults != 0) {
    for (const Ptr<Vec4> out : {position, angles}) {
      out->x = 0.0f;
      out->w = 1.0f;
      out->y = 0.0f;
      out->z = 0.0f;
    }
  }
  return 0;
}

}  // namespace lifted

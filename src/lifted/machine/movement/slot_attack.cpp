// The two-swing attack: wind-up with a lunge, the hit window, the follow-through, a second swing
// bought with energy, and the recovery into state 12, turning toward the lock target throughout.

#include "lifted/camera/fire_control/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/machine/actions/routines.h"
#include "lifted/machine/input/routines.h"
#include "lifted/machine/movement/records.h"
#include "lifted/machine/movement/routines.h"
#include "lifted/machine/movement/tuning.h"
#include "lifted/machine/stats/routines.h"
#include "lifted/machine/weapons/routines.h"
#include "lifted/render/animation/routines.h"
#include "lifted/render/objects/routines.h"
#include "lifted/sdk/vu0/routines.h"

namespace lifted {

namespace {

// Where the game's phase table sends each phase.
enum SlotAttackStep : u32 {
  // Each value is a code address as SlotAttackPhases holds it, so the numbers must match the
  // table's words; a word that matches none of them is jumped to as it stands.
  kSetUpFirstSwing = 0x142524,
  kWindUp = 0x14254C,
  kHitWindow = 0x142664,
  kFollowThrough = 0x142778,
  kRecovery = 0x14281C,  // Only the steps of every frame.
};

// Keeps control_enabled on until the first swing's follow-through ends, and drops that swing's
// lock.
constexpr u64 kHandlersDuringAttack = 1ull << 19;
constexpr u64 kEffectOnThrust = 1ull << 26;
constexpr i32 kFirstSwingAnimation = 49;
constexpr i32 kSecondSwingAnimation = 66;
// FollowThrough takes this follow-up state as the request for another swing; SetFollowUpState11
// writes it.
constexpr u16 kRequestsSecondSwing = 11;
constexpr u16 kAttackEndsIn = 12;
constexpr u16 kLockedTargetHomes = 0x0002;
constexpr i32 kSwingSound = 10;

struct SwingFrame : Record {
  SIZE(0x70);
  FIELD(0x00, facing, Matrix4);
};

// state_words[0] is the swing and also its attack slot, 0 or 1; state_words[1] is the swing's
// animation; state_bytes[0] is what SwingSteps copies into control_enabled. While the phase still
// leads here, this runs again on every wind-up frame, so a follow-up of 11 set that early is
// overwritten with 12.
void SetUpFirstSwing(Ptr<MachineRecord> machine) {
  machine->state_words[1] = kFirstSwingAnimation;
  machine->next_state = kAttackEndsIn;
  machine->state_words[0] = 0;
  machine->state_bytes[0] = (machine->spec->flags & kHandlersDuringAttack) != 0;
}

// The first frame of a swing readies the slot; the swing starts when the count reaches the
// wind-up length, with a lunge along the heading.
void WindUp(Ptr<MachineRecord> machine) {
  DampHorizontalVelocity(machine, CurrentMachine->spec->damping);
  const i32 slot = machine->state_words[0];
  if (machine->state_frames == 0) {
    SuspendWeaponSlot(machine);
    ArmAttackHitTask(machine, slot, 0);
    // Allows HitWindow one effect in this swing.
    machine->state_bytes[1] = 1;
    HideSingleMountedEffect((AttackSlots(machine) + slot).As<SingleMountedEffect>());
    RefreshAttackLockOn(machine);
  }
  PlayAnimationKeep(machine->object, machine->state_words[1], 60, 0);
  // Equality makes the launch below happen on a single frame, after which phase 2 takes over.
  if (machine->state_frames != machine->spec->slot_attack_wind_up) return;
  PlayAnimation(machine->object, machine->state_words[1], 30, 0);
  const Local<SwingFrame> frame;
  // Row 2 of the rotation, negated, is the way forward. At a heading of 0 the row is (0, 0, 1), so
  // the lunge velocity is (0, 0, -speed).
  Vu0MatrixRotateY(&frame->facing, IdentityMatrix, machine->rotation->y);
  const F32 speed = CurrentMachine->spec->lunge_speed;
  machine->velocity->y = 0.0f;
  machine->velocity->x = -frame->facing->rows[2]->x * speed;
  machine->phase = 2;
  machine->velocity->w = 1.0f;
  machine->swing_lock = static_cast<i16>(machine->spec->swing_lock);
  machine->velocity->z = -frame->facing->rows[2]->z * speed;
  // The second swing keeps the lock from the spec whatever the flag says.
  if (machine->state_words[0] != 0) return;
  if (machine->spec->flags & kHandlersDuringAttack) machine->swing_lock = 0;
}

// From window_start on, the slot is armed and the hit resolved on every frame, including the one
// that finds the window over. With a window of 10 to 14, frame 15 still resolves a hit, then
// disarms the slot and moves to phase 3.
void HitWindow(Ptr<MachineRecord> machine, i32 frame) {
  const i32 slot = machine->state_words[0];
  if (frame >= CurrentMachine->spec->attack_timing->window_start) {
    ArmAttackHitTask(machine, slot, 1);
    if (frame >= CurrentMachine->spec->attack_timing->window_start) {
      ResolveAttackHit(machine, slot, machine->spec->slot_attack_damage);
    }
    // The byte is cleared only when the spawn returns nonzero, so a spawn that returns 0 is tried
    // again on the next frame of this phase.
    if (machine->state_bytes[1] != 0 &&
        (((machine->spec->flags & kEffectOnThrust) &&
          (machine->held_buttons & machine->spec->thrust_binding)) ||
         machine->spec->special_action_kind == 1)) {
      if (SpawnAttackEffect(machine, slot) != 0) machine->state_bytes[1] = 0;
    }
  }
  if (frame > CurrentMachine->spec->attack_timing->window_end) {
    ResetLockOnTargets(machine->lock_on);
    ArmAttackHitTask(machine, slot, 0);
    machine->phase = 3;
    return;
  }
  // The lunge keeps its speed until the window opens, and after that for as long as move_w_binding
  // is held.
  if (frame < CurrentMachine->spec->attack_timing->window_start ||
      (machine->held_buttons & machine->spec->move_w_binding)) {
    return;
  }
  DampHorizontalVelocity(machine, machine->spec->lunge_slowing);
}

// Only the first swing can be followed by a second, and only when it was asked for and paid.
void FollowThrough(Ptr<MachineRecord> machine, i32 frame) {
  if (!(machine->held_buttons & machine->spec->move_w_binding)) {
    DampHorizontalVelocity(machine, CurrentMachine->spec->lunge_slowing);
  }
  if (frame < 19) return;
  machine->velocity->w = 1.0f;
  machine->velocity->x = 0.0f;
  machine->velocity->y = 0.0f;
  machine->velocity->z = 0.0f;
  // SwingSteps copies this into control_enabled in the same frame, and a second swing leaves it 0
  // because it skips the set-up.
  machine->state_bytes[0] = 0;
  // The payment stands last in the chain, so energy is asked for only after a first swing with a
  // request waiting.
  if (machine->state_words[0] != 0 || machine->next_state != kRequestsSecondSwing ||
      TryConsumeEnergy(machine, CurrentMachine->spec->special_action_cost) == 0) {
    machine->state_frames = 0;
    machine->phase = 4;
    return;
  }
  machine->state_words[1] = kSecondSwingAnimation;
  // Phase 1 winds up without the set-up, which would restore animation 49 and slot 0. The cleared
  // count makes WindUp ready slot 1 as it did slot 0.
  machine->phase = 1;
  machine->state_words[0] = 1;
  machine->state_frames = 0;
  machine->next_state = 0;
}

void SwingSteps(Ptr<MachineRecord> machine, u16 frame) {
  PlayAuxModelAnimation(machine, 1, 60);
  machine->control_enabled = machine->state_bytes[0];
  // The phase is read after this frame's step, so the frame that closes the hit window already
  // posts neither event.
  if (machine->phase < 3) {
    PostMachineEvent1(machine);
    PostMachineEvent2(machine);
  }
  if (frame == 8) {
    PlayMachineSoundFwd(machine, kSwingSound, SwingSoundVolume, ToFloat(SwingSoundDistance));
  }
  // The unsigned subtraction tests both ends at once: frames 4 to 28 pass, sending 25 down to 1,
  // while frames 0 to 3 wrap to huge values and fail.
  if (frame - 4u < 25) PostSideEvent(machine, machine->state_words[0], 29 - frame);
}

}  // namespace

// The heading is brought back within bounds from either side, by steps of the game's data.
void TurnAttackTowardLockTarget(Ptr<MachineRecord> machine) {
  const Ptr<ObjectRecord> target = machine->locked_target;
  if (!target) return;
  if (!(machine->target_flags & kLockedTargetHomes)) return;
  const F32 dx = target->position->x - machine->position->x;
  const F32 dz = target->position->z - machine->position->z;
  F32 bearing = FloatArcTangent2(dx, dz) + AttackAimOffset;
  while (bearing > AttackAimOffset) {
    LoopHead();
    bearing = bearing - AttackAimTurn;
  }
  F32 heading =
      TurnAngleToward(machine->rotation->y, bearing, CurrentMachine->spec->turn_rate_limit);
  // Stored before the loops, so a heading already within bounds stays as it is, and the low test
  // starts from what the high one left.
  machine->rotation->y = heading;
  if (heading > AttackHeadingHigh) {
    while (heading > AttackHeadingHigh) {
      LoopHead();
      heading = heading - AttackHeadingTurnDown;
    }
    machine->rotation->y = heading;
  }
  heading = machine->rotation->y;
  if (heading < AttackHeadingLow) {
    while (heading < AttackHeadingLow) {
      LoopHead();
      heading = heading + AttackHeadingTurnUp;
    }
    machine->rotation->y = heading;
  }
}

void RunSlotAttackState::Body(Ptr<MachineRecord> machine, i32 direction) {
  // Read before the step, because WindUp can restart the animation.
  u16 frame = (machine->parts + 1)->channel_frame;
  const u16 phase = machine->phase;
  if (phase < 5) {
    const u32 step = SlotAttackPhases[phase];
    switch (step) {
      case kSetUpFirstSwing: SetUpFirstSwing(machine); [[fallthrough]];
      case kWindUp:
        WindUp(machine);
        // Frame 0 keeps the swing sound and the side events out of the wind-up.
        frame = 0;
        break;
      case kHitWindow: HitWindow(machine, frame); break;
      case kFollowThrough: FollowThrough(machine, frame); break;
      case kRecovery: break;
      default: return Self.JumpTo(step, machine, direction);
    }
  }
  SwingSteps(machine, frame);
  TurnAttackTowardLockTarget(machine);
  // The phase is read afresh, so recovery can end in the frame that began it. The count of 121
  // ends it even if the animation is never reported finished.
  if (machine->phase == 4) {
    if (machine->state_frames >= 121 ||
        IsFirstChannelAnimationFinished(machine->object, machine->state_words[1]) != 0) {
      EnterMachineState12(machine);
    }
  }
}

}  // namespace lifted

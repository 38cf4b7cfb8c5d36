// The homing attack: one attack, optionally chained to a second, during which the machine steers
// toward the point where its lock target will be.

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
#include "lifted/system/vectors/routines.h"

namespace lifted {

// Home writes x and z before it reads them, so nothing carries over between calls; y and w are not
// used here.
GLOBAL(0x447F60, HomingScratchVector, Vec4);  // The horizontal step, while it is limited.

namespace {

// Where the game's phase table sends each phase.
enum HomingAttackStep : u32 {
  // These are the values held in HomingAttackPhases, which the switch in RunHomingAttackState
  // compares with the entry it loads for the current phase.
  kSetUp = 0x142ADC,
  kWindUp = 0x142B54,
  kHitWindow = 0x142BC0,
  kFollowUpDecision = 0x142C7C,
  kEnd = 0x142CFC,
};

constexpr u64 kHandlersDuringAttack = 1ull << 19;
constexpr i32 kFirstAnimation = 50;
constexpr i32 kSecondAnimation = 67;
// During this state next_state serves as a mailbox: each attack starts it at this mark, and
// RequestHomingFollowUp overwrites the mark to ask for the second attack.
constexpr u16 kAttackPhaseMark = 8;
constexpr u16 kRequestsSecondAttack = 13;
constexpr u16 kLockedTargetHomes = 0x0002;
constexpr i32 kSwingSound = 10;

// The vectors of the routine's guest frame.
struct HomingFrame : Record {
  SIZE(0xD0);
  FIELD(0x00, own_aim, Vec4);
  FIELD(0x10, target_aim, Vec4);
  FIELD(0x20, target_motion, Vec4);
  FIELD(0x30, predicted, Vec4);
  FIELD(0x40, sine, F32);
  FIELD(0x48, cosine, F32);
};

// state_words[0] is the attack's index, 0 or 1, and also picks the attack slot and the effect's
// side; state_words[1] is its animation. state_bytes[0] is copied to control_enabled on every
// ordinary pass.
void SetUp(Ptr<MachineRecord> machine) {
  const u64 flags = machine->spec->flags;
  machine->state_words[1] = kFirstAnimation;
  machine->next_state = kAttackPhaseMark;
  machine->phase = 1;
  machine->state_bytes[0] = (flags & kHandlersDuringAttack) != 0;
  machine->state_words[0] = 0;
}

// This runs in phase 0 only, and a follow-up restarts at phase 1. The effect permission in
// state_bytes[1] is therefore given once and shared by both attacks.
void ReadySlot(Ptr<MachineRecord> machine) {
  if (machine->state_frames != 0) return;
  SuspendWeaponSlot(machine);
  ArmAttackHitTask(machine, machine->state_words[0], 0);
  machine->state_bytes[1] = 1;
  HideSingleMountedEffect(
      (AttackSlots(machine) + machine->state_words[0]).As<SingleMountedEffect>());
  RefreshAttackLockOn(machine);
}

void WindUp(Ptr<MachineRecord> machine) {
  PlayAnimationKeep(machine->object, machine->state_words[1], 60, 0);
  // The test is for equality, so the frame count has to land exactly on the wind-up length. Set-up
  // falls through to here, so a length of 0 can end the wind-up in the first call.
  if (machine->state_frames != machine->spec->homing_attack_wind_up) return;
  PlayAnimation(machine->object, machine->state_words[1], 30, 0);
  machine->phase = 2;
  machine->swing_lock = static_cast<i16>(machine->spec->swing_lock);
  if (machine->state_words[0] == 0 && (machine->spec->flags & kHandlersDuringAttack)) {
    machine->swing_lock = 0;
  }
}

void HitWindow(Ptr<MachineRecord> machine, i32 frame) {
  if (frame >= CurrentMachine->spec->attack_timing->homing_window_start) {
    // The task is armed again on each frame of the window, so its start and direction follow the
    // moving machine before the hit is resolved.
    ArmAttackHitTask(machine, machine->state_words[0], 1);
    if (frame >= CurrentMachine->spec->attack_timing->homing_window_start) {
      ResolveAttackHit(machine, machine->state_words[0], machine->spec->homing_attack_damage);
      if (machine->state_bytes[1] != 0 && machine->spec->special_action_kind == 1) {
        if (SpawnAttackEffect(machine, machine->state_words[0]) != 0) {
          // The permission is spent only when an effect was made; after a result of 0 the next
          // frame of the window tries again.
          machine->state_bytes[1] = 0;
        }
      }
    }
  }
  // With a window of 10 to 14, frames 10 to 14 resolve hits and return here. Frame 15 resolves
  // once more, then disarms the task and moves on.
  if (frame < CurrentMachine->spec->attack_timing->homing_window_end + 1) return;
  ResetLockOnTargets(machine->lock_on);
  ArmAttackHitTask(machine, machine->state_words[0], 0);
  machine->phase = 3;
}

// Only the first attack can be chained, and only when it was asked for and paid.
void DecideFollowUp(Ptr<MachineRecord> machine, i32 frame) {
  if (frame < 19) return;
  // Control stays off from here on, through a second attack too, because SetUp does not run again.
  machine->state_bytes[0] = 0;
  // The payment is tested last, so energy is taken only when a second attack is both possible and
  // requested.
  if (machine->state_words[0] == 0 && machine->next_state == kRequestsSecondAttack &&
      TryConsumeEnergy(machine, CurrentMachine->spec->special_action_cost) != 0) {
    PlayAnimationKeep(machine->object, 0, 60, 0);
    machine->state_words[1] = kSecondAnimation;
    machine->phase = 1;
    machine->next_state = kAttackPhaseMark;
    machine->state_words[0] = 1;
    machine->state_frames = 0;
    return;
  }
  machine->phase = 4;
}

// Each horizontal axis is limited to the homing speed on its own.
void LimitAxis(Ptr<F32> step, F32 value) {
  // The caller has already stored the value, so a step within the limit is left alone. With a
  // limit of 2, 3 becomes 2, -5 becomes -2 and 1 stays.
  const F32 speed = CurrentMachine->spec->air_speed_limit;
  if (speed < value) {
    *step = speed;
  } else if (value < -speed) {
    *step = -speed;
  }
}

// With a target the machine closes on a point short of where the target will be, by the two
// bodies' sizes; without one it thrusts or falls and slows.
void Home(Ptr<MachineRecord> machine, Ptr<HomingFrame> frame) {
  const Ptr<ObjectRecord> target = machine->locked_target;
  if (!target || !(machine->target_flags & kLockedTargetHomes)) {
    // Without a homing target, rising needs the thrust button held and energy unlocked; otherwise
    // the machine falls. The homing branch below tests neither.
    if ((machine->status & MachineRecord::kEnergyLocked) || machine->energy_lock_timer > 0 ||
        !(machine->held_buttons & machine->spec->thrust_binding)) {
      AddVerticalVelocityLimited(machine, CurrentMachine->spec->fall_acceleration,
                                 CurrentMachine->spec->fall_speed);
    } else {
      PostMachineEvent1(machine);
      PostMachineEvent2(machine);
      const F32 change = -CurrentMachine->spec->thrust_acceleration;
      AddClampMin(&machine->velocity->y, change, -CurrentMachine->spec->thrust_speed_limit);
    }
    DampHorizontalVelocity(machine, CurrentMachine->spec->air_acceleration * 0.25f);
    return;
  }
  VectorCopy(&frame->own_aim, &machine->position);
  frame->own_aim->y = frame->own_aim->y - machine->height * 0.5f;
  VectorCopy(&frame->target_aim, &target->position);
  frame->target_aim->y = frame->target_aim->y - (target->height * 0.5f + HomingAimDrop);
  // The motion is the change in the aim point since the last homing pass, so last_target_aim must
  // be overwritten only after this subtraction and the prediction.
  VectorSubtract(&frame->target_motion, &frame->target_aim, &machine->last_target_aim);
  PredictIntercept(&frame->predicted, nullptr, &frame->target_aim, &frame->target_motion,
                   &frame->own_aim, 5, CurrentMachine->spec->air_speed_limit);
  VectorCopy(&machine->last_target_aim, &frame->target_aim);
  const F32 bearing = FloatArcTangent2(frame->predicted->x - machine->position->x,
                                       frame->predicted->z - machine->position->z);
  F32 heading = bearing + HomingBearingHigh;
  while (HomingBearingHigh < heading) {
    LoopHead();
    heading = heading - HomingBearingTurn;
  }
  // Only the facing is held to the turn rate. The velocity below comes straight from the predicted
  // point, so the machine can move toward it before it faces it.
  machine->rotation->y =
      TurnAngleToward(machine->rotation->y, heading, CurrentMachine->spec->turn_rate_limit);
  frame->sine = FloatSine(bearing);
  frame->cosine = FloatCosine(bearing);
  // With radii 3 and 2 and a factor of 1, the stop distance is 5: a point 20 ahead becomes a step
  // of 15, and a point 3 ahead becomes a step of 2 backward.
  const F32 stop = (target->radius + machine->radius) * HomingStopFactor;
  frame->predicted->x = frame->predicted->x - frame->sine * stop;
  frame->predicted->z = frame->predicted->z - frame->cosine * stop;
  const F32 x = frame->predicted->x - machine->position->x;
  HomingScratchVector->x = x;
  const F32 z = frame->predicted->z - machine->position->z;
  HomingScratchVector->z = z;
  LimitAxis(&HomingScratchVector->x, x);
  LimitAxis(&HomingScratchVector->z, z);
  machine->velocity->x = HomingScratchVector->x;
  machine->velocity->z = HomingScratchVector->z;
  const F32 rise = frame->predicted->y - frame->own_aim->y;
  if (CurrentMachine->spec->fall_acceleration < rise) {
    const F32 step = CurrentMachine->spec->fall_acceleration;
    // The smaller of fall_speed and the remaining distance is the limit, so the descent does not
    // aim past the target height: with a fall_speed of 10, a rise of 4 limits it to 4 and a rise
    // of 30 to 10.
    if (CurrentMachine->spec->fall_speed < rise) {
      AddVerticalVelocityLimited(machine, step, CurrentMachine->spec->fall_speed);
    } else {
      AddVerticalVelocityLimited(machine, step, rise);
    }
    return;
  }
  // A negative rise means the target is higher. With an acceleration of 0.5 the threshold is -2: a
  // rise of -5 thrusts by 2 up to the speed limit, while -1 becomes the velocity directly.
  const F32 thrust = -CurrentMachine->spec->thrust_acceleration * 4.0f;
  if (rise < thrust) {
    AddClampMin(&machine->velocity->y, thrust, -CurrentMachine->spec->thrust_speed_limit);
  } else {
    machine->velocity->y = rise;
  }
}

}  // namespace

void RunHomingAttackState::Body(Ptr<MachineRecord> machine, i32 direction) {
  const Local<HomingFrame> frame;
  u16 number = (machine->parts + 1)->channel_frame;
  PlayAuxModelAnimation(machine, 1, 60);
  const u16 phase = machine->phase;
  if (phase < 5) {
    const u32 step = HomingAttackPhases[phase];
    switch (step) {
      case kSetUp:
        SetUp(machine);
        // The channel still holds the frame of whatever played before, so the count is reset to
        // keep the sound and side event below from reacting to it.
        number = 0;
        ReadySlot(machine);
        [[fallthrough]];
      case kWindUp: WindUp(machine); break;
      case kHitWindow: HitWindow(machine, number); break;
      case kFollowUpDecision: DecideFollowUp(machine, number); break;
      case kEnd:
        if (IsFirstChannelAnimationFinished(machine->object, machine->state_words[1]) != 0) {
          SetMachineState(machine, 8);
        }
        break;
      // This returns at once, so the control, sound and steering steps after the switch are
      // skipped. A phase of 5 or more skips only the switch.
      default: return Self.JumpTo(step, machine, direction);
    }
  }
  machine->control_enabled = machine->state_bytes[0];
  if (number == 8) {
    PlayMachineSoundFwd(machine, kSwingSound, SwingSoundVolume, ToFloat(SwingSoundDistance));
  }
  // The unsigned subtraction makes frames below 4 wrap to huge values and fail the test. Frames 4
  // to 28 pass and post a countdown from 25 to 1.
  if (number - 4u < 25) PostSideEvent(machine, machine->state_words[0], 29 - number);
  Home(machine, frame);
}

// This only leaves the request; DecideFollowUp checks and pays for it from frame 19 on. A request
// made before SetUp is overwritten, and one made during the second attack has no effect there.
i32 RequestHomingFollowUp::Body(Ptr<MachineRecord> machine) {
  machine->next_state = kRequestsSecondAttack;
  return kRequestsSecondAttack;
}

}  // namespace lifted

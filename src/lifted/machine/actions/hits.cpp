// How a hit reaches a machine: the damage gate, the guard zone, the defence factors, heat, AP
// damage and status timers, the destruction of a machine whose AP runs out, and the reaction of one
// that survives: the pad's vibration and the shove into the stagger or knock-back state.
#include "lifted/effects/pool/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/library/soft_float/routines.h"
#include "lifted/machine/actions/routines.h"
#include "lifted/machine/movement/routines.h"
#include "lifted/machine/stats/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/pilot/steps/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/object.h"
#include "lifted/records/profile.h"
#include "lifted/render/animation/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

// A hit enters at ReceiveMachineHit, which tests the guard, loads the matching defence factors
// into the machine, queues heat, works out the damage and starts the status timers before it hands
// the damage to DamageMachine. That either wrecks the machine or goes on to StartHitReaction,
// which decides between feedback alone and a shove with an animation. The order matters: damage
// and reaction both read machine->defence, which SetDefenceFactors has to fill first for the hit
// at hand. Each of these three stages asks MachineClosedToHits again, so a match or script that
// closes the machine midway is noticed.
GLOBAL(0x4D94A0, DefaultHitRecord, HitRecord);

// AP damage factors: of a hit from a player machine, and of other hits by the profile's choice.
GLOBAL(0x499B14, MachineHitDamageFactor, F32);
GLOBAL(0x499B10, ProfileHitDamageFactor, F32);
GLOBAL(0x499B88, OtherHitDamageFactor, F32);
GLOBAL(0x499B70, StatusTimerAFactor, F32);
GLOBAL(0x499B3C, PeriodicDamageFactor, F32);
GLOBAL(0x499B44, StatusTimerBLength, F32);
GLOBAL(0x4D7104, GuardZoneYawOffset, F32);

// Where the wreck effects of a destroyed machine start.
struct WreckPlacementRecord : Record {
  SIZE(0x20);
  FIELD(0x00, position, Vec4);
  FIELD(0x10, rotation, Vec4);
};
// One record shared by all machines: a destruction overwrites it just before the two wreck effects
// are spawned from its position.
GLOBAL(0x447FB0, WreckPlacement, WreckPlacementRecord);

// The knock-back's tuning.
GLOBAL(0x4D7108, KnockbackScale, F32);
GLOBAL(0x4D710C, HitSectorOffset, F32);
GLOBAL(0x4D7110, HitSectorWidth, F32);
GLOBAL(0x4D7114, KnockbackLiftThreshold, F32);
GLOBAL(0x4D7118, AngleWrapHigh, F32);
GLOBAL(0x4D711C, AngleWrapStepDown, F32);
GLOBAL(0x4D7120, AngleWrapLow, F32);
GLOBAL(0x4D7124, AngleWrapStepUp, F32);
GLOBAL(0x4D7128, KnockbackLimitMargin, F32);
GLOBAL(0x499B24, HitFramesScale, F32);
GLOBAL(0x499B28, KnockbackStrengthScale, F32);
GLOBAL(0x499B2C, KnockbackHorizontalCap, F32);
GLOBAL(0x499B30, KnockbackVerticalCap, F32);

constexpr i8 kPlayerMachineSide = 2;
constexpr i32 kGuardHitEvent = 2;
constexpr u16 kGuardZoneHit = 0x0400;
constexpr u16 kActionMode = 16, kReactionFree = 14;
constexpr i32 kTimerACap = 1200;
constexpr i32 kWreckLength = 180, kWreckForever = 0x07FFFFFF;

// The knock-back animations of the four sides a hit can come from, and the stagger animations.
constexpr i32 kKnockbackAnimations[4] = {44, 42, 39, 43};
// Both tables are indexed by the sector worked out in StartHitReaction, so their orders must stay
// in step with each other.
constexpr i32 kStaggerAnimations[4] = {52, 55, 53, 54};

// Machines take no hit, damage or heat while the match is held, while a script holds the mission
// still, or while the machine itself is made immune.
bool MachineClosedToHits(Ptr<MachineRecord> machine) {
  if (GameModeFlags->match_state != 0) return true;
  if (GameModeFlags->mode == GameMode::kMission && GameModeFlags->input_locked == 1) return true;
  return (machine->status & MachineRecord::kInvulnerable) != 0;
}

}  // namespace

// The steps are whole-number ones up to the last, and each drops its fraction. A power of 300
// against a class factor of 32 gives 300 * 32 >> 6 = 150, then 2 * 150 / 3 = 100, which is
// multiplied by the side's factor and truncated. A class factor of 64 leaves the power unchanged.
i32 ComputeHitDamage::Body(Ptr<MachineRecord> machine, Ptr<HitRecord> hit, i32 side) {
  i32 power = hit->power;
  const u16 defence_class = hit->flags & HitRecord::kDefenceClass;
  // The masked bits are compared as a whole; a hit matching neither class keeps its full power.
  if (defence_class == HitRecord::kClass20) {
    power = (power * machine->defence->against_class_20) >> 6;
  } else if (defence_class == HitRecord::kClass10) {
    power = (power * machine->defence->against_class_10) >> 6;
  }
  const i32 reduced = (2 * power) / 3;
  F32 factor;
  // The profile looked up for other hits is that of the machine being hit, not of whoever fired.
  if (side == kPlayerMachineSide) {
    factor = MachineHitDamageFactor;
  } else if (PlayerProfiles[machine->player]->uses_profile_factor != 0) {
    factor = ProfileHitDamageFactor;
  } else {
    factor = OtherHitDamageFactor;
  }
  return Trunc(ToFloat(reduced) * factor);
}

void ReceiveMachineHit::Body(Ptr<MachineRecord> machine, Ptr<HitRecord> hit, Ptr<Vec4> hit_vector,
                             Ptr<Vec4> source, Ptr<TaskRecord> task) {
  if (hit == nullptr) hit = &DefaultHitRecord;
  if (MachineClosedToHits(machine)) return;
  // What the caller had in x, y and z is dropped here. The cleared vector travels on through
  // DamageMachine and serves as the knock-back's direction. A closed machine returned above, with
  // the vector untouched.
  hit_vector->x = 0.0f;
  hit_vector->y = 0.0f;
  hit_vector->z = 0.0f;
  F32 heat_factor;
  if (TestGuardZone(machine, source) != 0) {
    SetDefenceFactors(machine, machine->spec->guarded_defence);
    machine->action_events |= kGuardZoneHit;
    heat_factor = machine->spec->guarded_heat_factor;
    // The attacking machine hears of a hit into the guard.
    const u8 owner = task->owner;
    // The owner indexes PlayerRecords, hence the bound of 4. A machine that hits its own guard
    // raises no event.
    if (owner != machine->player && task->side == kPlayerMachineSide && owner < 4) {
      const Ptr<ObjectRecord> attacker = PlayerRecords[owner]->object;
      if (attacker->event_routine) attacker->event_routine(attacker, kGuardHitEvent, task);
    }
  } else {
    SetDefenceFactors(machine, machine->spec->defence);
    heat_factor = 1.0f;
  }
  AddPendingHeat(machine, ToFloat(hit->heat) * heat_factor);
  const i32 damage = ComputeHitDamage(machine, hit, task->side);
  if (GameModeFlags->mode == GameMode::kComputerDuel) ApplyHitToPilot(0, machine->player, damage);
  if (hit->flags & HitRecord::kStartsTimerA) {
    // The halving for the trait comes before the cap: a product of 3000 becomes 1500 and then
    // 1200, while 2000 becomes 1000 and stays below it. The result replaces a timer already
    // running, even a longer one.
    i32 timer = Trunc(StatusTimerAFactor * ToFloat(hit->power));
    if (machine->spec->trait_flags & 0x02) timer = timer >> 1;
    if (timer > kTimerACap) timer = kTimerACap;
    machine->status_timer_a = static_cast<i16>(timer);
  }
  if (hit->flags & HitRecord::kStartsTimerB) {
    const i32 amount = Trunc(PeriodicDamageFactor * ToFloat(damage));
    machine->periodic_damage = static_cast<u16>(amount);
    // The test is on the 16-bit value that was stored, so a hit too weak for a whole point still
    // drains 1 each time.
    if (static_cast<u16>(amount) == 0) machine->periodic_damage = 1;
    machine->status_timer_b = static_cast<i16>(Trunc(StatusTimerBLength));
  }
  // Taken before DamageMachine can set the flag, so that only the hit that destroys the machine
  // names the destroyer and later hits on the wreck leave the credit alone.
  const u16 was_destroyed = machine->destroyed;
  DamageMachine(machine, hit, hit_vector, source, damage);
  if (was_destroyed == 0 && machine->destroyed == 1) {
    machine->destroyer_side = static_cast<u8>(task->side);
    machine->destroyer_owner = task->owner;
  }
}

// The guard covers a window in pitch and in yaw around the machine's heading, measured from half
// its height. The comparisons go through the runtime library's doubles, as the game's do.
i32 TestGuardZone::Body(Ptr<MachineRecord> machine, Ptr<Vec4> point) {
  if (machine->guard_up != 1) return 0;
  Local<Vec4> offset;
  Local<F32[2]> angles;
  VectorSubtract(offset, point, machine->position);
  offset->y = offset->y + machine->height * 0.5f;
  DirectionToPitchYaw(angles, offset);
  const F32 relative = WrapAngle(angles[1], GuardZoneYawOffset + -machine->rotation->y.Load());
  F64 pitch = FloatToDouble(angles[0]);
  if (DoubleCompare(pitch, 0.0) < 0) pitch = DoubleSubtract(0.0, pitch);
  // The sign is removed first and both limits are inclusive: with a limit of 0.5, a pitch of -0.5
  // is still guarded and one of 0.6 is not. The yaw below follows the same rule.
  if (DoubleCompare(pitch, FloatToDouble(machine->spec->guard_pitch_limit)) > 0) return 0;
  F64 yaw = FloatToDouble(relative);
  if (DoubleCompare(yaw, 0.0) < 0) yaw = DoubleSubtract(0.0, yaw);
  return DoubleCompare(yaw, FloatToDouble(machine->spec->guard_half_width)) <= 0 ? 1 : 0;
}

void SetDefenceFactors::Body(Ptr<MachineRecord> machine, Ptr<DefenceFactors> factors) {
  // A copy, so the specification stays as it is and the factors remain in force until the next hit
  // replaces them.
  MoveBlock(machine->defence, factors, SizeOf<DefenceFactors>());
}

void DamageMachine::Body(Ptr<MachineRecord> machine, Ptr<HitRecord> hit, Ptr<Vec4> hit_vector,
                         Ptr<Vec4> source, i32 damage) {
  if (MachineClosedToHits(machine)) return;
  // Unsigned arithmetic lets an extreme damage wrap instead of overflowing a signed value. A
  // result of exactly 0 counts as destroyed.
  const i32 ap = static_cast<i32>(static_cast<u32>(machine->ap) - static_cast<u32>(damage));
  if (ap > 0) {
    machine->ap = ap;
    // Low means under a tenth: with a maximum of 8000, 799 AP sets the flag and 800 does not.
    if (static_cast<i32>(static_cast<u32>(ap) * 10u) < machine->spec->max_ap) {
      machine->status |= MachineRecord::kLowAp;
    }
    StartHitReaction(machine, hit, hit_vector, source, damage);
    return;
  }
  const u16 was_destroyed = machine->destroyed;
  machine->ap = 0;
  // Further hits on a wreck come through here too, and this test keeps the effects from starting
  // twice.
  if (was_destroyed == 0) {
    machine->aim->x = F32::FromBits(0);
    machine->destroyed = 1;
    VectorCopy(WreckPlacement->position, machine->object->position);
    VectorCopy(WreckPlacement->rotation, machine->object->angles);
    SpawnEffectId9At(WreckPlacement->position, machine->object, kWreckLength);
    if (GameModeFlags->mode != GameMode::kSplitWithResults && machine->player < PadPlayerCount) {
      SpawnEffectId17At(WreckPlacement->position, machine->object, kWreckForever, 1.0f);
    } else {
      SpawnEffectId17At(WreckPlacement->position, machine->object, kWreckLength, 1.0f);
    }
  }
  if (machine->state == kActionMode) CancelMachineAction(machine);
}

void StartHitReaction::Body(Ptr<MachineRecord> machine, Ptr<HitRecord> hit, Ptr<Vec4> direction,
                            Ptr<Vec4> source, i32 damage) {
  // Runs ahead of every test below, so even a guarded hit or one during an action gives feedback.
  StartHitFeedback(machine, hit, machine->defence->hit_resistance);
  if (!MachineClosedToHits(machine)) {
    machine->status |= MachineRecord::kWasHit;
  } else {
    // A hit that was not taken gives its damage back; a machine at 0 stays at 0.
    const i32 ap = machine->ap;
    if (ap != 0) machine->ap = static_cast<i32>(static_cast<u32>(ap) + static_cast<u32>(damage));
  }
  if (machine->state == kActionMode) return;
  if (TestGuardZone(machine, source) != 0) return;
  const i32 frames = ComputeHitReactionFrames(hit->strength, machine->defence->hit_resistance);
  if (frames == 0) return;
  Local<Vec4> push;
  const F32 angle = ComputeKnockbackVector(push, machine, hit, direction, source, KnockbackScale);
  // In this state only the horizontal velocity is replaced; no animation or reaction starts.
  if (machine->state == kReactionFree) {
    machine->velocity->x = push->x;
    machine->velocity->z = push->z;
    return;
  }
  // Adding 4 keeps small negative quotients positive, because truncation would round them toward
  // zero; the mask then wraps to 0 to 3. A quotient of -0.5 gives 3.5 and sector 3, and 1.2 gives
  // 5.2 and sector 1.
  const i32 sector = Trunc((angle + HitSectorOffset) / HitSectorWidth + 4.0f) & 3;
  if ((machine->state_flags & 1) != 0 || push->y <= KnockbackLiftThreshold) {
    const i32 animation = kKnockbackAnimations[sector];
    PlayAnimation(machine->object, animation, 20, 0);
    machine->velocity->x = push->x;
    machine->velocity->z = push->z;
    machine->velocity->y = push->y * 0.5f;
    StartDamageReaction(machine, animation, frames);
    return;
  }
  StartDamageKnockback(machine, kStaggerAnimations[sector], push, frames);
}

// A resistance of 64 is neutral: a scaled strength of 30 gives 30 frames, but 15 against 128. The
// result stays within 0 to 60, and 0 tells the caller to skip the shove.
i32 ComputeHitReactionFrames::Body(i32 strength, i32 resistance) {
  F32 quotient = ToFloat(strength) * HitFramesScale;
  quotient = quotient * 64.0f;
  quotient = quotient / ToFloat(resistance);
  const i32 frames = Trunc(quotient);
  if (frames < 0) return 0;
  return frames > 60 ? 60 : frames;
}

F32 ComputeKnockbackVector::Body(Ptr<Vec4> out, Ptr<MachineRecord> machine, Ptr<HitRecord> hit,
                                 Ptr<Vec4> direction, Ptr<Vec4> source, F32 factor) {
  Local<Vec4> away;
  away->x = machine->position->x - source->x;
  away->y = 0.0f;
  away->z = machine->position->z - source->z;
  Vu0VectorNormalize(away, away);
  Vu0VectorNormalize(out, direction);
  // A sixteenth of the horizontal direction away from the source is mixed in, which bends the push
  // slightly outward.
  out->x = out->x + away->x * 0.0625f;
  out->z = out->z + away->z * 0.0625f;
  // Taken before scaling and clamping, so the returned angle describes the direction of the push
  // relative to the heading, not the final velocity.
  F32 angle = FloatArcTangent2(out->x, out->z) - machine->rotation->y;
  while (angle > AngleWrapHigh) {
    LoopHead();
    angle = angle - AngleWrapStepDown;
  }
  while (angle < AngleWrapLow) {
    LoopHead();
    angle = angle + AngleWrapStepUp;
  }
  const F32 magnitude = factor * (KnockbackStrengthScale * ToFloat(hit->strength));
  const F32 half = magnitude * 0.5f;
  out->y = out->y * magnitude;
  out->z = out->z * half;
  out->x = out->x * half;
  // The body's size bounds the push: with a radius of 10, a margin of 1 and a cap of 8, the limit
  // is 9 cut to 8. The vertical limit uses half the height likewise.
  F32 across = machine->radius - KnockbackLimitMargin;
  if (across > KnockbackHorizontalCap) across = KnockbackHorizontalCap;
  AddClampRange(&out->x, machine->position->x - machine->previous_position->x, -across, across);
  AddClampRange(&out->z, machine->position->z - machine->previous_position->z, -across, across);
  F32 up = machine->height * 0.5f - KnockbackLimitMargin;
  if (up > KnockbackVerticalCap) up = KnockbackVerticalCap;
  AddClampRange(&out->y, machine->position->y - machine->previous_position->y, -up, up);
  return angle;
}

}  // namespace lifted

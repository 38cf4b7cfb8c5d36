// The walking machine's states, each a step of its update run by the state the frame began in:
// walking with its turns, fire, special move and boost; the motions that play to their end; the
// firing sequences of the weapon kinds; and the hover.
#include "lifted/effects/pool/records.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/kinds/shared.h"
#include "lifted/mission/kinds/walking.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/render/animation/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {

namespace {

// The words of the first table that lead to a state's step.
constexpr u32 kWalkCase = 0x18AAC4;
constexpr u32 kStandAfterMotionCase = 0x18B0E0;
constexpr u32 kFallAfterMotionCase = 0x18B0E8;
constexpr u32 kStandAfterMotionCopyCase = 0x18B100;
constexpr u32 kSpecialMoveCase = 0x18B108;
constexpr u32 kRiseAfterMotionCase = 0x18B150;
constexpr u32 kFollowUpWindowCase = 0x18B194;
constexpr u32 kFollowUpCase = 0x18B220;
constexpr u32 kCountdownCase = 0x18B2F4;
constexpr u32 kFireStanceCase = 0x18B308;
constexpr u32 kHoverStartCase = 0x18B420;
constexpr u32 kHoverEndCase = 0x18B4A0;
constexpr u32 kHoverCase = 0x18B4E4;
constexpr u32 kBurstAimCase = 0x18B6D8;
constexpr u32 kBurstCase = 0x18B6F0;
constexpr u32 kBurstRecoverCase = 0x18B718;
constexpr u32 kLongBurstWindUpCase = 0x18B73C;
constexpr u32 kLongBurstCase = 0x18B7B4;
constexpr u32 kHeavyAimCase = 0x18B82C;
constexpr u32 kHeavyBurstCase = 0x18B844;

// States.
constexpr i8 kWalking = 0;
constexpr i8 kDashing = 1;
constexpr i8 kStandingJump = 2;
constexpr i8 kAirborne = 3;
constexpr i8 kLanding = 4;
constexpr i8 kDashEnd = 5;
constexpr i8 kTurningOnTheSpot = 6;
constexpr i8 kAiming = 10;
constexpr i8 kAimed = 11;
constexpr i8 kAimEnd = 12;
constexpr i8 kAimFiring = 13;
constexpr i8 kClassJump = 14;
constexpr i8 kHoverEnding = 15;
constexpr i8 kHovering = 16;
constexpr i8 kSpecialMoveDone = 17;
constexpr i8 kFollowUp = 18;
constexpr i8 kFollowUpDone = 19;
constexpr i8 kBurstStart = 20;
constexpr i8 kBurstAimed = 21;
constexpr i8 kBurstDone = 22;
constexpr i8 kLongBurstStart = 23;
constexpr i8 kLongBurstFiring = 24;
constexpr i8 kHeavyStart = 25;
constexpr i8 kHeavyAimed = 26;
constexpr i8 kHeavyDone = 27;

constexpr i8 kNoDirection = 8;

// Requests.
constexpr u16 kTurnToLarger = 0x0020;
constexpr u16 kTurnToSmaller = 0x0080;  // wins over the other turn
constexpr u16 kRise = 0x0100;
constexpr u16 kSink = 0x0200;  // wins over rising
constexpr u16 kSpecialMove = 0x2000;
constexpr u16 kBoost = 0x4000;
constexpr u16 kFire = 0x8000;
constexpr u16 kMoveOrBoost = 0x4C50;  // ahead, behind, either side, or boost

// Kind flags, beside the moving pair.
constexpr u64 kShotFired = u64{1} << 34;  // set by the fire routine at each shot
constexpr u64 kLongBurstRunning = u64{1} << 35;
// Flags: no gravity while hovering.
constexpr u64 kHoverLift = u64{1} << 54;
// Weapon flags.
constexpr u8 kOtherSide = 0x02;
constexpr u8 kLaunched = 0x40;

// Standing: state 0 with no direction, the state and direction bytes seen in one word.
constexpr u32 kStateShift = 40;
constexpr u64 kStandingBytes = 0x0800;

// Movement classes.
constexpr u8 kDashClassA = 0;
constexpr u8 kDashClassB = 3;
constexpr u8 kSteppingClass = 4;
constexpr u8 kJumpingClass = 5;

constexpr u8 kWeapons = 5;
constexpr i32 kLaunchEntry = 3;  // the effect launched during the special move
constexpr i32 kSpecialEntry = 4;
constexpr u8 kAimingKind = 2;
constexpr u8 kBurstKindA = 6;
constexpr u8 kBurstKindB = 9;
constexpr u8 kLongBurstKind = 10;
constexpr u8 kHeavyKind = 11;
constexpr u8 kFollowUpKindA = 4;
constexpr u8 kFollowUpKindB = 7;
constexpr u8 kAimModeBits = 0x1F;
constexpr u8 kLaunchAimMode = 1;

constexpr i32 kLongBurstEffect = 0x10B;
constexpr u8 kMuzzleBits = 0xF;
constexpr i32 kFollowUpEffectEntry = 14;
constexpr i32 kHoverEffectEntries[2] = {10, 11};
constexpr u8 kDashFrames = 13;
constexpr u8 kStepFrames = 15;
constexpr u8 kSoundCount = 5;  // the countdown at which the step's sound plays
constexpr u8 kNoSoundSlot = 80;
constexpr i32 kHoverPart = 1;

Ptr<SoundSpec> SpecAt(Ptr<u16> spec) { return spec.As<SoundSpec>(); }

void SetWalking(Ptr<EntityRecord> entity) {
  entity->more_flag_bits = entity->more_flag_bits | kWalkingNow;
}

F32 TurnInputOf(u16 requests) {
  if ((requests & kTurnToSmaller) != 0) return -1.0f;
  if ((requests & kTurnToLarger) != 0) return 1.0f;
  return 0.0f;
}

bool MotionEnded(Ptr<ObjectRecord> model) { return IsFirstChannelFinished(model) != 0; }

void StandardFire(const WalkingFrame& frame) {
  const Ptr<EntityRecord> entity = frame.entity;
  FireEntityWeapon(entity, frame.object, entity->locked_target, entity->target_displacement,
                   entity->requests & kFire);
}

// True in the call that ends the burst.
bool ForcedFire(const WalkingFrame& frame) {
  const Ptr<EntityRecord> entity = frame.entity;
  return FireEntityWeapon(entity, frame.object, entity->locked_target, entity->target_displacement,
                          1) != 0;
}

// The gauge goes down by the boost's cost, and no lower than 0.
void SpendBoost(Ptr<EntityRecord> entity) {
  const i16 left = static_cast<i16>(entity->reserve - static_cast<i8>(entity->unk8C.Load()));
  entity->reserve = left < 0 ? i16{0} : left;
}

void Jump(const WalkingFrame& frame) {
  frame.entity->action_mode = kClassJump;
  PlaySoundSpec(SpecAt(&frame.spawn->drive_sound), frame.object->position, 0, 1.0f);
}

// ---- walking --------------------------------------------------------------------------------

// Turning while standing turns on the spot; moving, or no longer turning, leaves it.
void Turn(WalkingFrame& frame, u16 requests) {
  const Ptr<EntityRecord> entity = frame.entity;
  if ((requests & (kTurnToSmaller | kTurnToLarger)) == 0) {
    frame.turn = 0.0f;
    if (frame.state_before == kTurningOnTheSpot) entity->action_mode = kWalking;
    return;
  }
  frame.turn = (requests & kTurnToSmaller) != 0 ? F32(-1.0f) : F32(1.0f);
  const u64 bytes = entity->more_flag_bits >> kStateShift;
  if ((bytes & 0xFFFF) == kStandingBytes) entity->action_mode = kTurningOnTheSpot;
  if (entity->action_mode == kTurningOnTheSpot && entity->move_direction != kNoDirection) {
    entity->action_mode = kWalking;
  }
}

// The weapon kinds that fire from a state of their own start it.
void StartFiringState(const WalkingFrame& frame) {
  const Ptr<EntityRecord> entity = frame.entity;
  const i8 index = entity->weapon;
  if (static_cast<u8>(index) >= kWeapons) return;
  const Ptr<WeaponEntry> weapon = frame.spawn->weapons + index;
  const u8 kind = weapon->kind;
  const i8 state = entity->action_mode;
  switch (kind) {
    case kAimingKind:
      if (state == kWalking || state == kAiming) entity->action_mode = kAiming;
      break;
    case kBurstKindA:
    case kBurstKindB:
      if (entity->locked_target && entity->weapon_cooldown == 0) entity->action_mode = kBurstStart;
      break;
    case kLongBurstKind: {
      if (entity->weapon_cooldown != 0) break;
      entity->action_mode = kLongBurstStart;
      // The spawn byte is the length of the wind-up here.
      entity->action_countdown = static_cast<u8>(frame.spawn->facing_armour.Load());
      entity->more_flag_bits = entity->more_flag_bits | kLongBurstRunning;
      SpawnEntityEffect(entity, kLongBurstEffect, weapon->muzzle & kMuzzleBits, nullptr, nullptr,
                        nullptr);
      const i32 slot =
          PlaySoundSpec(SpecAt(&frame.spawn->held_sound), frame.object->position, 1, 1.0f);
      entity->second_sound = static_cast<u8>(slot);
      break;
    }
    case kHeavyKind:
      if (entity->weapon_cooldown == 0) entity->action_mode = kHeavyStart;
      break;
    default: break;
  }
}

// A boost from walking dashes or lifts, and from a standstill jumps or lifts.
void BoostFromWalking(const WalkingFrame& frame, u16 requests, u8 movement) {
  const Ptr<EntityRecord> entity = frame.entity;
  const Ptr<SpawnParameters> spawn = frame.spawn;
  if ((requests & kBoost) == 0) return;
  if (movement == kJumpingClass) return Jump(frame);
  if (entity->move_direction != kNoDirection) {
    if (entity->reserve <= 0) return;
    SpendBoost(entity);
    entity->action_mode = movement == kDashClassA || movement == kDashClassB ? kDashing : kAirborne;
    return;
  }
  if (frame.turn != 0.0f) return;
  if (spawn->launch_speed > 0.0f) {
    entity->action_mode = kStandingJump;
  } else if (spawn->climb_acceleration > 0.0f && entity->reserve > 0) {
    SpendBoost(entity);
    entity->action_mode = kAirborne;
  }
}

// A dash lasts while the boost is held and the gauge lasts, and 13 frames after it is let go;
// a boost during those frames lifts.
void Dash(const WalkingFrame& frame, u16 requests) {
  const Ptr<EntityRecord> entity = frame.entity;
  const u8 count = entity->dash_countdown;
  if (count != 0) {
    const u8 left = static_cast<u8>(count - 1);
    entity->dash_countdown = left;
    if (left == 0) {
      entity->action_mode = kDashEnd;
    } else if ((requests & kBoost) != 0 && frame.spawn->climb_acceleration > 0.0f) {
      entity->dash_countdown = 0;
      entity->action_mode = kAirborne;
    }
    return;
  }
  if ((requests & kBoost) == 0) {
    entity->held_direction = frame.direction_before;
    entity->dash_countdown = kDashFrames;
    return SetWalking(entity);
  }
  SpendBoost(entity);
  if (entity->reserve <= 0 || entity->move_direction == kNoDirection) {
    entity->held_direction = frame.direction_before;
    entity->action_mode = kDashEnd;
  }
  SetWalking(entity);
}

// In the air: a landing ends the state, a hard one with its sound; a boost lifts while the gauge
// lasts.
void Airborne(const WalkingFrame& frame, u16 requests, u8 movement) {
  const Ptr<EntityRecord> entity = frame.entity;
  const Ptr<SpawnParameters> spawn = frame.spawn;
  const u64 contact = entity->flag_bits & kGroundContact;
  if (contact != 0) {
    if (movement == kDashClassB) {
      entity->action_mode = kWalking;
    } else if (contact == kLandedHard) {
      entity->action_mode = kLanding;
      PlaySoundSpec(SpecAt(&spawn->start_sound), frame.object->position, 0, 1.0f);
    } else if (contact == kLanded) {
      entity->action_mode = kWalking;
    }
    return;  // with both contacts it stays in the air for this frame
  }
  if ((requests & kBoost) == 0) return;
  if (movement == kJumpingClass) return Jump(frame);
  if (entity->reserve <= 0) return;
  SpendBoost(entity);
  if (spawn->climb_acceleration > 0.0f) {
    const F32 lift = spawn->climb_acceleration + entity->vertical_pull;
    const F32 speed = entity->velocity->y - lift;
    entity->velocity->y = speed;
    // Capped only after the lift is applied.
    const F32 lowest = -spawn->climb_speed_limit;
    if (speed < lowest) entity->velocity->y = lowest;
    SetWalking(entity);
  }
}

void Walk(WalkingFrame& frame) {
  const Ptr<EntityRecord> entity = frame.entity;
  const Ptr<ObjectRecord> object = frame.object;
  const u16 requests = entity->requests;
  entity->move_direction = DirectionOfRequests(requests);
  const u8 movement = frame.spawn->entity_class;
  if ((movement == kSteppingClass || movement == kJumpingClass) &&
      entity->move_direction != kNoDirection) {
    SetWalking(entity);
  }
  Turn(frame, requests);
  FireEntityWeapon(entity, object, entity->locked_target, entity->target_displacement,
                   requests & kFire);
  if ((requests & kFire) != 0) StartFiringState(frame);
  if ((requests & kSpecialMove) != 0) StartEntityActionMode(entity, object, frame.spawn);
  // The boost steps come after the firing states and may overwrite them.
  switch (frame.state_before) {
    case kWalking: BoostFromWalking(frame, requests, movement); break;
    case kDashing: Dash(frame, requests); break;
    case kAirborne: Airborne(frame, requests, movement); break;
    default: break;
  }
  if (frame.state_before == kAirborne || frame.state_before == kClassJump) return;
  if ((entity->flag_bits & kGroundContact) == 0) entity->action_mode = kAirborne;
}

// ---- motions that play to their end ----------------------------------------------------------

void EndMotionInState(const WalkingFrame& frame, Ptr<ObjectRecord> model, i8 next) {
  if (MotionEnded(model)) frame.entity->action_mode = next;
}

// The special move's wind-up: the sound at 5 left, and above that the launch of its effect,
// once, while the boost is held.
void CountDownWithLaunch(const WalkingFrame& frame) {
  const Ptr<EntityRecord> entity = frame.entity;
  const u8 count = entity->action_countdown;
  if (count == 0) return;
  const u8 left = static_cast<u8>(count - 1);
  entity->action_countdown = left;
  if (left == kSoundCount) {
    PlayObjectSoundB(entity, frame.object);
    return;
  }
  if (left < kSoundCount) return;
  const Ptr<SpawnParameters> spawn = frame.spawn;
  if ((spawn->weapons[kSpecialEntry]->aim & kAimModeBits) != kLaunchAimMode) return;
  if ((entity->requests & kBoost) == 0) return;
  if ((entity->weapon_flags & kLaunched) != 0) return;
  const Ptr<EffectList> effect = Ptr<WeaponEntry>(spawn->weapons + kLaunchEntry).As<EffectList>();
  if (SpawnAimedEntityEffects(entity, frame.object, effect) != 0) {
    entity->weapon_flags = entity->weapon_flags | kLaunched;
  }
}

// The countdown of the next state: the special move's frame count (its low byte) and 15.
u8 SpecialMoveCountdown(Ptr<EntityRecord> entity) {
  const Ptr<SpawnParameters> own = entity->object.Load()->spawn_parameters;
  const u8 frames = *Ptr<u16>(&own->weapons[kSpecialEntry]->cooldown).As<u8>();
  return static_cast<u8>(frames + kStepFrames);
}

// Walking on through the special move until its motion ends.
void SpecialMoveStep(const WalkingFrame& frame, i8 next) {
  const Ptr<EntityRecord> entity = frame.entity;
  SetWalking(entity);
  if (MotionEnded(entity->object)) {
    entity->action_mode = next;
    entity->action_countdown = SpecialMoveCountdown(entity);
    return;
  }
  CountDownWithLaunch(frame);
}

void RiseAfterMotion(const WalkingFrame& frame) {
  const Ptr<EntityRecord> entity = frame.entity;
  if (MotionEnded(entity->object)) {
    entity->action_mode = kAirborne;
    entity->action_countdown = kStepFrames;
    return;
  }
  const u8 count = entity->action_countdown;
  if (count == 0) return;
  const u8 left = static_cast<u8>(count - 1);
  entity->action_countdown = left;
  if (left == kSoundCount) PlayObjectSoundB(entity, frame.object);
}

// The follow-up of the special move is taken while more than its frame count is left.
void FollowUpWindow(const WalkingFrame& frame) {
  const Ptr<EntityRecord> entity = frame.entity;
  const u8 count = entity->action_countdown;
  if (count == 0) {
    entity->action_mode = kWalking;
    return;
  }
  const u8 left = static_cast<u8>(count - 1);
  entity->action_countdown = left;
  if ((entity->requests & kSpecialMove) == 0) return;
  const Ptr<SpawnParameters> own = entity->object.Load()->spawn_parameters;
  if (!(left > own->weapons[kSpecialEntry]->cooldown)) return;
  const Ptr<WeaponEntry> special = frame.spawn->weapons + kSpecialEntry;
  const u8 kind = special->kind;
  if (kind != kFollowUpKindA && kind != kFollowUpKindB) return;
  SpawnEntityEffect(entity, special->weapon, kFollowUpEffectEntry, nullptr, nullptr,
                    Ptr<void>(special->data));
  entity->action_mode = kFollowUp;
  entity->action_countdown = kStepFrames;
  entity->weapon_flags = entity->weapon_flags & ~kLaunched;
}

// ---- firing ---------------------------------------------------------------------------------

void CountDownTo(const WalkingFrame& frame, i8 next) {
  const Ptr<EntityRecord> entity = frame.entity;
  const u8 count = entity->action_countdown;
  if (count != 0) {
    entity->action_countdown = static_cast<u8>(count - 1);
  } else {
    entity->action_mode = next;
  }
}

// The aiming weapon: raised, held while it fires or until the machine moves, lowered.
void FireStance(WalkingFrame& frame) {
  const Ptr<EntityRecord> entity = frame.entity;
  const Ptr<ObjectRecord> object = frame.object;
  frame.turn = TurnInputOf(entity->requests);
  StandardFire(frame);
  switch (entity->action_mode) {
    case kAiming: EndMotionInState(frame, object, kAimed); break;
    case kAimed: {
      if ((entity->more_flag_bits & kShotFired) != 0) {
        entity->action_mode = kAimFiring;
        break;
      }
      const u8 kind = (frame.spawn->weapons + entity->weapon)->kind;
      if (kind != kAimingKind || (entity->requests & kMoveOrBoost) != 0) {
        entity->action_mode = kAimEnd;
      }
      break;
    }
    case kAimEnd: EndMotionInState(frame, object, kWalking); break;
    case kAimFiring: {
      const Ptr<ModelPart> first = object->parts;
      if (first->blend_step >= first->blend_length) entity->action_mode = kAimed;
      break;
    }
    default: break;
  }
}

void LongBurstWindUp(WalkingFrame& frame) {
  const Ptr<EntityRecord> entity = frame.entity;
  frame.turn = TurnInputOf(entity->requests);
  const u8 count = entity->action_countdown;
  if (count != 0) {
    entity->action_countdown = static_cast<u8>(count - 1);
    return;
  }
  entity->action_mode = kLongBurstFiring;
  ClearEffectSpawnCounter();
  const u8 slot = entity->second_sound;
  if (slot < kNoSoundSlot) {
    StopSoundSlot(slot, 0);
    entity->second_sound = kNoSoundSlot;
  }
}

void LongBurst(WalkingFrame& frame) {
  const Ptr<EntityRecord> entity = frame.entity;
  frame.turn = TurnInputOf(entity->requests);
  if (!ForcedFire(frame)) return;
  entity->action_mode = kWalking;
  entity->more_flag_bits = entity->more_flag_bits & ~kLongBurstRunning;
}

void BurstInState(const WalkingFrame& frame, i8 next) {
  if (ForcedFire(frame)) frame.entity->action_mode = next;
}

// ---- hover ----------------------------------------------------------------------------------

Ptr<ModelPart> HoverPart(Ptr<ObjectRecord> object) { return object->parts.Load() + kHoverPart; }

void StartHover(const WalkingFrame& frame) {
  const Ptr<EntityRecord> entity = frame.entity;
  if (!MotionEnded(frame.object)) return;
  entity->action_mode = kHovering;
  HoverPart(frame.object)->animation_locked = 1;
  entity->flag_bits = entity->flag_bits | kHoverLift;
  if (frame.spawn->second_effect <= 0) return;
  for (i32 i = 0; i < 2; ++i) {
    if (entity->more_effects[i] != 0) continue;
    const i32 id = SpawnEntityEffectId(entity, frame.spawn->second_effect, kHoverEffectEntries[i]);
    entity->more_effects[i] = static_cast<i16>(id);
  }
}

void EndHover(const WalkingFrame& frame) {
  const Ptr<EntityRecord> entity = frame.entity;
  if (!MotionEnded(frame.object)) return;
  entity->action_mode = kWalking;
  HoverPart(frame.object)->animation_locked = 0;
  entity->flag_bits = entity->flag_bits & ~kHoverLift;
}

// The tilt of part 1 follows rising and sinking, and comes back level by steps without them.
void Hover(WalkingFrame& frame) {
  const Ptr<EntityRecord> entity = frame.entity;
  const Ptr<ObjectRecord> object = frame.object;
  const Ptr<SpawnParameters> spawn = frame.spawn;
  if ((entity->requests & kBoost) != 0) {
    entity->action_mode = kHoverEnding;
    PlaySoundSpec(SpecAt(&spawn->held_sound), object->position, 0, 1.0f);
    for (i32 i = 0; i < 2; ++i) {
      const i16 id = entity->more_effects[i];
      if (id <= 0) continue;
      InitEffectStateOnce(&EffectRecordsByTag[id]);
      entity->more_effects[i] = 0;
    }
  }
  StandardFire(frame);
  frame.turn = BankPartByTurnRequest(entity, object, kHoverPart, HoverBankStep, HoverBankLimit);
  const u16 requests = entity->requests;
  const Ptr<F32> tilt = &HoverPart(object)->angles->x;
  const F32 angle = *tilt;
  const F32 speed = entity->velocity->y;
  if ((requests & kSink) != 0) {
    const F32 tilted = angle + HoverTiltSinkStep;
    *tilt = tilted;
    if (tilted > HoverTiltUpper) *tilt = HoverTiltUpper;
    const F32 sinking = speed + spawn->climb_acceleration;
    entity->velocity->y = sinking;
    if (sinking > spawn->climb_speed_limit) entity->velocity->y = spawn->climb_speed_limit;
  } else if ((requests & kRise) != 0) {
    const F32 tilted = angle - HoverTiltRiseStep;
    *tilt = tilted;
    if (tilted < HoverTiltLower) *tilt = HoverTiltLower;
    F32 rising = speed;
    // On the ground it pushes off harder; both steps come before the cap.
    if ((entity->flag_bits & kGroundContact) != 0) {
      rising = rising - spawn->step_height;
      entity->velocity->y = rising;
    }
    rising = rising - spawn->climb_acceleration;
    entity->velocity->y = rising;
    const F32 lowest = -spawn->climb_speed_limit;
    if (rising < lowest) entity->velocity->y = lowest;
  } else {
    if (angle > HoverTiltReturn) {
      *tilt = angle - HoverTiltReturn;
    } else if (angle < HoverTiltReturnBelow) {
      *tilt = angle + HoverTiltReturn;
    } else {
      *tilt = 0.0f;
    }
    entity->velocity->y = spawn->drive_damping * speed;
  }
  entity->move_direction = 0;
  SetWalking(entity);
}

}  // namespace

// The word of the first table names the step; which state reaches which step is the game's data.
bool RunWalkingStateCase(WalkingFrame& frame, u32 word) {
  const Ptr<EntityRecord> entity = frame.entity;
  switch (word) {
    case kWalkCase: Walk(frame); break;
    case kStandAfterMotionCase:
    case kStandAfterMotionCopyCase: EndMotionInState(frame, entity->object, kWalking); break;
    case kFallAfterMotionCase: EndMotionInState(frame, entity->object, kAirborne); break;
    case kSpecialMoveCase: SpecialMoveStep(frame, kSpecialMoveDone); break;
    case kRiseAfterMotionCase: RiseAfterMotion(frame); break;
    case kFollowUpWindowCase: FollowUpWindow(frame); break;
    case kFollowUpCase: SpecialMoveStep(frame, kFollowUpDone); break;
    case kCountdownCase: CountDownTo(frame, kWalking); break;
    case kFireStanceCase: FireStance(frame); break;
    case kHoverStartCase: StartHover(frame); break;
    case kHoverEndCase: EndHover(frame); break;
    case kHoverCase: Hover(frame); break;
    case kBurstAimCase: EndMotionInState(frame, frame.object, kBurstAimed); break;
    case kBurstCase: BurstInState(frame, kBurstDone); break;
    case kBurstRecoverCase:
      if (MotionEnded(frame.object)) {
        entity->action_mode = kWalking;
        entity->weapon_flags = entity->weapon_flags ^ kOtherSide;
      }
      break;
    case kLongBurstWindUpCase: LongBurstWindUp(frame); break;
    case kLongBurstCase: LongBurst(frame); break;
    case kHeavyAimCase: EndMotionInState(frame, frame.object, kHeavyAimed); break;
    case kHeavyBurstCase: BurstInState(frame, kHeavyDone); break;
    default: return false;
  }
  return true;
}

}  // namespace lifted

// The walking machine's update: the frame's bookkeeping, the step of the state the frame began
// in, the boost gauge and the entry of a changed state, the movement of the state it ends in,
// and the turn. Each of the three steps that go by the state goes through a table of the game's
// data; a word of a table that is none of the known places stops the run.
#include "lifted/mission/kinds/walking.h"
#include "lifted/library/math/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/kinds/shared.h"
#include "lifted/mission/objects/routines.h"

namespace lifted {

namespace {

using EntryRoutine = Fn<void(Ptr<ObjectRecord>, u32, u32, u32)>;

// The words of the second table: the blocks that choose the entry of a changed state.
constexpr u32 kByClassEntry = 0x18B92C;
constexpr u32 kByTurnEntry = 0x18B9AC;
constexpr u32 kByDashEntry = 0x18BA28;
constexpr u32 kByHeldEntry = 0x18BA50;
constexpr u32 kSingle0Entry = 0x18BA68;
constexpr u32 kSingle1Entry = 0x18BA74;
constexpr u32 kByFallEntry = 0x18BA80;
constexpr u32 kSingle4Entry = 0x18BAC8;
constexpr u32 kSingle8Entry = 0x18BAD4;
constexpr u32 kAdjusted5Entry = 0x18BAE0;
constexpr u32 kSingle6Entry = 0x18BAF8;
constexpr u32 kAdjusted7Entry = 0x18BB04;
constexpr u32 kSingle9Entry = 0x18BB34;
constexpr u32 kSingle10Entry = 0x18BB40;
constexpr u32 kSingle11Entry = 0x18BB4C;
constexpr u32 kSingle12Entry = 0x18BB58;
constexpr u32 kSingle13Entry = 0x18BB64;
constexpr u32 kSingle14Entry = 0x18BB70;
constexpr u32 kSingle15Entry = 0x18BB7C;
constexpr u32 kFirstBySideEntry = 0x18BB88;
constexpr u32 kSecondBySideEntry = 0x18BBA4;
constexpr u32 kTurn8Entry = 0x18BBC8;
constexpr u32 kTurn9Entry = 0x18BBD4;

// The words of the third table: the movements.
constexpr u32 kByClassMove = 0x18BC2C;
constexpr u32 kFirstSpeedsMove = 0x18BCB0;
constexpr u32 kDampedMove = 0x18BCC0;
constexpr u32 kBrakedMove = 0x18BCFC;
constexpr u32 kTakeOffMove = 0x18BD38;
constexpr u32 kFacingMove = 0x18BE70;
constexpr u32 kChaseMove = 0x18C0AC;
constexpr u32 kCoastMove = 0x18C378;
constexpr u32 kFirstSpeedsMoveB = 0x18C398;

constexpr i8 kHeldAimState = 16;  // the requests do not steer the aim
constexpr i8 kRepeatedState = 3;  // its entry runs again in every frame
constexpr i8 kTakeOffWalking = 0;
constexpr i8 kTakeOffDashing = 1;
constexpr i8 kTakeOffJumping = 2;

constexpr u16 kBoost = 0x4000;
constexpr u64 kQuietSteps = u64{1} << 36;  // of the kind flags
constexpr i32 kGaugeEighths = 8;
constexpr i16 kGaugeRefill = 5;

constexpr u8 kRootMotionClass = 0;
constexpr u8 kSecondSpeedsClassA = 3;
constexpr u8 kSecondSpeedsClassB = 5;
constexpr i32 kFacingWindow = 4;  // the search window of the facing and the chase

// The second table's blocks are those of the runner of a change of state, one to one.
constexpr auto kNoBlock = static_cast<StateEntryBlock>(-1);
StateEntryBlock EntryBlockOf(u32 word) {
  switch (word) {
    case kByClassEntry: return StateEntryBlock::kByClass;
    case kByTurnEntry: return StateEntryBlock::kByTurn;
    case kByDashEntry: return StateEntryBlock::kByDash;
    case kByHeldEntry: return StateEntryBlock::kByHeld;
    case kSingle0Entry: return StateEntryBlock::kSingle0;
    case kSingle1Entry: return StateEntryBlock::kSingle1;
    case kByFallEntry: return StateEntryBlock::kByFall;
    case kSingle4Entry: return StateEntryBlock::kSingle4;
    case kSingle8Entry: return StateEntryBlock::kSingle8;
    case kAdjusted5Entry: return StateEntryBlock::kAdjusted5;
    case kSingle6Entry: return StateEntryBlock::kSingle6;
    case kAdjusted7Entry: return StateEntryBlock::kAdjusted7;
    case kSingle9Entry: return StateEntryBlock::kSingle9;
    case kSingle10Entry: return StateEntryBlock::kSingle10;
    case kSingle11Entry: return StateEntryBlock::kSingle11;
    case kSingle12Entry: return StateEntryBlock::kSingle12;
    case kSingle13Entry: return StateEntryBlock::kSingle13;
    case kSingle14Entry: return StateEntryBlock::kSingle14;
    case kSingle15Entry: return StateEntryBlock::kSingle15;
    case kFirstBySideEntry: return StateEntryBlock::kFirstBySide;
    case kSecondBySideEntry: return StateEntryBlock::kSecondBySide;
    case kTurn8Entry: return StateEntryBlock::kTurn8;
    case kTurn9Entry: return StateEntryBlock::kTurn9;
    default: return kNoBlock;
  }
}

// ---- the frame's start ----------------------------------------------------------------------

WalkingFrame BeginFrame(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  WalkingFrame frame{entity, object, object->spawn_parameters, 0, 0, 0.0f};
  MoveQuad(entity->previous_position, object->position);
  const u64 flags = entity->more_flag_bits;
  entity->more_flag_bits = (flags & ~(kWalkingNow | kWalkedBefore)) | ((flags & kWalkingNow) << 1);
  frame.state_before = entity->action_mode;
  frame.direction_before = entity->move_direction;
  return frame;
}

void Aim(const WalkingFrame& frame) {
  const Ptr<EntityRecord> entity = frame.entity;
  if (frame.state_before != kHeldAimState) {
    return StepEntityAim(entity, frame.object, WalkPitchStep, WalkPitchRateLimit, WalkPitchKeep);
  }
  // The pitch comes back by its factor, and the rate is left as it is.
  const F32 pitch = entity->aim_pitch * HeldAimPitchFactor;
  entity->aim_pitch = pitch;
  DirectionFromYawPitch(entity->aim_direction, entity->yaw, pitch, WalkSineTurn);
}

// ---- the join -------------------------------------------------------------------------------

// Five a frame while the boost is not held, up to eight times the spawn's capacity.
void RefillBoostGauge(const WalkingFrame& frame) {
  const Ptr<EntityRecord> entity = frame.entity;
  if ((entity->requests & kBoost) != 0) return;
  const i32 capacity = kGaugeEighths * frame.spawn->reserve_units;
  const i16 gauge = entity->reserve;
  if (!(gauge < capacity)) return;
  const i16 filled = static_cast<i16>(gauge + kGaugeRefill);
  entity->reserve = filled;
  if (filled > capacity) entity->reserve = static_cast<i16>(capacity);
}

// ---- movements ------------------------------------------------------------------------------

void MoveWithVelocity(const WalkingFrame& frame) {
  MoveObjectWithCollision(frame.entity, frame.object, frame.entity->velocity);
}

void Accelerate(const WalkingFrame& frame, F32 acceleration, F32 top_speed) {
  const Ptr<EntityRecord> entity = frame.entity;
  AccelerateEntity(entity, frame.object, entity->move_direction, 0, acceleration, top_speed,
                   frame.spawn->drive_damping);
  MoveWithVelocity(frame);
}
void AccelerateFirst(const WalkingFrame& frame) {
  Accelerate(frame, frame.spawn->speed_acceleration, frame.spawn->top_speed);
}
void AccelerateSecond(const WalkingFrame& frame) {
  Accelerate(frame, frame.spawn->drive_acceleration, frame.spawn->drive_speed_limit);
}

void Damp(const WalkingFrame& frame, F32 factor) {
  const Ptr<EntityRecord> entity = frame.entity;
  entity->velocity->x = entity->velocity->x * factor;
  entity->velocity->z = entity->velocity->z * factor;
  MoveWithVelocity(frame);
}

void MoveByClass(const WalkingFrame& frame) {
  const Ptr<EntityRecord> entity = frame.entity;
  const u8 movement = frame.spawn->entity_class;
  if (movement == kRootMotionClass) {
    MoveObjectByAnimationWithCollision(entity, 0.0f, 1.0f);
    if ((entity->more_flag_bits & kQuietSteps) == 0) {
      PlayAnimationKeySound(entity->object, (&frame.spawn->drive_sound).As<SoundSpec>());
    }
  } else if (movement == kSecondSpeedsClassA || movement == kSecondSpeedsClassB) {
    AccelerateSecond(frame);
  } else {
    AccelerateFirst(frame);
  }
}

// Acts by the state the frame began in, which need not be the state that chose this movement.
void TakeOff(const WalkingFrame& frame) {
  const Ptr<EntityRecord> entity = frame.entity;
  const Ptr<SpawnParameters> spawn = frame.spawn;
  switch (frame.state_before) {
    case kTakeOffJumping: {
      const Ptr<ObjectRecord> own = entity->object;
      const F32 lift = spawn->step_height + entity->vertical_pull;
      own->position->y = own->position->y - lift;
      entity->velocity->y = -spawn->launch_speed;
      PlaySoundSpec((&spawn->held_sound).As<SoundSpec>(), frame.object->position, 0, 1.0f);
      break;
    }
    case kTakeOffDashing:
      if ((entity->flag_bits & kGroundContact) == 0) break;
      if (spawn->launch_speed > 0.0f) {
        entity->velocity->y = -spawn->launch_speed;
      } else if (spawn->climb_acceleration > 0.0f) {
        entity->velocity->y = -(spawn->step_height + spawn->climb_acceleration);
      }
      break;
    case kTakeOffWalking:
      if ((entity->flag_bits & kGroundContact) == 0) break;
      if (spawn->climb_acceleration != 0.0f) {
        entity->velocity->y = -(spawn->step_height + spawn->climb_acceleration);
      }
      break;
    default: AccelerateSecond(frame); break;
  }
}

// The heading toward what it aims at, less its own yaw, brought into range.
F32 HeadingDifference(const WalkingFrame& frame, F32 upper, F32 upper_wrap, F32 lower,
                      F32 lower_wrap) {
  const Ptr<Vec4> target = frame.entity->locked_target.Load()->position;
  const Ptr<Vec4> own = frame.object->position;
  const F32 x = target->x - own->x;
  const F32 z = target->z - own->z;
  const F32 heading = FloatArcTangent2(x, z);
  const F32 difference = WrapDown(heading - frame.entity->yaw, upper, upper_wrap);
  return WrapUp(difference, lower, lower_wrap);
}

// The search of the facing and the chase, in the special move's window; false when it finds
// nothing to aim at.
bool SearchAimObject(const WalkingFrame& frame, F32 angle_scale) {
  const Ptr<SpawnParameters> spawn = frame.object->spawn_parameters;
  TrackAimObjectIn(frame.entity, frame.object, spawn->weapon_envelopes + kFacingWindow, angle_scale,
                   Subtraction::kFpu);
  return static_cast<bool>(frame.entity->locked_target.Load());
}

// The turn closes half the heading's gap; the end step applies it in the same frame.
void TurnHalfWay(const WalkingFrame& frame, F32 difference) {
  frame.entity->yaw_rate = difference * 0.5f;
}

void Face(const WalkingFrame& frame) {
  const Ptr<EntityRecord> entity = frame.entity;
  if (entity->action_countdown != 0) {
    PushEntityAlongObjectAxis(entity, frame.object, 3.0f, 3.0f);
  } else {
    entity->velocity->x = entity->velocity->x * 0.0f;
    entity->velocity->z = entity->velocity->z * 0.0f;
  }
  MoveWithVelocity(frame);
  if (!SearchAimObject(frame, FacingAngleScale)) return;
  TurnHalfWay(frame, HeadingDifference(frame, FacingHeadingUpper, FacingHeadingUpperWrap,
                                       FacingHeadingLower, FacingHeadingLowerWrap));
}

// Climbs toward a target above it by steps up to a cap, and sinks toward one below.
void ClimbToward(const WalkingFrame& frame) {
  const Ptr<EntityRecord> entity = frame.entity;
  const F32 height = entity->locked_target.Load()->position->y - frame.object->position->y;
  const F32 speed = entity->velocity->y;
  if (height > ChaseClimbStep) {
    const F32 climbing = speed + ChaseClimbStep;
    entity->velocity->y = climbing;
    if (height > ChaseClimbLimit) {
      if (climbing > ChaseClimbLimit) entity->velocity->y = ChaseClimbLimit;
    } else if (climbing > height) {
      entity->velocity->y = height;
    }
  } else if (height < -0.5f) {
    const F32 sinking = speed - 0.5f;
    entity->velocity->y = sinking;
    if (ChaseLowestFall > sinking) entity->velocity->y = ChaseLowestFall;
  }
}

void Chase(const WalkingFrame& frame) {
  const Ptr<SpawnParameters> spawn = frame.spawn;
  if (!SearchAimObject(frame, ChaseAngleScale)) return;
  // Ahead, whatever the requests.
  AccelerateEntity(frame.entity, frame.object, 0, 0, spawn->drive_acceleration,
                   spawn->drive_speed_limit, spawn->drive_damping);
  MoveWithVelocity(frame);
  ClimbToward(frame);
  TurnHalfWay(frame, HeadingDifference(frame, ChaseHeadingUpper, ChaseHeadingUpperWrap,
                                       ChaseHeadingLower, ChaseHeadingLowerWrap));
}

// The movement for the word of the third table; false for a word that is no movement.
bool Move(const WalkingFrame& frame, u32 word) {
  switch (word) {
    case kByClassMove: MoveByClass(frame); break;
    case kFirstSpeedsMove:
    case kFirstSpeedsMoveB: AccelerateFirst(frame); break;
    case kDampedMove: Damp(frame, frame.spawn->drive_damping); break;
    case kBrakedMove: Damp(frame, WalkBrakeDamping); break;
    case kTakeOffMove: TakeOff(frame); break;
    case kFacingMove: Face(frame); break;
    case kChaseMove: Chase(frame); break;
    case kCoastMove: MoveWithVelocity(frame); break;
    default: return false;
  }
  return true;
}

// ---- the end --------------------------------------------------------------------------------

void EndFrame(const WalkingFrame& frame) {
  TurnYawWithin(
      frame.entity, frame.object, frame.spawn, frame.turn, WalkYawRateDecay,
      {WalkYawUpper, WalkYawUpperWrap, WalkYawLower, WalkYawLowerWrap, WalkYawOffset, WalkYawWrap});
  StepMissionEntity(frame.entity, frame.object);
}

}  // namespace

// A state beyond the tables, or a negative one, skips the step that would go by it; the rest of
// the frame runs all the same.
void UpdateWalkingMachine::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  WalkingFrame frame = BeginFrame(entity, object);
  Aim(frame);
  CycleWeaponOnNewRequest(entity);

  if (InWalkingTables(frame.state_before)) {
    const u32 word = WalkingStateCases[frame.state_before];
    if (!RunWalkingStateCase(frame, word)) return Self.JumpTo(word, entity, object);
  }

  RefillBoostGauge(frame);
  const i8 state = entity->action_mode;
  const i8 direction = entity->move_direction;
  const bool changed = state != frame.state_before || direction != frame.direction_before;
  if ((changed || frame.state_before == kRepeatedState) && InWalkingTables(state)) {
    const u32 word = WalkingEntryCases[state];
    const StateEntryBlock block = EntryBlockOf(word);
    if (block == kNoBlock) return Self.JumpTo(word, entity, object);
    Local<StateEntry> copy;
    const Ptr<StateEntry> entry =
        ChooseStateEntry(block, entity, object, direction, frame.turn, copy);
    if (entry) {
      const EntryRoutine routine(entry->routine);
      if (routine.pc != 0) routine(object, entry->first, entry->second, entry->third);
    }
  }

  const i8 moving = entity->action_mode;
  if (InWalkingTables(moving)) {
    const u32 word = WalkingMoveCases[moving];
    if (!Move(frame, word)) return Self.JumpTo(word, entity, object);
  }
  EndFrame(frame);
}

}  // namespace lifted

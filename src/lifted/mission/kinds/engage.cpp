// The state in which an entity fights: it keeps a target, decides, finds what its weapon aims
// at and follows it, runs its kind's update, and moves the parts of its weapons.
#include "lifted/camera/fire_control/routines.h"
#include "lifted/kit/vu0.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/kinds/routines.h"
#include "lifted/mission/kinds/shared.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/render/animation/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr u16 kSideBits = 0x7;
constexpr u16 kKeepsSideFlags = 0x000C;  // of the spawn options: keep 0x1000 and 0x2000 sides
// Moves option bits 0x4 and 0x8 up to 0x1000 and 0x2000, the two bits that kExcludedSides then
// flips.
constexpr u32 kKeptSidesShift = 10;
constexpr u32 kExcludedSides = 0x3000;
constexpr u8 kMoveEffectsClass = 2;
constexpr u8 kNoFirstPairClass = 5;
constexpr i32 kFirstPairSlot = 10;
constexpr i32 kSecondPairSlot = 12;
constexpr u8 kMostTrackedFrames = 255;

// Bounds the weapon index before any weapon entry is read.
constexpr u8 kWeapons = 5;
constexpr u8 kStatedWeaponKind = 2;  // moves its parts only in the states below
constexpr u8 kNoMotionState = 13;
constexpr bool IsAimingState(i8 state) { return state == 10 || state == 11; }
constexpr i32 kReleaseParts = 0;
constexpr i32 kEngageParts = 1;
constexpr u8 kAimRoutineBits = 0x1F;

constexpr i32 kTurnPitchBlend = 80;

// Once for each entry into the state: the state timer is 0 only in its first frame.
void SpawnAttachedPairs(Ptr<EntityRecord> entity, Ptr<SpawnParameters> spawn) {
  // An effect number of 0 or less means no pair, and class 5 goes without the first pair only. A
  // skipped pair leaves its stored ids as they were.
  if (spawn->second_effect > 0 && spawn->entity_class != kNoFirstPairClass) {
    entity->more_effects[0] =
        static_cast<i16>(SpawnEntityEffectId(entity, spawn->second_effect, kFirstPairSlot));
    entity->more_effects[1] =
        static_cast<i16>(SpawnEntityEffectId(entity, spawn->second_effect, kFirstPairSlot + 1));
  }
  if (spawn->second_pair_effect > 0) {
    entity->second_pair_effects[0] =
        static_cast<i16>(SpawnEntityEffectId(entity, spawn->second_pair_effect, kSecondPairSlot));
    entity->second_pair_effects[1] = static_cast<i16>(
        SpawnEntityEffectId(entity, spawn->second_pair_effect, kSecondPairSlot + 1));
  }
}

// The pair's first word is passed on as a pointer and its second as a signed number; mode is
// kReleaseParts or kEngageParts.
void AnimateWeaponParts(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object, Ptr<WordPair> parts,
                        i32 mode) {
  AnimateEntityParts(entity, object, Ptr<void>(parts->first),
                     static_cast<i32>(parts->second.Load()), mode);
}

}  // namespace

// Uses the envelope of the weapon selected now, so a weapon change made earlier in the frame
// already counts.
void TrackAimObject(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object, F32 angle_scale,
                    Subtraction movement) {
  const Ptr<SpawnParameters> spawn = object->spawn_parameters;
  TrackAimObjectIn(entity, object, spawn->weapon_envelopes + entity->weapon, angle_scale, movement);
}

// Searches again on each call and ends in one of three ways: no target, a new target or the same
// one. Only the same target gives a displacement; after the other two, target_displacement still
// holds an older value and locked_frames is 0.
void TrackAimObjectIn(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object,
                      Ptr<WeaponEnvelope> window, F32 angle_scale, Subtraction movement) {
  const Ptr<SpawnParameters> spawn = object->spawn_parameters;
  Local<Vec4> centre;
  Local<Vec4> angles;
  GetObjectCenter(centre, object);
  // The search looks along the entity's own aim pitch and yaw, not along the object's angles.
  angles->x = entity->aim_pitch;
  angles->y = entity->yaw;
  angles->z = 0.0f;
  angles->w = 1.0f;
  // The exclusive-or turns the two option bits round: a set option clears its side bit in the
  // mask. With side bits 0x1 and options 0x4, (0x0001 | 0x1000) ^ 0x3000 gives 0x2001.
  const u32 mask =
      ((object->unk8E & kSideBits) | ((spawn->options & kKeepsSideFlags) << kKeptSidesShift)) ^
      kExcludedSides;
  const F32 range = ToFloat(window->range);
  // The envelope's pitch and yaw limits are whole numbers; angle_scale brings them to the unit the
  // search is given.
  const F32 first = angle_scale * ToFloat(window->pitch_limit);
  const F32 second = angle_scale * ToFloat(window->yaw_limit);
  const Ptr<ObjectRecord> best =
      FindBestObjectByScore(centre, &angles->x, object, mask, entity->locked_target,
                            entity->chosen_target, 0, range, first, second);
  const Ptr<ObjectRecord> old = entity->locked_target;
  if (!best) {
    // On a second call in a row without a target, old is already null, so previous_locked_target
    // becomes null as well.
    entity->locked_target = nullptr;
    entity->previous_locked_target = old;
    entity->locked_frames = 0;
  } else if (best != old) {
    // Stores the starting point from which the next call measures the target's movement.
    GetObjectCenter(entity->last_target_centre, best);
    entity->locked_target = best;
    entity->previous_locked_target = old;
    entity->locked_frames = 0;
  } else {
    Local<Vec4> now;
    GetObjectCenter(now, best);
    // Both ways subtract x, y and z and keep the w of the new centre: the VU0 write is masked to
    // xyz, and the other branch copies w by hand.
    if (movement == Subtraction::kVu0) {
      using namespace vu0;
      Load(vf16, now);
      Load(vf17, entity->last_target_centre);
      vf16.xyz = vf16 - vf17;
      Store(entity->target_displacement, vf16);
    } else {
      entity->target_displacement->x = now->x - entity->last_target_centre->x;
      entity->target_displacement->y = now->y - entity->last_target_centre->y;
      entity->target_displacement->z = now->z - entity->last_target_centre->z;
      entity->target_displacement->w = now->w;
    }
    // Must follow the subtraction, which still needs the centre of the call before.
    MoveQuad(entity->last_target_centre, now);
    const u8 frames = entity->locked_frames;
    // Stops at 255, because a byte that wrapped to 0 would look like a fresh lock.
    if (frames < kMostTrackedFrames) entity->locked_frames = static_cast<u8>(frames + 1);
  }
}

// The engage state carries its own copy of the target choice; both are ChooseEntityTarget.
void StepEntityEngageState::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  // Comes first because the decision routines size up chosen_target and the aim search below is
  // given it too.
  ChooseEntityTarget(entity, object);
  if (entity->attack_routine && (entity->flag_bits & kAttackFlag) != 0) {
    entity->attack_routine(entity, object);
  }
  // Runs after the attack routine, which may have changed the weapon and with it the envelope to
  // search in.
  TrackAimObject(entity, object, AimWindowAngleScale, Subtraction::kFpu);
  // The routine may be null: StateRunDriveRoutine clears it once its closing animation starts.
  if (entity->drive_routine) entity->drive_routine(entity, object);
  const Ptr<SpawnParameters> spawn = object->spawn_parameters;
  if (spawn->entity_class == kMoveEffectsClass) {
    SpawnModeEffect(entity);
  } else {
    SpawnEntitySurfaceEffects(entity, object, 2, 0);
  }
  if (entity->state_timer == 0) SpawnAttachedPairs(entity, object->spawn_parameters);
  // The requests are cleared only after the drive routine has had its turn with them. Decision
  // routines that merely add bits, such as DecideFromActionPair, rely on this to begin the next
  // frame from zero.
  const u16 requests = entity->requests;
  entity->requests = 0;
  entity->previous_requests = requests;
  UpdateWeaponPartMotion(entity, object);
}

// A change of weapon releases the parts of the one engaged last before the new one's are
// engaged; a weapon of the stated kind lets its parts go outside its aiming states. There is no
// result; callers that pass one on pass 0.
i32 UpdateWeaponPartMotion::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  // The unsigned cast lets one comparison reject negative indices too: -1 becomes 255 and returns
  // here.
  const u8 weapon = static_cast<u8>(entity->weapon.Load());
  if (weapon >= kWeapons) return 0;
  const Ptr<SpawnParameters> spawn = object->spawn_parameters;
  const Ptr<WeaponEntry> current = spawn->weapons + weapon;
  const i8 previous = entity->previous_weapon;
  bool release = weapon != previous;
  if (!release && current->kind == kStatedWeaponKind) {
    const i8 state = entity->action_mode;
    // For the same weapon, states 10 and 11 engage the parts, state 13 neither releases nor
    // engages them, and other states release them.
    release = !IsAimingState(state) && state != kNoMotionState;
  }
  if (release) {
    const Ptr<WordPair> parts = GetWordPairEntry((spawn->weapons + previous)->motion);
    if (parts) {
      AnimateWeaponParts(entity, object, parts, kReleaseParts);
      // Marks the change as dealt with. If the weapon goes from 1 to 3, the parts of 1 are
      // released, previous becomes 3, and the next frame sees no change. Without parts to release,
      // previous stays and the look-up is repeated.
      entity->previous_weapon = static_cast<i8>(weapon);
    }
  }
  const Ptr<WordPair> parts = GetWordPairEntry(current->motion);
  // Engaging is asked for on each call while the conditions hold, not just at the change of
  // weapon.
  if (parts && (current->kind != kStatedWeaponKind || IsAimingState(entity->action_mode))) {
    AnimateWeaponParts(entity, object, parts, kEngageParts);
  }
  RunWeaponAimRoutine(entity, object, current);
  return 0;
}

void RunWeaponAimRoutine::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object,
                               Ptr<WeaponEntry> weapon) {
  // The low five bits pick the routine and higher bits are ignored: 0x21 picks entry 1, while 0x43
  // gives 3 and runs nothing.
  const u32 choice = weapon->aim & kAimRoutineBits;
  if (choice != 1 && choice != 2) return;
  const WeaponAimRoutine routine = WeaponAimRoutines[choice];
  if (!routine) return;
  routine(entity, object, weapon);
}

// Makes one turning step per call, so a caller has to repeat it to reach the wanted pitch. The
// result is the pitch just stored, which can be compared with the wanted one.
F32 PlayAnimationTurnPitch::Body(Ptr<ObjectRecord> record, i32 animation, F32 wanted) {
  PlayAnimation(record, animation, kTurnPitchBlend, 0);
  const F32 pitch = TurnAngleToward(record->angles->x, wanted, AnimationPitchStep);
  record->angles->x = pitch;
  return pitch;
}

}  // namespace lifted

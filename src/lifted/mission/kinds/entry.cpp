// An entity brought into play in stages: sized and parked, waiting for its trigger and a clear
// space, then launched with bursts of effects and handed to the ordinary driver.
#include "lifted/effects/pool/routines.h"
#include "lifted/kit/vu0.h"
#include "lifted/library/format/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/kinds/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/tables.h"
#include "lifted/render/animation/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr u64 kParked = (u64{1} << 54) | (u64{1} << 55);
constexpr u16 kParkedFlags = 0x0003;  // of the object's flags
constexpr u16 kNotClear = 0x0002;     // counted by no overlap test
constexpr u16 kNotActive = 0x0001;
constexpr u16 kParkedSides = 0x1000;  // of the object's side bits
constexpr i8 kTriggered = 1;
constexpr i16 kBurstFrames = 100;
constexpr u16 kBurstFrameBit = 0x0008;
constexpr i16 kLaunchFrame = 90;
constexpr i32 kBurstEffect = 12;
constexpr i32 kLaunchAnimation = 15;
constexpr i32 kSineSteps = 4096;
constexpr i32 kCosineOffset = 1024;
constexpr F32 kSixteenBitScale = F32::FromBits(0x37800000);  // 2 to the -16th

constexpr Fn<void(Ptr<ObjectRecord>)> kAnimateAllParts{0x175E40};
constexpr EntityRoutine kDecideFromSpawnActions{0x18D0D8};
constexpr Fn<void(Ptr<EntityRecord>)> kEndObjectAttachedEffects{0x1819A0};

// 30, 60 and 10 percent for the three sizes.
i32 SizeOfDraw(i32 percent) {
  if (percent < 30) return 0;
  if (percent < 90) return 1;
  return 2;
}

// A point within the object's size around it, at its height.
void SpawnBurst(Ptr<ObjectRecord> object) {
  const i32 step = RandomNext() % kSineSteps;
  Local<Vec4> point;
  point->y = 0.0f;
  const i32 across = RandomNext();
  point->x = SineTable[step] * ((ToFloat(across & 0xFFFF) * kSixteenBitScale) * object->radius);
  const i32 along = RandomNext();
  point->z = SineTable[step + kCosineOffset] *
             ((ToFloat(along & 0xFFFF) * kSixteenBitScale) * object->radius);
  VectorAdd(point, point, object->position);
  SpawnEffect(kBurstEffect, 0, 0, nullptr, point, object->angles, nullptr, nullptr, 0);
}

}  // namespace

void PrepareDeferredEntry::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  Local<F32[3]> factors;
  for (i32 i = 0; i < 3; ++i) factors[i] = EntrySizeFactors[i];
  const i32 draw = RandomNext();
  const F32 factor = factors[SizeOfDraw(draw % 100)];
  {
    // One VU0 multiply of x, y and z by the factor in vf31.x; w stays the scale's.
    using namespace vu0;
    Load(vf16, object->scale);
    MoveIn(vf31, factor);
    vf16.xyz = vf16 * vf31.x;
    Store(object->scale, vf16);
  }
  const F32 height = object->height * object->scale->y;
  const F32 width = object->radius * object->scale->x;
  entity->animation_routine = nullptr;
  object->height = height;
  object->radius = width;
  object->flags = object->flags | kParkedFlags;
  object->unk8E = object->unk8E | kParkedSides;
  object->position->y = entity->level_height;
  entity->velocity->y = 0.0f;
  entity->flag_bits = entity->flag_bits | kParked;
  SetObjectState(entity, EntityState(WaitEntryClearance.pc));
}

// Waits without limit for the trigger and for a space that nothing else takes up.
void WaitEntryClearance::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  if (static_cast<i8>(entity->script_byte.Load()) != kTriggered) return;
  const F32 width = object->radius + object->radius;
  const F32 height = object->height + object->height;
  if (CountObjectsInCylinder(object->position, object, width, height) != 0) return;
  object->flags = object->flags & ~kNotClear;
  SetObjectState(entity, EntityState(StepEntryLaunch.pc));
}

// Bursts come in eight-frame runs of the first hundred frames; at the ninetieth the object comes
// to life and is pushed up, and once it falls again the ordinary driver takes over.
void StepEntryLaunch::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  const Ptr<SpawnParameters> spawn = object->spawn_parameters;
  if (entity->state_timer < kBurstFrames &&
      (static_cast<u16>(entity->state_timer.Load()) & kBurstFrameBit) != 0) {
    SpawnBurst(object);
  }
  if (entity->state_timer == kLaunchFrame) {
    object->unk8E = object->unk8E & ~kParkedSides;
    object->flags = object->flags & ~kNotActive;
    entity->animation_routine = kAnimateAllParts;
    entity->flag_bits = entity->flag_bits & ~kParked;
    entity->velocity->y = spawn->launch_speed * -0.5f;
    PlayAnimation(object, kLaunchAnimation, 0, 0);
    PlaySoundSpec(Ptr<u16>(&spawn->opening_sound).As<SoundSpec>(), object->position, 0, 1.0f);
  }
  if (entity->velocity->y > 0.0f) {
    entity->attack_routine = kDecideFromSpawnActions;
    entity->drive_routine = EntityRoutine(UpdateWalkingMachine.pc);
    entity->finaliser = kEndObjectAttachedEffects;
    SetObjectState(entity, EntityState(StepEntityEngageState.pc));
  }
}

// Outside when beyond the radius across, or beyond the half height either way.
i32 IsOutsideCylinder::Body(Ptr<Vec4> point, Ptr<Vec4> centre, F32 radius, F32 half_height) {
  const F32 dz = point->z - centre->z;
  const F32 dx = point->x - centre->x;
  const F32 dy = point->y - centre->y;
  const F32 across = dz * dz + dx * dx;
  const F32 reach = radius * radius;
  if (across > reach) return 1;
  const F32 half = half_height < 0.0f ? -half_height : half_height;
  if (dy > half) return 1;
  return dy < -half ? 1 : 0;
}

}  // namespace lifted

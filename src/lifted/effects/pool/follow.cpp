// The object follower: an effect that rides on a game object for its spawn's count of frames,
// emits a child effect and effect 22 every 15 frames with a sound every 60, and ends with a burst
// of child effect, tasks, effects, sound and area effect on its last frame.
#include "lifted/effects/areas/routines.h"
#include "lifted/effects/pool/records.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/pool/tasks.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/object.h"
#include "lifted/records/tables.h"
#include "lifted/system/sound/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr i32 kFollowWords = 0x20;
constexpr i32 kEmitEvery = 15, kSoundEvery = 60, kFinalTasks = 4;
constexpr i32 kMarkerEffect = 22, kEmitMarker = 6, kFinalMarker = 12, kFinalCount = 10;
constexpr i32 kEmitSound = 16, kEmitSoundWord = 0x3C0050, kFinalSound = 35,
              kFinalSoundWord = 0x3C007F;
constexpr F32 kSoundDistance = 500.0f;
constexpr i32 kEffectAreaOwner = 3, kPlainAreaEffect = 0, kFinalAreaFrames = 64;
constexpr F32 kAreaStrength = 20.0f, kAreaRed = 128.0f, kAreaGreen = 96.0f, kAreaBlue = 48.0f;
constexpr F32 kEmitFactor = 1.0f, kFinalFactor = -2.0f, kPointShrink = 0.75f;
constexpr i32 kStepMask = 0xFFF, kQuarterTurnSteps = 1024;
constexpr u32 kBurstTemplate = 65;
constexpr u8 kBurstMode = 2, kBurstType = 38;
constexpr u32 kMarkerFill = 2;

// The record's +0x80..+0xFF as a child or a task takes it.
struct FollowBlock : Record {
  SIZE(0x80);
  FIELD(0x00, position, Vec4);
  FIELD(0x10, rotation, Vec4);
  FIELD(0x20, scale, Vec4);
  FIELD(0x30, colour, Vec4);
  FIELD(0x40, words, i32[4]);
  FIELD(0x60, first_float, F32);
  FIELD(0x64, second_float, F32);
  FIELD(0x68, third_word, u32);
};

// The burst's constants, of the game's data.
struct FollowBurstConstants : Record {
  SIZE(0x24);
  FIELD(0x00, upper, F32);
  FIELD(0x04, lower, F32);
  FIELD(0x08, below_step, F32);
  FIELD(0x0C, size_base, F32);
  FIELD(0x10, x_span, F32);
  FIELD(0x14, y_span, F32);  // also taken off an x above the upper bound
  FIELD(0x18, y_step, F32);
  FIELD(0x1C, float_span, F32);
  FIELD(0x20, float_base, F32);
};

// Once only, and strictly.
F32 WrapOnce(F32 value, F32 upper, F32 above_step, F32 lower, F32 below_step) {
  if (value > upper) return value - above_step;
  if (value < lower) return value - below_step;
  return value;
}

}  // namespace

GLOBAL(0x4D85C4, FollowBurst, FollowBurstConstants);

// The spawn's block names the object and the count of frames; its next words come along.
void FollowObjectEffectStart::Body(Ptr<EffectRecord> effect) {
  const Ptr<EffectSpawnBlock> block(effect->spawn_word);
  MoveBlock(&effect->words, &block->first_word, kFollowWords);
  effect->first_routine = Fn<void(Ptr<EffectRecord>)>(FollowObjectEffectUpdate.pc);
  const i32 frames = static_cast<i32>(effect->words[1].Load());
  effect->second_routine = nullptr;
  effect->lifetime = frames;
}

// The object is taken as it is: nothing checks that it is still the one the effect was given.
void FollowObjectEffectUpdate::Body(Ptr<EffectRecord> effect) {
  const Ptr<ObjectRecord> object = effect->followed;
  VectorCopy(&effect->position, &object->position);
  VectorCopy(&effect->angles, &object->angles);
  const i32 left = effect->lifetime;
  if (left == 1) {
    SpawnFollowedObjectChild(effect, kFinalFactor);
    SpawnFollowedObjectTasks(effect, kFinalTasks);
    SpawnEffectId22At(&effect->position, kFinalMarker);
    SpawnEffectId296At(&effect->position, 0, 0, kFinalCount);
    PlaySoundEffectAt(kFinalSound, kFinalSoundWord, &effect->position, kSoundDistance);
    StartAreaEffect(kEffectAreaOwner, kPlainAreaEffect, &effect->position, kFinalAreaFrames,
                    effect->scale->x * kAreaStrength, kAreaRed, kAreaGreen, kAreaBlue);
    return;
  }
  if (left % kEmitEvery == 0) {
    SpawnFollowedObjectChild(effect, kEmitFactor);
    SpawnEffectId22At(&effect->position, kEmitMarker);
  }
  if (effect->lifetime % kSoundEvery == 0) {
    PlaySoundEffectAt(kEmitSound, kEmitSoundWord, &effect->position, kSoundDistance);
  }
}

// A positive factor puts the child at a random point in the object, any other at its centre at
// the factor's size negated.
void SpawnFollowedObjectChild::Body(Ptr<EffectRecord> effect, F32 factor) {
  Local<FollowBlock> block;
  MoveBlock(block, &effect->position, SizeOf<FollowBlock>());
  const Ptr<ObjectRecord> object = effect->followed;
  const Ptr<EffectDefinition> definition = effect->Definition();
  if (!object) return;
  F32 size;
  if (factor > 0.0f) {
    RandomPointInFollowedObject(effect, &block->position);
    size = factor;
  } else {
    GetObjectCenter(&block->position, object);
    size = -factor;
  }
  VectorScale(&block->scale, &block->scale, size);
  const i16 child = static_cast<i16>(definition->unk06.Load());
  if (child != 0) {
    SpawnEffect(child, 0, 0, nullptr, &block->position, &block->rotation, &block->scale, nullptr,
                0);
  }
}

// Four draws: the direction, the two radial fractions of x and z, and the depth below the
// object's position. The point's w is left as it was.
void RandomPointInFollowedObject::Body(Ptr<EffectRecord> effect, Ptr<Vec4> point) {
  const i32 k = RandomNext() & kStepMask;
  const Ptr<ObjectRecord> object = effect->followed;
  const F32 u2 = RandomFraction();
  point->x = SineTable[k] * (u2 * object->radius);
  const F32 u3 = RandomFraction();
  point->y = -object->height * u3;
  const F32 u4 = RandomFraction();
  point->z = SineTable[k + kQuarterTurnSteps] * (u4 * object->radius);
  VectorScale(point, point, kPointShrink);
  VectorAdd(point, point, &object->position);
}

// The word goes to the spawn block of effect 22, which is otherwise the fill pattern.
void SpawnEffectId22At::Body(Ptr<Vec4> position, i32 word) {
  Local<EffectSpawnBlock> block;
  FillBlocks64(block, kMarkerFill);
  block->first_word = static_cast<u32>(word);
  SpawnEffect(kMarkerEffect, 0, 0, nullptr, position, nullptr, nullptr, nullptr,
              static_cast<i32>(block.address));
}

// Eight draws a task: four for the point, then the size, the two turns and the float.
void SpawnFollowedObjectTasks::Body(Ptr<EffectRecord> effect, i32 count) {
  if (count < 1) return;
  const Ptr<FollowBurstConstants> c = &FollowBurst;
  const F32 upper = c->upper, lower = c->lower, below_step = c->below_step;
  const F32 size_base = c->size_base;
  Local<FollowBlock> block;
  for (i32 i = 0; i < count; ++i) {
    if (i != 0) LoopHead();
    MoveBlock(block, &effect->position, SizeOf<FollowBlock>());
    FillSharedTaskSpec(kBurstTemplate, kBurstMode, kBurstType);
    RandomPointInFollowedObject(effect, &block->position);
    F32 size = size_base * RandomFraction();
    size = size_base + size;
    size = size * 10.0f;
    VectorScale(&block->scale, &block->scale, size);
    block->rotation->x = c->x_span * RandomFraction();
    const F32 u3 = RandomFraction();
    block->rotation->z = 0.0f;
    block->rotation->w = 1.0f;
    block->rotation->y = upper - u3 * c->y_span;
    block->rotation->x = WrapOnce(block->rotation->x, upper, c->y_span, lower, below_step);
    block->rotation->y = WrapOnce(block->rotation->y, upper, c->y_step, lower, below_step);
    block->colour->y = 64.0f;
    block->colour->z = 16.0f;
    block->words[0] = kMarkerEffect;
    block->colour->x = 128.0f;
    block->colour->w = 128.0f;
    block->words[1] = 1;
    block->words[2] = 0;
    block->words[3] = 1;
    const F32 u4 = RandomFraction();
    block->third_word = 0;
    block->second_float = block->colour->w / ToFloat(block->words[0]);
    block->first_float = c->float_base + c->float_span * u4;
    SpawnTaskFromSpec(&SharedTaskSpec, block, nullptr);
  }
}

}  // namespace lifted

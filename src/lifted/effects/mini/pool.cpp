// The pool of small effects: taking a free record, running each record's routine in every frame,
// and the routines of the two kinds of rising effect that run in it.
#include "lifted/effects/mini/routines.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

// The first free record in [first, end), or -1.
i32 FindFreeMiniEffect(i32 first, i32 end) {
  for (i32 i = first; i < end; ++i) {
    LoopHead();
    if (MiniEffectPool[i]->in_use == 0) return i;
  }
  return -1;
}

}  // namespace

void SetMiniEffectBytes::Body(i32 first, i32 second) {
  MiniEffectOptions[0] = static_cast<u8>(first);
  MiniEffectOptions[1] = static_cast<u8>(second);
}

// The live count is left as it is.
void InitMiniEffects::Body() {
  ClearWords(MiniEffectPool, kMiniEffectRecords * SizeOf<MiniEffectRecord>() / 4);
  ClearWords(MiniEffectOptions, 0x20);
  MiniEffectCursor = 0;
}

// The search starts after the record taken last and wraps once to the start of the pool. A full
// pool takes nothing and changes nothing.
i32 SpawnMiniEffect::Body(Ptr<Vec4> position, i32 parameter_a, i32 parameter_b, i32 kind) {
  const i32 cursor = MiniEffectCursor;
  const i32 type = static_cast<i8>(kind);
  i32 index = FindFreeMiniEffect(cursor, kMiniEffectRecords);
  if (index < 0) {
    if (cursor <= 0) return 0;
    index = FindFreeMiniEffect(0, cursor);
    if (index < 0) return 0;
  }
  MiniEffectCursor = index + 1;
  const Ptr<MiniEffectRecord> effect = &MiniEffectPool[index];
  VectorCopy(effect->position, position);
  effect->in_use = static_cast<i16>(index + 1);
  effect->parameter_a = parameter_a;
  effect->parameter_b = parameter_b;
  effect->update = MiniEffectUpdateRoutines[type];
  MiniEffectInitRoutines[type](effect);
  return 1;
}

// A record without an update routine stays in use and is not counted.
void UpdateMiniEffects::Body() {
  LiveMiniEffects = 0;
  for (i32 k = 0; k < kMiniEffectRecords; ++k) {
    LoopHead();
    const Ptr<MiniEffectRecord> effect = &MiniEffectPool[k];
    if (effect->in_use == 0) continue;
    const MiniEffectRoutine update = effect->update;
    if (!update) continue;
    update(effect);
    if (effect->in_use != 0) LiveMiniEffects = LiveMiniEffects + 1;
  }
}

namespace {

constexpr i16 kShortFrames = 12;
constexpr i16 kLongFrames = 64;
constexpr u8 kShortVariant = 0;
constexpr u8 kLongVariant = 1;
constexpr F32 kSideStep = 4.0f;
constexpr F32 kShortRise = 64.0f;
constexpr F32 kShortTailRise = 72.0f;
constexpr F32 kLongTailReach = 32.0f;

// Read back after the store, so a counter already at 0 frees the record too.
void FreeWhenDone(Ptr<MiniEffectRecord> effect) {
  if (effect->frames_left <= 0) effect->in_use = 0;
}

}  // namespace

void InitShortMiniEffect::Body(Ptr<MiniEffectRecord> effect) {
  effect->variant = kShortVariant;
  effect->frames_left = kShortFrames;
}

void UpdateShortMiniEffect::Body(Ptr<MiniEffectRecord> effect) {
  const F32 x = effect->position->x;
  const F32 y = effect->position->y;
  const F32 z = effect->position->z;
  const i16 left = effect->frames_left;
  effect->position->y = y + kShortRise;
  effect->position->x = x + kSideStep;
  effect->frames_left = static_cast<i16>(left - 1);
  effect->position->z = z + kSideStep;
  VectorCopy(effect->tail, effect->position);
  const F32 tail_x = effect->tail->x + kSideStep;
  const F32 tail_z = effect->tail->z + kSideStep;
  const F32 tail_y = effect->tail->y + kShortTailRise;
  effect->tail->x = tail_x;
  effect->tail->z = tail_z;
  effect->tail->y = tail_y;
  FreeWhenDone(effect);
}

void InitLongMiniEffect::Body(Ptr<MiniEffectRecord> effect) {
  effect->frames_left = kLongFrames;
  effect->variant = kLongVariant;
}

void UpdateLongMiniEffect::Body(Ptr<MiniEffectRecord> effect) {
  const F32 x = effect->position->x;
  const F32 y = effect->position->y;
  const F32 z = effect->position->z;
  const i16 left = effect->frames_left;
  effect->position->y = y + kSideStep;
  effect->frames_left = static_cast<i16>(left - 1);
  effect->position->x = x + kSideStep;
  effect->position->z = z + kSideStep;
  VectorCopy(effect->tail, effect->position);
  effect->tail->y = effect->tail->y + kSideStep;
  effect->tail->x = effect->position->x + kLongTailReach;
  effect->tail->z = effect->position->z + kLongTailReach;
  FreeWhenDone(effect);
}

}  // namespace lifted

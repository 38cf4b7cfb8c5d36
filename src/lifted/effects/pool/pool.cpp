// The pool of 512 effect records: clearing, taking and freeing a record, and the update that
// counts each effect's life down and runs its two routines.
#include "lifted/effects/pool/records.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {

namespace {

constexpr u32 kPoolWords = kEffectTags * 256 / 4;
constexpr u32 kRecordBlocks = 256 / 64;
constexpr i16 kNoSoundSlot = -1;

}  // namespace

void ClearEffectPool::Body() {
  ClearWords(EffectPool, kPoolWords);
  EffectAllocCursor = 0;
}

i32 IsEffectRecordFree::Body(Ptr<EffectRecord> effect) { return effect->tag == 0 ? 1 : 0; }

// The cursor moves on by one after every search, also after one that found nothing; the tag is
// the moved cursor before it wraps, so the found index plus one.
Ptr<EffectRecord> ClaimEffectRecord::Body(Ptr<i16> number) {
  const Ptr<EffectRecord> effect =
      FindFreeSlot(&EffectAllocCursor, EffectPool, SizeOf<EffectRecord>(), kEffectTags,
                   Fn<i32(Ptr<void>)>(IsEffectRecordFree.pc))
          .As<EffectRecord>();
  const i32 tag = EffectAllocCursor + 1;
  EffectAllocCursor = tag;
  if (tag >= kEffectTags) EffectAllocCursor = 0;
  if (!effect) return nullptr;
  *number = static_cast<i16>(tag);
  FillBlocks64(effect, kRecordBlocks);
  effect->sound_slot = kNoSoundSlot;
  return effect;
}

// Until the tag is stored the record still reads as free.
Ptr<EffectRecord> AllocEffectRecord::Body() {
  Local<i16> number;
  const Ptr<EffectRecord> effect = ClaimEffectRecord(number);
  if (effect) effect->tag = *number;
  return effect;
}

void FreeEffectRecord::Body(Ptr<EffectRecord> effect) {
  const i16 slot = effect->sound_slot;
  if (slot >= 0) StopSoundSlot(slot, 0);
  effect->tag = 0;
}

// A lifetime of N at an update runs the routines on N - 1 updates and frees the record on the
// Nth. A routine reads its record's second slot only after the first has run, and a record whose
// routines were reached counts as live whatever they did to it.
void UpdateEffects::Body() {
  LiveEffectCount = 0;
  for (i32 i = 0; i < kEffectTags; ++i) {
    const Ptr<EffectRecord> effect = &EffectPool[i];
    if (effect->tag == 0) continue;
    const i32 lifetime = effect->lifetime;
    if (lifetime <= 0) {
      effect->tag = 0;
      continue;
    }
    effect->lifetime = lifetime - 1;
    if (lifetime == 1) {
      effect->tag = 0;
      continue;
    }
    const Fn<void(Ptr<EffectRecord>)> first = effect->first_routine;
    if (first) first(effect);
    const Fn<void(Ptr<EffectRecord>)> second = effect->second_routine;
    if (second) second(effect);
    LiveEffectCount += 1;
  }
}

// The search walks from the cursor to the end, then the whole ring again from its start.
Ptr<void> FindFreeSlot::Body(Ptr<i32> cursor, Ptr<void> base, u32 size, i32 count,
                             Fn<i32(Ptr<void>)> accept) {
  const i32 start = *cursor;
  for (i32 i = start; i < count; ++i) {
    if (i != start) LoopHead();
    const Ptr<void> record(base.address + static_cast<u32>(i) * size);
    if (accept(record) != 0) {
      *cursor = i;
      return record;
    }
  }
  for (i32 i = 0; i < count; ++i) {
    if (i != 0) LoopHead();
    const Ptr<void> record(base.address + static_cast<u32>(i) * size);
    if (accept(record) != 0) {
      *cursor = i;
      return record;
    }
  }
  return nullptr;
}

}  // namespace lifted

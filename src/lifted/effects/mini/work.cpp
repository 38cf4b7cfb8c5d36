// Routines that the missions' tables reach: marking objects of pool 1, sharing HP between objects
// of one kind, picking objects far from player 0, and clearing the effect routines' work area.
#include "lifted/effects/mini/routines.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/mission/runtime/routines.h"
#include "lifted/records/entity.h"
#include "lifted/records/machine.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"

namespace lifted {

namespace {

constexpr u16 kMarkedFinished =
    ObjectRecord::kNotDrawn | ObjectRecord::kSwitchedOff | ObjectRecord::kFinished;

struct IndexRange {
  i32 first;
  i32 last;
};
constexpr IndexRange kMarkedRanges[] = {{0, 162}, {182, 357}, {368, 412}, {422, 426}};
constexpr i32 kMarkedSingles[] = {465, 466};

void SetFlags(Ptr<ObjectRecord> object, u16 bits) {
  const u16 flags = object->flags;
  object->flags = static_cast<u16>(flags | bits);
}

void MarkFinished(Ptr<ObjectRecord> object) { SetFlags(object, kMarkedFinished); }

constexpr i32 kNoSharedHp = -1;
constexpr i32 kHeldSoundNone = 999;
constexpr i32 kListLength = 7;
constexpr u16 kHidden = ObjectRecord::kNotDrawn | ObjectRecord::kSwitchedOff;

// Record numbers of pool 1, from the game's data; none is checked against the pool.
GLOBAL(0x4D9578, HiddenObjectsA, i8[kListLength]);
GLOBAL(0x4D9588, HiddenObjectsB, i8[kListLength]);
GLOBAL(0x4D9590, HiddenObjectsC, i8[kListLength]);
GLOBAL(0x4D9598, UndrawnObjects, i8[2]);

// The records of one kind share the first HP that is not -1.
void ShareHp(Ptr<ObjectRecord> object, i32& shared) {
  if (shared == kNoSharedHp) {
    shared = object->hit_points;
  } else {
    object->hit_points = shared;
  }
}

}  // namespace

void SyncObjectHp::Body() {
  const Ptr<ObjectRecord> pool = ObjectPools[1];
  const u16 count = WorkPool.Load()->mission.Load()->object_counts[1];
  if (count == 0) return;
  i32 shared4 = kNoSharedHp;
  i32 shared2 = kNoSharedHp;
  for (i32 i = 0; i < count; ++i) {
    LoopHead();
    const Ptr<ObjectRecord> object = pool + i;
    if (object->flags & ObjectRecord::kFinished) continue;
    const i32 kind = object->info.Load()->id;
    if (kind == 4) {
      ShareHp(object, shared4);
    } else if (kind == 2) {
      ShareHp(object, shared2);
    }
  }
}

// A record named more than once ends with the union of its bits.
void MarkListedObjects::Body() {
  const Ptr<ObjectRecord> pool = ObjectPools[1];
  const u16 flags = pool->flags;
  MissionSounds->held_slot = kHeldSoundNone;
  pool->flags = static_cast<u16>(flags | kMarkedFinished);
  SetFlags(pool + UndrawnObjects[0], ObjectRecord::kNotDrawn);
  SetFlags(pool + UndrawnObjects[1], ObjectRecord::kNotDrawn);
  for (i32 i = 0; i < kListLength; ++i) {
    LoopHead();
    const i8 a = HiddenObjectsA[i];
    const i8 b = HiddenObjectsB[i];
    const i8 c = HiddenObjectsC[i];
    SetFlags(pool + a, kHidden);
    SetFlags(pool + b, kHidden);
    SetFlags(pool + c, kHidden);
  }
}

namespace {

constexpr i32 kPairedObjects = 35;
constexpr i32 kPartnerOffset = 94;

}  // namespace

// Object k of pool 1 passes a finished state to object k + 94; the pool is taken to hold 129.
void PropagateObjectFlags::Body() {
  const Ptr<ObjectRecord> pool = ObjectPools[1];
  for (i32 k = 0; k < kPairedObjects; ++k) {
    LoopHead();
    if (pool[k]->flags & ObjectRecord::kFinished) MarkFinished(pool + (k + kPartnerOffset));
  }
}

// Pool 1 is taken to hold at least 467 records; its count is not read.
void MarkObjectRanges::Body() {
  const Ptr<ObjectRecord> pool = ObjectPools[1];
  for (const IndexRange& range : kMarkedRanges) {
    for (i32 i = range.first; i <= range.last; ++i) {
      LoopHead();
      MarkFinished(pool + i);
    }
  }
  for (const i32 i : kMarkedSingles) MarkFinished(pool + i);
}

// Highest byte first.
void ClearEffectScratchFirstHalf::Body() {
  for (i32 k = 31; k >= 0; --k) EffectScratch->bytes[k] = 0;
}

void ClearEffectScratchFirstHalfJump::Body() { ClearEffectScratchFirstHalf(); }

namespace {

constexpr i32 kFirstPairedMover = 6;
constexpr i32 kPairedMovers = 24;
constexpr u16 kMovedOut = 0x0008;  // of an entity's control word: one of the bits of a mover out

}  // namespace

void InitPairedMovers::Body() {
  ClearWords(EffectState, SizeOf<EffectStateBlock>() / 4);
  ClearWords(EffectScratch, SizeOf<EffectScratchBlock>() / 4);
  const Ptr<EntityRecord> entities = MissionEntities;
  PairedMoverEnable = 0;
  for (i32 i = 0; i < kPairedMovers; ++i) {
    LoopHead();
    const Ptr<EntityRecord> entity = entities + (kFirstPairedMover + i);
    const u16 word = entity->control_word;
    entity->control_word = static_cast<u16>(word & ~kMovedOut);
  }
}

void ResetEffectBlocks::Body() {
  ClearWords(EffectScratch, SizeOf<EffectScratchBlock>() / 4);
  ClearWords(EffectState, SizeOf<EffectStateBlock>() / 4);
  DistantPicks[1] = 0;
  DistantPicks[0] = 0;
}

namespace {

constexpr i32 kGroupSize = 6;
constexpr i32 kGroupFirst[2] = {15, 21};
constexpr F32 kCandidateDistance = 450.0f;
constexpr u32 kRandomScale = 65535;

// In the horizontal plane; player 0's position is read again for each object.
F32 DistanceFromPlayer0(Ptr<ObjectRecord> object) {
  const F32 dx = object->position->x - PlayerRecords[0]->position->x;
  const F32 dz = object->position->z - PlayerRecords[0]->position->z;
  return Sqrt(dx * dx + dz * dz);
}

// The farthest object of the group, unless the group picked it in its last six picks: then one
// drawn among those at least 450 away, other than the latest pick. With fewer than two of those
// the farthest stays, and nothing is drawn.
void PickFromGroup(i32 group, Ptr<i32> candidates) {
  const Ptr<ObjectRecord> pool = ObjectPools[2];
  const Ptr<F32> distances = EffectState->distances[group];
  const Ptr<i8> history = EffectScratch->pick_histories[group];
  const i32 first = kGroupFirst[group];
  F32 best = 0.0f;
  i32 pick = first;
  for (i32 j = first; j < first + kGroupSize; ++j) {
    LoopHead();
    const F32 d = DistanceFromPlayer0(pool + j);
    distances[j - first] = d;
    if (d > best) {
      best = d;
      pick = j;
    }
  }
  bool picked_before = false;
  for (i32 k = 0; k < kGroupSize && !picked_before; ++k) {
    LoopHead();
    picked_before = history[k] == pick;
  }
  if (picked_before) {
    ClearWords(candidates, kGroupSize);
    i32 count = 0;
    for (i32 j = first; j < first + kGroupSize; ++j) {
      LoopHead();
      if (distances[j - first] >= kCandidateDistance && j != history[kGroupSize - 1]) {
        candidates[count] = j;
        ++count;
      }
    }
    if (count >= 2) {
      const u32 r = static_cast<u32>(RandomNext()) & 0xFFFF;
      const u32 h = static_cast<u32>(count - 1) * r / kRandomScale;
      pick = candidates[count - 1 - static_cast<i32>(h)];
    }
  }
  for (i32 k = 0; k < kGroupSize - 1; ++k) history[k] = history[k + 1];
  history[kGroupSize - 1] = static_cast<i8>(pick);
  DistantPicks[group] = static_cast<u8>(pick);
}

}  // namespace

// Group A's distances are refreshed on every call, group B's only when it picks.
void PickDistantObjects::Body() {
  Local<i32[kGroupSize]> candidates;
  const Ptr<ObjectRecord> pool = ObjectPools[2];
  for (i32 j = kGroupFirst[0]; j < kGroupFirst[0] + kGroupSize; ++j) {
    LoopHead();
    EffectState->distances[0][j - kGroupFirst[0]] = DistanceFromPlayer0(pool + j);
  }
  for (i32 group = 0; group < 2; ++group) {
    if (DistantPicks[group] == 0) PickFromGroup(group, candidates);
  }
}

}  // namespace lifted

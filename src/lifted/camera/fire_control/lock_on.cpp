// A machine's lock-on block: freeing its entries, walking the entries that hold locks, and the
// lock-on routine of weapons that lock several targets, or one target several times.
#include "lifted/camera/fire_control/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/library/soft_float/routines.h"
#include "lifted/library/support/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/system/sound/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr i32 kEntries = LockOnBlock::kEntries;
// In bytes. PickBestEntry steps by it through both the candidate buffer and the block's entries,
// and TakeNewTarget copies this much from one to the other, so the two record types must keep the
// same size and matching fields.
constexpr u32 kEntryStride = 0x80;
constexpr u32 kCandidateMask = 0x2000;  // what the lock-on routines never collect
constexpr i32 kSoundVolume = 128;
constexpr i32 kBreakChance = 547;  // in 0x8000, per frame, of a lock on a breakable target
constexpr u16 kLocksMayBreak = 0x0800;
constexpr i8 kMachineObject = 4;
constexpr u16 kTargetedByLock = 0x0040;

using TargetEntry = Ptr<LockOnTargetEntry>;

// The lock sounds play for the viewed player only, unless two players share the screen.
bool SoundsAudible() {
  if (GameModeFlags->two_players != 0) return true;
  return CurrentMachine.Load()->player == GameModeFlags->view;
}

enum LockSound { kProgressSound, kLockedSound, kLockedFullSound };

enum SingleLockSound { kSearchSound, kSingleLockSound };

void PlaySingleLockSound(Ptr<FcsData> fcs, SingleLockSound which) {
  // The row is read as plain words here, so the values of SingleLockSound are indices into it and
  // their order matters.
  const Ptr<i32> row = (&LockOnSoundTable[fcs->sound_row]).As<i32>();
  PlaySoundEffect(row[which], kSoundVolume);
}

void PlayLockSound(Ptr<FcsData> fcs, LockSound which) {
  const Ptr<LockSoundRow> row = &LockOnSoundTable[fcs->sound_row];
  const i32 sound = which == kProgressSound ? row->progress
                    : which == kLockedSound ? row->locked
                                            : row->locked_full;
  PlaySoundEffect(sound, kSoundVolume);
}

// Marks the machine whose object a lock is on.
void MarkTargetedMachine(u32 reference) {
  const Ptr<ObjectRecord> object(reference);
  // Only a machine's object is taken to carry a player number that indexes PlayerRecords; locks on
  // other kinds of object mark nothing.
  if (object->kind != kMachineObject) return;
  PlayerRecords[object->player]->status |= kTargetedByLock;
}

// The buffer must hold at least one candidate: both callers leave before this call when the count
// is below 1, and use the result without a null test.
Ptr<void> PickBestLockCandidate(i32 count, u32 score, u32 preferred) {
  return PickBestEntry(TargetCandidateBuffer, count, kEntryStride,
                       EntryComparator(CompareTargetScores.pc), score, preferred);
}

// Steps of UpdateSingleTargetLock, in its order.

void TakeNewTarget(TargetEntry e, Ptr<TargetCandidateEntry> k) {
  // The whole candidate becomes the entry, 0x80 / 16 = 8 quads. What follows resets the fields
  // that describe a held target, so it has to come after the copy.
  MoveQuads(e, k, kEntryStride / 16);
  // There is no earlier position of this target to measure movement from yet.
  MemoryFill(e->displacement, 0, 16);
  MemoryFill(e->lead_point, 0, 16);
  e->screen_x = LockOnTargetEntry::kNotPlaced;
  e->screen_y = LockOnTargetEntry::kNotPlaced;
  e->flags &= ~TargetCandidateEntry::kLocked;
  e->cone_frames = 0;
  e->lock_progress = 0;
  e->held_frames = 0;
}

void RefreshHeldTarget(TargetEntry e, Ptr<TargetCandidateEntry> k) {
  // The movement since the last frame, taken before e->point is overwritten below: x going from
  // 100 to 103 gives 3. It is stored in the candidate, where LeadTarget reads it.
  k->displacement->x = k->point->x - e->point->x;
  k->displacement->y = k->point->y - e->point->y;
  k->displacement->z = k->point->z - e->point->z;
  MoveQuad(e->point, k->point);
  // The lead point falls back to the target's own position; LeadTarget replaces it only while the
  // target is in the cone.
  MoveQuad(e->lead_point, k->point);
  MoveQuad(e->offsets, k->offsets);
  e->distance = k->distance;
  // This replaces every bit, including the lock flag set last frame, so the caller saves the old
  // flags first and sets the lock again when it still applies.
  e->flags = k->flags;
  if (e->held_frames < 0x4000) e->held_frames += 1;
}

bool InLockCone(TargetEntry e, Ptr<FcsData> fcs) {
  // The limits count as inside: with a limit of 0.5, offsets from -0.5 to 0.5 pass.
  if (!(e->pitch_offset <= fcs->acquisition_pitch)) return false;
  if (!(-fcs->acquisition_pitch <= e->pitch_offset)) return false;
  if (!(e->yaw_offset <= fcs->acquisition_yaw)) return false;
  return -fcs->acquisition_yaw <= e->yaw_offset;
}

// Iterates where a shot meets the target moving as it moved since the last frame. The game
// divides by the weapon's frames per iteration, which traps for 0, and counts a negative number
// of iterations down through 2^32: both give no iteration here.
void LeadTarget(TargetEntry e, Ptr<TargetCandidateEntry> k, Ptr<Vec4> origin, Ptr<F32> aim,
                Ptr<WeaponItem> weapon) {
  const i32 divisor = weapon->fcs->sight_speed;
  const i32 q = divisor == 0 ? 0 : e->cone_frames / divisor;
  const i32 most = weapon->lead_iterations;
  // The lead gets more exact the longer the target stays in the cone, up to the weapon's limit: 25
  // frames with a divisor of 10 and a limit of 4 give 2 iterations.
  const i32 n = most < q ? most : q;
  const F32 speed =
      DoubleToFloat(DoubleMultiply(FloatToDouble(weapon->shot_speed), ShotSpeedScale));
  Local<Vec4[2]> work;
  const Ptr<Vec4> lead = work, offset = work + 1;
  VectorCopy(lead, e->point);
  for (i32 i = 0;; ++i) {
    LoopHead();
    // Computed before the exit test, so that offset belongs to the final lead point even when n is
    // 0.
    VectorSubtract(offset, lead, origin);
    if (i >= n) break;
    const F32 distance =
        Sqrt((offset->x * offset->x + offset->y * offset->y) + offset->z * offset->z);
    const F32 t = distance / speed;
    // Each pass starts again from the target's present position, so only the flight time carries
    // over from the pass before. The displacement is per frame, which makes t a number of frames.
    lead->x = e->point->x + k->displacement->x * t;
    lead->y = e->point->y + k->displacement->y * t;
    lead->z = e->point->z + k->displacement->z * t;
  }
  VectorCopy(e->lead_point, lead);
  // First the absolute angles from the origin to the lead point; the next two lines make them
  // relative to the aim.
  VectorToRotation(e->offsets, offset);
  e->pitch_offset = WrapAngleFcs(e->pitch_offset, aim[0]);
  e->yaw_offset = WrapAngleFcs(e->yaw_offset, aim[1]);
}

// Steps of UpdateMultiTargetLock, in its order.

// Also DropTargetsOutsideCone, whose limits record has the FcsData's layout.
void DropTargetsOutsideRetention(Ptr<LockOnBlock> block, Ptr<FcsData> limits) {
  for (i32 i = 0; i < kEntries; ++i) {
    const TargetEntry e = &block->entries[i];
    if (e->reference == 0) continue;
    const F32 p = limits->pitch_limit;
    const F32 y = limits->yaw_limit;
    // A target exactly on a limit stays. In UpdateMultiTargetLock this runs before RefreshTargets,
    // so it judges the offsets stored on the previous frame.
    if (e->pitch_offset < -p || p < e->pitch_offset || e->yaw_offset < -y || y < e->yaw_offset) {
      e->reference = 0;
      e->lock_count = 0;
    }
  }
}

// Also UpdateLockOnTargetsFromCandidates.
void RefreshTargets(Ptr<LockOnBlock> block) {
  for (i32 i = 0; i < kEntries; ++i) {
    const TargetEntry e = &block->entries[i];
    const u32 reference = e->reference;
    if (reference == 0) continue;
    const Ptr<TargetCandidateEntry> c = FindCandidateByReference(reference);
    if (c == nullptr) {
      // A reference of 0 marks the entry free. Its lock count may stay behind, which is why the
      // searches for locked entries test both fields; AddNewTargets clears the count on reuse.
      e->reference = 0;
      e->lockable_frames = 0;
      continue;
    }
    e->distance = c->distance;
    VectorCopy(e->point, c->point);
    VectorCopy(e->offsets, c->offsets);
    // The two low bits follow the candidate and the others stay with the entry: 0x9 with a
    // candidate's 0x2 gives 0xA.
    const u16 flags = (e->flags & ~3) | (c->flags & 3);
    e->flags = flags;
    if ((flags & TargetCandidateEntry::kInLimits) != 0) {
      // Counts frames within the limits without a break, since one frame outside sets it back to
      // 0.
      e->lockable_frames += 1;
    } else {
      e->lockable_frames = 0;
    }
    c->reference = 0;  // used up: step AddNewTargets does not add it again
  }
}

TargetEntry FirstFreeEntry(Ptr<LockOnBlock> block) {
  for (i32 i = 0; i < kEntries; ++i) {
    if (block->entries[i]->reference == 0) return &block->entries[i];
  }
  return nullptr;
}

void AddNewTargets(Ptr<LockOnBlock> block, i32 n) {
  for (i32 k = 0; k < n; ++k) {
    const Ptr<TargetCandidateEntry> c = &TargetCandidateBuffer[k];
    const u32 reference = c->reference;
    // A reference of 0 here is a candidate that RefreshTargets has matched to an entry already;
    // adding it again would hold one target twice.
    if (reference == 0 || (c->flags & TargetCandidateEntry::kInLimits) == 0) continue;
    const TargetEntry e = FirstFreeEntry(block);
    // With all entries taken, the remaining candidates are passed over and no held target is
    // displaced.
    if (e == nullptr) continue;
    e->lock_count = 0;
    e->cone_frames = 0;
    e->lock_progress = 0;
    e->held_frames = 0;
    e->reference = reference;
    e->distance = c->distance;
    e->flags = c->flags;
    VectorCopy(e->point, c->point);
    VectorCopy(e->offsets, c->offsets);
    e->screen_x = LockOnTargetEntry::kNotPlaced;
    e->screen_y = LockOnTargetEntry::kNotPlaced;
  }
}

// The game visits as many entries as locks are held, which for more than twelve locks runs past
// the block and marks machines named by whatever lies there; the walk stops at the twelfth entry.
void MarkLockedMachines(Ptr<LockOnBlock> block) {
  for (i32 i = 0; i < block->lock_total && i < kEntries; ++i) {
    const u32 reference = block->entries[i]->reference;
    if (reference != 0) MarkTargetedMachine(reference);
  }
}

// Turns the sight toward the best entry; true when it then lies within the lock window.
bool SteerSight(Ptr<LockOnBlock> block, Ptr<FcsData> fcs, TargetEntry best) {
  // The last factor is 1/256, so a sight_speed of 256 turns by exactly LockSightSpeedScale per
  // call.
  const F32 step = ToFloat(fcs->sight_speed) * LockSightSpeedScale * 0.00390625f;
  block->state |= LockOnBlock::kSightTracking;
  block->sight_pitch = TurnAngleToward(block->sight_pitch, best->pitch_offset, step);
  const F32 yaw = TurnAngleToward(block->sight_yaw, best->yaw_offset, step);
  block->sight_yaw = yaw;
  // Brings a yaw that has reached the limit back by one LockSightYawStep, before the differences
  // below are taken from it.
  if (yaw >= LockSightYawLimit) block->sight_yaw = yaw - LockSightYawStep;
  const F32 dp = WrapAngleFcs(block->sight_pitch, best->pitch_offset);
  const F32 dy = WrapAngleFcs(block->sight_yaw, best->yaw_offset);
  // The window may differ on its two sides, so the sign of the difference picks the bound. A
  // difference equal to the bound is outside.
  if (dp >= 0.0f ? !(dp < LockWindowPitchAbove) : !(-dp < LockWindowPitchBelow)) return false;
  if (dy >= 0.0f ? !(dy < LockWindowYawAbove) : !(-dy < LockWindowYawBelow)) return false;
  return true;
}

void HoldSightOnTarget(Ptr<LockOnBlock> block, Ptr<FcsData> fcs, TargetEntry best, Ptr<F32> aim) {
  const i16 k = best->lock_progress;
  // Progress must exceed lock_time: with a lock_time of 10, eleven calls raise it from 0 to 11 and
  // the twelfth makes the lock.
  if (fcs->lock_time < k) {
    best->lock_progress = 0;
    best->flags |= TargetCandidateEntry::kLocked;
    best->lock_count += 1;
    block->state &= ~LockOnBlock::kSightTracking;
    // lock_total was tallied before this lock, hence the extra 1: a capacity of 6 with 2 locks
    // held leaves 3.
    const u16 left = static_cast<u16>(fcs->lock_capacity - block->lock_total - 1);
    block->locks_left = left;
    if (SoundsAudible()) PlayLockSound(fcs, left != 0 ? kLockedSound : kLockedFullSound);
    // The sight goes back to the aim, so the next lock, even on the same target, has to steer out
    // from there again.
    block->sight_yaw_word = 0;
    block->sight_pitch = aim[0];
    return;
  }
  best->lock_progress = static_cast<i16>(k + 1);
  // The progress sound repeats on every tenth battle frame, not on every tenth frame of this lock.
  if (BattleFrameCounter % 10 == 0 && SoundsAudible()) PlayLockSound(fcs, kProgressSound);
}

}  // namespace

// Frees every entry and also clears block->fcs and block->primary. A caller that still needs them
// must set them again afterwards, as the update routines here do with fcs.
void ResetLockOnTargets::Body(Ptr<LockOnBlock> block) {
  for (i32 i = 0; i < kEntries; ++i) {
    const TargetEntry e = &block->entries[i];
    e->reference = 0;
    e->screen_y = LockOnTargetEntry::kNotPlaced;
    e->screen_x = LockOnTargetEntry::kNotPlaced;
    e->flags = 0;
  }
  const F32 aim_pitch = block->aim_pitch;
  block->sight_yaw_word = 0;
  block->sight_pitch = aim_pitch;
  block->primary = nullptr;
  block->fcs = nullptr;
}

i32 DispatchLockOnRoutine::Body(Ptr<LockOnBlock> block, Ptr<Vec4> origin, Ptr<F32> aim,
                                Ptr<WeaponItem> weapon) {
  const u8 kind = weapon->fcs->kind;
  // The remainder keeps the index within 0 to 4, so kind 7 uses slot 2. An empty slot means no
  // lock-on work and a result of 0.
  const LockOnRoutine routine = LockOnRoutineTable[kind % 5];
  if (!routine) return 0;
  return routine(block, origin, aim, weapon);
}

Ptr<LockOnTargetEntry> FindFirstLockedTarget::Body(Ptr<LockOnTargetEntry> entries) {
  for (i32 i = 0; i < kEntries; ++i) {
    const TargetEntry e = entries + i;
    if (e->reference != 0 && e->lock_count != 0) return e;
  }
  return nullptr;
}

// Takes away one lock and keeps the target. The locked flag falls only with the last one: a count
// of 2 becomes 1 with the flag still set.
void ReleaseOneTargetLock::Body(Ptr<LockOnTargetEntry> entry) {
  const i16 n = entry->lock_count;
  if (n <= 0) return;
  const i16 left = static_cast<i16>(n - 1);
  entry->lock_count = left;
  if (left == 0) entry->flags &= ~TargetCandidateEntry::kLocked;
}

void DropTargetsOutsideCone::Body(Ptr<LockOnBlock> block, Ptr<FcsData> limits) {
  DropTargetsOutsideRetention(block, limits);
}

void UpdateLockOnTargetsFromCandidates::Body(Ptr<LockOnBlock> block) { RefreshTargets(block); }

// Must run before the first NextTargetEntry, which keeps its place in cursor and the number of
// entries still to visit in remaining.
i32 BeginTargetIteration::Body(Ptr<TargetIterator> iterator, Ptr<LockOnBlock> block) {
  iterator->cursor = block->entries;
  iterator->remaining = kEntries;
  iterator->target = nullptr;
  iterator->entry = nullptr;
  return kEntries;
}

// The game tests the count for 0 only, so an iterator that has already returned 0 (its count is
// -1) would walk on past the block until some word there looked like a locked entry. A count of 0
// or less ends the walk.
i32 NextTargetEntry::Body(Ptr<TargetIterator> iterator) {
  const i32 n = iterator->remaining;
  iterator->remaining = n - 1;
  if (n <= 0) return 0;
  for (;;) {
    LoopHead();
    const TargetEntry e = iterator->cursor.As<LockOnTargetEntry>();
    const u32 reference = e->reference;
    if (reference != 0 && e->lock_count != 0) {
      iterator->target = Ptr<ObjectRecord>(reference);
      // The cursor is moved past the found entry before returning, so the next call resumes behind
      // it instead of finding it again.
      iterator->cursor = e + 1;
      iterator->entry = e.As<Ptr<ObjectRecord>>();
      return 1;
    }
    // remaining was already lowered once on entry, so a fresh iterator starting at 12 looks at
    // exactly 12 entries before this test ends the walk.
    iterator->cursor = e + 1;
    const i32 m = iterator->remaining;
    iterator->remaining = m - 1;
    if (m <= 0) return 0;
  }
}

// Each pass searches from the first entry and takes one lock away, so counts of 2 and 1 need three
// passes and a fourth that finds nothing. The references stay, so the targets remain held without
// locks.
i32 ClearTargetLocks::Body(Ptr<LockOnBlock> block) {
  for (;;) {
    LoopHead();
    TargetEntry found = nullptr;
    for (i32 i = 0; i < kEntries && found == nullptr; ++i) {
      const TargetEntry e = &block->entries[i];
      if (e->reference != 0 && e->lock_count != 0) found = e;
    }
    if (found == nullptr) return 0;
    const i16 count = found->lock_count;
    // A negative count, which no routine stores, would be found again for ever; it is set to 0.
    if (count <= 0) {
      found->lock_count = 0;
      continue;
    }
    const i16 lowered = static_cast<i16>(count - 1);
    found->lock_count = lowered;
    if (lowered == 0) found->flags &= ~TargetCandidateEntry::kLocked;
  }
}

Ptr<TargetCandidateEntry> FindCandidateByReference::Body(u32 reference) {
  const i32 n = TargetCandidateCount;
  for (i32 i = 0; i < n; ++i) {
    // A reference of 0 would match a candidate that RefreshTargets has used up, so that routine
    // skips free entries before calling this.
    if (TargetCandidateBuffer[i]->reference == reference) return &TargetCandidateBuffer[i];
  }
  return nullptr;
}

i32 TallyLockCounts::Body(Ptr<LockOnBlock> block) {
  i32 sum = 0;
  for (i32 i = 0; i < kEntries; ++i) {
    const TargetEntry e = &block->entries[i];
    const u32 reference = e->reference;
    if (reference == 0) continue;
    // Drawn for each held target before the other conditions are tested; moving it behind them
    // would change how many numbers are taken from the random sequence.
    const i32 x = RandomNext();
    // 547 of 32768 is about 1.7 percent per frame. A broken lock loses its whole count but keeps
    // its entry, so the target can be locked again.
    if (Rem(x, 0x8000) < kBreakChance && e->unbreakable == 0 &&
        (Ptr<ObjectRecord>(reference)->unk8E & kLocksMayBreak) != 0) {
      e->lock_count = 0;
      e->flags &= ~TargetCandidateEntry::kLocked;
    }
    if ((e->flags & TargetCandidateEntry::kLocked) != 0) sum += e->lock_count;
  }
  return sum;
}

// Works on entry 0 alone: collect candidates, pick the best, then either take it as a new target
// or refresh the held one. A new target gets no lock on the frame it is taken, because the cone
// test belongs to the refresh.
void UpdateSingleTargetLock::Body(Ptr<LockOnBlock> block, Ptr<Vec4> origin, Ptr<F32> aim,
                                  Ptr<WeaponItem> weapon) {
  const Ptr<FcsData> fcs = weapon->fcs;
  // Aim and fcs are stored ahead of the early returns, so they are current even while locking is
  // suspended.
  block->aim_pitch = aim[0];
  block->fcs = fcs;
  block->aim_yaw = aim[1];
  if (fcs->lock_capacity <= 0) return;
  if ((block->state & LockOnBlock::kSuspended) != 0) return;
  const TargetEntry e = &block->entries[0];
  block->primary = e;
  const u16 old_flags = e->flags;
  MoveQuad(block->origin, origin);

  // Candidates are gathered within the pitch and yaw limits; the acquisition cone is tested
  // separately by InLockCone.
  const i32 n = CollectTargetCandidates(
      TargetCandidateBuffer, origin, aim, block->exclusion_mask | kCandidateMask,
      block->shooter_kind, block->shooter_index, fcs->range, fcs->pitch_limit, fcs->yaw_limit);
  TargetCandidateCount = n;
  if (n < 1) {
    e->reference = 0;
    e->flags = 0;
    return;
  }
  const TargetScoreRoutine score = TargetScoreRoutineTable[fcs->score_choice & 0xF];
  // The held reference is passed as the preferred one; it is 0 when the entry is free.
  const Ptr<TargetCandidateEntry> k =
      PickBestLockCandidate(n, score.pc, e->reference).As<TargetCandidateEntry>();
  if (k->reference != e->reference) {
    TakeNewTarget(e, k);
  } else {
    RefreshHeldTarget(e, k);
    const u16 flags = e->flags;
    // Leaving the cone loses the frames gathered so far, so the lead iterations start from none
    // again on return.
    if ((flags & TargetCandidateEntry::kInLimits) == 0 || !InLockCone(e, fcs)) {
      e->cone_frames = 0;
      e->lock_progress = 0;
    } else {
      e->flags = flags | TargetCandidateEntry::kInCone;
      LeadTarget(e, k, origin, aim, weapon);
      if (e->cone_frames <= 0x3FFF) e->cone_frames += 1;
      // cone_frames is 0 for a new target, so the first frame in the cone raises it to 1 and locks
      // at once. This branch is reached only when the count was negative before.
      if (e->cone_frames <= 0) {
        if (e->lock_progress <= 0x3FFF) e->lock_progress += 1;
        e->cone_frames = 0;
      } else {
        // The flags from before the refresh tell a new lock from one that continues, so the sound
        // plays once per lock.
        if ((old_flags & TargetCandidateEntry::kLocked) == 0 && SoundsAudible()) {
          PlaySingleLockSound(fcs, kSingleLockSound);
        }
        e->flags |= TargetCandidateEntry::kLocked;
        const u32 reference = k->reference;
        if (reference != 0) MarkTargetedMachine(reference);
      }
    }
    if (BattleFrameCounter % 10 == 0 && (e->flags & TargetCandidateEntry::kLocked) == 0 &&
        SoundsAudible()) {
      PlaySingleLockSound(fcs, kSearchSound);
    }
  }
  if ((e->flags & TargetCandidateEntry::kInLimits) != 0) {
    // Only the pitch follows the target; the yaw handed out is the plain aim.
    block->aim_pitch_out = aim[0] + e->pitch_offset;
    block->aim_yaw_out = aim[1];
  } else {
    // Freeing the entry makes the next frame treat whatever it picks as a new target, with its
    // counters cleared.
    e->reference = 0;
  }
}

// The parameters have the FcsData's layout in their range and limits.
void SelectLockOnTarget::Body(Ptr<LockOnBlock> block, Ptr<Vec4> origin, Ptr<F32> aim,
                              Ptr<void> search) {
  const Ptr<FcsData> parameters = search.As<FcsData>();
  const u16 mask = block->exclusion_mask;
  TargetCandidateCount = CollectTargetCandidates(
      TargetCandidateBuffer, origin, aim, mask | kCandidateMask, block->shooter_kind,
      block->shooter_index, parameters->range, parameters->pitch_limit, parameters->yaw_limit);
  ResetLockOnTargets(block);
  const i32 n = TargetCandidateCount;
  const TargetEntry e = &block->entries[0];
  // Set after ResetLockOnTargets, which clears it; it points at entry 0 even when no target is
  // found.
  block->primary = e;
  block->fcs = nullptr;
  e->reference = 0;
  if (n < 1) return;
  // The preferred reference is the entry's own address, which no candidate names.
  const Ptr<TargetCandidateEntry> best =
      PickBestLockCandidate(n, ScoreTargetDistanceFirst.pc, e.address).As<TargetCandidateEntry>();
  const u16 flags = best->flags;
  // Leaves the entry free, as its reference was set to 0 above.
  if ((flags & TargetCandidateEntry::kInLimits) == 0) return;
  e->flags = flags;
  e->reference = best->reference;
  VectorCopy(e->point, best->point);
}

void UpdateMultiTargetLock::Body(Ptr<LockOnBlock> block, Ptr<Vec4> origin, Ptr<F32> aim,
                                 Ptr<WeaponItem> weapon) {
  const Ptr<FcsData> fcs = weapon->fcs;
  block->aim_pitch = aim[0];
  block->fcs = fcs;
  block->aim_yaw = aim[1];
  if (fcs->lock_capacity < 1) return;
  if ((block->state & LockOnBlock::kSuspended) != 0) return;
  MoveQuad(block->origin, origin);

  // New targets come from the acquisition limits, while DropTargetsOutsideRetention below uses
  // pitch_limit and yaw_limit.
  const i32 n = CollectTargetCandidates(TargetCandidateBuffer, origin, aim,
                                        block->exclusion_mask | kCandidateMask, block->shooter_kind,
                                        block->shooter_index, fcs->range, fcs->acquisition_pitch,
                                        fcs->acquisition_yaw);
  TargetCandidateCount = n;
  if (n < 1) {
    ResetLockOnTargets(block);
    block->fcs = fcs;
    return;
  }
  // The order matters: dropping and refreshing free entries and use up matched candidates before
  // AddNewTargets fills the gaps, and the tally then counts the locks that remain.
  DropTargetsOutsideRetention(block, fcs);
  RefreshTargets(block);
  AddNewTargets(block, n);
  const i32 total = TallyLockCounts(block);
  block->lock_total = static_cast<u16>(total);
  if (static_cast<u16>(total) != 0) MarkLockedMachines(block);

  const u16 locks = block->lock_total;
  // Locks are bounded by ammunition as well as capacity: a capacity of 6 with 3 rounds stops at 3.
  if (locks >= fcs->lock_capacity || locks >= weapon->ammunition) {
    block->state &= ~LockOnBlock::kSightTracking;
    return;
  }
  const u8 choice = fcs->score_choice;
  // The high half of the byte picks a pair of routines and the low half is added to it: 0x21 gives
  // 2 * 2 + 1 = 5.
  const TargetScoreRoutine score = TargetScoreRoutineTable[(choice >> 4) * 2 + (choice & 0xF)];
  const TargetEntry best = PickBestEntry(block->entries, kEntries, kEntryStride,
                                         EntryComparator(CompareTargetScores.pc), score.pc, 0)
                               .As<LockOnTargetEntry>();
  block->primary = best;
  // With no usable best entry the whole block is freed, not just that entry; fcs is then put back
  // because the reset clears it.
  if (best->reference == 0 || (best->flags & TargetCandidateEntry::kInLimits) == 0 ||
      best->lock_count >= LockOnTargetEntry::kMostLocks) {
    block->state &= ~LockOnBlock::kSightTracking;
    ResetLockOnTargets(block);
    block->fcs = fcs;
    return;
  }
  // While the sight is still outside the window, the lock progress waits at its value and is not
  // set back.
  if (!SteerSight(block, fcs, best)) return;
  HoldSightOnTarget(block, fcs, best, aim);
}

}  // namespace lifted

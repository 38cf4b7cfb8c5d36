// Choosing targets: the scores of the target records, the generic pick of the best record, and
// the wrappers that collect candidates and return the best one.
#include "lifted/camera/fire_control/routines.h"

namespace lifted {

namespace {

constexpr u32 kCandidateStride = 0x80;

// How one score routine weighs a record.
struct ScoreRule {
  F32 pitch_weight, yaw_weight, distance_weight;
  bool counts_locks;
};

// The four score routines are this one rule with their own weights and preferred factor.
F32 ScoreByRule(Ptr<TargetCandidateEntry> entry, u32 preferred, const ScoreRule& rule,
                const auto& preferred_factor) {
  F32 s = WeightedTargetScore(entry, rule.pitch_weight, rule.yaw_weight, rule.distance_weight);
  if ((entry->flags & TargetCandidateEntry::kInLimits) != 0) s = s * 0.25f;
  const u32 reference = entry->reference;
  if (preferred == reference) s = s * preferred_factor;
  if (rule.counts_locks) {
    // Each lock short of a full twelve makes the record a quarter more attractive. A count above
    // twelve, which no lock-on routine stores, would run the game's loop some 2^32 times; once the
    // score is 0 no further pass changes it, so the loop ends there.
    for (i32 c = entry->lock_count; c != LockOnTargetEntry::kMostLocks && !(s == 0.0f); ++c) {
      LoopHead();
      s = s * 0.75f;
    }
  }
  return s;
}

Ptr<void> PickBestCandidate(i32 count) {
  return PickBestEntry(TargetCandidateBuffer, count, kCandidateStride,
                       EntryComparator(CompareTargetScores.pc), ScoreTargetDistanceFirst.pc, 0);
}

}  // namespace

F32 WeightedTargetScore::Body(Ptr<TargetCandidateEntry> entry, F32 pitch_weight, F32 yaw_weight,
                              F32 distance_weight) {
  const F32 pitch = Abs(entry->pitch_offset);
  const F32 yaw = Abs(entry->yaw_offset);
  const F32 distance = entry->distance;
  const F32 angle_scale = ScoreAngleScale;
  const F32 p = pitch_weight * (pitch * angle_scale);
  const F32 y = yaw_weight * (yaw * angle_scale);
  const F32 d = distance_weight * (distance * ScoreDistanceScale);
  return d + (p + y);
}

F32 ScoreTargetAngleFirst::Body(Ptr<TargetCandidateEntry> entry, u32 preferred) {
  return ScoreByRule(entry, preferred, {2.0f, 4.0f, 1.0f, false}, PreferredFactorAngleFirst);
}

F32 ScoreTargetDistanceFirst::Body(Ptr<TargetCandidateEntry> entry, u32 preferred) {
  return ScoreByRule(entry, preferred, {1.0f, 2.0f, 8.0f, false}, PreferredFactorDistanceFirst);
}

F32 ScoreLockedTargetAngleFirst::Body(Ptr<TargetCandidateEntry> entry, u32 preferred) {
  return ScoreByRule(entry, preferred, {2.0f, 4.0f, 1.0f, true}, PreferredFactorLockedAngleFirst);
}

F32 ScoreLockedTargetDistanceFirst::Body(Ptr<TargetCandidateEntry> entry, u32 preferred) {
  return ScoreByRule(entry, preferred, {2.0f, 4.0f, 8.0f, true},
                     PreferredFactorLockedDistanceFirst);
}

i32 CompareTargetScores::Body(Ptr<void> best, Ptr<void> challenger, u32 preferred, u32 score) {
  const Ptr<TargetCandidateEntry> b = best.As<TargetCandidateEntry>();
  const Ptr<TargetCandidateEntry> c = challenger.As<TargetCandidateEntry>();
  if (c->reference == 0) return b->reference != 0 ? -1 : 0;
  if (b->reference == 0) return 1;
  const TargetScoreRoutine routine(score);
  const F32 sc = routine(c, preferred);  // the challenger is scored first
  const F32 sb = routine(b, preferred);
  if (sc > sb) return -1;
  if (sc < sb) return 1;
  return 0;
}

// A count below 1 returns the first record without a call: the game's loop would walk 2^32
// records for a count of 0.
Ptr<void> PickBestEntry::Body(Ptr<void> first, i32 count, i32 stride, EntryComparator compare,
                              u32 value0, u32 value1) {
  Ptr<void> best = first;
  Ptr<u8> test = first.As<u8>();
  for (i32 left = count - 1; left > 0; --left) {
    LoopHead();
    test = test + stride;
    if (compare(best, test, value1, value0) > 0) best = test;
  }
  return best;
}

u32 FindBestTarget::Body(Ptr<Vec4> position, Ptr<F32> aim, u32 mask, i32 shooter_kind,
                         i32 shooter_index, F32 range, F32 pitch_limit, F32 yaw_limit) {
  const i32 n = CollectTargetCandidates(TargetCandidateBuffer, position, aim, mask & 0xFFFF,
                                        shooter_kind, shooter_index, range, pitch_limit, yaw_limit);
  if (n <= 0) return 0;
  return PickBestCandidate(n).As<TargetCandidateEntry>()->reference;
}

u32 FindBestForeignTaskTarget::Body(Ptr<Vec4> position, Ptr<F32> aim, i32 owner_kind,
                                    i32 owner_index, F32 range, F32 pitch_limit, F32 yaw_limit) {
  const i32 n = CollectForeignTaskTargetCandidates(TargetCandidateBuffer, position, aim, owner_kind,
                                                   owner_index, range, pitch_limit, yaw_limit);
  if (n <= 0) return 0;
  return PickBestCandidate(n).As<TargetCandidateEntry>()->reference;
}

u32 FindBestTaskTarget::Body(Ptr<Vec4> position, Ptr<F32> aim, u32 mask, F32 range, F32 pitch_limit,
                             F32 yaw_limit) {
  const i32 n = CollectTaskTargetCandidates(TargetCandidateBuffer, position, aim, mask & 0xFFFF,
                                            range, pitch_limit, yaw_limit);
  if (n <= 0) return 0;
  return PickBestCandidate(n).As<TargetCandidateEntry>()->reference;
}

}  // namespace lifted

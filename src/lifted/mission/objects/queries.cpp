// Points of objects to aim at, and the choice of one object among those seen from a point.
#include "lifted/camera/fire_control/routines.h"
#include "lifted/collision/queries/routines.h"
#include "lifted/kit/vu0.h"
#include "lifted/library/math/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/machine.h"
#include "lifted/records/mission.h"

namespace lifted {

namespace {

// Kinds 1 and 2 take their point from their model record.
bool HasModelPoint(Ptr<ObjectRecord> object) {
  return static_cast<u32>(static_cast<u8>(object->kind.Load())) - 1 < 2;
}

// The model's position with its y moved by its vertical extent times `factor`, and w 1.
Ptr<Vec4> ModelPoint(Ptr<Vec4> point, Ptr<ObjectRecord> object, F32 factor) {
  const Ptr<Vec4> source = object->draw_record.Load()->position;
  MoveQuad(point, source);
  const F32 extent = point->w, y = point->y;
  point->w = 1.0f;
  point->y = y + extent * factor;
  return source;
}

// The object's own position raised by half its height; heights grow toward smaller y.
Ptr<Vec4> BasePoint(Ptr<Vec4> point, Ptr<ObjectRecord> object) {
  MoveQuad(point, object->position);
  point->y = point->y - object->height * 0.5f;
  return object->position;
}

constexpr u32 kNeedsClearLine = 0x1;
constexpr u16 kTakesNoTarget = 0x4;
constexpr u16 kAlwaysExcluded = 0x8000;
constexpr i32 kCandidateCapacity = 265;

bool Excluded(Ptr<ObjectRecord> object, u16 mask) { return (object->unk8E & mask) != 0; }

// Collection with the finders' fixed list, then the lowest score by `score`.
Ptr<ObjectRecord> FindByScore(Ptr<Vec4> origin, Ptr<F32> angles, Ptr<ObjectRecord> searcher,
                              u32 exclusion, Ptr<ObjectRecord> favoured,
                              Ptr<ObjectRecord> preferred, u32 flags, F32 range, F32 pitch_limit,
                              F32 yaw_limit, CandidateScore score) {
  const i32 count =
      CollectObjectCandidates(CandidateList, kCandidateCapacity, origin, angles, searcher,
                              exclusion & 0xFFFF, preferred, flags, range, pitch_limit, yaw_limit);
  CandidateCount = count;
  if (count < 1) return nullptr;
  return PickLowestScoreCandidate(CandidateList, count, favoured, score);
}

}  // namespace

// 1 - 2 * fraction of the extent: 0 gives the top of the model, 0.5 its centre, 1 its bottom.
Ptr<Vec4> GetObjectPointAtHeight::Body(Ptr<Vec4> point, Ptr<ObjectRecord> object, F32 fraction) {
  if (HasModelPoint(object)) {
    const Ptr<Vec4> source = object->draw_record.Load()->position;
    MoveQuad(point, source);
    const F32 extent = point->w, y = point->y;
    const F32 twice = fraction + fraction;
    const F32 factor = 1.0f - twice;
    point->w = 1.0f;
    point->y = y + extent * factor;
    return source;
  }
  return BasePoint(point, object);
}

// The source vector's address, which the game leaves in v0, is read by no caller.
void GetObjectCenter::Body(Ptr<Vec4> point, Ptr<ObjectRecord> object) {
  if (HasModelPoint(object)) {
    ModelPoint(point, object, 0.0f);
  } else {
    BasePoint(point, object);
  }
}

Ptr<Vec4> GetObjectModelCenter::Body(Ptr<Vec4> point, Ptr<ObjectRecord> object) {
  return ModelPoint(point, object, 0.0f);
}

// Within the range box and the horizontal range, then within the yaw and pitch limits, each limit
// itself included. The entry's offsets are written before the line test, so a candidate that fails
// only that leaves them behind.
i32 TestObjectCandidate::Body(Ptr<Vec4> point, Ptr<Vec4> origin, Ptr<F32> angles,
                              Ptr<CandidateEntry> entry, u32 flags, F32 range, F32 pitch_limit,
                              F32 yaw_limit) {
  // One VU0 subtraction of x, y and z, whose quadword (w the point's) goes to the frame.
  using namespace vu0;
  Local<Vec4> d;
  Load(vf16, point);
  Load(vf17, origin);
  vf16.xyz = vf16 - vf17;
  Store(d, vf16);
  for (i32 axis = 0; axis < 3; ++axis) {
    const F32 offset = d->lanes[axis];
    if (offset > range) return 0;
    if (offset < -range) return 0;
  }
  const F32 dx = d->x, dz = d->z;
  const F32 across_squared = dx * dx + dz * dz;
  if (range * range < across_squared) return 0;
  const F32 yaw = FloatArcTangent2(d->x, d->z);
  const F32 yaw_offset = WrapAngleFcs(yaw, angles[1]);
  if (yaw_offset < -yaw_limit) return 0;
  if (yaw_offset > yaw_limit) return 0;
  F32 across = Sqrt(across_squared);
  if (!(across == across)) across = FloatSquareRoot(across_squared);
  const F32 pitch = FloatArcTangent2(-d->y, across);
  const F32 pitch_offset = WrapAngleFcs(pitch, angles[0]);
  if (pitch_offset < -pitch_limit) return 0;
  if (pitch_offset > pitch_limit) return 0;
  if (entry) {
    entry->yaw_offset = yaw_offset;
    entry->distance = across;
    entry->pitch_offset = pitch_offset;
  }
  if ((flags & kNeedsClearLine) == 0) return 1;
  return CastSegment(origin, point, d) == 0 ? 1 : 0;
}

// The preferred object first, then the third pool's objects by index, then the live machines by
// index. The preferred object is not kept out of the later passes. A full list ends the
// collection at once and has no terminating entry.
i32 CollectObjectCandidates::Body(Ptr<CandidateEntry> list, i32 capacity, Ptr<Vec4> origin,
                                  Ptr<F32> angles, Ptr<ObjectRecord> searcher, u32 exclusion,
                                  Ptr<ObjectRecord> preferred, u32 flags, F32 range,
                                  F32 pitch_limit, F32 yaw_limit) {
  if (capacity < 1) return 0;
  const u16 mask = static_cast<u16>((exclusion & 0xFFFF) | kAlwaysExcluded);
  list->object = nullptr;
  Ptr<CandidateEntry> cursor = list;
  i32 remaining = capacity;
  Local<Vec4> centre;
  const auto offer = [&](Ptr<ObjectRecord> object) {
    GetObjectCenter(centre, object);
    if (!TestObjectCandidate(centre, origin, angles, cursor, flags, range, pitch_limit,
                             yaw_limit)) {
      return;
    }
    cursor->object = object;
    --remaining;
    if (remaining > 0) cursor[1]->object = nullptr;
    cursor = cursor + 1;
  };
  if (preferred && HasModelPoint(preferred) && (preferred->flags & kTakesNoTarget) == 0 &&
      !Excluded(preferred, mask)) {
    offer(preferred);
  }
  const i32 pool_count = CurrentMission.Load()->object_counts[2];
  const Ptr<ObjectRecord> pool = ObjectPools[2];
  if (remaining > 0 && pool_count > 0) {
    for (i32 i = 0; i < pool_count && remaining > 0; ++i) {
      const Ptr<ObjectRecord> object = pool + i;
      if (object == searcher || (object->flags & kTakesNoTarget) != 0 || Excluded(object, mask)) {
        continue;
      }
      offer(object);
    }
  }
  if (MachineCount > 0 && remaining > 0) {
    for (i32 j = 0; j < MachineCount && remaining > 0; ++j) {
      const Ptr<MachineRecord> machine = PlayerRecords[j];
      if (machine->ap <= 0) continue;
      const Ptr<ObjectRecord> object = machine->object;
      if (object == searcher || Excluded(object, mask)) continue;
      offer(object);
    }
  }
  return static_cast<i32>(cursor.address - list.address) >> 4;
}

void SetTargetScoreWeights::Body(F32 pitch_weight, F32 yaw_weight, F32 distance_weight,
                                 F32 favoured_factor) {
  TargetScoreWeights->pitch = pitch_weight;
  TargetScoreWeights->yaw = yaw_weight;
  TargetScoreWeights->distance = distance_weight;
  TargetScoreWeights->favoured = favoured_factor;
}

// Lower is better. The pitch and distance terms are held at 1.0; the yaw term is not.
F32 ScoreCandidateWeighted::Body(Ptr<CandidateEntry> entry, Ptr<ObjectRecord> favoured) {
  F32 pitch = Abs(entry->pitch_offset) * CandidateAngleScale;
  if (pitch > 1.0f) pitch = 1.0f;
  const F32 yaw = Abs(entry->yaw_offset) * CandidateAngleScale;
  F32 distance = entry->distance * CandidateDistanceScale;
  if (distance > 1.0f) distance = 1.0f;
  const Ptr<TargetWeights> weights = TargetScoreWeights;
  F32 score = (weights->pitch * pitch + weights->yaw * yaw) + weights->distance * distance;
  if (entry->object == favoured) score = score * weights->favoured;
  return score;
}

// The favoured object's distance counts half, after the clamp.
F32 ScoreCandidateNearest::Body(Ptr<CandidateEntry> entry, Ptr<ObjectRecord> favoured) {
  F32 distance = entry->distance * NearestDistanceScale;
  if (distance > 1.0f) distance = 1.0f;
  if (entry->object == favoured) distance = distance * 0.5f;
  return distance;
}

i64 CompareCandidateScores::Body(Ptr<CandidateEntry> a, Ptr<CandidateEntry> b,
                                 Ptr<ObjectRecord> favoured, CandidateScore score) {
  const F32 score_a = score(a, favoured);
  const F32 score_b = score(b, favoured);
  if (score_b > score_a) return -1;
  if (score_a > score_b) return 1;
  return 0;
}

// Only a strictly lower score replaces the best, so on equal scores the earlier entry wins.
Ptr<ObjectRecord> PickLowestScoreCandidate::Body(Ptr<CandidateEntry> list, i32 count,
                                                 Ptr<ObjectRecord> favoured, CandidateScore score) {
  if (count < 1) return nullptr;
  Ptr<CandidateEntry> best = list;
  for (i32 k = 1; k < count; ++k) {
    if (CompareCandidateScores(best, list + k, favoured, score) > 0) best = list + k;
  }
  return best->object;
}

Ptr<ObjectRecord> FindBestObjectByScore::Body(Ptr<Vec4> origin, Ptr<F32> angles,
                                              Ptr<ObjectRecord> searcher, u32 exclusion,
                                              Ptr<ObjectRecord> favoured,
                                              Ptr<ObjectRecord> preferred, u32 flags, F32 range,
                                              F32 pitch_limit, F32 yaw_limit) {
  return FindByScore(origin, angles, searcher, exclusion, favoured, preferred, flags, range,
                     pitch_limit, yaw_limit, ScoreCandidateWeighted);
}

// No preferred object and no line test; the nearest wins.
Ptr<ObjectRecord> FindNearestCandidate::Body(Ptr<Vec4> origin, Ptr<F32> angles,
                                             Ptr<ObjectRecord> searcher, u32 exclusion,
                                             Ptr<ObjectRecord> favoured, F32 range, F32 pitch_limit,
                                             F32 yaw_limit) {
  return FindByScore(origin, angles, searcher, exclusion, favoured, nullptr, 0, range, pitch_limit,
                     yaw_limit, ScoreCandidateNearest);
}

}  // namespace lifted

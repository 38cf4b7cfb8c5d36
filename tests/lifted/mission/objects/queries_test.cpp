// Object points and the search for an object seen from a point, over a few placed objects.
#include <cmath>
#include <vector>

#include "lifted/camera/fire_control/routines.h"
#include "lifted/collision/queries/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/machine.h"
#include "lifted/records/mission.h"
#include "support/game/game_test.h"
#include "support/library_data/library_data.h"

namespace lifted {
namespace {

using testing::FloatNear;
using testing::IsEmpty;

// The object and its model stand at different places with different w values, so each expected
// point shows which of the two it was taken from.
struct ObjectPoints : GameTest {
  const Ptr<ObjectRecord> object = New<ObjectRecord>();
  const Ptr<ObjectDrawRecord> model = New<ObjectDrawRecord>();
  const Ptr<Vec4> point = New<Vec4>();
  ObjectPoints() {
    object->position->Set(1.0f, 10.0f, 3.0f, 7.0f);
    object->height = 4.0f;
    object->draw_record = model;
    model->position->Set(5.0f, 20.0f, 6.0f, 2.0f);  // w: the model's vertical extent
  }
};

TEST_F(ObjectPoints, ModelKindsAimAtTheirModelAndTheOthersAtHalfTheirHeight) {
  for (const i8 kind : {0, 3, 9}) {
    object->kind = kind;
    GetObjectCenter(point, object);
    // Up is toward negative y, so half the height gives 10 - 4 / 2 = 8, and w is copied from the
    // object. The 0.75 passed next makes no difference for these kinds.
    EXPECT_THAT(HostFloats(point), ElementsAre(1, 8, 3, 7));
    EXPECT_EQ(GetObjectPointAtHeight(point, object, 0.75f), object->position);
    EXPECT_THAT(HostFloats(point), ElementsAre(1, 8, 3, 7));
  }
  for (const i8 kind : {1, 2}) {
    object->kind = kind;
    GetObjectCenter(point, object);
    EXPECT_THAT(HostFloats(point), ElementsAre(5, 20, 6, 1));
    GetObjectPointAtHeight(point, object, 0.75f);
    EXPECT_THAT(HostFloats(point), ElementsAre(5, 19, 6, 1));  // y - w / 2
    GetObjectPointAtHeight(point, object, 0.0f);
    // A fraction of 0 lands one w below the centre, at 20 + 2, and 0.75 lands half a w above it;
    // both fit y + w * (1 - 2 * fraction). The resulting w is written as 1, not copied from the
    // model.
    EXPECT_THAT(HostFloats(point), ElementsAre(5, 22, 6, 1));
  }
  object->kind = 0;
  // This routine goes by the model even for kind 0, which the two above place by the object's own
  // position.
  EXPECT_EQ(GetObjectModelCenter(point, object), model->position);
  EXPECT_THAT(HostFloats(point), ElementsAre(5, 20, 6, 1));
}

// A few objects placed around an origin at (0, 0, 0), looking along +z with no pitch. Their
// points are their bases raised by half their heights of 0: where they are placed.
struct Search : GameTest {
  Search() {
    PlantLibraryData();
    CurrentMission = NewBytes(0x100).As<MissionHeader>();
    ObjectPools[2] = pool;
    // No wrapping is done here. Both reference angles are 0, so an offset is simply the pitch or
    // yaw of the line to the object.
    Stub(WrapAngleFcs, [](F32 angle, F32 reference) { return angle - reference; });
    // An object counts as blocked when its point's x equals blocked_x. The starting value of 1000
    // matches no object placed in these tests, so nothing is blocked until a test changes it.
    casts = &Stub(CastSegment, [this](Ptr<Vec4>, Ptr<Vec4> end, Ptr<Vec4>) {
      return end->x == blocked_x ? 1 : 0;
    });
    // With these weights and scales a weighted score is the size of the pitch offset plus that of
    // the yaw offset plus a hundredth of the distance.
    TargetScoreWeights->pitch = 1.0f;
    TargetScoreWeights->yaw = 1.0f;
    TargetScoreWeights->distance = 1.0f;
    TargetScoreWeights->favoured = 1.0f;
    CandidateAngleScale = 1.0f;
    CandidateDistanceScale = 0.01f;
    NearestDistanceScale = 0.01f;
  }
  Ptr<ObjectRecord> Place(double x, double y, double z) {
    // The mission's count for pool 2 doubles as the next free index, so objects lie in the pool in
    // the order they were placed. The pool has room for 300.
    const i32 i = CurrentMission.Load()->object_counts[2];
    CurrentMission.Load()->object_counts[2] = static_cast<u16>(i + 1);
    pool[i]->position->Set(GuestFloat(x), GuestFloat(y), GuestFloat(z), 1.0f);
    return pool + i;
  }
  Ptr<ObjectRecord> Best(u32 exclusion = 0, Ptr<ObjectRecord> favoured = nullptr,
                         Ptr<ObjectRecord> preferred = nullptr, u32 flags = 0) {
    // The last three numbers are the range, the pitch limit and the yaw limit, both limits in
    // radians.
    return FindBestObjectByScore(origin, angles, searcher, exclusion, favoured, preferred, flags,
                                 100.0f, 0.5f, 1.0f);
  }
  const Ptr<ObjectRecord> pool = New<ObjectRecord>(300);
  const Ptr<Vec4> origin = NewVector(0, 0, 0);
  const Ptr<F32> angles = New<F32>(2);
  Ptr<ObjectRecord> searcher = nullptr;
  const Calls<Ptr<Vec4>, Ptr<Vec4>, Ptr<Vec4>>* casts;
  F32 blocked_x = 1000.0f;
};

TEST_F(Search, TheNearestObjectInFrontWithinRangeIsChosen) {
  const Ptr<ObjectRecord> ahead = Place(3, 0, 40);    // 40.11 away, yaw 0.075
  const Ptr<ObjectRecord> near = Place(8, 0, 15);     // 17, yaw 0.49
  const Ptr<ObjectRecord> behind = Place(0, 0, -5);   // yaw pi: outside the yaw limit
  const Ptr<ObjectRecord> far = Place(0, 0, 101);     // beyond the range box
  const Ptr<ObjectRecord> corner = Place(80, 0, 80);  // inside the box, 113 across
  const Ptr<ObjectRecord> above = Place(0, -20, 20);  // pitch pi/4: outside the pitch limit
  (void)behind, (void)far, (void)corner, (void)above;

  // This search ranks by distance alone, so 17 beats 40.11 although the nearer object lies further
  // to the side.
  EXPECT_EQ(FindNearestCandidate(origin, angles, searcher, 0, nullptr, 100.0f, 0.5f, 1.0f), near);
  EXPECT_EQ(CandidateCount.Load(), 2);
  EXPECT_EQ(CandidateList[0]->object, ahead);
  EXPECT_EQ(CandidateList[1]->object, near);
  // The two entries that pass stand in pool order, and an entry with a null object follows them as
  // the end mark.
  EXPECT_EQ(CandidateList[2]->object, nullptr);
  // The first word of an entry holds the object, so it is not compared as a float. Distance, pitch
  // offset and yaw offset follow it.
  EXPECT_THAT(HostFloats(CandidateList[0], 4),
              ElementsAre(testing::_, FloatNear(std::hypot(3, 40), 1e-4), 0,
                          FloatNear(std::atan2(3, 40), 1e-5)));
  EXPECT_NEAR(HostFloat(CandidateList[1]->distance), 17.0, 1e-4);

  // Weighted: ahead scores 0.075 + 0.401, near 0.49 + 0.17, so the one straight ahead wins.
  EXPECT_EQ(Best(), ahead);
  // Penalising it by three makes the other better.
  TargetScoreWeights->favoured = 3.0f;
  // The factor of 3 lifts 0.476 to about 1.43, above the other's 0.66.
  EXPECT_EQ(Best(0, ahead), near);
  EXPECT_THAT(*casts, IsEmpty());
}

TEST_F(Search, ExcludedHiddenSearchingAndBlockedObjectsAreLeftOut) {
  const Ptr<ObjectRecord> a = Place(0, 0, 10);
  const Ptr<ObjectRecord> b = Place(1, 0, 20);
  const Ptr<ObjectRecord> c = Place(2, 0, 30);
  const Ptr<ObjectRecord> d = Place(3, 0, 40);
  // Each object is left out on different grounds: a is the searcher, b carries flag 0x4, c has the
  // bit that needs no mask, and d drops out when the mask passed in holds its bit.
  searcher = a;
  b->flags = 0x4;
  c->unk8E = 0x8000;  // always excluded
  d->unk8E = 0x0002;
  EXPECT_EQ(Best(), d);
  EXPECT_EQ(Best(0x0002), nullptr);
  EXPECT_EQ(CandidateCount.Load(), 0);
  EXPECT_EQ(CandidateList[0]->object, nullptr);

  // With the line test a blocked candidate leaves its offsets but is not listed.
  searcher = nullptr;
  blocked_x = 0.0f;
  // The flag of 1 asks for the line test. The mask removes d, so a, no longer the searcher, is the
  // one object that gets that far. Its x of 0 equals blocked_x, and the single cast is its own.
  EXPECT_EQ(Best(0x0002, nullptr, nullptr, 1), nullptr);
  EXPECT_NEAR(HostFloat(CandidateList[0]->distance), 10.0, 1e-5);
  EXPECT_EQ(casts->size(), 1u);
  EXPECT_EQ(std::get<0>(casts->at(0)), origin);
}

// The offset handed to the line test is one VU0 subtraction, whose w is the point's: magnitudes
// far apart round toward zero, and a pattern that is no number counts as the largest float.
TEST_F(Search, TheOffsetIsOneVectorUnitSubtraction) {
  std::vector<u32> offset;
  Stub(CastSegment, [&](Ptr<Vec4>, Ptr<Vec4>, Ptr<Vec4> d) {
    offset = FloatBits(d);
    return 0;
  });
  // Both angles are forced to 0 and the range below is the largest float, so these extreme offsets
  // pass the limits and reach the line test.
  Stub(FloatArcTangent2, [](F32, F32) { return F32(0.0f); });
  const Ptr<Vec4> point = NewVector(0x1p40, 0, 3, 5);
  point->y = F32::FromBits(0x7FC00000);
  const Ptr<Vec4> from = NewVector(0x1p-20, 0, 1, 1);
  const F32 largest = F32::FromBits(0x7F7FFFFF);
  EXPECT_EQ(TestObjectCandidate(point, from, angles, nullptr, 1, largest, 1.0f, 1.0f), 1);
  // In order: 2^40 - 2^-20 cut to just below 2^40, the largest float, 3 - 1 = 2, and the point's
  // own w of 5.
  EXPECT_THAT(offset, ElementsAre(0x537FFFFFu, 0x7F7FFFFFu, 0x40000000u, 0x40A00000u));
}

TEST_F(Search, ThePreferredObjectComesFirstAndWinsEqualScoresThenMachines) {
  const Ptr<ObjectRecord> a = Place(0, 0, 10);
  MachineCount = 2;
  PlayerRecords[0]->ap = 0;  // out of action
  PlayerRecords[0]->object = Place(0, 0, 20);
  PlayerRecords[1]->ap = 10;
  PlayerRecords[1]->object = New<ObjectRecord>();
  PlayerRecords[1]->object.Load()->position->Set(0.0f, 0.0f, 10.0f, 1.0f);
  PlayerRecords[1]->object.Load()->flags = 0x4;  // not tested for machines
  a->kind = 1;
  // Kind 1 takes its point from the model, so it needs a draw record. Placed at the same spot with
  // a w of 0, the model keeps the point at z 10.
  a->draw_record = New<ObjectDrawRecord>();
  a->draw_record.Load()->position->Set(0.0f, 0.0f, 10.0f, 0.0f);

  // Both entries for a and the live machine's object are 10 away and score 0.1 each, against 0.2
  // for the one at 20, so the order of collection settles the tie.
  EXPECT_EQ(Best(0, nullptr, a), a);
  // a as preferred, a and the out-of-action machine's object in the pool, the live machine.
  EXPECT_EQ(CandidateCount.Load(), 4);
  EXPECT_EQ(CandidateList[0]->object, a);
  EXPECT_EQ(CandidateList[1]->object, a);
  EXPECT_EQ(CandidateList[2]->object, PlayerRecords[0]->object.Load());
  EXPECT_EQ(CandidateList[3]->object, PlayerRecords[1]->object.Load());
}

TEST_F(Search, AFullListStopsTheCollectionAtOnce) {
  // The last object is at 10 + 269 * 0.25 = 77.25, still within range, so it is the room for 265
  // entries that ends the collection and not the distance.
  for (i32 i = 0; i < 270; ++i) Place(0, 0, 10 + i * 0.25);
  // Cleared first, so that the check of this entry below cannot pass on an old value.
  CandidateList[265 - 1]->object = nullptr;
  EXPECT_EQ(Best(), pool + 0);
  EXPECT_EQ(CandidateCount.Load(), 265);
  EXPECT_EQ(CandidateList[264]->object, pool + 264);

  // With room for 0 entries nothing is written, not even the null end mark, so the entry keeps its
  // object.
  const Ptr<CandidateEntry> list = New<CandidateEntry>(2);
  list->object = pool + 5;
  EXPECT_EQ(
      CollectObjectCandidates(list, 0, origin, angles, nullptr, 0, nullptr, 0, 100.0f, 0.5f, 1.0f),
      0);
  EXPECT_EQ(list->object, pool + 5);
}

TEST_F(Search, TheScoresClampPitchAndDistanceButNotYaw) {
  const Ptr<CandidateEntry> entry = New<CandidateEntry>();
  entry->object = pool;
  entry->pitch_offset = -3.0f;
  entry->yaw_offset = -3.0f;
  entry->distance = 500.0f;
  TargetScoreWeights->pitch = 2.0f;
  TargetScoreWeights->yaw = 4.0f;
  TargetScoreWeights->distance = 8.0f;
  TargetScoreWeights->favoured = 0.5f;
  // The offsets count by size. Pitch 3 is clamped to 1 and gives 2, yaw stays 3 and gives 12, and
  // the distance of 500 * 0.01 = 5 is clamped to 1 and gives 8. The favoured factor of 0.5 then
  // halves the sum of 22 to 11.
  EXPECT_EQ(HostFloat(ScoreCandidateWeighted(entry, nullptr)), 2 + 12 + 8);
  EXPECT_EQ(HostFloat(ScoreCandidateWeighted(entry, pool)), 11);
  // The nearest score ignores angles and the distance weight: the clamped distance of 1 is the
  // whole score, halved for the favoured object.
  EXPECT_EQ(HostFloat(ScoreCandidateNearest(entry, nullptr)), 1);
  EXPECT_EQ(HostFloat(ScoreCandidateNearest(entry, pool)), 0.5f);
  SetTargetScoreWeights(1.0f, 2.0f, 3.0f, 4.0f);
  EXPECT_THAT(HostFloats(TargetScoreWeights, 4), ElementsAre(1, 2, 3, 4));
}

TEST_F(Search, EachComparisonScoresBothEntriesAndTheEarlierWinsATie) {
  const Ptr<CandidateEntry> list = New<CandidateEntry>(3);
  const float scores[] = {2.0f, 1.0f, 1.0f};
  for (i32 i = 0; i < 3; ++i) {
    list[i]->object = pool + i;
    list[i]->distance = GuestFloat(scores[i]);
  }
  const CandidateScore score{0x190000};
  const auto& scored = Stub(
      score, [](Ptr<CandidateEntry> entry, Ptr<ObjectRecord>) { return entry->distance.Load(); });
  EXPECT_EQ(PickLowestScoreCandidate(list, 3, pool, score), pool + 1);
  // Three entries need two comparisons and each scores both sides, hence 4 calls. This has to be
  // checked before the direct comparisons below, which add to the same call list.
  EXPECT_EQ(scored.size(), 4u);
  EXPECT_EQ(PickLowestScoreCandidate(list, 0, pool, score), nullptr);
  // The result is 1 when the second entry has the lower score, -1 when the first has it, and 0 for
  // a tie, where the pick keeps the earlier entry.
  EXPECT_EQ(CompareCandidateScores(list, list + 1, pool, score), 1);
  EXPECT_EQ(CompareCandidateScores(list + 1, list, pool, score), -1);
  EXPECT_EQ(CompareCandidateScores(list + 1, list + 2, pool, score), 0);
}

}  // namespace
}  // namespace lifted

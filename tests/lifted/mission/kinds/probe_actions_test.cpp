// The feeler, mid-range, countdown, height-and-range, point-ahead and nearby-task actions.
#include "kinds_fixture.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/records/game_mode.h"

namespace lifted {
namespace {

using testing::_;

// Calls the score and action routines directly with one entity and a hand-filled situation record,
// and checks the scores, request bits and scratch fields they leave. The obstacle probe is
// replaced by a stub that returns whatever `felt` holds at that moment, so a test steers the
// outcome by changing `felt` between calls, while `probes` keeps the arguments. State carries over
// from call to call within a test, so the order of calls matters and `requests` is cleared
// wherever only the next call's bits should show.
struct ProbeActions : KindsFixture {
  ProbeActions() {
    probes = &Stub(ProbeFootprintSides,
                   [this](Ptr<Matrix4>, F32, F32, F32, F32) { return GuestFloat(felt); });
    situation->target = Object(1);
    Object(0)->radius = GuestFloat(4.0);
    Object(0)->height = GuestFloat(8.0);
    BattleFrameCounter = 1;
  }
  const Ptr<EntityRecord> entity = Entity(0);
  const Ptr<EntitySituation> situation = New<EntitySituation>();
  double felt = 0.0;
  const Calls<Ptr<Matrix4>, F32, F32, F32, F32>* probes = nullptr;
};

// The constructor leaves `action_mode` alone, so the first call runs outside mode 16 and must
// return 0 without probing at all. In mode 16 the sign is dropped: -0.5 scores 0.5.
TEST_F(ProbeActions, TheFeelerScoreIsTheProbesSizeInTheRisingModeOnly) {
  felt = -0.5;
  EXPECT_EQ(ScoreFeelerObstacle(entity, situation), GuestFloat(0.0));
  EXPECT_TRUE(probes->empty());
  entity->action_mode = 16;
  EXPECT_EQ(ScoreFeelerObstacle(entity, situation), GuestFloat(0.5));
  felt = 1.0;
  EXPECT_EQ(ScoreFeelerObstacle(entity, situation), GuestFloat(1.0));
  // Two scoring calls were made in mode 16 and none of the probes came from the earlier call, so
  // each scoring call probes twice.
  EXPECT_EQ(probes->size(), 4u);
  EXPECT_THAT((*probes)[0], FieldsAre(Ptr<Matrix4>(Object(0)->matrix), GuestFloat(3.0),
                                      GuestFloat(-6.0), GuestFloat(600.0), GuestFloat(150.0)));
}

TEST_F(ProbeActions, SteeringAroundKeepsTheSideOfTheLastProbe) {
  PlantFloats(&ObstacleSeenLimit, {0.5, 0.25});
  situation->height_above_target = GuestFloat(20.0);
  Object(0)->position->y = GuestFloat(-20.0);  // exactly -20: the lower request
  struct Case {
    u32 frame;
    double felt;
    u16 requests;
  };
  // The stub would give -1.0 on frame 11, yet 0x20 stays, so that call reuses the side found on
  // frame 10. Frames 10, 20 and 30 take a new reading: 0.75 gives 0x20, -0.75 gives 0x80, and 0.7
  // is too small for either side.
  for (const Case c :
       {Case{10, 0.75, 0x20}, Case{11, -1.0, 0x20}, Case{20, -0.75, 0x80}, Case{30, 0.7, 0x00}}) {
    BattleFrameCounter = c.frame;
    felt = c.felt;
    entity->requests = 0;
    SteerAroundObstacle(entity, situation);
    EXPECT_EQ(entity->requests, c.requests) << c.frame;
  }
  // The height choice is held in `action_scratch_b` and not in `requests`, which is why the cases
  // above expect the side bit alone.
  EXPECT_EQ(entity->action_scratch_b, 0x0200);
  Object(0)->position->y = GuestFloat(-19.0);
  SteerAroundObstacle(entity, situation);
  EXPECT_EQ(entity->action_scratch_b, 0x0100);
  // Seen too wide: down, and the held request stays.
  situation->offset_angle = GuestFloat(-0.25);
  entity->requests = 0;
  // At -30 the object is lower still than the -20 that stored 0x0200 earlier. Finding 0x0100
  // afterwards shows that this path writes the request directly and leaves the held one alone.
  Object(0)->position->y = GuestFloat(-30.0);
  SteerAroundObstacle(entity, situation);
  EXPECT_EQ(entity->requests, 0x0200);
  EXPECT_EQ(entity->action_scratch_b, 0x0100);
}

TEST_F(ProbeActions, TheMidRangeScoreWantsTheAimAlreadyOnTheTarget) {
  PlantFloats(&MidRangePitchScale, {1, 2, 0.5, 0.25});
  entity->action_mode = 16;
  struct Case {
    double distance, pitch, yaw, score;
  };
  // The expected scores fit two halves, each losing its error times a scale. Pitch 0.5 at scale 1
  // leaves 0.5, so 0.25 + 0.5 = 0.75. Pitch -0.25 at scale 2 and yaw -2 at scale 0.25 both leave
  // 0.5. Pitch 3 is held at 0 instead of going negative, which leaves the yaw half. At distances
  // 200 and 400 even a perfect aim scores 0.
  for (const Case c :
       {Case{300, 0, 0, 1}, Case{200, 0, 0, 0}, Case{400, 0, 0, 0}, Case{300, 0.5, 0, 0.75},
        Case{300, -0.25, -2, 0.5 * 0.5 + 0.5 * 0.5}, Case{300, 3, 0, 0.5}}) {
    situation->distance_across = GuestFloat(c.distance);
    situation->pitch_error = GuestFloat(c.pitch);
    situation->yaw_error = GuestFloat(c.yaw);
    EXPECT_EQ(ScoreMidRangeAim(entity, situation), GuestFloat(c.score)) << c.distance;
  }
  // The distance is still 300 from the last case and both errors are zeroed, which scored 1 in
  // mode 16, so the 0 here can only come from the mode.
  entity->action_mode = 0;
  situation->pitch_error = GuestFloat(0.0);
  situation->yaw_error = GuestFloat(0.0);
  EXPECT_EQ(ScoreMidRangeAim(entity, situation), GuestFloat(0.0));
}

TEST_F(ProbeActions, TheVerticalCountdownMovesThenEndsTheHold) {
  const auto& classified = Stub(ClassifyTargetOffset);
  entity->action_duration = 50;
  entity->action_scratch_a = 1;
  VerticalRequestCountdown(entity, situation);
  EXPECT_EQ(entity->requests, 0x2000);
  EXPECT_EQ(entity->action_scratch_a, 0);
  EXPECT_EQ(classified.size(), 1u);
  // The count reached 0 in the first call. The second one therefore asks for 0x4000 instead of
  // 0x2000 and sets the elapsed time to the full duration of 50, which is what ends the hold.
  entity->requests = 0;
  VerticalRequestCountdown(entity, situation);
  EXPECT_EQ(entity->requests, 0x4000);
  EXPECT_EQ(entity->action_elapsed, 50);
  // In mode 15 a count of 4 neither falls nor requests anything. In mode 16 the same count is set
  // to 30 and 0x4000 is requested. The classifier stays at one call, so only the very first
  // countdown reached it.
  entity->action_scratch_a = 4;
  entity->action_mode = 15;
  entity->requests = 0;
  VerticalRequestCountdown(entity, situation);
  EXPECT_EQ(entity->requests, 0);
  EXPECT_EQ(entity->action_scratch_a, 4);
  entity->action_mode = 16;
  VerticalRequestCountdown(entity, situation);
  EXPECT_EQ(entity->action_scratch_a, 30);
  EXPECT_EQ(entity->requests, 0x4000);
  EXPECT_EQ(classified.size(), 1u);
}

TEST_F(ProbeActions, TheHeightAndRangeScoreWeighsThreeRamps) {
  // The stub tells the ramps apart by their input: the height difference is 15 - 10 = 5 and gives
  // 1.0, and the distance of 200 gives 0.5.
  const auto& ramps = Stub(RampDown, [](F32 x, F32, F32) {
    return x == GuestFloat(5.0) ? GuestFloat(1.0) : GuestFloat(0.5);
  });
  PlantFloats(&HeightRangeSeenScale, {100, 0.5, 0.25});
  entity->level_height = GuestFloat(15.0);
  Object(0)->position->y = GuestFloat(10.0);
  entity->range_limit = GuestFloat(300.0);
  situation->band_distance = GuestFloat(100.0);
  situation->distance_across = GuestFloat(200.0);
  situation->offset_angle = GuestFloat(-3.0);
  situation->yaw_error = GuestFloat(-2.0);  // 1 - 2 x 0.25
  EXPECT_EQ(ScoreHeightBearingRange(entity, situation),
            GuestFloat(0.5 * 0.5 + 1.0 * 0.375 + 0.5 * 0.125));
  EXPECT_THAT(ramps,
              ElementsAre(FieldsAre(GuestFloat(5.0), GuestFloat(10.0), GuestFloat(30.0)),
                          FieldsAre(GuestFloat(200.0), GuestFloat(100.0), GuestFloat(300.0))));
  // A null target is a valid input and scores 0, even with every other value left as it was.
  situation->target = nullptr;
  EXPECT_EQ(ScoreHeightBearingRange(entity, situation), GuestFloat(0.0));
}

TEST_F(ProbeActions, HeadingAheadHoldsItsSideWhileItMovesAndSwapsItWhenStuck) {
  i32 stuck = 0;
  Stub(IsObjectStuck, [&](Ptr<EntityRecord>, Ptr<ObjectRecord>) { return stuck; });
  Stub(ClassifyTargetOffset);
  const auto& orbits = Stub(OrbitPoint);
  const auto& turns = Stub(TurnTowardPointXZ);
  Stub(StepRequestMode);
  situation->band_distance = GuestFloat(90.0);
  situation->band_width = GuestFloat(12.0);
  situation->offset_angle = GuestFloat(0.5);
  HeadForPointAheadOfTarget(entity, situation);
  EXPECT_EQ(entity->requests, 0x0400);
  EXPECT_EQ(std::get<2>(orbits[0]), GuestFloat(90.0));
  EXPECT_EQ(std::get<2>(turns[0]), GuestFloat(12.0));
  entity->action_scratch_a = 3;
  // The angle changes sign while the count is 3, yet the side stays at 0x0400 and only the count
  // falls, to 2.
  situation->offset_angle = GuestFloat(-0.5);
  HeadForPointAheadOfTarget(entity, situation);
  EXPECT_EQ(entity->action_scratch_b, 0x0400);  // held
  EXPECT_EQ(entity->action_scratch_a, 2);
  // The stub reads `stuck` by reference, so every later call that asks finds the object stuck. The
  // side swaps to 0x0800 although the count was still 2, and both counters return to 0. The next
  // call swaps it back.
  stuck = 1;
  entity->stuck_count = 40;
  HeadForPointAheadOfTarget(entity, situation);
  EXPECT_EQ(entity->action_scratch_b, 0x0800);
  EXPECT_EQ(entity->action_scratch_a, 0);
  EXPECT_EQ(entity->stuck_count, 0);
  HeadForPointAheadOfTarget(entity, situation);
  EXPECT_EQ(entity->action_scratch_b, 0x0400);
  // Still stuck, so the side goes from 0x0400 to 0x0800 once more, and mode 16 adds 0x4000, which
  // makes 0x4800.
  entity->action_mode = 16;
  entity->requests = 0;
  HeadForPointAheadOfTarget(entity, situation);
  EXPECT_EQ(entity->requests, 0x4800);
  situation->target = nullptr;
  // Clearing the record first makes the empty list speak for the null-target call alone: it must
  // return before reaching any stubbed routine, the stuck test included.
  ForgetStubCalls();
  HeadForPointAheadOfTarget(entity, situation);
  EXPECT_TRUE(StubCallNames().empty());
}

TEST_F(ProbeActions, ATaskNearbyScoresOneAndIsKept) {
  const Ptr<TaskRecord> task = NewBytes(0x180).As<TaskRecord>();
  Ptr<TaskRecord> found = task;
  const auto& finds =
      Stub(FindTaskAimedAt, [&](Ptr<Vec4>, Ptr<F32>, u32, Ptr<TaskRecord>, F32) { return found; });
  Object(0)->unk8E = 0x0004;
  EXPECT_EQ(ScoreTaskNearby(entity, situation), GuestFloat(1.0));
  EXPECT_EQ(entity->approaching_task, task);
  found = nullptr;
  EXPECT_EQ(ScoreTaskNearby(entity, situation), GuestFloat(0.0));
  // The first search is handed null and the second the task kept by the first, so
  // `approaching_task` feeds back into the next search.
  EXPECT_THAT(finds, ElementsAre(FieldsAre(Ptr<Vec4>(Object(0)->position), _, 4u, nullptr,
                                           GuestFloat(300.0)),
                                 FieldsAre(_, _, _, task, _)));
  // The count of searches stays at 2, so mode 16 is ruled out before any search is made.
  entity->action_mode = 16;
  EXPECT_EQ(ScoreTaskNearby(entity, situation), GuestFloat(0.0));
  EXPECT_EQ(finds.size(), 2u);
}

}  // namespace
}  // namespace lifted

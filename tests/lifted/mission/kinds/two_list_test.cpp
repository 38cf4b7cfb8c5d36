// The two-list kind: its think routine and its actions.
#include "kinds_fixture.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/records/task.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

using testing::_;

// Fixture for scores and actions that take the entity and a situation record directly. Object(1)
// is the target until a test clears it. The heading limits are planted as pairs of 0.5 and 0.25,
// which makes the expected scores exact fractions.
struct TwoList : KindsFixture {
  TwoList() {
    situation->target = Object(1);
    PlantFloats(&NearHeadingLimit, {0.5, 0.25});
    PlantFloats(&AlignedHeadingLimit, {0.5, 0.25, 0.5, 0.25, 0.5, 0.25});
  }
  const Ptr<EntityRecord> entity = Entity(0);
  const Ptr<EntitySituation> situation = New<EntitySituation>();
};

// The number left is EntityCount less RemovedEntityCount: 5 - 3 = 2 keeps the long list of five
// actions, 5 - 4 = 1 takes the short list of three. 5 - 7 = -2 must also take the short list, so
// the difference has to be signed.
TEST_F(TwoList, TheShortListTakesOverWhenFewerThanTwoEntitiesAreLeft) {
  Stub(BuildEntitySituation);
  // ChooseObjectAction gets the list's address and its length as separate arguments; the two have
  // to change together or the choice would run past the short list.
  const auto& choices = Stub(ChooseObjectAction);
  Stub(SelectEntityWeapon);
  Stub(RequestObjectFire);
  Stub(RequestVerticalMove);
  EntityCount = 5;
  struct Case {
    i32 removed;
    u32 list;
    i32 count;
  };
  for (const Case c : {Case{3, 0x44EC90, 5}, Case{4, 0x44ED30, 3}, Case{7, 0x44ED30, 3}}) {
    RemovedEntityCount = c.removed;
    TwoListThink(entity, Object(0));
    EXPECT_EQ(std::get<1>(choices.back()).address, c.list);
    EXPECT_EQ(std::get<2>(choices.back()), c.count);
  }
  EXPECT_THAT(StubCallNames(), testing::Contains("RequestVerticalMove").Times(3));
}

// The score is 1 less the offset divided by the limit of its side. At 0.25 it is 1 - 0.25 / 0.5 =
// 0.5, at -0.25 it is 1 - 0.25 / 0.25 = 0, and at -0.5 it falls to -1, so it is not held at 0.
TEST_F(TwoList, TheHeadingScoresFallFromOneAtNoOffsetAndTheNearOneEndsAt150) {
  struct Case {
    double offset, distance, near, plain;
  };
  // Near limits 0.5 and 0.25; plain limits 0.5 and 0.25 as well here.
  for (const Case c :
       {Case{0, 100, 1, 1}, Case{0.25, 149.9, 0.5, 0.5}, Case{-0.25, 100, 0, 0},
        Case{-0.5, 100, -1, -1}, Case{0.25, 150.1, 0, 0.5}, Case{0.25, 150, 0, 0.5}}) {
    situation->offset_angle = GuestFloat(c.offset);
    situation->distance_across = GuestFloat(c.distance);
    EXPECT_EQ(ScoreHeadingMatchNear(entity, situation), GuestFloat(c.near)) << c.offset;
    EXPECT_EQ(ScoreHeadingMatch(entity, situation), GuestFloat(c.plain)) << c.offset;
  }
  // An offset of 0 would score a full 1, so the 0 that follows can come only from the missing
  // target.
  situation->target = nullptr;
  situation->offset_angle = GuestFloat(0.0);
  EXPECT_EQ(ScoreHeadingMatchNear(entity, situation), GuestFloat(0.0));
  EXPECT_EQ(ScoreHeadingMatch(entity, situation), GuestFloat(0.0));
}

// All limits include their end: 0.5 and 0.25 still count on either side, and so does a distance of
// 225. With one condition broken, as by 224, 0.6 or -0.3, the score is 0 and not something in
// between.
TEST_F(TwoList, TheAlignedScoreWantsTheTargetLinedUpAndAtRange) {
  struct Case {
    double heading, bearing, distance, score;
  };
  for (const Case c : {Case{0.5, 0.25, 225, 1}, Case{-0.5, -0.25, 300, 1}, Case{0.5, 0.25, 224, 0},
                       Case{0.6, 0, 300, 0}, Case{0, -0.3, 300, 0}}) {
    situation->offset_angle = GuestFloat(c.heading);
    situation->yaw_error = GuestFloat(c.bearing);
    situation->distance_across = GuestFloat(c.distance);
    EXPECT_EQ(ScoreAlignedAtRange(entity, situation), GuestFloat(c.score));
  }
}

// Both actions turn toward a point that OrbitPoint places, at 200 for the rush and at 300 for the
// cruise. The cruise also holds a height relative to the target.
TEST_F(TwoList, RushingAndCruisingTurnTowardAPointAheadOfTheTarget) {
  Stub(ClassifyTargetOffset);
  const auto& orbits = Stub(OrbitPoint);
  const auto& turns = Stub(TurnTowardPointXZ);
  F32 seen_rate = GuestFloat(0.0);
  // The weight is read inside the call, since that is when it matters: it goes in as 4 and
  // StepRequestMode sees 5.
  Stub(StepRequestMode,
       [&](Ptr<EntityRecord>, Ptr<EntitySituation> s) { seen_rate = s->mode_weights[2]; });
  situation->mode_weights[2] = GuestFloat(4.0);
  RushToHeadingPoint(entity, situation);
  EXPECT_EQ(std::get<2>(orbits[0]), GuestFloat(200.0));
  EXPECT_EQ(std::get<2>(turns[0]), GuestFloat(10.0));
  EXPECT_EQ(seen_rate, GuestFloat(5.0));

  Object(1)->position->y = GuestFloat(100.0);
  struct Case {
    double y;
    u16 requests;
  };
  // The target's y is 100 and a smaller y is higher. From 22 to 38 above it, ends included, no
  // vertical request is made. At 61 the machine is 39 above and gets 0x2000; at 79 it is 21 above
  // and gets 0x4000.
  for (const Case c : {Case{61, 0x2004}, Case{62, 0x0004}, Case{78, 0x0004}, Case{79, 0x4004}}) {
    entity->requests = 0;
    Object(0)->position->y = GuestFloat(c.y);
    CruiseToHeadingPoint(entity, situation);
    EXPECT_EQ(entity->requests, c.requests) << c.y;
  }
  EXPECT_EQ(std::get<2>(orbits.back()), GuestFloat(300.0));
  // Without a target not even the 0x0004 of the other cases is requested.
  situation->target = nullptr;
  entity->requests = 0;
  CruiseToHeadingPoint(entity, situation);
  EXPECT_EQ(entity->requests, 0);
}

// The wanted y is -40, with 5 of play on both sides. At -50 the difference is -40 + 50 = 10, which
// asks for 0x2000; at -45 it is exactly 5 and asks for nothing.
TEST_F(TwoList, HoveringKeepsItsHeightBand) {
  Stub(ClassifyTargetOffset);
  situation->height_above_target = GuestFloat(40.0);
  situation->height_band = GuestFloat(5.0);
  struct Case {
    double y;
    u16 requests;
  };
  // -40 - y against the band.
  for (const Case c : {Case{-50, 0x2000}, Case{-45, 0}, Case{-35, 0}, Case{-30, 0x4000}}) {
    entity->requests = 0;
    Object(0)->position->y = GuestFloat(c.y);
    HoverAndAim(entity, situation);
    EXPECT_EQ(entity->requests, c.requests) << c.y;
  }
  EXPECT_EQ(ScoreHasTargetAt187B98(entity, situation), GuestFloat(1.0));
}

// action_scratch_a counts down to the next decision and action_scratch_b holds the requests
// decided last. One deciding call sets the count to 60 and sixty more bring it to 0, so the call
// after those decides again.
TEST_F(TwoList, StrafingDecidesEvery61FramesAndSwapsSidesWhenStuck) {
  Stub(ClassifyTargetOffset);
  Stub(OrbitPoint);
  Stub(TurnTowardPointXZ);
  i32 stuck = 0;
  Stub(IsObjectStuck, [&](Ptr<EntityRecord>, Ptr<ObjectRecord>) { return stuck; });
  situation->height_above_target = GuestFloat(20.0);
  Object(0)->position->y = GuestFloat(-10.0);  // below -20 is above it: y > -20
  situation->offset_angle = GuestFloat(0.2);   // inside the window of 0.5
  // The action starts from cleared scratch, so its first call decides at once.
  ClearActionScratchAt1881A0(entity);
  StrafeNearHeadingPoint(entity, situation);
  EXPECT_EQ(entity->requests, 0x4400);
  EXPECT_EQ(entity->action_scratch_a, 60);
  for (i32 n = 0; n < 60; ++n) StrafeNearHeadingPoint(entity, situation);
  EXPECT_EQ(entity->action_scratch_a, 0);
  situation->offset_angle = GuestFloat(0.0);  // the second side; outside the window below -60
  Object(0)->position->y = GuestFloat(-70.0);
  PlantFloats(&StrafeWindow, {0.0, 0.25});
  StrafeNearHeadingPoint(entity, situation);
  // 0x2000 comes from the y of -70, above the wanted -20, and 0x0800 is the other side.
  EXPECT_EQ(entity->action_scratch_b, 0x2800);
  stuck = 1;
  // Clearing the count makes the next call decide without sixty calls in between.
  entity->action_scratch_a = 0;
  StrafeNearHeadingPoint(entity, situation);
  // While stuck, a decision swaps 0x0800 and 0x0400 instead of looking at the window, and asks for
  // 0x4000 although the y is still -70.
  EXPECT_EQ(entity->action_scratch_b, 0x4400);
  entity->action_scratch_a = 0;
  StrafeNearHeadingPoint(entity, situation);
  EXPECT_EQ(entity->action_scratch_b, 0x4800);
}

// Adds a task moving along x toward the entity's side. VectorNormalize is replaced by a plain
// copy, so the planted vectors reach the routine unscaled.
struct Dodge : TwoList {
  Dodge() {
    Stub(ClassifyTargetOffset);
    Stub(VectorNormalize, [](Ptr<Vec4> out, Ptr<Vec4> in) { MoveQuad(out, in); });
    task = New<TaskRecord>();
    // A slot number of 0 stands for a freed task, so a live one needs another value.
    task->slot_number = 3;
    PlantFloats(task->direction, {1, 0, 0, 0});
    PlantFloats(Object(0)->position, {2, 0, 0, 1});
    entity->approaching_task = task;
    // Each sector gets a bit of its own, so the request alone tells which sector was chosen:
    // sector 7 gives 0x80.
    for (u32 n = 0; n < 8; ++n) DodgeSectorRequests[n] = static_cast<u16>(1 << n);
    PlantFloats(&DodgeApproachThreshold, {0.5, 100, 200, -100, 200, 50, 100, 100, -100,
                                          200, -3,  -2,  -1,   0,   1,  2,   3,  // right
                                          -3,  -2,  -1,  0,    1,   2,  3});
  }
  Ptr<TaskRecord> task = nullptr;
};

// FindTaskAimedAt returns the task and writes its score through the pointer; ScoreApproachingTask
// hands back that score. The task held so far goes in as an argument, and without a target there
// is no search.
TEST_F(Dodge, TheScoreIsTheSearchsAndKeepsTheTaskChosen) {
  const auto& finds =
      Stub(FindTaskAimedAt, [this](Ptr<Vec4>, Ptr<F32> score, u32, Ptr<TaskRecord>, F32) {
        *score = GuestFloat(0.75);
        return task;
      });
  Object(0)->unk8E = 0x0002;
  EXPECT_EQ(ScoreApproachingTask(entity, situation), GuestFloat(0.75));
  EXPECT_THAT(finds, ElementsAre(FieldsAre(Ptr<Vec4>(Object(0)->position), _, 2u, task,
                                           GuestFloat(300.0))));
  situation->target = nullptr;
  entity->approaching_task = nullptr;
  EXPECT_EQ(ScoreApproachingTask(entity, situation), GuestFloat(0.0));
  EXPECT_EQ(finds.size(), 1u);
}

// The first deciding call sets a count of 30 and the sector is held while it runs down, which
// makes 31 frames with the deciding one.
TEST_F(Dodge, ATaskComingAtItGivesASectorHeldFor31Frames) {
  F32 passing = GuestFloat(0.0);
  // The two headings are told apart by the first argument: 1.0 is the x of the task's direction,
  // other values come from the positions.
  Stub(FloatArcTangent2,
       [&](F32 x, F32) { return x == GuestFloat(1.0) ? passing : GuestFloat(0.5); });
  // Heading from the task 0.5, the task's own heading 1.0: passing on the right. Toward the task
  // is 0.5 + 50 - 100, and less the yaw of -50 the bearing is 0.5: below the fifth threshold,
  // sector 7.
  entity->yaw = GuestFloat(-50.0);
  passing = GuestFloat(1.0);
  ReactToApproachingTask(entity, situation);
  EXPECT_EQ(entity->action_scratch_b, 7);
  EXPECT_EQ(entity->action_scratch_a, 30);
  EXPECT_EQ(entity->requests, 0x80);
  // Held until the countdown is out, whatever the angles do.
  passing = GuestFloat(0.0);
  entity->requests = 0;
  ReactToApproachingTask(entity, situation);
  EXPECT_EQ(entity->requests, 0x80);
  EXPECT_EQ(entity->action_scratch_a, 29);
  // Ends the hold, so the next call has to work out a new sector.
  entity->action_scratch_a = 0;
  ReactToApproachingTask(entity, situation);  // passing on the left: the other chain
  EXPECT_EQ(entity->action_scratch_b, 1);
}

// Giving up clears approaching_task and moves action_elapsed up to action_duration, which ends the
// action. The starting 3 of 40 makes that jump visible.
TEST_F(Dodge, ItGivesUpWhenTheTaskIsFreedOrTurnsAway) {
  entity->action_duration = 40;
  entity->action_elapsed = 3;
  PlantFloats(task->direction, {-1, 0, 0, 0});
  ReactToApproachingTask(entity, situation);
  EXPECT_EQ(entity->approaching_task, Ptr<TaskRecord>());
  EXPECT_EQ(entity->action_elapsed, 40);
  EXPECT_EQ(entity->requests, 0);
  // Aimed anyway, a task that turns away is still dodged; a freed one is not.
  entity->approaching_task = task;
  // With flag 0x20 the direction no longer decides, so the task is kept although it still points
  // away.
  task->flags = 0x20;
  Stub(FloatArcTangent2);
  ReactToApproachingTask(entity, situation);
  EXPECT_EQ(entity->approaching_task, task);
  // A freed slot outweighs the flag, which is still set here.
  task->slot_number = 0;
  entity->action_elapsed = 0;
  ReactToApproachingTask(entity, situation);
  EXPECT_EQ(entity->approaching_task, Ptr<TaskRecord>());
  EXPECT_EQ(entity->action_elapsed, 40);
  // Without a task only the target is classified.
  ForgetStubCalls();
  ReactToApproachingTask(entity, situation);
  EXPECT_THAT(StubCallNames(), ElementsAre("ClassifyTargetOffset"));
}

}  // namespace
}  // namespace lifted

// The link segment, the accelerating drift and the straight gather.
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/task_types/records.h"
#include "lifted/effects/task_types/routines.h"
#include "lifted/render/objects/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::FloatNear;
using testing::Pointwise;

// Three neighbouring pool tasks can form a chain, with the partner ahead and the back task behind.
// The words pointer views the first task's own memory as parameters, so writing through it changes
// the task.
class Segments : public GameTest {
 protected:
  Segments() {
    task->slot_number = 1;
    partner->slot_number = 2;
    back->slot_number = 3;
    // Pitch and yaw stand for the direction (yaw, 0, pitch) here.
    Stub(AnglesToDirection, [](Ptr<Vec4> d, Ptr<Vec4> a) {
      PlantFloats(d, {HostFloat(a->y), 0, HostFloat(a->x), 1});
    });
  }
  const Ptr<TaskRecord> task = &TaskPool[0], partner = &TaskPool[1], back = &TaskPool[2];
  const Ptr<TaskParameterWords> words = task.As<TaskParameterWords>();
};

// The set-up adds the bit 0x20 to the attach mode, takes its velocity from the target point with w
// set to 1, and doubles the scale in x, y and z alone.
TEST_F(Segments, ALinkSegmentDriftsAimsAtItsPartnerAndCutsItsBackLinkAtTheEnd) {
  Stub(ElevationTo, [](Ptr<Vec4>, Ptr<Vec4>) { return GuestFloat(0.25); });
  Stub(HeadingTo, [](Ptr<Vec4>, Ptr<Vec4>) { return GuestFloat(0.5); });
  PlantFloats(SecondPushDirection, {0, 1, 0, 0});
  LinkScaleFactor = 0.5f;
  LinkAlphaFactor = 0.75f;
  task->attach_mode = 0x01;
  PlantFloats(task->target_point, {1, 0, 0, 7});
  PlantFloats(task->scale, {1, 2, 3, 4});
  InitLinkSegmentTask(task);
  EXPECT_EQ(task->attach_mode, 0x21);
  EXPECT_EQ(task->lifetime, 40);
  EXPECT_THAT(HostFloats(task->velocity), ElementsAre(1, 0, 0, 1));
  EXPECT_THAT(HostFloats(task->scale), ElementsAre(2, 4, 6, 4));

  task->trail_previous = partner;
  task->trail_link = back;
  back->trail_previous = task;
  PlantFloats(partner->position, {1, 1, 3, 1});
  task->colour->w = 100.0f;
  task->lifetime = 2;
  // Calling through the stored pointers checks that the set-up installed both routines. The update
  // moves the task by its velocity plus the push; the second pass then aims from the new position,
  // 3 away from the partner.
  task->update_routine.Load()(task);
  EXPECT_THAT(HostFloats(task->position), ElementsAre(1, 1, 0, 0));
  EXPECT_EQ(back->trail_previous, task);
  task->second_pass_routine.Load()(task);
  EXPECT_THAT(HostFloats(task->rotation), ElementsAre(0.25, 0.5, 0, 1));
  EXPECT_THAT(HostFloats(task->scale), ElementsAre(1, 2, 2, 4));  // 3 / 1.5 along
  EXPECT_EQ(task->colour->w, GuestFloat(75));

  // On its last frame the segment clears the back task's pointer to it, so that task does not go
  // on aiming at a slot that may be reused. With 2 frames left the link was still whole.
  task->lifetime = 1;
  UpdateLinkSegmentTask(task);
  EXPECT_EQ(back->trail_previous, nullptr);
  // Without a partner there is no distance to stretch over: x and y are halved again, while z and
  // the rotation keep their values.
  task->trail_previous = nullptr;
  AlignLinkSegmentTask(task);  // unlinked: the factors only
  EXPECT_THAT(HostFloats(task->scale), ElementsAre(0.5, 1, 2, 4));
  EXPECT_THAT(HostFloats(task->rotation), ElementsAre(0.25, 0.5, 0, 1));
}

// The speed goes 3, 1, 0. The pushes are added to a freshly built velocity each frame, so the
// first push is still 1 in y after two frames instead of piling up to 2.
TEST_F(Segments, AnAcceleratingDriftSlowsToAStopAndIsPushedAfterItsVelocityIsRebuilt) {
  PlantFloats(FirstPushDirection, {0, 1, 0, 0});
  PlantFloats(SecondPushDirection, {0, 0, 2, 0});
  words->lifetime = 12;
  words->speed = 3.0f;
  words->rate = -2.0f;
  words->fade_step = 5.0f;
  PlantFloats(task->rotation, {1, 0, 0, 0});
  task->colour->w = 50.0f;
  InitAcceleratingDriftTask(task);
  EXPECT_EQ(task->lifetime, 12);
  EXPECT_THAT(HostFloats(task->velocity), ElementsAre(0, 0, 3, 1));
  EXPECT_EQ(task->update_routine.Load().pc, UpdateAcceleratingDriftTask.pc);
  words->push_first = 1;
  UpdateAcceleratingDriftTask(task);
  EXPECT_THAT(HostFloats(task->position, 3), ElementsAre(0, 0, 3));  // the launch velocity
  EXPECT_EQ(task->speed, GuestFloat(1));
  EXPECT_THAT(HostFloats(task->velocity, 3),
              Pointwise(FloatNear(1e-6), {0.0f, 1.0f, 1.0f}));  // a unit vector of speed 1
  EXPECT_EQ(task->colour->w, GuestFloat(45));
  words->push_second = 1;
  UpdateAcceleratingDriftTask(task);
  EXPECT_EQ(task->speed, GuestFloat(0));                             // −1 is stored as 0
  EXPECT_THAT(HostFloats(task->velocity, 3), ElementsAre(0, 1, 2));  // the pushes alone
}

// With speed 1 the steps are 1, 2 and 3, so the task is first set 6 ahead and three frames bring
// it exactly back to its origin. The alpha gains the rate of 2 a frame, reaching 6.
TEST_F(Segments, AStraightGatherSetsOutByItsTravelAndFliesBackAlongItsTurnedAngles) {
  PlantFloats(StraightGatherTurn, {0, 6, -3, -6});
  words->frames = 3;
  words->speed = 1.0f;
  words->rate = 2.0f;
  PlantFloats(task->rotation, {1, 0, 0, 0});
  InitStraightGatherTask(task);
  EXPECT_EQ(task->lifetime, 3);
  EXPECT_THAT(HostFloats(task->position, 3), ElementsAre(0, 0, 6));  // 1 + 2 + 3
  EXPECT_THAT(HostFloats(task->direction, 3), ElementsAre(0, 0, -1));
  for (i32 frame = 0; frame < 3; ++frame) UpdateStraightGatherTask(task);
  EXPECT_THAT(HostFloats(task->position, 3), ElementsAre(0, 0, 0));
  EXPECT_EQ(task->colour->w, GuestFloat(6));

  // The whole word counts for the travel, its low half for the life.
  words->frames = 0x10002;
  // A speed of 0 makes the travel nothing, however large the frame count is.
  words->speed = 0.0f;
  InitStraightGatherTask(task);
  EXPECT_EQ(task->lifetime, 2);
}

}  // namespace
}  // namespace lifted

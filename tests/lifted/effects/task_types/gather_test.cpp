// The gathering tasks: set out by the travel of their life, turned about, and stepping back.
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/task_types/records.h"
#include "lifted/effects/task_types/routines.h"
#include "lifted/library/format/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::FloatNear;
using testing::Pointwise;

class Gather : public GameTest {
 protected:
  Gather() {
    task->slot_number = 1;
    task->descriptor = descriptor;
    task->spawn_params = params;
    task->spawn_target = anchor;
    params->lifetime = 4;
    params->step_increment = 0.5f;
    descriptor->colour_start[3] = 20.0f;
    for (const Ptr<GatherConstants> c : {&GatherTaskConstants, &AnchoredGatherTaskConstants}) {
      PlantFloats(c, {1, 3, 6, -3, -6});
    }
    // Pitch and yaw stand for the direction (yaw, 0, pitch) here.
    Stub(AnglesToDirection, [](Ptr<Vec4> d, Ptr<Vec4> a) {
      PlantFloats(d, {HostFloat(a->y), 0, HostFloat(a->x), 1});
    });
    Stub(RandomNext, [this] { return draws.at(drawn++); });
  }
  std::vector<i32> draws = {0x8000, 0x4000};
  size_t drawn = 0;
  const Ptr<TaskRecord> task = &TaskPool[0];
  const Ptr<TaskDescriptor> descriptor = New<TaskDescriptor>();
  const Ptr<GatherParams> params = New<GatherParams>();
  const Ptr<Vec4> anchor = NewVector(0, 0, 0, 1);
};

TEST_F(Gather, AGatheringTaskSetsOutByItsWholeTravelAndStepsBackToTheAnchor) {
  PlantFloats(task->rotation, {1, 0, 0, 0});
  InitGatherTask(task);
  EXPECT_EQ(drawn, 2u);
  EXPECT_EQ(task->length, GuestFloat(1));  // 0.5 + 1 × 0.5
  EXPECT_EQ(task->lifetime, 4);
  EXPECT_THAT(HostFloats(task->position, 3), ElementsAre(0, 0, 10));  // 1 + 2 + 3 + 4
  // The yaw turned by 3, which is its bound as well: it stays; the pitch mirrored.
  EXPECT_THAT(HostFloats(task->rotation, 2), ElementsAre(-1, 3));
  EXPECT_EQ(task->gather_alpha_rate, GuestFloat(36));  // (0.25 × 64 + 128) / 4
  EXPECT_EQ(task->colour->w, GuestFloat(20));
  EXPECT_EQ(task->update_routine.Load().pc, UpdateGatherTask.pc);
  for (i32 frame = 0; frame < 4; ++frame) UpdateGatherTask(task);
  EXPECT_THAT(HostFloats(task->position, 3), Pointwise(FloatNear(1e-5), {0.0f, 0.0f, 0.0f}));
  EXPECT_EQ(task->colour->w, GuestFloat(164));
}

TEST_F(Gather, TheYawIsCorrectedOnceAndABoundItselfStays) {
  const auto yaw_after = [&](double yaw) {
    drawn = 0;
    PlantFloats(task->rotation, {0, yaw, 0, 0});
    InitGatherTask(task);
    return HostFloat(task->rotation->y);
  };
  EXPECT_EQ(yaw_after(-2), 1.0f);
  EXPECT_EQ(yaw_after(-6), -3.0f);  // the lower bound itself: left alone
  EXPECT_EQ(yaw_after(-7), 2.0f);   // −4, below: −4 − (−6)
  EXPECT_EQ(yaw_after(10), 7.0f);   // 13 − 6, once only
}

TEST_F(Gather, AnAnchoredTaskKeepsItsOffsetAndIsCarriedByItsAnchor) {
  PlantFloats(task->rotation, {1, 0, 0, 0});
  PlantFloats(task->position, {5, 5, 5, 1});
  InitAnchoredGatherTask(task);
  EXPECT_EQ(drawn, 2u);
  EXPECT_THAT(HostFloats(task->position), ElementsAre(5, 5, 5, 1));
  EXPECT_THAT(HostFloats(task->velocity, 3), ElementsAre(0, 0, 10));
  EXPECT_EQ(task->alpha_rate, GuestFloat(36));
  PlantFloats(anchor, {100, 0, 0, 1});
  UpdateAnchoredGatherTask(task);
  // The offset stepped by 1 along the turned direction (3, 0, −1).
  EXPECT_THAT(HostFloats(task->position), ElementsAre(103, 0, 9, 1));
}

}  // namespace
}  // namespace lifted

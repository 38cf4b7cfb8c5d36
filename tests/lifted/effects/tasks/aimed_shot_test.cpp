// The aimed shot's frames and its hit.

#include "lifted/effects/pool/routines.h"
#include "lifted/effects/tasks/records.h"
#include "lifted/effects/tasks/routines.h"
#include "task_test.h"

namespace lifted {
namespace {

// Steps an aimed shot through its update and its hit, with a second pooled task linked to it. The
// update derives a step from the elapsed ticks, and that step selects the model, the colour and
// scale, and the frame that arms collision. Position, scale factor and lifetime are passed on to
// the linked task, and both are asked to end together.
class AimedShot : public TaskTest {
 protected:
  AimedShot() {
    task->slot_number = 1;
    task->descriptor = descriptor;
    task->spawn_params = params;
    task->lifetime = 9;
    task->scale_factor = 1.25f;
    descriptor->cycle_length = 3;
    descriptor->ticks_per_step = 3;
    descriptor->first_model = 50;
    descriptor->model_count = 9;
    PlantFloats(descriptor->scale_end, {2, 4, 6, 0});
    PlantFloats(descriptor->colour_end, {20, 40, 60, 80});
    PlantFloats(task->scale, {9, 9, 9, 9});
    PlantFloats(task->velocity, {0, 1, 0, 0});
    PlantFloats(Ptr<void>(0x4D8108), {3, 6, -3, 6, 3, 6, -3, 6, 3, 6, -3, 6});
    params->collision_tick = 1;
    linked->slot_number = 2;
    task->linked_task = linked;
  }

  const Ptr<TaskRecord> task = &TaskPool[0], linked = &TaskPool[1];
  const Ptr<TaskDescriptor> descriptor = New<TaskDescriptor>();
  const Ptr<LaunchParams> params = New<LaunchParams>();
};

TEST_F(AimedShot, ItsFramesDriveModelCurvesAndCollision) {
  const auto& arms = Stub(SetTaskCollision);
  std::vector<u32> models;
  std::vector<float> reds;
  for (i32 update = 0; update < 10; ++update) {
    UpdateAimedShotTask(task);
    // Model records are 0x180 bytes apart, so the address converts back to a model number.
    models.push_back((task->model.Load().address - 0x372900) / 0x180);
    reds.push_back(HostFloat(task->colour->x));
  }
  EXPECT_THAT(models, ElementsAre(50, 50, 50, 51, 51, 51, 52, 52, 52, 53));
  // With a cycle of 3 the last key is step 2, so step 1 is halfway: 20 × 1 / 2 = 10.
  EXPECT_THAT(reds, ElementsAre(0, 0, 0, 10, 10, 10, 20, 20, 20, 20));  // then held
  // The fourth component is not part of the curve and keeps its planted 9.
  EXPECT_THAT(HostFloats(task->scale), ElementsAre(2, 4, 6, 9));
  EXPECT_EQ(arms.size(), 3u);  // each update of frame 1
  EXPECT_THAT(HostFloats(linked->position), ElementsAre(0, 10, 0, 0));
  // The test never sets this lifetime, so the 3 is what the update wrote into the linked task.
  EXPECT_EQ(linked->lifetime, 3);
  EXPECT_EQ(linked->scale_factor, GuestFloat(1.25));
  // A lifetime of 1 marks the last frame.
  task->lifetime = 1;
  UpdateAimedShotTask(task);
  EXPECT_EQ(task->flags, TaskRecord::kKillRequested);
  EXPECT_EQ(linked->flags, TaskRecord::kKillRequested);
}

TEST_F(AimedShot, AHitSpawnsItsEffectAndEndsBoth) {
  const auto& effects = Stub(SpawnEffect);
  task->side = 2;
  // The owner is read as a signed byte, so 0xFE reaches the effect as -2.
  task->owner = 0xFE;
  task->impact_effect = 0x17;
  AimedShotTaskHit(task, 0);
  EXPECT_THAT(effects, ElementsAre(FieldsAre(0x17, 2, -2, nullptr, &task->impact_position,
                                             &task->rotation, nullptr, nullptr, 0)));
  EXPECT_EQ(linked->flags, TaskRecord::kKillRequested);
  // Clearing the flags shows that a hit without an effect still requests the end by itself.
  task->flags = 0;
  task->impact_effect = 0;
  AimedShotTaskHit(task, 0);
  EXPECT_EQ(effects.size(), 1u);
  EXPECT_EQ(task->flags, TaskRecord::kKillRequested);
}

}  // namespace
}  // namespace lifted

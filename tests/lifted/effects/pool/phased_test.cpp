// The phased task: faded in, launched with its collision on, faded out.
#include "lifted/effects/pool/records.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/records/task.h"
#include "lifted/render/objects/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::ElementsAreArray;
using testing::FloatNear;
using testing::IsEmpty;
using testing::Pointwise;

// The SpawnTask stub hands out one task with a known slot number and spawn frame, the pair by
// which the effect later recognises it. The tests then step the update by hand, without the pool's
// countdown.
class PhasedTask : public GameTest {
 protected:
  PhasedTask() {
    PlantFloats(IdentityMatrix, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    PlantFloats(Ptr<F32>(0x4D8658), {3.14159, 6.28318});
    Stub(SpawnTask,
         [this](i32 kind, i32, i32, i32, i32, i32 scale, i32, i32 side, i32 owner, i32 damage) {
           // The task starts with no size, although the effect's own scale was planted as 1.
           EXPECT_THAT(HostFloats(Ptr<Vec4>(u32(scale))), ElementsAre(0, 0, 0, 1));
           EXPECT_EQ(std::tie(kind, side, owner, damage), std::make_tuple(8, -1, 3, 0x4000));
           task->slot_number = 2;
           task->spawn_frame = 77;
           task->descriptor = kind_keys;
           return task;
         });
    effect->definition = definition.As<u16>();
    effect->side = -1;
    effect->owner = 3;
    effect->damage = Ptr<void>(0x4000);
    PlantFloats(effect->position, {1, 2, 3, 1});
    PlantFloats(effect->scale, {1, 1, 1, 1});
    definition->task_kind = 8;
    // This is the id of the child effect that a contact spawns.
    definition->unk06 = 40;
    definition->spread = 4.0f;      // the speed
    definition->task_scale = 1.0f;  // fades on
    PlantFloats(&kind_keys->scale_end, {5, 10, 20, 1});
  }
  const Ptr<EffectDefinition> definition = New<EffectDefinition>();
  const Ptr<EffectRecord> effect = New<EffectRecord>();
  const Ptr<TaskRecord> task = New<TaskRecord>();
  const Ptr<TaskDescriptor> kind_keys = New<TaskDescriptor>();
  const Calls<Ptr<TaskRecord>, Ptr<Matrix4>>& attached = Stub(AttachTaskMatrix);
};

TEST_F(PhasedTask, ItFadesInIsLaunchedWithItsCollisionAndFadesOut) {
  const auto& children = Stub(SpawnEffect);
  PhasedTaskEffectStart(effect);
  EXPECT_THAT(attached, ElementsAre(FieldsAre(task, Ptr<Matrix4>(&effect->matrix))));
  EXPECT_EQ(effect->lifetime, 30);
  EXPECT_EQ(effect->first_routine.Load().pc, PhasedTaskEffectUpdate.pc);
  std::vector<float> alphas;
  for (i32 n = 0; n < 30; ++n) {
    // The mark stands during updates 9 and 10, and each of them spawns one child, hence the two
    // children below.
    if (n == 9) task->contact_mode = 1;  // the collision pass marks it
    if (n == 11) task->contact_mode = 0;
    PhasedTaskEffectUpdate(effect);
    alphas.push_back(HostFloat(task->colour->w));
    EXPECT_EQ(task->lifetime, 2);
    // Clearing the lifetime shows that every update sets it to 2 again, rather than the start
    // having set it once.
    task->lifetime = 0;
    // The sixth update is the first at full size, the same one at which alpha reaches 128.
    if (n == 5) EXPECT_THAT(HostFloats(&effect->scale, 3), ElementsAre(5, 10, 20));
    if (n == 6) {
      // The launch comes one update after the fade-in is complete. The task's side is 1 where the
      // effect has -1, and the children below carry that 1 as well.
      EXPECT_EQ(std::make_tuple(task->collision_mode.Load(), task->side.Load(),
                                task->collision_active.Load(), task->owner.Load()),
                std::make_tuple(u8(3), i8(1), u8(1), u8(3)));
      EXPECT_EQ(HostFloat(task->speed), 4);
      // Aimed back along the matrix's direction row, from its translation.
      EXPECT_THAT(HostFloats(&task->position), ElementsAre(1, 2, 3, 1));
      EXPECT_THAT(HostFloats(&task->direction), Pointwise(FloatNear(1e-6), {0, 0, -1, 1}));
      // With the identity matrix the direction row is 0, 0, 1. Reversed and multiplied by the
      // speed of 4 it gives -4 on the third axis.
      EXPECT_THAT(HostFloats(&task->velocity), Pointwise(FloatNear(1e-5), {0, 0, -4, 1}));
    }
  }
  // One step is 128 / 5 = 25.6. Alpha climbs from 0 at update 0 to 128 at update 5, holds through
  // update 23 and then falls by the same step. The fall is not held at 0, so update 29 gives
  // -25.6.
  EXPECT_THAT(alphas, Pointwise(FloatNear(1e-4),
                                std::vector<float>{0,     25.6, 51.2, 76.8, 102.4, 128,  128, 128,
                                                   128,   128,  128,  128,  128,   128,  128, 128,
                                                   128,   128,  128,  128,  128,   128,  128, 128,
                                                   102.4, 76.8, 51.2, 25.6, 0,     -25.6}));
  EXPECT_THAT(
      children,
      ElementsAre(FieldsAre(40, 1, 3, nullptr, &task->position, nullptr, nullptr, nullptr, 0),
                  FieldsAre(40, 1, 3, nullptr, &task->position, nullptr, nullptr, nullptr, 0)));
  // The fade-out has taken back what the launch set, so the fading task no longer carries a
  // collision mode, side or owner.
  EXPECT_EQ(std::make_tuple(task->collision_mode.Load(), task->side.Load(), task->owner.Load()),
            std::make_tuple(u8(0), i8(0), u8(0)));
}

TEST_F(PhasedTask, WithoutFadesTheSizeAndAlphaStayNothing) {
  // Size and alpha are raised by the fade-in alone, so with fades off they keep their starting
  // zeros through the whole run.
  definition->task_scale = 0.0f;
  PhasedTaskEffectStart(effect);
  for (i32 n = 0; n < 30; ++n) PhasedTaskEffectUpdate(effect);
  EXPECT_EQ(HostFloat(task->colour->w), 0);
  EXPECT_THAT(HostFloats(&effect->scale, 3), ElementsAre(0, 0, 0));
}

// The effect keeps its task by address only: once that slot is freed or holds a later task, the
// effect must not go on writing into it.
TEST_F(PhasedTask, ATaskThatIsGoneOrReplacedIsLeftAlone) {
  PhasedTaskEffectStart(effect);
  PhasedTaskEffectUpdate(effect);
  // Slot number 0 stands for a freed slot. The pair 2 and 78 has the right slot number but a later
  // spawn frame, so it is another task in the same place; both values must match before the effect
  // writes.
  for (const auto& [serial, stamp] : std::vector<std::pair<i16, u16>>{{0, 77}, {2, 78}}) {
    task->slot_number = serial;
    task->spawn_frame = stamp;
    task->lifetime = 9;
    task->colour->w = 50.0f;
    PhasedTaskEffectUpdate(effect);
    EXPECT_EQ(task->lifetime, 9);
    EXPECT_EQ(HostFloat(task->colour->w), 50);
  }
  // Only the update that still had its task was counted; the two that lost it did not move the
  // phases on.
  EXPECT_EQ(effect->count_word, 1);

  // Without a task the type ends at once.
  Stub(SpawnTask);
  // The bare stub answers null, so the start has to stop before it writes through the task.
  const Ptr<EffectRecord> other = New<EffectRecord>();
  other->definition = definition.As<u16>();
  PhasedTaskEffectStart(other);
  EXPECT_FALSE(other->first_routine.Load());
  EXPECT_EQ(other->lifetime, 0);
}

}  // namespace
}  // namespace lifted

// Where a task's area effect starts: at its attach matrix, in that matrix's frame, or where it is.

#include "lifted/effects/areas/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/records/task.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Checks which position a task hands to the area effect it starts, and when it starts none. The
// stub copies the position at the moment of the call, because it arrives as a pointer. The attach
// mode's upper bits choose between the task's own position, the attach matrix's origin, and the
// task's position carried through that matrix.
class TaskAreaEffect : public GameTest {
 protected:
  TaskAreaEffect() {
    Stub(StartAreaEffect, [this](i32, i32, Ptr<Vec4> at, i32, F32, F32, F32, F32) {
      where.push_back(HostFloats(at));
      return 1;
    });
    // The w of 9 marks this position when it is passed on untouched; the results that come from
    // the matrix have a w of 1.
    PlantFloats(task->position, {1, 2, 3, 9});
    PlantFloats(task->rotation, {1, 1, 1, 0});
    PlantFloats(task->scale, {4, 4, 4, 1});
    // Swaps x and y, doubles z, and moves by (10, 20, 30).
    PlantFloats(frame, {0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 2, 0, 10, 20, 30, 1});
    task->attach_target = frame;
    PlantFloats(colour, {128, 64, 32});
  }

  const Ptr<TaskRecord> task = New<TaskRecord>();
  const Ptr<Matrix4> frame = New<Matrix4>();
  const Ptr<F32> colour = New<F32>(4);
  std::vector<std::vector<float>> where;
};

TEST_F(TaskAreaEffect, TheAttachModeChoosesThePosition) {
  // Stubbing again gives the test the list of calls, which it needs for the other arguments.
  const auto& starts =
      Stub(StartAreaEffect, [this](i32, i32, Ptr<Vec4> at, i32, F32, F32, F32, F32) {
        where.push_back(HostFloats(at));
        return 1;
      });
  // Bit 0x80 takes the matrix origin and outranks 0x40, as 0xC0 shows. Bit 0x40 alone transforms
  // (1, 2, 3): swapped and doubled to (2, 1, 6), then moved to (12, 21, 36). Bit 0x01 has no say.
  for (const u8 mode : {0x00, 0x80, 0xC0, 0x40, 0x01}) {
    task->attach_mode = mode;
    StartTaskAreaEffect(task, colour, 6, GuestFloat(2.5));
  }
  EXPECT_THAT(where, ElementsAre(ElementsAre(1, 2, 3, 9), ElementsAre(10, 20, 30, 1),
                                 ElementsAre(10, 20, 30, 1), ElementsAre(12, 21, 36, 1),
                                 ElementsAre(1, 2, 3, 9)));
  ASSERT_EQ(starts.size(), 5u);
  EXPECT_THAT(starts[0], FieldsAre(3, 0, testing::_, 6, GuestFloat(2.5), GuestFloat(128),
                                   GuestFloat(64), GuestFloat(32)));
  // The transformed point must not be written back into the task.
  EXPECT_THAT(HostFloats(task->position), ElementsAre(1, 2, 3, 9));
}

// Zero and negative values are refused alike, for the duration and for the strength.
TEST_F(TaskAreaEffect, NoDurationOrNoStrengthStartsNothing) {
  StartTaskAreaEffect(task, colour, 0, GuestFloat(2));
  StartTaskAreaEffect(task, colour, -3, GuestFloat(2));
  StartTaskAreaEffect(task, colour, 4, GuestFloat(0));
  StartTaskAreaEffect(task, colour, 4, GuestFloat(-1));
  EXPECT_THAT(where, IsEmpty());
}

}  // namespace
}  // namespace lifted

/*
 * Checks the tasks that fade a screen model out or in. Beginning a task puts it in the first free
 * entry of the screen task table and returns that index, or -1 when the table is full. A hide
 * lowers the alpha frame by frame, then moves the model's slot routines into the player record; a
 * show puts them back and raises the alpha by one step. Family A goes through
 * SharedScreenRecordPointer, family B uses PlayerData[1], and each has its own model and steps.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "lifted/menu/machine_models/records.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/records/menu.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

class FadeTasksTest : public GameTest {
 protected:
  FadeTasksTest() {
    // The step for fading in comes first, then the one for fading out; family B's pair below has
    // the same order.
    PlantFloats(&ScreenModelFadeInStep, {16, 48});
    PlantFloats(&ScreenModelFadeInStepB, {64, 128});
    ScreenModelWorkPointer = New<ScreenModelWork>();
    ScreenModelWorkPointerB = New<ScreenModelWork>();
    SharedScreenRecordPointer = PlayerData[0];
    PlayerData[0]->model_slot = 12;
    PlayerData[1]->model_slot = 13;
    // Both models start out shown, with different slots, so that each test can see that the other
    // family's slot is left alone.
    for (i32 slot : {12, 13}) {
      MenuSlotTables->updates[slot] = UpdateSlidePanel.As<void(i32)>();
      MenuSlotTables->draws[slot] = DrawSlidePanel.As<void(i32)>();
      MenuSlotTables->finals[slot] = FinishSlidePanel.As<void(i32)>();
    }
  }

  // The screen task and post passes of one frame.
  static void Frame() {
    // The post tasks wait until the whole task table has run, so they see what the tasks of the
    // same frame did.
    for (i32 i = 0; i < kScreenTasks; ++i) {
      if (MenuSlotTables->screen_tasks[i]) MenuSlotTables->screen_tasks[i](i);
    }
    for (i32 i = 0; i < kScreenTasks; ++i) {
      if (MenuSlotTables->screen_post_tasks[i]) MenuSlotTables->screen_post_tasks[i](i);
    }
  }
  static float Alpha(Ptr<ScreenModelWork> model) { return HostFloat(model->alpha); }
};

TEST_F(FadeTasksTest, AHideFadesOutThenParksTheSlotAndAShowPutsItBack) {
  const Ptr<ScreenModelWork> model = ScreenModelWorkPointer;
  model->alpha = 128.0f;
  // With entry 0 in use, the begin has to take entry 1.
  MenuSlotTables->screen_tasks[0] = FinishScreenModelFade.As<void(i32)>();  // taken
  EXPECT_EQ(BeginScreenTask(0x100), 1);  // only the low byte counts: a hide
  std::vector<float> alphas;
  for (i32 frame = 0; frame < 3; ++frame) {
    Frame();
    alphas.push_back(Alpha(model));
  }
  // 128 drops by 48 to 80 and 32; the next step would give -16 and stops at 0.
  EXPECT_EQ(alphas, (std::vector<float>{80, 32, 0}));
  EXPECT_FALSE(MenuSlotTables->draws[12].Load());
  EXPECT_FALSE(MenuSlotTables->updates[12].Load());
  EXPECT_EQ(PlayerData[0]->parked_draw.Load(), DrawSlidePanel.As<void(i32)>());
  EXPECT_FALSE(MenuSlotTables->screen_tasks[1].Load());  // freed
  EXPECT_TRUE(MenuSlotTables->screen_tasks[0].Load());
  EXPECT_TRUE(MenuSlotTables->draws[13].Load());  // family B's model is not touched

  // A show need not be 1: any nonzero low byte will do, here 2.
  EXPECT_EQ(BeginScreenTask(2), 1);
  Frame();
  EXPECT_EQ(MenuSlotTables->draws[12].Load(), DrawSlidePanel.As<void(i32)>());
  EXPECT_EQ(MenuSlotTables->finals[12].Load(), FinishSlidePanel.As<void(i32)>());
  EXPECT_FLOAT_EQ(Alpha(model), 16.0f);
  EXPECT_FALSE(MenuSlotTables->screen_tasks[1].Load());  // a show finishes in its first frame
}

TEST_F(FadeTasksTest, FamilyBFadesItsOwnModelInTheFixedScreenRecord) {
  const Ptr<ScreenModelWork> model = ScreenModelWorkPointerB;
  model->alpha = 100.0f;
  // The table is empty in this test, so the task gets entry 0.
  EXPECT_EQ(BeginScreenTaskB(0), 0);
  Frame();
  EXPECT_FLOAT_EQ(Alpha(model), 0.0f);  // a step of 128 lands on 0: the hide is complete
  EXPECT_FALSE(MenuSlotTables->draws[13].Load());
  EXPECT_TRUE(MenuSlotTables->draws[12].Load());
  EXPECT_EQ(PlayerData[1]->parked_update.Load(), UpdateSlidePanel.As<void(i32)>());
  EXPECT_EQ(BeginScreenTaskB(1), 0);
  Frame();
  Frame();
  EXPECT_FLOAT_EQ(Alpha(model), 64.0f);  // the task ended after its first step
  EXPECT_TRUE(MenuSlotTables->draws[13].Load());
}

TEST_F(FadeTasksTest, WithEveryTaskEntryTakenABeginIsDroppedAndNothingOutsideIsWritten) {
  for (i32 i = 0; i < kScreenTasks; ++i) {
    MenuSlotTables->screen_tasks[i] = FinishScreenModelFade.As<void(i32)>();
  }
  // Values that a begin would be likely to overwrite, so that a dropped one shows it left the task
  // record alone.
  ScreenModelTaskA->task = 7;
  ScreenModelTaskA->finished = 0;
  // Index -1 of the task table and of the post table would land on these two words, so a begin
  // that used its failed search as an index would change them.
  const Ptr<u32> before_tasks(0x4956A0 - 4), before_posts(0x4956D0 - 4);
  *before_tasks = 0x11111111;  // the last word of the final table
  *before_posts = 0x22222222;  // the last word of the task table
  EXPECT_EQ(BeginScreenTask(1), -1);
  EXPECT_EQ(*before_tasks, 0x11111111u);
  EXPECT_EQ(*before_posts, 0x22222222u);
  EXPECT_EQ(ScreenModelTaskA->task, 7);
  EXPECT_EQ(ScreenModelTaskA->restore_pending, 0);
}

}  // namespace
}  // namespace lifted

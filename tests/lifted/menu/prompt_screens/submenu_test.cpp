// The submenu: its start, its frame loop and the tasks that pace and end it.
#include <string>
#include <vector>

#include "lifted/menu/card_pages/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/page_menus/routines.h"
#include "lifted/menu/prompt_screens/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/saves/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Input, drawing and waiting are stubbed but the task runners are not, so the submenu's own screen
// task and post task do the pacing and the ending. SubmenuEnter has to come before
// SubmenuFrameLoop, because it sets the work pointer and registers both tasks.
class SubmenuLoop : public GameTest {
 public:
  SubmenuLoop() {
    MenuWorkAreaTable[kSubmenuWorkArea] = work.As<u8>();
    SubmenuPagePointer = page;
    for (const auto step : {MenuPollInput, SetupMenuViewMatrix, MenuVif1Kick1, MenuVif1Kick2}) {
      Stub(step);
    }
    Stub(SoundTick);
    Stub(sceGsSyncPath);
    Stub(GsWaitVerticalBlank);
    Stub(GsSetDrawOffset);
    Stub(FlushCache);
    Stub(GsSwapDoubleBuffer);
    Stub(MenuFrameStart);
    Stub(SubmenuPageDrawPass);
    Stub(CreateCornerSprite);
    Stub(PadSetRepeat);
    // The pages ask for the end in the thirtieth frame.
    Stub(SubmenuPageStep, [this] {
      if (++steps == 30) SubmenuCloseRequest = 1;
      return 0u;
    });
  }

  i64 Count(const std::string& name) const {
    const std::vector<std::string> names = StubCallNames();
    return std::count(names.begin(), names.end(), name);
  }

  Ptr<SubmenuWork> work = NewBytes(0x100).As<SubmenuWork>();
  Ptr<SubmenuPageRecord> page = NewBytes(0x20).As<SubmenuPageRecord>();
  i32 steps = 0;
};

TEST_F(SubmenuLoop, TheLoopEndsWhenThePostTaskClearsTheWorkPointerAfterTwentyClosingFrames) {
  const auto& cleared = Stub(PadClearRepeat);
  // These start at values other than zero so that the zeros expected later show a real reset:
  // SaveNameSet by SubmenuEnter, MenuUnk4685C4 by the time the loop has ended.
  SaveNameSet = 9;
  MenuUnk4685C4 = 7;
  SubmenuKind = 1;
  SubmenuEnter(1);
  EXPECT_EQ(SaveNameSet, 0);
  EXPECT_EQ(SubmenuWorkPointer.Load(), work);
  EXPECT_EQ(work->task, 0);
  EXPECT_EQ(work->widget_request, 1);
  EXPECT_EQ(MenuSlotTables->screen_tasks[0].Load().pc, SubmenuScreenTask.pc);
  EXPECT_EQ(MenuSlotTables->screen_post_tasks[0].Load().pc, SubmenuPostTask.pc);
  EXPECT_EQ(MenuScreenStates->submenu_running, 1);
  EXPECT_EQ(Count("PadSetRepeat"), 6);

  SubmenuFrameLoop(0);
  // The close request of frame 30 is taken at once; twenty frames later the post task ends the
  // submenu, and the next frame goes no further than the page step.
  EXPECT_EQ(steps, 50);
  // Closing frames 1 to 20 fall in frames 30 to 49. Frame 50 still polls and steps the pages but
  // stops before the sound tick, which gives 50 polls and 49 ticks.
  EXPECT_EQ(Count("MenuPollInput"), 50);
  EXPECT_EQ(Count("MenuFrameStart"), 49);
  EXPECT_EQ(Count("SoundTick"), 49);
  const std::vector<std::string> names = StubCallNames();
  EXPECT_THAT(
      std::vector<std::string>(names.end() - 4, names.end()),
      ElementsAre("MenuFrameStart", "MenuPollInput", "SetupMenuViewMatrix", "SubmenuPageStep"));
  EXPECT_EQ(SubmenuWorkPointer.Load(), Ptr<SubmenuWork>());
  EXPECT_FALSE(MenuSlotTables->screen_tasks[0].Load());
  EXPECT_FALSE(MenuSlotTables->screen_post_tasks[0].Load());
  // Six clears answer the six PadSetRepeat calls made on entry, each with a mask of a single bit.
  EXPECT_THAT(cleared, ElementsAre(FieldsAre(0, 0, 0x10u), FieldsAre(0, 0, 0x40u),
                                   FieldsAre(0, 0, 0x80u), FieldsAre(0, 0, 0x20u),
                                   FieldsAre(0, 0, 0x400u), FieldsAre(0, 0, 0x800u)));
  // The record is read through the fixture's own pointer, because SubmenuWorkPointer is null by
  // now.
  EXPECT_EQ(work->closing_frames, 20);
  EXPECT_EQ(work->closed, 1);
  EXPECT_EQ(MenuLeaveRequest, 0);
  EXPECT_EQ(MenuUnk4685CC, 3);
  EXPECT_EQ(MenuFrameReport, 1);
  EXPECT_EQ(MenuUnk4685C4, 0);
  EXPECT_EQ(MenuInputPhase, 0);
  EXPECT_EQ(SubmenuKind, 0);                  // ended by the close request
  EXPECT_EQ(Count("CreateCornerSprite"), 1);  // the frame counter reached 25 before the end
  // Each of the 49 completed frames draws the pages twice; the last frame ends before drawing.
  EXPECT_EQ(Count("SubmenuPageDrawPass"), 2 * 49);
}

TEST_F(SubmenuLoop, ThePagesEndItOnceTheyHaveStartedAndTheMenuTakesInput) {
  Stub(PadClearRepeat);
  // This replaces the constructor's step, so no close request is raised and page->leave alone has
  // to end the submenu.
  Stub(SubmenuPageStep, [this] {
    if (++steps == 1) SubmenuPagesStarted = 1;
    if (steps == 5) page->leave = 1;
    return 0u;
  });
  SubmenuEnter(0);
  // The leave set in step 5 waits until frame 21. Closing then takes frames 21 to 40, and frame 41
  // goes no further than the page step.
  SubmenuFrameLoop(1);
  // Nothing closes before the menu takes input at frame counter 20.
  EXPECT_EQ(steps, 21 + 20);
  EXPECT_EQ(SubmenuKind, 0);
}

TEST_F(SubmenuLoop, WithNoFreeScreenTaskTheSubmenuEndsAtOnceAndWritesNothingBeforeTheTables) {
  for (i32 n = 0; n < kScreenTasks; ++n) MenuSlotTables->screen_tasks[n] = MenuSlotRoutine(0x100);
  // The word just in front of each table is where a failed search would store if its result were
  // used as index -1, so both words must still be zero after SubmenuEnter.
  const Ptr<u32> before = MenuSlotTables->screen_tasks.As<u32>() - 1;
  const Ptr<u32> gap = MenuSlotTables->screen_post_tasks.As<u32>() - 1;
  SubmenuEnter(0);
  EXPECT_EQ(*before, 0u);
  EXPECT_EQ(*gap, 0u);
  SubmenuFrameLoop(1);
  EXPECT_EQ(Count("MenuPollInput"), 1);
  EXPECT_EQ(Count("RunMenuScreenTasks"), 0);
}

}  // namespace
}  // namespace lifted

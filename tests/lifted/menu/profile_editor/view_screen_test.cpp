// The machine view sub-screen: its set-up, its frame loop, and the tasks that pace and end it.
#include <string>
#include <vector>

#include "lifted/flow/boot/main_data.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/profile_editor/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Runs the sub-screen's set-up, frame loop and two tasks with the input, drawing, sound and pad
// routines stubbed, then reads the outcome from the work block and the menu globals.
// ScreenMViewEnter takes a free task slot and publishes the work block in MenuWindowParamArea,
// which the frame loop needs to keep going. ScreenMViewTask counts frames, switches input on and
// counts down the closing until it sets done. ScreenMViewPostTask then clears the pointer and the
// slot, and the loop stops at its next load step.
class ScreenMView : public GameTest {
 public:
  ScreenMView() {
    MenuWorkAreaTable[kScreenMWorkArea] = work.As<u8>();
    MachineViewWorkPointer = machine_view;
    for (const auto step : {MenuReadInput, SetupMenuViewMatrix, MenuVif1Kick1, MenuVif1Kick2}) {
      Stub(step);
    }
    Stub(SoundTick);
    Stub(CheckStreamFinished);
    Stub(sceGsSyncPath);
    Stub(GsWaitVerticalBlank);
    Stub(GsSetDrawOffset);
    Stub(FlushCache);
    Stub(GsSwapDoubleBuffer);
    Stub(MenuFrameStart);
    Stub(CreateCornerSprite);
    Stub(PadSetRepeat);
    Stub(PadClearRepeat);
    // The view is set up at once; its model is in after the tenth load step.
    Stub(MachineViewLoadStep, [this] {
      // The set-up puts MachineViewReady back to 0, so the flag has to be raised from inside the
      // loop. leave_flag follows on the tenth call, well before the task switches input on.
      MachineViewReady = 1;
      if (++steps == 10) machine_view->leave_flag = 1;
      return 0;
    });
    Stub(MachineViewDraw);
  }

  i64 Count(const std::string& name) const {
    const std::vector<std::string> names = StubCallNames();
    return std::count(names.begin(), names.end(), name);
  }

  Ptr<ScreenMViewWork> work = NewBytes(0x100).As<ScreenMViewWork>();
  Ptr<MachineViewWork> machine_view = New<MachineViewWork>();
  i32 steps = 0;
};

TEST_F(ScreenMView, TheSetUpRegistersTheTasksAndLaysOutTwoWindows) {
  // Stubbing the routine again yields the record of its arguments, which the constructor's stub
  // did not keep.
  const auto& repeats = Stub(PadSetRepeat);
  // A dummy routine occupies slot 0, so the set-up has to register its tasks in slot 1.
  MenuSlotTables->screen_tasks[0] = MenuSlotRoutine(0x100);
  // These values differ from what the set-up stores, which makes each store visible. The 3 must
  // also survive as view_open_before while the flag itself becomes 1.
  MenuScreenStates->machine_view_open = 3;
  MenuCursorTable[0] = 9;
  MenuUnk4685CC = 9;
  MachineViewReady = 1;
  EXPECT_EQ(ScreenMViewEnter(), 1);

  EXPECT_EQ(MenuWindowParamArea.Load().As<ScreenMViewWork>(), work);
  EXPECT_EQ(work->task, 1);
  EXPECT_EQ(MenuSlotTables->screen_tasks[1].Load().pc, ScreenMViewTask.pc);
  EXPECT_EQ(MenuSlotTables->screen_post_tasks[1].Load().pc, ScreenMViewPostTask.pc);
  EXPECT_EQ(work->unkB2, 2);
  EXPECT_EQ(work->view_open_before, 3u);
  EXPECT_EQ(MenuScreenStates->machine_view_open, 1);
  EXPECT_EQ(MenuCursorTable[0], 0);
  EXPECT_EQ(MenuUnk4685CC, 0);
  EXPECT_EQ(MachineViewReady, 0);
  EXPECT_THAT(repeats,
              ElementsAre(FieldsAre(0, 0, 0x10u, 20u, 10u), FieldsAre(0, 0, 0x40u, 20u, 10u),
                          FieldsAre(0, 0, 0x80u, 20u, 10u), FieldsAre(0, 0, 0x20u, 20u, 10u),
                          FieldsAre(0, 0, 0x400u, 20u, 10u), FieldsAre(0, 0, 0x800u, 20u, 10u)));
  // Holds just what differs between the two windows; the remaining fields are compared with the
  // same constants for both.
  struct Expected {
    F32 left, top, right, bottom;
    i32 slot;
  };
  const Expected expected[] = {{156.0f, 24.0f, 464.0f, 40.0f, 10},
                               {16.0f, 408.0f, 624.0f, 424.0f, 11}};
  for (i32 k = 0; k < 2; ++k) {
    const Ptr<MenuWindowParams> window = work->windows + k;
    EXPECT_EQ(window->left, expected[k].left);
    EXPECT_EQ(window->top, expected[k].top);
    EXPECT_EQ(window->right, expected[k].right);
    EXPECT_EQ(window->bottom, expected[k].bottom);
    EXPECT_EQ(window->left_cap_width, F32(16.0f));
    EXPECT_EQ(window->right_cap_width, F32(16.0f));
    EXPECT_EQ(window->opening_frames, F32(5.0f));
    EXPECT_EQ(window->opening_factor, F32(50.0f));
    EXPECT_EQ(window->colour[0], F32(5.0f));
    EXPECT_EQ(window->colour[1], F32(125.0f));
    EXPECT_EQ(window->colour[2], F32(150.0f));
    EXPECT_EQ(window->alpha, F32(128.0f));
    EXPECT_EQ(window->item_word, -1);
    EXPECT_EQ(window->highlight_group, -1);
    EXPECT_EQ(window->slot_request, expected[k].slot);
    EXPECT_EQ(window->texture, 1);
    EXPECT_EQ(window->cursor_entry, -1);
    EXPECT_EQ(window->style, 0);
    EXPECT_EQ(window->extra, 0xFF);
  }
}

TEST_F(ScreenMView, TheSubScreenClosesOnceInputIsOnAndTheModelHasLoaded) {
  const auto& cleared = Stub(PadClearRepeat);
  const auto& draws = Stub(MachineViewDraw);
  // With -1 here the finished closing stores 5 in MenuUnk4685CC and puts MenuLeaveRequest back to
  // 0.
  MissionEntry = -1;
  MenuUnk4685C4 = 7;
  ScreenMViewEnter();
  EXPECT_EQ(ScreenMViewFrameLoop(), 0);
  // Input comes on in the 21st task run, which already sees the model and starts the closing;
  // twenty counted frames later the post task lets go, and the next frame stops at the load step.
  EXPECT_EQ(steps, 21 + 19 + 1);
  EXPECT_EQ(work->frames, 40u);  // one task run a frame
  EXPECT_EQ(Count("MenuFrameStart"), 40);
  EXPECT_EQ(Count("CheckStreamFinished"), 40);
  EXPECT_EQ(Count("CreateCornerSprite"), 0);  // the closing starts before frame 25
  const std::vector<std::string> names = StubCallNames();
  // MenuFrameStart belongs to the end of the fortieth pass. The pass after it gets through reading
  // input, the view matrix and the load step, then finds the pointer gone.
  EXPECT_THAT(
      std::vector<std::string>(names.end() - 4, names.end()),
      ElementsAre("MenuFrameStart", "MenuReadInput", "SetupMenuViewMatrix", "MachineViewLoadStep"));
  // Two draws for each of the forty full passes; the last, broken-off pass stops before drawing.
  EXPECT_EQ(draws.size(), 80u);
  EXPECT_EQ(MenuWindowParamArea.Load(), Ptr<MenuWindowParams>());
  EXPECT_FALSE(MenuSlotTables->screen_tasks[0].Load());
  EXPECT_FALSE(MenuSlotTables->screen_post_tasks[0].Load());
  // One call for each of the six buttons whose repeat the set-up switched on.
  EXPECT_EQ(cleared.size(), 6u);
  EXPECT_EQ(work->leaving, 1);
  EXPECT_EQ(work->done, 1);
  // The run that starts the closing is already counted, so runs 21 to 40 make twenty.
  EXPECT_EQ(work->closing_frames, 20);
  EXPECT_EQ(MenuInputPhase, 0);
  EXPECT_EQ(MenuFrameReport, 1);
  EXPECT_EQ(MenuUnk4685C4, 0);
  EXPECT_EQ(MenuScreenStates->machine_view_open, 0);
  // With no mission entry the list screen is asked for and the request is taken back.
  EXPECT_EQ(MenuUnk4685CC, 5);
  EXPECT_EQ(MenuLeaveRequest, 0);
}

TEST_F(ScreenMView, TheTaskPacesLayoutInputAndChoicesByItsFrameCount) {
  const auto& corner = Stub(CreateCornerSprite);
  MissionEntry = 3;
  ScreenMViewEnter();
  struct Case {
    u32 frames;
    i32 leave_request;
    i32 phase;
  };
  // The phase before each run is 0; the run's count decides.
  const Case cases[] = {{19, 0, 0}, {20, 0, 1}, {25, 0, 0}, {45, 0, 2}, {45, 3, 0}};
  for (const Case& c : cases) {
    work->frames = c.frames;
    MenuLeaveRequest = c.leave_request;
    MenuInputPhase = 0;
    // The task returns its count after the run, so a planted 19 gives 20. Exactly 20 beforehand
    // switches the phase to 1, 45 gives 2, and a pending leave request keeps it at 0.
    EXPECT_EQ(ScreenMViewTask(0), static_cast<i32>(c.frames + 1)) << c.frames;
    EXPECT_EQ(MenuInputPhase, c.phase) << c.frames;
  }
  // One call in all five runs: the sprite hangs on one exact count, not on having passed it.
  EXPECT_THAT(corner, ElementsAre(FieldsAre(5)));
  // The counter stops at 100000.
  work->frames = 100000;
  // At the ceiling the return value is 1, not the count plus one as in the runs above.
  EXPECT_EQ(ScreenMViewTask(0), 1);
  EXPECT_EQ(work->frames, 100000u);
}

TEST_F(ScreenMView, AnOutsideLeaveRequestEndsTheSubScreenWithoutTheClosingStores) {
  MissionEntry = -1;
  ScreenMViewEnter();
  MenuLeaveRequest = 1;
  // Planted after the set-up, because ScreenMViewEnter clears this word; the 4 must still be there
  // at the end.
  MenuUnk4685CC = 4;
  // Nineteen runs are one short of the end. The post task called in between must therefore leave
  // MenuWindowParamArea alone, and only the twentieth run sets done.
  for (i32 n = 0; n < 19; ++n) ScreenMViewTask(0);
  EXPECT_EQ(work->done, 0);
  ScreenMViewPostTask(0);
  EXPECT_TRUE(MenuWindowParamArea.Load());
  ScreenMViewTask(0);
  EXPECT_EQ(work->done, 1);
  // The request came from outside, so the task never enters its own closing and leaves
  // MenuLeaveRequest as it found it.
  EXPECT_EQ(work->leaving, 0);
  EXPECT_EQ(MenuLeaveRequest, 1);
  EXPECT_EQ(MenuUnk4685CC, 4);
  ScreenMViewPostTask(0);
  EXPECT_FALSE(MenuWindowParamArea.Load());
}

TEST_F(ScreenMView, AFinishedClosingWithAMissionEntryKeepsTheRequest) {
  MissionEntry = 2;
  MenuUnk4685CC = 4;
  ScreenMViewEnter();
  ScreenMViewFrameLoop();
  // The closing raises the request to 5, and with a mission entry nothing takes it back as the -1
  // case does.
  EXPECT_EQ(MenuLeaveRequest, 5);
  EXPECT_EQ(MenuUnk4685CC, 0);  // as the set-up left it
}

TEST_F(ScreenMView, WithNoFreeScreenTaskTheSubScreenEndsAtOnceAndWritesNothingBeforeTheTables) {
  for (i32 n = 0; n < kScreenTasks; ++n) MenuSlotTables->screen_tasks[n] = MenuSlotRoutine(0x100);
  // The word just below each table is where a store through index -1 would land. Both must still
  // be 0 after a search that finds no free slot.
  const Ptr<u32> before = MenuSlotTables->screen_tasks.As<u32>() - 1;
  const Ptr<u32> gap = MenuSlotTables->screen_post_tasks.As<u32>() - 1;
  ScreenMViewEnter();
  EXPECT_EQ(*before, 0u);
  EXPECT_EQ(*gap, 0u);
  EXPECT_EQ(ScreenMViewFrameLoop(), 0);
  // The loop makes one load step, sees no published work block and returns before the sound tick.
  EXPECT_EQ(Count("MachineViewLoadStep"), 1);
  EXPECT_EQ(Count("SoundTick"), 0);
}

TEST_F(ScreenMView, EachFrameFlipsTheShownBufferAndHandsTheHalfLineToBothDraws) {
  const auto& offsets = Stub(GsSetDrawOffset);
  const auto& swaps = Stub(GsSwapDoubleBuffer);
  const auto& draws = Stub(MachineViewDraw);
  // Interlaced frames that start on the even field: the blank wait answers 0 on the first frame.
  i32 blanks = 0;
  // The answers 0 and then 1 go with expected half-line values of 1 and then 0, in the draw offset
  // as well as in both draws.
  Stub(GsWaitVerticalBlank, [&](i32) { return blanks++ == 0 ? 0 : 1; });
  // Two frames, then the sub-screen lets go.
  Stub(MachineViewLoadStep, [this] {
    // Two full passes are over when the third load step drops the pointer. This test registers no
    // tasks, so nothing else would end the loop.
    if (++steps == 3) MenuWindowParamArea = nullptr;
    return 0;
  });
  MenuWindowParamArea = work.As<MenuWindowParams>();
  MenuDisplayIndex = 1;
  ScreenMViewFrameLoop();
  // The index starts at 1, so the first frame uses packet 1 and the second packet 0; two flips
  // bring it back to 1.
  const Ptr<DrawEnvBlock> first = MenuDisplayBuffers->packets[1]->draw;
  const Ptr<DrawEnvBlock> second = MenuDisplayBuffers->packets[0]->draw;
  EXPECT_EQ(first.address, 0x45FE60u);
  EXPECT_EQ(second.address, 0x45FD70u);
  EXPECT_THAT(offsets,
              ElementsAre(FieldsAre(first, 2048, 2048, 1), FieldsAre(second, 2048, 2048, 0)));
  EXPECT_THAT(swaps,
              ElementsAre(FieldsAre(&MenuDisplayBuffers, 1), FieldsAre(&MenuDisplayBuffers, 0)));
  EXPECT_THAT(draws,
              ElementsAre(FieldsAre(0, 1u), FieldsAre(1, 1u), FieldsAre(0, 0u), FieldsAre(1, 0u)));
  EXPECT_EQ(MenuDisplayIndex, 1);
}

}  // namespace
}  // namespace lifted

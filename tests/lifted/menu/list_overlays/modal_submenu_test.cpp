/*
 * Drives two modal submenus, A and B, through their own frame loops. Opening one claims a free
 * screen task and fills a record; running it then steps the sub-screen, the menu slots and the
 * drawing until the submenu has closed. Stubs stand in for the sub-screens, count their steps and
 * raise the request to leave, while the openers, loops and tasks run for real. The loop waits for
 * the close, so a test that opens a submenu must arrange a leave request before running it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "lifted/menu/frame/routines.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/list_overlays/routines.h"
#include "lifted/menu/page_menus/routines.h"
#include "lifted/records/menu.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/system/pads/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using ::testing::ElementsAreArray;

class ModalSubmenuTest : public GameTest {
 protected:
  ModalSubmenuTest() {
    // The opener takes its record from entry 9 of this table, so the memory has to be there before
    // a submenu is opened.
    MenuWorkAreaTable[9] = New<ModalSubmenuRecord>().As<u8>();
    MenuT1RecordPtr = NewBytes(16).As<MenuT1Record>();
    MenuT2RecordPtr = NewBytes(16).As<MenuT2Record>();
    // The sub-screen sets itself up on its first step and asks to close on its fifth.
    Stub(MenuT1Logic, [this] {
      MenuT1Initialised = 1;
      if (++steps == 5) MenuT1RecordPtr.Load()->leave_request = 1;
      return 0;
    });
    // The field alternates 1, 0, 1 and so on, starting with 1 at the first wait, which lets a test
    // tell odd frames from even ones.
    Stub(GsWaitVerticalBlank, [this](i32) { return field ^= 1; });
    repeats = &Stub(PadClearRepeat);
    StubAllBut(OpenModalSubmenuA, SetUpModalSubmenuA, RunModalSubmenuA, ModalSubmenuTaskA,
               ModalSubmenuEndTaskA, OpenModalSubmenuB, SetUpModalSubmenuB, RunModalSubmenuB,
               ModalSubmenuTaskB, ModalSubmenuEndTaskB, FindFreeScreenTask, RunMenuScreenTasks,
               RunMenuScreenPostTasks, MenuFrameStart);
  }

  i32 CountOf(const std::string& name) const {
    const std::vector<std::string> names = StubCallNames();
    return static_cast<i32>(std::count(names.begin(), names.end(), name));
  }

  i32 steps = 0, field = 0;
  const Calls<i32, i32, u32>* repeats = nullptr;
};

TEST_F(ModalSubmenuTest, OpeningTakesAFreeTaskAndFillsTheRecord) {
  // Any non-null routine marks task 0 as taken, so the opener has to go on to task 1. It is not
  // called, because this test does not run the loop.
  MenuSlotTables->screen_tasks[0] = Fn<void(i32)>(0x100000);
  // The cursor and the initialised flag start nonzero so that the zeros expected below can only
  // come from opening.
  MenuCursorTable[0] = 3;
  MenuT1Initialised = 1;
  OpenModalSubmenuA();
  const Ptr<ModalSubmenuRecord> submenu = ModalSubmenuPtrA;
  EXPECT_EQ(submenu.As<u8>(), MenuWorkAreaTable[9].Load());
  EXPECT_EQ(MenuSlotTables->screen_tasks[1].Load(), ModalSubmenuTaskA);
  EXPECT_EQ(MenuSlotTables->screen_post_tasks[1].Load(), ModalSubmenuEndTaskA);
  EXPECT_EQ(submenu->task, 1);
  EXPECT_EQ(submenu->unkB2, 2);
  EXPECT_EQ(MenuT1Initialised, 0);
  EXPECT_EQ(MenuCursorTable[0], 0);
  EXPECT_THAT(HostFloats(submenu->windows[0], 12),
              ElementsAre(164, 24, 464, 40, 16, 16, 5, 50, 5, 125, 150, 128));
  EXPECT_THAT(HostFloats(submenu->windows[1], 4), ElementsAre(16, 408, 624, 424));
  EXPECT_EQ(submenu->windows[1]->slot_request, 11);
  EXPECT_EQ(submenu->windows[0]->item_word, -1);
  EXPECT_EQ(submenu->windows[0]->texture, 1);
  EXPECT_EQ(submenu->windows[0]->extra, 0xFF);
}

TEST_F(ModalSubmenuTest, TheLoopEndsTwentyFramesAfterTheSubScreenAsksToClose) {
  OpenModalSubmenuA();
  RunModalSubmenuA();
  // Asked in frame 5, counted from that frame: the end task lets go in frame 24, and the loop
  // returns at the step of frame 25.
  EXPECT_EQ(steps, 25);
  // The 25th step ends the loop before that frame's slot updates, which leaves 24 whole frames.
  // Each of those draws the sub-screen twice, hence 48 draws.
  EXPECT_EQ(CountOf("RunMenuSlotUpdates"), 24);
  EXPECT_EQ(CountOf("MenuT1Draw"), 48);
  EXPECT_EQ(ModalSubmenuPtrA.Load(), nullptr);
  EXPECT_EQ(MenuSlotTables->screen_tasks[0].Load(), nullptr);
  EXPECT_EQ(MenuSlotTables->screen_post_tasks[0].Load(), nullptr);
  EXPECT_EQ(MenuLeaveRequest, 0);
  EXPECT_EQ(MenuFrameReport, 0);  // Set by the close, cleared by that frame's start.
  // Six single-button masks, each cleared once. The match covers the whole list, so clearing them
  // again in every frame of the loop would fail here.
  EXPECT_THAT(*repeats,
              ElementsAre(FieldsAre(0, 0, 0x10), FieldsAre(0, 0, 0x40), FieldsAre(0, 0, 0x80),
                          FieldsAre(0, 0, 0x20), FieldsAre(0, 0, 0x400), FieldsAre(0, 0, 0x800)));
  EXPECT_EQ(MenuDisplayIndex, 0);  // Flipped 24 times.
}

TEST_F(ModalSubmenuTest, AFrameDrawsTheSubScreenAroundBothKicks) {
  const auto& offsets = Stub(GsSetDrawOffset);
  const auto& draws = Stub(MenuT2Draw);
  StubAllBut(OpenModalSubmenuB, SetUpModalSubmenuB, RunModalSubmenuB, ModalSubmenuTaskB,
             ModalSubmenuEndTaskB, FindFreeScreenTask, RunMenuScreenTasks, RunMenuScreenPostTasks,
             MenuFrameStart);
  Stub(MenuT2Logic, [this] {
    ++steps;
    if (steps == 2) MenuLeaveRequest = 1;  // A leave from elsewhere ends it too.
    return 0;
  });
  OpenModalSubmenuB();
  RunModalSubmenuB();
  // The same wait as for a request in the record: asked in step 2, the loop returns at step 22,
  // just as 5 leads to 25.
  EXPECT_EQ(steps, 22);
  EXPECT_EQ(MenuLeaveRequest, 1);  // Kept.
  const std::vector<std::string> names = StubCallNames();
  // One frame makes 22 of these calls. The last two belong to the next frame and show that nothing
  // stubbed comes between the closing path sync and the new poll.
  EXPECT_THAT(std::vector<std::string>(names.begin(), names.begin() + 24),
              ElementsAreArray<std::string>(
                  {"MenuPollInput",        "SetupMenuViewMatrix", "MenuT2Logic",
                   "RunMenuSlotUpdates",   "RunMenuSlotDraws",    "RunDeferredCalls",
                   "RunLateDeferredCalls", "RunMenuSlotFinals",   "SoundTick",
                   "sceGsSyncPath",        "GsWaitVerticalBlank", "GsSetDrawOffset",
                   "FlushCache",           "GsSwapDoubleBuffer",  "MenuVif1Kick1",
                   "sceGsSyncPath",        "MenuT2Draw",          "sceGsSyncPath",
                   "MenuVif1Kick2",        "sceGsSyncPath",       "MenuT2Draw",
                   "sceGsSyncPath",        "MenuPollInput",       "SetupMenuViewMatrix"}));
  // The draw offset goes to the buffer that the frame's flip sends; field 1 draws whole lines.
  const Ptr<DrawEnvBlock> first = MenuDisplayBuffers->packets[0]->draw;
  const Ptr<DrawEnvBlock> second = MenuDisplayBuffers->packets[1]->draw;
  // The last argument is the opposite of the field: the first wait returns 1 and passes 0, the
  // second returns 0 and passes 1.
  EXPECT_THAT(std::vector(offsets.begin(), offsets.begin() + 2),
              ElementsAre(FieldsAre(first, 2048, 2048, 0), FieldsAre(second, 2048, 2048, 1)));
  // Both draws belong to the first frame. The first argument tells them apart: 0 after the first
  // kick, 1 after the second.
  EXPECT_THAT(std::vector(draws.begin(), draws.begin() + 2),
              ElementsAre(FieldsAre(0, 0), FieldsAre(1, 0)));
}

TEST_F(ModalSubmenuTest, WithNoFreeTaskTheSubmenuIsNotOpenedAndItsLoopReturns) {
  // All ten screen tasks are taken, so the search for a free one fails.
  for (i32 i = 0; i < 10; ++i) MenuSlotTables->screen_tasks[i] = Fn<void(i32)>(0x100000);
  // The whole block of tables is compared, so a stray write to any task or slot entry shows up,
  // not just one to the screen tasks.
  const std::vector<u8> tables = HostBytes(&MenuSlotTables, 0x1AF4);
  OpenModalSubmenuA();
  EXPECT_TRUE(HostBytes(&MenuSlotTables, 0x1AF4) == tables);
  EXPECT_EQ(ModalSubmenuPtrA.Load(), nullptr);
  RunModalSubmenuA();
  // With the record pointer still null, the loop steps the sub-screen once and returns instead of
  // waiting for its fifth step.
  EXPECT_EQ(steps, 1);
}

}  // namespace
}  // namespace lifted

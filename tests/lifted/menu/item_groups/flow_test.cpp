// Screen Q's pages run by the menu frame's passes, from the choice page through the list page to
// the item page's entry, each queued with its arguments, by scripted presses.
#include <vector>

#include "lifted/library/support/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/item_groups/routines.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/records/menu.h"
#include "support/game/game_test.h"
#include "support/game/menu_frames.h"

namespace lifted {
namespace {

// Plays one path through screen Q with its real pages and the real call queues. The entry puts the
// choice page in the task tables, a confirm leads to the next page through a deferred call, and
// the chosen mode and group travel on as arguments. Loops between the presses wait for
// MenuInputPhase to reach 2, or stop at a frame limit.
inline constexpr u64 kDown = 0x40, kCross = 0x20000000;

class ScreenQFlow : public GameTest, public MenuFrames<ScreenQFlow> {
 public:
  ScreenQFlow() : MenuFrames({.passes = kMenuScreenFrame}) {
    ScreenQChoiceWorkPtr = New<ScreenQChoiceWork>().As<u8>();
    ScreenQListWorkPtr = New<ScreenQListWork>().As<u8>();
    ScreenQItemWorkPtr = NewBytes(0xD3540).As<ScreenQItemWork>();
    StubAllBut(MenuScreenQChoiceEntry, MenuScreenQChoiceLogic, MenuScreenQChoicePost,
               MenuScreenQListEntry, MenuScreenQListLogic, MenuScreenQListPost, CountGroupItems,
               MenuScreenQItemEntry, RunMenuScreenTasks, RunMenuScreenPostTasks, RunDeferredCalls,
               RunLateDeferredCalls, FindFreeScreenTask, FindFreeDeferredCall, FindFreeLateCall,
               MemoryFill);
    ItemFlagTable0 = NewBytes(16 * 64).As<u8>();
    ItemFlagTable1 = NewBytes(16 * 64).As<u8>();
    ItemFlagTable2 = NewBytes(16 * 64).As<u8>();
    SharedScreenRecordPointer = New<PlayerDataRecord>();
    const u32 steps[14] = {0x25ECB0, 0x25ECC0, 0x25ED6C, 0x25EE1C, 0x25EECC, 0x25EF7C, 0x25F02C,
                           0x25F0DC, 0x25F18C, 0x25F23C, 0x25F2EC, 0x25F3D8, 0x25F488, 0x25F544};
    for (i32 i = 0; i < 14; ++i) ScreenQOpenStepTable[i] = steps[i];
  }

  void FramesUntilInput() {
    for (i32 i = 0; i < 60 && MenuInputPhase != 2; ++i) Frame();
  }
};

TEST_F(ScreenQFlow, TheSecondChoiceAndTheThirdGroupOpenTheItemPageOfThatGroup) {
  // StubAllBut left the item page's entry real; stubbing it here ends the flow at that call and
  // logs its arguments.
  const auto& items = Stub(MenuScreenQItemEntry);
  MenuScreenQChoiceEntry(0, 0);
  FramesUntilInput();
  Frame(kDown);  // The second choice.
  Frame(kCross);
  // The confirmed page takes 20 frames to leave, within this limit of 25. Slot 0 is then used
  // again, so the routine's address tells the two pages apart.
  for (i32 i = 0; i < 25 && MenuSlotTables->screen_tasks[0].Load().pc != 0x25EC20; ++i) Frame();
  EXPECT_EQ(MenuSlotTables->screen_tasks[0].Load().pc, 0x25EC20u);  // The list page runs.
  EXPECT_EQ(ScreenQListWorkPtr.Load().As<ScreenQListWork>()->mode, 1);
  FramesUntilInput();
  // Entry 7 of group 2 is byte 135, in the group that two presses of down reach from group 0.
  ItemFlagTable1.Load()[64 * 2 + 7] = 1;
  Frame(kDown);
  for (i32 i = 0; i < 10 && MenuInputPhase != 2; ++i) Frame();
  Frame(kDown);
  for (i32 i = 0; i < 10 && MenuInputPhase != 2; ++i) Frame();
  Frame(kCross);
  for (i32 i = 0; i < 25 && items.empty(); ++i) Frame();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(std::get<0>(items[0]), 2);
  EXPECT_EQ(std::get<1>(items[0]), 1);
  // The stubbed entry registers no task, so ten empty slots show that the list page removed its
  // own.
  for (i32 i = 0; i < 10; ++i) EXPECT_FALSE(MenuSlotTables->screen_tasks[i].Load());
}

}  // namespace
}  // namespace lifted

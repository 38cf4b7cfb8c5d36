// The two layouts of work area slot 17.
#include "lifted/menu/machine_models/records.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/two_player_builds/records.h"
#include "lifted/menu/two_player_builds/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Checks how the two layouts divide the memory of work area slot 17. The main screen's layout
// rounds the start up to 16 and places its work block, the selector's block, the load buffer, the
// second model block, the class buffers and ten blocks of 32 KB one behind the other, then answers
// the first address left over. The build menu's layout starts again at the slot's beginning, so
// the two share memory and cannot be in use together.
TEST_F(GameTest, SlotSeventeenHoldsTheMainScreensClassAndBlockBuffers) {
  MenuWorkAreaTable[17] = Ptr<u8>(0x00A00004);
  // The uneven sizes make the rounding visible: class 1 ends 0x101 bytes after its start, and
  // class 2 begins at 0x110. Class 3 has no bytes, so class 4 gets the same address.
  for (i32 c = 0; c < 14; ++c) ClassBufferBytes[c] = c == 3 ? 0 : 0x100 + c;
  for (i32 c = 0; c < 14; ++c) {
    // Marks are cleared only for buffers that are laid out, so the second mark has to survive
    // outside classes 5 to 9.
    PlayerData[1]->class_buffers_filled[c][0] = 1;
    PlayerData[1]->class_buffers_filled[c][1] = 1;
  }
  const Ptr<MenuScreenIWork> main(0x00A00010);
  main->class_buffers[2][1] = Ptr<u8>(0x1234);

  const u32 rest = LayoutWorkAreaSlot17();

  EXPECT_EQ(MenuScreenIWorkPointer.Load().address, 0x00A00010u);
  EXPECT_EQ(SelectorWorkPointer.Load().address, 0x00A00850u);
  // 0x00A00850 + 0xB0 = 0x00A00900.
  const u32 load = 0x00A00850u + 176;
  EXPECT_EQ(ScreenILoadBuffer.Load().address, load);
  EXPECT_EQ(ScreenModelWorkPointerB.Load().address, load + 0x48000);
  u32 end = load + 0x48000 + 0x2B40;
  for (i32 c = 0; c < 14; ++c) {
    const u32 first = (end + 15) & ~15u;
    EXPECT_EQ(main->class_buffers[c][0].Load().address, first) << c;
    end = first + (c == 3 ? 0 : 0x100 + c);
    EXPECT_EQ(PlayerData[1]->class_buffers_filled[c][0], 0) << c;
    if (c >= 5 && c <= 9) {
      const u32 second = (end + 15) & ~15u;
      EXPECT_EQ(main->class_buffers[c][1].Load().address, second) << c;
      end = second + 0x100 + c;
      EXPECT_EQ(PlayerData[1]->class_buffers_filled[c][1], 0) << c;
    } else {
      EXPECT_EQ(PlayerData[1]->class_buffers_filled[c][1], 1) << c;
    }
  }
  EXPECT_EQ(main->class_buffers[2][1].Load().address, 0x1234u);  // Only 5 to 9 have two.
  end = (end + 15) & ~15u;
  EXPECT_EQ(main->early_blocks[0].Load().address, end);
  // Four early blocks come first, then six late ones, in one unbroken run.
  EXPECT_EQ(main->late_blocks[0].Load().address, end + 4 * 0x8000);
  EXPECT_EQ(main->late_blocks[5].Load().address, end + 9 * 0x8000);
  EXPECT_EQ(rest, end + 10 * 0x8000);
  EXPECT_EQ(main->rest.Load().address, rest);
}

TEST_F(GameTest, SlotSeventeenKeepsTheFilledMarksWhileTheMenuSaysSo) {
  MenuWorkAreaTable[17] = Ptr<u8>(0x00A00000);
  // With this byte at 1 the buffers count as still filled, and the layout must not clear their
  // marks.
  MenuScreenStates->unk09[4] = 1;
  PlayerData[1]->class_buffers_filled[6][1] = 1;
  PlayerData[1]->class_buffers_filled[0][0] = 1;
  LayoutWorkAreaSlot17();
  EXPECT_EQ(PlayerData[1]->class_buffers_filled[6][1], 1);
  EXPECT_EQ(PlayerData[1]->class_buffers_filled[0][0], 1);
}

// The build menu's layout moves the load buffer to just after the pack's load state.
TEST_F(GameTest, TheBuildMenusLayoutTakesTheSlotsStartAgain) {
  MenuWorkAreaTable[17] = Ptr<u8>(0x00A00000);
  LayoutWorkAreaSlot17();
  // The load buffer was at 0x00A008F0 after the first layout. It moves down to 0x00A00740, 16
  // bytes behind the pack buffer, and that is also the answer.
  EXPECT_EQ(LayoutWorkAreaSlot17B(), 0x00A00740u);
  EXPECT_EQ(ScreenIWorkPointer.Load().address, 0x00A00000u);
  EXPECT_EQ(MenuPackBuffer.Load().address, 0x00A00730u);
  EXPECT_EQ(ScreenILoadBuffer.Load().address, 0x00A00740u);
}

}  // namespace
}  // namespace lifted

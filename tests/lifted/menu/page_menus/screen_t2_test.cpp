// Screen T2 from its first frame to its leaving, driven by presses on a made-up pad: the list file
// read, the top list opened, a move down, an enter into a child list, a back to the top list and a
// back that leaves the screen once every row has closed.
#include <vector>

#include "lifted/menu/frame/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/page_menus/routines.h"
#include "lifted/menu/submenus/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/pad.h"
#include "lifted/records/work_buffers.h"
#include "lifted/system/files/routines.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

constexpr u16 kPadDown = 0x0040, kPadCross = 0x4000, kPadCircle = 0x2000;

class ScreenT2 : public GameTest {
 protected:
  ScreenT2() {
    Stub(PadPoll);
    Stub(PadGetSetupState, [](i32, i32) { return 6; });
    Stub(PadGetReadBuffer, [this](i32 port, i32) { return readings[port].As<u8>(); });
    Stub(LoadDiscFile, [](i32, Ptr<void>, i32, i32) {
      DiscLoader->finished_entry = 0;
      return 0;
    });
    Stub(PollDiscLoad, [] {
      DiscLoader->finished_entry = 1998;
      return 0;
    });
    sounds = &Stub(PlaySoundEffect);
    for (const auto drawing : {SubmenuDrawWindow, SubmenuDrawWindowCorners}) Stub(drawing);
    Stub(SubmenuDrawText);
    Stub(SubmenuDrawTextBox);
    Stub(SubmenuDrawTextBoxMarks);
    Stub(SubmenuDrawMessageText);
    Stub(SubmenuDrawIcon);
    Stub(SubmenuDrawIconAnchored);
    Stub(CreateMenuWindow);
    Stub(RequestWindowsClose);
    const Ptr<MenuPageEntry> page = MenuT2PageTable + 1;
    page->load = MenuT2LoadStep;
    page->init = MenuT2PageInit;
    page->per_frame = MenuT2PageWindows;
    page->update = MenuT2PageUpdate;
    page->draw = Fn<i32()>(MenuT2PageDraw.pc);
    page->ornaments = Fn<i32()>(MenuT2PageOrnaments.pc);
    MenuT2LoadCounts[1] = 1;
    // A closing window fades by 16 a frame: from 128, gone on the eighth.
    WindowClosingFade = 16.0f;
    WindowClosingFall = 1.0f;
    // The record, and behind it the list file: the top list 0, 1, 2, and node 1's list, node 3.
    const Ptr<u8> work = New<u8>(SizeOf<MenuT2Record>() + 0x600);
    MenuScreenBuffer4D984C = work;
    const Ptr<u8> file = work + SizeOf<MenuT2Record>();
    const i16 nexts[4] = {1, 2, 0, 0}, children[4] = {0, 3, 0, 0}, parents[4] = {-1, -1, -1, 1};
    const u8 rows[4] = {0, 1, 2, 0};
    for (i32 i = 0; i < 4; ++i) {
      file.As<u32>()[i] = 0x200 + 0x100 * u32(i);
      const Ptr<TreeMenuNode> node = file.As<TreeMenuNode>(0x200 + 0x100 * u32(i));
      node->kind = 2;
      node->row = rows[i];
      node->next = nexts[i];
      node->child = children[i];
      node->parent = parents[i];
      node->back_to = static_cast<u16>(i);
    }
  }
  // One frame of the screen's loop: the pad, the logic, both draw passes.
  void Frame(u16 buttons = 0) {
    readings[0]->buttons = buttons;
    MenuPollInput();
    MenuT2Logic();
    MenuT2Draw(0, 0);
    MenuT2Draw(1, 0);
  }
  // `count` of those frames.
  void Frames(i32 count) {
    for (i32 i = 0; i < count; ++i) Frame();
  }
  static Ptr<MenuT2Record> T2() { return MenuT2RecordPtr; }
  Ptr<TreeMenuNode> Node(i32 i) const {
    return MenuT2ListData.Load().As<TreeMenuNode>(0x200 + 0x100 * u32(i));
  }
  std::vector<i32> Sounds() const {
    std::vector<i32> ids;
    for (const auto& [sound, volume] : *sounds) ids.push_back(sound);
    return ids;
  }

  Ptr<PadReading> readings[2] = {New<PadReading>(), New<PadReading>()};
  const Calls<i32, i32>* sounds = nullptr;
};

TEST_F(ScreenT2, ItIsBrowsedByPressesAndLeftFromItsTopList) {
  Frame();  // set-up, and the list file's read begins
  EXPECT_EQ(T2()->current_page, 1);
  EXPECT_EQ(T2()->page_phase, 0);
  Frame();  // read: the page sets itself up and takes its first update
  EXPECT_EQ(T2()->page_phase, 1);
  EXPECT_EQ(TreeMenuRowCount, 3);
  Frames(60);
  ASSERT_EQ(T2()->list_ready, 1);

  Frame(kPadDown);
  EXPECT_EQ(T2()->cursor, 2);
  EXPECT_EQ(T2()->selected.Load(), Node(1));
  Frame();
  Frame(kPadCross);
  EXPECT_EQ(T2()->list, 1);
  EXPECT_EQ(T2()->selected.Load(), Node(3));
  Frames(60);
  ASSERT_EQ(T2()->list_ready, 1);
  EXPECT_EQ(TreeMenuRowCount, 1);

  Frame(kPadCircle);
  EXPECT_EQ(T2()->list, 0);
  EXPECT_EQ(T2()->cursor, 2);
  EXPECT_EQ(T2()->selected.Load(), Node(1));
  Frames(30);
  Frame(kPadCircle);
  EXPECT_EQ(T2()->close_count, 1);
  i32 frames = 0;
  while (T2()->leave_request == 0 && frames < 200) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(T2()->leave_request, 1);
  EXPECT_GE(frames, 15);
  EXPECT_THAT(Sounds(), ElementsAre(1001, 1002, 1003, 1003));
}

}  // namespace
}  // namespace lifted

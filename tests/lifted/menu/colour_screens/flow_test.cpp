// The prompt and the colour screen through the menu's own callback passes, frame by frame, with
// scripted presses: the prompt opens from the late queue, hands over to the colour screen on its
// second option, one part's colour is raised and kept in the game data, and back brings the
// prompt again with that option under its cursor.
#include <string>
#include <vector>

#include "lifted/menu/colour_list/routines.h"
#include "lifted/menu/colour_screens/records.h"
#include "lifted/menu/colour_screens/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/garage/records.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/shared_dialogs/records.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"
#include "support/game/menu_frames.h"

namespace lifted {
namespace {

constexpr u64 kConfirm = 0x20000000, kBack = 0x40000000, kRight = 0x20, kDown = 0x40;

class ColourScreensFlow : public GameTest, public MenuFrames<ColourScreensFlow> {
 public:
  ColourScreensFlow() : MenuFrames({.passes = kMenuScreenFrame}) {
    MenuWorkAreaTable[6] = New<u8>(0x8000);
    LayoutWorkAreaSlot6(0);
    SharedScreenRecordPointer = data;
    PlantFloats(GarageTopWindowLeft, {164.0});
    MenuTexts3300[7]->record = 1;   // the prompt's options
    MenuTexts3300[20]->record = 3;  // the colour screen's texts
    for (i32 k = 0; k < 5; ++k) PartNameCases[k] = 0x1EFB88 + 0x18 * k;
    for (i32 g = 0; g < 4; ++g) {
      for (i32 w = 0; w < 15; ++w) data->entries[0].As<ColourValues>()->groups[g][w] = 50;
    }
    StubPending();
    Stub(CreateMenuWindow, [this](Ptr<MenuWindowParams> p) {
      windows.push_back(p->slot_request);
      return 0;
    });
    Stub(CreateMenuLabel);
    Stub(CreateMenuList);
    Stub(CreateMenuSelector);
    Stub(RequestWindowsClose);
    Stub(QueueModelView);
    Stub(EndModelView);
    Stub(PlaySoundEffect, [this](i32 sound, i32) {
      sounds.push_back(sound);
      return 0;
    });
    // The colour screen's post task as its Part has it: on the close request its entries go.
    Stub(ColourEditScreenExit, [](i32) {
      const Ptr<TwoPageScreenWork> work = TwoPageWorkPointer;
      if (work->close_request == 0) return;
      MenuSlotTables->screen_tasks[work->task] = nullptr;
      MenuSlotTables->screen_post_tasks[work->task] = nullptr;
    });
  }

  // One menu frame with these buttons, which are let go after it.
  void Frame(u64 buttons = 0) {
    MenuFrames::Frame(buttons);
    MenuInputBlock[0]->all = 0;
  }

  u32 FrameTask() { return MenuSlotTables->screen_tasks[0].Load().pc; }

  const Ptr<SharedScreenRecord> data = New<SharedScreenRecord>();
  std::vector<i32> windows;
  std::vector<i32> sounds;
};

TEST_F(ColourScreensFlow, ThePromptOpensTheColourScreenAndComesBackAfterIt) {
  MenuSlotTables->late[0] = Fn<void(i32, i32)>(SetUpTwoChoiceScreen.pc);
  MenuCallArguments->late[0]->first = 1;
  Frame();
  EXPECT_EQ(FrameTask(), RunTwoChoiceScreen.pc);
  for (i32 n = 0; n < 16; ++n) Frame();
  EXPECT_THAT(windows, ElementsAre(15, 16, 17, 18));
  EXPECT_EQ(MenuInputPhase, 2);

  // Confirm on option 1: twenty frames on the colour screen takes the entry in the same frame.
  Frame(kConfirm);
  for (i32 n = 1; n < 19; ++n) Frame();
  EXPECT_EQ(FrameTask(), RunTwoChoiceScreen.pc);
  Frame();
  EXPECT_EQ(FrameTask(), RunTwoPageScreen.pc);
  EXPECT_EQ(MenuScreenStates->two_choice_result, 1);
  EXPECT_EQ(PadRecords[0]->repeat_mask, 0x50);  // the colour screen's own, not cleared again

  // Page A, then part 2 and page B.
  windows.clear();
  for (i32 n = 0; n < 31; ++n) Frame();
  EXPECT_EQ(windows.size(), 8u);
  Frame(kDown);
  Frame(kDown);
  EXPECT_EQ(ColourSettings->part_cursor, 2);
  Frame(kConfirm);
  for (i32 n = 1; n < 50; ++n) Frame();
  EXPECT_EQ(TwoPageWorkPointer.Load()->state, kStatePageB);
  EXPECT_EQ(windows.size(), 8u + 12u);

  // Right three times on slot 0, component 0 of group 1, then accept.
  sounds.clear();
  for (i32 n = 0; n < 3; ++n) Frame(kRight);
  EXPECT_EQ(*ColourSettings->values->At(1, 0, 0), 53);
  EXPECT_THAT(sounds, ElementsAre(1012, 1012, 1012));
  Frame(kConfirm);
  EXPECT_EQ(*data->entries[0].As<ColourValues>()->At(1, 0, 0), 53);
  EXPECT_EQ(*data->entries[0].As<ColourValues>()->At(2, 0, 0), 50);
  for (i32 n = 1; n < 50; ++n) Frame();
  EXPECT_EQ(TwoPageWorkPointer.Load()->state, kStatePageA);

  // Back leaves after twenty frames for the prompt, on option 1 again.
  Frame(kBack);
  for (i32 n = 1; n < 20; ++n) {
    EXPECT_EQ(FrameTask(), RunTwoPageScreen.pc);
    Frame();
  }
  EXPECT_EQ(FrameTask(), RunTwoChoiceScreen.pc);
  EXPECT_EQ(MenuUnk4685CC, 1);
  EXPECT_EQ(TwoChoiceWorkPointer.Load()->shown_before, 1);
  EXPECT_EQ(MenuSlotTables->screen_tasks[1].Load().pc, 0u);
}

}  // namespace
}  // namespace lifted

// The two-choice screen: its widgets' schedule, the two decisions and their outcomes.
#include <string>
#include <vector>

#include "lifted/menu/card_pages/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/prompt_screens/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/saves/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"
#include "support/game/menu_frames.h"

namespace lifted {
namespace {

// Runs the two-choice screen frame by frame with chosen pad bits, and logs sounds and created
// widgets in place of producing them. Menu2DScreenSetup fills the parameter blocks and registers
// Menu2DScreenTask. As its step count rises, the task creates the widgets and then takes input. A
// decision sets off a closing of twenty frames, at whose end the outcome goes to SaveNameSet, the
// submenu page record and the submenu flags, and the slot is freed. The set-up's arguments select
// which outcome the second decision has.
class ChoiceScreen : public GameTest, public MenuFrames<ChoiceScreen> {
 public:
  ChoiceScreen() : MenuFrames({.passes = kMenuScreenPasses}) {
    SubmenuPagePointer = page;
    MenuTexts3300[3]->record = 29;
    Stub(PlaySoundEffect, [this](i32 sound, i32) {
      sounds.push_back(sound);
      return 0;
    });
    Stub(PadClearRepeat);
    Stub(CreateMenuWindow, [this](Ptr<MenuWindowParams> block) {
      // The step count is noted at the moment of creation, so one log entry fixes both the order
      // and the timing.
      made.push_back("window " + std::to_string(block->slot_request) + " at " +
                     std::to_string(Menu2DChoiceScreen->steps));
      return 0;
    });
    Stub(CreateMenuLabel, [this](Ptr<MenuLabelParams> block) {
      made.push_back("label " + std::to_string(block->slot_request) + " at " +
                     std::to_string(Menu2DChoiceScreen->steps));
      return Ptr<MenuLabelRecord>();
    });
    Stub(CreateMenuList, [this](Ptr<MenuListParams> block) {
      made.push_back("list " + std::to_string(block->slot_request) + " at " +
                     std::to_string(Menu2DChoiceScreen->steps));
    });
  }

  i64 Count(const std::string& name) const {
    const std::vector<std::string> names = StubCallNames();
    return std::count(names.begin(), names.end(), name);
  }

  Ptr<SubmenuPageRecord> page = NewBytes(0x20).As<SubmenuPageRecord>();
  std::vector<i32> sounds;
  std::vector<std::string> made;
};

TEST_F(ChoiceScreen, TheSetUpFillsTheBlocksAndTheWidgetsComeAtTheirSteps) {
  const auto& repeats = Stub(PadSetRepeat);
  MenuScreenStates->wide_choice_window = 1;
  Menu2DScreenSetup(2, 2, 2);
  EXPECT_EQ(MenuSlotTables->screen_tasks[0].Load().pc, Menu2DScreenTask.pc);
  EXPECT_EQ(HostFloat(Menu2DChoiceScreen->windows->left), 208.0f);
  EXPECT_EQ(HostFloat((Menu2DChoiceScreen->windows + 3)->top), 408.0f);
  EXPECT_EQ((Menu2DChoiceScreen->windows + 2)->cursor_entry, 7);
  // The two base addresses are themselves 44 bytes apart, so the labels point at entries 3 and 4
  // of one run of 44-byte steps.
  EXPECT_EQ(Menu2DChoiceScreen->first_label->text.Load().address, 0x46F154u + 44 * 3);
  EXPECT_EQ(Menu2DChoiceScreen->second_label->text.Load().address, 0x46F180u + 44 * 3);
  EXPECT_EQ(Menu2DChoiceScreen->list->slot_request, 410);
  EXPECT_THAT(repeats,
              ElementsAre(FieldsAre(0, 0, 0x10u, 20u, 10u), FieldsAre(0, 0, 0x40u, 20u, 10u)));

  // Sixteen frames reach past step 15, where the last widget is made. The windows come three steps
  // apart, the labels together with the second and third of them, and the list one step after the
  // fourth.
  for (i32 n = 0; n < 16; ++n) Frame();
  EXPECT_THAT(made,
              ElementsAre("window 15 at 5", "window 16 at 8", "label 40 at 8", "window 17 at 11",
                          "label 41 at 11", "window 18 at 14", "list 410 at 15"));
  EXPECT_EQ(MenuInputPhase, 2);
}

TEST_F(ChoiceScreen, TheFirstDecisionReportsTheCursorAndTurnsThePagesTwentyFramesLater) {
  Stub(PadSetRepeat);
  MenuCursorTable[7] = 0;
  SubmenuUnk4D9894 = 1;
  Menu2DScreenSetup(0, 0, 0);
  for (i32 n = 0; n < 15; ++n) Frame();
  // While a dialog is open the decision button is ignored: no sound is made, and the later presses
  // still find the screen waiting.
  MenuDialogOpen = 1;
  Frame(0x20000000);
  EXPECT_TRUE(sounds.empty());
  MenuDialogOpen = 0;
  Frame(0x40 | 0x10);  // down and up: up is first
  // Up from the first choice wraps round to the second, and the pair of buttons sounds 1001 once.
  EXPECT_EQ(MenuCursorTable[7], 1);
  Frame(0x20000000 | 0x40000000);  // the first decision wins
  EXPECT_THAT(sounds, ElementsAre(1001, 1002));
  EXPECT_EQ(MenuLeaveRequest, 1);
  EXPECT_EQ(MenuInputPhase, 0);
  // The deciding frame counts as the first, so these eighteen make nineteen and the next one
  // finishes. Holding down meanwhile must not move the cursor, which the 1 in SaveNameSet bears
  // out.
  for (i32 n = 0; n < 18; ++n) Frame(0x40);
  EXPECT_EQ(Menu2DChoiceScreen->finished, 0);
  Frame();
  EXPECT_EQ(Menu2DChoiceScreen->finished, 1);
  EXPECT_EQ(SaveNameSet, 1);
  EXPECT_EQ(page->page, 1);
  EXPECT_EQ(page->requested_page, 2);
  EXPECT_EQ(SubmenuUnk4D9894, 0);
  EXPECT_EQ(MenuInputPhase, 2);
  EXPECT_FALSE(MenuSlotTables->screen_tasks[0].Load());
  // One call for each of the two buttons the set-up gave a repeat.
  EXPECT_EQ(Count("PadClearRepeat"), 2);
}

TEST_F(ChoiceScreen, TheSecondDecisionClosesTheSubmenuOrMovesThePages) {
  // A second argument of 1 closes the submenu and leaves both planted 9s in the page record. A
  // first argument of 2 raises leave and puts both pages to 0. With neither, page 0 stays current
  // and page 1 is requested.
  struct Case {
    i32 a1, a2;
    i32 close_request, off, leave, current, requested;
  };
  for (const Case c :
       {Case{0, 1, 1, 1, 0, 9, 9}, Case{2, 0, 0, 0, 1, 0, 0}, Case{0, 0, 0, 0, 0, 0, 1}}) {
    Stub(PadSetRepeat);
    page->page = 9;
    page->requested_page = 9;
    page->leave = 0;
    // SubmenuUnk4D9894 is not reset between cases: the first leaves it at 1, so the 0 expected of
    // the second must be stored by the screen itself.
    SubmenuCloseRequest = 0;
    SaveNameSet = 5;
    Menu2DScreenSetup(0, c.a1, c.a2);
    for (i32 n = 0; n < 15; ++n) Frame();
    Frame(0x40000000);
    // The deciding frame and these nineteen make up the twenty of the closing.
    for (i32 n = 0; n < 19; ++n) Frame();
    EXPECT_EQ(SubmenuCloseRequest, c.close_request) << c.a1 << c.a2;
    EXPECT_EQ(SubmenuUnk4D9894, c.off);
    EXPECT_EQ(page->leave, c.leave);
    EXPECT_EQ(page->page, c.current);
    EXPECT_EQ(page->requested_page, c.requested);
    EXPECT_EQ(SaveNameSet, 0);
    EXPECT_FALSE(MenuSlotTables->screen_tasks[0].Load());
  }
}

TEST_F(ChoiceScreen, WithNoFreeScreenTaskNothingIsWrittenBeforeTheTables) {
  Stub(PadSetRepeat);
  for (i32 n = 0; n < kScreenTasks; ++n) MenuSlotTables->screen_tasks[n] = MenuSlotRoutine(0x100);
  Menu2DScreenSetup(0, 0, 0);
  // These are the words a store through index -1 would hit. With every slot taken the set-up also
  // gives up before it sets a pad repeat.
  EXPECT_EQ(*(MenuSlotTables->screen_tasks.As<u32>() - 1), 0u);
  EXPECT_EQ(*(MenuSlotTables->screen_post_tasks.As<u32>() - 1), 0u);
  EXPECT_EQ(Count("PadSetRepeat"), 0);
}

}  // namespace
}  // namespace lifted

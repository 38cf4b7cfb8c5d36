// Screen D1, the two-choice prompt, over a made-up text table and follow-up table: its set-up,
// the widgets of its first sixteen frames, the cursor, and the hand-over after confirm or back and
// 20 frames of close delay, then its post task.
#include <string>
#include <vector>

#include "lifted/menu/colour_list/routines.h"
#include "lifted/menu/colour_screens/records.h"
#include "lifted/menu/colour_screens/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/garage/records.h"
#include "lifted/menu/link_settings/routines.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/two_player_battle/routines.h"
#include "lifted/menu/two_player_builds/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"
#include "support/game/menu_frames.h"

namespace lifted {
namespace {

// Covers the two-choice prompt from its set-up through its frame task to its post task.
// SetUpTwoChoiceScreen takes the option under the cursor and a follow-up number, claims a task
// entry and fills the widget blocks; RunTwoChoiceScreen shows them over sixteen frames, then takes
// input. Confirm or back starts a delay of twenty frames, after which the task queues the next
// screen and raises close_request. FinishTwoChoiceScreen acts only on that request, so the tasks
// stay registered until it has run. The tests share the work block and the game's global tables,
// and some reset these between rounds.
constexpr u64 kConfirm = 0x20000000, kBack = 0x40000000, kUp = 0x10, kDown = 0x40;
// The words the back path jumps through, indexed by the follow-up number, so only 0 to 4 have one.
constexpr u32 kReturns[5] = {0x1EDFF0, 0x1EE018, 0x1EE064, 0x1EE08C, 0x1EE0B4};
constexpr i32 kOptionRecord = 40;  // the record with key 1

// Press runs one frame of the task with the given buttons, and RunUntil stops when the next call
// would see the named frame. Widgets are logged by slot, which shows both their order and that
// none is built twice.
class TwoChoice : public GameTest, public MenuPresses {
 public:
  TwoChoice() : MenuPresses([] { RunTwoChoiceScreen(0); }) {
    TwoChoiceWorkPointer = work;
    // The header's left edge is picked from these by the follow-up number: 0 gives 164 and 3 gives
    // 140. Different values make a wrong index visible.
    PlantFloats(GarageTopWindowLeft, {164.0, 100.0, 120.0, 140.0, 180.0});
    MenuTexts3300[kOptionRecord]->record = 1;
    for (i32 k = 0; k < 5; ++k) FollowUpTable[k] = kReturns[k];
    Stub(CreateMenuWindow, [this](Ptr<MenuWindowParams> p) {
      built.push_back("window " + std::to_string(p->slot_request.Load()));
      return 0;
    });
    Stub(CreateMenuLabel, [this](Ptr<MenuLabelParams> p) {
      built.push_back("label " + std::to_string(p->slot_request.Load()));
      return Ptr<MenuLabelRecord>();
    });
    Stub(CreateMenuList, [this](Ptr<MenuListParams> p) {
      built.push_back("list " + std::to_string(p->slot_request.Load()));
    });
  }

  // Calls of the frame task until the next one would see `frame`.
  void RunUntil(u32 frame) {
    while (work->frames < frame) RunTwoChoiceScreen(0);
  }

  const Ptr<TwoChoiceScreenWork> work = New<TwoChoiceScreenWork>();
  std::vector<std::string> built;
  std::vector<std::pair<i32, i32>> sounds;
  const Calls<i32, i32>& played = Stub(PlaySoundEffect, [this](i32 sound, i32 parameter) {
    sounds.emplace_back(sound, parameter);
    return 0;
  });
};

TEST_F(TwoChoice, SetUpRegistersTheTasksAndFillsTheBlocks) {
  // Entry 0 is taken, so the prompt must register itself in entry 1.
  MenuSlotTables->screen_tasks[0] = Fn<void(i32)>(0x100000);
  SetUpTwoChoiceScreen(1, 3);

  EXPECT_EQ(MenuSlotTables->screen_tasks[1].Load().pc, RunTwoChoiceScreen.pc);
  EXPECT_EQ(MenuSlotTables->screen_post_tasks[1].Load().pc, FinishTwoChoiceScreen.pc);
  EXPECT_EQ(work->task, 1);
  EXPECT_EQ(work->follow_up, 3);
  EXPECT_EQ(MenuUnk4685CC, 1);
  EXPECT_EQ(work->shown_before, 0);
  EXPECT_EQ(MenuScreenStates->two_choice_shown, 1);
  // Only the header's left edge follows FollowUp.
  EXPECT_THAT(HostFloats(work->windows + 0, 4), ElementsAre(140.0f, 24.0f, 464.0f, 40.0f));
  // The second option's window: its top, 88, is 5 above the text's y of 93 checked below.
  EXPECT_THAT(HostFloats(work->windows + 2, 12),
              ElementsAre(16, 88, 196, 112, 16, 16, 5, 50, 5, 125, 150, 128));
  EXPECT_EQ(work->windows[2]->item_word, 1);
  EXPECT_EQ(work->windows[2]->highlight_group, 16);
  EXPECT_EQ(work->windows[3]->slot_request, 18);
  EXPECT_EQ(work->windows[3]->cursor_entry, -1);
  EXPECT_EQ(u8(work->windows[3]->extra), 0xFF);
  // The second option's text is the record after the key's, whatever its key.
  EXPECT_EQ(work->labels[0]->text.Load().address, 0x46F154u + 44 * kOptionRecord);
  // 44 bytes per record, so the first option reads record 40 and the second record 41.
  EXPECT_EQ(work->labels[1]->text.Load().address, 0x46F154u + 44 * (kOptionRecord + 1));
  EXPECT_EQ(HostFloat(work->labels[1]->y), 93.0f);
  EXPECT_EQ(work->labels[1]->slot_request, 20);
  EXPECT_THAT(HostFloats(work->list, 5), ElementsAre(12, 52, 200, 84, 32));
  EXPECT_EQ(work->list->count, 2);
  EXPECT_EQ(work->list->slot_request, 410);
  // Both pads get the repeat. Bits 4 and 6 make up the mask (0x10 + 0x40 = 0x50) and also index
  // the repeat records.
  for (const i32 port : {0, 4}) {
    EXPECT_EQ(PadRecords[port]->repeat_mask, 0x50);
    EXPECT_EQ(PadRecords[port]->repeats[4]->delay, 20);
    EXPECT_EQ(PadRecords[port]->repeats[6]->interval, 10);
  }

  SetUpTwoChoiceScreen(0, 0);
  // two_choice_shown is still 1 from the first set-up, so this one counts as coming back.
  EXPECT_EQ(work->shown_before, 1);
  EXPECT_EQ(HostFloat(work->windows[0]->left), 164.0f);
}

TEST_F(TwoChoice, WithNoFreeTaskEntryTheScreenIsNotOpened) {
  for (i32 k = 0; k < kScreenTasks; ++k) MenuSlotTables->screen_tasks[k] = Fn<void(i32)>(0x100000);
  // Index -1 of the post-task table, where a failed search's result would land if it were used as
  // an entry.
  const u32 before = Ptr<u32>(0x4956CC)[0];  // the word in front of the post-task table
  SetUpTwoChoiceScreen(0, 0);
  EXPECT_EQ(Ptr<u32>(0x4956CC)[0].Load(), before);
  // The blocks are left unfilled too, so the set-up gives up before touching the work area.
  EXPECT_EQ(work->windows[1]->slot_request, 0);
  EXPECT_EQ(MenuScreenStates->two_choice_shown, 0);
}

TEST_F(TwoChoice, TheWidgetsComeOverSixteenFramesThenTheInputOpens) {
  SetUpTwoChoiceScreen(0, 0);
  RunTwoChoiceScreen(0);
  // Frame 0 builds nothing.
  EXPECT_TRUE(built.empty());
  // Frames 0 to 14 have run by now. The press below is the call that sees frame 15, the one that
  // adds the list and opens the input.
  RunUntil(15);
  EXPECT_THAT(built, ElementsAre("window 15", "window 16", "label 19", "window 17", "label 20",
                                 "window 18"));
  EXPECT_EQ(MenuInputPhase, 0);
  Press(kDown);
  EXPECT_EQ(built.back(), "list 410");
  EXPECT_EQ(MenuInputPhase, 2);
  EXPECT_EQ(MenuUnk4685CC, 1);  // input is taken in the frame the list appears
  EXPECT_EQ(MenuCursorTable[0], 1);
}

// Buttons are tested in a fixed order and the first match ends the search. With two options, up
// and down both simply swap the cursor, so the single sound is what proves that only one of them
// acted: both together would play twice and leave the cursor where it was.
TEST_F(TwoChoice, OneButtonActsPerFrameInTheOrderConfirmBackUpDown) {
  struct Case {
    u64 buttons;
    i32 cursor, sound, cursor_after, leave;
  };
  const Case cases[] = {
      {kConfirm | kBack | kUp, 1, 1002, 1, 1},
      {kBack | kUp, 0, 1003, 0, 5},
      {kUp | kDown, 0, 1001, 1, 0},
      {kUp, 1, 1001, 0, 0},
      {kDown, 1, 1001, 0, 0},
      {kDown, 0, 1001, 1, 0},
  };
  for (const Case& c : cases) {
    SetUpTwoChoiceScreen(c.cursor, 0);
    RunUntil(16);
    MenuInputPhase = 2;
    MenuLeaveRequest = 0;
    // A value the cursor cannot have, so the check below proves that the frame writes the table
    // even when the cursor does not move.
    MenuCursorTable[0] = 7;
    sounds.clear();
    Press(c.buttons);
    EXPECT_THAT(sounds, ElementsAre(std::pair(c.sound, 127))) << c.buttons;
    EXPECT_EQ(MenuUnk4685CC, c.cursor_after) << c.buttons;
    EXPECT_EQ(MenuCursorTable[0], c.cursor_after) << c.buttons;
    EXPECT_EQ(MenuLeaveRequest, c.leave) << c.buttons;
    // A leave request closes the input at once, so no second button can act during the delay.
    EXPECT_EQ(MenuInputPhase, c.leave ? 0 : 2) << c.buttons;
  }
}

TEST_F(TwoChoice, ConfirmHandsOverAfterTwentyFramesToTheChosenScreen) {
  for (const i32 option : {0, 1}) {
    SetUpTwoChoiceScreen(option, 4);
    RunUntil(16);
    Press(kConfirm);
    // The press was the first of the twenty frames. The request must still be down before each of
    // these 19 calls, and is raised by the last.
    for (i32 n = 1; n < 20; ++n) {
      EXPECT_EQ(work->close_request, 0);
      RunTwoChoiceScreen(0);
    }
    EXPECT_EQ(work->close_request, 1);
    // Confirm leaves this at 0, which makes the post task keep the colour settings for the next
    // screen.
    EXPECT_EQ(work->clear_shared_words, 0);
    EXPECT_EQ(MenuScreenStates->two_choice_result, option);
    EXPECT_EQ(MenuLeaveRequest, 0);
    EXPECT_EQ(MenuUnk4685CC, 0);
    // The index is the place in the queue: the first round's entry is still in place 0, so the
    // second round's lands in place 1.
    EXPECT_EQ(MenuSlotTables->deferred[option].Load().pc,
              option == 0 ? OpenColourListScreen.pc : SetUpTwoPageScreen.pc);
    // The follow-up number travels on to the next screen as its argument.
    EXPECT_EQ(MenuCallArguments->deferred[option], 4);
  }
}

// Each follow-up number has its own layout call and successor. Numbers 0, 2 and 3 return through
// the deferred queue; 1 and 4 use the late queue for the same screen and differ only in the second
// argument, 0 or 1.
TEST_F(TwoChoice, BackReturnsThroughTheFollowUpTable) {
  struct Case {
    i32 follow_up;
    const char* layout;
    u32 deferred, late;
    i32 variant;
  };
  const Case cases[] = {{0, "LayoutWorkAreaSlot1", MenuScreenD2Entry.pc, 0, 0},
                        {1, "LayoutWorkAreaSlot14", 0, MenuScreenG2Entry.pc, 0},
                        {2, "LayoutWorkAreaSlot12", MenuScreenH2Entry.pc, 0, 0},
                        {3, "LayoutWorkAreaSlot17B", F_002390E8.pc, 0, 0},
                        {4, "LayoutWorkAreaSlot14", 0, MenuScreenG2Entry.pc, 1}};
  Stub(LayoutWorkAreaSlot1);
  Stub(LayoutWorkAreaSlot12);
  Stub(LayoutWorkAreaSlot14);
  Stub(LayoutWorkAreaSlot17B);
  for (const Case& c : cases) {
    // Emptied for each case, so that the successor lands in entry 0 again.
    MenuSlotTables->deferred[0] = nullptr;
    MenuSlotTables->late[0] = nullptr;
    MenuCallArguments->deferred[0] = 0;
    SetUpTwoChoiceScreen(0, c.follow_up);
    RunUntil(16);
    MenuScreenStates->return_cursor = 6;
    Press(kBack);
    // Cleared at the press, twenty frames before the hand-over, so a later set-up counts as a
    // first showing.
    EXPECT_EQ(MenuScreenStates->two_choice_shown, 0);
    // Drops the calls made up to the press, leaving only the layout call of the hand-over to
    // compare.
    ForgetStubCalls();
    for (i32 n = 1; n < 20; ++n) RunTwoChoiceScreen(0);
    EXPECT_EQ(StubCallNames(), std::vector<std::string>{c.layout}) << c.follow_up;
    EXPECT_EQ(work->close_request, 1);
    EXPECT_EQ(work->clear_shared_words, 1);
    EXPECT_EQ(MenuFrameReport, 1);
    EXPECT_EQ(MenuUnk4685C4, 1);
    EXPECT_EQ(MenuSlotTables->deferred[0].Load().pc, c.deferred) << c.follow_up;
    // The argument word is written even when the successor goes to the late queue.
    EXPECT_EQ(MenuCallArguments->deferred[0], 6) << c.follow_up;
    EXPECT_EQ(MenuSlotTables->late[0].Load().pc, c.late) << c.follow_up;
    if (c.late) {
      EXPECT_EQ(MenuCallArguments->late[0]->first, 6);
      EXPECT_EQ(MenuCallArguments->late[0]->second, c.variant);
    }
  }
}

// The late queue has five entries; the index comes from the search of the deferred queue.
TEST_F(TwoChoice, ABackThroughTheLateQueueKeepsInsideItWhenTheDeferredQueueIsBusy) {
  Stub(LayoutWorkAreaSlot14);
  // Places 0 to 6 are busy, so the search answers 7, which is beyond the late queue's five
  // entries.
  for (i32 k = 0; k < 7; ++k) MenuSlotTables->deferred[k] = Fn<void(i32)>(0x100000);
  MenuCursorTable[2] = 55;  // the late queue's words lie just before the menu's cursors
  SetUpTwoChoiceScreen(0, 1);
  RunUntil(16);
  MenuScreenStates->return_cursor = 3;
  Press(kBack);
  for (i32 n = 1; n < 20; ++n) RunTwoChoiceScreen(0);
  EXPECT_EQ(MenuSlotTables->late[0].Load().pc, MenuScreenG2Entry.pc);
  EXPECT_EQ(MenuCallArguments->late[0]->first, 3);
  EXPECT_EQ(MenuCursorTable[2], 55);
  // The deferred argument still goes to the place the search found, although the routine itself
  // went to the late queue.
  EXPECT_EQ(MenuCallArguments->deferred[7], 3);
}

// Number 7 is past the five-word table. The prompt closes and the argument word is still written,
// but no routine is queued in either queue.
TEST_F(TwoChoice, AFollowUpOutsideTheTableEndsTheScreenWithoutASuccessor) {
  SetUpTwoChoiceScreen(0, 7);
  RunUntil(16);
  MenuScreenStates->return_cursor = 2;
  Press(kBack);
  for (i32 n = 1; n < 20; ++n) RunTwoChoiceScreen(0);
  EXPECT_EQ(work->close_request, 1);
  EXPECT_EQ(MenuSlotTables->deferred[0].Load().pc, 0u);
  EXPECT_EQ(MenuSlotTables->late[0].Load().pc, 0u);
  EXPECT_EQ(MenuCallArguments->deferred[0], 2);
}

// A table word that is not one of the routine's own return points is called as a routine of its
// own, and nothing of the frame runs after it. The close request is raised before the jump, so it
// holds all the same.
TEST_F(TwoChoice, AFollowUpWordOutsideTheRoutineGoesOnThereAndEndsTheFrame) {
  constexpr u32 kElsewhere = 0x100400;
  FollowUpTable[2] = kElsewhere;
  const auto& elsewhere = Stub(Fn<void(i32)>(kElsewhere));
  SetUpTwoChoiceScreen(0, 2);
  RunUntil(16);
  MenuScreenStates->return_cursor = 6;
  Press(kBack);
  for (i32 n = 1; n < 19; ++n) RunTwoChoiceScreen(0);
  // Taken after 19 of the 20 frames, so it is the count just before the jump.
  const u32 frames = work->frames;
  RunTwoChoiceScreen(0);
  EXPECT_EQ(elsewhere.size(), 1u);
  EXPECT_EQ(work->close_request, 1);
  // Neither the deferred argument word nor the frame count after the jump.
  EXPECT_EQ(MenuCallArguments->deferred[0], 0);
  EXPECT_EQ(work->frames, frames);
}

// 99999 goes up to 100000 and the second call leaves it there.
TEST_F(TwoChoice, TheFrameCountStopsAtOneHundredThousand) {
  SetUpTwoChoiceScreen(0, 0);
  work->frames = 99999;
  RunTwoChoiceScreen(0);
  RunTwoChoiceScreen(0);
  EXPECT_EQ(work->frames, 100000u);
}

TEST_F(TwoChoice, ThePostTaskEndsTheScreenOnlyOnItsCloseRequest) {
  SetUpTwoChoiceScreen(0, 0);
  for (i32 k = 0; k < 9; ++k) ColourSettings->unk00[k] = 100 + k;  // the first four, and on
  // No close request yet, so the tasks and the pad repeat must stay as they are.
  FinishTwoChoiceScreen(0);
  EXPECT_EQ(MenuSlotTables->screen_tasks[0].Load().pc, RunTwoChoiceScreen.pc);
  EXPECT_EQ(PadRecords[0]->repeat_mask, 0x50);

  // Holds more bits than the prompt set, to show that only its own are cleared: 0x1F0 without 0x50
  // is 0x1A0.
  PadRecords[4]->repeat_mask = 0x1F0;
  work->close_request = 1;
  // Back stores 1; the 2 shows that another non-zero value clears the words as well.
  work->clear_shared_words = 2;
  FinishTwoChoiceScreen(0);
  EXPECT_EQ(MenuSlotTables->screen_tasks[0].Load().pc, 0u);
  EXPECT_EQ(MenuSlotTables->screen_post_tasks[0].Load().pc, 0u);
  EXPECT_EQ(PadRecords[0]->repeat_mask, 0);
  EXPECT_EQ(PadRecords[4]->repeat_mask, 0x1A0);
  EXPECT_EQ(PadRecords[0]->repeats[4]->delay, 20);  // only the mask is cleared
  for (i32 k = 0; k < 4; ++k) EXPECT_EQ(ColourSettings->unk00[k], 0u);
  // The fifth word, planted as 100 + 4. Clearing stops after four words, so it must survive.
  EXPECT_EQ(ColourSettings->component, 104);
}

// clear_shared_words is 0 here, as it is after confirm, so the screen ends without touching the
// colour words.
TEST_F(TwoChoice, ThePostTaskKeepsTheColoursAfterConfirm) {
  SetUpTwoChoiceScreen(0, 0);
  ColourSettings->unk00[0] = 9;
  work->close_request = 1;
  FinishTwoChoiceScreen(0);
  EXPECT_EQ(ColourSettings->unk00[0], 9u);
}

TEST_F(TwoChoice, ThePostTaskClearsNoWordOutsideTheTables) {
  SetUpTwoChoiceScreen(0, 0);
  // Index -1 of the task table, the place a clear with a task of -1 would hit.
  Ptr<u32>(0x49569C)[0] = 0x1234;
  work->task = -1;
  work->close_request = 1;
  FinishTwoChoiceScreen(0);
  EXPECT_EQ(Ptr<u32>(0x49569C)[0].Load(), 0x1234u);
  // The registered task stays as well: a task number of -1 clears no entry at all.
  EXPECT_EQ(MenuSlotTables->screen_tasks[0].Load().pc, RunTwoChoiceScreen.pc);
}

}  // namespace
}  // namespace lifted

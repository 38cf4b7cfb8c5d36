// The main page's logic, driven by scripted presses: cursor moves, confirms through the command
// table, the dialogs, cancel, and the close that answers the next page.
#include <string>
#include <vector>

#include "lifted/flow/boot/main_data.h"
#include "lifted/menu/card_pages/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/prompt_screens/routines.h"
#include "lifted/menu/submenus/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Drives MainMenuPageLogic one frame at a time with scripted pad events and checks the cursor, the
// sounds, the dialogs and the page number it answers. Frame writes the events, runs the logic and
// then advances ready_frames. A confirm looks up the entry's item in MainMenuCommandTable and
// either opens a dialog or starts close_timer; once the timer has run out, the logic answers
// next_page or, when that is 0, raises leave. The stubs settle each window in the step that sees
// it, so the frame counts in the tests come from the logic alone.
inline constexpr u64 kUp = 0x10, kDown = 0x40, kCross = 0x20000000, kCircle = 0x40000000;
// These are the words the command table may hold: the logic picks its case by the value.
// kToCardPage sets next_page to 2 and kToPageFive sets it to 5.
inline constexpr u32 kToCardPage = 0x295C6C, kToPageFive = 0x295C7C, kToClose = 0x295EA4;
inline constexpr u8 kPage = 1;

class MainPageLogic : public GameTest {
 public:
  MainPageLogic() {
    SubmenuPagePointer = block;
    SubmenuMainCount = 4;
    const u8 items[] = {1, 2, 4, 6};
    for (i32 i = 0; i < 4; ++i) block->main_list[i] = items[i];
    block->page = kPage;
    block->main_cursor_number = 1;
    // Cancel is refused while ready_frames is 15 or less, so starting at 20 keeps that wait out of
    // the tests that are not about it.
    block->ready_frames = 20;
    for (i32 i = 0; i < 6; ++i) MainMenuCommandTable[i] = kToClose;
    sounds = &Stub(PlaySoundEffect);
    // The real routine's effect is imitated as far as the logic needs it. Clearing
    // state_and_settled matters when a dialog opens twice in one test, or the closed state of the
    // first would end the second at once.
    dialogs = &Stub(MainMenuPageOpenDialog, [this](i32 kind) {
      block->dialog_kind = kind;
      block->dialog_list->state_and_settled = 0;
    });
    closes = &Stub(RequestWindowsClose, [](i32, i32, i32) {});
    screens = &Stub(Menu2DScreenSetup);
    // Every window finishes the animation of its state in the step that sees it.
    windows = &Stub(SubmenuUpdateWindow, [](Ptr<SubmenuWindow> w) { w->settled = 1; });
    lists = &Stub(SubmenuUpdateListWindow, [](Ptr<ListWindow> w) { w->settled = 1; });
    panels = &Stub(SubmenuUpdateRuledPanel, [](Ptr<RuledPanel> p) { p->settled = 1; });
  }

  // The page's logic alone, the events as the first pad's word, then the count its host keeps.
  i32 Frame(u64 events = 0) {
    MenuInputBlock[0]->all = events;
    const i32 page = MainMenuPageLogic();
    // Without this step the cancel test could not get from frame 15 to frame 16.
    block->ready_frames = block->ready_frames + 1;
    return page;
  }

  // The entry windows as the set-up leaves them, open and settled.
  void OpenEntries() {
    for (i32 i = 0; i < 4; ++i) {
      block->entry_windows[i]->state = 1;
      block->entry_windows[i]->settled = 1;
    }
  }

  std::vector<i32> SoundIds() const {
    std::vector<i32> ids;
    for (const auto& [id, parameter] : *sounds) {
      // Every sound goes out with the same parameter, so it is checked here once and the tests
      // compare ids alone.
      EXPECT_EQ(parameter, 127);
      ids.push_back(id);
    }
    return ids;
  }

  Ptr<SubmenuPageRecord> block = NewBytes(SubmenuPageRecord::kBytes).As<SubmenuPageRecord>();
  const Calls<i32, i32>* sounds = nullptr;
  const Calls<i32>* dialogs = nullptr;
  const Calls<i32, i32, i32>* closes = nullptr;
  const Calls<i32, i32, i32>* screens = nullptr;
  const Calls<Ptr<SubmenuWindow>>* windows = nullptr;
  const Calls<Ptr<ListWindow>>* lists = nullptr;
  const Calls<Ptr<RuledPanel>>* panels = nullptr;
};

TEST_F(MainPageLogic, TheSideWindowsWaitUntilEveryEntryHasOpenedAndInputWaitsAFrameMore) {
  for (i32 i = 0; i < 4; ++i) block->entry_windows[i]->state = 1;
  block->opening = 1;
  EXPECT_EQ(Frame(kDown), kPage);  // The entries are counted before their step.
  EXPECT_EQ(block->opening, 1);
  EXPECT_THAT(*lists, IsEmpty());
  // The first frame counted no settled entry, and the stub settled them afterwards. This frame
  // counts all four, clears opening and steps the side windows in the same call.
  EXPECT_EQ(Frame(kDown), kPage);
  EXPECT_EQ(block->opening, 0);
  EXPECT_EQ(block->windows_open, 1);
  EXPECT_THAT(*lists,
              ElementsAre(FieldsAre(&block->profile_list), FieldsAre(&block->entry_list_window)));
  EXPECT_THAT(*panels, ElementsAre(FieldsAre(&block->upper_panel), FieldsAre(&block->lower_panel)));
  EXPECT_EQ(block->main_cursor, 0);  // Both downs came while the entries were opening.
  Frame(kDown);
  EXPECT_EQ(block->main_cursor, 1);
  EXPECT_EQ(block->main_cursor_number, 2);
  EXPECT_EQ(block->entry_windows[1]->glow_phase, 1);
  EXPECT_EQ(block->entry_windows[1]->ornaments, 1);
  EXPECT_EQ(block->entry_windows[0]->glow_phase, 0);
}

TEST_F(MainPageLogic, TheCursorWrapsBothWaysAndUpWithDownInOneFrameStaysWithTwoSounds) {
  OpenEntries();
  struct Case {
    i16 from;
    u64 events;
    i16 to;
    std::vector<i32> sounds;
  };
  const Case cases[] = {
      {0, kUp, 3, {1001}},
      {3, kDown, 0, {1001}},
      {2, kUp | kDown, 2, {1001, 1001}},
      {1, 0, 1, {}},
  };
  for (const Case& c : cases) {
    block->main_cursor = c.from;
    block->main_cursor_number = static_cast<i16>(c.from + 1);
    // The sound record grows across the cases, so only the sounds added by this frame are counted.
    const std::size_t before = sounds->size();
    Frame(c.events);
    EXPECT_EQ(block->main_cursor, c.to) << c.from << " " << c.events;
    EXPECT_EQ(block->main_cursor_number, c.to + 1);
    EXPECT_EQ(SoundIds().size() - before, c.sounds.size());
  }
}

TEST_F(MainPageLogic, CancelIsTakenFromTheSixteenthFrameOnEvenWhileTheEntriesOpen) {
  block->opening = 1;
  block->ready_frames = 15;
  Frame(kCircle);
  EXPECT_EQ(block->close_timer, 0);
  EXPECT_THAT(*sounds, IsEmpty());
  Frame(kCircle);
  EXPECT_EQ(block->close_timer, 1);
  EXPECT_THAT(SoundIds(), ElementsAre(1003));
  // The numbers 10 and 11 are the slot_request values of the title bar and the bottom bar.
  EXPECT_THAT(*closes, ElementsAre(FieldsAre(10, 11, 1)));
  for (i32 i = 0; i < 4; ++i) EXPECT_EQ(block->entry_windows[i]->state, 2);
  EXPECT_EQ(block->profile_list->state, 2);
  EXPECT_EQ(block->lower_panel->state, 2);
  // Cancel names no next page, which is why its close ends by raising leave and not by answering
  // another page.
  EXPECT_EQ(block->next_page, 0);
}

TEST_F(MainPageLogic, AConfirmedCommandClosesThePageAndAnswersItsPageAfterSixteenFrames) {
  OpenEntries();
  MainMenuCommandTable[1] = kToCardPage;
  block->main_cursor = 1;
  block->main_cursor_number = 2;
  EXPECT_EQ(Frame(kCross), kPage);
  EXPECT_EQ(block->command, 2);
  EXPECT_EQ(block->next_page, 2);
  EXPECT_EQ(block->close_timer, 1);
  i32 frames = 0;
  i32 page = kPage;
  // The bound of 40 makes a close that does not end fail the test instead of hanging it.
  while (page == kPage && frames < 40) {
    page = Frame();
    ++frames;
  }
  EXPECT_EQ(page, 2);
  EXPECT_EQ(frames, 15);  // The timer goes from 1 to 16.
  // Command 2 opens the 2D menu screen and holds the page host.
  EXPECT_EQ(SubmenuUnk4D9894, 1);
  EXPECT_THAT(*screens, ElementsAre(FieldsAre(0, 0, 0)));
  EXPECT_THAT(SoundIds(), ElementsAre(1002));
}

TEST_F(MainPageLogic, TheCommandTableChoosesTheNextPageAndACloseWithoutOneRaisesTheLeave) {
  OpenEntries();
  // The table is indexed by the item less one, not by the cursor: row 2 holds item 4, so word 3 is
  // read.
  MainMenuCommandTable[3] = kToPageFive;
  block->main_cursor = 2;  // Item 4.
  block->main_cursor_number = 3;
  Frame(kCross);
  EXPECT_EQ(block->next_page, 5);
  block->next_page = 0;
  // Putting the timer straight at 16 skips the wait. With next_page at 0 the logic keeps answering
  // its own page and reports the end through leave.
  block->close_timer = 16;
  MenuCursorTable[7] = 9;
  EXPECT_EQ(Frame(), kPage);
  EXPECT_EQ(block->leave, 1);
  EXPECT_THAT(*screens, IsEmpty());
  EXPECT_EQ(MenuCursorTable[7], 9);
  block->next_page = 3;
  block->command = 3;
  EXPECT_EQ(Frame(), 3);
  EXPECT_THAT(*screens, IsEmpty());  // Only commands 2 and 4 start the 2D menu screen.
}

TEST_F(MainPageLogic, AWordOfTheCommandTableInsideTheRoutineButNoKnownCaseStopsTheRun) {
  OpenEntries();
  // This value lies between kToCardPage and kToPageFive but equals no case. The run must stop with
  // a message rather than carry on with an unknown command.
  MainMenuCommandTable[0] = 0x295C70;
  // With its notice flag clear, item 1 is taken as a command, so the confirm reaches the bad word.
  Unk498ED0[0] = 0;
  EXPECT_NE(StopTextOf([&] { Frame(kCross); }), "");
}

TEST_F(MainPageLogic, ItemOneOpensTheNoticeWhenItsFlagIsSetAndTheNoticeClosesBackToTheMenu) {
  OpenEntries();
  SubmenuUnk4D9BA8 = 1;
  SubmenuProfile = PlayerProfiles[1];
  // In mode 1 the second profile reads flag 1 and the first reads flag 0, so changing
  // SubmenuProfile later is enough to turn item 1 back into a command.
  Unk498ED0[1] = 1;
  EXPECT_EQ(Frame(kCross), kPage);
  EXPECT_THAT(*dialogs, ElementsAre(FieldsAre(1)));
  EXPECT_EQ(block->command, 0);
  Frame(kCircle | kDown);  // Nothing but the dialog is looked at while it is up.
  EXPECT_EQ(block->main_cursor, 0);
  EXPECT_EQ(block->close_timer, 0);
  // State 2 alone is not the end of the dialog: the list stub adds settled in the next step, and
  // the logic then clears dialog_kind.
  block->dialog_list->state = 2;
  Frame();
  EXPECT_EQ(block->dialog_kind, 0);
  // The first profile's flag is clear: item 1 is a command.
  SubmenuProfile = PlayerProfiles[0];
  Frame(kCross);
  EXPECT_EQ(block->command, 1);
  EXPECT_EQ(block->close_timer, 1);
}

TEST_F(MainPageLogic, TheQuestionsFirstChoiceClosesThePageAndTheSecondReturnsToTheMenu) {
  OpenEntries();
  block->main_cursor = 3;
  block->main_cursor_number = 4;
  // The second choice comes first because it leaves the page open, so the same page can ask again.
  // The first choice starts the close and has to be last.
  for (const u8 choice : {2, 1}) {
    Frame(kCross);
    EXPECT_EQ(block->dialog_kind, 2);
    block->entry_windows[3]->ornaments = 1;
    Frame();
    EXPECT_EQ(block->entry_windows[3]->ornaments, 0);  // No cursor mark under the question.
    EXPECT_EQ(block->entry_windows[3]->glow_phase, 1);
    Stub(SubmenuUpdateListWindow, [choice](Ptr<ListWindow> w) {
      w->answer = choice;
      w->state = 2;
      w->settled = 1;
    });
    Frame();
    EXPECT_EQ(block->dialog_kind, 0);
    EXPECT_EQ(SubmenuQuestionAnswer, choice == 1 ? 1 : 0);
    EXPECT_EQ(block->close_timer, choice == 1 ? 1 : 0);
    // The answering stub is removed so that the question of the next round stays open for the
    // frame in which the ornaments are checked.
    Stub(SubmenuUpdateListWindow, [](Ptr<ListWindow>) {});
  }
}

TEST_F(MainPageLogic, AnOpenRequestSendsTheSubmenuToTheCardPageEvenDuringAClose) {
  struct Case {
    u8 first, second, third, command;
  };
  // Any of the three request bytes leads to page 2. The command is 2 when opened_for_card is set
  // and 1 otherwise, and close_timer stays at 5 because the request is answered before the close
  // is stepped.
  for (const Case c : {Case{1, 1, 0, 2}, Case{0, 1, 0, 1}, Case{0, 0, 1, 1}}) {
    block->close_timer = 5;
    block->unkDD6 = 1;
    block->opened_for_card = c.first;
    block->opened_with_flag = c.second;
    block->opened_for_question = c.third;
    EXPECT_EQ(Frame(), 2);
    EXPECT_EQ(block->command, c.command);
    EXPECT_EQ(block->unkDD6, 0);
    EXPECT_EQ(block->close_timer, 5);
  }
  EXPECT_THAT(*windows, IsEmpty());
}

// The game divides by the entry count; with none, the moves only sound.
TEST_F(MainPageLogic, WithNoEntriesTheMovesSoundButDoNotDivide) {
  SubmenuMainCount = 0;
  Frame(kUp | kDown);
  EXPECT_THAT(SoundIds(), ElementsAre(1001, 1001));
  EXPECT_EQ(block->main_cursor, 0);
}

}  // namespace
}  // namespace lifted

// Screen K's entry over a made-up text table and profiles: the link shut down, the first entry's
// copy of the first profile, the picture's rotation, every widget block; its post task and the
// answer to its leave question.
#include <string>
#include <vector>

#include "lifted/menu/frame/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/link_check/records.h"
#include "lifted/menu/link_check/routines.h"
#include "lifted/menu/link_pictures/records.h"
#include "lifted/menu/link_pictures/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/menu/modes/records.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/network/comm/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/files/routines.h"
#include "lifted/system/pads/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Record 100 of table 3300 starts key 28, 200 key 4, 300 key 25.
constexpr i32 kNames = 100, kTexts = 200, kPictureNames = 300;
// Texts lie 44 bytes apart from 0x46F154, so record 100 is expected at 0x46F154 + 4400 = 0x470284.
u32 Text3300(i32 n) { return 0x46F154u + 44 * u32(n); }

// The key records and the work area's base are planted before the layout runs, since the layout
// takes slot 15 from that base and sets the pointer Work() reads. Clearing the call list last
// makes the first recorded call of a test the entry's own.
class LinkPictures : public GameTest {
 public:
  LinkPictures() {
    MenuTexts3300[kNames]->record = 28;
    MenuTexts3300[kTexts]->record = 4;
    MenuTexts3300[kPictureNames]->record = 25;
    MenuWorkAreaTable[15] = area;
    SharedScreenRecordPointer = PlayerData + 0;
    PlantFloats(&ScreenKNumberY, {430.0, 300.0, 600.0});
    StubAllBut(MenuScreenKEntry, MenuScreenKFinish, MenuScreenKLeaveDialogDone,
               LayoutWorkAreaSlot15, FindFreeScreenTask, FindTable3300Record, RoundUpMultiple);
    LayoutWorkAreaSlot15();
    ForgetStubCalls();
  }
  i32 Count(const std::string& name) const {
    const std::vector<std::string> names = StubCallNames();
    return static_cast<i32>(std::count(names.begin(), names.end(), name));
  }
  // Empties the screen tasks first so that the entry finds index 0 free each time. Without that a
  // second call would take the next index, and the checks on entry 0 would look at an old task.
  void Enter(i32 row = 0) {
    for (i32 k = 0; k < kScreenTasks; ++k) MenuSlotTables->screen_tasks[k] = nullptr;
    MenuScreenKEntry(row);
  }
  Ptr<ScreenKWork> Work() const { return MenuScreenKWork; }

  Ptr<u8> area = NewBytes(0x100000).As<u8>();
};

TEST_F(LinkPictures, TheFirstEntryAfterAResetStartsTheSecondProfileAsACopyOfTheFirst) {
  // The pattern 7i modulo 256 repeats no value within 256 bytes, so a copy that is shifted or cut
  // short shows.
  for (i32 i = 0; i < 0x320; ++i) (PlayerProfiles + 0).As<u8>()[i] = u8(i * 7);
  (PlayerProfiles + 2)->link_choice = 9;
  MenuScreenStates->screen_k_entries = 0;
  Enter();
  EXPECT_THAT(StubCallNames(),
              testing::IsSupersetOf({"CommFlushPending", "CommClockStop", "CommClose"}));
  EXPECT_EQ(StubCallNames()[0], "CommFlushPending");
  for (i32 i = 0; i < 0x320; ++i) {
    // The entry sets link_choice itself, so this byte is left out: the pattern would put 0xD4
    // here, while both profiles are expected to hold 4.
    if (i == 0x8C) continue;
    ASSERT_EQ((PlayerProfiles + 2).As<u8>()[i], u8(i * 7)) << i;
  }
  EXPECT_EQ((PlayerProfiles + 0)->link_choice, 4);
  EXPECT_EQ((PlayerProfiles + 2)->link_choice, 4);
  EXPECT_EQ(Work()->entries, 0);
  EXPECT_EQ(MenuScreenStates->screen_k_entries, 1);
  EXPECT_EQ(MenuScreenStates->screen_k_entered, 1);
  EXPECT_EQ(MenuSlotTables->screen_tasks[0].Load().pc, MenuScreenKFrame.pc);
  EXPECT_EQ(MenuSlotTables->screen_post_tasks[0].Load().pc, MenuScreenKFinish.pc);
  // Later entries copy nothing, and the count stops at 2.
  (PlayerProfiles + 2)->link_choice = 9;
  // The record keeps the count as it was before the entry. These two calls find 1 and then 2, so
  // the second raises the shared count to 2 and the third leaves it there.
  Enter();
  Enter();
  EXPECT_EQ((PlayerProfiles + 2)->link_choice, 9);
  EXPECT_EQ(Work()->entries, 2);
  EXPECT_EQ(MenuScreenStates->screen_k_entries, 2);
}

TEST_F(LinkPictures, InTheRotatingModeEachVisitShowsTheNextPicture) {
  struct Case {
    u8 mode, applied;
    u16 picture;
    i32 shown;
  };
  // Mode 2 steps the picture once: 20 wraps to 0 after 21 pictures and 7 becomes 8. A set flag or
  // another mode leaves it alone. 0x8000 is read as the signed value -32768, and one more gives
  // -32767, which is not wrapped.
  for (const Case c : {Case{2, 0, 20, 0}, Case{2, 0, 7, 8}, Case{2, 1, 7, 7}, Case{1, 0, 7, 7},
                       Case{2, 0, 0x8000, -32767}, Case{0xFF, 0, 3, 3}}) {
    SCOPED_TRACE(c.picture);
    MenuLinkUnk468639 = c.mode;
    MenuUnk46863B = c.applied;
    MenuLinkUnk468634 = c.picture;
    Enter();
    EXPECT_EQ(MenuCursorTable[3], c.shown);
    EXPECT_EQ(MenuUnk46863B, 1);
    // The mode is widened as a signed byte, so 0xFF arrives as -1.
    EXPECT_EQ(MenuCursorTable[1], i8(c.mode));
  }
}

TEST_F(LinkPictures, TheEntryLaysOutTheRowsTheirValuesAndThePanels) {
  MenuLinkBattleTime = 2;
  (PlayerProfiles + 2)->versus_matches = 5;
  (PlayerProfiles + 2)->versus_wins = 7;
  PlayerData[0]->class_file_row = 2;
  // A count of 2 keeps the entry from copying the first profile over the matches and wins just
  // planted.
  MenuScreenStates->screen_k_entries = 2;
  // With this flag clear the entry counts as a first visit, which also sets up the title plate,
  // the model and the music.
  MenuScreenStates->screen_k_entered = 0;
  Enter(5);
  const Ptr<ScreenKWork> work = Work();
  // Rows are 36 apart except for the 72 between the second and the third, the gap that
  // first_gap_index 2 describes.
  const float tops[7] = {52, 88, 160, 196, 232, 268, 304};
  for (i32 r = 0; r < 7; ++r) {
    const Ptr<MenuWindowParams> box = work->windows + (1 + r);
    EXPECT_THAT(HostFloats(box), ElementsAre(16.0f, tops[r], 196.0f, tops[r] + 24)) << r;
    EXPECT_EQ(box->highlight_group, 65 - 5 * r) << r;
    EXPECT_EQ(box->slot_request, 16 + r) << r;
    EXPECT_EQ(HostFloat((work->labels + r)->y), tops[r] + 5) << r;
    EXPECT_EQ((work->labels + r)->text.Load().address, Text3300(kNames + r)) << r;
  }
  EXPECT_THAT(HostFloats(work->windows + 12, 14),
              ElementsAre(328.0f, 360.0f, 624.0f, 400.0f, 16.0f, 16.0f, 5.0f, 50.0f, 2.0f, 99.0f,
                          119.0f, 128.0f, 1.0f, -1.0f));
  EXPECT_EQ((work->windows + 14)->slot_request, 29);
  for (i32 i = 0; i < 3; ++i) {
    EXPECT_THAT(HostFloats(work->windows + (18 + i)),
                ElementsAre(228.0f + 84.0f * float(i), 232.0f, 308.0f + 84.0f * float(i), 256.0f));
    EXPECT_EQ((work->windows + (15 + i))->highlight_group, 65 - 5 * i);
    EXPECT_EQ((work->windows + (18 + i))->cursor_entry, 2);
    EXPECT_EQ((work->labels + (7 + i))->text.Load().address, Text3300(kTexts + 6 + i));
    EXPECT_EQ((work->labels + (10 + i))->slot_request, 0x32 + i);
  }
  EXPECT_EQ((work->labels + 16)->text.Load().address, Text3300(kTexts + 15));
  EXPECT_EQ((work->labels + 16)->font, 0);
  EXPECT_EQ(work->title_plate->slot_request, 4);
  EXPECT_EQ(work->picture_panel->texture, 5);
  EXPECT_EQ(work->rows_list->first_gap_index, 2);
  EXPECT_EQ(work->cursors[1]->cursor_kind, 2);
  EXPECT_EQ(work->game_text->text.Load().address, 0x47A580u + 0xA3DA + 48 * 2);
  EXPECT_EQ(work->profile_text->text.Load().address, 0x31AD50u);
  EXPECT_EQ(work->numbers[0]->value, 7u);
  // Matches less wins, 5 - 7, kept in an unsigned field; the cast brings back -2 and shows that
  // nothing clamps it at zero.
  EXPECT_EQ(i32(work->numbers[1]->value.Load()), -2);
  EXPECT_EQ(HostFloat(work->numbers[1]->anchor), 600.0f);
  EXPECT_EQ(MenuCursorTable[0], 5);
  EXPECT_EQ(MenuCursorTable[2], 2);
  const std::vector<std::string> names = StubCallNames();
  EXPECT_THAT(
      std::vector<std::string>(names.end() - 8, names.end()),
      ElementsAre("PadSetRepeat", "PadSetRepeat", "PadSetRepeat", "PadSetRepeat", "QueueMenuModel",
                  "CreateBackdropVignette", "LoadDiscFile", "PlayBgmTrack"));
  // A second entry in the same visit leaves the plate's block, the model and the music alone.
  ForgetStubCalls();
  // A first visit would write 4 over the 99. It survives because the entry above left
  // screen_k_entered set.
  work->title_plate->slot_request = 99;
  Enter();
  EXPECT_EQ(work->title_plate->slot_request, 99);
  EXPECT_EQ(Count("QueueMenuModel") + Count("CreateBackdropVignette") + Count("PlayBgmTrack"), 0);
}

TEST_F(LinkPictures, ThePictureNamesStartAtTheCurrentOneAndAtTheFirstForAnIndexOutsideThem) {
  struct Case {
    u16 picture;
    i32 first;
  };
  // The 21 names go round from the current picture: for 20 the last text is (20 + 20) % 21 = 19.
  // Index 21 is one past the end and 0xFFFF reads as -1, so both start at 0.
  for (const Case c : {Case{0, 0}, Case{20, 20}, Case{21, 0}, Case{0xFFFF, 0}}) {
    MenuLinkUnk468639 = 0;
    MenuLinkUnk468634 = c.picture;
    Enter();
    EXPECT_EQ(Work()->pictures->texts[0].Load().address, Text3300(kPictureNames + c.first));
    EXPECT_EQ(Work()->pictures->texts[20].Load().address,
              Text3300(kPictureNames + (c.first + 20) % 21));
  }
}

TEST_F(LinkPictures, AFullTaskTableSetsNothingUp) {
  for (i32 k = 0; k < kScreenTasks; ++k) {
    MenuSlotTables->screen_tasks[k] = MenuSlotRoutine(MenuScreenKFinish.pc);
  }
  Work()->frames = 77;
  // An index of -1, for no free entry, would make a store land on this word just in front of the
  // table.
  const Ptr<u32> before_post_tasks((MenuSlotTables->screen_post_tasks + 0).address - 4);
  *before_post_tasks = 0x5678;
  // Called directly, because Enter would empty the table first.
  MenuScreenKEntry(0);
  EXPECT_EQ(Work()->frames, 77u);
  EXPECT_EQ(*before_post_tasks, 0x5678u);
  EXPECT_EQ(Count("PadSetRepeat"), 0);
}

TEST_F(LinkPictures, TheFinishWaitsForItsFlagAndKeepsTheRepeatWhenRow5Ended) {
  struct Case {
    i32 ended_on;
    i32 clears;
  };
  for (const Case c : {Case{0, 4}, Case{5, 0}, Case{6, 4}}) {
    Enter();
    ForgetStubCalls();
    // From the second case on, the flag was left set by the case before, so the silence here also
    // shows that the entry clears it.
    MenuScreenKFinish(0);
    EXPECT_TRUE(StubCallNames().empty());
    EXPECT_EQ(MenuSlotTables->screen_tasks[0].Load().pc, MenuScreenKFrame.pc);
    Work()->finished = 1;
    MenuScreenStates->unk14 = c.ended_on;
    MenuScreenKFinish(0);
    EXPECT_EQ(Count("PadClearRepeat"), c.clears) << c.ended_on;
    EXPECT_EQ(MenuSlotTables->screen_tasks[0].Load().pc, 0u);
    EXPECT_EQ(MenuSlotTables->screen_post_tasks[0].Load().pc, 0u);
  }
  // An index outside the tables removes nothing; the game cleared the words in front of them.
  Work()->task = -1;
  // Index -1 points at this word. The finished flag is still set from the last case, so the call
  // gets past its wait.
  const Ptr<u32> before_tasks((MenuSlotTables->screen_tasks + 0).address - 4);
  *before_tasks = 0x1234;
  MenuScreenKFinish(0);
  EXPECT_EQ(*before_tasks, 0x1234u);
}

TEST_F(LinkPictures, TheLeaveQuestionsFirstAnswerEndsTheMenusAndClosesEveryWindow) {
  const auto& closes = Stub(RequestWindowsClose);
  DialogChoiceResult = 1;
  MenuScreenKLeaveDialogDone();
  EXPECT_TRUE(closes.empty());
  EXPECT_EQ(MenuResult, 0);
  DialogChoiceResult = 0;
  MenuInputPhase = 2;
  MenuScreenKLeaveDialogDone();
  EXPECT_EQ(MenuLeaveRequest, 5);
  EXPECT_EQ(MenuResult, 3);
  EXPECT_EQ(MenuInputPhase, 0);
  EXPECT_EQ(MenuFrameReport, 1);
  EXPECT_EQ(MenuUnk4685C4, 0);
  EXPECT_EQ(MenuInputLock, 1);
  // The pairs are first and last slots: 4 is the title plate, and 15 to 35 take in the rows'
  // windows at 16 to 22.
  EXPECT_THAT(closes, ElementsAre(FieldsAre(4, 4, 1), FieldsAre(15, 35, 1), FieldsAre(66, 66, 1)));
}

}  // namespace
}  // namespace lifted

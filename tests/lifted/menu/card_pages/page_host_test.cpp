// The submenu's page host: page entry, the loading steps, the page's frame routines and drawing.
#include <string>
#include <vector>

#include "lifted/menu/card_pages/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/page_menus/routines.h"
#include "lifted/menu/prompt_screens/records.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/records/work_buffers.h"
#include "lifted/system/files/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::ElementsAreArray;

// Tests the submenu's page host, which runs one page at a time from the table of page routines.
// SubmenuPageStep enters the requested page, calls its frame routine, starts and finishes its
// loading steps, and runs its logic once it is ready; the page number the logic answers becomes
// the next request. SubmenuPageDrawPass then calls the page's draw or overlay. PageHost plants
// made-up routines that write to a log, so the order within a frame can be read as text. Setup
// covers SubmenuSetup, which has to build the block before any page can run, and the last test
// covers the button assignments.
inline constexpr i32 kPage = 2;
// The routines are told apart by address alone, four bytes from one to the next.
inline constexpr u32 kRoutines = 0x3F0000;  // Where the made-up page routines lie.

// A page whose routines log what they see, with the answers a test sets.
class PageHost : public GameTest {
 public:
  PageHost() {
    // With this flag clear, the first step would run the submenu's set-up and replace the block
    // planted here.
    SubmenuPagesStarted = 1;
    SubmenuPagePointer = block;
    const Ptr<SubmenuPageRow> row = SubmenuPageTable[kPage];
    row->start_step = Fn<i32(Ptr<SubmenuPageRecord>)>(kRoutines);
    row->finish_step = Fn<i32(Ptr<SubmenuPageRecord>)>(kRoutines + 4);
    row->frame = Fn<void()>(kRoutines + 8);
    row->logic = Fn<i32(Ptr<SubmenuPageRecord>, i32)>(kRoutines + 12);
    row->draw = Fn<i32()>(kRoutines + 16);
    row->overlay = Fn<i32()>(kRoutines + 20);
    // The host stores this answer in wait_for_disc: 1 makes it poll the disc before finishing, 0
    // lets it finish in the next frame.
    Stub(row->start_step.Load(), [this](Ptr<SubmenuPageRecord>) {
      log.push_back("start");
      return start_answer;
    });
    Stub(row->finish_step.Load(), [this](Ptr<SubmenuPageRecord>) {
      // The number logged is steps_done as it stands before the host counts this finish, so the
      // first one reads "finish 0".
      log.push_back("finish " + std::to_string(block->steps_done));
      // Once the planned answers run out, the step reports 0, which means not ready, and the host
      // goes on asking.
      return finish_answers.empty() ? 0 : Next(finish_answers);
    });
    Stub(row->frame.Load(),
         [this] { log.push_back("frame " + std::to_string(block->page_frames)); });
    logic_calls = &Stub(row->logic.Load(), [this](Ptr<SubmenuPageRecord>, i32) {
      log.push_back("logic " + std::to_string(block->ready_frames));
      return logic_answer;
    });
    Stub(row->draw.Load(), [this] {
      log.push_back("draw");
      return 5;
    });
    Stub(row->overlay.Load(), [this] {
      log.push_back("overlay");
      return 6;
    });
    // The load ends on the poll that brings the counter to 0. Left at its default of 0, the
    // counter goes negative and the load does not end.
    Stub(PollDiscLoad, [this] {
      log.push_back("poll");
      if (--polls_to_finish == 0) DiscLoader->finished_entry = 1;
      return 0;
    });
    SubmenuStepLimits[kPage] = 1;
  }

  static i32 Next(std::vector<i32>& answers) {
    const i32 answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  }

  // One step of the page host alone, and what the pages it ran logged.
  std::vector<std::string> Frame() {
    log.clear();
    SubmenuPageStep();
    return log;
  }

  Ptr<SubmenuPageRecord> block = NewBytes(SubmenuPageRecord::kBytes).As<SubmenuPageRecord>();
  std::vector<std::string> log;
  i32 start_answer = 0;
  std::vector<i32> finish_answers;
  i32 logic_answer = kPage;
  i32 polls_to_finish = 0;
  const Calls<Ptr<SubmenuPageRecord>, i32>* logic_calls = nullptr;
};

TEST_F(PageHost, AnEnteredPageStartsClearedWaitsForTheDiscThenRunsItsLogicInTheFinishingFrame) {
  // The bytes set to 9 and the counts set to 7 are leftovers of an earlier page that the entry
  // must clear. The frames count belongs to the whole submenu and must go on from 40.
  block->requested_page = kPage;
  for (const Ptr<u8> byte :
       {&block->ready, &block->close_timer, &block->leave, &block->step_started, &block->steps_done,
        &block->wait_for_disc, &block->next_page}) {
    *byte = 9;
  }
  block->ready_frames = 7;
  block->page_frames = 7;
  block->frames = 40;
  start_answer = 1;
  polls_to_finish = 2;
  finish_answers = {1};

  EXPECT_THAT(Frame(), ElementsAre("frame 0", "start"));
  EXPECT_EQ(block->page, kPage);
  EXPECT_EQ(block->close_timer, 0);
  EXPECT_EQ(block->leave, 0);
  EXPECT_EQ(block->next_page, 0);
  EXPECT_EQ(block->wait_for_disc, 1);
  EXPECT_EQ(block->step_started, 1);
  EXPECT_EQ(block->frames, 41u);
  EXPECT_THAT(Frame(), ElementsAre("frame 1", "poll"));
  // Everything that was waiting happens in this one frame: the second poll ends the load, the
  // finish step answers ready, and the logic runs for the first time with ready_frames at 0.
  EXPECT_THAT(Frame(), ElementsAre("frame 2", "poll", "finish 0", "logic 0"));
  EXPECT_EQ(block->ready, 1);
  EXPECT_EQ(block->steps_done, 1);
  EXPECT_EQ(block->ready_frames, 1);
  EXPECT_THAT(*logic_calls, ElementsAre(FieldsAre(block, 24)));
  EXPECT_THAT(Frame(), ElementsAre("frame 3", "logic 1"));
  // The step answers the running frame count: four frames brought it from 40 to 44, and this fifth
  // one makes 45.
  EXPECT_EQ(SubmenuPageStep(), 45u);
}

TEST_F(PageHost, AStepWithoutWaitFinishesInTheNextFrameEvenWithALoadFinishedLongAgo) {
  block->requested_page = kPage;
  // An entry finished earlier must not matter: the start step answered 0, so no poll appears in
  // the log.
  DiscLoader->finished_entry = 3;
  finish_answers = {1};
  EXPECT_THAT(Frame(), ElementsAre("frame 0", "start"));
  EXPECT_THAT(Frame(), ElementsAre("frame 1", "finish 0", "logic 0"));
}

TEST_F(PageHost, BelowItsLimitAPageStartsAnotherStepAndAtItTheFinishIsPolledEveryFrame) {
  block->requested_page = kPage;
  SubmenuStepLimits[kPage] = 2;
  // After the first finish, 1 of 2 steps is done, so a new start is run. After the second the
  // limit is reached, and the finish step is asked in each following frame while steps_done goes
  // on rising to 2 and 3.
  finish_answers = {0, 0, 0, 1};
  EXPECT_THAT(Frame(), ElementsAre("frame 0", "start"));
  EXPECT_THAT(Frame(), ElementsAre("frame 1", "finish 0"));
  EXPECT_THAT(Frame(), ElementsAre("frame 2", "start"));
  EXPECT_THAT(Frame(), ElementsAre("frame 3", "finish 1"));
  EXPECT_THAT(Frame(), ElementsAre("frame 4", "finish 2"));
  EXPECT_THAT(Frame(), ElementsAre("frame 5", "finish 3", "logic 0"));
}

TEST_F(PageHost, ALimitOfZeroIsOneStepAndAMissingStartStepCountsAsStartedWithoutWait) {
  block->requested_page = kPage;
  SubmenuStepLimits[kPage] = 0;
  SubmenuPageTable[kPage]->start_step = nullptr;
  // Finishes in three frames running show that no second start was begun: a restart would have
  // left a frame without a finish between them.
  finish_answers = {0, 0, 1};
  EXPECT_THAT(Frame(), ElementsAre("frame 0"));
  EXPECT_EQ(block->step_started, 1);
  EXPECT_THAT(Frame(), ElementsAre("frame 1", "finish 0"));
  EXPECT_THAT(Frame(), ElementsAre("frame 2", "finish 1"));
  EXPECT_THAT(Frame(), ElementsAre("frame 3", "finish 2", "logic 0"));
}

TEST_F(PageHost, APageReadyBeforeItsLastStepRunsItsLogicButNeverDraws) {
  block->requested_page = kPage;
  SubmenuStepLimits[kPage] = 3;
  finish_answers = {1};
  Frame();
  EXPECT_THAT(Frame(), ElementsAre("frame 1", "finish 0", "logic 0"));
  // One step of three is done, so the host has already cleared step_started for the next one. The
  // page is ready, so no start follows, the flag stays 0 and both draw passes answer 0.
  EXPECT_EQ(block->step_started, 0);
  EXPECT_THAT(Frame(), ElementsAre("frame 2", "logic 1"));
  log.clear();
  EXPECT_EQ(SubmenuPageDrawPass(0, 1), 0);
  EXPECT_EQ(SubmenuPageDrawPass(1, 1), 0);
  EXPECT_THAT(log, ElementsAre());
}

TEST_F(PageHost, AnotherPageAnsweredIsEnteredAtTheNextStepWithItsCountsCleared) {
  block->requested_page = kPage;
  finish_answers = {1};
  Frame();
  Frame();
  logic_answer = 5;
  const Ptr<SubmenuPageRow> next = SubmenuPageTable[5];
  // Page 5 gets a copy of the same row, so its routines write to the same log and the change shows
  // only in the counts.
  MoveRecord<SubmenuPageRow>(next, SubmenuPageTable[kPage]);
  EXPECT_THAT(Frame(), ElementsAre("frame 2", "logic 1"));
  // The logic's answer only sets the request. The change itself waits for the next step, which
  // starts again at frame 0.
  EXPECT_EQ(block->requested_page, 5);
  SubmenuStepLimits[5] = 1;
  EXPECT_THAT(Frame(), ElementsAre("frame 0", "start"));
  EXPECT_EQ(block->page, 5);
  EXPECT_EQ(block->ready, 0);
  EXPECT_EQ(block->ready_frames, 0);
}

TEST_F(PageHost, CountsHeldAtMinusOneStay) {
  block->requested_page = kPage;
  finish_answers = {1};
  Frame();
  // A count of -1 is a held count: the host passes it to the page as it is and does not raise it
  // to 0.
  block->page_frames = -1;
  block->ready_frames = -1;
  EXPECT_THAT(Frame(), ElementsAre("frame -1", "finish 0", "logic -1"));
  EXPECT_EQ(block->page_frames, -1);
  EXPECT_EQ(block->ready_frames, -1);
}

TEST_F(PageHost, WithoutAPageOnlyTheFrameIsCountedAndNothingIsDrawn) {
  block->frames = 9;
  EXPECT_THAT(Frame(), ElementsAre());
  EXPECT_EQ(block->frames, 10u);
  MachineViewLineOffset = 7;
  // No page means nothing to draw and an answer of 0, yet the line offset is still taken from the
  // second argument, replacing the planted 7.
  EXPECT_EQ(SubmenuPageDrawPass(0, 1), 0);
  EXPECT_EQ(MachineViewLineOffset, 1u);
  EXPECT_THAT(log, ElementsAre());
}

TEST_F(PageHost, AReadyPageDrawsItsPageInTheFirstPassAndItsOverlayInTheSecond) {
  block->requested_page = kPage;
  finish_answers = {1};
  Frame();
  Frame();
  log.clear();
  // The first argument picks the routine, 0 for draw and 1 for overlay, and the second sets the
  // line offset. The answers 5 and 6 differ so that a mix-up of the two would show.
  EXPECT_EQ(SubmenuPageDrawPass(0, 0), 5);
  EXPECT_EQ(MachineViewLineOffset, 0u);
  EXPECT_EQ(SubmenuPageDrawPass(1, 1), 6);
  EXPECT_EQ(MachineViewLineOffset, 1u);
  EXPECT_THAT(log, ElementsAre("draw", "overlay"));
}

TEST_F(PageHost, TheFileStepLoadsTheSubmenusFileOnlyWhileItIsWanted) {
  const auto& loads = Stub(LoadDiscFile);
  LoadBuffer = NewBytes(16);
  block->file_request = 1;
  // The answer tells the host whether to wait for the disc: 1 when a load was begun, 0 when there
  // is nothing to load.
  EXPECT_EQ(SubmenuStartFileLoad(), 1);
  block->file_request = 0;
  EXPECT_EQ(SubmenuStartFileLoad(), 0);
  EXPECT_THAT(loads, ElementsAre(FieldsAre(1998, LoadBuffer.Load(), 0u, 0)));
}

// ---- The set-up on the submenu's first frame.

class Setup : public GameTest {
 public:
  Setup() {
    MenuScreenBuffer4D9848 = memory;
    SubmenuWorkPointer = work;
    SubmenuProfile = PlayerProfiles[1];
    ports = &Stub(MenuSetInputPort);
    timings = &Stub(MenuSetRepeatTiming);
  }

  // Aligned to 0x10 but not to 0x80, so that each area's rounding shows.
  Ptr<u8> memory = NewBytes(0x40000).As<u8>().AlignedUp(0x80) + 0x10;
  Ptr<SubmenuWork> work = NewBytes(0x100).As<SubmenuWork>();
  const Calls<i32>* ports = nullptr;
  const Calls<u32, i64, i64>* timings = nullptr;
};

TEST_F(Setup, TheBlockIsClearedAndTheWorkAreasFollowItOnTheirBoundaries) {
  for (i32 i = 0; i < 0x1FC80; i += 0x100) memory[i] = 0xAA;
  // The loop plants only one byte in every 0x100, so the block's last byte is planted separately.
  // The byte after it must keep its 0xBB, which shows that the clearing stops at 0x1FC80.
  memory[0x1FC7F] = 0xAA;
  memory[0x1FC80] = 0xBB;
  SubmenuSetup();
  const u32 base = memory.address;
  const u32 origin = base - 0x10;  // on a 0x80 boundary
  EXPECT_EQ(SubmenuPagePointer.Load().address, base);
  // The block ends at 0x10 + 0x1FC80 = 0x1FC90 from the origin, and the next 0x80 boundary is
  // 0x1FD00. The free pointer below is not rounded this way: 0x34320 is no multiple of 0x80.
  EXPECT_EQ(SubmenuAreaA.Load().address, origin + 0x1FD00);  // after 0x1FC90
  EXPECT_EQ(SubmenuAreaB.Load().address, origin + 0x28A80);  // after 0x28A40
  EXPECT_EQ(SubmenuAreaC.Load().address, origin + 0x2FF00);  // after 0x2FEB0
  EXPECT_EQ(SubmenuFreePointer.Load().address, origin + 0x34320);
  EXPECT_EQ(SubmenuPagePointer.Load()->free_memory, SubmenuFreePointer.Load());
  EXPECT_EQ(memory[0x100], 0);
  EXPECT_EQ(memory[0x1FC7F], 0);
  EXPECT_EQ(memory[0x1FC80], 0xBB);
  const Ptr<SubmenuPageRecord> block = SubmenuPagePointer;
  EXPECT_EQ(block->page, 0);
  // The page is 0 and the request 1, so the next thing the host does is enter page 1.
  EXPECT_EQ(block->requested_page, 1);
  EXPECT_EQ(block->file_request, 1);
  EXPECT_EQ(block->main_cursor, 0);
  EXPECT_EQ(block->main_cursor_number, 1);
  EXPECT_EQ(SubmenuStepLimits[1], 1);
}

TEST_F(Setup, EachEntryModeHasItsItemListsAndTitleBar) {
  struct Case {
    i32 mode;
    i32 main_count;
    std::vector<u8> main;
    i32 sub_count;
    std::vector<u8> sub;
    float title_left;
  };
  // Modes outside 0 to 3 match no case: the counts keep the planted -9, and the lists and
  // title_left stay at the zeros of the cleared block. In the other modes, unused places at the
  // end of the main list are zero too.
  const std::vector<Case> cases = {
      {0, 6, {1, 2, 3, 4, 5, 6}, 5, {7, 8, 10, 11, 12}, 164.0f},
      {1, 4, {1, 2, 4, 5, 0, 0}, 5, {7, 8, 11, 13, 12}, 168.0f},
      {2, 3, {2, 4, 5, 0, 0, 0}, 5, {7, 8, 11, 13, 12}, 208.0f},
      {3, 4, {1, 2, 4, 5, 0, 0}, 5, {7, 8, 11, 13, 12}, 168.0f},
      {4, -9, {0, 0, 0, 0, 0, 0}, -9, {0, 0, 0, 0, 0}, 0.0f},
      {-1, -9, {0, 0, 0, 0, 0, 0}, -9, {0, 0, 0, 0, 0}, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    SubmenuUnk4D9BA8 = c.mode;
    SubmenuMainCount = -9;
    SubmenuSubCount = -9;
    SubmenuSetup();
    const Ptr<SubmenuPageRecord> block = SubmenuPagePointer;
    EXPECT_EQ(SubmenuMainCount, c.main_count);
    EXPECT_EQ(SubmenuSubCount, c.sub_count);
    std::vector<u8> main, sub;
    for (i32 i = 0; i < 6; ++i) main.push_back(block->main_list[i]);
    for (i32 i = 0; i < 5; ++i) sub.push_back(block->sub_list[i]);
    EXPECT_EQ(main, c.main);
    EXPECT_EQ(sub, c.sub);
    EXPECT_EQ(block->title_left, GuestFloat(c.title_left));
    EXPECT_EQ(work->bars[0]->left, GuestFloat(c.title_left));
  }
}

TEST_F(Setup, WhatOpenedTheSubmenuIsTakenInAndCleared) {
  struct Case {
    i32 request, flag;
    u8 card, with_flag, question;
    i32 first_page_steps;
  };
  // Request 2 marks the card and request 3 the question, while the flag counts only when it is
  // exactly 1. The question also sets the first page's step limit to 0, which the host treats as a
  // single step.
  for (const Case& c : std::vector<Case>{
           {0, 0, 0, 0, 0, 1}, {2, 1, 1, 1, 0, 1}, {3, 0, 0, 0, 1, 0}, {1, 2, 0, 0, 0, 1}}) {
    SCOPED_TRACE(c.request);
    SubmenuKind = c.request;
    SubmenuUnk4D9BB0 = c.flag;
    // The answer and the word after it are planted as 4 to show that old results do not survive a
    // new opening.
    SubmenuQuestionAnswer = 4;
    SubmenuUnk4D9894 = 4;
    SubmenuSetup();
    const Ptr<SubmenuPageRecord> block = SubmenuPagePointer;
    EXPECT_EQ(block->opened_for_card, c.card);
    EXPECT_EQ(block->opened_with_flag, c.with_flag);
    EXPECT_EQ(block->opened_for_question, c.question);
    EXPECT_EQ(SubmenuStepLimits[1], c.first_page_steps);
    EXPECT_EQ(SubmenuKind, 0);
    EXPECT_EQ(SubmenuUnk4D9BB0, 0);
    EXPECT_EQ(SubmenuQuestionAnswer, 0);
    EXPECT_EQ(SubmenuUnk4D9894, 0);
  }
}

TEST_F(Setup, TheProfilesPadIsTheMenusAndEveryInputRepeatsAtTheDefaultPace) {
  for (const i32 n : {0, 1, 2, 3}) {
    SubmenuProfile = PlayerProfiles[n];
    SubmenuSetup();
  }
  // Four set-ups give only three port calls, so one of the four profiles leaves the port as it
  // was.
  EXPECT_THAT(*ports, ElementsAre(FieldsAre(1), FieldsAre(2), FieldsAre(1)));
  std::vector<std::tuple<u32, i64, i64>> expected;
  // The repeat timing does not depend on the profile: each of the four set-ups goes through the
  // six masks in order, which makes 24 calls.
  for (i32 run = 0; run < 4; ++run)
    for (const u32 mask : {0x01u, 0x02u, 0x04u, 0x08u, 0x10u, 0x20u})
      expected.emplace_back(mask, -1, -1);
  EXPECT_THAT(*timings, ElementsAreArray(expected));
}

TEST_F(Setup, TheBarsAreTheTitleAtTheTopAndTheBarAtTheBottom) {
  // Mode 2 is what puts the title bar's left edge at 208, as in the table of modes above.
  SubmenuUnk4D9BA8 = 2;
  // The work area is filled with 0x33 first, so a field that the set-up skipped would show that
  // pattern and not a chance zero.
  for (i32 i = 0; i < 160; ++i) work.As<u8>()[i] = 0x33;
  SubmenuSetup();
  const std::vector<std::vector<double>> edges = {{208, 24, 464, 40}, {16, 408, 624, 424}};
  for (i32 b = 0; b < 2; ++b) {
    SCOPED_TRACE(b);
    const Ptr<MenuWindowParams> bar = work->bars[b];
    EXPECT_EQ(bar->left, GuestFloat(edges[b][0]));
    EXPECT_EQ(bar->top, GuestFloat(edges[b][1]));
    EXPECT_EQ(bar->right, GuestFloat(edges[b][2]));
    EXPECT_EQ(bar->bottom, GuestFloat(edges[b][3]));
    EXPECT_EQ(bar->left_cap_width, GuestFloat(16.0));
    EXPECT_EQ(bar->right_cap_width, GuestFloat(16.0));
    EXPECT_EQ(bar->opening_frames, GuestFloat(5.0));
    EXPECT_EQ(bar->opening_factor, GuestFloat(50.0));
    EXPECT_EQ(bar->colour[0], GuestFloat(5.0));
    EXPECT_EQ(bar->colour[1], GuestFloat(125.0));
    EXPECT_EQ(bar->colour[2], GuestFloat(150.0));
    EXPECT_EQ(bar->alpha, GuestFloat(128.0));
    EXPECT_EQ(bar->top_row_offset.Load().bits, 0u);
    EXPECT_EQ(bar->bottom_row_offset.Load().bits, 0u);
    EXPECT_EQ(bar->item_word, -1);
    EXPECT_EQ(bar->highlight_group, -1);
    EXPECT_EQ(bar->slot_request, 10 + b);
    EXPECT_EQ(bar->texture, 1);
    EXPECT_EQ(bar->cursor_entry, -1);
    EXPECT_EQ(bar->style, 0);
    EXPECT_EQ(bar->extra, 0xFF);
  }
}

TEST_F(Setup, TheFirstStepSetsTheSubmenuUpAndEntersTheFirstPageAtOnce) {
  const Ptr<SubmenuPageRow> row = SubmenuPageTable[1];
  row->frame = Fn<void()>(kRoutines + 8);
  row->start_step = Fn<i32(Ptr<SubmenuPageRecord>)>(kRoutines);
  const auto& frames = Stub(row->frame.Load());
  const auto& starts = Stub(row->start_step.Load(), [](Ptr<SubmenuPageRecord>) { return 1; });
  // Clearing the flag makes this step run the set-up first. The block is then cleared and frames
  // starts from 0, so the same step answers 1.
  SubmenuPagesStarted = 0;
  EXPECT_EQ(SubmenuPageStep(), 1u);
  EXPECT_EQ(SubmenuPagesStarted, 1);
  EXPECT_EQ(frames.size(), 1u);
  // The page receives the block at the very start of the menu's memory, which is where the set-up
  // has just placed it.
  EXPECT_THAT(starts, ElementsAre(FieldsAre(memory.As<SubmenuPageRecord>())));
  EXPECT_EQ(SubmenuPagePointer.Load()->page, 1);
  EXPECT_EQ(SubmenuPagePointer.Load()->wait_for_disc, 1);
}

// ---- The button assignments.

TEST_F(GameTest, TheDefaultAssignmentsSwapTheMiddleGroupsOfFourAndTouchNothingElse) {
  const Ptr<PlayerOptions> options = PlayerProfiles[1]->options;
  const Ptr<u8> bytes = options.As<u8>();
  // The values run from 0x80 to 0xDF, all different, so any byte that is moved or overwritten
  // outside the table is noticed.
  for (i32 i = 0; i < 0x60; ++i) bytes[i] = static_cast<u8>(0x80 + i);
  // The second run proves that fixed values are written: swapping whatever the table held would
  // put the groups back in plain order.
  for (i32 run = 0; run < 2; ++run) {
    EXPECT_EQ(ResetAssignmentTable(options), 13);
    std::vector<u16> table;
    for (i32 i = 0; i < 14; ++i) table.push_back(options->button_actions[i]);
    EXPECT_THAT(table, ElementsAre(0, 1, 2, 3, 8, 9, 10, 11, 4, 5, 6, 7, 12, 13));
    // The table is 14 entries of two bytes, 0x1C in all, from 0x12 up to 0x2E. The bytes on both
    // sides of it must keep their pattern.
    for (i32 i = 0; i < 0x12; ++i) EXPECT_EQ(bytes[i], 0x80 + i);
    for (i32 i = 0x2E; i < 0x60; ++i) EXPECT_EQ(bytes[i], 0x80 + i);
  }
}

}  // namespace
}  // namespace lifted

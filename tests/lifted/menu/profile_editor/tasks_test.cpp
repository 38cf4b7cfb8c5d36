// Screen M's task pair: the build step, the hand-over between pages and the write-back.
#include <string>

#include "lifted/menu/profile_editor/routines.h"
#include "lifted/records/menu.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Drives ScreenMTask and ScreenMPostTask by hand, one call per frame, against a fresh work block
// and profile. The constructor publishes the block through ScreenMWorkPointer, so whatever a test
// writes to work is what the task reads on its next call. While MenuLeaveRequest is 5 the task
// counts in hand_over_frames, and on the twentieth call it acts on outcome. An outcome such as 0
// or -2 becomes the new page, while -1 writes the edits into the profile and sets ended. The post
// task clears the slot's two table entries once ended is set, so it has to run after the task.
class ScreenMTasks : public GameTest {
 public:
  ScreenMTasks() {
    ScreenMWorkPointer = work;
    work->profile = profile;
    work->task = 3;
  }

  // Runs the task until the hand-over acts.
  void HandOver(i32 outcome) {
    work->outcome = outcome;
    MenuLeaveRequest = 5;
    // The request is still up after nineteen calls, and the twentieth acts and takes it back. The
    // count must be 0 on entry, so a test that comes here repeatedly resets hand_over_frames
    // first.
    for (i32 n = 0; n < 19; ++n) ScreenMTask(3);
    EXPECT_EQ(MenuLeaveRequest, 5);
    EXPECT_EQ(work->hand_over_frames, 19);
    ScreenMTask(3);
    EXPECT_EQ(MenuLeaveRequest, 0);
  }

  // Copies a fixed number of bytes instead of stopping at the first zero, so that bytes behind a
  // terminator can be compared too.
  std::string Text(Ptr<char> text, i32 length) const {
    std::string bytes(static_cast<size_t>(length), '\0');
    for (i32 n = 0; n < length; ++n) bytes[static_cast<size_t>(n)] = text[n];
    return bytes;
  }

  Ptr<ScreenMWork> work = New<ScreenMWork>();
  Ptr<PlayerProfileRecord> profile = New<PlayerProfileRecord>();
};

TEST_F(ScreenMTasks, AHandOverEntersTheRequestedPageAfreshTwentyFramesLater) {
  struct Case {
    i32 outcome, mode, report;
  };
  const Case cases[] = {{0, 7, 1}, {1, 10, 1}, {2, 10, 1}, {3, 99, 0}, {-2, 99, 0}};
  for (const Case& c : cases) {
    // 99 and 0 are planted as marks: for outcomes 3 and -2 both are expected back unchanged,
    // although the page itself still changes.
    MenuUnk4685C4 = 99;
    MenuFrameReport = 0;
    work->page_changed = 0;
    work->handed_over = 1;
    work->hand_over_frames = 0;
    HandOver(c.outcome);
    EXPECT_EQ(work->page, c.outcome);
    EXPECT_EQ(work->page_changed, 1);
    EXPECT_EQ(work->handed_over, 0);
    EXPECT_EQ(work->hand_over_frames, 0);
    EXPECT_EQ(work->build_step, 1);  // the new page first sees step 1
    EXPECT_EQ(work->ended, 0);
    EXPECT_EQ(MenuUnk4685C4, c.mode) << c.outcome;
    EXPECT_EQ(MenuFrameReport, c.report) << c.outcome;
  }
}

TEST_F(ScreenMTasks, TheCountWaitsForTheHandOverRequestAndTheBuildStepStopsAt100000) {
  MenuLeaveRequest = 1;
  // A request of 1 is not the 5 that starts the count, so thirty calls move build_step alone.
  for (i32 n = 0; n < 30; ++n) ScreenMTask(3);
  EXPECT_EQ(work->hand_over_frames, 0);
  EXPECT_EQ(work->build_step, 30);
  work->build_step = 100000;
  EXPECT_EQ(ScreenMTask(3), 1);
  EXPECT_EQ(work->build_step, 100000);
}

TEST_F(ScreenMTasks, LeavingWritesTheEditedTextsOptionsAndItemBackIntoTheProfile) {
  const char text[33] = "0^1;2";
  for (i32 n = 0; n < 33; ++n) work->texts[4][n] = text[n];
  profile->link_texts[4][10] = '^';  // behind the copied text's end: swapped too
  const char short_text[11] = ";^9";
  for (i32 n = 0; n < 11; ++n) work->short_text[n] = short_text[n];
  work->page1_saved[1] = 1;
  work->page1_saved[2] = 0;
  work->page1_saved[3] = 0x101;  // the low byte goes
  work->page2_saved_cursor = 6;
  work->options = 5;
  work->cursor = 1;
  HandOver(-1);
  EXPECT_EQ(work->ended, 1);
  // Each '^' comes back as '*' and each ';' as '#'. The literal contains zeros, so its length of
  // 11 must be given; the last byte is the one planted at index 10.
  EXPECT_EQ(Text(profile->link_texts[4], 11), std::string("0*1#2\0\0\0\0\0*", 11));
  EXPECT_EQ(Text(profile->link_short_text, 4), std::string("#*9\0", 4));
  EXPECT_EQ(profile->link_choice, 2);  // the second offered item of 0b101
  // The settings are shifted by one against their source: page1_saved[1] to [3] land in entries 0
  // to 2, and page2_saved_cursor lands in entry 3.
  EXPECT_EQ(profile->link_settings[0], 1);
  EXPECT_EQ(profile->link_settings[1], 0);
  EXPECT_EQ(profile->link_settings[2], 1);
  EXPECT_EQ(profile->link_settings[3], 6);

  // The post task of that frame lets the task pair go.
  MenuSlotTables->screen_tasks[3] = MenuSlotRoutine(ScreenMTask.pc);
  MenuSlotTables->screen_post_tasks[3] = MenuSlotRoutine(ScreenMPostTask.pc);
  ScreenMPostTask(3);
  EXPECT_FALSE(MenuSlotTables->screen_tasks[3].Load());
  EXPECT_FALSE(MenuSlotTables->screen_post_tasks[3].Load());
}

TEST_F(ScreenMTasks, TheChosenItemIsTheCursorthOfferedOne) {
  // Options is a bit mask and cursor counts its set bits from the lowest. 5 is 0b101 and offers
  // items 0 and 2, so cursor 1 gives 2 and cursor 2 finds nothing. 0x10 is not an empty mask, so
  // the 4 is not stored, yet it yields no item either and the planted 9 stays.
  struct Case {
    u32 options;
    i32 cursor;
    i8 expected;
  };
  // Past the offered ones the byte keeps what it held; with none offered it becomes 4.
  const Case cases[] = {{5, 1, 2}, {5, 0, 0}, {6, 0, 1}, {5, 2, 9}, {0, 0, 4}, {0x10, 0, 9}};
  for (const Case& c : cases) {
    profile->link_choice = 9;
    work->options = c.options;
    work->cursor = c.cursor;
    work->hand_over_frames = 0;
    HandOver(-1);
    EXPECT_EQ(profile->link_choice, c.expected) << c.options << " " << c.cursor;
  }
}

// No hand-over has run, so ended is not set and the task must stay registered.
TEST_F(ScreenMTasks, ThePostTaskWaitsForTheEnd) {
  MenuSlotTables->screen_tasks[3] = MenuSlotRoutine(ScreenMTask.pc);
  ScreenMPostTask(3);
  EXPECT_TRUE(MenuSlotTables->screen_tasks[3].Load());
}

}  // namespace
}  // namespace lifted

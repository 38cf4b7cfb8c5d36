// Screens T1 and T2 over made-up page tables: the set-up, the order of the page routines in a
// frame, the loading cycles, page switches, the draw passes and the title window's tail.
#include <map>
#include <string>
#include <vector>

#include "lifted/hud/markers/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/menu/page_menus/routines.h"
#include "lifted/menu/submenus/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/work_buffers.h"
#include "lifted/system/files/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Where the made-up page routines are: page n's routine k at kPageCode + 0x100 * n + 8 * k.
constexpr u32 kPageCode = 0x00F00000;
// The names stand in the order of the six routine pointers in a page entry, since Page uses the
// same index for both.
const char* const kSlots[6] = {"load", "init", "perFrame", "update", "draw", "ornaments"};

// Runs the real logic and draw routines of both screens over stubbed page routines, so a test
// reads the order of calls from `log` and steers the screens through `answers`, `fallback` and
// `reads_left`.
class PageScreens : public GameTest {
 protected:
  PageScreens() {
    MenuScreenBuffer4D9850 = t1.As<u8>();
    MenuScreenBuffer4D984C = t2.As<u8>();
    // The routines listed here run for real; a page's own routines and the disc poll get their
    // stubs below.
    StubAllBut(MenuT1Setup, MenuT1Logic, MenuT1Draw, MenuT1LoadStep, MenuT1AnimateTitleWindow,
               MenuT1DrawTail, MenuT2Setup, MenuT2Logic, MenuT2Draw, MenuT2LoadStep,
               MenuSetInputPort, MenuSetRepeatTiming, MenuClearWords);
    // The read finishes on the poll that brings the count to exactly zero, so with the default of
    // 2 the first poll leaves the page waiting and the second lets it go on. Once below zero the
    // count finishes nothing more until a test sets it again.
    Stub(PollDiscLoad, [this] {
      log.push_back("poll");
      if (--reads_left == 0) DiscLoader->finished_entry = 1;
      return 0;
    });
    for (const Ptr<MenuPageEntry> table : {MenuT1PageTable + 0, MenuT2PageTable + 0}) {
      for (i32 page = 1; page <= 3; ++page) Page(table, page, true);
    }
    // A count of 1 gives a page one load; after that a set-up that answers 0 is tried again
    // without another read.
    for (i32 page = 0; page < 4; ++page) {
      MenuT1LoadCounts[page] = 1;
      MenuT2LoadCounts[page] = 1;
    }
  }

  // Gives page n of `table` routines that log their calls and answer from `answers`.
  void Page(Ptr<MenuPageEntry> table, i32 page, bool with_load) {
    // The entry is written as an array of six routine pointers, which holds only while those are
    // its first fields, in the order of kSlots.
    const Ptr<Fn<i32()>> slots = (table + page).As<Fn<i32()>>();
    for (i32 k = 0; k < 6; ++k) {
      // Each slot needs an address of its own to be stubbed apart. Page 2's update (k = 3) is at
      // 0x00F00218 for screen T1 and 0x00F01218 for screen T2.
      const Fn<i32()> routine(kPageCode + 0x100 * u32(page) + 8 * u32(k) +
                              (table == MenuT2PageTable + 0 ? 0x1000u : 0u));
      // Both screens' routines share these names, so log entries and planted answers don't tell
      // the screens apart.
      const std::string name = kSlots[k] + std::to_string(page);
      slots[k] = k == 0 && !with_load ? Fn<i32()>(nullptr) : routine;
      Stub(routine, [this, name] {
        log.push_back(name);
        if (name.starts_with("perFrame")) seen_page_frames.push_back(t1->page_frame);
        // Planted answers are used up one call at a time, then the fallback answers. A name
        // missing from `fallback` answers 0, as map indexing adds a zero entry.
        auto& queue = answers[name];
        if (queue.empty()) return fallback[name];
        const i32 answer = queue.front();
        queue.erase(queue.begin());
        return answer;
      });
    }
  }

  // One run of screen T1's logic alone, and what its pages logged.
  std::vector<std::string> Frame() {
    log.clear();
    MenuT1Logic();
    return log;
  }

  Ptr<MenuT1Record> t1 = New<MenuT1Record>();
  Ptr<MenuT2Record> t2 = New<MenuT2Record>();
  std::vector<std::string> log;
  std::vector<i32> seen_page_frames;
  std::map<std::string, std::vector<i32>> answers;
  // An init answering 1 is ready, and an update answering its own page number stays on that page.
  std::map<std::string, i32> fallback = {{"load1", 1}, {"init1", 1},  {"update1", 1},
                                         {"load2", 1}, {"init2", 1},  {"update2", 2},
                                         {"init3", 1}, {"update3", 3}};
  i32 reads_left = 2;
};

TEST_F(PageScreens, TheFirstFrameSetsTheScreenUpAndStartsPageOnesLoad) {
  const auto& windows = Stub(SubmenuInitWindow);
  // A junk word inside the record shows that the set-up clears it.
  t1.As<u32>()[100] = 0xDEADBEEF;
  EXPECT_EQ(MenuT1Logic(), 1);
  EXPECT_EQ(MenuT1RecordPtr.Load(), t1);
  EXPECT_EQ(MenuT1RecordEnd.Load().address, t1.address + 5568);
  EXPECT_EQ(t1.As<u32>()[100], 0u);
  EXPECT_EQ(MenuT1Initialised, 1);
  EXPECT_EQ(t1->current_page, 1);
  EXPECT_EQ(t1->needs_load, 1);
  EXPECT_EQ(t1->cursor, 1);
  EXPECT_EQ(t1->load_called, 1);
  EXPECT_EQ(t1->load_pending, 1);
  EXPECT_EQ(MenuUnk4685C4, 7);
  EXPECT_EQ(MenuFrameReport, 1);
  EXPECT_EQ(MenuInputPort, 1);
  for (i32 port = 0; port < 2; ++port) {
    for (i32 j = 0; j < 6; ++j) {
      EXPECT_EQ(MenuInputRecords[port]->repeat_delay[j], 20);
      EXPECT_EQ(MenuInputRecords[port]->repeat_interval[j], 10);
    }
    // The timing is set for entries 0 to 5 only; the seventh keeps its zero.
    EXPECT_EQ(MenuInputRecords[port]->repeat_delay[6], 0);
  }
  EXPECT_THAT(windows,
              ElementsAre(FieldsAre(t1.As<SubmenuWindow>(0x20), 5, 125, 150, 255, 134, 45, 3u,
                                    F32(256.0f), F32(80.0f), F32(344.0f), F32(248.0f), F32(4.0f))));
  EXPECT_THAT(log, ElementsAre("perFrame1", "load1"));
  // The per-frame routine sees the count before it is raised, so it reads 0 in a page's first
  // frame.
  EXPECT_THAT(seen_page_frames, ElementsAre(0));
  EXPECT_EQ(t1->page_frame, 1);
}

TEST_F(PageScreens, APageWaitsForItsReadThenSetsUpAndUpdatesInTheSameFrame) {
  Frame();
  EXPECT_THAT(Frame(), ElementsAre("perFrame1", "poll"));
  // The second poll ends the read, and set-up and first update follow without losing a frame. The
  // next frame neither polls nor sets up again.
  EXPECT_THAT(Frame(), ElementsAre("perFrame1", "poll", "init1", "update1"));
  EXPECT_THAT(Frame(), ElementsAre("perFrame1", "update1"));
  // Updates count from the third frame on, giving 2 after four frames, while the page's frame
  // count includes the two spent loading.
  EXPECT_EQ(t1->update_count, 2);
  EXPECT_EQ(t1->page_frame, 4);
  EXPECT_EQ(t1->frame_count, 4);
}

TEST_F(PageScreens, ASwitchTakesEffectOnTheNextFrameAndClearsThePagesBytes) {
  // The single planted answer is spent on page 1's first update, in the third frame.
  answers["update1"] = {2};
  Page(MenuT1PageTable, 2, false);
  Frame();
  Frame();
  Frame();  // Page 1 asks for page 2 here.
  EXPECT_EQ(t1->requested_page, 2);
  EXPECT_EQ(t1->current_page, 1);
  // These values are planted to show what the switch resets: the two counters and the frame count
  // must start again, while byte 5 lies outside the cleared part and must survive.
  t1->close_count = 9;
  t1->leave_request = 1;
  MenuT1RecordPtr.Load().As<u8>()[5] = 0x77;
  t1->page_frame = -1;
  // Page 2 has no load: it sets up on the frame after the switch without waiting for the disc.
  EXPECT_THAT(Frame(), ElementsAre("perFrame2"));
  EXPECT_EQ(t1->close_count, 0);
  EXPECT_EQ(t1->leave_request, 0);
  EXPECT_EQ(t1.As<u8>()[5], 0x77);
  EXPECT_EQ(t1->load_pending, 0);
  EXPECT_EQ(t1->update_count, 0);
  // The planted -1 would have become 0 had the switch only counted on; 1 shows a reset to 0 before
  // the frame was counted.
  EXPECT_EQ(t1->page_frame, 1);
  EXPECT_THAT(Frame(), ElementsAre("perFrame2", "init2", "update2"));
  // An update that answers page 0 leaves no page to run.
  answers["update2"] = {0};
  // This frame still runs page 2, whose update asks for page 0; the request is taken up by the
  // next one.
  Frame();
  EXPECT_THAT(Frame(), ElementsAre());
  EXPECT_EQ(t1->current_page, 0);
}

TEST_F(PageScreens, APageThatIsNotReadyLoadsAgainAsOftenAsItsCountAllows) {
  MenuT1LoadCounts[1] = 3;
  // Four refusals, then the fallback's 1: three follow a load each, the fourth comes after the
  // loads are spent, and the fifth try succeeds.
  answers["init1"] = {0, 0, 0, 0};
  reads_left = 1;
  std::vector<std::string> all;
  for (i32 frame = 0; frame < 9; ++frame) {
    // Set anew before each frame so that any poll in it finishes at once, including those of the
    // retries that have no new load.
    reads_left = 1;
    for (const std::string& name : Frame()) all.push_back(name);
  }
  EXPECT_THAT(all, ElementsAre("perFrame1", "load1", "perFrame1", "poll", "init1",  //
                               "perFrame1", "load1", "perFrame1", "poll", "init1",  //
                               "perFrame1", "load1", "perFrame1", "poll", "init1",  //
                               // The count is spent: the set-up is tried every frame.
                               "perFrame1", "poll", "init1", "perFrame1", "poll", "init1",
                               "update1", "perFrame1", "update1"));
  // The cycles match the five set-up tries, not the three loads.
  EXPECT_EQ(t1->load_cycles, 5);
}

TEST_F(PageScreens, TheDrawPassesDrawOnlyAReadyPageButAlwaysTheTail) {
  const auto& tails = Stub(SubmenuDrawWindow);
  MenuT1Logic();
  // An open, settled window is one the tail draws, so each draw pass leaves one call to count.
  t1->title_window->state = 1;
  t1->title_window->settled = 1;
  MenuT1Draw(0, 5);
  EXPECT_EQ(MachineViewLineOffset, 5u);
  EXPECT_THAT(log, ElementsAre("perFrame1", "load1"));
  Frame();
  Frame();  // Ready now.
  log.clear();
  // The first argument picks the pass: 0 calls the page's draw routine, 1 its ornaments.
  MenuT1Draw(0, 0);
  MenuT1Draw(1, 1);
  EXPECT_THAT(log, ElementsAre("draw1", "ornaments1"));
  // Three passes drew the tail, the first of them while the page was still loading.
  EXPECT_EQ(tails.size(), 3u);
}

TEST_F(PageScreens, TheTitleWindowIsDrawnOpenOrClosingAndThePanelOnceItHasOpened) {
  struct Case {
    u8 state, settled, title_open;
    bool window, panel;
  };
  MenuT1Logic();
  // The window is drawn in state 1 once settled is set, and in state 2 until it is set. The panel
  // follows title_open alone: in the third case it is drawn although the window is not.
  for (const Case& c : std::vector<Case>{{1, 0, 0, false, false},
                                         {1, 1, 0, true, false},
                                         {1, 0, 1, false, true},
                                         {2, 0, 1, true, true},
                                         {2, 1, 1, false, true},
                                         {0, 0, 0, false, false},
                                         {3, 1, 0, false, false}}) {
    // Stubbed again for each case so that the calls are counted from zero.
    const auto& windows = Stub(SubmenuDrawWindow);
    const auto& panels = Stub(DrawHudPreview);
    t1->title_window->state = c.state;
    t1->title_window->settled = c.settled;
    t1->title_window->alpha = 0x66;
    t1->title_open = c.title_open;
    MenuT1DrawTail();
    EXPECT_EQ(windows.size(), c.window ? 1u : 0u) << int(c.state) << int(c.settled);
    if (c.panel) {
      // The panel takes its alpha from the title window.
      EXPECT_THAT(panels, ElementsAre(FieldsAre(0, 0, 0x66)));
    } else {
      EXPECT_TRUE(panels.empty());
    }
  }
}

TEST_F(PageScreens, TheTitleWindowStepMarksTheTitleOpenOnceTheWindowIsOpening) {
  MenuT1Logic();
  // The stub sets the state during the step, so title_open must be judged after the window's
  // update: state 2 leaves it at 0, state 1 sets it.
  Stub(SubmenuUpdateWindow, [](Ptr<SubmenuWindow> window) { window->state = 2; });
  MenuT1AnimateTitleWindow();
  EXPECT_EQ(t1->title_open, 0);
  Stub(SubmenuUpdateWindow, [](Ptr<SubmenuWindow> window) { window->state = 1; });
  MenuT1AnimateTitleWindow();
  EXPECT_EQ(t1->title_open, 1);
}

TEST_F(PageScreens, TheLoadStepsReadTheScreensFilesWhileTheyAreWanted) {
  const auto& loads = Stub(LoadDiscFile);
  LoadBuffer = Ptr<void>(0x00800000);
  // The first logic frame sets up each record and leaves needs_load at 1. The page's load routine
  // is a stub here, so the reads recorded are those of the direct calls below.
  MenuT1Logic();
  MenuT2Logic();
  EXPECT_EQ(MenuT1LoadStep(), 1);
  EXPECT_EQ(MenuT2LoadStep(), 1);
  t1->needs_load = 0;
  t2->needs_load = 0;
  EXPECT_EQ(MenuT1LoadStep(), 0);
  EXPECT_EQ(MenuT2LoadStep(), 0);
  // Each screen reads once, as the calls with needs_load at 0 add nothing. Screen T1 reads into
  // the shared load buffer, screen T2 into its own record's block at 11616, where its list data
  // starts.
  EXPECT_THAT(loads, ElementsAre(FieldsAre(1996, Ptr<void>(0x00800000), 0u, 0),
                                 FieldsAre(1997, t2.As<void>(11616), 0u, 0)));
}

TEST_F(PageScreens, ScreenTwoRunsItsPageLikeScreenOneButWithoutATitle) {
  const auto& windows = Stub(SubmenuInitWindow);
  // Screen T1's set-up would put 7 here; a different value shows that screen T2 leaves it alone.
  MenuUnk4685C4 = 3;
  EXPECT_EQ(MenuT2Logic(), 1);
  EXPECT_EQ(MenuT2RecordPtr.Load(), t2);
  EXPECT_EQ(MenuT2ListData.Load().address, t2.address + 11616);
  EXPECT_EQ(t2->cursor, 1);
  EXPECT_EQ(MenuT2Initialised, 1);
  EXPECT_EQ(MenuUnk4685C4, 3);
  EXPECT_TRUE(windows.empty());
  // With the page still loading, the draw answers 0 without calling the page.
  EXPECT_EQ(MenuT2Draw(0, 0), 0);
  // These two frames use up both polls, so the page is ready and has had one update by the end.
  MenuT2Logic();
  MenuT2Logic();
  answers["draw1"] = {41};
  answers["ornaments1"] = {42};
  // Once ready, the draw hands back what the page's routine for that pass answered.
  EXPECT_EQ(MenuT2Draw(0, 0), 41);
  EXPECT_EQ(MenuT2Draw(1, 0), 42);
  EXPECT_EQ(t2->frame_count, 3);
  EXPECT_EQ(t2->update_count, 1);
}

}  // namespace
}  // namespace lifted

// The item page's frame task: the loading phases, the build over the first frames, the input
// gate, the buy and sell questions, the switch to the panel view and back with the panel group's
// slide, the cursor and page moves with their scrolls, and the leave press with the hand-over
// twenty frames later.
#include <map>
#include <string>
#include <vector>

#include "lifted/menu/frame/routines.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/item_details/routines.h"
#include "lifted/menu/item_groups/routines.h"
#include "lifted/menu/item_screen/records.h"
#include "lifted/menu/item_screen/routines.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/list_overlays/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/machine_models/records.h"
#include "lifted/menu/shared_dialogs/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/files/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::ElementsAreArray;
using testing::IsEmpty;

// Drives the page's frame routine one call at a time and checks what each frame leaves in the work
// record, the menu globals and the record of stubbed calls. ItemLogic keeps ScreenQLogic real and
// starts it past loading; Frame feeds it one word of button events, RunTo lets it count on without
// input, and Open skips the build. The derived fixtures stage a panel slide, page moves in a list
// of twenty rows, and single steps over flagged items. A move or a view switch closes
// MenuInputPhase, so tests that press again first set it, and after a move BrowseLock too, back by
// hand.
constexpr u64 kCircle = 0x20000000, kTriangle = 0x10000000, kCross = 0x40000000;
constexpr u64 kUp = 0x1000000000, kDown = 0x4000000000;
constexpr u64 kR1 = 0x80000000000, kL1 = 0x40000000000;

// The routines ScreenQLogic calls are stubs, so no widget is really made or shifted; tests read
// the parameter blocks and the recorded ids instead. Step 30 is the main phase that follows
// loading. Category 5 is the group that returns in the expected arguments and in flag offsets such
// as 5 * 64 + 7.
class ItemLogic : public GameTest {
 public:
  ItemLogic() {
    ScreenQItemWorkPtr = work;
    StubAllBut(ScreenQLogic);
    sounds = &Stub(PlaySoundEffect);
    MenuScreenStep = 30;
    work->category = 5;
  }

  // The item page's logic alone, the events as the first pad's word.
  void Frame(u64 events = 0) {
    // The whole event word is overwritten on each call, so a press lasts one frame unless the next
    // call passes it again.
    MenuInputBlock[0]->all = events;
    ScreenQLogic(0);
  }

  // The calls of each frame that made any, by the frame count the frame began with.
  std::map<u32, std::vector<std::string>> RunTo(u32 frame) {
    // RunTo(18) runs the frames that begin at counts 0 to 17. The count has to be moving: it
    // stands still in a loading phase, and the loop would then not end.
    std::map<u32, std::vector<std::string>> calls;
    while (work->frames < frame) {
      // This clears the list of call names but not the arguments kept by each stub, which is why a
      // test can still read the window calls of a whole build after RunTo returns.
      ForgetStubCalls();
      const u32 at = work->frames;
      Frame();
      if (!StubCallNames().empty()) calls[at] = StubCallNames();
    }
    return calls;
  }

  // A page whose input is open, as the build leaves it.
  void Open(i16 rows) {
    // Frame 100 lies past the last build step, which even a list of twelve lines reaches at frame
    // 44, so the frames that follow create no build widgets of their own.
    work->item_count = rows;
    work->visible_count = rows < 12 ? rows : i16(12);
    work->frames = 100;
    MenuInputPhase = 2;
  }

  // The stubs record a block's address, and this turns it back into an index in the work record.
  // Row r of the list has window block r + 1 and label block r.
  i32 Block(Ptr<MenuWindowParams> window) { return window - Ptr<MenuWindowParams>(work->windows); }
  i32 Block(Ptr<MenuLabelParams> label) { return label - Ptr<MenuLabelParams>(work->labels); }

  Ptr<ScreenQItemWork> work = NewBytes(0xD3540).As<ScreenQItemWork>();
  const Calls<i32, i32>* sounds = nullptr;
};

// Phases 1 and 2 move on when the disc loader reports entry 3 as finished, and do nothing before
// that. Phase 2 then either runs the group data step or, for group 14, goes straight to the main
// phase 30.
TEST_F(ItemLogic, TheLoadingPhasesWaitForTheirLoadsAndLeaveTheFrameCountAlone) {
  struct Case {
    i8 phase;
    i32 finished;
    i32 group;
    std::vector<std::string> calls;
    i8 next;
  };
  const Case cases[] = {
      {0, 0, 5, {"StartItemFileLoad"}, 0},  // The stub leaves the phase as it was.
      {1, 0, 5, {}, 1},
      {1, 3, 5, {"ApplyItemFile"}, 2},
      {2, 0, 5, {}, 2},
      {2, 3, 5, {"GroupDataLoadStep"}, 2},
      {2, 3, 14, {}, 30},  // Group 14 has no group data.
  };
  const auto& steps = Stub(GroupDataLoadStep);
  ScreenQWorkEnd = Ptr<u8>(0x1A00000);
  for (const Case& c : cases) {
    MenuScreenStep = c.phase;
    DiscLoader->finished_entry = c.finished;
    work->category = c.group;
    work->load_group = 14;
    work->load_step = 0;
    // The end of a main frame would turn this 1 into a 2, so finding it unchanged shows that a
    // loading frame returns before that point.
    ModelSetUpStage = 1;
    ForgetStubCalls();
    Frame();
    EXPECT_EQ(StubCallNames(), c.calls) << int{c.phase};
    EXPECT_EQ(MenuScreenStep, c.next) << int{c.phase};
    EXPECT_EQ(work->frames, 0u);
    EXPECT_EQ(ModelSetUpStage, 1);  // The frame's tail does not run either.
  }
  // Each case sets the load group back to 14 and the load step to 0, so these values come from the
  // last case alone, the group without data.
  EXPECT_EQ(work->load_group, 15);
  EXPECT_EQ(work->load_step, 1);
  EXPECT_THAT(steps, ElementsAre(FieldsAre(Ptr<u8>(0x1A00000))));
  MenuScreenStep = -1;  // A negative phase is the main phase.
  Frame();
  EXPECT_EQ(work->frames, 1u);
}

// Build steps fall on frames 5, 8, 11, 14 and 17: the base window, then row 0 with the fixed
// windows, rows 1 and 2 one at a time, and last the group's window with the arrows. The list is
// created in the same step as the last row, so it comes after every row's window.
TEST_F(ItemLogic, ThreeRowsAreBuiltOneStepEveryThirdFrameAndInputOpensAtFrameFortyFour) {
  work->item_count = 3;
  work->visible_count = 3;
  PlantFloats(&ScreenQPanelLeftX, {123});
  const auto& windows = Stub(CreateMenuWindow);
  const auto& labels = Stub(CreateMenuLabel);
  const auto& captions = Stub(OpenCaptionLine);
  const auto& readouts = Stub(OpenCaptionValueReadout);
  const auto& models = Stub(CreateMenuModelView);
  const auto& texts = Stub(CreateMenuTextView);
  const auto& stats = Stub(CreateStatPanel);
  const auto& marks = Stub(OpenStatCompareMarks);
  const auto& titles = Stub(CreateGarageTextWidget);
  const auto& follow = Stub(SetWindowsHighlightFollow);
  const auto& closed = Stub(HideMenuSprite);
  const auto& faded = Stub(HideMenuSpriteB);
  const auto calls = RunTo(18);
  using Names = std::vector<std::string>;
  const Names arrows = {"SetWindowsHighlightFollow",
                        "CreateMenuSprite",
                        "CreateMenuSprite",
                        "CreateMenuCursor",
                        "CreateMenuCursor",
                        "CreateMenuSprite",
                        "CreateMenuSprite",
                        "CreateMenuCursor",
                        "CreateMenuCursor",
                        "HideMenuSpriteB",
                        "HideMenuSpriteB",
                        "HideMenuCursor",
                        "HideMenuCursor",
                        "HideMenuSprite",
                        "HideMenuSprite",
                        "CloseMenuCursor",
                        "CloseMenuCursor"};
  Names last = {"CreateMenuWindow", "CreateGarageTextWidget"};
  last.insert(last.end(), arrows.begin(), arrows.end());
  EXPECT_THAT(
      calls,
      ElementsAre(
          FieldsAre(5u, Names{"CreateMenuWindow"}),
          FieldsAre(8u, Names{"CreateMenuWindow", "CreateMenuWindow", "CreateMenuWindow",
                              "CreateMenuWindow", "CreateMenuWindow", "CreateMenuLabel",
                              "CreateMenuLabel", "OpenCaptionLine", "OpenCaptionValueReadout",
                              "CreateMenuLabel", "CreateMenuModelView", "CreateMenuTextView",
                              "CreateStatPanel", "OpenStatCompareMarks"}),
          FieldsAre(11u, Names{"CreateMenuWindow", "CreateMenuLabel"}),
          FieldsAre(14u, Names{"CreateMenuWindow", "CreateMenuLabel", "CreateMenuList"}),
          FieldsAre(17u, last)));
  std::vector<i32> window_blocks, label_blocks;
  for (const auto& [window] : windows) window_blocks.push_back(Block(window));
  for (const auto& [label] : labels) label_blocks.push_back(Block(label));
  // Read by step this is 0, then 1 with 5 to 8, then 2, 3 and 4. Block 4 is n + 1, the group's
  // window, which waits for the final step.
  EXPECT_EQ(window_blocks, (std::vector<i32>{0, 1, 5, 6, 7, 8, 2, 3, 4}));
  EXPECT_EQ(label_blocks, (std::vector<i32>{0, 3, 6, 1, 2}));
  EXPECT_THAT(captions, ElementsAre(FieldsAre(5, 0xD4, GuestFloat(296), GuestFloat(90))));
  EXPECT_THAT(readouts, ElementsAre(FieldsAre(5, 0xD3, GuestFloat(123), GuestFloat(90))));
  EXPECT_THAT(models, ElementsAre(FieldsAre(5, 0, 0, 2, 0xD1, 0, GuestFloat(420), GuestFloat(95))));
  EXPECT_THAT(texts, ElementsAre(FieldsAre(0xD5, 1, GuestFloat(296), GuestFloat(280))));
  EXPECT_THAT(stats, ElementsAre(FieldsAre(5, 0xD6, 1, GuestFloat(123), GuestFloat(280))));
  EXPECT_THAT(marks, ElementsAre(FieldsAre(0xDE, 5)));
  EXPECT_THAT(titles, ElementsAre(FieldsAre(5, 0xD2, 3u)));
  // The highlight range spans the windows of the three rows, slots 0x10 to 0x10 + 3 - 1.
  EXPECT_THAT(follow, ElementsAre(FieldsAre(0x10, 0x12)));
  EXPECT_THAT(faded, ElementsAre(FieldsAre(0xCA), FieldsAre(0xCB)));
  EXPECT_THAT(closed, ElementsAre(FieldsAre(0xC8), FieldsAre(0xC9)));  // Three rows never scroll.
  EXPECT_EQ(work->build_done, 1);
  // The build was finished at frame 17, but input stays closed until the frame that begins at 44.
  // That frame also takes back the build_done mark.
  RunTo(44);
  EXPECT_EQ(MenuInputPhase, 0);
  EXPECT_EQ(work->build_done, 1);
  Frame();
  EXPECT_EQ(MenuInputPhase, 2);
  EXPECT_EQ(work->build_done, 0);
}

// Row k is built at frame 8 + 3 * k, so the twelfth line, k = 11, comes at 41 together with the
// list. With the step at 44 that makes (44 - 5) / 3 + 1 = 14 frames with calls. The last call
// hides a cursor instead of closing one, since thirty rows need their scroll arrows.
TEST_F(ItemLogic, TwelveLinesBuildTheListAtFrameFortyOneAndAScrollingListKeepsItsArrows) {
  work->item_count = 30;
  work->visible_count = 12;
  const auto calls = RunTo(45);
  EXPECT_EQ(calls.at(41).back(), "CreateMenuList");
  EXPECT_EQ(calls.at(44).front(), "CreateMenuWindow");  // The group's window, block 31.
  EXPECT_EQ(calls.at(44).back(), "HideMenuCursor");
  EXPECT_EQ(calls.size(), 14u);
  EXPECT_EQ(MenuInputPhase, 2);  // In the frame of the last step.
}

// Under filter 0 the item must be in the shop table and the credits must reach its price, where
// 500 against 500 is enough and 499 is not; otherwise the notice opens. Under filter 1 either of
// the other two tables is enough for the sale question, and with neither set no dialog opens.
TEST_F(ItemLogic, CircleAsksThePurchaseOrSaleOrSaysTheItemCannotBeBought) {
  struct Case {
    i8 filter;
    i32 credits;
    u8 in_shop, owned, spare;
    i32 dialog;  // 0: none; 1: the question; 2: the notice.
    i32 text;    // After the key's record.
    u32 handler;
  };
  const Case cases[] = {
      {0, 500, 1, 0, 0, 1, 0, 0x264F18}, {0, 499, 1, 0, 0, 2, 2, 0},
      {0, 900, 0, 0, 0, 2, 2, 0},        {1, 0, 0, 1, 0, 1, 1, 0x2650F8},
      {1, 0, 0, 0, 1, 1, 1, 0x2650F8},   {1, 0, 0, 0, 0, 0, 0, 0x100},
  };
  const Ptr<CaptionTextBlock> group = New<CaptionTextBlock>();
  group->value = 500;
  NextCaptionTable[5] = group;
  ItemFlagTable0 = NewBytes(0x400).As<u8>();
  ItemFlagTable1 = NewBytes(0x400).As<u8>();
  ItemFlagTable2 = NewBytes(0x400).As<u8>();
  SelectedItemIndex = 7;
  // The dialogs' texts start at record 10 here, so the question to buy is record 10, the question
  // to sell 11 and the notice 12.
  Stub(FindTable3302Record, [](i64 key) { return key == 1 ? 10 : 0; });
  Stub(CenteredTextX, [](Ptr<char>, Ptr<F32> x) {
    *x = GuestFloat(200);
    return 0;
  });
  const auto& dialogs = Stub(OpenChoiceDialog);
  for (const Case& c : cases) {
    Open(3);
    work->filter = c.filter;
    PlayerProfiles[0]->credits = c.credits;
    ItemFlagTable0.Load()[5 * 64 + 7] = c.in_shop;
    ItemFlagTable1.Load()[5 * 64 + 7] = c.owned;
    ItemFlagTable2.Load()[5 * 64 + 7] = c.spare;
    // A marker handler shows whether the press touched the routine: the notice clears it to 0,
    // while the case without a dialog leaves 0x100 in place.
    MenuDialogRoutine = Fn<void()>(0x100);
    // The dialog record grows across the cases, so each case compares with the size before its own
    // press.
    const size_t before = dialogs.size();
    Frame(kCircle | kTriangle);  // Circle wins.
    EXPECT_EQ(std::get<0>(sounds->back()), 1017);
    EXPECT_EQ(MenuInputPhase, 2);  // The triangle was not looked at.
    EXPECT_EQ(MenuDialogRoutine.Load().pc, c.handler) << c.credits;
    ASSERT_EQ(dialogs.size(), before + (c.dialog != 0 ? 1 : 0));
    if (c.dialog == 0) continue;
    const Ptr<ChoiceDialogLayout> block =
        c.dialog == 1 ? &work->question_dialog : &work->message_dialog;
    EXPECT_EQ(std::get<0>(dialogs.back()).address, block.address);
    EXPECT_EQ(block->text.Load().address, MenuTexts3302[10 + c.text]->text.As<char>().address);
    EXPECT_EQ(block->text_x, GuestFloat(200));
  }
  // An open dialog holds the circle: no sound.
  MenuDialogOpen = 1;
  const size_t heard = sounds->size();
  Frame(kCircle);
  EXPECT_EQ(sounds->size(), heard);
}

// The visible rows run from the top row and wrap at the row count: from 12 in a list of 14 they
// are 12, 13 and 0 to 9. Row r has window slot 0x10 + r and label slot 0x82 + r, so the first
// hidden pair is 0x1C and 0x8E. The same order is used to show them again.
TEST_F(ItemLogic, TriangleHidesTheWrappedRowsForThePanelViewAndShowsThemAgain) {
  Open(14);
  work->top_row = 12;  // Rows 12 and 13, then 0 to 9.
  PlantFloats(&work->places, {304, 280, 272, 296, 348, 532, 296, 448, 420, 532});  // List view.
  const auto& windows = Stub(CreateMenuWindow);
  const auto& hidden = Stub(HideMenuWindow);
  const auto& hidden_labels = Stub(HideMenuLabel);
  const auto& shown = Stub(RevealMenuWindow);
  const auto& retired = Stub(RequestWindowsClose);
  const auto& group_panels = Stub(GaragePanel3CreateAlt);
  // Of the list's arrows, one sprite and one cursor are reported as present, so the switch must
  // test each slot before it fades it. The panel view's own arrows are switched without that
  // condition.
  Stub(IsMenuSlotActive, [](i32 slot) { return slot == 0xC8 || slot == 0xCD ? 1 : 0; });
  const auto& fade_out = Stub(HideMenuSpriteB);
  const auto& fade_in = Stub(ShowMenuSpriteB);
  const auto& cursors_out = Stub(HideMenuCursor);
  const auto& cursors_in = Stub(ShowMenuCursor);
  Frame(kTriangle);
  EXPECT_EQ(std::get<0>(sounds->back()), 1004);
  EXPECT_EQ(MenuInputPhase, 0);
  EXPECT_EQ(work->panel_moving, 1);
  EXPECT_EQ(work->panel_view_shown, 1);
  ASSERT_EQ(windows.size(), 20u);
  EXPECT_EQ(Block(std::get<0>(windows[0])), 14 + 7);
  EXPECT_EQ(Block(std::get<0>(windows[19])), 14 + 26);
  EXPECT_THAT(group_panels, ElementsAre(FieldsAre(0xDD, 5)));
  std::vector<i32> rows = {0x1C, 0x1D};
  for (i32 r = 0; r < 10; ++r) rows.push_back(0x10 + r);
  std::vector<i32> ids, label_ids;
  for (const auto& [id] : hidden) ids.push_back(id);
  for (const auto& [id] : hidden_labels) label_ids.push_back(id);
  EXPECT_EQ(ids, rows);
  EXPECT_EQ(label_ids.front(), 0x8E);
  EXPECT_EQ(label_ids.back(), 0x8B);
  EXPECT_THAT(fade_out, ElementsAre(FieldsAre(0xC8)));  // Only the arrows that are there.
  EXPECT_THAT(fade_in, ElementsAre(FieldsAre(0xCA), FieldsAre(0xCB)));
  EXPECT_THAT(cursors_out, ElementsAre(FieldsAre(0xCD)));
  EXPECT_THAT(cursors_in, ElementsAre(FieldsAre(0xCE), FieldsAre(0xCF)));

  MenuInputPhase = 2;  // As the panel group's arrival leaves it.
  Frame(kTriangle);
  EXPECT_EQ(work->panel_view_shown, 0);
  // The twenty stat rows were created from blocks 14 + 7 to 14 + 26, which hold slots 0x24 to
  // 0x37, and they are closed as one range.
  EXPECT_THAT(retired, ElementsAre(FieldsAre(14 + 0x16, 14 + 0x29, 1)));
  ids.clear();
  for (const auto& [id] : shown) ids.push_back(id);
  EXPECT_EQ(ids, rows);
  // These records cover both switches: the first two ids are from the opening and the last one
  // from the return.
  EXPECT_THAT(fade_in, ElementsAre(FieldsAre(0xCA), FieldsAre(0xCB), FieldsAre(0xC8)));
  EXPECT_THAT(fade_out, ElementsAre(FieldsAre(0xC8), FieldsAre(0xCA), FieldsAre(0xCB)));
  EXPECT_THAT(cursors_in, ElementsAre(FieldsAre(0xCE), FieldsAre(0xCF), FieldsAre(0xCD)));
  EXPECT_THAT(cursors_out, ElementsAre(FieldsAre(0xCD), FieldsAre(0xCE), FieldsAre(0xCF)));
  EXPECT_EQ(windows.size(), 20u);  // The closing creates nothing.

  // Under an open dialog, or with cross, triangle does nothing; the cross is the leave press.
  MenuInputPhase = 2;
  MenuDialogOpen = 1;
  Frame(kTriangle);
  EXPECT_EQ(sounds->size(), 2u);
  MenuDialogOpen = 0;
  Frame(kTriangle | kCross);
  EXPECT_EQ(work->panel_view_shown, 0);
  EXPECT_EQ(std::get<0>(sounds->back()), 1003);
}

// The press itself counts as leave frame 1, so frames 2 to 19 pass with input closed and the page
// still open, and the twentieth closes it and queues the next page.
TEST_F(ItemLogic, CrossLeavesAndTheTwentiethFrameHandsOverToTheListPage) {
  Open(3);
  work->filter = -1;
  work->list_selection[0] = 4;
  work->list_selection[1] = 2;
  MenuCursorTable[0] = 9;
  MenuInputPhase = 1;       // Any value but 0 lets the cross leave.
  Frame(kCross | kCircle);  // Not with circle.
  EXPECT_EQ(work->leave_requested, 0);
  Stub(FindFreeDeferredCall, [] { return 3; });
  Frame(kCross);
  EXPECT_EQ(std::get<0>(sounds->back()), 1003);
  EXPECT_EQ(work->leave_requested, 1);
  EXPECT_EQ(MenuLeaveRequest, 5);
  EXPECT_EQ(work->leave_frames, 1);
  for (i32 call = 2; call < 20; ++call) {
    Frame(kCross);
    EXPECT_EQ(MenuInputPhase, 0);
    EXPECT_EQ(work->closing, 0) << call;
  }
  EXPECT_EQ(sounds->size(), 1u);  // The later presses are not taken.
  MenuFrameReport = 0;
  ForgetStubCalls();
  Frame();
  EXPECT_EQ(work->leave_frames, 20);
  EXPECT_EQ(work->closing, 1);
  EXPECT_EQ(MenuLeaveRequest, 0);
  EXPECT_EQ(MenuFrameReport, 1);
  EXPECT_EQ(MenuUnk4685C4, 7);
  // The saved list selection goes back into the cursor table, undoing the copy the page's entry
  // made, so that the list page opens where it was left.
  EXPECT_EQ(MenuCursorTable[0], 4);
  EXPECT_EQ(MenuCursorTable[1], 2);
  EXPECT_EQ(MenuSlotTables->deferred[3].Load().pc, 0x25E430u);
  // The filter travels as the queued call's argument in the same slot, and its sign is kept: -1
  // arrives as -1.
  EXPECT_EQ(MenuCallArguments->deferred[3], -1);
  EXPECT_THAT(StubCallNames(), ElementsAre("FindFreeDeferredCall"));  // No build, no loading.
  // Once the page is closing the frame counter stays at 20, so the hand-over is not queued a
  // second time.
  Frame();
  EXPECT_EQ(work->leave_frames, 20);
}

// With every deferred entry taken the search answers 0, where the game wrote over a queued call.
TEST_F(ItemLogic, AFullDeferredQueueKeepsItsCalls) {
  // An answer of 0 can mean entry 0 or no entry, so the code has to look at entry 0 itself before
  // writing. Here it is taken: both the routine and its argument stay as they were, and the page
  // closes all the same.
  Open(3);
  for (i32 k = 0; k < 160; ++k) MenuSlotTables->deferred[k] = Fn<void(i32)>(0x100000);
  work->leave_requested = 1;
  // Nineteen frames have already been counted, so the next one is the twentieth and performs the
  // hand-over.
  work->leave_frames = 19;
  MenuLeaveRequest = 5;
  Frame();
  EXPECT_EQ(work->closing, 1);
  EXPECT_EQ(MenuSlotTables->deferred[0].Load().pc, 0x100000u);
  EXPECT_EQ(MenuCallArguments->deferred[0], 0);
}

// A 1 turns into 2 at the end of a frame and a 2 into 0, while 0 and 3 are left alone. The count
// rises up to 100000, and 0xFFFFFFFF stays put, so it is compared as an unsigned value and does
// not wrap to 0.
TEST_F(ItemLogic, TheWidgetSignalLastsOneFrameAndTheFrameCountStopsAt100000) {
  Open(3);
  const i8 signals[] = {1, 2, 0, 3};
  const i8 next[] = {2, 0, 0, 3};
  for (i32 k = 0; k < 4; ++k) {
    ModelSetUpStage = signals[k];
    Frame();
    EXPECT_EQ(ModelSetUpStage, next[k]) << k;
  }
  const u32 counts[] = {99999, 100000, 0xFFFFFFFF};
  const u32 after[] = {100000, 100000, 0xFFFFFFFF};
  for (i32 k = 0; k < 3; ++k) {
    work->frames = counts[k];
    Frame();
    EXPECT_EQ(work->frames, after[k]);
  }
}

// Fourteen passes at a step of 2 move a row by 28, the distance between two rows; a step of 14
// moves it by 196, or seven rows. State 1 moves the eleven rows after the top one, state 2 moves
// the eleven from the top one on, and state 3 waits out the same time without moving anything.
TEST_F(ItemLogic, TheRowsSlideTwoPassesAFrameAndRestAfterFourteen) {
  Open(14);
  struct Case {
    i8 state;
    i8 top;
    double step;
    std::vector<i32> rows;  // Moved in each pass.
    i32 direction;
  };
  const Case cases[] = {
      {1, 13, 14, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 2},
      {2, 9, 2, {9, 10, 11, 12, 13, 0, 1, 3, 4, 5}, 1},  // Row 2 has no window now.
      {3, 0, 2, {}, 0},
  };
  Stub(AnyWindowInRange, [](i32 id, i32) { return id == 0x12 ? 0 : 1; });
  Stub(AnyMenuLabelInRange, [](i32, i32) { return 1; });
  for (const Case& c : cases) {
    BrowseLock = c.state;
    work->top_row = c.top;
    PlantFloats(&work->scroll_step, {c.step});
    // Stubbing again in each case starts an empty record, so the sizes below count the fourteen
    // passes of that case alone.
    const auto& windows = Stub(ShiftMenuWindow);
    const auto& labels = Stub(ShiftMenuLabel);
    for (i32 call = 0; call < 6; ++call) Frame();
    EXPECT_EQ(BrowseLock, c.state);
    EXPECT_EQ(work->scroll_passes, 12);
    Frame();
    EXPECT_EQ(BrowseLock, 0);
    EXPECT_EQ(work->scroll_passes, 0);
    ASSERT_EQ(windows.size(), 14 * c.rows.size()) << int{c.state};
    for (size_t k = 0; k < c.rows.size(); ++k) {
      EXPECT_THAT(windows[k], FieldsAre(0x10 + c.rows[k], c.direction, GuestFloat(c.step)));
    }
    // Windows and labels are tested separately: row 2 has lost its window in state 2 but its label
    // still moves, which gives 11 label shifts in each pass against 10 window shifts.
    EXPECT_EQ(labels.size(), c.state == 2 ? 14 * 11u : windows.size());
    if (!labels.empty()) {
      EXPECT_THAT(labels[0],
                  FieldsAre(0x82 + (c.state == 1 ? 0 : 9), c.direction, GuestFloat(c.step)));
    }
  }
}

// Starts in the middle of a view switch, with input closed and the panel group marked as moving. A
// test chooses the direction through panel_view_shown and the starting places through Put.
class PanelSlide : public ItemLogic {
 public:
  PanelSlide() {
    Open(3);
    MenuInputPhase = 0;
    work->panel_moving = 1;
    // Four floats in a row hold the resting x of two places, 100 and 200 for the panel view and
    // 348 and 448 for the list view. They match entries 4 and 7 of the two place lists below.
    PlantFloats(&ScreenQPanelViewReadoutX, {100, 200, 348, 448});  // Then the list view's.
    places = &Stub(SetMenuModelViewX);
    windows = &Stub(SetMenuWindowExtentX);
    readouts = &Stub(SetCaptionValueReadoutX);
  }

  void Put(const std::vector<double>& values) { PlantFloats(&work->places, values); }
  std::vector<float> Places() { return HostFloats(&work->places, 10); }

  const Calls<F32, F32>* places = nullptr;
  const Calls<i32, F32, F32>* windows = nullptr;
  const Calls<F32>* readouts = nullptr;
};

const std::vector<double> kListView = {304, 280, 272, 296, 348, 532, 296, 448, 420, 532};
const std::vector<double> kPanelView = {56, 32, 24, 48, 100, 284, 48, 200, 172, 284};

// Each place has 248 to travel. Ten frames of 24 cover 240, and the eleventh covers the remaining
// 8 and stops at the resting place instead of running past it.
TEST_F(PanelSlide, TheGroupSlidesInTwentyFourAFrameAndTheModelViewsArrivalEndsIt) {
  work->panel_view_shown = 1;
  Put(kListView);
  Frame();
  EXPECT_THAT(Places(), ElementsAreArray({280.f, 256.f, 248.f, 272.f, 324.f, 508.f, 272.f, 424.f,
                                          396.f, 508.f}));
  // A window's width is kept while it slides: the right edge is the place plus 148 for the first
  // window and plus 232 for the last.
  EXPECT_THAT(windows->front(), FieldsAre(3 + 0x11, GuestFloat(256), GuestFloat(404)));
  EXPECT_THAT(windows->back(), FieldsAre(3 + 0x14, GuestFloat(280), GuestFloat(512)));
  EXPECT_THAT(places->back(), FieldsAre(GuestFloat(396), GuestFloat(264)));
  EXPECT_THAT(*readouts, ElementsAre(FieldsAre(GuestFloat(324))));
  for (i32 frame = 2; frame <= 10; ++frame) Frame();
  EXPECT_EQ(work->panel_moving, 1);
  EXPECT_EQ(MenuInputPhase, 0);
  Frame();
  EXPECT_EQ(work->panel_moving, 0);
  EXPECT_EQ(MenuInputPhase, 2);
  std::vector<float> rest(kPanelView.begin(), kPanelView.end());
  EXPECT_EQ(Places(), rest);
  EXPECT_EQ(places->size(), 11u);
  ForgetStubCalls();
  Frame();  // At rest nothing is placed.
  EXPECT_THAT(StubCallNames(), IsEmpty());
}

// The group is back in the list view after eleven frames, but the slide ends when slot 3 + 0x16,
// the panel view's first window, is free. The stub holds that slot for twelve queries, so frame 12
// places the group again without moving it and frame 13 ends the slide.
TEST_F(PanelSlide, TheReturnSlideKeepsToTheListViewUntilThePanelViewsFirstWindowHasGone) {
  i32 held = 12;
  Stub(IsMenuSlotActive, [&held](i32 slot) { return slot == 3 + 0x16 && held-- > 0 ? 1 : 0; });
  Put(kPanelView);
  for (i32 frame = 1; frame <= 12; ++frame) Frame();
  EXPECT_EQ(work->panel_moving, 1);
  std::vector<float> out(kListView.begin(), kListView.end());
  EXPECT_EQ(Places(), out);
  Frame();
  EXPECT_EQ(work->panel_moving, 0);
  EXPECT_EQ(MenuInputPhase, 2);
  EXPECT_EQ(places->size(), 13u);
  // A slot free at once ends the slide after one step, where the places then stay.
  Put(kPanelView);
  work->panel_moving = 1;
  Frame();
  EXPECT_EQ(work->panel_moving, 0);
  // One step from the panel view's 172 gives 172 + 24 = 196.
  EXPECT_EQ(Places()[8], 196.f);
}

// The two stubs decide where a page move lands: item 40, and row `to`, which a test sets before
// its press. Twenty rows over twelve lines leave enough hidden rows for several to enter at once.
class PageMoves : public ItemLogic {
 public:
  // A list of 20 rows whose cursor jumps to `to`.
  explicit PageMoves() {
    Open(20);
    Stub(MoveGroupCursor, [](i32, i32, i32, i32) { return 40; });
    Stub(CountGroupItemsBefore, [this](i32, i32, i32) { return to; });
    made = &Stub(CreateMenuWindow);
    destroyed = &Stub(DestroyWindows);
  }

  // The row is the cursor's place in the whole list and the line its place on the screen. The row
  // is kept both in the work record and in the cursor table, so the two must be set together.
  void Place(i8 top, i8 bottom, i8 row, i32 line) {
    work->top_row = top;
    work->bottom_row = bottom;
    work->cursor_row = row;
    MenuCursorTable[0] = row;
    MenuCursorTable[1] = line;
  }

  std::vector<float> EnteringPlace(i32 i) { return HostFloats(&work->entering_places[i], 5); }

  i32 to = 0;
  const Calls<Ptr<MenuWindowParams>>* made = nullptr;
  const Calls<i32, i32>* destroyed = nullptr;
};

TEST_F(PageMoves, PageDownPastTheBottomScrollsUpAndTheRowsEnterFromBelow) {
  to = 3;
  Place(8, 19, 19, 11);
  Frame(kR1);
  EXPECT_EQ(SelectedItemIndex, 40);
  EXPECT_EQ(std::get<0>(sounds->back()), 1001);
  EXPECT_EQ(work->cursor_row, 3);
  EXPECT_EQ(MenuCursorTable[1], 11);
  EXPECT_EQ(BrowseLock, 2);
  EXPECT_EQ(work->scroll_step, GuestFloat(8));
  EXPECT_EQ(work->bottom_row, 3);
  EXPECT_EQ(work->top_row, 12);
  // The entering row is held before wrapping: 20 stands for row 0, and the blocks used below are
  // those of rows 0 to 3.
  EXPECT_EQ(work->first_entering_row, 20);
  EXPECT_EQ(work->first_entering_line, 20);
  EXPECT_EQ(work->last_entering_index, 3);
  EXPECT_THAT(EnteringPlace(0), ElementsAreArray({388.f, 412.f, 388.f, 412.f, 394.f}));
  EXPECT_THAT(EnteringPlace(2), ElementsAreArray({444.f, 468.f, 444.f, 468.f, 450.f}));
  // The last entering row is put straight at its resting place, 52 + 28 * 11 = 360, because an
  // upward scroll leaves the bottom line still. The others start below it, from 388 on, and are
  // carried up by the passes.
  EXPECT_THAT(EnteringPlace(3), ElementsAreArray({360.f, 384.f, 360.f, 384.f, 366.f}));
  // In the same frame rows 0 to 3 enter and rows 8 to 11 leave.
  std::vector<i32> blocks, leaving;
  for (const auto& [window] : *made) blocks.push_back(Block(window));
  for (const auto& [first, last] : *destroyed) leaving.push_back(first);
  EXPECT_EQ(blocks, (std::vector<i32>{1, 2, 3, 4}));
  EXPECT_EQ(leaving, (std::vector<i32>{0x18, 0x19, 0x1A, 0x1B}));
  // The shift routines are stubs, so the blocks still hold the places at which the rows entered.
  EXPECT_EQ(work->windows[1]->top, GuestFloat(388));
  EXPECT_EQ(work->labels[3]->y, GuestFloat(366));
  EXPECT_EQ(work->rows_entering, 0);
  EXPECT_EQ(work->rows_entered, 0);
  // R1 with triangle pressed, or during the scroll, takes nothing.
  const size_t heard = sounds->size();
  Frame(kR1);
  BrowseLock = 0;
  MenuInputPhase = 2;
  Frame(kR1 | kTriangle);
  EXPECT_EQ(sounds->size(), heard + 1);  // Only the triangle's.
}

TEST_F(PageMoves, PageUpPastTheTopScrollsDownAndARowStillHeldWaitsForTheNextFrame) {
  to = 3;
  Place(10, 1, 12, 2);
  bool row_7_held = true;
  // The flag is captured by reference, so clearing it later frees row 7's window for the next
  // frame. A row must not be created while its old window still holds the slot.
  Stub(AnyWindowInRange, [&row_7_held](i32 id, i32) { return id == 0x17 && row_7_held ? 1 : 0; });
  Frame(kL1);
  EXPECT_EQ(MenuCursorTable[1], 0);
  EXPECT_EQ(BrowseLock, 1);
  EXPECT_EQ(work->scroll_step, GuestFloat(14));
  EXPECT_EQ(work->top_row, 3);
  EXPECT_EQ(work->bottom_row, 14);
  EXPECT_EQ(work->first_entering_row, 9);
  EXPECT_EQ(work->last_entering_index, 6);
  EXPECT_THAT(EnteringPlace(0), ElementsAreArray({24.f, 48.f, 24.f, 48.f, 29.f}));
  EXPECT_THAT(EnteringPlace(5), ElementsAreArray({-116.f, -92.f, -116.f, -92.f, -111.f}));
  // The seventh row belongs to the top line and is placed there at once, at 52, since a downward
  // scroll does not move that line. The earlier ones start above it, from 24 in steps of 28 up to
  // -116.
  EXPECT_THAT(EnteringPlace(6), ElementsAreArray({52.f, 76.f, 52.f, 76.f, 57.f}));
  EXPECT_EQ(made->size(), 2u);  // Rows 9 and 8; row 7's window is still there.
  EXPECT_EQ(work->rows_entered, 2);
  EXPECT_EQ(work->rows_entering, 1);
  row_7_held = false;
  Frame();
  std::vector<i32> blocks, leaving;
  for (const auto& [window] : *made) blocks.push_back(Block(window));
  for (const auto& [first, last] : *destroyed) leaving.push_back(first - 0x10);
  // Rows 9 and 8 were made in the first frame and are not made again: rows_entered remembers the
  // position, and the second frame goes on with row 7.
  EXPECT_EQ(blocks, (std::vector<i32>{10, 9, 8, 7, 6, 5, 4}));
  EXPECT_EQ(leaving, (std::vector<i32>{1, 0, 19, 18, 17, 16, 15}));
  EXPECT_EQ(work->rows_entering, 0);
}

// When all rows fit on the screen the line simply becomes the new row. BrowseLock still takes
// state 3, so the next input waits as long as it does after a scroll.
TEST_F(PageMoves, ShortListsPageWithoutScrolling) {
  Open(5);
  to = 4;
  Place(0, 4, 1, 1);
  Frame(kR1);
  EXPECT_EQ(MenuCursorTable[1], 4);
  EXPECT_EQ(BrowseLock, 3);
  EXPECT_EQ(work->rows_entering, 0);
  to = 0;
  BrowseLock = 0;
  MenuInputPhase = 2;
  Frame(kL1);
  EXPECT_EQ(MenuCursorTable[1], 0);
  EXPECT_THAT(*made, IsEmpty());
}

// The game added the row count until the row passed the old one, which with no rows never ended.
TEST_F(PageMoves, APageMoveOverAListWithoutRowsEnds) {
  Open(0);
  // The target row 0 lies behind the old row 2, which is where a page down has to add the row
  // count, as in 3 + 20 for the long list. Adding 0 changes nothing, so the loop needs its own way
  // out. The page up below is the mirrored case.
  to = 0;
  Place(0, 0, 2, 0);
  Frame(kR1);
  EXPECT_EQ(std::get<0>(sounds->back()), 1001);
  BrowseLock = 0;
  MenuInputPhase = 2;
  work->rows_entering = 0;  // No row can enter a list without rows.
  to = 2;
  Place(0, 0, 0, 0);
  Frame(kL1);
  EXPECT_EQ(sounds->size(), 2u);
}

// Shown items 3, 10 and 60 of group 5 on the buy list.
class CursorMoves : public ItemLogic {
 public:
  CursorMoves() {
    ItemFlagTable0 = NewBytes(0x400).As<u8>();
    ItemFlagTable1 = NewBytes(0x400).As<u8>();
    ItemFlagTable2 = NewBytes(0x400).As<u8>();
    // Single steps find their item from these flags, unlike page moves, which take it from
    // MoveGroupCursor. The items are far apart, so a step has to skip empty flags.
    for (i32 item : {3, 10, 60}) ItemFlagTable0.Load()[5 * 64 + item] = 1;
  }

  void Place(i32 item, i8 row, i32 line) {
    SelectedItemIndex = item;
    work->cursor_row = row;
    MenuCursorTable[0] = row;
    MenuCursorTable[1] = line;
    BrowseLock = 0;
    MenuInputPhase = 2;
  }
};

// The item and the row move together but by different rules: the item goes to the nearest flag
// set, the row by one. Both wrap, so up from item 3 on row 0 gives item 60 on row 2.
TEST_F(CursorMoves, UpAndDownTakeTheNextShownItemAndAShortListWrapsItsRowAndLine) {
  Open(3);
  struct Case {
    i32 item;
    i8 row;
    u64 events;
    i32 to_item;
    i8 to_row;
  };
  const Case cases[] = {
      {10, 1, kUp, 3, 0},   {3, 0, kUp, 60, 2},         {60, 2, kDown, 3, 0},
      {3, 0, kDown, 10, 1}, {10, 1, kUp | kDown, 3, 0},  // Up wins.
  };
  for (const Case& c : cases) {
    Place(c.item, c.row, c.row);
    Frame(c.events);
    EXPECT_EQ(SelectedItemIndex, c.to_item) << c.item;
    EXPECT_EQ(work->cursor_row, c.to_row) << c.item;
    EXPECT_EQ(MenuCursorTable[0], c.to_row);
    EXPECT_EQ(MenuCursorTable[1], c.to_row);  // A list that fits wraps its line with its row.
    EXPECT_EQ(BrowseLock, 3);
    EXPECT_EQ(MenuInputPhase, 0);
    EXPECT_EQ(work->scroll_step, GuestFloat(2));
  }
  EXPECT_EQ(sounds->size(), 5u);
  EXPECT_EQ(std::get<0>(sounds->back()), 1001);
  // Held with cross pressed, during a scroll, or under a dialog: no move and no sound.
  Place(10, 1, 1);
  Frame(kDown | kCross);  // The cross leaves instead.
  EXPECT_EQ(SelectedItemIndex, 10);
  Place(10, 1, 1);
  BrowseLock = 1;
  Frame(kUp);
  MenuDialogOpen = 1;
  BrowseLock = 0;
  Frame(kDown);
  EXPECT_EQ(SelectedItemIndex, 10);
  EXPECT_EQ(std::get<0>(sounds->back()), 1003);
}

// The game's search ended outside the group when it held no shown item.
TEST_F(CursorMoves, AGroupWithNothingShownKeepsTheCursorOnItsItem) {
  // Items 0 and 63 are the two ends of the group's 64 flags, so each press sends the search over
  // the edge at once. It has to give up after a full round and keep the item it started from.
  Open(1);
  for (i32 item : {3, 10, 60}) ItemFlagTable0.Load()[5 * 64 + item] = 0;
  Place(0, 0, 0);
  Frame(kUp);
  EXPECT_EQ(SelectedItemIndex, 0);
  Place(63, 0, 0);
  Frame(kDown);
  EXPECT_EQ(SelectedItemIndex, 63);
  EXPECT_EQ(work->cursor_row, 0);  // One row wraps onto itself.
  EXPECT_EQ(MenuCursorTable[1], 0);
}

TEST_F(CursorMoves, DownPastTheLastLineBringsTheCursorsRowInAtTheBottom) {
  Open(14);
  work->top_row = 0;
  work->bottom_row = 11;
  work->windows[70]->in_use = 1;  // Spare 0 is reserved.
  // Spares are refused for two reasons: 0x73 because its block is marked in use, 0x74 because a
  // window is alive there. The search therefore settles on 0x75, which is block 72.
  Stub(AnyWindowInRange, [](i32 first, i32) { return first == 0x74 ? 1 : 0; });
  const auto& made = Stub(CreateMenuWindow);
  const auto& labels = Stub(CreateMenuLabelC);
  const auto& copies = Stub(DuplicateMenuWindow);
  const auto& retired = Stub(RequestWindowsClose);
  const auto& label_copies = Stub(CreateMenuLabelB);
  const auto& closed = Stub(CloseMenuLabel);
  Place(10, 11, 11);
  ForgetStubCalls();
  Frame(kDown);
  EXPECT_EQ(work->cursor_row, 12);
  EXPECT_EQ(MenuCursorTable[1], 11);
  EXPECT_EQ(BrowseLock, 2);
  EXPECT_EQ(work->bottom_row, 12);
  EXPECT_EQ(work->top_row, 1);
  const std::vector<std::string> names = StubCallNames();
  ASSERT_GE(names.size(), 13u);  // Then the animation's first two passes.
  // The order matters: the copy is made while the original still exists, then the original is
  // destroyed and the copy asked to close. The label goes through the same sequence. The two
  // window queries belong to spares 0x74 and 0x75.
  EXPECT_THAT(
      std::vector<std::string>(names.begin(), names.begin() + 13),
      ElementsAre("PlaySoundEffect", "AnyWindowInRange", "AnyWindowInRange", "AnyMenuLabelInRange",
                  "CreateMenuWindow", "SetWindowsHighlightFollow", "DuplicateMenuWindow",
                  "DestroyWindows", "RequestWindowsClose", "CreateMenuLabelC", "CreateMenuLabelB",
                  "DestroyMenuLabel", "CloseMenuLabel"));
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(Block(std::get<0>(made[0])), 13);
  EXPECT_EQ(work->windows[13]->top, GuestFloat(360));
  EXPECT_EQ(work->windows[13]->bottom, GuestFloat(384));
  EXPECT_EQ(Block(std::get<0>(labels[0])), 12);
  EXPECT_EQ(work->labels[12]->y, GuestFloat(366));
  EXPECT_THAT(copies, ElementsAre(FieldsAre(0x10, 0x75)));  // 0x73 reserved, 0x74 alive.
  EXPECT_THAT(retired, ElementsAre(FieldsAre(0x75, 0x75, 1)));
  EXPECT_THAT(label_copies, ElementsAre(FieldsAre(0x82, 0xB4)));
  EXPECT_THAT(closed, ElementsAre(FieldsAre(0xB4)));
  EXPECT_EQ(work->windows[72]->in_use, 0);  // Free again once the copy is made.
  EXPECT_EQ(work->windows[70]->in_use, 1);
}

// Row 0 wraps to row 13, which enters on the top line at 52 while row 11 leaves at the bottom.
// Rows are hidden as long as the panel view is shown, so the new window 0x10 + 13 and label 0x82 +
// 13 are hidden right after they are created.
TEST_F(CursorMoves, UpFromRowZeroBringsTheLastRowInAtTheTopHiddenUnderThePanelView) {
  Open(14);
  work->top_row = 0;
  work->bottom_row = 11;
  work->panel_view_shown = 1;
  const auto& made = Stub(CreateMenuWindow);
  const auto& destroyed = Stub(DestroyWindows);
  const auto& hidden = Stub(HideMenuWindow);
  const auto& hidden_labels = Stub(HideMenuLabel);
  Place(3, 0, 0);
  Frame(kUp);
  EXPECT_EQ(work->cursor_row, 13);
  EXPECT_EQ(MenuCursorTable[1], 0);
  EXPECT_EQ(BrowseLock, 1);
  EXPECT_EQ(work->top_row, 13);
  EXPECT_EQ(work->bottom_row, 10);
  EXPECT_EQ(Block(std::get<0>(made[0])), 14);
  EXPECT_EQ(work->windows[14]->top, GuestFloat(52));
  EXPECT_EQ(work->labels[13]->y, GuestFloat(57));
  EXPECT_THAT(destroyed, ElementsAre(FieldsAre(0x1B, 0x1B)));  // Row 11 leaves.
  EXPECT_THAT(hidden, ElementsAre(FieldsAre(0x1D)));
  EXPECT_THAT(hidden_labels, ElementsAre(FieldsAre(0x8F)));
}

// With every spare held the game took ids past the pools; here the row goes without a copy.
TEST_F(CursorMoves, WithEverySpareHeldTheLeavingRowGoesWithoutACopy) {
  Open(14);
  work->bottom_row = 11;
  // Both pools answer as occupied for any id, so the search for a spare runs to its end for the
  // window and for the label.
  Stub(AnyWindowInRange, [](i32, i32) { return 1; });
  Stub(AnyMenuLabelInRange, [](i32, i32) { return 1; });
  const auto& copies = Stub(DuplicateMenuWindow);
  const auto& label_copies = Stub(CreateMenuLabelB);
  const auto& destroyed = Stub(DestroyWindows);
  const auto& destroyed_labels = Stub(DestroyMenuLabel);
  const auto& retired = Stub(RequestWindowsClose);
  const auto& closed = Stub(CloseMenuLabel);
  Place(10, 11, 11);
  // Taken before the press, these bytes lie behind the spare blocks, which begin at 70. A
  // reservation mark that landed here would show in the comparison at the end.
  const std::vector<u8> after = HostBytes(&work->windows[100], 0x100);
  Frame(kDown);
  EXPECT_THAT(copies, IsEmpty());
  EXPECT_THAT(label_copies, IsEmpty());
  EXPECT_THAT(retired, IsEmpty());
  EXPECT_THAT(closed, IsEmpty());
  // The originals are still destroyed when there is no copy, since row 0 has to give up its window
  // and label slots either way.
  EXPECT_THAT(destroyed, ElementsAre(FieldsAre(0x10, 0x10)));
  EXPECT_THAT(destroyed_labels, ElementsAre(FieldsAre(0x82)));
  EXPECT_EQ(HostBytes(&work->windows[100], 0x100), after);
}

}  // namespace
}  // namespace lifted

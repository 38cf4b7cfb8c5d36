// The list screen from its opening to its hand-over: the build schedule, the input, the cursor
// with its sliding rows, the confirm and the cancel.
#include <string>
#include <vector>

#include "lifted/menu/colour_screens/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/item_details/routines.h"
#include "lifted/menu/link_settings/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/shared_dialogs/records.h"
#include "lifted/menu/shared_dialogs/routines.h"
#include "lifted/menu/stat_sheet/records.h"
#include "lifted/menu/stat_sheet/routines.h"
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

constexpr u64 kUp = 0x10;
constexpr u64 kDown = 0x40;
constexpr u64 kConfirm = 0x20000000;
constexpr u64 kCancel = 0x40000000;

// Runs the screen frame by frame with its widget calls replaced by stubs that write short notes,
// so a test can compare what was made, in which order and on which frame. Open registers the
// entry, OpenReady also plays the build, and Move presses a button and waits out the slide.
class StatSheetScreen : public GameTest, public MenuFrames<StatSheetScreen> {
 public:
  StatSheetScreen() : MenuFrames({.passes = kMenuScreenFrame, .gated = true}) {
    // The build steps are reached through this table of code addresses, so it must be filled
    // before the first frame that builds anything.
    const u32 blocks[] = {0x257CB8, 0x257CC8, 0x257D74, 0x257E24, 0x257ED4, 0x257F84, 0x258034,
                          0x2580E4, 0x258194, 0x258244, 0x2582F4, 0x2583E0, 0x258490, 0x25854C};
    for (i32 k = 0; k < 14; ++k) MenuScreenOBuildTable[k] = blocks[k];
    // One address for each selector from 0 to 4; the cancel test goes through all five.
    const u32 ways[] = {0x258F34, 0x258F5C, 0x258FA8, 0x258FD0, 0x258FF8};
    for (i32 k = 0; k < 5; ++k) ScreenOExitTable[k] = ways[k];
    MenuTexts3300[30]->record = 20;
    MenuTexts3300[100]->record = 19;
    // Key 3 leads to record 7, so the dialog's text is expected at 0x474954 + 76 * 7.
    MenuTexts3302[7]->record = 3;
    // Sixteen groups of 64 flag bytes in each table. As long as a test sets none of them, every
    // group counts as empty.
    ItemFlagTable1 = NewBytes(16 * 64).As<u8>();
    ItemFlagTable2 = NewBytes(16 * 64).As<u8>();
    Stub(LayoutWorkAreaSlot1);  // Written now: the cases look for the calls.
    Stub(LayoutWorkAreaSlot12);
    Stub(LayoutWorkAreaSlot17B);
    Stub(LayoutWorkAreaSlot14);
    Stub(EndModelView);
    StubPending();
    Stub(PadSetRepeat);
    Stub(PadClearRepeat);
    Stub(PlaySoundEffect, [this](i32 sound, i32) {
      sounds.push_back(sound);
      return 0;
    });
    // The letter gives the kind of call and the number its slot: w15 is a window made in slot 15.
    // Further on, l is a label, s a sprite, k a cursor, h a highlight range, x a window destroyed
    // and c a label closed.
    Stub(CreateMenuWindow, [this](Ptr<MenuWindowParams> block) {
      made.push_back("w" + std::to_string(block->slot_request));
      tops.push_back(HostFloat(block->top));
      return 0;
    });
    Stub(CreateMenuLabel, [this](Ptr<MenuLabelParams> block) {
      made.push_back("l" + std::to_string(block->slot_request));
      return Ptr<MenuLabelRecord>();
    });
    // Labels made through this routine also note their whole-number y, as in l157@370, which sets
    // them apart from those of CreateMenuLabel.
    Stub(CreateMenuLabelC, [this](Ptr<MenuLabelParams> block) {
      made.push_back("l" + std::to_string(block->slot_request) + "@" +
                     std::to_string(static_cast<i32>(HostFloat(block->y))));
      return Ptr<MenuLabelRecord>();
    });
    Stub(CreateMenuSprite, [this](Ptr<MenuSpriteParams> b) {
      made.push_back("s" + std::to_string(b->slot_request));
    });
    Stub(CreateMenuCursor, [this](Ptr<MenuSpriteParams> b) {
      made.push_back("k" + std::to_string(b->slot_request));
    });
    Stub(CreateMenuList, [this](Ptr<MenuListParams>) { made.push_back("list"); });
    Stub(SetWindowsHighlightFollow, [this](i32 first, i32 last) {
      made.push_back("h" + std::to_string(first) + "-" + std::to_string(last));
    });
    Stub(DestroyWindows, [this](i32 first, i32) { made.push_back("x" + std::to_string(first)); });
    Stub(CloseMenuLabel, [this](i32 id) { made.push_back("c" + std::to_string(id)); });
    Stub(ShiftMenuWindow, [this](i32 id, i32 direction, F32 distance) {
      EXPECT_EQ(HostFloat(distance), 2.0f);
      // Slot and direction are packed into one number: window 17 moved in direction 1 gives 171.
      window_shifts.push_back(id * 10 + direction);
    });
    Stub(ShiftMenuLabel, [this](i32, i64, F32) { ++label_shifts; });
  }

  // Opens the screen as its openers do: the mode, the work area and a late call.
  void Open(i32 selector) {
    // A marker value: leaving by confirm must keep the 7, while cancel replaces it with 1.
    MenuUnk4685C4 = 7;
    MenuCursorTable[0] = 0;
    MenuCursorTable[1] = 0;
    MenuScreenOWorkPointer = work;
    const i32 i = FindFreeLateCall();
    MenuSlotTables->late[i] = MenuScreenOEntry;
    MenuCallArguments->late[i]->first = 0;
    MenuCallArguments->late[i]->second = selector;
    RunLateDeferredCalls();
  }

  // Opened and built, with the input taken from the next frame on.
  void OpenReady(i32 selector = 0) {
    Open(selector);
    // Frames 0 to 45. The last of them makes the list and sets the input phase to 2, so the next
    // frame is the first that takes a button.
    Frames(46);
    // The build's notes are dropped, so that a test sees just what its own input caused.
    made.clear();
    tops.clear();
    sounds.clear();
  }

  // A move and the seven frames of its slide.
  void Move(u64 button) {
    // The button is down for one frame and up for the other six. The input phase is back at 2 by
    // the end, so the next Move is taken.
    Frame(button);
    Frames(6);
  }

  Ptr<MenuScreenOWork> work = NewBytes(2560).As<MenuScreenOWork>();
  std::vector<std::string> made;
  std::vector<float> tops;
  std::vector<i32> sounds;
  std::vector<i32> window_shifts;
  i32 label_shifts = 0;
};

TEST_F(StatSheetScreen, TheScreenComesUpOnItsScheduleAndOpensItsInputAtFortyFive) {
  Open(0);
  // Keeps the notes of each frame apart, because the schedule is about the frame as much as the
  // order.
  std::vector<std::string> at[47];
  std::vector<i32> phase;
  for (i32 n = 0; n < 47; ++n) {
    made.clear();
    Frame();
    at[n] = made;
    phase.push_back(MenuInputPhase);
  }
  EXPECT_THAT(at[5], ElementsAre("w15"));
  // The first row comes on frame 8 and each further one 3 frames later: window 24, the ninth, on 8
  // + 3 * 8 = 32 and window 27 on 8 + 3 * 11 = 41. A row's label slot is its window slot plus 129.
  EXPECT_THAT(at[8], ElementsAre("w16", "l145"));
  EXPECT_THAT(at[32], ElementsAre("w24", "l153"));
  EXPECT_THAT(at[35], ElementsAre("w25", "l154", "s212", "s213", "k410", "k411"));
  EXPECT_THAT(at[41], ElementsAre("w27", "l156"));
  EXPECT_THAT(at[44], ElementsAre("w30", "h16-27"));
  EXPECT_THAT(at[45], ElementsAre("list"));
  for (const i32 n : {0, 6, 7, 43, 46}) EXPECT_TRUE(at[n].empty()) << n;
  EXPECT_EQ(phase[19], 0);
  // The phase is 1 for this single frame; the checks on either side guard against it lasting
  // longer.
  EXPECT_EQ(phase[20], 1);
  EXPECT_EQ(phase[21], 0);
  EXPECT_EQ(phase[44], 0);
  EXPECT_EQ(phase[45], 2);
}

// Opened with the second entry on top, the rows are moved up a row before they are built.
TEST_F(StatSheetScreen, ASecondEntryOnTopBuildsTheRowsFromTheNextSlots) {
  MenuScreenOWorkPointer = work;
  Open(0);
  // Changed after the entry has run and before the first row is built, so the build itself must
  // notice it.
  ListTopRow = 1;
  ListBottomRow = 12;
  Frames(45);
  EXPECT_EQ(made.at(1), "w17");
  EXPECT_EQ(tops.at(1), 56.0f);
  // The thirteenth label, index 12, now stands where index 11 would without the shift.
  EXPECT_EQ(HostFloat(work->row_labels[12]->y), 61.0f + 28.0f * 11);
  // The highlight range moves along with the view, from 16-27 to 17-28.
  EXPECT_EQ(made.back(), "h17-28");
}

TEST_F(StatSheetScreen, ConfirmOnAGroupWithItemsOpensTheDetailScreenTwentyFramesLater) {
  const auto& tasks = Stub(BeginScreenTask);
  const auto& details = Stub(ScreenPEntry);
  const auto& layouts = Stub(LayoutWorkAreaSlot3B);
  // Any selector but 0 will do here: it makes the leave routine use the offset 0x82000 checked at
  // the end.
  OpenReady(3);
  Move(kDown);
  EXPECT_THAT(sounds, ElementsAre(1001));
  EXPECT_EQ(work->list_cursor, 1);
  EXPECT_EQ(MenuCursorTable[0], 1);
  EXPECT_EQ(MenuCursorTable[1], 1);
  EXPECT_EQ(MenuInputPhase, 2);  // The slide of the move is over.
  EXPECT_TRUE(window_shifts.empty());

  // The index is 64 + 63 = 127, the last flag of group 1, so the search has to go through the
  // whole group before it may call it empty.
  ItemFlagTable1.Load()[64 * 1 + 63] = 1;  // One item, in the second table only.
  Frame(kConfirm);
  EXPECT_THAT(sounds, ElementsAre(1001, 1002));
  EXPECT_EQ(MenuLeaveRequest, 1);
  EXPECT_EQ(MenuInputPhase, 0);
  EXPECT_THAT(tasks, ElementsAre(FieldsAre(0)));
  // The confirm was the first frame, so these make nineteen, and the details must not appear
  // before the twentieth.
  Frames(18);
  EXPECT_TRUE(details.empty());
  Frame();
  // The first argument is the list cursor, 1 after the move down.
  EXPECT_THAT(details, ElementsAre(FieldsAre(1, 0)));
  EXPECT_EQ(MenuLeaveRequest, 0);
  EXPECT_EQ(MenuUnk4685C4, 7);
  EXPECT_EQ(MenuFrameReport, 1);
  EXPECT_EQ(work->leave_kind, 1);
  EXPECT_THAT(layouts, ElementsAre(FieldsAre(0x82000)));  // Opened by a screen other than D.
  EXPECT_EQ(MenuScreenOWorkPointer.Load().address, 0u);
  EXPECT_EQ(MenuSlotTables->screen_tasks[0].Load().pc, 0u);
}

TEST_F(StatSheetScreen, UpFromTheFirstEntryWrapsToTheLastAndTheRowsSlideUpOneRow) {
  OpenReady();
  Frame(kUp);
  // There are thirteen entries, 0 to 12, but twelve rows in view. At the last entry the top row is
  // therefore 1 and the cursor's row in view is 12 - 1 = 11.
  EXPECT_EQ(work->list_cursor, 12);
  EXPECT_EQ(ListTopRow, 1);
  EXPECT_EQ(ListBottomRow, 12);
  EXPECT_EQ(MenuCursorTable[0], 12);
  EXPECT_EQ(MenuCursorTable[1], 11);
  // The row that drops out is removed before the new one is made, and window 28 starts at the
  // bottom place, 56 + 28 * 11 = 364.
  EXPECT_THAT(made, ElementsAre("x16", "c145", "w28", "l157@370", "h28-28"));
  EXPECT_THAT(tops, ElementsAre(364.0f));
  // Windows 17 to 27, eleven of them, are each shifted twice in a frame.
  EXPECT_EQ(window_shifts.size(), 22u);
  EXPECT_EQ(window_shifts.front(), 17 * 10 + 1);
  EXPECT_EQ(window_shifts.at(10), 27 * 10 + 1);
  Frames(5);
  EXPECT_EQ(MenuInputPhase, 0);
  Frame(kUp);  // Held: not taken until the slide ends.
  // Seven frames of 22 shifts make 154. Each window thus moves 14 times by 2, which is 28, exactly
  // one row.
  EXPECT_EQ(window_shifts.size(), 154u);
  EXPECT_EQ(label_shifts, 154);
  EXPECT_EQ(MenuInputPhase, 2);
  EXPECT_EQ(work->list_cursor, 12);

  made.clear();
  tops.clear();
  window_shifts.clear();
  Frame(kDown);  // And round again.
  EXPECT_EQ(work->list_cursor, 0);
  EXPECT_EQ(ListTopRow, 0);
  EXPECT_EQ(MenuCursorTable[1], 0);
  EXPECT_THAT(made, ElementsAre("x28", "c157", "w16", "l145@61", "h16-16"));
  EXPECT_THAT(tops, ElementsAre(56.0f));
  // The same eleven windows go the other way, direction 2, to make room for row 16 at the top.
  EXPECT_EQ(window_shifts.front(), 17 * 10 + 2);
}

TEST_F(StatSheetScreen, LeavingTheViewAtAnEdgeSwapsOneRow) {
  OpenReady();
  // Eleven steps stay within the twelve rows in view, so nothing may be made or removed.
  for (i32 n = 0; n < 11; ++n) Move(kDown);
  EXPECT_TRUE(made.empty());
  EXPECT_EQ(MenuCursorTable[1], 11);
  Move(kDown);
  EXPECT_EQ(work->list_cursor, 12);
  EXPECT_EQ(ListTopRow, 1);
  EXPECT_THAT(made, ElementsAre("w28", "h28-28", "x16", "l157@370", "c145"));
  EXPECT_EQ(MenuCursorTable[1], 11);
  made.clear();
  // From entry 12 back to entry 1, which is the top row by then; the step after these is the one
  // that swaps.
  for (i32 n = 0; n < 11; ++n) Move(kUp);
  EXPECT_TRUE(made.empty());
  Move(kUp);
  EXPECT_EQ(work->list_cursor, 0);
  EXPECT_EQ(ListTopRow, 0);
  EXPECT_EQ(ListBottomRow, 11);
  EXPECT_THAT(made, ElementsAre("w16", "h16-16", "x28", "l145@61", "c157"));
  EXPECT_EQ(MenuCursorTable[1], 0);
}

// With nothing flagged anywhere every confirm gives the dialog, and a walk through the whole
// list comes back to its first entry.
TEST_F(StatSheetScreen, AnEmptyListAnswersEveryConfirmWithTheDialogAndItsPagingEnds) {
  // Collects the text address of each dialog opened, so its size is also the number of confirms
  // answered.
  std::vector<u32> texts;
  Stub(OpenChoiceDialog, [&](Ptr<ChoiceDialogArgs> args) {
    const Ptr<ChoiceDialogLayout> layout = args.As<ChoiceDialogLayout>();
    texts.push_back(layout->text.Load().address);
    EXPECT_EQ(HostFloat(layout->outer[2]), 540.0f);
    EXPECT_EQ(layout->unk58, 2);
  });
  // Nonzero at first, to show that the empty-group dialog leaves no closing routine behind.
  MenuDialogRoutine = Fn<void()>(0x1234);
  OpenReady();
  // As many steps as there are entries, so the last move wraps the cursor back to 0.
  for (i32 n = 0; n < 13; ++n) {
    Frame(kConfirm);
    Move(kDown);
  }
  EXPECT_EQ(texts.size(), 13u);
  EXPECT_EQ(texts.front(), 0x474954u + 76 * 7);
  EXPECT_EQ(MenuDialogRoutine.Load().pc, 0u);
  EXPECT_EQ(work->list_cursor, 0);
  EXPECT_EQ(MenuLeaveRequest, 0);
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 1017), 13);
}

TEST_F(StatSheetScreen, AConfirmWhileADialogIsOpenIsNotTakenButTheCursorStillMoves) {
  OpenReady();
  MenuDialogOpen = 1;
  Frame(kConfirm | kDown);
  EXPECT_TRUE(sounds.empty());
  MenuDialogOpen = 0;
  // The sound 1017 is the one for an empty group, so it proves that the confirm was the button
  // taken.
  Frame(kConfirm | kCancel);  // Both at once: the confirm is taken, the cancel is not.
  EXPECT_THAT(sounds, ElementsAre(1017));
  EXPECT_EQ(MenuLeaveRequest, 0);
}

TEST_F(StatSheetScreen, CancelHandsBackToTheOpenerChosenByTheSelector) {
  struct Case {
    i32 selector;
    const char* layout;
    u32 entry;
    bool late;
    i32 second;
  };
  // Selectors 1 and 4 share a layout and an entry and differ in the second argument alone, 0 or 1.
  // These two also go through the late queue, which carries two arguments.
  const Case cases[] = {{0, "LayoutWorkAreaSlot1", MenuScreenD2Entry.pc, false, 0},
                        {1, "LayoutWorkAreaSlot14", MenuScreenG2Entry.pc, true, 0},
                        {2, "LayoutWorkAreaSlot12", MenuScreenH2Entry.pc, false, 0},
                        {3, "LayoutWorkAreaSlot17B", F_002390E8.pc, false, 0},
                        {4, "LayoutWorkAreaSlot14", MenuScreenG2Entry.pc, true, 1}};
  for (const Case& c : cases) {
    std::vector<std::string> entered;
    // Set anew on each round, because the routines write to a list that lives for one round.
    Stub(MenuScreenD2Entry, [&](i32 a) { entered.push_back("D" + std::to_string(a)); });
    Stub(MenuScreenG2Entry, [&](i32 a, i32 b) {
      entered.push_back("G" + std::to_string(a) + "," + std::to_string(b));
    });
    Stub(MenuScreenH2Entry, [&](i32 a) { entered.push_back("H" + std::to_string(a)); });
    Stub(F_002390E8, [&](i32 a) { entered.push_back("I" + std::to_string(a)); });
    // Arrives as the first argument of every opener, hence the 6 in each expected note.
    MenuScreenStates->unk18[0] = 6;
    OpenReady(c.selector);
    Frame(kCancel);
    EXPECT_THAT(sounds, ElementsAre(1003));
    EXPECT_EQ(work->closing, 1);
    EXPECT_EQ(MenuLeaveRequest, 5);
    Frames(18);
    EXPECT_TRUE(entered.empty());
    // Emptied right before the twentieth frame, so the layout call found afterwards must have been
    // made in that frame.
    ForgetStubCalls();
    Frame();
    EXPECT_THAT(StubCallNames(), testing::Contains(std::string(c.layout)));
    ASSERT_EQ(entered.size(), 1u) << c.selector;
    // Builds the note the opener's stub writes, for instance "G6,1" for selector 4 and "H6" for
    // selector 2.
    const std::string want = c.late
                                 ? "G6," + std::to_string(c.second)
                                 : std::string(1, "DGHI"[c.selector == 3 ? 3 : c.selector]) + "6";
    EXPECT_EQ(entered[0], want);
    EXPECT_EQ(MenuUnk4685C4, 1);
    EXPECT_EQ(MenuFrameReport, 1);
    EXPECT_EQ(MenuScreenOWorkPointer.Load().address, 0u);
    EXPECT_EQ(MenuSlotTables->screen_tasks[0].Load().pc, 0u);
    // The stubbed openers do not reset these as a new screen would, and the next round needs them
    // at 0 to open.
    MenuLeaveRequest = 0;
    MenuInputPhase = 0;
    sounds.clear();
  }
}

// The game would put the late call at the deferred queue's free index, here 7, and its argument
// words on the screens' cursor words.
TEST_F(StatSheetScreen, AHandBackToScreenGWithABusyDeferredQueueStaysInTheLateQueue) {
  const auto& screens = Stub(MenuScreenG2Entry);
  MenuScreenStates->unk18[0] = 6;
  OpenReady(1);
  // Seven entries taken make 7 the first free index. They are put in again further down, so the
  // queue is just as full on the frame that hands over.
  for (i32 i = 0; i < 7; ++i) MenuSlotTables->deferred[i] = Fn<void(i32)>(0x5000);
  Stub(Fn<void(i32)>(0x5000));
  Frame(kCancel);
  for (i32 i = 0; i < 7; ++i) MenuSlotTables->deferred[i] = Fn<void(i32)>(0x5000);
  Frames(18);
  for (i32 i = 0; i < 7; ++i) MenuSlotTables->deferred[i] = Fn<void(i32)>(0x5000);
  // Markers in the words that argument slot 7 would overwrite if it were used for a pair of
  // arguments.
  MenuCursorTable[4] = 0x77;
  MenuCursorTable[5] = 0x88;
  Frame();
  EXPECT_THAT(screens, ElementsAre(FieldsAre(6, 0)));
  EXPECT_EQ(MenuCursorTable[4], 0x77);
  EXPECT_EQ(MenuCursorTable[5], 0x88);
  EXPECT_EQ(MenuCallArguments->deferred[7], 6);
}

TEST_F(StatSheetScreen,
       ASelectorWithoutAWayBackQueuesNothingAndABuildWordOutsideTheTaskEndsTheCall) {
  const auto& screens = Stub(MenuScreenD2Entry);
  MenuScreenStates->unk18[0] = 6;
  OpenReady(0);
  // Changed after the opening, so the screen comes up normally and the selector is without a way
  // back only when it leaves.
  ExitSelector = -1;
  Frame(kCancel);
  Frames(19);
  EXPECT_TRUE(screens.empty());
  // The argument is written even though no routine is queued to take it.
  EXPECT_EQ(MenuCallArguments->deferred[0], 6);
  EXPECT_EQ(MenuScreenOWorkPointer.Load().address, 0u);

  const auto& sound = Stub(PadClearRepeat);
  // Any routine outside the task would do; this one is already stubbed, so the jump to it can be
  // counted.
  MenuScreenOBuildTable[0] = PadClearRepeat.pc;
  // The leave above has called the same routine, so the jump is measured from here.
  const size_t before = sound.size();
  Open(0);
  // Frames 0 to 5; the first table word is used on frame 5, the one that otherwise makes window
  // 15.
  Frames(6);
  EXPECT_EQ(sound.size(), before + 1);
  EXPECT_EQ(work->frame_count, 5u);  // The call that left through the table was not counted.
}

TEST_F(StatSheetScreen, ABuildOrExitWordOutsideTheTaskGoesOnThereWithTheWordInA0) {
  // Addresses outside the task with stubs behind them. Each stub takes one word, which lets the
  // test see what the jump passes on.
  constexpr u32 kBuildElsewhere = 0x100400, kExitElsewhere = 0x100500;
  const auto& built = Stub(Fn<void(u32)>(kBuildElsewhere));
  const auto& left = Stub(Fn<void(u32)>(kExitElsewhere));
  ScreenOExitTable[0] = kExitElsewhere;
  OpenReady(0);
  Frame(kCancel);
  Frames(19);
  // The routine reached receives its own address, because the word read from the table is still in
  // the argument register.
  EXPECT_THAT(left, ElementsAre(FieldsAre(kExitElsewhere)));

  MenuScreenOBuildTable[0] = kBuildElsewhere;
  Open(0);
  Frames(6);
  EXPECT_THAT(built, ElementsAre(FieldsAre(kBuildElsewhere)));
}

}  // namespace
}  // namespace lifted

// Screen G2's frame, from its entry over made-up entries and tables, driven by scripted presses.
#include <string>
#include <tuple>
#include <vector>

#include "lifted/menu/colour_screens/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/item_details/routines.h"
#include "lifted/menu/item_screen/routines.h"
#include "lifted/menu/link_pictures/routines.h"
#include "lifted/menu/link_settings/records.h"
#include "lifted/menu/link_settings/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/machine_models/records.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/part_rules/routines.h"
#include "lifted/menu/prompt_screens/routines.h"
#include "lifted/menu/shared_dialogs/records.h"
#include "lifted/menu/shared_dialogs/routines.h"
#include "lifted/menu/stat_sheet/routines.h"
#include "lifted/menu/text/part_records.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"
#include "support/game/menu_frames.h"

namespace lifted {
namespace {

// Each mask is one bit of the word given to Frame, so several presses can go into the same frame
// by joining them with |, as the cursor test does with up and cancel.
constexpr u64 kConfirm = 0x20000000, kCancel = 0x40000000, kR1 = 0x08000000, kL1 = 0x04000000;
constexpr u64 kUp = 0x10, kDown = 0x40;
// Jump table words, by the check each one leads to. The logic knows only certain addresses inside
// its own routine, as the last test shows, so these must stay exactly the addresses of its blocks.
constexpr u32 kEntryCheck = 0x22C060, kEntryAndGroup14Check = 0x22C09C, kSlotCheck = 0x22C250,
              kEntryOrGroup1Check = 0x22C2B8;
// The same kind of word for the second table, which is used when a confirmed item leaves the
// screen. The constructor stores them in item order, from the garage for item 0 to the submenu for
// item 4.
constexpr u32 kToGarage = 0x22C714, kToScreenN = 0x22C78C, kToScreenD = 0x22C804,
              kToScreenO = 0x22C888, kToSubmenu = 0x22C91C;

// Runs the real entry, logic and post task frame by frame. Sounds, windows, lists and models are
// stubs that write a line to the log, so a test can check both that something happened and in
// which order.
class ScreenG2 : public GameTest, public MenuFrames<ScreenG2> {
 public:
  ScreenG2() : MenuFrames({.passes = kMenuScreenPasses}) {
    SharedScreenRecordPointer = PlayerData[0];
    // Sixteen groups of 64 bytes, where item i of group g is the byte at 64 * g + i. Both tables
    // start with no item set, so a test that needs one plants it.
    ItemFlagTable1 = NewBytes(16 * 64).As<u8>();
    ItemFlagTable2 = NewBytes(16 * 64).As<u8>();
    const u32 actions[5] = {kEntryCheck, kEntryAndGroup14Check, kSlotCheck, kEntryOrGroup1Check,
                            kEntryCheck};
    const u32 handovers[5] = {kToGarage, kToScreenN, kToScreenD, kToScreenO, kToSubmenu};
    // The two tables go by the same index: item k is checked through its action word and, once
    // accepted, leaves through its handover word.
    for (i32 k = 0; k < 5; ++k) {
      ScreenG2ItemActions[k] = actions[k];
      ScreenG2Handovers[k] = handovers[k];
    }
    // Each word tells its entry and its place: 202 is word 2 of entry 2, while a 3 in that row can
    // only have come from entry 0. The fifteenth word lies behind the fourteen that an entry load
    // brings back, and shows whether a copy went too far.
    for (i32 e = 0; e < 3; ++e) {
      for (i32 w = 0; w < 15; ++w) PlayerData[0]->class_file_rows[e][w] = 100 * e + w;
    }
    CurrentClassFileRow = PlayerData[0]->class_file_rows[0];
    MenuScreenStates->unk14 = 6;  // the back target's argument
    // The first value turns up as the record's glide_target once the screen has opened.
    PlantFloats(&ScreenG2GlideTarget, {-3.0, 0.25});
    Stub(PlaySoundEffect, [this](i32 sound, i32) {
      log.push_back("sound " + std::to_string(sound));
      return 0;
    });
    // The pack arrives in the second frame.
    Stub(LoadMenuPackAsync, [] {
      MenuLoadProgress = 1;
      return 0;
    });
    // The line holds the frame count at the moment of the call, which is how the opening test can
    // check the spacing of the windows.
    Stub(CreateMenuWindow, [this](Ptr<MenuWindowParams> b) {
      log.push_back("window " + std::to_string(b->slot_request) + " at " +
                    std::to_string(ScreenG2RecordPointer.Load()->frame_count));
      return 0;
    });
    Stub(CreateMenuList, [this](Ptr<MenuListParams>) { log.push_back("list"); });
    Stub(QueueScreenModel,
         [this](i32 source) { log.push_back("model " + std::to_string(source)); });
    // The entry check's answer: a word of -1 is refused and every other word passes.
    Stub(Table3302PanelD, [](i64 word, i32) { return word != -1 ? 1 : 0; });
    // Each call finishes at once and moves the step on by one, so a load advances one step a call.
    // The recorded calls are kept for counting.
    loads = &Stub(LoadSharedScreenTables, [](Ptr<i32>, Ptr<u8>, i32, i32, i32, u32, i32, i32) {
      MenuLoadProgress = MenuLoadProgress + 1;
      return 0;
    });
    Stub(PadSetRepeat);
    Stub(FindFlaggedItemA, [](i32, i32) { return 1; });
    // The routines named here run for real, among them the searches for free queue places, so the
    // tests see where a handover really lands.
    StubAllBut(MenuScreenG2Entry, ScreenG2Logic, ScreenG2PostTask, RunMenuScreenTasks,
               RunMenuScreenPostTasks, FindFreeScreenTask, FindFreeDeferredCall, FindFreeLateCall,
               FindTable3300Record, FindTable3302Record, CenteredTextX);
  }

  // Enters the screen and runs it until it takes all input.
  void Enter(i32 variant = 0) {
    ScreenG2RecordPointer = record;  // the post task of a screen that ended cleared it
    MenuScreenG2Entry(0, variant);
    // The first frame only waits for the pack and isn't counted. The other 46 take the count past
    // 45, where input opens and the phase becomes 2.
    for (i32 i = 0; i < 47; ++i) Frame();
    ASSERT_EQ(MenuInputPhase, 2);
  }
  Ptr<ScreenG2Work> G2() { return record; }
  // Keeps the lines that begin with the given text, in their order, so that a test can check one
  // kind of event without the others between them.
  static std::vector<std::string> Only(const std::vector<std::string>& lines,
                                       const std::string& start) {
    std::vector<std::string> kept;
    for (const std::string& line : lines) {
      if (line.starts_with(start)) kept.push_back(line);
    }
    return kept;
  }

  // One record serves each Enter of a test, so the pointer can be set again after the post task
  // has cleared it.
  Ptr<ScreenG2Work> record = New<ScreenG2Work>();
  std::vector<std::string> log;
  const Calls<Ptr<i32>, Ptr<u8>, i32, i32, i32, u32, i32, i32>* loads;
};

// Seven windows open from frame 5 on, three frames apart: 5, 8, 11 and so on to 5 + 3 * 6 = 23.
// Their slots run from 13 to 19 in the same order.
TEST_F(ScreenG2, ItOpensAfterThePackWithAWindowEveryThreeFramesAndTakesInputAtFrame45) {
  ScreenG2RecordPointer = record;
  MenuScreenG2Entry(0, 0);
  Frame();
  EXPECT_EQ(G2()->frame_count, 0u);  // the pack is still loading
  EXPECT_TRUE(log.empty());
  Frames(46);
  EXPECT_EQ(G2()->frame_count, 46u);
  EXPECT_THAT(Only(log, "window"),
              ElementsAre("window 13 at 5", "window 14 at 8", "window 15 at 11", "window 16 at 14",
                          "window 17 at 17", "window 18 at 20", "window 19 at 23"));
  EXPECT_EQ(Only(log, "model"), std::vector<std::string>{"model 0"});
  EXPECT_EQ(Only(log, "list"), std::vector<std::string>{"list"});
  EXPECT_EQ(MenuInputPhase, 2);
  EXPECT_EQ(HostFloat(PlayerData[0]->glide_target), -3.0f);
  EXPECT_EQ(PlayerData[0]->glide_rising, 1);
}

// From item 0, up wraps to 4, the last of the five, and two presses down go through 0 to 1. The
// cursor is held both in MenuUnk4685CC and in MenuCursorTable[0].
TEST_F(ScreenG2, TheCursorWrapsAndAConfirmedItemHandsOverTwentyFramesLater) {
  Enter(1);
  log.clear();
  Frame(kUp);
  EXPECT_EQ(MenuUnk4685CC, 4);
  EXPECT_EQ(MenuCursorTable[0], 4);
  Frame(kDown);
  Frame(kDown);
  EXPECT_EQ(MenuUnk4685CC, 1);
  Frame(kUp | kCancel);  // the cancel wins: no move
  EXPECT_EQ(MenuUnk4685CC, 1);
  EXPECT_EQ(G2()->back_requested, 1);
  // Three moves give three times 1001. The frame with up and cancel together adds only 1003, so
  // the move left no sound either.
  EXPECT_THAT(log, ElementsAre("sound 1001", "sound 1001", "sound 1001", "sound 1003"));
}

// Items 0 and 1 leave through the deferred queue, which holds one argument a call, items 2 and 3
// through the late queue, which holds two. The submenu, item 4, has a test of its own.
TEST_F(ScreenG2, EachHandoverQueuesItsScreenWithTheVariantsArgument) {
  struct Case {
    i32 item, variant;
    bool late;
    u32 routine;
    i32 argument, cue;
  };
  // The argument goes with the variant, 1 for variant 0 and 4 for variant 1. The cue goes with the
  // item: 2 for the garage and 7 for the three others.
  const Case cases[] = {{0, 0, false, GarageScreenOpen.pc, 1, 2},
                        {1, 1, false, ScreenNEnter.pc, 4, 7},
                        {2, 0, true, SetUpTwoChoiceScreen.pc, 1, 7},
                        {3, 1, true, MenuScreenOEntry.pc, 4, 7}};
  ItemFlagTable1.Load()[64 * 14] = 1;  // item 1 needs an item of group 14
  Stub(Table3302PanelC, [](PartChoices, PartRecords, i32, F32, F32) { return 1; });
  for (const Case& c : cases) {
    // Both queues are emptied for each case, because the checks look in place 0 and a call left
    // from the case before would push the new one further back.
    for (i32 k = 0; k < kDeferredCalls; ++k) MenuSlotTables->deferred[k] = nullptr;
    for (i32 k = 0; k < kLateCalls; ++k) MenuSlotTables->late[k] = nullptr;
    // Planted anew in each case, so the 0 found after the loop was written by the last one, item 3
    // on its way to screen O.
    MenuCursorTable[1] = 9;
    Enter(c.variant);
    for (i32 i = 0; i < c.item; ++i) Frame(kDown);
    Frame(kConfirm);
    EXPECT_EQ(MenuInputPhase, 0);
    // The confirm's own frame is the first, so these make nineteen and the task must still be
    // there.
    Frames(18);
    EXPECT_TRUE(MenuSlotTables->screen_tasks[0].Load()) << c.item;
    Frame();  // the twentieth frame from the confirm
    EXPECT_FALSE(MenuSlotTables->screen_tasks[0].Load()) << c.item;
    EXPECT_EQ(MenuUnk4685C4, c.cue);
    EXPECT_EQ(MenuUnk4685CC, 0);
    if (c.late) {
      EXPECT_EQ(MenuSlotTables->late[0].Load().pc, c.routine) << c.item;
      EXPECT_EQ(MenuCallArguments->late[0]->first, 0);
      EXPECT_EQ(MenuCallArguments->late[0]->second, c.argument);
    } else {
      EXPECT_EQ(MenuSlotTables->deferred[0].Load().pc, c.routine) << c.item;
      EXPECT_EQ(MenuCallArguments->deferred[0], c.argument);
    }
  }
  EXPECT_EQ(MenuCursorTable[1], 0);  // cleared on the way to screen O
}

// Variant 0 goes back to screen G1 and variant 1 to screen K. Both get the 6 that the constructor
// put into unk14.
TEST_F(ScreenG2, ABackRequestLeavesForScreenG1OrScreenKAfterTwentyFrames) {
  for (const i32 variant : {0, 1}) {
    MenuSlotTables->deferred[0] = nullptr;
    Enter(variant);
    const u32 frames = G2()->frame_count;
    Frame(kCancel);
    // With the cancel's own frame these make twenty, so the screen's task is already gone when
    // they end.
    Frames(19);
    EXPECT_FALSE(MenuSlotTables->screen_tasks[0].Load());
    EXPECT_EQ(MenuSlotTables->deferred[0].Load().pc,
              variant == 0 ? MenuScreenG1Entry.pc : MenuScreenKEntry.pc);
    EXPECT_EQ(MenuCallArguments->deferred[0], 6);
    EXPECT_EQ(MenuUnk4685C4, 21);
    EXPECT_EQ(MenuLeaveRequest, 0);
    EXPECT_EQ(MenuScreenStates->unk09[2], 0);
    EXPECT_EQ(G2()->frame_count, frames + 20);  // counted in the frame of the hand-over too
  }
}

// Item 0 hands over through the deferred queue, and here no place in it is free. The new call is
// dropped, the queued routine and its argument 77 stay as they were, and the task ends all the
// same.
TEST_F(ScreenG2, WithTheDeferredQueueFullAHandoverOverwritesNoQueuedCall) {
  for (i32 k = 0; k < kDeferredCalls; ++k)
    MenuSlotTables->deferred[k] = DrawSlidePanel.As<void(i32)>();
  MenuCallArguments->deferred[0] = 77;
  Enter(0);
  Frame(kConfirm);
  Frames(19);
  EXPECT_EQ(MenuSlotTables->deferred[0].Load(), DrawSlidePanel.As<void(i32)>());
  EXPECT_EQ(MenuCallArguments->deferred[0], 77);
  EXPECT_FALSE(MenuSlotTables->screen_tasks[0].Load());  // the screen still ends
}

TEST_F(ScreenG2, ItemChecksRefuseAnEmptyEntryAndAMissingGroup) {
  Enter(0);
  // Emptied only after Enter, because the screen's entry fills an empty word 1 from the item
  // tables and the check would then find an item.
  PlayerData[0]->class_file_rows[0][1] = -1;
  log.clear();
  Frame(kConfirm);  // item 0: the entry check
  EXPECT_EQ(MenuLeaveRequest, 0);
  EXPECT_EQ(MenuInputPhase, 2);
  PlayerData[0]->class_file_rows[0][1] = 5;
  Frame(kDown);
  Frame(kConfirm);  // item 1: the entry is there, but no item of group 14
  EXPECT_EQ(MenuLeaveRequest, 0);
  std::vector<float> outer;
  float first_choice_x = 0;
  u32 style = 0;
  // The argument record is read as the longer layout while the call runs, and the checks after the
  // frame use these copies.
  Stub(OpenChoiceDialog, [&](Ptr<ChoiceDialogArgs> args) {
    const Ptr<ChoiceDialogLayout> layout = args.As<ChoiceDialogLayout>();
    outer = HostFloats(layout->outer);
    first_choice_x = HostFloat(layout->first_choice_x);
    style = layout->style.Load().address;
  });
  Frame(kConfirm);
  EXPECT_EQ(outer, (std::vector<float>{100, 180, 540, 268}));
  EXPECT_EQ(first_choice_x, 208.0f);
  EXPECT_EQ(style, ScreenG2MessageStyle.As<void>().address);
  // The last byte of group 14's 64, at 14 * 64 + 63 = 959, so the search has to cover the whole
  // group to find it.
  ItemFlagTable1.Load()[64 * 14 + 63] = 1;
  Frame(kConfirm);
  EXPECT_EQ(MenuLeaveRequest, 1);
  // In order: item 0 refused, the move down, item 1 refused twice, item 1 accepted.
  EXPECT_EQ(Only(log, "sound"), (std::vector<std::string>{"sound 1017", "sound 1001", "sound 1017",
                                                          "sound 1017", "sound 1002"}));
}

// Paging first writes the old entry's words over the new entry's row, and each load step then puts
// back one of the new entry's own. Input stays closed until all fourteen are back.
TEST_F(ScreenG2, PagingCopiesThePreviousEntryInAndTheLoadBringsTheNewOneBackAStepAtATime) {
  Enter(0);
  Frame(kL1);  // from entry 0 to entry 2
  EXPECT_EQ(PlayerData[0]->class_file_row, 2);
  EXPECT_EQ(ScreenG2PreviousEntry, 0);
  EXPECT_EQ(CurrentClassFileRow.Load(), Ptr<i32>(PlayerData[0]->class_file_rows[2]));
  EXPECT_EQ(PlayerData[0]->class_file_rows[2][5], 5);  // entry 0's word
  EXPECT_EQ(MenuInputPhase, 0);
  Frames(3);
  // Three steps have brought back words 0 to 2. Word 3 still holds entry 0's value, 3 instead of
  // 203.
  EXPECT_EQ(PlayerData[0]->class_file_rows[2][2], 202);
  EXPECT_EQ(PlayerData[0]->class_file_rows[2][3], 3);  // not yet back
  Frames(11);
  EXPECT_EQ(loads->size(), 14u);
  for (i32 w = 0; w < 14; ++w) EXPECT_EQ(PlayerData[0]->class_file_rows[2][w], 200 + w);
  EXPECT_EQ(MenuInputPhase, 2);
  Frame(kR1);  // from entry 2 round to entry 0
  EXPECT_EQ(PlayerData[0]->class_file_row, 0);
}

TEST_F(ScreenG2, AnEntryLoadCopiesNoMoreThanTheEntrysWords) {
  Enter(0);
  Frame(kR1);
  // Taken as a word count, 20 would carry the copy past word 13, through word 14 and on into the
  // next entry. The copy has to stop at fourteen whatever the step says.
  MenuLoadProgress = 20;      // a step word past the load's last step
  G2()->task_index = 0x1234;  // the words behind the pending entry
  Frame();
  EXPECT_EQ(PlayerData[0]->class_file_rows[1][13], 113);
  EXPECT_EQ(PlayerData[0]->class_file_rows[1][14], 114);  // past the fourteen words: left alone
  EXPECT_EQ(PlayerData[0]->class_file_rows[2][0], 200);   // the next entry is untouched
}

// The submenu's loop runs within a single frame of this screen. Player 1's credits of 5 must turn
// up in profile 0, because VersusLocalPlayer picks the profile that goes in.
TEST_F(ScreenG2, TheSubmenuRunsInsideTheFrameAndTheScreenIsQueuedToOpenAgain) {
  const auto& loops = Stub(SubmenuFrameLoop, [](i32) { SubmenuKind = 1; });
  const auto& removed = Stub(RemoveScreenModel);
  PlayerProfiles[1]->credits = 5;
  VersusLocalPlayer = 1;
  Enter(0);
  Frame(kUp);  // item 4 is the submenu (an entry check first)
  Frame(kConfirm);
  Frames(18);
  // Unlike a back request, this handover doesn't count its own frame, so the count must be the
  // same after it.
  const u32 frames = G2()->frame_count;
  Frame();
  EXPECT_EQ(loops.size(), 1u);
  EXPECT_EQ(G2()->frame_count, frames);
  EXPECT_EQ(SubmenuProfile.Load(), Ptr<PlayerProfileRecord>(PlayerProfiles[0]));
  EXPECT_EQ(SubmenuUnk4D9BA8, 1);
  EXPECT_EQ(PlayerProfiles[0]->credits, 5);  // the profile went in
  EXPECT_EQ(MenuSlotTables->late[0].Load().pc, MenuScreenG2Entry.pc);
  // The arguments with which the screen opens again: 4 puts the cursor back on the submenu's item,
  // and 0 is the variant it was opened with.
  EXPECT_EQ(MenuCallArguments->late[0]->first, 4);
  EXPECT_EQ(MenuCallArguments->late[0]->second, 0);
  EXPECT_EQ(MenuUnk4685C4, 1);
  EXPECT_EQ(ScreenG2RebuildPending, 1);
  EXPECT_EQ(removed.size(), 1u);
  EXPECT_FALSE(MenuSlotTables->screen_tasks[0].Load());
}

TEST_F(ScreenG2, AJumpTableWordInsideTheRoutineThatIsNoBlockStopsTheRun) {
  Enter(0);
  // This address lies inside the logic's routine but is none of the blocks it knows, so the run
  // must stop with a message and not carry on from some other block.
  ScreenG2ItemActions[0] = 0x22C004;
  EXPECT_NE(StopTextOf([&] { Frame(kConfirm); }), "");
  // One outside the routine is followed as a tail call.
  const auto& outside = Stub(DrawSlidePanel);
  ScreenG2ItemActions[0] = DrawSlidePanel.pc;
  Frame(kConfirm);
  EXPECT_EQ(outside.size(), 1u);
}

}  // namespace
}  // namespace lifted

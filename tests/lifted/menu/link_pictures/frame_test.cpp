// Screen K run frame by frame from its entry: the wait for its pictures, the widgets on their
// schedule, the rows' input by scripted pad presses, the lists of rows 3 and 4, and the hand-over
// to the next screen after the leave.
#include <algorithm>
#include <string>
#include <vector>

#include "lifted/library/format/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/link_check/records.h"
#include "lifted/menu/link_check/routines.h"
#include "lifted/menu/link_pictures/records.h"
#include "lifted/menu/link_pictures/routines.h"
#include "lifted/menu/link_settings/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/menu/modes/records.h"
#include "lifted/menu/part_rules/routines.h"
#include "lifted/menu/profile_editor/routines.h"
#include "lifted/menu/screen_widgets_test.h"
#include "lifted/menu/shared_dialogs/records.h"
#include "lifted/menu/shared_dialogs/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/network/comm/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/files/routines.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"
#include "support/game/menu_frames.h"

namespace lifted {
namespace {

// The direction bits fit in sixteen bits, so one constant serves both as a press in the repeat
// word and as a held button. kConfirm lies above them and can only be given as a press.
constexpr u64 kConfirm = 0x20000000;
constexpr u64 kUp = 0x10, kRight = 0x20, kDown = 0x40, kLeft = 0x80;

constexpr u32 kTitlePlate = 0x23DEF8, kPicturePanel = 0x23DF28, kPictures = 0x23DF44,
              kIndexModeBoxes = 0x23DF58, kChoiceBoxes = 0x23E018, kLeftPanel = 0x23E068,
              kTexts = 0x23E094, kNumbers = 0x23E0C0, kLabelOnly = 0x23E16C;
// The order decides when each group is made: place 0 falls in the first six frames and another
// place follows every three frames. Moving an entry therefore changes the widget lists that the
// schedule test expects.
constexpr u32 kItems[11] = {kTitlePlate,     kPicturePanel, kLabelOnly, kPictures,
                            kIndexModeBoxes, kChoiceBoxes,  kLeftPanel, kTexts,
                            kNumbers,        kLabelOnly,    kLabelOnly};

// Runs the screen's real entry, frame and finish routines over planted tables, while the widget
// stubs log what they are asked to make. The stubs capture this, so a test can change check, kinds
// or active_list between frames and the next call answers with the new value.
class ScreenKFrame : public ScreenWidgetsTest, public MenuFrames<ScreenKFrame> {
 public:
  ScreenKFrame() : MenuFrames({.passes = kMenuScreenPasses}) {
    // Record 13 stands at index 40, and the leave dialog's text is expected three entries on, at
    // index 43.
    MenuTexts3302[40]->record = 13;
    for (i32 k = 0; k < 11; ++k) ScreenKItemTable[k] = kItems[k];
    // area is declared near the end of the class but is already allocated here, because member
    // initialisers run before the constructor's body. The table needs it before
    // LayoutWorkAreaSlot15 runs below.
    MenuWorkAreaTable[15] = area;
    SharedScreenRecordPointer = PlayerData + 0;
    StubWidgets();
    Stub(CreateMenuSjisTextBox,
         [this](Ptr<MenuTextBoxParams> b) { Made("text", b->slot_request); });
    Stub(CreateMenuNumber, [this](Ptr<MenuNumberParams> b) { Made("number", b->slot_request); });
    Stub(CreateMenuList, [this](Ptr<MenuListParams> b) { Made("list", b->slot_request); });
    Stub(CloseMenuList, [this](i32 id) { return Made("close list", id); });
    Stub(DestroyMenuList, [this](i32 id) { Made("destroy list", id); });
    Stub(FindMenuList, [this](i32 id) { return id == active_list ? 1 : -1; });
    Stub(Table3302PanelA, [this](PartChoices, PartRecords, i32, u32, F32, F32) { return check; });
    Stub(CommFindInterface, [this](i32) { return kinds; });
    // The routines named here run for real: the screen's own, the task runners, the searches for
    // free slots and the table lookups. Other routines become recorded stubs, which is what lets a
    // test count them by name.
    StubAllBut(MenuScreenKEntry, MenuScreenKFrame, MenuScreenKFinish, MenuScreenKLeaveDialogDone,
               LayoutWorkAreaSlot15, RunMenuScreenTasks, RunMenuScreenPostTasks, FindFreeScreenTask,
               FindFreeDeferredCall, FindTable3300Record, FindTable3302Record, RoundUpMultiple);
    LayoutWorkAreaSlot15();
  }
  // A menu frame; held buttons are what the pad holds, and the repeat word fires on the presses
  // given.
  void Frame(u64 fired = 0, u16 held = 0) { MenuFrames::Frame(WithHeld(fired, held)); }
  // Brings the screen to the point where it takes input, with the logs empty. The task slots are
  // cleared first, so a screen left over from an earlier call in the same test does not run beside
  // the new one.
  void Enter(i32 row = 0) {
    for (i32 k = 0; k < kScreenTasks; ++k) {
      MenuSlotTables->screen_tasks[k] = nullptr;
      MenuSlotTables->screen_post_tasks[k] = nullptr;
    }
    MenuLeaveRequest = 0;
    MenuDialogOpen = 0;
    MenuScreenKEntry(row);
    DiscLoader->finished_entry = 0xC20;
    // The frames are numbered from 0, so 36 of them end with frame 35, the one that opens the
    // input.
    Frames(36);
    // A failed ASSERT returns from this helper only. The calling test goes on, with its logs not
    // cleared.
    ASSERT_EQ(MenuInputPhase, 2);
    made.clear();
    sounds.clear();
    ForgetStubCalls();
  }
  // Counts the calls since the last ForgetStubCalls. After Enter, that means calls made once the
  // input was open.
  i32 Count(const std::string& name) const {
    const std::vector<std::string> names = StubCallNames();
    return static_cast<i32>(std::count(names.begin(), names.end(), name));
  }
  Ptr<ScreenKWork> Work() const { return MenuScreenKWork; }

  Ptr<u8> area = NewBytes(0x100000).As<u8>();
  i32 check = 1;
  // A bit mask of the kinds that CommFindInterface reports; 0 and -1 both stand for nothing
  // usable.
  i32 kinds = 0;
  i32 active_list = 0;
};

TEST_F(ScreenKFrame, NothingHappensUntilThePicturesAreIn) {
  MenuScreenKEntry(0);
  DiscLoader->finished_entry = 0;
  // Drops the calls the entry made itself, so the empty log below speaks for the ten waiting
  // frames alone.
  ForgetStubCalls();
  Frames(10);
  EXPECT_TRUE(StubCallNames().empty());
  EXPECT_EQ(Work()->frames, 0u);
  EXPECT_EQ(Work()->load_state, 0);
  DiscLoader->finished_entry = 0xC20;
  Frame();
  EXPECT_EQ(Work()->load_state, 2);
  EXPECT_EQ(Work()->frames, 1u);
  EXPECT_EQ(Count("UploadMenuTextureB"), 1);
}

TEST_F(ScreenKFrame, AGroupOfWidgetsComesEveryThreeFramesAndTheInputOpensOnFrame35) {
  MenuScreenStates->screen_k_entries = 0;  // the visit after a reset probes the link's device
  kinds = 6;
  MenuScreenKEntry(0);
  DiscLoader->finished_entry = 0xC20;
  Frames(6);
  EXPECT_THAT(made, ElementsAre("window 15", "alt 4"));
  EXPECT_EQ(MenuUnk4685C4, 0x15);
  made.clear();
  Frames(12);  // frames 6 to 17: items 1 to 4
  EXPECT_THAT(made,
              ElementsAre("window 16", "bordered 29", "alt 66", "label 40", "window 17", "label 41",
                          "window 18", "selector 57", "label 42", "window 19", "window 30",
                          "window 31", "window 32", "label 47", "label 48", "label 49", "sprite 80",
                          "sprite 81", "cursor 415", "cursor 416", "label 43"));
  made.clear();
  Frames(12);  // items 5 to 8
  EXPECT_THAT(made, ElementsAre("window 20", "window 33", "window 34", "window 35", "label 50",
                                "label 51", "label 52", "label 44", "window 21", "window 26",
                                "label 53", "label 54", "label 45", "window 22", "window 27",
                                "text 70", "text 71", "label 46", "window 23", "window 28",
                                "label 55", "label 56", "number 75", "number 76"));
  EXPECT_EQ((PlayerProfiles + 2)->link_choice, 1);  // kinds 2 and 4: the lowest
  made.clear();
  // These are frames 30 to 34. The list checked after the next frame covers them too, since made
  // was cleared before them.
  Frames(5);
  EXPECT_EQ(MenuInputPhase, 0);
  Frame();
  EXPECT_THAT(made, ElementsAre("window 24", "window 25", "list 410"));
  EXPECT_EQ(MenuInputPhase, 2);
}

TEST_F(ScreenKFrame, TheLinkDeviceIsTheLowestKindTheLinkOffers) {
  // The lowest set bit decides: 6 is 2 + 4, so bit 1 wins and gives device 1. Bit 3 gives 4 rather
  // than 3. The 9 planted beforehand shows that 0 and -1 leave the earlier choice alone.
  for (const auto& [found, device] : {std::pair{1, 0}, std::pair{6, 1}, std::pair{4, 2},
                                      std::pair{8, 4}, std::pair{0, 9}, std::pair{-1, 9}}) {
    SCOPED_TRACE(found);
    MenuScreenStates->screen_k_entries = 1;
    (PlayerProfiles + 2)->link_choice = 9;
    ScreenKUnk4DA202 = 7;
    kinds = found;
    for (i32 k = 0; k < kScreenTasks; ++k) MenuSlotTables->screen_tasks[k] = nullptr;
    MenuScreenKEntry(0);
    // Set again after the entry so that the frames themselves run with the count at 1, the value
    // under which this test sees the device probed.
    MenuScreenStates->screen_k_entries = 1;
    DiscLoader->finished_entry = 0xC20;
    Frames(30);
    EXPECT_EQ((PlayerProfiles + 2)->link_choice, device);
    EXPECT_EQ(ScreenKUnk4DA202, 0);
  }
}

TEST_F(ScreenKFrame, Row0StartsWithTheSettingsOnceTheMachinePassesItsCheck) {
  Enter();
  check = -1;
  Frame(kConfirm);
  EXPECT_TRUE(sounds.empty());
  EXPECT_EQ(MenuInputPhase, 2);
  check = 1;
  const auto& seeds = Stub(RandomSeed);
  Stub(RandomNext, [] { return 47; });  // 47 = 2 x 21 + 5
  MenuFrameCounter = 321;
  struct Case {
    i32 mode, choice, picture;
    i32 timer;
    i16 mission;
    u16 stored;
  };
  // Choices 0, 1 and 2 give timers of 7200, 18000 and 0, while choice 3 leaves the planted 555.
  // The mission is 170 plus the stored picture. Mode 1 ignores the cursor's picture 3 and takes
  // the random one, 47 mod 21 = 5, hence mission 175.
  for (const Case c : {Case{1, 0, 3, 7200, 175, 5}, Case{0, 1, 3, 18000, 173, 3},
                       Case{2, 2, 20, 0, 190, 20}, Case{0, 3, 4, 555, 174, 4}}) {
    SCOPED_TRACE(c.mode * 10 + c.choice);
    Enter();
    Assemblies[0]->battle_timer = 555;
    // Word 0 of the cursor table is the row. Words 1, 2 and 3 hold the values that rows 3, 4 and 2
    // change.
    MenuCursorTable[1] = c.mode;
    MenuCursorTable[2] = c.choice;
    MenuCursorTable[3] = c.picture;
    Frame(kConfirm | kDown);
    EXPECT_THAT(sounds, ElementsAre(1002));
    EXPECT_EQ(MenuCursorTable[0], 0);  // the start was taken, the cursor does not move
    EXPECT_EQ(MenuInputPhase, 0);
    EXPECT_EQ(MenuLeaveRequest, 1);
    EXPECT_EQ(MenuUnk4685C4, 7);
    EXPECT_EQ(MenuLinkUnk468639, c.mode);
    EXPECT_EQ(MenuLinkBattleTime, c.choice);
    EXPECT_EQ(MenuLinkUnk468634, c.stored);
    EXPECT_EQ(Assemblies[0]->battle_timer, c.timer);
    EXPECT_EQ(Assemblies[0]->unk22, c.mission);
    EXPECT_EQ(Assemblies[0]->unk70, c.mode);
  }
  // One seeding over the four starts: only the case with mode 1 draws a random picture, and it
  // seeds from the frame counter.
  EXPECT_THAT(seeds, ElementsAre(FieldsAre(321u)));
}

TEST_F(ScreenKFrame, Rows1And5KeepTheSettingsAndRow6AsksWhetherToLeave) {
  for (const i32 row : {1, 5}) {
    Enter();
    MenuCursorTable[0] = row;
    MenuCursorTable[1] = 2;
    MenuCursorTable[3] = 9;
    // A marker: these rows store the mode and picture for the link but, unlike row 0, must not
    // write the match settings into the assembly.
    Assemblies[0]->unk22 = 99;
    Frame(kConfirm);
    EXPECT_EQ(MenuLeaveRequest, 1);
    EXPECT_EQ(MenuLinkUnk468639, 2);
    EXPECT_EQ(MenuLinkUnk468634, 9);
    EXPECT_EQ(Assemblies[0]->unk22, 99);
  }
  Enter();
  const auto& dialogs = Stub(OpenLongChoiceDialog, [](Ptr<LongChoiceDialogArgs> args) {
    EXPECT_EQ(HostFloat(args->text_x), 224.0f);
    EXPECT_EQ(args->style_word, 3);
    EXPECT_EQ(args->texts[0].Load().address, 0x474954u + 76 * 43);
    EXPECT_EQ(args->texts[1].Load().address, 0u);
    // Checked inside the stub, so the routine has to be in place before the dialog is opened, not
    // after.
    EXPECT_EQ(MenuDialogRoutine.Load().pc, MenuScreenKLeaveDialogDone.pc);
  });
  MenuCursorTable[0] = 6;
  Frame(kConfirm);
  EXPECT_EQ(dialogs.size(), 1u);
  EXPECT_THAT(sounds, ElementsAre(1017));
  EXPECT_EQ(MenuLeaveRequest, 0);
  // While the question is up nothing moves.
  MenuDialogOpen = 1;
  Frame(kUp);
  EXPECT_EQ(MenuCursorTable[0], 6);
}

TEST_F(ScreenKFrame, TheCursorTheSettingsAndThePictureStepRoundTheirValues) {
  Enter();
  // There are seven rows, 0 to 6, and both ends wrap. With up and down pressed together, up wins:
  // 3 goes to 2.
  for (const auto& [from, fired, to] : {std::tuple{0, kUp, 6}, std::tuple{6, kDown, 0},
                                        std::tuple{6, kUp, 5}, std::tuple{3, kUp | kDown, 2}}) {
    MenuCursorTable[0] = from;
    Frame(fired);
    EXPECT_EQ(MenuCursorTable[0], to) << from;
  }
  struct Case {
    i32 row, word, from;
    u64 fired;
    u16 held;
    i32 to;
  };
  // A step needs the repeat press and that direction held alone. Right with up also held leaves 1
  // as it is, and right held without a press leaves 0. The pictures wrap at 21 values, the other
  // two settings at 3.
  for (const Case c : {Case{2, 3, 20, kRight, kRight, 0}, Case{2, 3, 0, kLeft, kLeft, 20},
                       Case{3, 1, 2, kRight, kRight, 0}, Case{3, 1, 0, kLeft, kLeft, 2},
                       Case{4, 2, 2, kRight, kRight, 0}, Case{4, 2, 1, kRight, kRight | kUp, 1},
                       Case{3, 1, 0, 0, kRight, 0}}) {
    SCOPED_TRACE(testing::Message() << c.row << " " << c.from);
    Enter();
    MenuCursorTable[0] = c.row;
    // Mode 0 is needed for the picture cases, because the picture does not step in mode 1.
    MenuCursorTable[1] = c.row == 3 ? c.from : 0;
    MenuCursorTable[c.word] = c.from;
    Frame(c.fired, c.held);
    EXPECT_EQ(MenuCursorTable[c.word], c.to);
    if (c.row == 2) {
      EXPECT_EQ(Count("StepMenuSelector"), 1);
      EXPECT_EQ(Work()->picture.Load().address, ScreenKLPictures.Load().address + u32(c.to));
      EXPECT_EQ(Count("EnableMenuCursorInput"), 2);
    }
    if (c.row == 3) {
      // The case that makes no step expects the two calls as well, so the sprites are set from the
      // current mode and not only when it changes.
      EXPECT_EQ(Count(c.to == 0 ? "ShowMenuSprite" : "HideMenuSprite"), 2);
    }
  }
  // The picture stays while row 3 chooses it.
  Enter();
  MenuCursorTable[0] = 2;
  MenuCursorTable[1] = 1;
  MenuCursorTable[3] = 4;
  Frame(kRight, kRight);
  EXPECT_EQ(MenuCursorTable[3], 4);
  EXPECT_EQ(Count("StepMenuSelector"), 0);
}

TEST_F(ScreenKFrame, TheListsOfRows3And4FollowTheCursor) {
  Enter();
  MenuCursorTable[0] = 2;
  Frame(kDown);
  EXPECT_THAT(made, ElementsAre("list 411"));
  EXPECT_THAT(HostFloats(Work()->row3_list), ElementsAre(224.0f, 192.0f, 312.0f, 224.0f));
  EXPECT_EQ(Work()->row3_list->group, 1);
  made.clear();
  Frame(kDown);
  EXPECT_THAT(made, ElementsAre("close list 411", "list 412"));
  made.clear();
  // Makes FindMenuList report list 411 as still present. Coming back to row 3 must then destroy it
  // before making it again under the same number.
  active_list = 411;
  Frame(kUp);
  EXPECT_THAT(made, ElementsAre("destroy list 411", "list 411", "close list 412"));
}

TEST_F(ScreenKFrame, TwentyFramesAfterAStartTheScreenHandsOverByItsRow) {
  // Row 0: screen K2, through the deferred queue.
  Enter();
  MenuCursorTable[4] = 3;
  Frame(kConfirm);
  // The confirming frame counts as the first of the twenty, so 19 more reach the hand-over.
  Frames(19);
  EXPECT_EQ(Work()->finished, 1);
  EXPECT_EQ(MenuLeaveRequest, 0);
  EXPECT_EQ(MenuScreenStates->unk14, 0);
  EXPECT_EQ(MenuCursorTable[4], 0);
  EXPECT_EQ(MenuSlotTables->deferred[0].Load().pc, MenuScreenK2Entry.pc);
  EXPECT_EQ(MenuSlotTables->screen_tasks[0].Load().pc, 0u);  // the finish ran in that frame

  // Row 6 ends the menus with the link closed.
  Enter();
  MenuCursorTable[0] = 6;
  // Set by hand, because confirming row 6 only opens the question. With no confirming frame before
  // it, the full twenty frames follow.
  MenuLeaveRequest = 1;
  Frames(20);
  EXPECT_EQ(MenuInputLock, 1);
  EXPECT_EQ(MenuFrameReport, 3);
  EXPECT_EQ(MenuResult, 3);
  EXPECT_EQ(Count("CommClose"), 1);
}

TEST_F(ScreenKFrame, Row1QueuesScreenG2InTheLateQueueEvenWithADeferredIndexPastIt) {
  for (const i32 taken : {0, 7}) {
    SCOPED_TRACE(taken);
    Enter();
    for (i32 k = 0; k < 160; ++k) MenuSlotTables->deferred[k] = nullptr;
    // Any non-null routine marks a place as taken. With seven taken, the search for a free
    // deferred call gives index 7, beyond the five places of the late queue.
    for (i32 k = 0; k < taken; ++k) MenuSlotTables->deferred[k] = Fn<void(i32)>(0x100000);
    for (i32 k = 0; k < 5; ++k) MenuSlotTables->late[k] = nullptr;
    MenuCursorTable[0] = 1;
    MenuCursorTable[4] = 77;
    MenuCursorTable[5] = 88;
    Frame(kConfirm);
    Frames(19);
    EXPECT_EQ(MenuSlotTables->late[0].Load().pc, MenuScreenG2Entry.pc);
    EXPECT_EQ(MenuCallArguments->late[0]->second, 1);
    EXPECT_EQ(Count("LayoutWorkAreaSlot14"), 1);
    // The game put entry 7's arguments on the option words behind the late queue's.
    EXPECT_EQ(MenuCursorTable[4], 77);
    EXPECT_EQ(MenuCursorTable[5], 88);
  }
}

TEST_F(ScreenKFrame, Row5RunsScreenMInsideItsFrameAndComesBackToScreenK) {
  Enter();
  kinds = 3;
  MenuCursorTable[0] = 5;
  MenuCursorTable[1] = 1;
  MenuCursorTable[2] = 2;
  // Screen M overwrites the cursor words it shares with screen K. The values 5, 1 and 2 expected
  // afterwards show that screen K saves them before the loop and puts them back.
  const auto& loops = Stub(ScreenMFrameLoop, [](Ptr<PlayerProfileRecord>, u32) {
    for (i32 k = 0; k < 3; ++k) MenuCursorTable[k] = 0;  // screen M's own choices
  });
  Frame(kConfirm);
  // With the confirming frame this makes 19, so the single frame below is the twentieth and its
  // calls can be counted alone.
  Frames(18);
  const u32 frames = Work()->frames;
  ForgetStubCalls();
  Frame();
  EXPECT_THAT(loops, ElementsAre(FieldsAre(PlayerProfiles + 2, 3u)));
  EXPECT_THAT(std::vector<i32>({MenuCursorTable[0], MenuCursorTable[1], MenuCursorTable[2]}),
              ElementsAre(5, 1, 2));
  EXPECT_EQ(MenuSlotTables->deferred[0].Load().pc, MenuScreenKEntry.pc);
  EXPECT_EQ(MenuCallArguments->deferred[0], 5);
  EXPECT_EQ(Count("PadClearRepeat"), 4);
  EXPECT_EQ(ScreenKUnk4DA202, 1);
  EXPECT_EQ(MenuUnk4685C4, 7);
  EXPECT_EQ(Work()->frames, frames);  // this frame ends at once
}

}  // namespace
}  // namespace lifted

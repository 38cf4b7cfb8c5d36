// Screen K2 over a made-up text table, run frame by frame: its widgets, the two rows, the checks
// before the link's start-up, the actions that follow through the game's table, the link's set-up
// and the hand-overs.
#include <algorithm>
#include <string>
#include <vector>

#include "lifted/flow/boot/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/frame/versus.h"
#include "lifted/menu/link_check/routines.h"
#include "lifted/menu/link_pictures/records.h"
#include "lifted/menu/link_pictures/routines.h"
#include "lifted/menu/link_settings/records.h"
#include "lifted/menu/link_settings/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/menu/shared_dialogs/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/network/comm/routines.h"
#include "lifted/network/link/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"
#include "support/game/menu_frames.h"

namespace lifted {
namespace {

constexpr u64 kConfirm = 0x20000000, kCancel = 0x40000000, kUp = 0x10, kDown = 0x40;
// Actions 0 to 4 in the order of the game's five places.
constexpr u32 kActions[5] = {0x23F434, 0x23F444, 0x23F454, 0x23F474, 0x23F484};

// Drives the two-row screen with its real entry, frame and finish routines. The members interface,
// interfaces and handshake are read at each call, so a test can set the link's answers after the
// screen has been entered.
class ScreenK2 : public GameTest, public MenuFrames<ScreenK2> {
 public:
  ScreenK2() : MenuFrames({.passes = kMenuScreenPasses}) {
    // Label texts are found by an offset from record 28: index 100 here puts the second row's
    // label at 108. Record 12 at index 10 likewise puts the two descriptions at 11 and 12.
    MenuTexts3300[100]->record = 28;
    MenuTexts3302[10]->record = 12;
    for (i32 k = 0; k < 5; ++k) ScreenK2ActionTable[k] = kActions[k];
    MenuWorkAreaTable[15] = area;
    Stub(CreateMenuWindow,
         [this](Ptr<MenuWindowParams> b) { return Made("window", b->slot_request); });
    Stub(CreateMenuLabel, [this](Ptr<MenuLabelParams> b) {
      Made("label", b->slot_request);
      return Ptr<MenuLabelRecord>();
    });
    Stub(CreateMenuValueText, [this](Ptr<ValueTextParams> b) { Made("texts", b->slot_request); });
    Stub(CreateMenuList, [this](Ptr<MenuListParams> b) { Made("list", b->slot_request); });
    Stub(CommFindInterface, [this](i32) { return interface; });
    Stub(CommCountInterfaces, [this] { return interfaces; });
    Stub(VersusNetHandshake, [this](i32) { return handshake; });
    Stub(LinkGetNodeId, [] { return 1; });
    StubAllBut(MenuScreenK2Entry, MenuScreenK2Frame, MenuScreenK2Finish, LayoutWorkAreaSlot15,
               RunMenuScreenTasks, RunMenuScreenPostTasks, FindFreeScreenTask, FindFreeDeferredCall,
               FindTable3300Record, FindTable3302Record, RoundUpMultiple);
    LayoutWorkAreaSlot15();
    ForgetStubCalls();
  }
  i32 Made(const std::string& what, i32 id) {
    made.push_back(what + " " + std::to_string(id));
    return 0;
  }
  void Enter() {
    for (i32 k = 0; k < kScreenTasks; ++k) {
      MenuSlotTables->screen_tasks[k] = nullptr;
      MenuSlotTables->screen_post_tasks[k] = nullptr;
    }
    // The tests look for the next screen in deferred[0], so entries queued by an earlier round
    // have to go first.
    for (i32 k = 0; k < 160; ++k) MenuSlotTables->deferred[k] = nullptr;
    MenuLeaveRequest = 0;
    MenuDialogOpen = 0;
    MenuScreenK2Entry(0);
    // Frames 0 to 15; the last of them makes the list and opens the input.
    Frames(16);
    ASSERT_EQ(MenuInputPhase, 2);
    made.clear();
    ForgetStubCalls();
  }
  i32 Count(const std::string& name) const {
    const std::vector<std::string> names = StubCallNames();
    return static_cast<i32>(std::count(names.begin(), names.end(), name));
  }
  Ptr<ScreenK2Work> Work() const { return MenuScreenK2Work; }

  Ptr<u8> area = NewBytes(0x100000).As<u8>();
  i32 interface = 0, interfaces = 1, handshake = 0;
  std::vector<std::string> made;
};

TEST_F(ScreenK2, TheEntryLaysOutTwoRowsAndTheirDescriptions) {
  // Occupies slot 0, so the screen must take slot 1. Its frame and finish routines have to share
  // that index, which Work()->task records.
  MenuSlotTables->screen_tasks[0] = MenuSlotRoutine(MenuScreenK2Finish.pc);
  MenuScreenK2Entry(0);
  EXPECT_EQ(Work()->task, 1);
  EXPECT_EQ(MenuSlotTables->screen_tasks[1].Load().pc, MenuScreenK2Frame.pc);
  EXPECT_EQ(MenuSlotTables->screen_post_tasks[1].Load().pc, MenuScreenK2Finish.pc);
  EXPECT_EQ(Work()->pending_action, -1);
  EXPECT_THAT(HostFloats(Work()->windows + 2), ElementsAre(16.0f, 88.0f, 196.0f, 112.0f));
  EXPECT_EQ((Work()->windows + 2)->highlight_group, 10);
  // Word 4 of MenuCursorTable is this screen's row, apart from word 0, which screen K uses for its
  // own.
  EXPECT_EQ((Work()->windows + 2)->cursor_entry, 4);
  EXPECT_EQ((Work()->windows + 3)->style, 2);
  EXPECT_EQ(Work()->rows_list->group, 4);
  EXPECT_EQ((Work()->labels + 1)->text.Load().address, 0x46F154u + 44 * 108);
  EXPECT_EQ(Work()->description->text_list[0].Load().address, 0x474954u + 76 * 11);
  EXPECT_EQ(Work()->description->text_list[1].Load().address, 0x474954u + 76 * 12);
  EXPECT_THAT(StubCallNames(), ElementsAre("PadSetRepeat", "PadSetRepeat"));
}

TEST_F(ScreenK2, TheWidgetsComeOnFrames5To15AndTheRowsToggle) {
  MenuScreenK2Entry(0);
  Frames(15);
  EXPECT_THAT(made, ElementsAre("window 15", "window 16", "label 40", "window 17", "label 41",
                                "window 18", "texts 42"));
  EXPECT_EQ(MenuInputPhase, 0);
  Frame();
  EXPECT_EQ(made.back(), "list 410");
  EXPECT_EQ(MenuInputPhase, 2);
  MenuCursorTable[4] = 0;
  // With two rows, up from row 0 wraps to row 1.
  Frame(kUp);
  EXPECT_EQ(MenuCursorTable[4], 1);
  Frame(kDown);
  EXPECT_EQ(MenuCursorTable[4], 0);
  MenuDialogOpen = 1;
  Frame(kDown);
  EXPECT_EQ(MenuCursorTable[4], 0);
}

TEST_F(ScreenK2, AFailedCheckLeavesAnActionThatRunsOnceNoDialogIsUp) {
  struct Case {
    i32 interface, interfaces;
    u8 address_byte;
    i32 row;
    i32 dialog;  // opened at once, or by the action; 0 for the link's closing
  };
  const auto& dialogs = Stub(OpenScreenKDialog);
  // The cases fail one check each, in turn: no interface, two interfaces, an empty address. The
  // last has the same empty address but passes, because only row 0 needs one; its -2 marks the
  // start-up and is not a dialog number.
  for (const Case c :
       {Case{-1, 1, 1, 0, 11}, Case{0, 2, 1, 0, 9}, Case{0, 1, 0, 0, 10}, Case{0, 1, 0, 1, -2}}) {
    SCOPED_TRACE(c.dialog);
    Enter();
    interface = c.interface;
    interfaces = c.interfaces;
    (PlayerProfiles + 2)->link_settings[3] = 2;
    (PlayerProfiles + 2)->link_texts[2][0] = c.address_byte;
    MenuCursorTable[4] = c.row;
    // The recorded dialogs pile up over the cases, so each case looks only at those added after
    // this point.
    const size_t before = dialogs.size();
    Frame(kConfirm);
    if (c.dialog == 11) {
      EXPECT_THAT(std::vector(dialogs.begin() + i32(before), dialogs.end()),
                  ElementsAre(FieldsAre(11)));
      continue;
    }
    if (c.dialog == -2) {  // the start-up ran; its result 0 is action 0
      // The handshake stub answers 0, which becomes the pending action. It has not run yet at the
      // end of this frame.
      EXPECT_EQ(Count("VersusNetHandshake"), 1);
      EXPECT_EQ(VersusLocalPlayer, 1);
      EXPECT_EQ(VersusNodeNumber, 1);
      EXPECT_EQ(MenuInputPhase, 0);
      EXPECT_EQ(Work()->pending_action, 0);
      continue;
    }
    // The failed check only leaves a number behind: action 3 opens dialog 9 and action 4 opens
    // dialog 10, on a later frame with no dialog up.
    EXPECT_EQ(Work()->pending_action, c.dialog == 9 ? 3 : 4);
    // The action waits while a dialog is up, asking it to close.
    MenuDialogOpen = 1;
    Frame();
    EXPECT_EQ(Count("CloseChoiceDialogAt1FE168"), 1);
    EXPECT_EQ(dialogs.size(), before);
    MenuDialogOpen = 0;
    Frame();
    EXPECT_THAT(std::vector(dialogs.begin() + i32(before), dialogs.end()),
                ElementsAre(FieldsAre(c.dialog)));
    EXPECT_EQ(Work()->pending_action, -1);
  }
  // An action past the table runs nothing and is dropped.
  Enter();
  // The table has five places, 0 to 4, so 7 has no routine to run. It must still be reset to -1,
  // or it would stay pending.
  Work()->pending_action = 7;
  Frame();
  EXPECT_EQ(Work()->pending_action, -1);
}

TEST_F(ScreenK2, TheLinksSetUpTakesThePeersSettingsAndLeavesForwardOrBack) {
  // Result 0 goes forward to the confirm page and 3 goes back to screen K. The peer's settings are
  // taken over in both cases.
  for (const i32 result : {0, 3}) {
    SCOPED_TRACE(result);
    Enter();
    Assemblies[0]->battle_timer = 7200;
    Assemblies[0]->unk22 = 175;
    Assemblies[0]->unk70 = 1;
    // The first two checks show that the local settings were copied into ScreenMatchSettings
    // before the call. The writes after them play the peer's part, and the screen has to read them
    // back once the call returns.
    Stub(RunCommSessionSetup, [result](i32) {
      EXPECT_EQ(ScreenMatchSettings->battle_timer, 7200);
      EXPECT_EQ(ScreenMatchSettings->unk22, 175);
      ScreenMatchSettings->battle_timer = 18000;  // the peer's
      ScreenMatchSettings->unk22 = 180;
      ScreenMatchSettings->unk70 = 2;
      return result;
    });
    Work()->setup_request = 1;
    MenuDialogOpen = 1;
    Frame();
    EXPECT_EQ(Count("RunCommSessionSetup"), 0);  // not while a dialog is up
    MenuDialogOpen = 0;
    Frame();
    EXPECT_EQ(Work()->setup_request, 0);
    // The peer's values are turned back into menu choices: a timer of 18000 is choice 1, and 180 -
    // 170 gives picture 10.
    EXPECT_EQ(MenuLinkBattleTime, 1);
    EXPECT_EQ(MenuLinkUnk468634, 10);
    EXPECT_EQ(MenuLinkUnk468639, 2);
    EXPECT_EQ(MenuInputPhase, 0);
    // The frame that ran the set-up is the first of the twenty before the hand-over.
    Frames(19);
    EXPECT_EQ(Work()->finished, 1);
    EXPECT_EQ(MenuSlotTables->deferred[0].Load().pc,
              result == 0 ? BeginScreenKConfirmPage.pc : MenuScreenKEntry.pc);
    EXPECT_EQ(Count("LayoutWorkAreaSlot14"), result == 0 ? 1 : 0);
    EXPECT_EQ(MenuSlotTables->screen_tasks[0].Load().pc, 0u);  // the finish ran in that frame
  }
}

TEST_F(ScreenK2, CancelGoesBackToScreenKAfterTwentyFrames) {
  Enter();
  // Cancel is taken before the cursor: the up pressed with it would otherwise have moved row 0 to
  // row 1.
  Frame(kCancel | kUp);
  EXPECT_EQ(MenuLeaveRequest, 5);
  EXPECT_EQ(MenuCursorTable[4], 0);
  // Nineteen frames with the cancelling one, so the screen must still be unfinished here and hand
  // over on the next.
  Frames(18);
  EXPECT_EQ(Work()->finished, 0);
  Frame();
  EXPECT_EQ(MenuLeaveRequest, 0);
  EXPECT_EQ(MenuSlotTables->deferred[0].Load().pc, MenuScreenKEntry.pc);
  EXPECT_EQ(Count("PadClearRepeat"), 2);
}

}  // namespace
}  // namespace lifted

// Screen K's preset notices and its confirmation page over a made-up text table: each preset's
// lines and closing, the page's layout from the link's settings, its widgets on their schedule,
// the question, the time-out and both ways out.
#include <algorithm>
#include <string>
#include <vector>

#include "lifted/flow/boot/routines.h"
#include "lifted/library/stubs/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/frame/versus.h"
#include "lifted/menu/link_check/routines.h"
#include "lifted/menu/link_pictures/records.h"
#include "lifted/menu/link_pictures/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/menu/modes/records.h"
#include "lifted/menu/shared_dialogs/records.h"
#include "lifted/menu/shared_dialogs/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/network/link/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"
#include "support/game/menu_frames.h"

namespace lifted {
namespace {

// Pad bits passed to Frame(); they can be OR-ed to hold two buttons in the same frame.
constexpr u64 kConfirm = 0x20000000, kUp = 0x10, kDown = 0x40;
// Words the fixture writes into ScreenKDialogTable. A preset's index there is its number minus 2,
// so preset 5 reads entry 3, which is 0x23FC00.
constexpr u32 kPresets[7] = {0x23F8D8, 0x23F9EC, 0x23FB00, 0x23FC00, 0x23FD08, 0x23FE30, 0x23FF44};

// Expected addresses are computed from a base and a record size, 44 bytes here and 76 in the table
// below, so a text pointer can be compared without reading any string.
u32 Text3300(i32 n) { return 0x46F154u + 44 * u32(n); }
u32 Text3302(i32 n) { return 0x474954u + 76 * u32(n); }

// What one dialog opening asked for, copied out during the call so that later changes to the
// arguments or to MenuDialogRoutine cannot alter it. A text address of 0 means that line was left
// null.
struct Opened {
  std::vector<float> geometry;
  i32 style;
  u32 texts[3];
  u32 closing;
};

class LinkPicturesPages : public GameTest, public MenuFrames<LinkPicturesPages> {
 public:
  LinkPicturesPages() : MenuFrames({.passes = kMenuScreenPasses}) {
    // The records given a key here are the starting points the expected texts are offset from.
    // With key 25 at record 300, picture 170 shows text 300 and picture 175 shows text 305.
    MenuTexts3300[100]->record = 28;
    MenuTexts3300[200]->record = 4;
    MenuTexts3300[300]->record = 25;
    MenuTexts3302[20]->record = 14;
    MenuTexts3302[50]->record = 15;
    MenuTexts3302[80]->record = 12;
    // Presets 2 to 8 are the seven notices in order; 9 to 12 the first ones again.
    for (i32 k = 0; k < 11; ++k) ScreenKDialogTable[k] = kPresets[k % 7];
    // The work area must be in the table before LayoutWorkAreaSlot15 runs at the end of this
    // constructor. The area member is declared further down but is already initialised, since
    // member initialisers run before the constructor body.
    MenuWorkAreaTable[15] = area;
    Stub(OpenLongChoiceDialog, [this](Ptr<LongChoiceDialogArgs> args) {
      Opened o;
      o.geometry = HostFloats(args, 12);
      o.style = args->style_word;
      for (i32 k = 0; k < 3; ++k) o.texts[k] = args->texts[k].Load().address;
      // Read while the dialog is being opened, so the closing checks pass only if the routine is
      // stored before OpenLongChoiceDialog is called.
      o.closing = MenuDialogRoutine.Load().pc;
      opened.push_back(o);
    });
    Stub(CreateMenuWindow,
         [this](Ptr<MenuWindowParams> b) { return Made("window", b->slot_request); });
    Stub(CreateMenuLabel, [this](Ptr<MenuLabelParams> b) {
      Made("label", b->slot_request);
      return Ptr<MenuLabelRecord>();
    });
    // Reads the member at each call, so a test can change node after the fixture is built.
    Stub(LinkGetNodeIdCopy2B89D0, [this] { return node; });
    // The routines named here run for real and the rest are stubbed. A newly called helper whose
    // effect matters to a test has to be added to this list.
    StubAllBut(OpenScreenKDialog, RequestScreenKCommSetup, RequestScreenKExit,
               BeginScreenKConfirmPage, ScreenKConfirmPageUpdate, EndScreenKConfirmPage,
               ScreenKConfirmChoice, LayoutWorkAreaSlot15, RunMenuScreenTasks,
               RunMenuScreenPostTasks, FindFreeScreenTask, FindTable3300Record, FindTable3302Record,
               RoundUpMultiple);
    LayoutWorkAreaSlot15();
    // Drops the calls recorded during setup, so Count() starts from zero in each test.
    ForgetStubCalls();
  }
  i32 Made(const std::string& what, i32 id) {
    made.push_back(what + " " + std::to_string(id));
    return 0;
  }
  // Empties the task slots first, so the page's update task lands in slot 0, where the tests look
  // for it. The opened and made lists are kept, as is MenuInputPhase.
  void Begin() {
    for (i32 k = 0; k < kScreenTasks; ++k) MenuSlotTables->screen_tasks[k] = nullptr;
    MenuLeaveRequest = 0;
    MenuDialogOpen = 0;
    BeginScreenKConfirmPage(0);
  }
  // Counts recorded stub calls only; a routine left real by the constructor is not a stub to be
  // counted.
  i32 Count(const std::string& name) const {
    const std::vector<std::string> names = StubCallNames();
    return static_cast<i32>(std::count(names.begin(), names.end(), name));
  }
  Ptr<ScreenKConfirmRecord> Page() const { return ScreenKConfirmWork; }

  Ptr<u8> area = NewBytes(0x100000).As<u8>();
  // Index of this machine's profile: with 1, the confirmed copy lands in PlayerProfiles + 1.
  i32 node = 1;
  std::vector<Opened> opened;
  std::vector<std::string> made;
};

TEST_F(LinkPicturesPages, EachPresetShowsItsLinesAndRunsItsClosing) {
  struct Case {
    i32 preset;
    u32 lines[3];
    i32 style;
    u32 closing;
  };
  const Case cases[] = {
      {2, {Text3302(39), Text3302(40), Text3302(41)}, 1, EmptyFunctionAt240060.pc},
      {4, {Text3302(26), 0, 0}, 0, RequestScreenKCommSetup.pc},
      {5, {Text3302(29), Text3302(30), 0}, 1, EmptyFunctionAt240090.pc},
      {6, {Text3302(71), Text3302(59), Text3302(73)}, 0, RequestScreenKExit.pc},
      {8, {Text3302(38), 0, 0}, 1, EmptyFunctionAt240090.pc},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.preset);
    opened.clear();
    OpenScreenKDialog(c.preset);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_THAT(opened[0].texts, ElementsAre(c.lines[0], c.lines[1], c.lines[2]));
    EXPECT_EQ(opened[0].style, c.style);
    EXPECT_EQ(opened[0].closing, c.closing);
  }
  // These are the last case's numbers, as the list is cleared for each preset. The second
  // rectangle sits 8 inside the first on every side, and the two text positions are 28 apart.
  EXPECT_THAT(opened[0].geometry, ElementsAre(100.0f, 180.0f, 540.0f, 268.0f, 108.0f, 188.0f,
                                              532.0f, 260.0f, 116.0f, 192.0f, 116.0f, 220.0f));
  // Numbers outside 2 to 12 open nothing.
  opened.clear();
  // Less 2, these give indexes -1, 11 and -7, all outside the table's 0 to 10.
  for (const i32 preset : {1, 13, -5}) OpenScreenKDialog(preset);
  EXPECT_TRUE(opened.empty());
  // The two closings with an effect.
  RequestScreenKCommSetup();
  EXPECT_EQ(MenuScreenK2Work.Load()->setup_request, 1);
  // Starts from a non-zero phase so that the reset to 0 can be seen.
  MenuInputPhase = 2;
  RequestScreenKExit();
  EXPECT_EQ(MenuLeaveRequest, 5);
  EXPECT_EQ(MenuInputPhase, 0);
}

TEST_F(LinkPicturesPages, APresetWordOutsideTheRoutineGoesOnThereWithTheWordInA0) {
  constexpr u32 kElsewhere = 0x100400;
  ScreenKDialogTable[3] = kElsewhere;
  // The stub sits at the bare address and takes one integer, which lets the test see that the
  // table word itself is handed over as the argument.
  const auto& elsewhere = Stub(Fn<void(i32)>(kElsewhere));
  OpenScreenKDialog(5);
  EXPECT_THAT(elsewhere, ElementsAre(FieldsAre(static_cast<i32>(kElsewhere))));
  EXPECT_TRUE(opened.empty());
}

TEST_F(LinkPicturesPages, ThePageShowsTheLinksSettingsBesideTheirCaptions) {
  struct Case {
    i16 picture;
    u8 mode;
    i32 timer;
    u32 picture_text, mode_text, time_text;
  };
  // Modes count from text 206, so mode 1 gives 207, and 0x80 read as -128 gives 78. The times are
  // matched by value: 7200, 18000 and 0 give texts 209, 210 and 211.
  for (const Case c : {Case{175, 1, 7200, Text3300(305), Text3300(207), Text3300(209)},
                       Case{170, 0, 18000, Text3300(300), Text3300(206), Text3300(210)},
                       Case{190, 2, 0, Text3300(320), Text3300(208), Text3300(211)},
                       // A picture outside the table or a time not of the three shows the key's
                       // first record; a mode is a signed byte.
                       Case{-30000, 0x80, 555, Text3300(300), Text3300(78), Text3300(200)}}) {
    SCOPED_TRACE(c.timer);
    ScreenMatchSettings->unk22 = c.picture;
    ScreenMatchSettings->unk70 = c.mode;
    ScreenMatchSettings->battle_timer = c.timer;
    // The settings have to be in place before this call, because the labels are checked straight
    // after it with no frame run.
    Begin();
    EXPECT_EQ((Page()->labels + 3)->text.Load().address, c.picture_text);
    EXPECT_EQ((Page()->labels + 4)->text.Load().address, c.mode_text);
    EXPECT_EQ((Page()->labels + 5)->text.Load().address, c.time_text);
  }
  EXPECT_EQ(MenuSlotTables->screen_tasks[0].Load().pc, ScreenKConfirmPageUpdate.pc);
  EXPECT_EQ((Page()->labels + 2)->text.Load().address, Text3300(104));
  EXPECT_THAT(HostFloats(Page()->windows + 5), ElementsAre(228.0f, 52.0f, 476.0f, 76.0f));
  EXPECT_THAT(HostFloats(Page()->windows + 7), ElementsAre(228.0f, 124.0f, 318.0f, 148.0f));
  EXPECT_EQ((Page()->windows + 7)->highlight_group, 25);
  EXPECT_EQ((Page()->windows + 4)->slot_request, 19);
}

TEST_F(LinkPicturesPages, TheWidgetsComeOnTheirFramesAndTheQuestionDecidesTheWayOut) {
  Begin();
  Frames(18);
  EXPECT_THAT(made, ElementsAre("window 15", "window 16", "window 20", "label 40", "label 43",
                                "window 17", "window 21", "label 41", "label 44", "window 18",
                                "window 22", "label 42", "label 45", "window 19"));
  // By frame 36 the page has reached input phase 2, and only then are the pad presses below tried.
  Frames(18);
  EXPECT_EQ(MenuInputPhase, 2);
  // Up from 2 gives 1, and down from 1 comes back to 0 rather than moving on to 2.
  MenuCursorTable[3] = 2;
  Frame(kUp);
  EXPECT_EQ(MenuCursorTable[3], 1);
  Frame(kDown);
  EXPECT_EQ(MenuCursorTable[3], 0);
  // Confirm wins over a direction held in the same frame: the question opens and the cursor stays
  // at 0.
  Frame(kConfirm | kUp);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(MenuCursorTable[3], 0);
  EXPECT_EQ(opened[0].texts[0], Text3302(80));
  EXPECT_EQ(opened[0].texts[1], Text3302(92));
  EXPECT_EQ(opened[0].style, 2);
  EXPECT_EQ(MenuDialogRoutine.Load().pc, ScreenKConfirmChoice.pc);

  // The first answer plays: this machine's profile takes the edited copy, twenty frames on.
  for (i32 i = 0; i < 0x320; ++i) (PlayerProfiles + 2).As<u8>()[i] = u8(i);
  DialogChoiceResult = 0;
  // Called by hand because the stubbed dialog never runs its closing routine. The answer must be
  // in DialogChoiceResult beforehand.
  ScreenKConfirmChoice();
  EXPECT_EQ(MenuLeaveRequest, 1);
  EXPECT_EQ(MenuLinkCheckPending, 0);
  // Nineteen frames leave the page unfinished and the twentieth ends it, which pins the delay
  // exactly.
  Frames(19);
  EXPECT_EQ(Page()->finished, 0);
  Frame();
  // Offset 0x123 lies beyond the first 256 bytes, where the pattern has wrapped to 0x23, so a copy
  // cut short at 256 would fail here.
  EXPECT_EQ((PlayerProfiles + 1).As<u8>()[0x123], u8(0x23));
  EXPECT_EQ(MenuResult, 10);
  EXPECT_EQ(MenuInputLock, 1);
  EXPECT_EQ(MenuSlotTables->screen_tasks[0].Load().pc, 0u);
  EXPECT_EQ(Count("PadClearRepeat"), 2);
}

TEST_F(LinkPicturesPages, TheSecondAnswerGoesBackAndANodePastTheProfilesCopiesNothing) {
  Begin();
  DialogChoiceResult = 1;
  // Answered before any frame has run: leaving still takes twenty frames, without waiting for the
  // widgets to appear.
  ScreenKConfirmChoice();
  EXPECT_EQ(MenuLeaveRequest, 5);
  EXPECT_EQ(MenuLinkCheckPending, 1);
  Frames(20);
  EXPECT_EQ(MenuResult, 13);
  EXPECT_EQ(Page()->finished, 1);
  // A node from the link outside the four profiles: the game copied over what follows them.
  node = 6;
  const Ptr<u8> past = (PlayerProfiles + 4).As<u8>();
  past[0] = 0x5A;
  (PlayerProfiles + 2).As<u8>()[0] = 0x11;
  Begin();
  DialogChoiceResult = 0;
  ScreenKConfirmChoice();
  Frames(20);
  // The way out is the same as with a node inside the profiles.
  EXPECT_EQ(MenuResult, 10);
  EXPECT_EQ(past[0], 0x5A);
  // Any other answer changes nothing.
  MenuLeaveRequest = 0;
  DialogChoiceResult = 2;
  ScreenKConfirmChoice();
  EXPECT_EQ(MenuLeaveRequest, 0);
}

TEST_F(LinkPicturesPages, AfterFiveMinutesTheQuestionGoesAndTheTimeOutNoticeComes) {
  Begin();
  Frames(36);
  // One short of 18000, which is five minutes at 60 frames a second, so the next frame reaches the
  // limit.
  Page()->idle_frames = 17999;
  // The routine and the open flag are set by hand to stand for the question being on screen, since
  // the stubbed opener sets neither.
  MenuDialogRoutine = Fn<void()>(ScreenKConfirmChoice.pc);
  MenuDialogOpen = 1;
  Frame();
  EXPECT_EQ(Page()->timed_out, 1);
  EXPECT_EQ(Count("CloseChoiceDialogAt1FE168"), 1);
  // With the routine cleared, closing the question cannot run ScreenKConfirmChoice and be taken as
  // an answer.
  EXPECT_EQ(MenuDialogRoutine.Load().pc, 0u);
  EXPECT_TRUE(opened.empty());
  Frame(kConfirm);  // no input while it waits
  EXPECT_TRUE(opened.empty());
  // The stubbed close leaves this flag set, so the test clears it; the notice opens on the
  // following frame.
  MenuDialogOpen = 0;
  Frame();
  // Preset 12 is entry 10, and 10 % 7 = 3 selects the same word as preset 5, hence text 29.
  ASSERT_EQ(opened.size(), 1u);  // preset 12, the fourth notice in these tables
  EXPECT_EQ(opened[0].texts[0], Text3302(29));
  EXPECT_EQ(Page()->timed_out, 0);
  // The waiting flag is dropped once the notice opens, while this mark stays set.
  EXPECT_EQ(Page()->timeout_mark, 1);
}

}  // namespace
}  // namespace lifted

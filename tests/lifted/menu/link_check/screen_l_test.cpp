// Screen L entered over a made-up text table and game tables, run frame by frame against a
// scripted other console: the link check, the staged build, the messages both ways with the link
// watched, the rows' input, the values and their lists, the dialogs with their answers, the end
// steps and the exit.
#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "lifted/flow/boot/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/library/stubs/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/link_check/records.h"
#include "lifted/menu/link_check/routines.h"
#include "lifted/menu/link_pictures/records.h"
#include "lifted/menu/link_settings/records.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/menu/modes/records.h"
#include "lifted/menu/modes/routines.h"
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

// Runs screen L's entry, update and exit frame by frame, with the widgets, sounds, network and
// dialog opening replaced by stubs that record what they are asked. The entry checks the link,
// registers the two tasks and fills the work record; updates then build the widgets in stages,
// exchange eight-byte messages and take input. Incoming messages are queued in peer and outgoing
// ones gathered in sent. An answer or an end step sets ending, after which the leave runs and the
// exit removes the tasks. Tests of the finished screen start with Enter, while those of the build
// call the entry themselves.
constexpr u64 kConfirm = 0x20000000;
constexpr u64 kUp = 0x10, kRight = 0x20, kDown = 0x40, kLeft = 0x80;

// The made-up tables: record 100 of table 3300 starts key 28, 200 key 4, 300 key 25; in table
// 3302 record 10 starts key 12, 20 key 15, 60 key 16, 80 key 17, 100 key 18.
constexpr i32 kNames = 100, kChoices = 200, kPictureNames = 300;
constexpr i32 kRowTexts = 10, kLines = 20, kChosen17 = 80;

// Address of the text of record n, with records 44 bytes apart: record 100 lies 4400 bytes past
// the first.
u32 Text3300(i32 n) { return 0x46F154u + 44 * u32(n); }
// The same for table 3302, whose records are 76 bytes apart.
u32 Text3302(i32 n) { return 0x474954u + 76 * u32(n); }

constexpr u32 kTitleStrip = 0x24213C, kPanel = 0x242160, kPictures = 0x242180,
              kRow6Choices = 0x242194, kRow7Choices = 0x242254, kRow8Choices = 0x2422A4,
              kRowTextsItem = 0x2422DC, kLabelOnly = 0x2422E8;
// Item k of the staged build goes to the case named by word k. Items 2, 3, 4 and 9 share the case
// that makes a row without further widgets.
constexpr u32 kItems[11] = {kTitleStrip,  kPanel,     kLabelOnly,   kLabelOnly,
                            kLabelOnly,   kPictures,  kRow6Choices, kRow7Choices,
                            kRow8Choices, kLabelOnly, kRowTextsItem};
constexpr u32 kRows[9] = {0x242410, 0x242420, 0x24242C, 0x242438, 0x24247C,
                          0x24248C, 0x2424A8, 0x2424C4, 0x2424E0};
// Kind k opens the k-th dialog; kind 19 the one before the last again.
constexpr u32 kDialogs[20] = {0x242D98, 0x242EB0, 0x242FB0, 0x2430C4, 0x2431C4, 0x2432D0, 0x2433D0,
                              0x2434E4, 0x2435E4, 0x2436DC, 0x2437E4, 0x2438EC, 0x243A08, 0x243B1C,
                              0x243C30, 0x243D38, 0x243E40, 0x243F48, 0x244060, 0x243F48};

// What a dialog was given at the moment it opened. The reply routine and the open flag are
// globals, so they are copied here to show which of them was set before the opening call and which
// after.
struct Opened {
  std::vector<float> geometry;  // outer, inner, title, text
  i32 style;
  u32 texts[3];
  u32 reply;
  u8 open_during;
};

// The stubs read check, active_list and peer through the fixture when they are called, so a test
// can change the other side's behaviour between frames.
class LinkCheck : public ScreenWidgetsTest, public MenuFrames<LinkCheck> {
 public:
  LinkCheck() : MenuFrames({.passes = kMenuScreenPasses}) {
    MenuTexts3300[kNames]->record = 28;
    MenuTexts3300[kChoices]->record = 4;
    MenuTexts3300[kPictureNames]->record = 25;
    MenuTexts3302[kRowTexts]->record = 12;
    MenuTexts3302[kLines]->record = 15;
    MenuTexts3302[60]->record = 16;
    MenuTexts3302[kChosen17]->record = 17;
    MenuTexts3302[100]->record = 18;
    for (i32 k = 0; k < 11; ++k) ScreenLItemTable[k] = kItems[k];
    for (i32 r = 0; r < 9; ++r) ScreenLRowTable[r] = kRows[r];
    for (i32 k = 0; k < 20; ++k) ScreenLDialogTable[k] = kDialogs[k];
    PlantFloats(ScreenLChoiceLabelY, {285.0, 321.0, 357.0});
    // The work area must be in its table before the layout call at the end of the constructor,
    // which divides it up and sets the screen's work pointer.
    MenuWorkAreaTable[15] = area;
    Stub(InitSelectorWork, [](Ptr<void>) { return 176; });
    Stub(InitValueTextWork, [](Ptr<void>) { return 320; });
    Stub(RunCommSessionCheck, [this](i32, i32) { return check; });
    StubWidgets();
    Stub(CreateMenuValueText, [this](Ptr<ValueTextParams> b) { Made("texts", b->slot_request); });
    Stub(CreateMenuList, [this](Ptr<MenuListParams> b) { Made("list", b->slot_request); });
    Stub(CloseMenuList, [this](i32 id) { return Made("close list", id); });
    Stub(DestroyMenuList, [this](i32 id) { Made("destroy list", id); });
    // Reports just the list named by active_list as existing; a test sets it to make a closing
    // list look still alive.
    Stub(FindMenuList, [this](i32 id) { return id == active_list ? 1 : -1; });
    // An empty queue answers 0, a frame without a message. Otherwise both words are written even
    // if the result says that fewer bytes came, so the screen has to judge by the result.
    Stub(NetReceiveBytes, [this](Ptr<void> to, i32 bytes) {
      EXPECT_EQ(bytes, 8);
      if (peer.empty()) return 0;
      const Incoming in = peer.front();
      peer.pop_front();
      to.As<i32>()[0] = in.code;
      to.As<i32>()[1] = in.argument;
      return in.result;
    });
    Stub(NetSendBytes, [this](Ptr<void> data, i32 bytes) {
      EXPECT_EQ(bytes, 8);
      sent.emplace_back(data.As<i32>()[0], data.As<i32>()[1]);
      return 8;
    });
    // Copies the arguments at once, together with the globals as they stand during the call.
    Stub(OpenLongChoiceDialog, [this](Ptr<LongChoiceDialogArgs> args) {
      Opened o;
      o.geometry = HostFloats(args, 12);
      o.style = args->style_word;
      for (i32 k = 0; k < 3; ++k) o.texts[k] = args->texts[k].Load().address;
      o.reply = MenuDialogRoutine.Load().pc;
      o.open_during = MenuDialogOpen;
      opened.push_back(o);
    });
    // The routines named here run as they are, and the others are replaced. A routine whose real
    // effect a test relies on has to be in this list.
    StubAllBut(MenuScreenLEntry, MenuScreenLUpdate, MenuScreenLExit, OpenScreenLMessageDialog,
               EndScreenLApplySettings11, EndScreenLApplySettings12, EndScreenLCode13,
               EndScreenLCloseLink, ConfirmScreenLChoice1, ConfirmScreenLChoice2,
               ConfirmScreenLChoice3, ConfirmScreenLChoice4, ConfirmScreenLLeave11,
               ConfirmScreenLLeave12, ConfirmScreenLLeave13, ConfirmScreenLLeaveLink,
               ConfirmScreenLDone, LayoutWorkAreaSlot15, LayoutWorkAreaSlot15B, RunMenuScreenTasks,
               RunMenuScreenPostTasks, FindFreeScreenTask, FindTable3300Record, FindTable3302Record,
               RoundUpMultiple);
    // Sets the work pointer that Work reads, so tests can write to the record even before the
    // entry.
    LayoutWorkAreaSlot15B();
  }

  // A menu frame; held buttons are what the pad holds, and the repeat word fires on the presses
  // given.
  void Frame(u64 fired = 0, u16 held = 0) { MenuFrames::Frame(WithHeld(fired, held)); }
  // Enters the screen afresh and runs it until its input is open.
  void Enter() {
    // Empties both task tables, so that a test can enter again in a loop and find task 0 free each
    // time.
    for (i32 k = 0; k < kScreenTasks; ++k) {
      MenuSlotTables->screen_tasks[k] = nullptr;
      MenuSlotTables->screen_post_tasks[k] = nullptr;
    }
    MenuLeaveRequest = 0;
    MenuDialogOpen = 0;
    peer.clear();
    ASSERT_EQ(MenuScreenLEntry(), -1);
    // The last of the 11 items is made in frame 35, counted from 0, so 36 frames finish the build
    // and open the input.
    Frames(36);
    ASSERT_EQ(MenuInputPhase, 2);
    // Drops what the build itself recorded, so that a test sees only what its own frames cause.
    made.clear();
    sounds.clear();
    sent.clear();
    opened.clear();
    ForgetStubCalls();
  }
  i32 Count(const std::string& name) const {
    const std::vector<std::string> names = StubCallNames();
    return static_cast<i32>(std::count(names.begin(), names.end(), name));
  }
  // Reads the pointer afresh on each call, as a layout may have moved the record.
  Ptr<ScreenLWork> Work() const { return ScreenLWorkPointer; }

  // The result is the byte count the receive answers with: 8 for a whole message, fewer for a
  // short one, 0 for silence and a negative value for a broken link.
  struct Incoming {
    i32 code, argument, result = 8;
  };
  Ptr<u8> area = NewBytes(0x100000).As<u8>();
  // The answer of the link check; 0 lets the entry go on.
  i32 check = 0;
  i32 active_list = 0;
  std::deque<Incoming> peer;
  std::vector<std::pair<i32, i32>> sent;
  std::vector<Opened> opened;
};

// ---- Entry and layouts

TEST_F(LinkCheck, AFailedLinkCheckOrAFullTaskTableEndsTheMenuWithNothingOfTheScreenSetUp) {
  // The first pass fails the link check with free tasks, and the second passes the check but finds
  // the task table full. Both must end alike.
  for (const bool full : {false, true}) {
    SCOPED_TRACE(full);
    ForgetStubCalls();
    check = full ? 0 : 1;
    for (i32 k = 0; k < kScreenTasks; ++k) {
      MenuSlotTables->screen_tasks[k] = full ? MenuSlotRoutine(MenuScreenLExit.pc) : nullptr;
    }
    // Fills the record with a mark, so that a single byte written by the abandoned entry would
    // show.
    for (i32 i = 0; i < 4096; ++i) Work().As<u8>()[i] = 0xAB;
    MenuInputLock = 0;
    EXPECT_EQ(MenuScreenLEntry(), 1);
    EXPECT_EQ(MenuInputLock, 1);
    EXPECT_EQ(Count("MenuFrame"), 240);
    const std::vector<std::string> names = StubCallNames();
    EXPECT_EQ(names.front(), "CreateBackdropVignette");
    // The check comes after the backdrop and 120 further calls, so it is not made at once on
    // entering.
    EXPECT_EQ(names[121], "RunCommSessionCheck");
    EXPECT_EQ(names.back(), "CloseMessageWindow");
    i32 changed = 0;
    for (i32 i = 0; i < 4096; ++i) changed += Work().As<u8>()[i] != 0xAB;
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(MenuSlotTables->screen_post_tasks[0].Load().pc, 0u);
  }
}

TEST_F(LinkCheck, ThePassedEntryRegistersItsTasksAndLaysOutEveryWidget) {
  // This byte is taken as signed: 0xFF becomes -1 in cursor word 1. Words 2 and 3 get the battle
  // time and the picture number.
  MenuLinkUnk468639 = 0xFF;
  MenuLinkBattleTime = 2;
  MenuLinkUnk468634 = 5;
  // All bits of the lowest byte are set and the fifth byte is 0x78, to show that creation replaces
  // the first and clears the second while the upper three bytes stay.
  Work()->arrows[0]->blend = 0x1234567800000000u | 0xFF;
  MenuInputPhase = 2;
  EXPECT_EQ(MenuScreenLEntry(), -1);
  EXPECT_EQ(MenuInputPhase, 0);
  EXPECT_EQ(MenuSlotTables->screen_tasks[0].Load().pc, MenuScreenLUpdate.pc);
  EXPECT_EQ(MenuSlotTables->screen_post_tasks[0].Load().pc, MenuScreenLExit.pc);
  const Ptr<ScreenLWork> work = Work();
  // Task 0 was free, and the exit later uses this number to clear both tables.
  EXPECT_EQ(work->task, 0);
  EXPECT_THAT((std::vector<i32>{MenuCursorTable[1], MenuCursorTable[2], MenuCursorTable[3],
                                MenuCursorTable[4]}),
              ElementsAre(-1, 2, 5, 0));
  // The rows' boxes, 36 apart but 48 before the fifth, their highlights falling by 5.
  const float tops[9] = {52, 88, 124, 160, 208, 244, 280, 316, 352};
  for (i32 k = 0; k < 9; ++k) {
    const Ptr<MenuWindowParams> row = work->windows + (1 + k);
    EXPECT_THAT(HostFloats(row), ElementsAre(16.0f, tops[k], 196.0f, tops[k] + 24)) << k;
    EXPECT_EQ(row->highlight_group, 65 - 5 * k) << k;
    EXPECT_EQ(row->slot_request, 16 + k) << k;
    EXPECT_EQ(row->item_word, k) << k;
    EXPECT_EQ(HostFloat((work->labels + k)->y), tops[k] + 5) << k;
    EXPECT_EQ((work->labels + k)->text.Load().address, Text3300(kNames + 9 + k)) << k;
  }
  EXPECT_THAT(HostFloats(work->windows + 11, 14),
              ElementsAre(228.0f, 136.0f, 476.0f, 268.0f, 16.0f, 16.0f, 5.0f, 50.0f, 2.0f, 99.0f,
                          119.0f, 128.0f, 1.0f, -1.0f));
  for (i32 k = 0; k < 3; ++k) {
    EXPECT_EQ((work->windows + (12 + k))->highlight_group, 65 - 5 * k);
    EXPECT_EQ((work->windows + (15 + k))->cursor_entry, 2);
    // Three choices side by side, 84 apart: 228, 312 and 396.
    EXPECT_EQ(HostFloat((work->windows + (15 + k))->left), 228.0f + 84.0f * float(k));
    EXPECT_EQ((work->labels + (9 + k))->text.Load().address, Text3300(kChoices + 6 + k));
    EXPECT_EQ((work->labels + (12 + k))->text.Load().address, Text3300(kChoices + 9 + k));
  }
  EXPECT_THAT(HostFloats(work->windows + 19), ElementsAre(312.0f, 352.0f, 392.0f, 376.0f));
  EXPECT_EQ((work->windows + 19)->highlight_group, 60);
  EXPECT_EQ((work->windows + 19)->cursor_entry, 4);
  EXPECT_EQ((work->labels + 16)->text.Load().address, Text3300(kNames + 19));
  EXPECT_EQ(HostFloat((work->labels + 16)->y), 357.0f);
  // The pictures' names begin with the current one's and wrap after the 21st.
  EXPECT_EQ(work->pictures->texts[0].Load().address, Text3300(kPictureNames + 5));
  // Name 15 is picture 5 + 15 = 20, the last of the 21, so name 16 goes back to picture 0.
  EXPECT_EQ(work->pictures->texts[15].Load().address, Text3300(kPictureNames + 20));
  EXPECT_EQ(work->pictures->texts[16].Load().address, Text3300(kPictureNames + 0));
  EXPECT_EQ(work->row_texts->text_list[8].Load().address, Text3302(kRowTexts + 3 + 8));
  EXPECT_EQ(work->arrows[0]->blend, 0x1234560000000044u);  // the FIX byte cleared too
  EXPECT_EQ(work->cursors[0]->cursor_kind, 3);
  EXPECT_EQ(work->cursors[1]->cursor_kind, 2);
  EXPECT_EQ(work->rows_list->first_gap_index, 4);
  const std::vector<std::string> names = StubCallNames();
  EXPECT_THAT(
      std::vector<std::string>(names.end() - 9, names.end()),
      ElementsAre("PadSetRepeat", "PadSetRepeat", "PadSetRepeat", "PadSetRepeat", "QueueMenuModel",
                  "LoadDiscFile", "PackEntryAddress", "UploadMenuTextureB", "PlayBgmTrack"));
  // Picture 5 shows up as the pack's address plus 5, so the address tells which entry was looked
  // up.
  EXPECT_EQ(work->picture_image.Load().address, ScreenKLPictures.Load().address + 5);
  for (const Ptr<LinkMessage> m :
       {Ptr<LinkMessage>(work->outgoing), Ptr<LinkMessage>(work->pending),
        Ptr<LinkMessage>(work->shown)}) {
    // A code of -1 marks a message record as empty; a 0 would be a real message.
    EXPECT_EQ(m->code, -1);
    EXPECT_EQ(m->argument, -1);
  }
}

TEST_F(LinkCheck, ThePictureNamesStartAtTheFirstForAnIndexOutsideThePictures) {
  // 21 is the first number past the pictures and 0xFFFF the largest the field holds; 0 is the
  // ordinary start they must match.
  for (const u16 picture : {u16{0}, u16{21}, u16{0xFFFF}}) {
    // Frees the task registered by the previous pass.
    MenuSlotTables->screen_tasks[0] = nullptr;
    MenuLinkUnk468634 = picture;
    MenuScreenLEntry();
    for (i32 m = 0; m < 21; ++m) {
      EXPECT_EQ(Work()->pictures->texts[m].Load().address, Text3300(kPictureNames + m)) << picture;
    }
  }
}

TEST_F(LinkCheck, TheLayoutsOfSlot15PlaceScreenKsOrScreenLsRecordsAndTheSharedBuffer) {
  const auto& texts = Stub(InitValueTextWork, [](Ptr<void>) { return 320; });
  // A 128-byte boundary inside the area. The extra 128 keeps it within the area wherever that
  // begins.
  const u32 s = (area.address + 127) / 128 * 128 + 128;
  // Sixteen bytes past a boundary, so the layout has to round up to s + 128. The second layout
  // gets s itself, which must stay as it is.
  MenuWorkAreaTable[15] = Ptr<u8>(s + 16);
  LayoutWorkAreaSlot15B();
  EXPECT_EQ(ScreenLWorkPointer.Load().address, s + 128);
  // The pictures follow screen L's 4272 bytes. After screen K's three records they start at 6288
  // instead, so the shared pointer is right only for the layout run last.
  EXPECT_EQ(ScreenKLPictures.Load().address, s + 128 + 4272);
  MenuWorkAreaTable[15] = Ptr<u8>(s);
  LayoutWorkAreaSlot15();
  EXPECT_EQ(MenuScreenKWork.Load().address, s);
  EXPECT_EQ(MenuScreenK2Work.Load().address, s + 4048);
  EXPECT_EQ(ScreenKConfirmWork.Load().address, s + 4896);
  EXPECT_EQ(ScreenKLPictures.Load().address, s + 6288);
  // The value texts' work lies 0xB4000 bytes after the pictures in both layouts.
  EXPECT_THAT(texts, ElementsAre(FieldsAre(Ptr<void>(s + 128 + 4272 + 0xB4000)),
                                 FieldsAre(Ptr<void>(s + 6288 + 0xB4000))));
}

// ---- The staged build

TEST_F(LinkCheck, AnItemComesEveryThreeFramesAndTheInputOpensWithTheRowsList) {
  MenuScreenLEntry();
  // Frames 0 to 4 make nothing. Item k comes in frame 5 + 3k: item 0 in frame 5, item 6 in frame
  // 23 and item 10 in frame 35.
  Frames(5);
  EXPECT_TRUE(made.empty());
  Frame();
  EXPECT_THAT(made, ElementsAre("window 15", "alt 4"));
  EXPECT_EQ(MenuUnk4685C4, 21);
  EXPECT_EQ(MenuFrameReport, 1);
  made.clear();
  Frames(15);  // frames 6 to 20: items 1 to 5
  EXPECT_THAT(made, ElementsAre("window 16", "bordered 26", "alt 66", "label 40", "window 17",
                                "label 41", "window 18", "label 42", "window 19", "label 43",
                                "window 20", "selector 57", "label 44"));
  made.clear();
  ForgetStubCalls();
  Frames(3);  // item 6: row 6's choices and the picture's widgets
  EXPECT_THAT(made, ElementsAre("window 21", "window 27", "window 28", "window 29", "label 49",
                                "label 50", "label 51", "sprite 80", "sprite 81", "cursor 415",
                                "cursor 416", "label 45"));
  EXPECT_EQ(Count("DisableMenuCursorInput"), 2);
  // Row 6 stands at choice 0 here, so the picture's widgets stay visible after they are made.
  EXPECT_EQ(Count("HideMenuSprite"), 0);
  made.clear();
  Frames(11);  // items 7 to 9, and frame 34
  EXPECT_EQ(Work()->built, 0);
  EXPECT_EQ(MenuInputPhase, 0);
  made.clear();
  Frame();  // frame 35: the last item, then the rows' list and the input
  EXPECT_THAT(made, ElementsAre("window 25", "texts 58", "list 410"));
  EXPECT_EQ(Work()->built, 1);
  EXPECT_EQ(MenuInputPhase, 2);
  made.clear();
  // The build must not start again once it is complete.
  Frames(3);
  EXPECT_TRUE(made.empty());
}

TEST_F(LinkCheck, ThePicturesWidgetsGoAtOnceWhileRow6KeepsAnotherChoice) {
  // With choice 1 the picture is not shown. Its two sprites and two cursors are still made in
  // frame 23, then hidden and closed in that same frame.
  MenuLinkUnk468639 = 1;
  MenuScreenLEntry();
  Frames(24);
  EXPECT_THAT(StubCallNames(), testing::IsSupersetOf({"HideMenuSprite", "CloseMenuCursor"}));
  EXPECT_EQ(Count("HideMenuSprite"), 2);
  EXPECT_EQ(Count("CloseMenuCursor"), 2);
}

TEST_F(LinkCheck, AnItemWordInsideTheRoutineThatIsNoCaseStopsTheRun) {
  // Item 3 comes in frame 14, so the 15 frames run below are just enough to reach it. The word
  // lies among the known cases but equals none of them.
  ScreenLItemTable[3] = 0x242200;
  MenuScreenLEntry();
  EXPECT_THAT(StopTextOf([this] { Frames(15); }), testing::HasSubstr("no known case"));
}

TEST_F(LinkCheck, AnItemWordOutsideTheRoutineGoesOnThereWithTheWordInA0) {
  constexpr u32 kElsewhere = 0x100400;
  ScreenLItemTable[0] = kElsewhere;
  const auto& elsewhere = Stub(Fn<i32(i32)>(kElsewhere), [](i32) { return 77; });
  MenuScreenLEntry();
  // These are the quiet frames before item 0, so the foreign routine must not have been called
  // yet.
  Frames(5);
  EXPECT_TRUE(elsewhere.empty());
  // Item 0's frame: its window, then the jump, whose result the frame answers; the rest of the
  // frame does not run, so the frame counter stays.
  EXPECT_EQ(MenuScreenLUpdate(0), 77);
  EXPECT_THAT(elsewhere, ElementsAre(FieldsAre(static_cast<i32>(kElsewhere))));
  EXPECT_EQ(Work()->frames, 5u);
}

// ---- Messages with the other console

TEST_F(LinkCheck, AnAcceptedMessageCancelsTheScreensOwnAndIsShownOnceTheScreenIsBuilt) {
  MenuScreenLEntry();
  Frames(10);
  // One message is taken per frame, so the two arrive in separate frames, both before the build
  // ends.
  peer = {{12, 1}, {13, 2}};
  Frames(2);
  // Still building: the second replaces the first, and asks any dialog to close.
  EXPECT_EQ(Work()->pending->code, 13);
  EXPECT_EQ(Work()->pending->argument, 2);
  EXPECT_EQ(Count("CloseChoiceDialogAt1FE168"), 2);
  EXPECT_TRUE(opened.empty());
  // These frames carry the count past frame 35, where the build ends and the waiting message can
  // be shown.
  Frames(25);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].reply, EmptyFunctionAt244640.pc);
  EXPECT_EQ(opened[0].texts[1], Text3302(100 + 2));  // the selector counts from key 18's first
  EXPECT_EQ(Work()->shown->code, 13);
  EXPECT_EQ(Work()->pending->code, -1);
  EXPECT_EQ(MenuDialogOpen, 1);

  MenuDialogOpen = 0;
  // The screen has a message of its own waiting when the other console's arrives. The accepted one
  // wins, and this one is dropped without being sent.
  Work()->outgoing->code = 10;
  Work()->idle_frames = 77;
  peer = {{17, 0}};
  Frame();
  EXPECT_EQ(Work()->idle_frames, 0);
  EXPECT_TRUE(sent.empty());  // the screen's own message is given up
  EXPECT_EQ(opened.size(), 2u);
  EXPECT_EQ(MenuInputPhase, 0);  // the notice of kind 17 shuts the input until it closes
}

TEST_F(LinkCheck, KeepAlivesGoOutEvery60QuietFramesAndDoNotCountAsMessages) {
  Enter();
  // Starts the count at 0, so that 120 frames hold exactly two sendings.
  LinkKeepAliveCounter = 0;
  Work()->idle_frames = 0;
  for (i32 i = 0; i < 120; ++i) {
    // The other console's keep-alives have code -1. They arrive in every frame, and yet the idle
    // count climbs to 120, since only real messages reset it.
    peer.push_back({-1, 0});
    Frame();
  }
  EXPECT_THAT(sent, ElementsAre(std::pair{-1, 0}, std::pair{-1, 0}));
  EXPECT_EQ(Work()->idle_frames, 120);
  // While the screen ends nothing goes out.
  Work()->ending = 1;
  Frames(60);
  EXPECT_EQ(sent.size(), 2u);
}

TEST_F(LinkCheck, EighteenThousandSilentFramesOrABrokenLinkAreToldOnceNoDialogHoldsTheInput) {
  struct Case {
    i32 result;
    i32 message;
  };
  // A result of 0 is one more silent frame, which brings 17999 to 18000 and leads to message 18;
  // -2 is a broken link and leads to message 19.
  for (const Case c : {Case{0, 18}, Case{-2, 19}}) {
    SCOPED_TRACE(c.message);
    Enter();
    Work()->idle_frames = 17999;
    // Sets up an open question with its answer routine, which the lost link has to cancel.
    Work()->shown->code = 3;
    MenuDialogRoutine = Fn<void()>(ConfirmScreenLChoice1.pc);
    MenuDialogOpen = 1;
    peer = {{0, 0, c.result}};
    Frame();
    // The first frame only notes the fault, as 2 for silence or 1 for a break, and asks the open
    // dialog to close. The routine is cleared as well, so a late answer cannot act on a dead link.
    EXPECT_EQ(Work()->link_status, c.message == 18 ? 2 : 1);
    EXPECT_EQ(Count("CloseChoiceDialogAt1FE168"), 1);
    EXPECT_EQ(MenuDialogRoutine.Load().pc, 0u);
    EXPECT_TRUE(opened.empty());
    MenuDialogOpen = 0;
    Frame();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].style, 0);  // in these tables, a notice that also closes by itself
    EXPECT_EQ(opened[0].texts[0], Text3302(kLines + (c.message == 18 ? 22 : 21)));
    // The 3 marks the loss as told, which keeps the next frame from opening the notice again.
    EXPECT_EQ(Work()->link_status, 3);
    EXPECT_EQ(Work()->ending, 2);
    EXPECT_EQ(MenuResult, 13);
    Frame();
    EXPECT_EQ(opened.size(), 1u);
  }
}

TEST_F(LinkCheck, WhileTheQuestionIsUpOnlyAnswersAreTakenAndAnythingElseEndsThePhase) {
  struct Case {
    i32 node, code;
    bool taken;
  };
  // Which answers count depends on the node: node 0 takes 3 but not 2, and node 1 takes 2 but not
  // 8. A negative code and the end code 16 are refused as answers.
  for (const Case c : {Case{0, 3, true}, Case{0, 2, false}, Case{1, 2, true}, Case{1, 8, false},
                       Case{0, -7, false}, Case{0, 16, false}}) {
    SCOPED_TRACE(testing::Message() << c.node << " " << c.code);
    Enter();
    VersusNodeNumber = c.node;
    // Shown message 8 together with a phase other than 0 is the state in which the screen waits
    // for an answer.
    Work()->shown->code = 8;
    Work()->phase = 3;
    MenuResult = 0;
    MenuDialogOpen = 1;
    peer = {{c.code, 0}};
    Frame();
    EXPECT_EQ(Work()->pending->code, c.taken ? c.code : -1);
    // A refused code runs the end step of the phase set above; phase 3 gives the result 13.
    EXPECT_EQ(MenuResult, c.taken ? 0 : 13);
    EXPECT_EQ(Work()->ending, c.taken ? 0 : 1);
  }
  // An end outside any phase changes nothing at all.
  Enter();
  Work()->phase = 0;
  const i32 idle = Work()->idle_frames;
  peer = {{16, 0}};
  Frame();
  EXPECT_EQ(Work()->ending, 0);
  EXPECT_EQ(Work()->pending->code, -1);
  EXPECT_EQ(Work()->idle_frames, idle);  // neither counted nor cleared
}

TEST_F(LinkCheck, AHostileOrShortMessageChangesNothingOutsideTheScreensRecords) {
  Enter();
  // A kind past the table opens nothing, and leaves no dialog holding the input.
  peer = {{25, 0}};
  Frame();
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(MenuDialogOpen, 0);
  peer = {{-5, 0}};
  Frame();
  EXPECT_TRUE(opened.empty());
  // A selector past the texts gives the chosen line none.
  peer = {{12, 1000}};
  Frame();
  ASSERT_EQ(opened.size(), 1u);
  // The dialog still opens with its fixed line; only the chosen line is left out, as a null text.
  EXPECT_EQ(opened[0].texts[0], Text3302(kLines + 17));
  EXPECT_EQ(opened[0].texts[1], 0u);
  // Fewer than eight bytes are a quiet frame.
  MenuDialogOpen = 0;
  const i32 idle = Work()->idle_frames;
  // The stub writes code 12 and argument 3 but reports only 4 bytes, so the values must be ignored
  // and the frame counted as silent.
  peer = {{12, 3, 4}};
  Frame();
  EXPECT_EQ(Work()->pending->code, -1);
  EXPECT_EQ(Work()->idle_frames, idle + 1);
  EXPECT_EQ(opened.size(), 1u);
}

// ---- The rows' input

TEST_F(LinkCheck, ConfirmingARowQueuesItsMessageAndFourRowsPutTheQuestionUp) {
  struct Case {
    i32 row, code, argument;
    bool asks;
  };
  // An argument of -1 means the message carries none. Rows 5, 6 and 7 send their current values,
  // from cursor words 3, 1 and 2.
  for (const Case c :
       {Case{0, 0, -1, true}, Case{3, 6, -1, true}, Case{4, 10, -1, false}, Case{5, 11, 7, false},
        Case{6, 12, 0, false}, Case{7, 13, 1, false}, Case{8, 15, -1, false}}) {
    SCOPED_TRACE(c.row);
    Enter();
    // Word 0 is the row the cursor stands on; the words after it hold the rows' values.
    MenuCursorTable[0] = c.row;
    MenuCursorTable[3] = 7;
    MenuCursorTable[2] = 1;
    MenuCursorTable[4] = 1;
    Work()->idle_frames = 50;
    Frame(kConfirm);
    EXPECT_THAT(sounds, ElementsAre(1002));
    EXPECT_EQ(Work()->idle_frames, 0);
    EXPECT_EQ(opened.size(), c.asks ? 1u : 0u);
    if (c.asks) {
      EXPECT_EQ(opened[0].reply, EmptyFunctionAt244640.pc);  // kind 8's notice in these tables
      EXPECT_EQ(Work()->shown->code, 8);
      // The input stays shut while the question is up, so no second row can be confirmed.
      EXPECT_EQ(MenuInputPhase, 0);
    }
    // The confirm only queues the message, and it leaves in the next frame.
    Frame();
    EXPECT_THAT(sent, ElementsAre(std::pair{c.code, c.argument}));
  }
  // With a dialog holding the input, a confirm does nothing.
  Enter();
  MenuDialogOpen = 1;
  Frame(kConfirm);
  EXPECT_TRUE(sounds.empty());
}

TEST_F(LinkCheck, UpAndDownMoveTheCursorRoundTheNineRows) {
  struct Case {
    i32 from;
    u64 fired;
    i32 to;
  };
  // The cursor wraps at both ends, from 0 up to 8 and from 8 down to 0. With both buttons fired up
  // wins, so 4 goes to 3.
  for (const Case c :
       {Case{0, kUp, 8}, Case{8, kDown, 0}, Case{4, kUp | kDown, 3}, Case{2, kDown, 3}}) {
    Enter();
    MenuCursorTable[0] = c.from;
    Work()->idle_frames = 9;
    Frame(c.fired);
    EXPECT_EQ(MenuCursorTable[0], c.to) << c.from;
    EXPECT_EQ(Work()->idle_frames, 0);
    EXPECT_THAT(sounds, ElementsAre(1001));
  }
  MenuDialogOpen = 1;
  Frame(kUp);
  // The last case left the cursor at 3, and the open dialog keeps it there.
  EXPECT_EQ(MenuCursorTable[0], 3);
}

TEST_F(LinkCheck, LeftAndRightStepTheValuesOfRows5To8RoundTheirChoices) {
  struct Case {
    i32 row, word, from;
    u64 fired;
    u16 held;
    i32 to;
  };
  // The values wrap within 21 pictures, three choices for rows 6 and 7, and two for row 8. The
  // last two cases change nothing: one holds a second button beside right, and the other holds
  // right without the repeat having fired.
  for (const Case c : {Case{5, 3, 20, kRight, kRight, 0}, Case{5, 3, 0, kLeft, kLeft, 20},
                       Case{6, 1, 2, kRight, kRight, 0}, Case{6, 1, 0, kLeft, kLeft, 2},
                       Case{7, 2, 0, kLeft, kLeft, 2}, Case{8, 4, 1, kRight, kRight, 0},
                       Case{8, 4, 0, kLeft, kLeft, 1}, Case{7, 2, 1, kRight, kRight | 0x1, 1},
                       Case{7, 2, 1, 0, kRight, 1}}) {
    SCOPED_TRACE(testing::Message() << c.row << " " << c.from << " " << c.held);
    Enter();
    MenuCursorTable[0] = c.row;
    // Word 1 must be 0 for the row 5 cases, because the pictures can be stepped only while row 6
    // shows them.
    MenuCursorTable[1] = c.row == 6 ? c.from : 0;
    MenuCursorTable[c.word] = c.from;
    Frame(c.fired, c.held);
    EXPECT_EQ(MenuCursorTable[c.word], c.to);
    EXPECT_EQ(sounds.size(), c.to != c.from ? 1u : 0u);
    if (c.row == 5) {
      // A step of row 5 also has to bring the selector, the uploaded picture and its address into
      // line with the new number.
      EXPECT_EQ(Count("StepMenuSelector"), 1);
      EXPECT_EQ(Count("UploadMenuTextureB"), 1);
      EXPECT_EQ(Work()->picture_image.Load().address, ScreenKLPictures.Load().address + u32(c.to));
      EXPECT_EQ(Count("EnableMenuCursorInput"), 2);
    }
    if (c.row == 6) {
      // Choice 0 brings back the picture's two sprites and two cursors; either other choice takes
      // them away.
      EXPECT_EQ(Count(c.to == 0 ? "ShowMenuSprite" : "HideMenuSprite"), 2);
      EXPECT_EQ(Count(c.to == 0 ? "ReopenMenuCursor" : "CloseMenuCursor"), 2);
    }
  }
  // Row 5 steers nothing while row 6 hides the pictures.
  Enter();
  MenuCursorTable[0] = 5;
  MenuCursorTable[1] = 1;
  MenuCursorTable[3] = 4;
  Frame(kRight, kRight);
  EXPECT_EQ(MenuCursorTable[3], 4);
  EXPECT_EQ(Count("UploadMenuTextureB") + Count("EnableMenuCursorInput"), 0);
}

TEST_F(LinkCheck, TheChoiceListsFollowTheCursorOntoAndOffTheirRows) {
  Enter();
  MenuCursorTable[0] = 5;
  // The list opens on arrival at row 6, in the same frame as the move. Rows 6, 7 and 8 own lists
  // 411, 412 and 413.
  Frame(kDown);
  EXPECT_THAT(made, ElementsAre("list 411"));
  EXPECT_THAT(HostFloats(Work()->choice_lists + 0, 5),
              ElementsAre(224.0f, 276.0f, 312.0f, 308.0f, 84.0f));
  EXPECT_EQ(Work()->choice_lists[0]->group, 1);
  made.clear();
  Frame();
  // Staying on the row must not make the list again.
  EXPECT_TRUE(made.empty());
  Frame(kDown);
  EXPECT_THAT(made, ElementsAre("close list 411", "list 412"));
  made.clear();
  Frames(1);
  MenuCursorTable[0] = 8;
  Frame();
  MenuCursorTable[0] = 0;
  Frame();
  // Back on row 8 while its list still closes: the old one goes at once.
  active_list = 413;
  MenuCursorTable[0] = 8;
  Frame();
  EXPECT_THAT(made, ElementsAre("close list 412", "list 413", "close list 413", "destroy list 413",
                                "list 413"));
  EXPECT_EQ(Work()->choice_lists[2]->count, 2);
}

// ---- Leave, exit and the dialogs' answers

TEST_F(LinkCheck, TheLeaveRunsTwentyFramesAndTheExitThenClosesTheLinkAndRemovesTheTasks) {
  Enter();
  // Sets the end directly, as an answer or an end step would. A confirm in the same frame is then
  // ignored, and the input shuts.
  Work()->ending = 1;
  Work()->close_link = 1;
  Frame(kConfirm);
  EXPECT_TRUE(sounds.empty());
  EXPECT_EQ(MenuInputPhase, 0);
  EXPECT_EQ(MenuLeaveRequest, 1);
  // With the frame before, these make 19, one short of the leave's end.
  Frames(18);
  EXPECT_EQ(Work()->left, 0);
  ForgetStubCalls();
  Frame();
  EXPECT_EQ(MenuLeaveRequest, 0);
  EXPECT_EQ(Work()->left, 1);
  EXPECT_EQ(MenuInputLock, 1);
  EXPECT_EQ(MenuFrameReport, 1);
  EXPECT_EQ(MenuUnk4685C4, 0);
  const std::vector<std::string> names = StubCallNames();
  // The exit runs in the same frame as the end of the leave. It clears the four button repeats,
  // then closes the link in the order flush, stop clock, close; those last three calls are there
  // because close_link is set.
  EXPECT_THAT(
      std::vector<std::string>(names.end() - 8, names.end()),
      ElementsAre("RequestWindowsClose", "PadClearRepeat", "PadClearRepeat", "PadClearRepeat",
                  "PadClearRepeat", "CommFlushPending", "CommClockStop", "CommClose"));
  EXPECT_EQ(MenuSlotTables->screen_tasks[0].Load().pc, 0u);
  EXPECT_EQ(MenuSlotTables->screen_post_tasks[0].Load().pc, 0u);
}

TEST_F(LinkCheck, TheExitWaitsForTheLeaveAndRemovesNothingForAnIndexOutsideTheTables) {
  MenuScreenLEntry();
  ForgetStubCalls();
  // Called before the leave is over, the exit does nothing, so it can run in every frame as a post
  // task.
  MenuScreenLExit(0);
  EXPECT_TRUE(StubCallNames().empty());
  EXPECT_EQ(MenuSlotTables->screen_tasks[0].Load().pc, MenuScreenLUpdate.pc);
  // The game cleared the words at 4 x index of both tables: here the words in front of them.
  Work()->left = 1;
  Work()->task = -1;
  const Ptr<u32> before_tasks((MenuSlotTables->screen_tasks + 0).address - 4);
  const Ptr<u32> before_post_tasks((MenuSlotTables->screen_post_tasks + 0).address - 4);
  *before_tasks = 0x1234;
  *before_post_tasks = 0x5678;
  MenuScreenLExit(0);
  // The rest of the exit still runs; only the clearing of the two table entries is skipped for
  // index -1.
  EXPECT_EQ(Count("PadClearRepeat"), 4);
  EXPECT_EQ(MenuSlotTables->screen_tasks[0].Load().pc, MenuScreenLUpdate.pc);
  EXPECT_EQ(*before_tasks, 0x1234u);
  EXPECT_EQ(*before_post_tasks, 0x5678u);
}

TEST_F(LinkCheck, TheDialogOfAKindIsFilledAndItsAnswerRoutineStoredBeforeItOpens) {
  MenuScreenLEntry();
  Local<LinkMessage> request;
  request->code = 0;
  // Kind 0 has no chosen line, so this selector must not appear among its texts.
  request->argument = 99;
  MenuDialogOpen = 0;
  EXPECT_EQ(OpenScreenLMessageDialog(request), 1);
  ASSERT_EQ(opened.size(), 1u);
  // The inner box lies 8 inside the outer one on each side: 124 to 132, 142 to 150, 516 to 508 and
  // 262 to 254. The last four numbers are the title's and the text's positions.
  EXPECT_THAT(opened[0].geometry, ElementsAre(124.0f, 142.0f, 516.0f, 262.0f, 132.0f, 150.0f,
                                              508.0f, 254.0f, 140.0f, 154.0f, 146.0f, 182.0f));
  EXPECT_EQ(opened[0].style, 2);
  EXPECT_THAT(opened[0].texts, ElementsAre(Text3302(kLines), Text3302(kLines + 1), 0u));
  EXPECT_EQ(opened[0].reply, ConfirmScreenLChoice1.pc);
  // The flag is still clear during the opening call and is set only after it, while the answer
  // routine is already stored by then.
  EXPECT_EQ(opened[0].open_during, 0);
  EXPECT_EQ(MenuDialogOpen, 1);
  request->code = 5;
  OpenScreenLMessageDialog(request);
  EXPECT_THAT(opened[1].texts,
              ElementsAre(Text3302(kLines + 8), Text3302(kLines + 9), Text3302(kLines + 23)));
  EXPECT_EQ(opened[1].style, 0);
  EXPECT_EQ(opened[1].reply, ConfirmScreenLLeave13.pc);
}

TEST_F(LinkCheck, ADialogWordOutsideTheRoutineGoesOnThereWithTheWordInA0) {
  constexpr u32 kElsewhere = 0x100400;
  // Entry 3 belongs to message kind 3, so a request of that kind takes the jump.
  ScreenLDialogTable[3] = kElsewhere;
  const auto& elsewhere = Stub(Fn<i32(u32)>(kElsewhere), [](u32) { return 7; });
  Local<LinkMessage> request;
  request->code = 3;
  request->argument = 0;
  // The foreign routine's own result comes back, and none of the usual opening follows.
  EXPECT_EQ(OpenScreenLMessageDialog(request), 7);
  EXPECT_THAT(elsewhere, ElementsAre(FieldsAre(kElsewhere)));
  EXPECT_TRUE(opened.empty());
}

TEST_F(LinkCheck, TheAnswersRecordTheChoiceLeaveWithTheirOutcomeOrMarkTheScreenDone) {
  MenuScreenLEntry();
  const Fn<void()> choices[4] = {ConfirmScreenLChoice1, ConfirmScreenLChoice2,
                                 ConfirmScreenLChoice3, ConfirmScreenLChoice4};
  for (i32 k = 0; k < 4; ++k) {
    Work()->phase = 0;
    Work()->pending->code = -1;
    // A 1 turns the question down: code 9 is queued, and no phase is chosen.
    DialogChoiceResult = 1;
    choices[k]();
    EXPECT_EQ(Work()->outgoing->code, 9);
    EXPECT_EQ(Work()->phase, 0);
    DialogChoiceResult = 0;
    choices[k]();
    // A 0 accepts. Question k then sets phase k + 1 and queues code 2k + 1, so the four give 1, 3,
    // 5 and 7. Code 17 is put into the screen's own pending message, whose notice shuts the input.
    EXPECT_EQ(Work()->phase, k + 1);
    EXPECT_EQ(Work()->outgoing->code, 2 * k + 1);
    EXPECT_EQ(Work()->pending->code, 17);
  }
  struct Leave {
    Fn<void()> routine;
    i32 outcome;
    u8 close;
  };
  // All four queue the end code 16 for the other console; only the last also asks the exit to
  // close the link.
  for (const Leave l :
       {Leave{ConfirmScreenLLeave11, 11, 0}, Leave{ConfirmScreenLLeave12, 12, 0},
        Leave{ConfirmScreenLLeave13, 13, 0}, Leave{ConfirmScreenLLeaveLink, 3, 1}}) {
    Work()->close_link = 0;
    ForgetStubCalls();
    l.routine();
    EXPECT_EQ(MenuResult, l.outcome);
    EXPECT_EQ(Work()->outgoing->code, 16);
    EXPECT_EQ(Work()->close_link, l.close);
    EXPECT_THAT(StubCallNames(), ElementsAre("NetDrainReceive"));
  }
  MenuResult = 0;
  ConfirmScreenLDone();
  EXPECT_EQ(Work()->ending, 1);
  // Marking the screen done must leave a result stored earlier as it is.
  EXPECT_EQ(MenuResult, 0);
}

TEST_F(LinkCheck, TheEndStepsApplyTheSettingsWithTheStageDrawnWhenRow6AsksForIt) {
  MenuScreenLEntry();
  const auto& seeds = Stub(RandomSeed);
  // The remainder over the 21 stages is 5, which is the stage expected in the case that draws.
  Stub(RandomNext, [] { return 47; });  // 47 = 2 x 21 + 5
  struct Case {
    Fn<void()> routine;
    i32 outcome, keep, random, time, stage;
    i32 timer;
    i16 mission;
    bool draws, copies;
  };
  MenuFrameCounter = 1234;
  // Times 0, 1 and 2 set the timer to 7200, 18000 and 0, and time 3 leaves it alone. The mission
  // is 170 plus the stage, so stage 20 gives 190 and the drawn stage 5 gives 175. With word 0 at 1
  // both keep their old values.
  for (const Case c : {Case{EndScreenLApplySettings11, 11, 0, 1, 0, 3, 7200, 175, true, true},
                       Case{EndScreenLApplySettings12, 12, 0, 2, 1, 3, 18000, 173, false, false},
                       Case{EndScreenLApplySettings11, 11, 0, 0, 2, 20, 0, 190, false, true},
                       Case{EndScreenLApplySettings11, 11, 0, 0, 3, 4, 555, 174, false, true},
                       Case{EndScreenLApplySettings12, 12, 1, 1, 0, 4, 555, 99, false, false}}) {
    SCOPED_TRACE(c.outcome * 100 + c.random * 10 + c.time);
    ForgetStubCalls();
    Work()->ending = 0;
    // Marks put back for each case, so that a field the step must not touch still shows 555, 99 or
    // 0x77.
    Assemblies[0]->battle_timer = 555;
    Assemblies[0]->unk22 = 99;
    Assemblies[0]->unk70 = 0x77;
    MenuCursorTable[0] = c.keep;
    MenuCursorTable[1] = c.random;
    MenuCursorTable[2] = c.time;
    MenuCursorTable[3] = c.stage;
    c.routine();
    EXPECT_EQ(StubCallNames().front(), "NetDrainReceive");
    EXPECT_EQ(Work()->ending, 1);
    EXPECT_EQ(MenuResult, c.outcome);
    // The three link settings are stored in every case, even in the one that leaves the timer and
    // mission alone.
    EXPECT_EQ(MenuLinkUnk468639, c.random);
    EXPECT_EQ(MenuLinkBattleTime, c.time);
    EXPECT_EQ(MenuLinkUnk468634, c.draws ? 5 : c.stage);
    EXPECT_EQ(Assemblies[0]->battle_timer, c.timer);
    EXPECT_EQ(Assemblies[0]->unk22, c.mission);
    EXPECT_EQ(Assemblies[0]->unk70, c.copies ? c.random : 0x77);
    EXPECT_EQ(Count("RandomNext"), c.draws ? 1 : 0);
  }
  // The seed is set once over all the cases, from the frame counter, so it belongs to the single
  // case that draws.
  EXPECT_THAT(seeds, ElementsAre(FieldsAre(1234u)));

  ForgetStubCalls();
  EndScreenLCloseLink();
  EXPECT_EQ(MenuResult, 3);
  EXPECT_THAT(StubCallNames(),
              ElementsAre("NetDrainReceive", "CommFlushPending", "CommClockStop", "CommClose"));
  EndScreenLCode13();
  EXPECT_EQ(MenuResult, 13);
}

TEST_F(LinkCheck, AnEndFromThePeerRunsTheEndStepOfThePhaseTheAnswersChose) {
  // Indexed by phase - 1; the numbers are those the matching answer routines set themselves, so
  // both consoles end with the same result.
  const i32 outcomes[4] = {11, 12, 13, 3};
  for (const i8 phase : {i8{1}, i8{2}, i8{3}, i8{4}}) {
    Enter();
    Work()->phase = phase;
    // Starts with the input shut and no leave under way, so that both changes seen below come from
    // the end message.
    MenuInputPhase = 0;
    MenuLeaveRequest = 0;
    peer = {{16, 0}};
    Frame();
    EXPECT_EQ(MenuResult, outcomes[phase - 1]) << i32(phase);
    // The step opens the input, which starts the leave in the same frame.
    EXPECT_EQ(Work()->ending, 1);
    EXPECT_EQ(MenuLeaveRequest, 1);
  }
}

}  // namespace
}  // namespace lifted

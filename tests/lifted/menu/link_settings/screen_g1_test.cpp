// Screen G1 set up from a made-up text table and driven by the pads through its rows: the
// pictures, the values, the match settings, the way on to screen G2 and the question that leaves
// the link.
#include <algorithm>
#include <string>
#include <vector>

#include "lifted/library/format/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/link_settings/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/menu/modes/records.h"
#include "lifted/menu/part_rules/routines.h"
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

constexpr u64 kConfirm = 0x20000000;
// One bit for each direction, the same in the fired word and in the held mask, so right is kRight
// in the one and 0x20 in the other.
constexpr u64 kUp = 0x10, kRight = 0x20, kDown = 0x40, kLeft = 0x80;
constexpr u32 kTitleStrip = 0x229040, kPreviewFrame = 0x229070, kSelector = 0x229090,
              kPicture = 0x2290A4, kRow4Values = 0x229164, kPanelHeads = 0x2291B4,
              kPanelTexts = 0x2291E0, kPanelNumbers = 0x22920C, kNothing = 0x229204;

// Runs the screen's own task and post task frame by frame, with the widget calls turned into notes
// of what was made and when. The late deferred pass is included because the way on to G2 goes
// through that queue.
class ScreenG1 : public GameTest, public MenuFrames<ScreenG1> {
 public:
  ScreenG1() : MenuFrames({.passes = kMenuScreenPasses | kLateDeferredCallsPass}) {
    MenuTexts3300[100]->record = 4;
    MenuTexts3300[200]->record = 25;
    MenuTexts3302[10]->record = 13;
    PlantString((MenuTexts3302 + 14)->text.As<char>(), "Leave");
    const u32 steps[10] = {kTitleStrip, kPreviewFrame, kSelector,     kPicture, kRow4Values,
                           kPanelHeads, kPanelTexts,   kPanelNumbers, kNothing, kNothing};
    // The build goes through this table of code addresses, so it is filled before a frame can run.
    // Its last two steps share the address that makes nothing.
    for (i32 k = 0; k < 10; ++k) G1BuildCaseTable[k] = steps[k];
    SharedScreenRecordPointer = PlayerData + 0;
    // One allocation serves both screens: G1 has the first 0x100000 bytes and G2 the second, which
    // the check on the G2 record's address relies on.
    MenuWorkAreaTable[13] = area;
    MenuWorkAreaTable[14] = area + 0x100000;
    LayoutWorkAreaSlot13();
    Stub(PlaySoundEffect, [this](i32 sound, i32) {
      sounds.push_back(sound);
      return 0;
    });
    // Loads nothing: a test reports the file as in by setting DiscLoader->finished_entry.
    Stub(LoadDiscFile, [](i32, Ptr<void>, u32, i32) { return 0; });
    // Adds the picture's index to the pack's address, so the address of an upload tells which
    // picture was meant.
    Stub(PackEntryAddress, [](Ptr<DataPack> pack, i32 n) { return Ptr<void>(pack.address + n); });
    Stub(CreateMenuWindow,
         [this](Ptr<MenuWindowParams> b) { return Made("window", b->slot_request); });
    Stub(CreateBorderedWindow,
         [this](Ptr<MenuWindowParams> b) { return Made("bordered", b->slot_request); });
    Stub(CreateAltWindow, [this](Ptr<AltWindowParams> b) { return Made("alt", b->slot_request); });
    Stub(CreateMenuLabel, [this](Ptr<MenuLabelParams> b) {
      Made("label", b->slot_request);
      return Ptr<MenuLabelRecord>();
    });
    Stub(CreateMenuList, [this](Ptr<MenuListParams> b) { Made("list", b->slot_request); });
    Stub(FindMenuList, [](i32) { return -1; });
    // Reads check at the time of the call, so a test can change the verdict after the fixture is
    // built.
    Stub(Table3302PanelA, [this](PartChoices, PartRecords, i32, u32, F32, F32) { return check; });
    Stub(InitMenuPackWork, [](Ptr<void>) { return 4; });
    // RandomSeed and RandomNext stay real so that a drawn picture can be worked out from its seed.
    // The slot 14 layout stays real because the hand-over to G2 runs it.
    StubAllBut(MenuScreenG1Entry, MenuScreenG1Task, MenuScreenG1PostTask,
               MenuScreenG1DialogCallback, RunMenuScreenTasks, RunMenuScreenPostTasks,
               RunLateDeferredCalls, FindFreeScreenTask, FindFreeDeferredCall, FindTable3300Record,
               FindTable3302Record, CenteredTextX, RandomSeed, RandomNext, RoundUpMultiple,
               LayoutWorkAreaSlot14);
  }

  // Writes a note such as "window 16 at 19": kind, slot and frame. It returns 0 so that a stub can
  // pass that on as its own result.
  i32 Made(const std::string& what, i32 id) {
    made.push_back(what + " " + std::to_string(id) + " at " + std::to_string(frame));
    return 0;
  }
  // A menu frame; held buttons are what the pad holds, and the repeat word fires on the presses
  // given.
  void Frame(u64 fired = 0, u16 held = 0) { MenuFrames::Frame(WithHeld(fired, held)); }
  // Sets the screen up and runs it into its input phase.
  void Enter(i32 row = 0) {
    MenuScreenG1Entry(row);
    DiscLoader->finished_entry = 3104;
    Frames(36);
    made.clear();
    sounds.clear();
  }
  i32 Count(const std::string& name) const {
    const std::vector<std::string> names = StubCallNames();
    return static_cast<i32>(std::count(names.begin(), names.end(), name));
  }

  // Member initialisers run before the constructor's body, so this memory exists when the body
  // divides it, although it is declared after it.
  Ptr<u8> area = NewBytes(0x200000).As<u8>();
  i32 check = 1;
  std::vector<i32> sounds;
  std::vector<std::string> made;
};

TEST_F(ScreenG1, TheEntryStepsThePictureOnOnlyOnTheFirstVisitWhilePicturesTakeTurns) {
  struct Case {
    u8 row3, once;
    u16 picture;
    i32 shown;
  };
  // Mode 2 with the flag clear steps the picture: 20 wraps to 0 and 5 becomes 6. 0xFFFF is read as
  // a signed value, so it shows as -1 and is not wrapped.
  for (const Case c : {Case{2, 0, 20, 0}, Case{2, 0, 5, 6}, Case{1, 0, 5, 5}, Case{2, 1, 5, 5},
                       Case{0, 0, 0xFFFF, -1}}) {
    // Frees entry 0 again; otherwise each case would use up another task entry.
    MenuSlotTables->screen_tasks[0] = nullptr;
    MenuLinkUnk468639 = c.row3;
    MenuUnk46863B = c.once;
    MenuLinkUnk468634 = c.picture;
    MenuScreenG1Entry(0);
    EXPECT_EQ(ScreenG1RecordPointer.Load()->picture_index, c.shown) << c.picture;
    EXPECT_EQ(MenuUnk46863B, 1);
    EXPECT_EQ(MenuCursorTable[1], c.row3);
  }
  // The selector starts on the shown picture's text and wraps after the 21st.
  MenuSlotTables->screen_tasks[0] = nullptr;
  MenuLinkUnk468639 = 0;
  MenuLinkUnk468634 = 20;
  MenuScreenG1Entry(4);
  const Ptr<ScreenG1Record> record = ScreenG1RecordPointer;
  // Key 25 starts at record 200, so picture 20 is record 220; the next text wraps to 200 and the
  // last of the 21 is 219.
  EXPECT_EQ(record->selector->texts[0].Load().address, 0x46F154u + 44 * 220);
  EXPECT_EQ(record->selector->texts[1].Load().address, 0x46F154u + 44 * 200);
  EXPECT_EQ(record->selector->texts[20].Load().address, 0x46F154u + 44 * 219);
  EXPECT_EQ(MenuCursorTable[0], 4);
}

TEST_F(ScreenG1, TheEntryLaysOutTheRowsAndTheirValues) {
  PlayerProfiles[0]->versus_matches = 5;
  PlayerProfiles[0]->versus_wins = 7;
  PlayerData[0]->class_file_row = 2;
  MenuScreenG1Entry(0);
  const Ptr<ScreenG1Record> record = ScreenG1RecordPointer;
  const float tops[6] = {52, 88, 160, 196, 232, 268};
  for (i32 i = 0; i < 6; ++i) {
    const Ptr<MenuWindowParams> row = record->windows + (1 + i);
    EXPECT_EQ(HostFloat(row->top), tops[i]) << i;
    EXPECT_EQ(HostFloat(row->bottom), tops[i] + 24) << i;
    EXPECT_EQ(row->highlight_group, 65 - 5 * i) << i;
    EXPECT_EQ(row->slot_request, 16 + i) << i;
    EXPECT_EQ(HostFloat((record->labels + i)->y), tops[i] + 5) << i;
  }
  EXPECT_THAT(HostFloats(record->windows + 16), ElementsAre(396.0f, 196.0f, 476.0f, 220.0f));
  EXPECT_EQ((record->windows + 19)->cursor_entry, 2);
  EXPECT_EQ((record->labels + 15)->text.Load().address, 0x46F154u + 44 * 115);
  EXPECT_EQ(record->first_text->text.Load().address, 0x47A580u + 0xA3DA + 48 * 2);
  EXPECT_EQ(record->second_text->text.Load().address, 0x31A700u + 16);
  EXPECT_EQ((record->numbers + 0)->value, 7u);
  EXPECT_EQ(i32((record->numbers + 1)->value.Load()), -2);
  EXPECT_EQ((record->cursors + 0)->cursor_kind, 3);
  EXPECT_EQ(record->visited, 0);
  const std::vector<std::string> names = StubCallNames();
  EXPECT_THAT(
      std::vector<std::string>(names.end() - 8, names.end()),
      ElementsAre("PadSetRepeat", "PadSetRepeat", "PadSetRepeat", "PadSetRepeat", "QueueMenuModel",
                  "CreateBackdropVignette", "PlayBgmTrack", "LoadDiscFile"));
  // A later visit leaves the strip's block, the model, the vignette and the music alone.
  ForgetStubCalls();
  record->title_strip->slot_request = 99;
  MenuSlotTables->screen_tasks[0] = nullptr;
  MenuScreenG1Entry(0);
  EXPECT_EQ(record->title_strip->slot_request, 99);
  EXPECT_EQ(Count("QueueMenuModel") + Count("PlayBgmTrack"), 0);
}

TEST_F(ScreenG1, WidgetsComeAGroupEveryThreeFramesOnceThePicturesAreIn) {
  MenuScreenG1Entry(0);
  Frames(10);
  EXPECT_TRUE(made.empty());
  EXPECT_EQ(Count("UploadMenuTextureB"), 0);
  DiscLoader->finished_entry = 3104;
  // Groups come at frames 16 and 19, six and nine frames after the load was reported.
  Frames(9);
  EXPECT_EQ(Count("UploadMenuTextureB"), 1);
  EXPECT_THAT(made, ElementsAre("window 15 at 16", "alt 4 at 16", "window 16 at 19",
                                "bordered 28 at 19", "alt 66 at 19", "label 40 at 19"));
  // Runs to frame 45. Counting from 16 in steps of 3, the eleventh group falls on 46, so one frame
  // more makes the list and opens the input phase.
  Frames(26);
  EXPECT_EQ(MenuInputPhase, 0);
  Frame();
  EXPECT_EQ(made.back(), "list 410 at 46");
  // Ten windows, six row labels and the list, and the steps' own: the strip; the preview's two
  // frames; three windows and three labels of each value row; a window and two labels of the
  // panel heads, a window of the panel texts, a window and two labels of the numbers.
  EXPECT_EQ(made.size(), 10u + 6 + 1 + 1 + 2 + 6 + 6 + 3 + 1 + 3);
  EXPECT_EQ(Count("CreateMenuSelector"), 1);
  EXPECT_EQ(Count("CreateMenuSjisTextBox"), 2);
  EXPECT_EQ(Count("CreateMenuCursor"), 2);
  EXPECT_EQ(MenuInputPhase, 2);
}

TEST_F(ScreenG1, RowTwoPicksThePictureOnlyOnARepeatAndUploadsItWhileHeld) {
  const auto& steps = Stub(StepMenuSelector);
  const auto& uploads = Stub(UploadMenuTextureB);
  Enter(2);
  const Ptr<ScreenG1Record> record = ScreenG1RecordPointer;
  record->picture_index = 20;
  Frame(kRight, 0x20);
  EXPECT_EQ(record->picture_index, 0);
  Frame(0, 0x20);  // held between repeats: uploaded again, no step
  EXPECT_EQ(record->picture_index, 0);
  Frame(kLeft, 0x80);
  EXPECT_EQ(record->picture_index, 20);
  Frame(kRight | kLeft, 0xA0);  // both held: nothing
  EXPECT_THAT(steps, ElementsAre(FieldsAre(1), FieldsAre(-1)));
  EXPECT_EQ(uploads.size(), 4u);  // the first after the load, then three held frames
  EXPECT_EQ(std::get<0>(uploads.back()).address, ScreenG1Pictures.Load().address + 20);
  EXPECT_THAT(sounds, ElementsAre(1001, 1001));
  // A drawn picture (row 3 not 0) cannot be changed.
  MenuCursorTable[1] = 1;
  Frame(kRight, 0x20);
  EXPECT_EQ(record->picture_index, 20);
}

TEST_F(ScreenG1, TheCursorWrapsAndTheValueRowsOpenTheirLists) {
  Enter(0);
  // With both pressed, up wins: 0 wraps back to 5. If down counted too, the cursor would be on 0
  // again.
  Frame(kUp | kDown);
  EXPECT_EQ(MenuCursorTable[0], 5);
  // Four presses take the cursor from 5 to 0, 1, 2 and 3, and landing on row 3 in frame 41 opens
  // list 411.
  Frame(kDown);
  Frame(kDown);
  Frame(kDown);
  Frame(kDown);
  EXPECT_THAT(made, ElementsAre("list 411 at 41"));
  Frame(kLeft, 0x80);
  EXPECT_EQ(MenuCursorTable[1], 2);
  EXPECT_EQ(Count("HideMenuSprite"), 2);
  Frame(kDown);
  EXPECT_THAT(made, ElementsAre("list 411 at 41", "list 412 at 43"));
  Frame(kRight, 0x20);
  EXPECT_EQ(MenuCursorTable[2], 1);
  // One close for two lists opened: row 3's goes when the cursor moves on, and row 4's stays open
  // while the cursor is there, even as its value changes.
  EXPECT_EQ(Count("CloseMenuList"), 1);
}

TEST_F(ScreenG1, ConfirmingRowZeroHandsTheSettingsToTheMatch) {
  Enter(0);
  check = -1;  // the machine in use fails its check: nothing happens
  Frame(kConfirm);
  EXPECT_EQ(MenuInputPhase, 2);
  EXPECT_TRUE(sounds.empty());
  check = 1;
  // Value 1 in row 3 asks for a drawn picture; value 1 in row 4 becomes the 18000 of battle_timer.
  MenuCursorTable[1] = 1;
  MenuCursorTable[2] = 1;
  MenuFrameCounter = 1234;
  Frame(kConfirm);
  EXPECT_THAT(sounds, ElementsAre(1002));
  EXPECT_EQ(Assemblies[0]->battle_timer, 18000);
  EXPECT_EQ(Assemblies[0]->unk70, 1);
  // The drawn picture: the generator seeded with the frame count, its first draw modulo 21.
  const u32 draw = (1234u * 1103515245u + 12345u) & 0x7FFFFFFF;
  // For seed 1234 the draw is 233191843, which leaves 10 modulo 21, so the picture is 10 and unk22
  // becomes 170 + 10 = 180.
  EXPECT_EQ(MenuLinkUnk468634, draw % 21);
  EXPECT_EQ(Assemblies[0]->unk22, i16(170 + draw % 21));
  EXPECT_EQ(MenuInputLock, 1);
  // The frame of the press counts as the first, so these eighteen bring the count to nineteen and
  // the next frame ends the screen.
  Frames(18);
  EXPECT_EQ(ScreenG1RecordPointer.Load()->handed_over, 0);
  Frame();
  EXPECT_FALSE(MenuSlotTables->screen_tasks[0].Load());
  EXPECT_EQ(MenuScreenStates->unk14, 0);
}

TEST_F(ScreenG1, RowOneGoesOnToScreenG2AtTheEndOfTheTwentiethFrame) {
  const auto& g2 = Stub(MenuScreenG2Entry);
  Enter(1);
  Frame(kConfirm);
  Frames(18);
  EXPECT_TRUE(g2.empty());
  Frame();
  EXPECT_THAT(g2, ElementsAre(FieldsAre(0, 0)));
  EXPECT_EQ(MenuUnk4685C4, 1);
  EXPECT_EQ(ScreenG2RecordPointer.Load().address, area.address + 0x100000);
  EXPECT_EQ(Assemblies[0]->battle_timer, 0);  // not the match's settings
}

// The late queue has five entries; the hand-over's index comes from the 160-entry deferred queue.
TEST_F(ScreenG1, AHandOverWithSixDeferredCallsWaitingStaysInTheLateQueue) {
  const auto& g2 = Stub(MenuScreenG2Entry);
  Enter(1);
  // Six taken entries make 6 the first free deferred index, which lies past the five of the late
  // queue.
  for (i32 k = 0; k < 6; ++k) MenuSlotTables->deferred[k] = Fn<void(i32)>(0x100);
  MenuCursorTable[2] = 2;  // the row-4 value, where an argument of late entry 6 would go
  Frame(kConfirm);
  Frames(19);
  EXPECT_THAT(g2, ElementsAre(FieldsAre(0, 0)));
  EXPECT_EQ(MenuCursorTable[0], 1);
  EXPECT_EQ(MenuCursorTable[2], 2);
}

TEST_F(ScreenG1, RowFiveAsksAndTheAnswerZeroShutsTheLinkDown) {
  u32 question = 0;
  // The dialog is stubbed, so the test keeps the address of the question's first text here and
  // later gives the answer itself through the callback.
  Stub(OpenLongChoiceDialog,
       [&](Ptr<LongChoiceDialogArgs> block) { question = block->texts[0].Load().address; });
  Enter(5);
  Frame(kConfirm);
  EXPECT_THAT(sounds, ElementsAre(1017));
  EXPECT_EQ(question, (MenuTexts3302 + 14)->text.As<char>().address);  // four after key 13
  EXPECT_EQ(MenuDialogRoutine.Load().pc, MenuScreenG1DialogCallback.pc);
  DialogChoiceResult = 0;
  MenuScreenG1DialogCallback();
  // The answer is given between frames, so the count starts with the next one: nineteen pass
  // without a close and the twentieth shuts the link down.
  Frames(19);
  EXPECT_EQ(Count("CommClose"), 0);
  Frame();
  EXPECT_EQ(Count("CommFlushPending") + Count("CommClockStop") + Count("CommClose"), 3);
  EXPECT_EQ(MenuResult, 3);
  // The callback alone leaves 1 here; the end of the screen turns it into 3.
  EXPECT_EQ(MenuFrameReport, 3);
  EXPECT_FALSE(MenuSlotTables->screen_tasks[0].Load());
}

}  // namespace
}  // namespace lifted

namespace lifted {
namespace {

TEST_F(ScreenG1, WithEveryTaskEntryTakenTheScreenIsNotSetUp) {
  for (i32 n = 0; n < kScreenTasks; ++n) MenuSlotTables->screen_tasks[n] = MenuSlotRoutine(0x100);
  EXPECT_EQ(MenuScreenG1Entry(0), 1);
  // An index of -1 would write to the word in front of each table, so both words must still be 0.
  EXPECT_EQ(*(MenuSlotTables->screen_tasks.As<u32>() - 1), 0u);
  EXPECT_EQ(*(MenuSlotTables->screen_post_tasks.As<u32>() - 1), 0u);
  EXPECT_EQ(Count("LoadDiscFile"), 0);
}

}  // namespace
}  // namespace lifted

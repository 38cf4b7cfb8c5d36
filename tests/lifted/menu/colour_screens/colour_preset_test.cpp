// The colour preset screen over a made-up table 3301 and game data: its opening, cursor, the
// presets it applies and the leave back to the prompt; its post task and the backup of the bank;
// the layout of work area slot 6; and the upload of one preset.
#include <string>
#include <vector>

#include "lifted/menu/colour_list/routines.h"
#include "lifted/menu/colour_screens/records.h"
#include "lifted/menu/colour_screens/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/shared_dialogs/records.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"
#include "support/game/menu_frames.h"

namespace lifted {
namespace {

// Steps the screen's task one call per frame over planted work, bank and table records, with the
// window, label, list, sound and upload routines stubbed to log their calls. Most screen tests
// first run the opening to its end, then press buttons or set the leave request and read the
// cursor, the banks and the logs. Apply copies a preset, or the backup, into the working bank
// before uploading it; a leave counts frames until finished is set, and the post task then removes
// the screen. The work area layout and the single preset upload are called directly, without the
// screen.
constexpr u64 kApply = 0x20000000, kBack = 0x40000000, kUp = 0x10, kDown = 0x40;
constexpr i32 kBase = 20;  // the first record of table 3301 with key 1
// Not zero, so that code which ignored class_file_row and wrote to bank 0 would be noticed.
constexpr i32 kBank = 2;

class ColourPreset : public GameTest, public MenuPresses {
 public:
  ColourPreset() : MenuPresses([] { ColourPresetScreenTask(0); }) {
    ColourPresetWorkPointer = work;
    SharedScreenRecordPointer = data;
    data->class_file_row = kBank;
    for (i32 n = 0; n < 200; ++n) {
      // A value gives away its index, so an expected number such as 5050 means record 50. The
      // first 20 records carry another key and must be skipped.
      MenuNumbers3301[n]->value = 5000 + n;
      MenuNumbers3301[n]->record = n < kBase ? 0 : 1;
    }
    Stub(CreateMenuWindow, [this](Ptr<MenuWindowParams> p) {
      // The index is worked back from the parameter's address: windows lie 0x50 apart from the
      // start of the work, and 14 of them end at 0x460, where the labels begin, 0x30 apart.
      built.push_back(std::to_string(work->frames) + " window " +
                      std::to_string((p.address - work.address) / 0x50));
      return 0;
    });
    Stub(CreateMenuLabel, [this](Ptr<MenuLabelParams> p) {
      built.push_back(std::to_string(work->frames) + " label " +
                      std::to_string((p.address - work.address - 0x460) / 0x30));
      return Ptr<MenuLabelRecord>();
    });
    Stub(CreateMenuList,
         [this](Ptr<MenuListParams>) { built.push_back(std::to_string(work->frames) + " list"); });
  }

  Ptr<ColourBank> Bank(i32 b) { return data->entries[b].As<ColourBank>(); }

  void Open() {
    while (work->frames <= 44) ColourPresetScreenTask(0);
    // Sounds from the opening are dropped, so a test sees just those of its own presses.
    sounds.clear();
  }

  const Ptr<ColourPresetWork> work = New<ColourPresetWork>();
  const Ptr<SharedScreenRecord> data = New<SharedScreenRecord>();
  std::vector<std::string> built;
  std::vector<std::pair<i32, i32>> sounds;
  const Calls<i32, i32>& played = Stub(PlaySoundEffect, [this](i32 sound, i32 parameter) {
    sounds.emplace_back(sound, parameter);
    return 0;
  });
  const Calls<Ptr<void>>& uploads = Stub(SendMenuImageToGs, [this](Ptr<void>) {
    // Sampled during the call, which lets a test tell whether the colours were in the working bank
    // before the upload.
    uploaded_first = Bank(kBank)->working->groups[3][14];
    return 0;
  });
  i32 uploaded_first = 0;
};

TEST_F(ColourPreset, TheScreenOpensOverFortyFourFrames) {
  // A cursor other than 0 is planted so that the reset at the end of the opening can be seen.
  MenuUnk4685CC = 6;
  while (work->frames < 20) ColourPresetScreenTask(0);
  EXPECT_EQ(MenuInputPhase, 0);
  Open();
  EXPECT_EQ(built.size(), 14u + 12u + 1u);
  EXPECT_EQ(built[0], "5 window 0");
  EXPECT_EQ(built[1], "8 window 1");
  EXPECT_EQ(built[2], "8 label 0");
  // From frame 8 on, a window and a label come every three frames: window 12 is at 5 + 12 * 3 = 41
  // and at place 1 + 11 * 2 = 23 in the log.
  EXPECT_EQ(built[23], "41 window 12");
  EXPECT_EQ(built[24], "41 label 11");
  EXPECT_EQ(built[25], "44 window 13");
  EXPECT_EQ(built[26], "44 list");
  EXPECT_EQ(MenuInputPhase, 2);
  EXPECT_EQ(MenuUnk4685CC, 0);
}

TEST_F(ColourPreset, WhileLeavingAtFrameFortyFourTheInputStaysShut) {
  while (work->frames < 44) ColourPresetScreenTask(0);
  // The loop stops with frame 44 still to run, so the request is already set when that frame
  // builds the list. The phase then stays at 1 and the cursor is not reset.
  MenuLeaveRequest = 1;
  MenuUnk4685CC = 6;
  ColourPresetScreenTask(0);
  EXPECT_EQ(built.back(), "44 list");
  EXPECT_EQ(MenuInputPhase, 1);
  EXPECT_EQ(MenuUnk4685CC, 6);
}

TEST_F(ColourPreset, TheCursorWrapsOverTwelveRows) {
  Open();
  Press(kUp);
  EXPECT_EQ(MenuUnk4685CC, 11);
  EXPECT_EQ(MenuCursorTable[0], 11);
  Press(kDown);
  EXPECT_EQ(MenuUnk4685CC, 0);
  Press(u64(kDown) << 16);  // newly pressed counts as well
  EXPECT_EQ(MenuUnk4685CC, 1);
  EXPECT_THAT(sounds,
              ElementsAre(std::pair(1001, 127), std::pair(1001, 127), std::pair(1001, 127)));
}

TEST_F(ColourPreset, ApplyWritesThePresetOfTheRowIntoEveryGroupThenUploads) {
  Open();
  // Word 15 of a group is no part of a preset: 15 words are copied and this one must keep its 77.
  Bank(kBank)->working->groups[1][15] = 77;
  MenuUnk4685CC = 3;
  // Differs from the cursor on purpose: with Apply and Up pressed together, neither the 3 nor the
  // 9 may change.
  MenuCursorTable[0] = 9;
  Press(kApply | kUp);
  EXPECT_THAT(sounds, ElementsAre(std::pair(1002, 127)));
  EXPECT_EQ(MenuUnk4685CC, 3);
  EXPECT_EQ(MenuCursorTable[0], 9);
  for (i32 g = 0; g < 4; ++g) {
    // Row 3 is the third preset, because row 0 stands for the original colours: (3 - 1) * 15 = 30
    // records past the first.
    EXPECT_EQ(Bank(kBank)->working->groups[g][0], 5000 + kBase + 30);
    EXPECT_EQ(Bank(kBank)->working->groups[g][14], 5000 + kBase + 44);
  }
  EXPECT_EQ(Bank(kBank)->working->groups[1][15], 77);
  EXPECT_EQ(Bank(0)->working->groups[0][0], 0);
  EXPECT_THAT(uploads, ElementsAre(FieldsAre(Bank(kBank)->working.As<void>())));
  EXPECT_EQ(uploaded_first, 5000 + kBase + 44);  // the upload follows the copy
}

TEST_F(ColourPreset, ApplyOnRowZeroRestoresTheColoursOfTheOpening) {
  for (i32 w = 0; w < 16; ++w) ColourSettings->values->groups[3][w] = 300 + w;
  // The backup has to be taken before the apply, since row 0 copies from it. It too takes 15 words
  // a group, so word 15 stays 0.
  StoreOriginalColourBlock();
  EXPECT_EQ(Bank(kBank)->backup->groups[3][14], 314);
  EXPECT_EQ(Bank(kBank)->backup->groups[3][15], 0);
  EXPECT_EQ(Bank(0)->backup->groups[3][14], 0);
  Open();
  Press(kApply);
  EXPECT_EQ(Bank(kBank)->working->groups[3][14], 314);
  EXPECT_EQ(Bank(kBank)->working->groups[3][15], 0);
  EXPECT_EQ(uploads.size(), 1u);
}

TEST_F(ColourPreset, BackBringsThePromptAgainAfterTwentyFrames) {
  Open();
  // Both values are planted to be found again in the arguments of the prompt's set-up call, 1 as
  // the first and 4 as the second.
  MenuScreenStates->two_choice_result = 1;
  MenuCallArguments->late[0]->second = 4;
  Press(kBack | kUp);  // Up still moves the cursor in the frame back is taken
  EXPECT_EQ(MenuUnk4685CC, 11);
  EXPECT_THAT(sounds, ElementsAre(std::pair(1001, 127), std::pair(1003, 127)));
  EXPECT_EQ(work->opening_stopped, 1);
  EXPECT_EQ(MenuLeaveRequest, 5);
  // The press was the first of the twenty frames, so nineteen calls remain, and finished must
  // still be 0 before each of them.
  for (i32 n = 1; n < 20; ++n) {
    EXPECT_EQ(work->finished, 0);
    ColourPresetScreenTask(0);
  }
  EXPECT_EQ(work->finished, 1);
  EXPECT_EQ(MenuUnk4685CC, 0);
  EXPECT_EQ(MenuLeaveRequest, 0);
  EXPECT_EQ(MenuSlotTables->late[0].Load().pc, SetUpTwoChoiceScreen.pc);
  EXPECT_EQ(MenuCallArguments->late[0]->first, 1);
  EXPECT_EQ(MenuCallArguments->late[0]->second, 4);
}

TEST_F(ColourPreset, BackTogetherWithApplyOrWithTheInputShutIsNotTaken) {
  Open();
  Press(kBack | kApply);
  EXPECT_EQ(MenuLeaveRequest, 0);
  MenuInputPhase = 0;
  Press(kBack);
  EXPECT_EQ(MenuLeaveRequest, 0);
}

TEST_F(ColourPreset, ALeaveThatOtherCodeAskedForHandsTheCursorOn) {
  Open();
  MenuUnk4685CC = 7;
  // A request of 1 in place of Back's 5 passes the cursor on as two_choice_result and queues no
  // prompt.
  MenuLeaveRequest = 1;
  for (i32 n = 0; n < 20; ++n) ColourPresetScreenTask(0);
  EXPECT_EQ(MenuScreenStates->two_choice_result, 7);
  EXPECT_EQ(work->finished, 1);
  EXPECT_EQ(MenuSlotTables->late[0].Load().pc, 0u);
}

TEST_F(ColourPreset, ThePostTaskEndsTheScreenOnceFinished) {
  work->task = 3;
  // Neighbouring entries get their own addresses, so clearing the wrong index would show up.
  for (i32 k = 2; k < 5; ++k) MenuSlotTables->screen_tasks[k] = Fn<void(i32)>(0x100000 + k);
  MenuSlotTables->screen_post_tasks[3] = Fn<void(i32)>(0x100000);
  // 0x50 is Up and Down together; the mask must survive until the screen has finished.
  PadRecords[0]->repeat_mask = 0x50;
  ColourPresetScreenPostTask(0);
  EXPECT_EQ(MenuSlotTables->screen_tasks[3].Load().pc, 0x100003u);
  EXPECT_EQ(PadRecords[0]->repeat_mask, 0x50);
  work->finished = 1;
  ColourPresetScreenPostTask(0);
  EXPECT_EQ(MenuSlotTables->screen_tasks[3].Load().pc, 0u);
  EXPECT_EQ(MenuSlotTables->screen_post_tasks[3].Load().pc, 0u);
  EXPECT_EQ(MenuSlotTables->screen_tasks[2].Load().pc, 0x100002u);
  EXPECT_EQ(MenuSlotTables->screen_tasks[4].Load().pc, 0x100004u);
  EXPECT_EQ(PadRecords[0]->repeat_mask, 0);
}

TEST_F(ColourPreset, ThePostTaskClearsNoWordOutsideTheTables) {
  work->task = 10;  // past the frame tasks: the words between the two tables
  work->finished = 1;
  // An index of 10 is past the frame tasks, so the post task must leave this word as it is.
  Ptr<u32>(0x4956C8)[0] = 0x1234;
  ColourPresetScreenPostTask(0);
  EXPECT_EQ(Ptr<u32>(0x4956C8)[0].Load(), 0x1234u);
}

TEST_F(GameTest, SlotSixTakesTheModuleRecordsOneAfterAnother) {
  struct Case {
    u32 base, offset, first;
  };
  // The second case starts at 0x1000008 + 0x10 = 0x1000018, which is rounded up to 0x1000020; all
  // records then move by 0x20.
  for (const Case& c : {Case{0x1000000, 0, 0x1000000}, Case{0x1000008, 0x10, 0x1000020}}) {
    MenuWorkAreaTable[6] = Ptr<u8>(c.base);
    const u32 last = LayoutWorkAreaSlot6(c.offset);
    const u32 d = c.first - 0x1000000;
    EXPECT_EQ(TwoChoiceWorkPointer.Load().address, 0x1000000 + d);
    EXPECT_EQ(TwoPageWorkPointer.Load().address, 0x1000200 + d);
    EXPECT_EQ(ColourPresetWorkPointer.Load().address, 0x1000CE0 + d);
    EXPECT_EQ(ModelViewWorkPointer.Load().address, 0x10013E0 + d);
    EXPECT_EQ(SelectorWorkPointer.Load().address, 0x1003FB0 + d);
    EXPECT_EQ(ComponentValuesPointer.Load().address, 0x1004060 + d);
    EXPECT_EQ(MachineModelViewPointer.Load().address, 0x1004250 + d);
    EXPECT_EQ(ItemModelViewPointer.Load().address, 0x1004FF0 + d);
    EXPECT_EQ(SwatchRowPointer.Load().address, 0x10058D0 + d);
    EXPECT_EQ(ComponentBarsPointer.Load().address, 0x1005940 + d);
    EXPECT_EQ(SwatchMarkersPointer.Load().address, 0x1005A20 + d);
    EXPECT_EQ(ComponentMarkerPointer.Load().address, 0x1005EF0 + d);
    // The result is the start of the last record, not its end, so a caller placing more data must
    // add that record's size.
    EXPECT_EQ(last, 0x1005EF0 + d);
  }
}

TEST_F(ColourPreset, APresetGoesToTheGsFromAFreshTable) {
  // With the loader stubbed, the table planted by the fixture stays in place for the copy.
  Stub(LoadMenuTable3301);
  Stub(ResetMenuDataRows);
  const Calls<Ptr<void>, Ptr<void>, u32>& sent = Stub(SendMenuImageToGsFlush);
  ColourPresetBlock->groups[2][15] = 66;
  SendColourPresetToGs(0, 11);
  EXPECT_THAT(StubCallNames(),
              ElementsAre("LoadMenuTable3301", "ResetMenuDataRows", "SendMenuImageToGsFlush"));
  for (i32 g = 0; g < 4; ++g) {
    // Preset 11 begins (11 - 1) * 15 = 150 records after the first with key 1; preset 1 below
    // begins at that record itself.
    EXPECT_EQ(ColourPresetBlock->groups[g][0], 5000 + kBase + 150);
    EXPECT_EQ(ColourPresetBlock->groups[g][14], 5000 + kBase + 164);
  }
  EXPECT_EQ(ColourPresetBlock->groups[2][15], 66);
  SendColourPresetToGs(7, 1);
  EXPECT_EQ(ColourPresetBlock->groups[1][0], 5000 + kBase);
  EXPECT_THAT(sent, ElementsAre(FieldsAre(Ptr<void>(0x1CD4F20), Ptr<void>(0x1CD3B20), 0u),
                                FieldsAre(Ptr<void>(0x1CD4F20), Ptr<void>(0x1CD3B20), 64u)));
}

}  // namespace
}  // namespace lifted

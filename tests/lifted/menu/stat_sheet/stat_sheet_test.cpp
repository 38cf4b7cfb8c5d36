// The stat sheet: the layout of its work area, its build schedule, the back button and the
// hand-over to the screen that opened it.
#include <string>
#include <vector>

#include "lifted/menu/colour_screens/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/link_settings/routines.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/shared_dialogs/routines.h"
#include "lifted/menu/stat_sheet/records.h"
#include "lifted/menu/stat_sheet/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/two_player_battle/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"
#include "support/game/menu_frames.h"

namespace lifted {
namespace {

GLOBAL(0x4CF810, BuildTable, u32[5]);
GLOBAL(0x4DA0E0, ModelViewWorkPointer, u32);

constexpr u64 kBack = 0x40000000;

// The slot's start is rounded up to a multiple of 16, so 0x1000008 becomes 0x1000010, and a start
// already on such a bound stays. The model view follows 3920 bytes on, also a multiple of 16, so
// one rounding aligns both.
TEST_F(GameTest, TheSheetAndTheModelViewShareSlotFiveOnSixteenByteBounds) {
  struct Case {
    u32 slot;
    u32 sheet;
  };
  for (const Case c : {Case{0x1000008, 0x1000010}, Case{0x1000000, 0x1000000}}) {
    MenuWorkAreaTable[5] = Ptr<u8>(c.slot);
    EXPECT_EQ(LayoutWorkAreaSlot5(), 11216);
    EXPECT_EQ(StatSheetWorkPointer.Load().address, c.sheet);
    EXPECT_EQ(ModelViewWorkPointer, c.sheet + 3920);
  }
}

// Runs the sheet's two tasks frame by frame and notes which blocks go to the widget makers and
// which sounds play. The work area is not filled by OpenStatSheet, so blocks are told apart by
// address and not by what they hold.
class StatSheet : public GameTest, public MenuFrames<StatSheet> {
 public:
  static constexpr i32 kTask = 3;

  StatSheet() : MenuFrames({.passes = kMenuScreenPasses | kDeferredCallsPass, .gated = true}) {
    StatSheetWorkPointer = New<StatSheetWork>();
    // Leaving clears the task entries at this index, so it must match the place where the two
    // tasks are registered.
    StatSheetWorkPointer.Load()->task_index = kTask;
    MenuSlotTables->screen_tasks[kTask] = MenuSlotRoutine(StatSheetTask.pc);
    MenuSlotTables->screen_post_tasks[kTask] = MenuSlotRoutine(StatSheetPostTask.pc);
    // One word for each build group, used at frames 5, 8, 11, 14 and 17. Each must lie inside the
    // task, since a word outside it ends the call.
    const u32 blocks[] = {0x25703C, 0x257070, 0x2570BC, 0x257128, 0x257208};
    for (i32 k = 0; k < 5; ++k) BuildTable[k] = blocks[k];
    PlantFloats(Ptr<F32>(0x4D8DE4), {1.5f, 2.5f, 3.5f});
    Stub(CreateMenuWindow, [this](Ptr<MenuWindowParams> block) {
      // The windows come first, 80 bytes each, and 22 of them fill the 1760 bytes before the
      // labels, which take 48 each. An address 2672 past the sheet is therefore label 19.
      made.push_back("w" + std::to_string((block.address - Sheet().address) / 80));
      return 0;
    });
    Stub(CreateMenuLabel, [this](Ptr<MenuLabelParams> block) {
      made.push_back("l" + std::to_string((block.address - Sheet().address - 1760) / 48));
      return Ptr<MenuLabelRecord>();
    });
    Stub(CreateMenuSjisTextBox, [this](Ptr<MenuTextBoxParams>) { made.push_back("text"); });
    Stub(PlaySoundEffect, [this](i32 sound, i32 volume) {
      sounds.push_back(sound * 1000 + volume);
      return 0;
    });
  }

  static Ptr<StatSheetWork> Sheet() { return StatSheetWorkPointer; }

  std::vector<std::string> made;
  std::vector<i32> sounds;
};

TEST_F(StatSheet, TheGroupsComeEveryThirdFrameAndTheInputOpensAtTwentyAndFortyFive) {
  const auto& views = Stub(QueueModelView);
  std::vector<std::string> at[50];
  std::vector<i32> phase;
  for (i32 n = 0; n < 50; ++n) {
    // Clearing before each frame leaves in at[n] only what frame n made, with n counted from 0.
    made.clear();
    Frame();
    at[n] = made;
    phase.push_back(MenuInputPhase);
  }
  EXPECT_THAT(at[5], ElementsAre("w0"));
  EXPECT_THAT(views, ElementsAre(FieldsAre(1, F32(-7.0f), F32(1.5f), F32(2.5f), F32(3.5f))));
  EXPECT_THAT(at[8], ElementsAre("w1", "w2", "l0", "text"));
  EXPECT_THAT(at[11], ElementsAre("w3", "l1", "w4", "l2", "w5", "l3", "l19", "l20", "l21"));
  std::vector<std::string> rows;
  // Each window is followed by the caption numbered two lower, from w6 with l4 to w20 with l18.
  for (i32 j = 6; j <= 20; ++j) {
    rows.push_back("w" + std::to_string(j));
    rows.push_back("l" + std::to_string(j - 2));
  }
  // The values come after all the rows. Labels 25 and 31 are absent because their captions have no
  // value, and 19 to 21 were made at frame 11.
  for (const i32 k : {22, 23, 24, 26, 27, 28, 29, 30, 32, 33, 34, 35, 36})
    rows.push_back("l" + std::to_string(k));
  EXPECT_EQ(at[14], rows);
  EXPECT_THAT(at[17], ElementsAre("w21"));
  for (const i32 n : {0, 4, 6, 9, 18, 19, 20, 44, 46}) EXPECT_TRUE(at[n].empty()) << n;
  EXPECT_EQ(phase[19], 0);
  EXPECT_EQ(phase[20], 1);
  EXPECT_EQ(phase[44], 1);
  EXPECT_EQ(phase[45], 2);
  EXPECT_EQ(Sheet()->frame_count, 50u);
}

TEST_F(StatSheet, APendingLeaveOfAnotherKindKeepsTheInputAtOne) {
  Stub(QueueModelView);
  for (i32 n = 0; n < 45; ++n) Frame();
  // Set just before frame 45, which would otherwise raise the phase to 2. The sheet's own request
  // is 5, so a 3 does not start its exit count either.
  MenuLeaveRequest = 3;
  Frame();
  EXPECT_EQ(MenuInputPhase, 1);
  EXPECT_EQ(Sheet()->exit_count, 0);
}

TEST_F(StatSheet, TheBackButtonEndsTheSheetTwentyCallsLaterAndQueuesTheOpenersEntry) {
  struct Case {
    i32 way_back;
    const char* layout;
  };
  Stub(LayoutWorkAreaSlot1);  // Written now: the cases look for the calls.
  Stub(LayoutWorkAreaSlot12);
  Stub(LayoutWorkAreaSlot14);
  Stub(EndModelView);
  StubPending();
  std::vector<i32> entered;
  // The hundreds tell the entries apart: ways back 0, 1 and 2 with the argument 4 record 4, 104
  // and 204.
  Stub(MenuScreenD2Entry, [&](i32 a) { entered.push_back(a); });
  Stub(MenuScreenG2Entry, [&](i32 a, i32) { entered.push_back(100 + a); });
  Stub(MenuScreenH2Entry, [&](i32 a) { entered.push_back(200 + a); });
  for (const Case c : {Case{0, "LayoutWorkAreaSlot1"}, Case{1, "LayoutWorkAreaSlot14"},
                       Case{2, "LayoutWorkAreaSlot12"}, Case{7, nullptr}}) {
    // Leaving zeroes the work pointer and both task entries, so each case has to set them up
    // again.
    StatSheetWorkPointer = New<StatSheetWork>();
    Sheet()->task_index = kTask;
    MenuSlotTables->screen_tasks[kTask] = MenuSlotRoutine(StatSheetTask.pc);
    MenuSlotTables->screen_post_tasks[kTask] = MenuSlotRoutine(StatSheetPostTask.pc);
    MenuLeaveRequest = 0;
    sounds.clear();
    entered.clear();
    // Kept because the global pointer is zero after the last frame, when done is still to be read.
    const Ptr<StatSheetWork> sheet = Sheet();
    sheet->way_back = c.way_back;
    sheet->way_back_argument = 4;

    for (i32 n = 0; n < 20; ++n) Frame(kBack);  // Before the input opens nothing comes through.
    EXPECT_TRUE(sounds.empty());
    for (i32 n = 20; n < 30; ++n) Frame();
    Frame(kBack);
    EXPECT_THAT(sounds, ElementsAre(1003127));
    EXPECT_EQ(MenuInputPhase, 0);
    EXPECT_EQ(MenuLeaveRequest, 5);
    // The press, these 18 frames and the one after them make the twenty calls. They cover frames
    // 31 to 48, and so frame 45.
    for (i32 n = 0; n < 18; ++n) Frame(kBack);  // Further presses change nothing.
    EXPECT_EQ(sounds.size(), 1u);
    EXPECT_EQ(MenuInputPhase, 0);  // The change at 45 no longer comes.
    EXPECT_TRUE(entered.empty());
    EXPECT_EQ(StatSheetWorkPointer.Load().address, sheet.address);

    ForgetStubCalls();
    Frame();
    const std::vector<std::string> last = StubCallNames();
    if (c.layout) {
      EXPECT_THAT(last, testing::Contains(std::string(c.layout)));
      EXPECT_EQ(entered.size(), 1u);
      EXPECT_EQ(entered.at(0), c.way_back * 100 + 4);
    } else {
      EXPECT_TRUE(entered.empty());
    }
    // The model view ends before the opener's work area is laid out. The checks from here on hold
    // for way back 7 too: with no entry to call, the sheet still closes and stores its argument.
    EXPECT_EQ(last.front(), "EndModelView");
    EXPECT_EQ(sheet->done, 1);
    EXPECT_EQ(MenuLeaveRequest, 0);
    EXPECT_EQ(MenuUnk4685C4, 1);
    EXPECT_EQ(MenuFrameReport, 1);
    EXPECT_EQ(MenuCallArguments->deferred[0], 4);
    EXPECT_EQ(StatSheetWorkPointer.Load().address, 0u);
    EXPECT_EQ(MenuSlotTables->screen_tasks[kTask].Load().pc, 0u);
    EXPECT_EQ(MenuSlotTables->screen_post_tasks[kTask].Load().pc, 0u);
  }
}

// A table word outside the task is a tail call that ends the frame's call: no count, no input.
TEST_F(StatSheet, ABuildWordOutsideTheTaskEndsTheCall) {
  Stub(QueueModelView);
  const auto& tail = Stub(EndModelView);
  // The address of a stubbed routine serves as the outside word. Frame 5 reaches it, and the count
  // stays at 5 because the call ends before the increment.
  BuildTable[0] = EndModelView.pc;
  for (i32 n = 0; n < 6; ++n) Frame(n == 5 ? kBack : 0);
  EXPECT_EQ(tail.size(), 1u);
  EXPECT_EQ(Sheet()->frame_count, 5u);
  EXPECT_TRUE(sounds.empty());
}

}  // namespace
}  // namespace lifted

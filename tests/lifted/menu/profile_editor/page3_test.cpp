// Screen M's third page: the keypad's staged build and the hand-over once it is closed.
#include <string>
#include <vector>

#include "lifted/menu/profile_editor/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Runs the routine of the third page one frame at a time, with the window, label and list creators
// stubbed so that each appends a short name to `made`. The page picks a build stage from
// build_step through ScreenMPage3CaseTable, opens input at step 35, and in input phase 2 ends its
// frame with the keypad step. The tests share one work record behind ScreenMWorkPointer, so the
// pointer and the table must be filled before the page runs; the fixture's constructor does both.
constexpr u32 kStages[7] = {0x247B64, 0x247E8C, 0x247EB0, 0x247ED4, 0x247EF8, 0x247F14, 0x247F14};
// The pad bits 0x2000 and 0x4000 moved up 16 places, because Frame writes the pad's whole word and
// not its 16-bit parts.
constexpr u64 kCross = 0x20000000, kCircle = 0x40000000;

class ProfileEditorShortTextPage : public GameTest {
 public:
  ProfileEditorShortTextPage() {
    ScreenMWorkPointer = work;
    for (i32 k = 0; k < 7; ++k) ScreenMPage3CaseTable[k] = kStages[k];
    Stub(CreateMenuWindow, [this](Ptr<MenuWindowParams> p) {
      made.push_back("W" + std::to_string((p.address - (work->windows + 0).address) / 80));
      return 0;
    });
    Stub(CreateMenuLabel, [this](Ptr<MenuLabelParams> p) {
      // Labels are named from 1, so labels[37] is "L38"; windows and lists are named by their
      // index from 0.
      made.push_back("L" + std::to_string((p.address - (work->labels + 0).address) / 48 + 1));
      return Ptr<MenuLabelRecord>();
    });
    Stub(CreateMenuList, [this](Ptr<MenuListParams> p) {
      made.push_back("list" + std::to_string((p.address - (work->lists + 0).address) / 72));
    });
    Stub(FindMenuList, [](i32) { return -1; });
    Stub(CloseMenuList);
  }

  // The page alone, `buttons` as the first pad's word, then the build step that its task counts.
  void Frame(u64 buttons) {
    MenuInputBlock[0]->all = buttons;
    made.clear();
    ScreenMPage3();
    work->build_step = work->build_step + 1;
  }

  Ptr<ScreenMWork> work = New<ScreenMWork>();
  std::vector<std::string> made;
};

TEST_F(ProfileEditorShortTextPage, TheKeypadComesUpARowEveryThreeFramesAndOpensOnTheShortText) {
  work->short_text[0] = '4';
  work->build_step = 1;
  std::vector<std::vector<std::string>> frames;
  // build_step starts at 1 and Frame raises it after the page, so frames[n] holds what step n + 1
  // made. Stage k falls on step 5 + 3k: frames[7] is step 8, which is stage 1.
  for (i32 n = 0; n < 35; ++n) {
    Frame(0);
    frames.push_back(made);
  }
  EXPECT_THAT(frames[4], ElementsAre("W0"));  // step 5: the layout and the title only
  EXPECT_THAT(frames[7], ElementsAre("W26", "W28", "W29", "W30"));
  EXPECT_THAT(frames[19], ElementsAre("W40", "W41", "L38", "L39", "L40"));  // step 20
  EXPECT_THAT(frames[22], ElementsAre("L41", "L42"));                       // step 23
  // Step 35 opens the input, and the keypad step of the same frame makes the middle column's list.
  EXPECT_THAT(frames[34], ElementsAre("list5", "list7"));
  for (const i32 quiet : {0, 3, 5, 6, 23, 33}) EXPECT_TRUE(frames[quiet].empty()) << quiet;
  EXPECT_EQ(work->keypad_state, 1);  // opened at step 14
  EXPECT_EQ(work->text_length, 1);
  EXPECT_EQ(MenuInputPhase, 2);
  const Ptr<MenuWindowParams> key = work->windows + (28 + 13);
  EXPECT_EQ(key->left, F32(248.0f));
  EXPECT_EQ(key->top, F32(172.0f));
  EXPECT_EQ(key->bottom, F32(194.0f));
  // The label of the key above, "L42", stands ten to the right of its window's left edge at 248.
  EXPECT_EQ(work->labels[41]->x, F32(258.0f));
  EXPECT_EQ(work->lists[6]->left, F32(196.0f));
  EXPECT_EQ(work->lists[8]->right, F32(332.0f));
  EXPECT_EQ(work->lists[8]->bottom, F32(76.0f));
  EXPECT_EQ(work->windows[0]->right, F32(380.0f));
}

TEST_F(ProfileEditorShortTextPage, ClosingTheKeypadHandsOverToTheFirstPageOnce) {
  const auto& sounds = Stub(PlaySoundEffect);
  work->build_step = 40;
  MenuInputPhase = 2;
  // A value other than the expected 0, so that the check below proves the hand-over wrote it.
  work->outcome = -1;
  ScreenMOpenKeypad(work->short_text);
  MenuCursorTable[1] = 10;
  Frame(kCross);
  EXPECT_EQ(work->short_text[0], '0');
  MenuDialogOpen = 1;  // a dialog holds the keypad
  Frame(kCircle);
  EXPECT_EQ(work->keypad_state, 2);
  MenuDialogOpen = 0;
  Frame(kCircle);
  EXPECT_EQ(work->outcome, 0);
  EXPECT_EQ(MenuInputPhase, 0);
  EXPECT_EQ(work->handed_over, 1);
  EXPECT_EQ(MenuLeaveRequest, 5);
  EXPECT_THAT(sounds, ElementsAre(FieldsAre(1003, 127)));
}

TEST_F(ProfileEditorShortTextPage, AnUnknownStageStopsTheRunByName) {
  // 0x247C00 lies between the first two stage addresses but equals none of the seven. Step 5 makes
  // the page read entry 0.
  ScreenMPage3CaseTable[0] = 0x247C00;
  work->build_step = 5;
  EXPECT_THAT(StopTextOf([] { ScreenMPage3(); }), testing::HasSubstr("no known case"));
}

TEST_F(ProfileEditorShortTextPage,
       AStageWordOutsideThePageGoesOnThereWithTheWordInA0AndEndsTheFrame) {
  constexpr u32 kElsewhere = 0x100400;
  ScreenMPage3CaseTable[1] = kElsewhere;
  const auto& elsewhere = Stub(Fn<void(u32)>(kElsewhere));
  const auto& steps = Stub(ScreenMKeypadStep, [](Ptr<char>, i32) { return 0; });
  MenuInputPhase = 2;
  work->build_step = 8;
  ScreenMPage3();
  EXPECT_THAT(elsewhere, ElementsAre(FieldsAre(kElsewhere)));
  // Neither stage 1's key windows nor the keypad step of the page's tail.
  EXPECT_TRUE(made.empty());
  EXPECT_TRUE(steps.empty());
  // Step 9 falls between two stages, so no table word is used and the page reaches its keypad
  // step. The single call counted below is this frame's, as step 8 made none.
  work->build_step = 9;
  ScreenMPage3();
  EXPECT_EQ(steps.size(), 1u);
}

}  // namespace
}  // namespace lifted

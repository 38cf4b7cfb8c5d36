// Screen M's second page: the build of the text column and the keypad, choosing a text, editing
// it on the keypad, and going back.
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

// UP and DOWN are bits of the low half, which repeats. RIGHT is taken from the newly pressed half,
// the same bit 0x20 moved up by 16.
constexpr u64 kUp = 0x10, kDown = 0x40, kRightPressed = 0x200000;
constexpr u64 kCross = 0x20000000, kCircle = 0x40000000;

class ProfileEditorTextPage : public GameTest {
 public:
  ProfileEditorTextPage() {
    ScreenMWorkPointer = work;
    Stub(CreateMenuWindow, [this](Ptr<MenuWindowParams> p) {
      windows.push_back(static_cast<i32>((p.address - (work->windows + 0).address) / 80));
      return 0;
    });
    Stub(CreateMenuLabel, [this](Ptr<MenuLabelParams> p) {
      // Logged one higher than the block's index, so labels[42] appears as 43.
      labels.push_back(static_cast<i32>((p.address - (work->labels + 0).address) / 48) + 1);
      return Ptr<MenuLabelRecord>();
    });
    Stub(CreateMenuList);
    Stub(FindMenuList, [](i32) { return -1; });
    Stub(CloseMenuList);
    Stub(PlaySoundEffect);
    // A different text in each row lets a check tell which row was copied.
    for (i32 j = 0; j < 10; ++j) SetText(work->texts[j], "text" + std::to_string(j));
  }

  static void SetText(Ptr<char> to, const std::string& text) {
    // Runs up to and including the size, so the terminator is written as well; Text reads until it
    // finds one.
    for (size_t n = 0; n <= text.size(); ++n) to[static_cast<i32>(n)] = text.c_str()[n];
  }
  static std::string Text(Ptr<char> text) {
    std::string s;
    for (i32 n = 0; text[n] != 0; ++n) s += text[n];
    return s;
  }

  // The page alone, `buttons` as the first pad's word, then the build step that its task counts.
  void Frame(u64 buttons) {
    MenuInputBlock[0]->all = buttons;
    ScreenMPage2();
    work->build_step = work->build_step + 1;
  }

  Ptr<ScreenMWork> work = New<ScreenMWork>();
  std::vector<i32> windows, labels;
};

TEST_F(ProfileEditorTextPage, TheColumnAndTheKeypadGrowARowEveryThreeFrames) {
  // Twenty characters, longer than the column shows: the header takes them all, the row only the
  // first fifteen.
  SetText(work->texts[3], "0123456789ABCDEFGHIJ");
  MenuCursorTable[0] = 3;
  work->build_step = 1;
  for (i32 n = 0; n < 40; ++n) Frame(0);
  // Every text row and all fourteen keys, each once; never the missing fifteenth key.
  EXPECT_EQ(windows.size(), 1u + 1 + 10 + 14 + 1);
  EXPECT_EQ(labels.size(), 1u + 10 + 14);
  EXPECT_EQ(std::count(windows.begin(), windows.end(), 42), 0);
  EXPECT_EQ(std::count(labels.begin(), labels.end(), 43), 0);
  EXPECT_EQ(Text(work->header_text), "0123456789ABCDEFGHIJ");
  EXPECT_EQ(Text(work->row_texts[3]), "0123456789ABCDE");  // cut to fifteen
  EXPECT_EQ(Text(work->row_texts[9]), "text9");
  EXPECT_EQ(MenuInputPhase, 2);
  // The keypad's last key: row 4, column 1.
  const Ptr<MenuWindowParams> key = work->windows + (28 + 13);
  EXPECT_EQ(key->left, F32(408.0f));
  EXPECT_EQ(key->top, F32(216.0f));
  EXPECT_EQ(key->right, F32(440.0f));
  EXPECT_EQ(key->slot_request, 151);
  // Key texts lie two bytes apart, six to a row of three keys: row 4, column 1 gives 24 + 2 = 26,
  // which is 13 * 2.
  EXPECT_EQ(work->labels[28 + 13 - 1 + 1]->text.Load().address, 0x496AF8u + 6 * 4 + 2);
  EXPECT_EQ(work->labels[41]->slot_request, 211);
  // List 8 serves the keypad's column 2. It has four keys, 2, 5, 8 and 11, since the fifteenth is
  // missing.
  EXPECT_EQ(work->lists[8]->count, 4);
  EXPECT_EQ(work->lists[8]->slot_request, 426);
  EXPECT_EQ(work->windows[0]->right, F32(380.0f));
}

TEST_F(ProfileEditorTextPage, UpAndDownChooseATextAndRightEditsItOnTheKeypad) {
  MenuInputPhase = 2;
  work->build_step = 40;
  MenuCursorTable[0] = 0;
  // There is no wait between moves here as on the first page: the DOWN of the next frame counts at
  // once and wraps from 9 to 0.
  Frame(kUp | kDown);  // up wins, and wraps
  EXPECT_EQ(MenuCursorTable[0], 9);
  EXPECT_EQ(Text(work->header_text), "text9");
  Frame(kDown);
  EXPECT_EQ(MenuCursorTable[0], 0);
  // Opening the keypad takes the frame, so the UP given with it doesn't move the row.
  Frame(kRightPressed | kUp);
  EXPECT_EQ(work->keypad_state, 1);
  EXPECT_EQ(work->text_length, 5);
  EXPECT_EQ(MenuCursorTable[0], 0);
  // Key 4 is under the cursor: "5"; the column follows the typing, the text waits.
  Frame(kCross);
  EXPECT_EQ(Text(work->header_text), "text05");
  EXPECT_EQ(Text(work->row_texts[0]), "text05");
  // Typing changes the header and the visible row only; the stored text is written when the keypad
  // closes with a change.
  EXPECT_EQ(Text(work->texts[0]), "text0");
  Frame(kCircle);  // closes the keypad, not the page
  EXPECT_EQ(work->keypad_state, 0);
  EXPECT_EQ(Text(work->texts[0]), "text05");
  EXPECT_EQ(MenuInputPhase, 2);
  EXPECT_EQ(work->handed_over, 0);
}

TEST_F(ProfileEditorTextPage, AKeypadClosedWithoutAChangeReloadsTheEditLine) {
  MenuInputPhase = 2;
  work->build_step = 40;
  MenuCursorTable[0] = 2;
  ScreenMOpenKeypad(work->header_text);
  // Written behind the keypad's back, so its change flag stays down. Closing then discards the
  // line and loads the stored text again.
  SetText(work->header_text, "stale");
  Frame(kCircle);
  EXPECT_EQ(Text(work->header_text), "text2");
  EXPECT_EQ(Text(work->row_texts[2]), "text2");
}

TEST_F(ProfileEditorTextPage, CrossKeepsTheChoiceForTheNextVisitAndCircleDoesNot) {
  const auto& sounds = Stub(PlaySoundEffect);
  work->build_step = 40;
  work->page2_saved_cursor = 1;
  struct Case {
    u64 buttons;
    i32 saved;
  };
  // CIRCLE goes first to show that the earlier 1 survives. With both buttons down CROSS wins and
  // stores 6, the row whose text the first page shows in its header when it is built.
  for (const Case& c : {Case{kCircle, 1}, Case{kCross | kCircle, 6}}) {
    MenuInputPhase = 2;
    MenuLeaveRequest = 0;
    work->handed_over = 0;
    work->outcome = -1;
    MenuCursorTable[0] = 6;
    // Leaving comes before the other buttons: the cursor stays on 6 despite DOWN.
    Frame(c.buttons | kDown | kRightPressed);
    EXPECT_EQ(work->outcome, 0);
    EXPECT_EQ(work->page2_saved_cursor, c.saved);
    EXPECT_EQ(MenuCursorTable[0], 6);
    EXPECT_EQ(MenuInputPhase, 0);
    EXPECT_EQ(MenuLeaveRequest, 5);
    EXPECT_EQ(work->handed_over, 1);
  }
  EXPECT_THAT(sounds, ElementsAre(FieldsAre(1003, 127), FieldsAre(1002, 127)));
}

}  // namespace
}  // namespace lifted

// Screen M's keypad: entering, deleting and clearing characters, the cursor's moves over the
// grid, closing, and the column lists that follow the cursor.
#include <map>
#include <string>
#include <vector>

#include "lifted/menu/profile_editor/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

constexpr u64 kCross = 0x20000000, kCircle = 0x40000000, kSquare = 0x80000000;
constexpr u64 kLeft = 0x80, kRight = 0x20, kUp = 0x10, kDown = 0x40;

class ProfileEditorKeypad : public GameTest {
 public:
  ProfileEditorKeypad() {
    ScreenMWorkPointer = work;
    MenuInputPhase = 2;
    Stub(PlaySoundEffect);
    // The menu's lists, as far as the keypad sees them: made, closing, gone.
    Stub(FindMenuList, [this](i32 id) { return lists.count(id) ? 1 : -1; });
    Stub(DestroyMenuList, [this](i32 id) {
      log.push_back("destroy " + std::to_string(id - 0x1A8));
      lists.erase(id);
    });
    Stub(CloseMenuList, [this](i32 id) {
      log.push_back("close " + std::to_string(id - 0x1A8));
      lists[id] = "closing";
      return 0;
    });
    Stub(CreateMenuList, [this](Ptr<MenuListParams> params) {
      const i32 column = static_cast<i32>((params.address - (work->lists + 6).address) / 72);
      log.push_back("create " + std::to_string(column));
      lists[0x1A8 + column] = "open";
    });
  }

  // One keypad step alone, `buttons` as the first pad's word, which stays; gives its answer.
  i32 Press(u64 buttons, i32 limit = 32) {
    MenuInputBlock[0]->all = buttons;
    return ScreenMKeypadStep(text, limit);
  }

  std::string Text() const {
    std::string s;
    for (i32 n = 0; text[n] != 0; ++n) s += text[n];
    return s;
  }

  Ptr<ScreenMWork> work = New<ScreenMWork>();
  Ptr<char> text = NewBytes(40).As<char>();
  std::map<i32, std::string> lists;
  std::vector<std::string> log;
};

TEST_F(ProfileEditorKeypad, OpeningMeasuresTheTextAndPutsTheCursorOnKeyFour) {
  text[0] = '5';
  text[1] = '5';
  for (i32 k = 0; k < 5; ++k) MenuCursorTable[k] = 9;
  EXPECT_EQ(ScreenMOpenKeypad(text), -1);
  EXPECT_EQ(work->keypad_state, 1);
  EXPECT_EQ(work->text_length, 2);
  EXPECT_EQ(MenuCursorTable[0], 9);
  EXPECT_EQ(MenuCursorTable[1], 4);
  EXPECT_EQ(MenuCursorTable[2], -1);
  EXPECT_EQ(MenuCursorTable[3], 1);
  EXPECT_EQ(MenuCursorTable[4], -1);
  for (i32 c = 0; c < 3; ++c) {
    EXPECT_EQ(work->keypad_rows[c]->requested, -1);
    EXPECT_EQ(work->keypad_rows[c]->shown, -1);
  }
  EXPECT_EQ(work->last_list_column, 1);
  EXPECT_EQ(work->previous_list_column, 1);
  // The first step makes the middle column's list.
  EXPECT_EQ(Press(0), 0);
  EXPECT_THAT(log, ElementsAre("create 1"));
  EXPECT_EQ(work->keypad_rows[1]->shown, 1);
}

TEST_F(ProfileEditorKeypad, CrossEntersTheKeysCharacterUpToTheLimitAndTheClearKeyEmptiesTheText) {
  ScreenMOpenKeypad(text);
  struct Case {
    i32 key;
    std::string after;
  };
  const Case cases[] = {{0, "1"},     {8, "19"},     {9, "19^"},
                        {10, "19^0"}, {11, "19^0;"}, {13, "19^0;-"}};
  for (const Case& c : cases) {
    MenuCursorTable[1] = c.key;
    EXPECT_EQ(Press(kCross | kLeft), 0);  // CROSS first; the cursor stays
    EXPECT_EQ(MenuCursorTable[1], c.key);
    EXPECT_EQ(Text(), c.after);
    EXPECT_EQ(work->text_changed, 1);
  }
  EXPECT_EQ(work->keypad_state, 2);
  EXPECT_EQ(work->text_length, 6);

  // Full at the limit: nothing changes, the flag stays down; the clear key still clears.
  work->keypad_state = 1;
  MenuCursorTable[1] = 4;
  EXPECT_EQ(Press(kCross, 6), 0);
  EXPECT_EQ(Text(), "19^0;-");
  EXPECT_EQ(work->text_changed, 0);
  EXPECT_EQ(work->keypad_state, 1);
  MenuCursorTable[1] = 12;
  Press(kCross, 6);
  EXPECT_EQ(Text(), "");
  EXPECT_EQ(work->text_length, 0);
  EXPECT_EQ(work->keypad_state, 2);
}

TEST_F(ProfileEditorKeypad, SquareDeletesTheLastCharacterAndMarksEvenAnEmptyTextChanged) {
  text[0] = '1';
  text[1] = '2';
  ScreenMOpenKeypad(text);
  Press(kSquare);
  EXPECT_EQ(Text(), "1");
  Press(kSquare);
  Press(kSquare);
  EXPECT_EQ(work->text_length, 0);
  EXPECT_EQ(text[0], 0);
  EXPECT_EQ(work->text_changed, 1);
  EXPECT_EQ(work->keypad_state, 2);
}

TEST_F(ProfileEditorKeypad, CircleClosesTheKeypadAndTellsWhetherTheTextChanged) {
  ScreenMOpenKeypad(text);
  Press(0);
  log.clear();
  EXPECT_EQ(Press(kCircle | kCross), 0);  // CROSS wins
  EXPECT_EQ(Press(kCircle), 1);
  EXPECT_EQ(work->keypad_state, 0);
  for (i32 k = 1; k < 5; ++k) EXPECT_EQ(MenuCursorTable[k], -1);
  EXPECT_THAT(log, ElementsAre("destroy 1"));  // at once, without its closing

  ScreenMOpenKeypad(text);
  Press(0);
  EXPECT_EQ(Press(kCircle), 2);  // nothing changed since it opened
}

TEST_F(ProfileEditorKeypad, TheDirectionsWrapOverTheGridAndSkipTheMissingKey) {
  const i32 moves[14][4] = {{2, 1, 12, 3},  {0, 2, 13, 4},   {1, 0, 11, 5},  {5, 4, 0, 6},
                            {3, 5, 1, 7},   {4, 3, 2, 8},    {8, 7, 3, 9},   {6, 8, 4, 10},
                            {7, 6, 5, 11},  {11, 10, 6, 12}, {9, 11, 7, 13}, {10, 9, 8, 2},
                            {13, 13, 9, 0}, {12, 12, 10, 1}};
  const u64 directions[4] = {kLeft, kRight, kUp, kDown};
  const auto& sounds = Stub(PlaySoundEffect);
  ScreenMOpenKeypad(text);
  for (i32 key = 0; key < 14; ++key) {
    for (i32 d = 0; d < 4; ++d) {
      MenuCursorTable[1] = key;
      Press(directions[d]);
      EXPECT_EQ(MenuCursorTable[1], moves[key][d]) << key << " " << d;
      const i32 to = moves[key][d];
      for (i32 c = 0; c < 3; ++c) EXPECT_EQ(MenuCursorTable[2 + c], c == to % 3 ? to / 3 : -1);
    }
  }
  EXPECT_EQ(sounds.size(), 56u);
  EXPECT_THAT(sounds[0], FieldsAre(1001, 127));
}

TEST_F(ProfileEditorKeypad, OnlyTheCursorsColumnKeepsAList) {
  ScreenMOpenKeypad(text);
  Press(0);  // column 1
  log.clear();
  Press(kUp);  // 4 to 1: the same column
  EXPECT_TRUE(log.empty());
  MenuCursorTable[1] = 3;
  MenuCursorTable[2] = 1;
  MenuCursorTable[3] = -1;
  // Key 3 in column 0; then right to 4 and to 5: entering column 2 lets the column-0 list go at
  // once while it is still closing.
  Press(0);
  EXPECT_THAT(log, ElementsAre("create 0", "close 1"));  // columns in their order
  log.clear();
  Press(kRight);
  EXPECT_THAT(log, ElementsAre("close 0", "destroy 1", "create 1"));
  log.clear();
  Press(kRight);
  EXPECT_THAT(log, ElementsAre("close 1", "destroy 0", "create 2"));
  EXPECT_EQ(lists.size(), 2u);
}

TEST_F(ProfileEditorKeypad, OutsideChoiceInputOrUnderADialogTheStepOnlyClearsItsFlag) {
  ScreenMOpenKeypad(text);
  work->text_changed = 1;
  MenuInputPhase = 1;
  EXPECT_EQ(Press(kCross), 0);
  EXPECT_EQ(work->text_changed, 0);
  MenuInputPhase = 2;
  MenuDialogOpen = 1;
  EXPECT_EQ(Press(kCircle), 0);
  EXPECT_EQ(work->keypad_state, 1);
  EXPECT_EQ(Text(), "");
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace lifted

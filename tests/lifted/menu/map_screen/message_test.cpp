// Screen F's message dialog: the line and the width that each kind takes, the blocks' cleared
// words, and the kinds that the screen never asks for.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "lifted/menu/loading/routines.h"
#include "lifted/menu/map_screen/routines.h"
#include "lifted/menu/shared_dialogs/records.h"
#include "lifted/menu/shared_dialogs/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Holds a copy of what ShowScreenFMessage hands to the long choice dialog, taken inside the stub
// so that it shows the values at the moment of opening. The kind selects a text record and a frame
// width; the record is found through the real table search by key. The sound is played for every
// kind, but the dialog is opened, and the open flag set, for kinds 1 to 3.
struct Opened {
  std::vector<float> rectangles;
  float title_x, text_x;
  u32 texts[3];
  i32 style, unk48;
  float height;
  u8 phase;
  i8 orange;
  u32 finish;
  u8 open;
  std::vector<u32> cleared;
};

class ScreenFMessage : public GameTest {
 protected:
  ScreenFMessage() {
    // These keys decide the lines: kind 1 shows record 20 itself, kind 2 the record after it, 21,
    // and kind 3 record 50.
    MenuTexts3302[20]->record = 19;
    MenuTexts3302[50]->record = 8;
    // The 260 comes back through the pointer, so finding it in text_x shows that the centred
    // position is used.
    Stub(CenteredTextX, [](Ptr<char>, Ptr<F32> x) {
      *x = 260.0f;
      return 0;
    });
    Stub(OpenLongChoiceDialog, [this](Ptr<LongChoiceDialogArgs> a) {
      Opened o;
      o.rectangles = HostFloats(a, 8);
      o.title_x = HostFloat(a->title_x);
      o.text_x = HostFloat(a->text_x);
      for (i32 k = 0; k < 3; ++k) o.texts[k] = a->texts[k].Load().address;
      o.style = a->style_word;
      o.unk48 = a->unk48;
      o.height = HostFloat(a->choice_height);
      o.phase = a->input_phase;
      o.orange = a->orange;
      // Read inside the stub, these two show that the finish routine and the open flag are set
      // before the dialog is opened.
      o.finish = MenuDialogRoutine.Load().pc;
      o.open = MenuDialogOpen;
      // Compared as bits, so the words must be entirely clear; a float comparison would also
      // accept minus zero.
      o.cleared = {a->first_choice_left.Load().bits, a->first_choice_top.Load().bits,
                   a->second_choice_left.Load().bits, a->second_choice_top.Load().bits};
      opened.push_back(o);
    });
    Stub(PlaySoundEffect, [this](i32 sound, i32 parameter) {
      sounds.push_back({sound, parameter});
      return 0;
    });
    StubAllBut(ShowScreenFMessage, FindTable3302Record);
  }
  static u32 Text(i32 record) { return Ptr<char>(MenuTexts3302[record]->text).address; }
  std::vector<Opened> opened;
  std::vector<std::pair<i32, i32>> sounds;
};

TEST_F(ScreenFMessage, EachKindShowsItsLineInItsFrame) {
  struct Case {
    i32 kind, record;
    float left, right;
  };
  for (const Case& c : {Case{1, 20, 100, 540}, Case{2, 21, 124, 516}, Case{3, 50, 124, 516}}) {
    opened.clear();
    // Cleared on each pass, so every kind has to set the flag itself.
    MenuDialogOpen = 0;
    ShowScreenFMessage(c.kind);
    ASSERT_EQ(opened.size(), 1u) << c.kind;
    const Opened& o = opened[0];
    // The inner rectangle lies 8 inside the outer one on each side: kind 1 gives 100 to 540
    // outside and 108 to 532 inside, with its title at 116.
    EXPECT_EQ(o.rectangles,
              (std::vector<float>{c.left, 180, c.right, 268, c.left + 8, 188, c.right - 8, 260}))
        << c.kind;
    EXPECT_EQ(o.title_x, c.left + 16) << c.kind;
    EXPECT_EQ(o.text_x, 260.0f);
    EXPECT_THAT(o.texts, ElementsAre(Text(c.record), 0u, 0u));
    EXPECT_EQ(o.style, 1);
    EXPECT_EQ(o.unk48, 100);
    EXPECT_EQ(o.height, 104.0f);
    EXPECT_EQ(o.phase, 2);
    EXPECT_EQ(o.orange, 0);
    EXPECT_EQ(o.finish, 0x227A90u);
    EXPECT_EQ(o.open, 1);
    EXPECT_THAT(o.cleared, ElementsAre(0u, 0u, 0u, 0u));
  }
  EXPECT_THAT(sounds,
              ElementsAre(FieldsAre(1017, 127), FieldsAre(1017, 127), FieldsAre(1017, 127)));
}

TEST_F(ScreenFMessage, WithoutTheKeyTheFirstRecordsAreShown) {
  // With key 19 gone the search ends at record 0, and kind 2 still adds one to it, which gives
  // record 1.
  MenuTexts3302[20]->record = 0;
  ShowScreenFMessage(2);
  EXPECT_EQ(opened.at(0).texts[0], Text(1));
}

TEST_F(ScreenFMessage, AKindTheScreenNeverAsksForOpensNothing) {
  ShowScreenFMessage(4);
  ShowScreenFMessage(-1);
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(MenuDialogOpen, 0);
  // One sound for each call, although neither opened a dialog.
  EXPECT_EQ(sounds.size(), 2u);
}

}  // namespace
}  // namespace lifted

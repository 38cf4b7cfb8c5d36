// The main page's drawing: what is drawn in each pass, the labels and the notice marks.
#include <string>
#include <vector>

#include "lifted/flow/boot/main_data.h"
#include "lifted/menu/card_pages/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/option_pages/routines.h"
#include "lifted/menu/submenus/records.h"
#include "lifted/menu/submenus/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Runs the main page's draw and overlay routines against recording stubs, so a test compares the
// names, order and arguments of the drawing calls instead of a picture. The constructor points
// SubmenuPagePointer at a fresh block, stubs the drawing routines and plants the label colour,
// depth and notice words that the page reads. A test then fills SubmenuMainCount, the entry list
// and the entry windows, calls the routine directly, and reads the recorded calls or the bytes the
// draw wrote back into the block.
class MainPageDrawing : public GameTest {
 public:
  MainPageDrawing() {
    SubmenuPagePointer = block;
    SubmenuProfile = PlayerProfiles[0];
    for (const auto drawing :
         {SubmenuDrawWindow, SubmenuDrawWindowCorners, SubmenuDrawNumberPanel}) {
      Stub(drawing);
    }
    for (const auto drawing : {SubmenuDrawListWindow, SubmenuDrawListWindowOverlay}) Stub(drawing);
    for (const auto drawing :
         {SubmenuDrawRuledPanel, SubmenuDrawProfileRows, SubmenuDrawFlagCountRow}) {
      Stub(drawing);
    }
    labels =
        &Stub(SubmenuDrawStringAlt, [this](Ptr<char>, i32, i32, Ptr<void> colour, F32, F32, F32) {
          // The recorded argument is only a pointer, so the four colour words are copied during
          // the call. Read after the draw, they would show only what that memory held last.
          const Ptr<i32> words = colour.As<i32>();
          colours.push_back({words[0], words[1], words[2], words[3]});
          return 0;
        });
    for (i32 i = 0; i < 3; ++i) TextBoxCaptionColour[i] = 10 + i;
    PlantFloats(&MainMenuLabelDepth, {0.25});
    // The words become 0x107, 0x10E and 0x115, whose low bytes 7, 14 and 21 are the marks expected
    // by the notice test.
    for (i32 i = 0; i < 3; ++i) Unk498ED0[i] = 0x100 + 7 * (i + 1);  // only the low byte counts
  }

  Ptr<SubmenuPageRecord> block = NewBytes(SubmenuPageRecord::kBytes).As<SubmenuPageRecord>();
  const Calls<Ptr<char>, i32, i32, Ptr<void>, F32, F32, F32>* labels = nullptr;
  std::vector<std::vector<i32>> colours;
};

TEST_F(MainPageDrawing, ThePageIsDrawnInItsOrderWithTheDialogLastAndOnlyWhileOneIsOpen) {
  const auto& lists = Stub(SubmenuDrawListWindow);
  const std::vector<std::string> page = {"SubmenuDrawListWindow", "SubmenuDrawListWindow",
                                         "SubmenuDrawWindow",     "SubmenuDrawNumberPanel",
                                         "SubmenuDrawRuledPanel", "SubmenuDrawProfileRows",
                                         "SubmenuDrawRuledPanel", "SubmenuDrawFlagCountRow"};
  // A count below zero draws no entry either, rather than running through memory.
  for (const i32 count : {0, -1}) {
    SubmenuMainCount = count;
    ForgetStubCalls();
    MainMenuPageDraw(0);
    EXPECT_EQ(StubCallNames(), page);
  }
  SubmenuMainCount = 1;
  block->dialog_kind = 1;
  ForgetStubCalls();
  MainMenuPageDraw(0);
  // The one entry's window is drawn before the page's own pieces. No string call is expected,
  // because that window has not been put in an opening state.
  std::vector<std::string> with_dialog = {"SubmenuDrawWindow"};
  with_dialog.insert(with_dialog.end(), page.begin(), page.end());
  with_dialog.push_back("SubmenuDrawListWindow");
  EXPECT_EQ(StubCallNames(), with_dialog);
  // ForgetStubCalls empties the list of names but not this record, so all three draws count: two
  // list windows each, plus the dialog's one, make seven.
  EXPECT_THAT(lists,
              ElementsAre(FieldsAre(&block->profile_list), FieldsAre(&block->entry_list_window),
                          FieldsAre(&block->profile_list), FieldsAre(&block->entry_list_window),
                          FieldsAre(&block->profile_list), FieldsAre(&block->entry_list_window),
                          FieldsAre(&block->dialog_list)));
}

TEST_F(MainPageDrawing, AnEntryShowsItsLabelWithItsShadowOnlyOnceItHasBegunToOpen) {
  SubmenuMainCount = 3;
  block->main_list[0] = 3;
  block->main_list[1] = 3;
  block->main_list[2] = 3;
  const Ptr<char> text = NewString("LOAD");
  MainMenuLabels[3]->text = text;
  const Ptr<SubmenuWindow> shown = block->entry_windows + 0;
  shown->state = 1;
  shown->target_x = 100.0f;
  shown->target_y = 50.0f;
  shown->alpha = 77;
  block->entry_windows[1]->state = 2;
  block->entry_windows[1]->hold = 2;  // still waiting to open
  MainMenuPageDraw(0);
  const F32 depth = GuestFloat(0.25);
  ASSERT_EQ(labels->size(), 2u);
  // The shadow comes first, one unit right and down, so the label covers it. The label sits 8 and
  // 5 inside the window's target: 100 + 8 = 108 and 50 + 5 = 55, with the shadow at 109 and 56.
  EXPECT_THAT(
      *labels,
      ElementsAre(FieldsAre(text, 255, 1, testing::_, GuestFloat(109), GuestFloat(56), depth),
                  FieldsAre(text, 255, 0, testing::_, GuestFloat(108), GuestFloat(55), depth)));
  EXPECT_THAT(colours, ElementsAre(ElementsAre(10, 11, 12, 77), ElementsAre(10, 11, 12, 77)));
}

TEST_F(MainPageDrawing, TheNoticeItemsWindowTakesTheMarkOfItsEntryModeAndKeepsIt) {
  struct Case {
    i32 mode;
    i32 profile;
    u8 item;
    u8 mark;
  };
  // Mode 2 takes word 1 for profile 1 but word 0 for profile 2, and mode 3 takes word 2. Mode 0,
  // or an item other than 1, must leave the planted 0x55 alone.
  for (const Case& c : std::vector<Case>{{1, 0, 1, 7},
                                         {2, 1, 1, 14},
                                         {2, 2, 1, 7},
                                         {3, 1, 1, 21},
                                         {0, 0, 1, 0x55},
                                         {1, 0, 2, 0x55}}) {
    SCOPED_TRACE(c.mode);
    SubmenuUnk4D9BA8 = c.mode;
    SubmenuProfile = PlayerProfiles[c.profile];
    SubmenuMainCount = 1;
    block->main_list[0] = c.item;
    block->entry_windows[0]->unk30 = 0x55;
    MainMenuPageDraw(0);
    EXPECT_EQ(block->entry_windows[0]->unk30, c.mark);
  }
}

TEST_F(MainPageDrawing, TheOverlayDrawsTheHighlightedEntriesCornersAndTheOpenDialogsPieces) {
  const auto& corners = Stub(SubmenuDrawWindowCorners);
  const auto& pieces = Stub(SubmenuDrawListWindowOverlay);
  SubmenuMainCount = 3;
  // Only a window with a glow phase gets corners, so one call is expected from three entries.
  block->entry_windows[1]->glow_phase = 1;
  MainMenuPageOverlay(1);
  EXPECT_THAT(corners, ElementsAre(FieldsAre(block->entry_windows + 1)));
  EXPECT_TRUE(pieces.empty());
  block->dialog_kind = 2;
  MainMenuPageOverlay(1);
  EXPECT_THAT(pieces, ElementsAre(FieldsAre(&block->dialog_list)));
}

}  // namespace
}  // namespace lifted

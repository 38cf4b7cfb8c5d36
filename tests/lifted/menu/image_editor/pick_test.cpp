// The colour pick: the colour under the cursor on each new Cross, and Circle first.
#include "lifted/menu/image_editor/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// A pick panel is made in the fixture and driven frame by frame through its own update routine. It
// reads the image pixel at the view's column and row words and stores it in the colour word, which
// the tests check along with the sounds and prompts. Nothing is picked until the guide's
// frame_state is 1, so the tests raise that and run a frame before pressing.
class PickPanel : public GameTest {
 protected:
  PickPanel() {
    Menu2DImagePtr = image;
    Menu2DPointerPtr = New<Menu2DPointerState>();
    view->column_word = New<i32>();
    view->row_word = New<i32>();
    // Pixels are stored row by row, 128 to a row, so this is column 9, row 5. The two marked cells
    // differ from each other and from the colour word's initial 0.
    image->pixels[5 * 128 + 9] = 200;
    image->pixels[0] = 7;
    Stub(AllocMenu2DElement, [this](u32) { return New<Menu2DElement>(); });
    guides = &Stub(SetRowBarEntries);
    shown = &Stub(ShowCellEntry);
    sounds = &Stub(PlaySoundEffect);
    // The panel is made last, because making it already uses the element and guide stubs above.
    panel = CreateMenu2DPickPanel(guide, messages, count, pending, view, colour);
    tool = ToolOf<Menu2DPickTool>(panel);
  }

  // A press reads 1 for its own frame and 2 afterwards, until a test sets it back to 0. That lets
  // a later Frame without a press stand for a button kept down.
  void Frame(i32 x, i32 y, std::initializer_list<Menu2DButton> pressed = {}) {
    *view->column_word = x;
    *view->row_word = y;
    for (const Menu2DButton button : pressed) Menu2DButtons[button] = 1;
    panel->update(panel);
    for (const Menu2DButton button : pressed) Menu2DButtons[button] = 2;  // Held on.
  }

  Ptr<Menu2DImageRecord> image = New<Menu2DImageRecord>();
  Ptr<Menu2DRowBar> guide = New<Menu2DRowBar>();
  Ptr<CellDisplayElement> messages = New<CellDisplayElement>();
  Ptr<Menu2DImageEditorPanel> view = New<Menu2DImageEditorPanel>();
  Ptr<i32> count = New<i32>();
  Ptr<i32> pending = New<i32>();
  Ptr<i32> colour = New<i32>();
  Ptr<Menu2DElement> panel;
  Ptr<Menu2DPickTool> tool;
  const Calls<Ptr<Menu2DRowBar>, i32, i32, i32, i32, i32>* guides;
  const Calls<Ptr<CellDisplayElement>, i32, i32>* shown;
  const Calls<i32, i32>* sounds;
};

TEST_F(PickPanel, ItWaitsForTheGuideThenPicksOncePerPress) {
  EXPECT_THAT(*guides, ElementsAre(FieldsAre(guide, -1, 0, 3, -1, -1)));
  EXPECT_EQ(panel->update.Load().pc, Menu2DPickPanelUpdate.pc);
  Frame(9, 5, {kMenu2DHeldCross});
  EXPECT_EQ(*colour, 0);  // The guide is still changing.
  EXPECT_THAT(*shown, IsEmpty());
  guide->frame_state = 1;
  // This frame brings up message 11. Cross is still at 2 from the early press, and that press is
  // not made up for later.
  Frame(9, 5);
  EXPECT_THAT(*shown, ElementsAre(FieldsAre(messages, 11, 0)));
  Frame(9, 5, {kMenu2DHeldCross});
  EXPECT_EQ(*colour, 200);
  EXPECT_EQ(view->input_enable, 1);
  Frame(0, 0);  // Cross still held: no second pick.
  EXPECT_EQ(*colour, 200);
  Menu2DButtons[kMenu2DHeldCross] = 0;
  Menu2DPointerPtr.Load()->held[0] = 1;  // The pointer's first button picks too.
  Frame(0, 0);
  EXPECT_EQ(*colour, 7);
  // Two sounds for two picks: neither the early press nor the held frame made one. The panel stays
  // open after a pick.
  EXPECT_THAT(*sounds, ElementsAre(FieldsAre(1006, 127), FieldsAre(1006, 127)));
  EXPECT_EQ(tool->close_request, 0);
}

// Both buttons are new in the same frame, and the colour word keeps its 0, so Circle is handled
// first and ends the frame's work.
TEST_F(PickPanel, CircleClosesEvenWithCrossBesideIt) {
  guide->frame_state = 1;
  Frame(9, 5);
  *count = 1;
  Frame(9, 5, {kMenu2DHeldCross, kMenu2DHeldCircle});
  EXPECT_EQ(*colour, 0);
  EXPECT_THAT(*sounds, ElementsAre(FieldsAre(1003, 127)));
  // The last entry is 5 because count was set to 1; the opening prompt had -1 there.
  EXPECT_THAT(guides->back(), FieldsAre(testing::_, 6, 0, 3, -1, 5));
  EXPECT_EQ(view->input_enable, 0);
  EXPECT_EQ(tool->close_request, 1);
}

// With free_move set, even a fresh Cross neither picks nor sounds.
TEST_F(PickPanel, APickWaitsWhileTheViewHoldsCrossOff) {
  guide->frame_state = 1;
  Frame(9, 5);
  view->free_move = 1;
  Frame(9, 5, {kMenu2DHeldCross});
  EXPECT_EQ(*colour, 0);
  EXPECT_THAT(*sounds, IsEmpty());
}

// The fixture's own panel has already set the guide once, so the count is compared with its value
// before this call and not with zero.
TEST_F(PickPanel, AFullListGivesNoPanelAndLeavesThePrompts) {
  Stub(AllocMenu2DElement, [](u32) { return Ptr<Menu2DElement>(nullptr); });
  const size_t before = guides->size();
  EXPECT_EQ(CreateMenu2DPickPanel(guide, messages, count, pending, view, colour).address, 0u);
  EXPECT_EQ(guides->size(), before);
}

}  // namespace
}  // namespace lifted

// The rectangle and ellipse panel: the style choice, the box in the preview and its painting.
#include "lifted/menu/image_editor/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"
#include "support/game/menu_frames.h"

namespace lifted {
namespace {

using testing::IsEmpty;

using Cell = std::pair<i32, i32>;

// The shape panel runs here against stubbed windows, mask and drawing routines. The panel works in
// two steps, a style choice and then a drawing step, and moves between them by replacing its
// update routine. Elements it waits for, such as the command cell, the first window, the icon row
// and the guide, are advanced by hand, so each test decides when the panel may go on. Cells drawn
// into the mask are collected in bits, and the painting is checked by the arguments handed to the
// fill.
class ShapePanel : public GameTest {
 protected:
  ShapePanel() {
    Menu2DPointerPtr = New<Menu2DPointerState>();
    view->grid = New<Menu2DGridElement>();
    view->column_word = New<i32>();
    view->row_word = New<i32>();
    *colour = 4;
    Stub(AllocMenu2DElement, [this](u32) { return New<Menu2DElement>(); });
    Stub(CreateMenu2DMaskElement,
         [this](u32, Ptr<u8>, Ptr<void>, i32, i32, i32, i32, i32, i32) { return mask; });
    // Windows are kept in the order they are made: index 0 is the outline window and index 1 the
    // filled one. The tests open them by writing their state.
    windows =
        &Stub(CreateLabelledWindow, [this](i32, Ptr<void>, i32, i32, i32, Ptr<char>, i32, i32) {
          made_windows.push_back(New<LabelledWindowElement>());
          return made_windows.back();
        });
    Stub(ShowLabelledWindow);
    Stub(CreateCornerFrameElement, [this](i32, i32, i32, i32, i32) { return icon_row; });
    Stub(ClearMaskBitmap);
    // The bits go into the test's list and not into the mask's memory, so the order of the visits
    // can be checked too.
    Stub(SetMaskBit, [this](Ptr<Menu2DMask>, i32 x, i32 y) {
      bits.emplace_back(x, y);
      return 0;
    });
    fills = &Stub(FillGridByMask);
    snapshots = &Stub(SaveMenu2DImageCopy);
    guides = &Stub(SetRowBarEntries);
    shown = &Stub(ShowCellEntry);
    sounds = &Stub(PlaySoundEffect);
  }

  Ptr<Menu2DElement> Open(i32 ellipse) {
    panel = OpenMenu2DShapePanel(guide, messages, count, pending, view, colour, command, ellipse);
    tool = ToolOf<Menu2DShapeTool>(panel);
    return panel;
  }

  void Frame(Cell cursor = {0, 0}, std::optional<Menu2DButton> pressed = std::nullopt) {
    RunMenu2DPanel(view, cursor.first, cursor.second, pressed, [this] {
      // The routine is taken before it is called, so a step that replaces update takes effect on
      // the next frame.
      const Menu2DElementRoutine update = panel->update;
      update(panel);
    });
  }

  Ptr<Menu2DElement> mask = New<Menu2DElement>();
  Ptr<CornerFrameElement> icon_row = New<CornerFrameElement>();
  // The pointer has the general element type but leads to a grid cell element, because the test
  // sets that type's state through a cast.
  Ptr<Menu2DElement> command = New<GridCellElement>();
  Ptr<Menu2DRowBar> guide = New<Menu2DRowBar>();
  Ptr<CellDisplayElement> messages = New<CellDisplayElement>();
  Ptr<Menu2DImageEditorPanel> view = New<Menu2DImageEditorPanel>();
  Ptr<i32> count = New<i32>();
  Ptr<i32> pending = New<i32>();
  Ptr<i32> colour = New<i32>();
  Ptr<Menu2DElement> panel;
  Ptr<Menu2DShapeTool> tool;
  std::vector<Ptr<LabelledWindowElement>> made_windows;
  std::vector<Cell> bits;
  const Calls<i32, Ptr<Menu2DBoxRect>, i32, i32, i32, Ptr<char>, i32, i32>* windows;
  const Calls<Ptr<u8>, i32>* fills;
  const Calls<Ptr<i32>, Ptr<i32>>* snapshots;
  const Calls<Ptr<Menu2DRowBar>, i32, i32, i32, i32, i32>* guides;
  const Calls<Ptr<CellDisplayElement>, i32, i32>* shown;
  const Calls<i32, i32>* sounds;
};

// The box is 4 x 3. The outline takes 4 + 2 + 4 = 10 cells, with just the two ends in the middle
// row; filled, it takes all 12. With the anchor at (13, 12) and the cursor at (10, 10), both axes
// run downwards, so the visit starts at the anchor and ends at the cursor.
TEST_F(ShapePanel, ARectangleVisitsItsBoxFromTheAnchorRowByRow) {
  Open(0);
  tool->anchor_column = 10;
  tool->anchor_row = 10;
  *view->column_word = 13;
  *view->row_word = 12;
  EXPECT_EQ(DrawMaskRectangle(tool), 1);
  EXPECT_THAT(bits,
              ElementsAre(Cell{10, 10}, Cell{11, 10}, Cell{12, 10}, Cell{13, 10}, Cell{10, 11},
                          Cell{13, 11}, Cell{10, 12}, Cell{11, 12}, Cell{12, 12}, Cell{13, 12}));
  // The bits of the first rectangle would otherwise be counted with the second.
  bits.clear();
  tool->filled = 1;
  tool->anchor_column = 13;
  tool->anchor_row = 12;
  *view->column_word = 10;
  *view->row_word = 10;
  DrawMaskRectangle(tool);
  EXPECT_EQ(bits.size(), 12u);
  EXPECT_EQ(bits.front(), (Cell{13, 12}));
  EXPECT_EQ(bits[1], (Cell{12, 12}));
  EXPECT_EQ(bits.back(), (Cell{10, 10}));
}

TEST_F(ShapePanel, TheStyleIsChosenInTwoWindowsThenTheBoxIsPaintedFromItsPreview) {
  Open(1);
  EXPECT_EQ(tool->panel, 9);
  command.As<GridCellElement>()->state = 6;
  Frame();
  EXPECT_THAT(*windows, IsEmpty());  // The command's element is still moving.
  // State 7 is the one that lets the panel go on; with 6 no window was made.
  command.As<GridCellElement>()->state = 7;
  Frame();
  ASSERT_EQ(windows->size(), 2u);
  EXPECT_EQ(std::get<5>((*windows)[0]), Ptr<char>(0x496F78));
  EXPECT_EQ(std::get<5>((*windows)[1]), Ptr<char>(0x496F98));
  EXPECT_EQ(std::get<7>((*windows)[0]), 1);  // Outline is the style to begin with.
  Frame();                                   // Not open yet.
  made_windows[0]->state = 1;
  // The first window's state is enough to bring up the message, and the second window's is never
  // raised in this test. The icon row must follow before the tool becomes active.
  Frame();
  EXPECT_THAT(shown->back(), FieldsAre(messages, 9, 1));
  icon_row->state = 1;
  Frame();
  EXPECT_EQ(tool->state, kToolActive);

  // Down moves the choice to the filled style: the variants swap, so 1 marks the chosen window,
  // and the message changes from 1 to 2.
  Frame({0, 0}, kMenu2DHeldDown);
  EXPECT_EQ(tool->filled, 1);
  EXPECT_EQ(made_windows[1]->variant, 1);
  EXPECT_EQ(made_windows[0]->variant, 0);
  EXPECT_THAT(shown->back(), FieldsAre(messages, 9, 2));
  // Cross accepts the style, replaces the update routine and sends the icon row away.
  Frame({0, 0}, kMenu2DHeldCross);
  EXPECT_EQ(panel->update.Load().pc, Menu2DShapeDrawStep.pc);
  EXPECT_EQ(icon_row->close_request, 1);

  // The drawing step gets a ready guide and a frame without a press before the anchor is set.
  guide->frame_state = 1;
  Frame();
  // The first Cross fixes the anchor at this cell and moves to page 2; the second takes the
  // opposite corner.
  Frame({10, 10}, kMenu2DHeldCross);
  EXPECT_EQ(tool->page, 2);
  Frame({12, 12}, kMenu2DHeldCross);  // The filled ellipse's bar of this 3 x 3 box, then paint.
  EXPECT_FALSE(bits.empty());
  // The 4 is the value in the colour word. The snapshot belongs to the painting, and page 1 means
  // the panel is ready for another anchor.
  EXPECT_THAT(*fills, ElementsAre(FieldsAre(mask->data.As<Menu2DMask>()->bits.Load(), 4)));
  EXPECT_THAT(*snapshots, ElementsAre(FieldsAre(count, pending)));
  EXPECT_EQ(tool->page, 1);
  // In order: Down, the accepted style, the anchor and the painted shape.
  EXPECT_THAT(*sounds, ElementsAre(FieldsAre(1001, 127), FieldsAre(1002, 127), FieldsAre(1006, 127),
                                   FieldsAre(1006, 127)));

  // Circle with no anchor goes back to the style choice; there Circle closes.
  Frame({0, 0}, kMenu2DHeldCircle);
  EXPECT_EQ(panel->update.Load().pc, Menu2DShapeStyleStep.pc);
  EXPECT_EQ(view->input_enable, 0);
}

// The opening is skipped by making the tool active and giving it its windows and icon row
// directly. The mask is taken away through its remove flag, while the others get a close request.
TEST_F(ShapePanel, CircleInTheStyleChoiceClosesEverything) {
  Open(0);
  tool->state = kToolActive;
  tool->outline_window = New<LabelledWindowElement>();
  tool->filled_window = New<LabelledWindowElement>();
  tool->icon_row = icon_row;
  Frame({0, 0}, kMenu2DHeldCircle);
  EXPECT_EQ(tool->close_request, 1);
  EXPECT_EQ(tool->outline_window->close_request, 1);
  EXPECT_EQ(tool->filled_window->close_request, 1);
  EXPECT_EQ(mask->remove, 1);
  EXPECT_EQ(icon_row->close_request, 1);
  // The last entry is -1 because count is still 0.
  EXPECT_THAT(guides->back(), FieldsAre(guide, 6, 0, 3, -1, -1));
}

}  // namespace
}  // namespace lifted

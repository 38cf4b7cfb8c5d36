// The line panel: the preview in its mask and the cells that the second Cross paints.
#include "lifted/menu/image_editor/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"
#include "support/game/menu_frames.h"

namespace lifted {
namespace {

using testing::IsEmpty;

using Cell = std::pair<i32, i32>;

// Runs the real line panel on a real mask bitmap while the fill, history, guide and sound calls
// are stubbed. The preview is read from the bitmap and the painted cells from the fill call, so
// the tests can compare the two cell by cell.
class LinePanel : public GameTest {
 protected:
  LinePanel() {
    // One bit for each of the 128 x 128 cells makes 2048 bytes.
    Menu2DMaskPtr = New<u8>(2048);
    Menu2DPointerPtr = New<Menu2DPointerState>();
    view->grid = New<Menu2DGridElement>();
    view->grid->scale = 2;
    view->grid->cell_width = 3;
    view->grid->cell_height = 4;
    // The fraction is there to show that the mask's place is cut down to 40 and not rounded to 41.
    view->square->x0 = GuestFloat(40.9);
    view->square->y0 = GuestFloat(30);
    view->view = New<i32>(2);
    view->column_word = New<i32>();
    view->row_word = New<i32>();
    *colour = 12;
    Stub(AllocMenu2DElement, [this](u32 list) {
      const Ptr<Menu2DElement> element = New<Menu2DElement>();
      // The mask is the only element in list 5, which is how the tests get hold of it.
      if (list == 5) mask_element = element;
      return element;
    });
    Stub(CreateMenu2DMaskElement, [this](u32 list, Ptr<u8> bits, Ptr<void> origin, i32 x, i32 y,
                                         i32 width, i32 height, i32 cell_width, i32 cell_height) {
      made.push_back(
          {list, bits.address, origin.address, x, y, width, height, cell_width, cell_height});
      // Goes through the stub above so that mask_element is set for this element too.
      const Ptr<Menu2DElement> element = AllocMenu2DElement(list);
      const Ptr<Menu2DMask> mask = element->data.As<Menu2DMask>();
      mask->bits = bits;
      mask->width = width;
      mask->height = height;
      mask->byte_count = width * height / 8;
      return element;
    });
    // Lists the cells while the call runs, because the panel may clear the mask once it has
    // painted. Cell x, y is bit x mod 8 of byte y * 16 + x / 8, lowest bit first: cell 10, 10 is
    // bit 2 of byte 161.
    fills = &Stub(FillGridByMask, [this](Ptr<u8> bits, i32 value) {
      for (i32 y = 0; y < 128; ++y) {
        for (i32 x = 0; x < 128; ++x) {
          if (bits[y * 16 + x / 8] >> (x % 8) & 1) filled.emplace_back(x, y);
        }
      }
      fill_values.push_back(value);
      return 0;
    });
    snapshots = &Stub(SaveMenu2DImageCopy);
    guides = &Stub(SetRowBarEntries);
    messages_shown = &Stub(ShowCellEntry);
    sounds = &Stub(PlaySoundEffect);
    panel = OpenMenu2DLinePanel(guide, messages, count, pending, view, colour);
    // Skips the panel's opening, so the first Frame already acts on the cursor and buttons.
    ToolOf<Menu2DLineTool>(panel)->state = kToolActive;
  }

  void Frame(Cell cursor, std::optional<Menu2DButton> pressed = std::nullopt) {
    RunMenu2DPanel(view, cursor.first, cursor.second, pressed,
                   [this] { UpdateMenu2DLinePanel(panel); });
  }

  // Walks the mask in the same order as the fill stub, row by row, so the two lists can be
  // compared directly.
  std::vector<Cell> Previewed() const {
    std::vector<Cell> cells;
    for (i32 y = 0; y < 128; ++y) {
      for (i32 x = 0; x < 128; ++x) {
        if (Menu2DMaskPtr.Load()[y * 16 + x / 8] >> (x % 8) & 1) cells.emplace_back(x, y);
      }
    }
    return cells;
  }

  struct Made {
    u32 list, bits, origin;
    i32 x, y, width, height, cell_width, cell_height;
  };
  std::vector<Made> made;
  std::vector<Cell> filled;
  std::vector<i32> fill_values;
  Ptr<Menu2DElement> mask_element;
  Ptr<Menu2DRowBar> guide = New<Menu2DRowBar>();
  Ptr<CellDisplayElement> messages = New<CellDisplayElement>();
  Ptr<Menu2DImageEditorPanel> view = New<Menu2DImageEditorPanel>();
  Ptr<i32> count = New<i32>();
  Ptr<i32> pending = New<i32>();
  Ptr<i32> colour = New<i32>();
  Ptr<Menu2DElement> panel;
  const Calls<Ptr<u8>, i32>* fills;
  const Calls<Ptr<i32>, Ptr<i32>>* snapshots;
  const Calls<Ptr<Menu2DRowBar>, i32, i32, i32, i32, i32>* guides;
  const Calls<Ptr<CellDisplayElement>, i32, i32>* messages_shown;
  const Calls<i32, i32>* sounds;
};

TEST_F(LinePanel, ItsPreviewMaskLiesOverTheViewAtItsZoom) {
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].list, 5u);
  EXPECT_EQ(made[0].bits, Menu2DMaskPtr.Load().address);
  EXPECT_EQ(made[0].origin, view->view.Load().address);
  EXPECT_EQ(made[0].x, 40);
  EXPECT_EQ(made[0].y, 30);
  EXPECT_EQ(made[0].width, 128);
  // The zoom multiplies the grid's cell size: 2 * 3 = 6 wide and 2 * 4 = 8 high.
  EXPECT_EQ(made[0].cell_width, 6);
  EXPECT_EQ(made[0].cell_height, 8);
  const Ptr<Menu2DLineTool> tool = ToolOf<Menu2DLineTool>(panel);
  EXPECT_EQ(tool->panel, 6);
  // -1 means that no start has been set.
  EXPECT_EQ(tool->start_column, -1);
  EXPECT_THAT(*guides, ElementsAre(FieldsAre(guide, 6, 1, 3, 4, -1)));
}

TEST_F(LinePanel, TheSecondCrossPaintsExactlyThePreviewedCells) {
  Frame({10, 10}, kMenu2DHeldCross);
  // The Cross that sets the start draws nothing in its own frame.
  EXPECT_THAT(Previewed(), IsEmpty());
  EXPECT_THAT(messages_shown->back(), FieldsAre(messages, 6, 2));
  // Four columns and two rows on: columns 10 to 14 meet the line at rows 10, 10.5, 11, 11.5 and
  // 12, so columns 11 and 13 are the halfway cases.
  Frame({14, 12});
  const std::vector<Cell> previewed = Previewed();
  // Halfway rows go to the cell farther from the start.
  EXPECT_THAT(previewed,
              ElementsAre(Cell{10, 10}, Cell{11, 11}, Cell{12, 11}, Cell{13, 12}, Cell{14, 12}));
  EXPECT_THAT(*fills, IsEmpty());
  // The cursor stays where it was, so the cells painted must be those of the frame before.
  Frame({14, 12}, kMenu2DHeldCross);
  EXPECT_EQ(filled, previewed);
  EXPECT_THAT(fill_values, ElementsAre(12));
  EXPECT_THAT(*snapshots, ElementsAre(FieldsAre(count, pending)));
  EXPECT_THAT(guides->back(), FieldsAre(guide, 6, 1, 3, 4, 5));
  // The start is dropped after painting; the next Cross begins a new line instead of going on from
  // this end.
  EXPECT_EQ(ToolOf<Menu2DLineTool>(panel)->start_column, -1);
  EXPECT_THAT(*sounds, ElementsAre(FieldsAre(1006, 127), FieldsAre(1006, 127)));
}

// Circle undoes one step at a time: with a start set it only forgets the start and goes back to
// the first message, and without one it closes the panel.
TEST_F(LinePanel, CircleFirstDropsTheStartThenCloses) {
  Frame({10, 10}, kMenu2DHeldCross);
  Frame({20, 10}, kMenu2DHeldCircle);
  const Ptr<Menu2DLineTool> tool = ToolOf<Menu2DLineTool>(panel);
  EXPECT_EQ(tool->page, 0);
  EXPECT_EQ(tool->close_request, 0);
  EXPECT_THAT(messages_shown->back(), FieldsAre(messages, 6, 1));
  Frame({20, 10}, kMenu2DHeldCircle);
  EXPECT_EQ(tool->close_request, 1);
  EXPECT_EQ(mask_element->remove, 1);
  // The pointer is cleared along with the removal, so the tool keeps no link to an element that is
  // going away.
  EXPECT_EQ(tool->mask.Load(), nullptr);
  EXPECT_EQ(view->input_enable, 0);
  EXPECT_THAT(guides->back(), FieldsAre(guide, 6, 0, 3, -1, -1));
  EXPECT_THAT(*fills, IsEmpty());
}

TEST_F(LinePanel, WithoutAPreviewMaskNothingIsPreviewedOrPainted) {
  // Without a body the stub returns null. It has to be in place before the panel is opened again,
  // as the constructor's panel already has its mask.
  Stub(CreateMenu2DMaskElement);  // The list is full.
  const auto& clears = Stub(ClearMaskBitmap);
  panel = OpenMenu2DLinePanel(guide, messages, count, pending, view, colour);
  ToolOf<Menu2DLineTool>(panel)->state = kToolActive;
  Frame({10, 10}, kMenu2DHeldCross);
  Frame({14, 12});
  Frame({14, 12}, kMenu2DHeldCross);
  // Clearing would also need the mask's bits, so it must be skipped just as the fill is.
  EXPECT_THAT(clears, IsEmpty());
  EXPECT_THAT(*fills, IsEmpty());
  // The second Cross still takes its snapshot, whether or not there is a mask to paint from.
  EXPECT_THAT(*snapshots, ElementsAre(FieldsAre(count, pending)));
}

}  // namespace
}  // namespace lifted

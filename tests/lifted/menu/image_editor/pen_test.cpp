// The line between two cells, and the pen and eraser that paint with it.
#include "lifted/menu/image_editor/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::ElementsAreArray;
using testing::IsEmpty;

using Cell = std::pair<i32, i32>;

// Recorders stand in for the grid routines, and the tests check first the line drawer and then the
// panel that paints with it. GridLine keeps the plotted cells and values in call order, so a test
// can compare a whole path. PenPanel backs the same routines with a 128 x 128 byte image. Its
// tests call Open, then Frame once per simulated frame, and read the result from the painted
// cells, the tool, the view and the recorded prompts, snapshots and sounds.
class GridLine : public GameTest {
 protected:
  GridLine() {
    Stub(SetGridByte, [this](i32 x, i32 y, i32 value) {
      cells.emplace_back(x, y);
      values.push_back(value);
    });
  }

  std::vector<Cell> cells;
  std::vector<i32> values;
};

// The longer axis moves one cell a step and the other is rounded. From (127, 0) to (125, 1) the
// middle cell falls on row 0.5 and is expected on row 1, away from the start.
TEST_F(GridLine, BothEndsArePlottedAndHalfwayCellsGoFartherFromTheStart) {
  struct Case {
    Cell from, to;
    std::vector<Cell> expected;
  };
  const Case cases[] = {
      {{0, 0}, {5, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
      {{0, 0}, {1, 3}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
      {{3, 3}, {0, 0}, {{3, 3}, {2, 2}, {1, 1}, {0, 0}}},
      {{127, 0}, {125, 1}, {{127, 0}, {126, 1}, {125, 1}}},
      {{7, 7}, {7, 7}, {{7, 7}}},
  };
  for (const Case& c : cases) {
    // The fixture is shared by all cases, so the previous path has to go; the values stay, because
    // they are checked together after the loop.
    cells.clear();
    DrawGridOrMaskLine(1, nullptr, c.from.first, c.from.second, c.to.first, c.to.second, 0x1A5);
    EXPECT_EQ(cells, c.expected) << c.from.first << "," << c.from.second;
  }
  // 0x1A5 does not fit in a byte, so this also shows that the line passes its value on uncut.
  EXPECT_THAT(values, testing::Each(0x1A5));
}

// The first argument picks the target: 0 writes to the mask, 1 to the grid. The halfway rule is
// the same here: column 1 falls on row 0.5 and goes to row 1.
TEST_F(GridLine, IntoAMaskItSetsBitsInstead) {
  const Ptr<Menu2DMask> mask = New<Menu2DMask>();
  const auto& bits = Stub(SetMaskBit);
  DrawGridOrMaskLine(0, mask, 2, 0, 0, 1, 9);
  EXPECT_THAT(bits,
              ElementsAre(FieldsAre(mask, 2, 0), FieldsAre(mask, 1, 1), FieldsAre(mask, 0, 1)));
  EXPECT_THAT(cells, IsEmpty());
}

// A pen panel over an image of colour 3 behind the grid routines.
class PenPanel : public GameTest {
 protected:
  // The members with initialisers exist before this body runs, so the view can be filled here. The
  // stubs must be in place before Open, which already sets the guide's entries.
  PenPanel() {
    Stub(GetGridByte, [this](i32 x, i32 y) -> u32 { return pixels[y * 128 + x]; });
    Stub(SetGridByte, [this](i32 x, i32 y, i32 value) {
      pixels[y * 128 + x] = static_cast<u8>(value);
      painted.emplace_back(x, y);
    });
    snapshots = &Stub(SaveMenu2DImageCopy);
    guides = &Stub(SetRowBarEntries);
    flushes = &Stub(FlushCache);
    Stub(ShowCellEntry);
    sounds = &Stub(PlaySoundEffect);
    Stub(AllocMenu2DElement, [this](u32) { return New<Menu2DElement>(); });
    Menu2DPointerPtr = New<Menu2DPointerState>();
    view->column_word = New<i32>();
    view->row_word = New<i32>();
    pixels.assign(128 * 128, 3);
    *colour = 9;
  }

  // The eraser gets a null colour word. The tool is made active by hand, so the first Frame can
  // paint without any opening frames.
  Ptr<Menu2DElement> Open(i32 eraser) {
    const Ptr<Menu2DElement> panel = OpenMenu2DPenPanel(guide, messages, count, pending, view,
                                                        eraser ? nullptr : colour, eraser);
    ToolOf<Menu2DPenTool>(panel)->state = kToolActive;
    return panel;
  }

  // One frame with Cross held (or not) and the cursor at `cell`.
  void Frame(Ptr<Menu2DElement> panel, bool cross, Cell cell) {
    *view->column_word = cell.first;
    *view->row_word = cell.second;
    // 5 is a count well past a first press, so painting has to follow the held state and not a
    // fresh press. Other buttons keep what the test gave them.
    Menu2DButtons[kMenu2DHeldCross] = cross ? 5 : 0;
    UpdateMenu2DPenPanel(panel);
  }

  std::vector<u8> pixels;
  std::vector<Cell> painted;
  Ptr<Menu2DRowBar> guide = New<Menu2DRowBar>();
  Ptr<CellDisplayElement> messages = New<CellDisplayElement>();
  Ptr<Menu2DImageEditorPanel> view = New<Menu2DImageEditorPanel>();
  Ptr<i32> count = New<i32>();
  Ptr<i32> pending = New<i32>();
  Ptr<i32> colour = New<i32>();
  const Calls<Ptr<i32>, Ptr<i32>>* snapshots;
  const Calls<Ptr<Menu2DRowBar>, i32, i32, i32, i32, i32>* guides;
  const Calls<i32>* flushes;
  const Calls<i32, i32>* sounds;
};

TEST_F(PenPanel, AStrokeTakesOneSnapshotAndJoinsItsCellsByLines) {
  const Ptr<Menu2DElement> panel = Open(0);
  const Ptr<Menu2DPenTool> tool = ToolOf<Menu2DPenTool>(panel);
  EXPECT_EQ(tool->panel, 4);
  EXPECT_EQ(tool->suspendable, 1);
  EXPECT_THAT(*guides, ElementsAre(FieldsAre(guide, 6, 1, 3, 4, -1)));
  pixels[10 * 128 + 10] = 9;  // Already the pen's colour: nothing to do there.
  Frame(panel, true, {10, 10});
  EXPECT_THAT(*snapshots, IsEmpty());
  // The stroke began at (10, 10) although nothing was painted there, so this frame draws the line
  // from that cell. It is also the first frame to change a pixel, which is when the snapshot is
  // due.
  Frame(panel, true, {13, 11});
  Frame(panel, true, {13, 11});
  // The four cells are one line, with rows 10, 10.33, 10.67 and 11 rounded. The repeated frame at
  // (13, 11) adds none, since that cell already has colour 9.
  EXPECT_THAT(painted, ElementsAre(Cell{10, 10}, Cell{11, 10}, Cell{12, 11}, Cell{13, 11}));
  EXPECT_THAT(*snapshots, ElementsAre(FieldsAre(count, pending)));
  // The history was empty: the guide shows the undo entry before the snapshot is taken.
  EXPECT_THAT(guides->back(), FieldsAre(guide, 6, 1, 3, 4, 5));
  // One flush for each frame with Cross held, even the two that painted nothing.
  EXPECT_EQ(flushes->size(), 3u);
  EXPECT_EQ(view->input_enable, 1);

  // Let go and start again: a new stroke does not join the old one.
  Frame(panel, false, {40, 40});
  Frame(panel, true, {50, 50});
  EXPECT_EQ(painted.back(), (Cell{50, 50}));
  EXPECT_EQ(snapshots->size(), 2u);
}

// A button count that is nonzero when the panel is made sets wait_release, and it takes a frame
// without Cross to lift it.
TEST_F(PenPanel, CrossHeldAtTheOpeningPaintsNothingUntilLetGo) {
  Menu2DButtons[kMenu2DHeldCross] = 9;
  const Ptr<Menu2DElement> panel = Open(0);
  EXPECT_EQ(ToolOf<Menu2DPenTool>(panel)->wait_release, 1);
  Frame(panel, true, {1, 1});
  Frame(panel, true, {2, 1});
  EXPECT_THAT(painted, IsEmpty());
  EXPECT_THAT(*flushes, IsEmpty());
  Frame(panel, false, {2, 1});
  Frame(panel, true, {2, 1});
  EXPECT_THAT(painted, ElementsAre(Cell{2, 1}));

  // Held off by the view, the stroke ends too.
  view->free_move = 1;
  // Were the stroke still open after this frame, the next one would draw from (2, 1) and add
  // columns 3 to 5 as well.
  Frame(panel, true, {6, 1});
  view->free_move = 0;
  Frame(panel, true, {6, 1});
  EXPECT_THAT(painted, ElementsAre(Cell{2, 1}, Cell{6, 1}));
}

// With no colour word to read, the eraser writes 0 over the image's 3.
TEST_F(PenPanel, TheEraserPaintsZeroWithoutAColourWord) {
  const Ptr<Menu2DElement> panel = Open(1);
  const Ptr<Menu2DPenTool> tool = ToolOf<Menu2DPenTool>(panel);
  EXPECT_EQ(tool->panel, 5);
  EXPECT_EQ(tool->suspendable, 0);
  EXPECT_EQ(tool->colour_word.Load(), nullptr);
  EXPECT_THAT(*guides, ElementsAre(FieldsAre(guide, -1, 1, 3, -1, -1)));
  Frame(panel, true, {4, 4});
  EXPECT_EQ(pixels[4 * 128 + 4], 0);
  EXPECT_THAT(guides->back(), FieldsAre(guide, -1, 1, 3, -1, 5));
}

// Cross is down in the same frame as Circle, so an empty painted list proves the order of the two
// checks.
TEST_F(PenPanel, CircleClosesBeforeAnyPaintingOfItsFrame) {
  const Ptr<Menu2DElement> panel = Open(0);
  *count = 1;
  Menu2DButtons[kMenu2DHeldCircle] = 1;
  Frame(panel, true, {4, 4});
  const Ptr<Menu2DPenTool> tool = ToolOf<Menu2DPenTool>(panel);
  EXPECT_EQ(tool->state, kToolClosed);
  EXPECT_EQ(tool->close_request, 1);
  EXPECT_EQ(view->input_enable, 0);
  EXPECT_THAT(painted, IsEmpty());
  EXPECT_THAT(*sounds, ElementsAre(FieldsAre(1003, 127)));
  // The last entry is 5 because count is 1 by now; it was still 0 at the opening, which gave -1.
  EXPECT_THAT(guides->back(), FieldsAre(guide, 6, 0, 3, -1, 5));
  // Circle still reads 1 here, so it is the closed state that keeps the sound from playing twice.
  Frame(panel, true, {4, 4});  // Closed: nothing more.
  EXPECT_EQ(sounds->size(), 1u);
}

}  // namespace
}  // namespace lifted

// The bucket panel: opening, a press that fills, the closing, and the fill's stack.
#include "lifted/menu/image_editor/routines.h"
#include "lifted/records/work_buffers.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"
#include "support/game/menu_frames.h"

namespace lifted {
namespace {

using testing::IsEmpty;

constexpr i32 kSide = 128;
constexpr u32 kStackBytes = 0x8000;  // The fill's bound.
constexpr u8 kUntouched = 0xEE;

// An image of colour 0 behind the grid routines, a scratch buffer with room past the stack's
// bound, and an open fill panel over a view whose cursor is at (`column`, `row`).
class FillPanel : public GameTest {
 protected:
  FillPanel() {
    Stub(GetGridByte, [this](i32 x, i32 y) -> u32 {
      if (!Inside(x, y)) outside.emplace_back(x, y);
      return image->pixels[y * kSide + x];
    });
    Stub(SetGridByte, [this](i32 x, i32 y, i32 value) {
      if (!Inside(x, y)) outside.emplace_back(x, y);
      image->pixels[y * kSide + x] = static_cast<u8>(value);
    });
    StubRecorders();
    Stub(AllocMenu2DElement, [this](u32) { return New<Menu2DElement>(); });
    Menu2DPointerPtr = New<Menu2DPointerState>();
    LoadBuffer = scratch;
    for (u32 n = 0; n < kStackBytes + 64; ++n) scratch[n] = kUntouched;
    view->column_word = New<i32>();
    view->row_word = New<i32>();
    *colour = 9;
    panel = OpenMenu2DFillPanel(guide, messages_record, count, pending, view, colour);
    tool = ToolOf<Menu2DFillTool>(panel);
    tool->state = kToolActive;
    StubRecorders();  // Afresh: what the opening did is not counted.
  }

  void StubRecorders() {
    snapshots = &Stub(SaveMenu2DImageCopy);
    guides = &Stub(SetRowBarEntries);
    messages = &Stub(ShowCellEntry);
    sounds = &Stub(PlaySoundEffect);
  }

  static bool Inside(i32 x, i32 y) { return x >= 0 && x < kSide && y >= 0 && y < kSide; }

  void PressCrossAt(i32 column, i32 row) {
    RunMenu2DPanel(view, column, row, kMenu2DHeldCross, [this] { UpdateMenu2DFillPanel(panel); });
  }

  i32 CellsOf(u8 value) const {
    i32 cells = 0;
    for (i32 n = 0; n < kSide * kSide; ++n) cells += image->pixels[n] == value;
    return cells;
  }

  // How far into the scratch buffer the stack reached.
  u32 StackReach() const {
    u32 reach = 0;
    for (u32 n = 0; n < kStackBytes + 64; ++n) {
      if (scratch[n] != kUntouched) reach = n + 1;
    }
    return reach;
  }

  Ptr<Menu2DImageRecord> image = New<Menu2DImageRecord>();
  Ptr<u8> scratch = New<u8>(kStackBytes + 64);
  Ptr<Menu2DRowBar> guide = New<Menu2DRowBar>();
  Ptr<CellDisplayElement> messages_record = New<CellDisplayElement>();
  Ptr<Menu2DImageEditorPanel> view = New<Menu2DImageEditorPanel>();
  Ptr<i32> count = New<i32>();
  Ptr<i32> pending = New<i32>();
  Ptr<i32> colour = New<i32>();
  Ptr<Menu2DElement> panel;
  Ptr<Menu2DFillTool> tool;
  const Calls<Ptr<i32>, Ptr<i32>>* snapshots;
  const Calls<Ptr<Menu2DRowBar>, i32, i32, i32, i32, i32>* guides;
  const Calls<Ptr<CellDisplayElement>, i32, i32>* messages;
  const Calls<i32, i32>* sounds;
  std::vector<std::pair<i32, i32>> outside;
};

TEST_F(FillPanel, OpeningKeepsItsArgumentsAndWaitsForTheGuideBeforeItsMessage) {
  EXPECT_EQ(panel->update, UpdateMenu2DFillPanel);
  EXPECT_EQ(tool->panel, 7);
  EXPECT_EQ(tool->page, 0xFFFF);
  EXPECT_EQ(tool->suspendable, 1);
  EXPECT_EQ(tool->undo_allowed, 1);
  EXPECT_EQ(tool->colour_word, colour);
  *count = 2;
  const Ptr<Menu2DElement> second =
      OpenMenu2DFillPanel(guide, messages_record, count, pending, view, colour);
  EXPECT_THAT(*guides, ElementsAre(FieldsAre(guide, 6, 1, 3, 4, 5)));

  UpdateMenu2DFillPanel(second);
  EXPECT_THAT(*messages, IsEmpty());
  guide->frame_state = 1;
  UpdateMenu2DFillPanel(second);
  EXPECT_THAT(*messages, ElementsAre(FieldsAre(messages_record, 7, 1)));
  EXPECT_EQ(ToolOf<Menu2DFillTool>(second)->state, kToolActive);
}

TEST_F(FillPanel, AFullListOpensNothing) {
  Stub(AllocMenu2DElement);
  EXPECT_EQ(OpenMenu2DFillPanel(guide, messages_record, count, pending, view, colour), nullptr);
  EXPECT_THAT(*guides, IsEmpty());
}

TEST_F(FillPanel, AUniformImageFilledFromACornerChangesEveryCellWithinTheStacksBound) {
  PressCrossAt(0, 0);
  EXPECT_EQ(CellsOf(9), kSide * kSide);
  EXPECT_THAT(outside, IsEmpty());
  // The push rule's deepest stack for this fill: 8002 pairs.
  EXPECT_EQ(StackReach(), 16004u);
  EXPECT_THAT(*sounds, ElementsAre(FieldsAre(1006, 127)));
  EXPECT_THAT(*snapshots, ElementsAre(FieldsAre(count, pending)));
  // No edit yet: the guide first shows the undo entry.
  EXPECT_THAT(*guides, ElementsAre(FieldsAre(guide, 6, 1, 3, 4, 5)));
  EXPECT_EQ(view->input_enable, 1);
  EXPECT_EQ(tool->target, 0);
}

TEST_F(FillPanel, RegionsThatMeetAtACornerOnlyAreFilledApart) {
  // Colour 3 everywhere but two squares of 0 that touch at one corner, one at the grid's edge.
  for (i32 n = 0; n < kSide * kSide; ++n) image->pixels[n] = 3;
  for (i32 y = 0; y < 4; ++y) {
    for (i32 x = 0; x < 4; ++x) {
      image->pixels[(124 + y) * kSide + 124 + x] = 0;
      image->pixels[(120 + y) * kSide + 120 + x] = 0;
    }
  }
  *count = 1;
  PressCrossAt(127, 127);
  EXPECT_EQ(CellsOf(9), 16);
  EXPECT_EQ(image->pixels[123 * kSide + 123], 0);
  EXPECT_EQ(image->pixels[124 * kSide + 124], 9);
  EXPECT_THAT(outside, IsEmpty());
  EXPECT_THAT(*guides, IsEmpty());  // With an edit to undo, the guide stays.

  // Now the surround, colour 3, from the far corner: it wraps round both squares.
  PressCrossAt(0, 0);
  EXPECT_EQ(CellsOf(9), kSide * kSide - 16);
  EXPECT_EQ(tool->target, 3);
}

TEST_F(FillPanel, PressingOnTheCurrentColourTakesNoSnapshotAndNoScratchBufferFillsNothing) {
  image->pixels[5 * kSide + 6] = 9;
  PressCrossAt(6, 5);
  EXPECT_THAT(*sounds, ElementsAre(FieldsAre(1006, 127)));
  EXPECT_THAT(*snapshots, IsEmpty());
  EXPECT_EQ(CellsOf(9), 1);

  LoadBuffer = nullptr;
  PressCrossAt(0, 0);
  EXPECT_THAT(*snapshots, ElementsAre(FieldsAre(count, pending)));
  EXPECT_EQ(CellsOf(9), 1);

  // Held off by the view, or a held rather than pressed Cross: no sound at all.
  view->free_move = 1;
  PressCrossAt(0, 0);
  view->free_move = 0;
  Menu2DButtons[kMenu2DHeldCross] = 2;
  UpdateMenu2DFillPanel(panel);
  EXPECT_EQ(sounds->size(), 2u);
}

TEST_F(FillPanel, CircleOrTheRightButtonClosesWithTheUndoEntryInTheFourthSlot) {
  for (const i32 edits : {0, 3}) {
    *count = edits;
    tool->close_request = 0;
    view->input_enable = 1;
    Menu2DPointerPtr->held[1] = 1;
    UpdateMenu2DFillPanel(panel);
    Menu2DPointerPtr->held[1] = 0;
    EXPECT_EQ(tool->close_request, 1);
    EXPECT_EQ(view->input_enable, 0);
    EXPECT_EQ(tool->state, kToolActive);
  }
  Menu2DButtons[kMenu2DHeldCircle] = 1;
  UpdateMenu2DFillPanel(panel);
  EXPECT_THAT(*guides,
              ElementsAre(FieldsAre(guide, 6, 0, 3, -1, -1), FieldsAre(guide, 6, 0, 3, 5, -1),
                          FieldsAre(guide, 6, 0, 3, 5, -1)));
  EXPECT_THAT(*sounds,
              ElementsAre(FieldsAre(1003, 127), FieldsAre(1003, 127), FieldsAre(1003, 127)));
}

TEST_F(FillPanel, AStackAtItsBoundTakesNoMoreSeeds) {
  // The top pair is a cell of row 10 under a row of target cells: popping it leaves room for one
  // more pair, and the row above offers 64.
  const Ptr<u8> full = scratch + kStackBytes;
  full[-2] = 50;
  full[-1] = 10;
  tool->target = 0;
  const Ptr<u8> top = FloodFillGrid(tool, full);
  EXPECT_EQ(top, full);
  EXPECT_EQ(full[-2], 127);  // The rightmost cell of row 9.
  EXPECT_EQ(full[-1], 9);
  for (u32 n = 0; n < 64; ++n) EXPECT_EQ(full[n], kUntouched) << n;
  EXPECT_EQ(CellsOf(9), kSide);  // The row itself is still filled.
}

}  // namespace
}  // namespace lifted

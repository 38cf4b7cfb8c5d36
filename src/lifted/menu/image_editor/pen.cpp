// The pen and the eraser, and the line that joins a stroke's cells or previews the line panel's.
#include "lifted/menu/image_editor/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

// Opening fills a tool record and installs the update routine, which the record's state then
// steers: it waits until the guide bar reports frame state 1, paints while active, and does
// nothing once closed. Between frames a stroke lives in two things: the last cell, -1 and -1 when
// there is none, and own_flag, which tells that its undo snapshot has been taken. Strokes go
// straight into the image grid, while the line routine can also set bits in a mask.
constexpr u16 kPenPanel = 4;
constexpr u16 kEraserPanel = 5;
constexpr u16 kNoPage = 0xFFFF;
constexpr F32 kNoCell = -1.0f;
constexpr i32 kEmpty = -1;
constexpr i32 kUndoEntry = 5;
constexpr i32 kLoudest = 127;

i32 UndoEntryIf(Ptr<i32> count_word) { return *count_word > 0 ? kUndoEntry : kEmpty; }

// Any nonzero value passes, so this holds for as long as the button is down, unlike a comparison
// with kMenu2DPressed.
bool CrossDown() {
  return Menu2DButtons[kMenu2DHeldCross] != 0 || Menu2DPointerPtr.Load()->held[0] != 0;
}

// The value counts for the grid alone. A mask only gains bits here, so a preview has to be cleared
// before it is redrawn. When plotting to the grid the mask is not touched and may be null.
void Plot(i32 to_grid, Ptr<Menu2DMask> mask, i32 column, i32 row, i32 value) {
  if (to_grid != 0) {
    SetGridByte(column, row, value);
  } else {
    SetMaskBit(mask, column, row);
  }
}

}  // namespace

// Both ends are plotted; a minor coordinate exactly halfway takes the cell farther from the start.
void DrawGridOrMaskLine::Body(i32 to_grid, Ptr<Menu2DMask> mask, i32 column, i32 row,
                              i32 end_column, i32 end_row, i32 value) {
  // With equal ends both distances are 0 and the second loop plots one cell, so the -1 chosen here
  // does no harm.
  const i32 sx = column < end_column ? 1 : -1;
  const i32 sy = row < end_row ? 1 : -1;
  const i32 dx = Abs(end_column - column);
  const i32 dy = Abs(end_row - row);
  if (dx < dy) {
    i32 err = -dy;
    for (i32 n = 0; n < dy + 1; ++n) {
      LoopHead();
      Plot(to_grid, mask, column, row, value);
      err += 2 * dx;
      if (err >= 0) {
        column += sx;
        err -= 2 * dy;
      }
      row += sy;
    }
    return;
  }
  // From (0,0) to (4,2) err starts at -4 and gains 4 a step; it reaches 0 after the first and
  // third cells, giving (0,0), (1,1), (2,1), (3,2), (4,2).
  i32 err = -dx;
  for (i32 n = 0; n < dx + 1; ++n) {
    LoopHead();
    Plot(to_grid, mask, column, row, value);
    err += 2 * dy;
    if (err >= 0) {
      row += sy;
      err -= 2 * dx;
    }
    column += sx;
  }
}

Ptr<Menu2DElement> OpenMenu2DPenPanel::Body(Ptr<Menu2DRowBar> guide,
                                            Ptr<CellDisplayElement> messages, Ptr<i32> count_word,
                                            Ptr<i32> pending_word, Ptr<Menu2DImageEditorPanel> view,
                                            Ptr<i32> colour_word, i32 eraser) {
  const Ptr<Menu2DElement> panel = AllocMenu2DElement(0);
  if (!panel) return panel;
  const Ptr<Menu2DPenTool> tool = ToolOf<Menu2DPenTool>(panel);
  tool->guide = guide;
  panel->update = UpdateMenu2DPenPanel;
  panel->kind = 0;
  tool->messages = messages;
  tool->count_word = count_word;
  tool->pending_word = pending_word;
  tool->page = kNoPage;
  tool->view = view;
  tool->colour_word = colour_word;
  tool->erase_flag = static_cast<u32>(eraser);
  tool->last_row = kNoCell;
  tool->own_flag = 0;
  tool->undo_allowed = 1;
  tool->close_request = 0;
  tool->state = kToolOpening;
  tool->last_column = kNoCell;
  // Without this, a button still held from before the opening would start to paint as soon as the
  // panel became active.
  tool->wait_release = CrossDown() ? 1 : 0;
  const i32 undo = UndoEntryIf(count_word);
  if (eraser != 0) {
    SetRowBarEntries(guide, kEmpty, 1, 3, kEmpty, undo);
    tool->panel = kEraserPanel;
    tool->suspendable = 0;
  } else {
    SetRowBarEntries(guide, 6, 1, 3, 4, undo);
    tool->suspendable = 1;
    tool->panel = kPenPanel;
  }
  return panel;
}

// A stroke lasts while Cross is down and the view lets the panel act; each frame paints the cell
// under the cursor, joined to the last one by a line.
void UpdateMenu2DPenPanel::Body(Ptr<Menu2DElement> panel) {
  const Ptr<Menu2DPenTool> tool = ToolOf<Menu2DPenTool>(panel);
  const u8 state = tool->state;
  const bool eraser = tool->erase_flag != 0;
  if (state == kToolOpening) {
    if (tool->guide->frame_state != 1) return;
    tool->state = kToolActive;
    ShowCellEntry(tool->messages, eraser ? kEraserPanel : kPenPanel, 1);
    return;
  }
  if (state != kToolActive) return;
  const Ptr<Menu2DImageEditorPanel> view = tool->view;
  // Clearing own_flag makes the next stroke take its own snapshot; clearing the last cell keeps it
  // from being joined to this one.
  if (!CrossDown() || view->free_move != 0) {
    tool->wait_release = 0;
    tool->last_row = kNoCell;
    tool->last_column = kNoCell;
    tool->own_flag = 0;
  }
  view->input_enable = 1;
  const Ptr<Menu2DPointerState> mouse = Menu2DPointerPtr;
  if (Menu2DButtons[kMenu2DHeldCircle] == kMenu2DPressed || mouse->held[1] == kMenu2DPressed) {
    PlaySoundEffect(kMenuCancelSound, kLoudest);
    SetRowBarEntries(tool->guide, 6, 0, 3, kEmpty, UndoEntryIf(tool->count_word));
    view->input_enable = 0;
    tool->state = kToolClosed;
    tool->close_request = 1;
    return;
  }
  if (!CrossDown()) return;
  if (view->free_move != 0) return;
  if (tool->wait_release != 0) return;
  const i32 column = *view->column_word;
  const i32 row = *view->row_word;
  const i32 under = static_cast<i32>(GetGridByte(column, row));
  // The eraser's colour pointer may be 0, so it must not be read.
  const i32 value = eraser ? 0 : *tool->colour_word;
  // A stroke over cells that already have the value changes nothing and takes no undo snapshot.
  if (under != value) {
    if (tool->own_flag == 0) {
      if (*tool->count_word == 0) {
        if (eraser) {
          SetRowBarEntries(tool->guide, kEmpty, 1, 3, kEmpty, kUndoEntry);
        } else {
          SetRowBarEntries(tool->guide, 6, 1, 3, 4, kUndoEntry);
        }
      }
      // The snapshot has to precede the first write of the stroke, or undo would bring back an
      // image already painted on.
      SaveMenu2DImageCopy(tool->count_word, tool->pending_word);
      tool->own_flag = 1;
    }
    if (tool->last_column == kNoCell && tool->last_row == kNoCell) {
      SetGridByte(column, row, value);
    } else {
      DrawGridOrMaskLine(1, nullptr, Trunc(tool->last_column), Trunc(tool->last_row), column, row,
                         value);
    }
  }
  // Recorded even when nothing was painted, so that a later line starts from the cursor's latest
  // cell.
  tool->last_row = ToFloat(*view->row_word);
  tool->last_column = ToFloat(*view->column_word);
  FlushCache(0);
}

}  // namespace lifted

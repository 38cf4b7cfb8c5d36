// Copy and stamp: a dotted outline follows the cursor from the first corner, the second corner
// copies the rectangle, and each later Cross stamps it with its top-left at the cursor.
#include "lifted/menu/image_editor/panels.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

using namespace panels;

constexpr u16 kCopyPanel = 10;
constexpr u16 kFirstCorner = 0;
constexpr u16 kSecondCorner = 1;
constexpr u16 kStamping = 2;
constexpr u32 kCopyBufferArea = 4;  // The work area's buffer that holds the copy.
// The last column and the last row of the image, whose rows are 128 pixels apart.
constexpr i32 kLastCell = 127;

// Reached from the first corner and from stamping; backing out of the second corner only returns
// to the first.
void Close(Ptr<Menu2DCopyTool> tool) {
  SetRowBarEntries(tool->guide, 6, 0, 3, kEmpty, UndoEntryIf(tool->count_word));
  tool->view->input_enable = 0;
  // The mask is only marked for removal here, and the pointer is dropped so that the tool no
  // longer reaches it.
  if (tool->mask) {
    tool->mask->remove = 1;
    tool->mask = nullptr;
  }
  // With this state a further update returns before it touches the view.
  tool->state = kToolClosed;
  tool->close_request = 1;
}

}  // namespace

// Returns null when no element can be had, before the guide is touched. Otherwise the tool starts
// in the opening state, and input waits for the update routine to make it active.
Ptr<Menu2DElement> OpenMenu2DCopyPanel::Body(Ptr<Menu2DRowBar> guide,
                                             Ptr<CellDisplayElement> messages, Ptr<i32> count_word,
                                             Ptr<i32> pending_word,
                                             Ptr<Menu2DImageEditorPanel> view) {
  const Ptr<Menu2DElement> panel = AllocMenu2DElement(0);
  if (!panel) return panel;
  const Ptr<Menu2DCopyTool> tool = ToolOf<Menu2DCopyTool>(panel);
  panel->kind = 0;
  panel->update = UpdateMenu2DCopyPanel;
  tool->guide = guide;
  tool->messages = messages;
  tool->count_word = count_word;
  tool->pending_word = pending_word;
  tool->panel = kCopyPanel;
  tool->page = kFirstCorner;
  tool->state = kToolOpening;
  tool->close_request = 0;
  tool->own_flag = 0;
  tool->suspendable = 0;
  tool->undo_allowed = 1;
  tool->mask = CreatePreviewMask(view);
  tool->view = view;
  // The buffer is borrowed from the work areas, so closing the tool leaves it alone. A copy of the
  // whole image takes 128 * 128 = 16384 bytes, one for each pixel.
  tool->buffer = Menu2DAreaTable[kCopyBufferArea];
  tool->anchor_column = -1;
  tool->anchor_row = -1;
  tool->width = 0;
  tool->height = 0;
  SetRowBarEntries(guide, kEmpty, 0, 3, kEmpty, UndoEntryIf(count_word));
  return panel;
}

// The rectangle between the anchor and the cursor, row by row.
void CopyMenu2DImageRect::Body(Ptr<Menu2DCopyTool> copy) {
  const i32 x1 = copy->anchor_column;
  const i32 y1 = copy->anchor_row;
  const i32 x2 = *copy->view->column_word;
  const i32 y2 = *copy->view->row_word;
  // Both corners belong to the rectangle, hence the 1 added. An anchor at (10, 20) and a cursor at
  // (7, 22) give a width of 4 and a height of 3, in whichever order the corners were set.
  copy->width = static_cast<i16>(Max(x1, x2) - Min(x1, x2) + 1);
  copy->height = static_cast<i16>(Abs(y2 - y1) + 1);
  // Looked up at each call, because undo trades the image this pointer names.
  const Ptr<u8> pixels = Menu2DImagePtr.Load()->pixels;
  Ptr<u8> out = copy->buffer;
  for (i32 row = Min(y1, y2); row <= Max(y1, y2); ++row) {
    LoopHead();
    for (i32 column = Min(x1, x2); column <= Max(x1, x2); ++column) {
      LoopHead();
      *out = pixels[row * 128 + column].Load();
      // The rows are packed without gaps, so the width stored above is also the stride that the
      // paste must use.
      ++out;
    }
  }
}

// What would fall beyond the image is dropped; the copy keeps its own stride.
void PasteMenu2DImageRect::Body(Ptr<Menu2DCopyTool> copy) {
  const i32 width = copy->width;
  const i32 height = copy->height;
  const i32 cx = *copy->view->column_word;
  const i32 cy = *copy->view->row_word;
  // With the cursor at column 120 and a width of 20, the last column is 127 and 8 pixels of each
  // row are written. Only the right and bottom edges are limited, so the cursor itself must not be
  // negative.
  const i32 last_column = Min(cx + width - 1, kLastCell);
  const i32 last_row = Min(cy + height - 1, kLastCell);
  const Ptr<u8> pixels = Menu2DImagePtr.Load()->pixels;
  const Ptr<u8> buffer = copy->buffer;
  for (i32 r = 0; r < height && cy + r <= last_row; ++r) {
    LoopHead();
    for (i32 c = 0; c < width && cx + c <= last_column; ++c) {
      LoopHead();
      // The stride is the full width even when a row is cut short, so the next row still starts at
      // its own first pixel.
      pixels[(cy + r) * 128 + cx + c] = buffer[r * width + c].Load();
    }
  }
}

void UpdateMenu2DCopyPanel::Body(Ptr<Menu2DElement> panel) {
  const Ptr<Menu2DCopyTool> tool = ToolOf<Menu2DCopyTool>(panel);
  const u8 state = tool->state;
  if (state == kToolOpening) {
    // No input is read until the guide's frame reaches state 1, nor in the update that finds it
    // there.
    if (tool->guide->frame_state != 1) return;
    tool->state = kToolActive;
    ShowCellEntry(tool->messages, kCopyPanel, 1);
    return;
  }
  if (state != kToolActive) return;
  const Ptr<Menu2DImageEditorPanel> view = tool->view;
  view->input_enable = 1;
  // Without a preview mask (the list was full) there is no outline to show.
  const Ptr<Menu2DElement> mask = tool->mask;
  const Ptr<Menu2DMask> preview = mask ? mask->data.As<Menu2DMask>() : Ptr<Menu2DMask>(nullptr);
  // Read before the input, so a step changed below shows its outline from the next update.
  const u16 step = tool->page;
  const i32 column = *view->column_word;
  const i32 row = *view->row_word;
  if (preview) {
    ClearMaskBitmap(preview);
    if (step == kSecondCorner) {
      DrawMaskDottedRect(preview, tool->anchor_column, tool->anchor_row, column, row);
    } else if (step == kStamping) {
      // The far corner is inclusive: a copy 4 wide at column 30 is outlined from 30 to 33.
      DrawMaskDottedRect(preview, column, row, column + tool->width - 1, row + tool->height - 1);
    }
  }
  // Tested before the confirmation, so backing out wins when both come in one update.
  if (Backed()) {
    PlaySoundEffect(kMenuCancelSound, kLoudest);
    if (preview) ClearMaskBitmap(preview);
    if (step == kFirstCorner || step == kStamping) return Close(tool);
    tool->page = kFirstCorner;
    SetRowBarEntries(tool->guide, kEmpty, kEmpty, 0, 3, kEmpty);
    ShowCellEntry(tool->messages, kCopyPanel, 1);
    return;
  }
  // A confirmation during free movement is ignored, without a sound.
  if (!Confirmed() || view->free_move != 0) return;
  if (step == kFirstCorner) {
    tool->anchor_column = static_cast<i16>(column);
    tool->anchor_row = static_cast<i16>(row);
    tool->page = kSecondCorner;
    ShowCellEntry(tool->messages, kCopyPanel, 2);
  } else if (step == kSecondCorner) {
    // The image is only read here, so no undo copy is made.
    CopyMenu2DImageRect(tool);
    tool->page = kStamping;
    ShowCellEntry(tool->messages, kCopyPanel, 3);
  } else {
    // A count of zero marks the first edit, so it is tested before the save, which is handed the
    // same word.
    if (*tool->count_word == 0) SetRowBarEntries(tool->guide, kEmpty, 1, 3, kEmpty, kUndoEntry);
    // Saved before the pixels change, so that undo brings back the picture without this stamp. The
    // step stays at stamping for the next one.
    SaveMenu2DImageCopy(tool->count_word, tool->pending_word);
    PasteMenu2DImageRect(tool);
  }
  PlaySoundEffect(kMenuSwitchSound, kLoudest);
}

}  // namespace lifted

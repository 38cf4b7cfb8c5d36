// The line panel: a preview mask over the image shows the line from the start to the cursor, and
// the second Cross paints exactly the previewed cells.
#include "lifted/menu/image_editor/panels.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

using namespace panels;

constexpr u16 kLinePanel = 6;
// The page field holds one of these two: no start yet, or a start waiting for its end point.
constexpr u16 kNoStart = 0;
constexpr u16 kStartPlaced = 1;
// Stands in the start column and row while no start is placed; the preview is drawn on the
// kStartPlaced page alone, so it never reaches the line drawing.
constexpr i32 kNone = -1;

}  // namespace

// The preview is a 128 x 128 mask of list 5 laid over the view at its zoom.
Ptr<Menu2DElement> OpenMenu2DLinePanel::Body(Ptr<Menu2DRowBar> guide,
                                             Ptr<CellDisplayElement> messages, Ptr<i32> count_word,
                                             Ptr<i32> pending_word,
                                             Ptr<Menu2DImageEditorPanel> view,
                                             Ptr<i32> colour_word) {
  const Ptr<Menu2DElement> panel = AllocMenu2DElement(0);
  if (!panel) return panel;
  const Ptr<Menu2DLineTool> tool = ToolOf<Menu2DLineTool>(panel);
  tool->guide = guide;
  panel->kind = 0;
  panel->update = UpdateMenu2DLinePanel;
  tool->own_flag = 0;
  tool->suspendable = 1;
  tool->undo_allowed = 1;
  tool->close_request = 0;
  // The panel takes no input until the update routine sees the guide's frame_state at 1.
  tool->state = kToolOpening;
  tool->panel = kLinePanel;
  tool->messages = messages;
  tool->count_word = count_word;
  tool->pending_word = pending_word;
  tool->colour_word = colour_word;
  tool->page = kNoStart;
  tool->view = view;
  const Ptr<Menu2DElement> mask = CreatePreviewMask(view);
  tool->start_column = kNone;
  tool->start_row = kNone;
  tool->mask = mask;
  SetRowBarEntries(guide, 6, 1, 3, 4, UndoEntryIf(count_word));
  return panel;
}

// Without a preview mask (the list was full) there is nothing to preview or to paint.
void UpdateMenu2DLinePanel::Body(Ptr<Menu2DElement> panel) {
  const Ptr<Menu2DLineTool> tool = ToolOf<Menu2DLineTool>(panel);
  const u8 state = tool->state;
  if (state == kToolOpening) {
    if (tool->guide->frame_state != 1) return;
    tool->state = kToolActive;
    ShowCellEntry(tool->messages, kLinePanel, 1);
    return;
  }
  if (state != kToolActive) return;
  const Ptr<Menu2DImageEditorPanel> view = tool->view;
  view->input_enable = 1;
  const Ptr<Menu2DElement> mask = tool->mask;
  const Ptr<Menu2DMask> preview = mask ? mask->data.As<Menu2DMask>() : Ptr<Menu2DMask>(nullptr);
  if (preview) {
    // The mask is rebuilt every frame. Without this the lines to earlier cursor positions would
    // stay in it, and the second Cross would paint them too.
    ClearMaskBitmap(preview);
    if (tool->page == kStartPlaced) {
      // Drawn before the buttons are read, so a Cross in this frame paints the line to the
      // cursor's present cell.
      DrawGridOrMaskLine(0, preview, tool->start_column, tool->start_row, *view->column_word,
                         *view->row_word, -1);
    }
  }
  const Ptr<Menu2DPointerState> mouse = Menu2DPointerPtr;
  // Cancel is tested before Cross and returns, so it wins when both are pressed in one frame. With
  // a start placed it drops just the start; another cancel closes the panel.
  if (Pressed(kMenu2DHeldCircle) || mouse->held[1] == kMenu2DPressed) {
    PlaySoundEffect(kMenuCancelSound, kLoudest);
    if (tool->page != kNoStart) {
      tool->page = kNoStart;
      tool->start_row = kNone;
      tool->start_column = kNone;
      ShowCellEntry(tool->messages, kLinePanel, 1);
      return;
    }
    SetRowBarEntries(tool->guide, 6, 0, 3, kEmpty, UndoEntryIf(tool->count_word));
    view->input_enable = 0;
    if (tool->mask) {
      // The mask is marked for removal and the pointer dropped together, so that the tool keeps no
      // hold on an element that is going away.
      tool->mask->remove = 1;
      tool->mask = nullptr;
    }
    tool->close_request = 1;
    return;
  }
  if (!Pressed(kMenu2DHeldCross) && mouse->held[0] != kMenu2DPressed) return;
  // While the view moves freely a press places and paints nothing, and makes no sound; cancel
  // above still works.
  if (view->free_move != 0) return;
  PlaySoundEffect(kMenuSwitchSound, kLoudest);
  if (tool->page != kNoStart) {
    // With a count of 0 the guide gets its undo entry here, as the first copy is about to be made.
    if (*tool->count_word == 0) SetRowBarEntries(tool->guide, 6, 1, 3, 4, kUndoEntry);
    // The copy has to be taken before the fill, or the line would already be in the image that
    // undo brings back.
    SaveMenu2DImageCopy(tool->count_word, tool->pending_word);
    if (preview) FillGridByMask(preview->bits, *tool->colour_word);
    tool->page = kNoStart;
    tool->start_row = kNone;
    tool->start_column = kNone;
    ShowCellEntry(tool->messages, kLinePanel, 1);
    return;
  }
  // The first Cross records the cursor's cell and paints nothing. The preview of this frame has
  // already been passed, so the line shows from the next frame.
  tool->start_column = *view->column_word;
  tool->page = kStartPlaced;
  tool->start_row = *view->row_word;
  ShowCellEntry(tool->messages, kLinePanel, 2);
}

}  // namespace lifted

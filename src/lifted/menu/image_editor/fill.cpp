// The bucket panel: a press replaces the 4-connected region of the colour under the cursor by the
// current colour, with a scanline fill over a stack of (column, row) byte pairs at the start of the
// scratch buffer.
#include "lifted/menu/image_editor/routines.h"
#include "lifted/records/work_buffers.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

constexpr u16 kFillPanel = 7;
constexpr u16 kNoPage = 0xFFFF;
constexpr i32 kLastCell = 127;

// The guide's entries (the game's own numbers); -1 leaves a slot empty.
constexpr i32 kEmpty = -1;
constexpr i32 kUndoEntry = 5;

constexpr i32 kLoudest = 127;

// The deepest stack that the fill may build: a pair for each cell of the grid. The push rule keeps
// the rightmost cell of each run and then every second one, so a uniform image needs 8002 pairs
// from a corner; the scratch buffer, which takes whole files, is far larger.
constexpr i32 kSeedStackBytes = 2 * 128 * 128;

// Slots 3 and 4 show the undo entry when there is an edit to undo.
i32 UndoEntryIf(Ptr<i32> count_word) { return *count_word > 0 ? kUndoEntry : kEmpty; }

bool Pressed(Menu2DButton button) { return Menu2DButtons[button] == kMenu2DPressed; }

// The row beside a filled span, right to left: a target cell is pushed and the cell after it passed
// over, so a run gives its rightmost cell and then every second one. Nothing is pushed at `limit`.
Ptr<u8> PushRow(i32 left, i32 right, i32 row, i32 target, Ptr<u8> top, Ptr<u8> limit) {
  bool skip = false;
  for (i32 d = right; d >= left; --d) {
    LoopHead();
    if (skip) {
      skip = false;
      continue;
    }
    if (static_cast<i32>(GetGridByte(d, row)) != target) continue;
    if (BytesBetween(top, limit) <= 0)
      continue;  // Full: the seed is dropped rather than written past the stack.
    top[0] = static_cast<u8>(d);
    top[1] = static_cast<u8>(row);
    top += 2;
    skip = true;
  }
  return top;
}

}  // namespace

Ptr<Menu2DElement> OpenMenu2DFillPanel::Body(Ptr<Menu2DRowBar> guide,
                                             Ptr<CellDisplayElement> messages, Ptr<i32> count_word,
                                             Ptr<i32> pending_word,
                                             Ptr<Menu2DImageEditorPanel> view,
                                             Ptr<i32> colour_word) {
  const Ptr<Menu2DElement> panel = AllocMenu2DElement(0);
  if (!panel) return panel;
  const Ptr<Menu2DFillTool> tool = ToolOf<Menu2DFillTool>(panel);
  panel->kind = 0;
  panel->update = UpdateMenu2DFillPanel;
  tool->guide = guide;
  tool->undo_allowed = 1;
  tool->own_flag = 0;
  tool->close_request = 0;
  tool->state = kToolOpening;
  tool->suspendable = 1;
  tool->target = 0;
  tool->messages = messages;
  tool->view = view;
  tool->pending_word = pending_word;
  tool->panel = kFillPanel;
  tool->page = kNoPage;
  tool->colour_word = colour_word;
  tool->count_word = count_word;
  SetRowBarEntries(guide, 6, 1, 3, 4, UndoEntryIf(count_word));
  return panel;
}

// One seed: the span of target cells through it is filled, and seeds for the rows above and below
// are pushed where the popped one stood. Returns the new top.
Ptr<u8> FloodFillGrid::Body(Ptr<Menu2DFillTool> tool, Ptr<u8> top) {
  const i32 x = top[-2];
  const i32 y = top[-1];
  Ptr<u8> stack = top - 2;
  const Ptr<u8> limit = LoadBuffer.Load().As<u8>() + kSeedStackBytes;
  const i32 target = tool->target;
  i32 left = x;
  for (i32 n = x - 1; n >= 0; --n) {
    LoopHead();
    if (static_cast<i32>(GetGridByte(n, y)) != target) break;
    left = n;
  }
  i32 right = x;
  while (right <= kLastCell - 1 && static_cast<i32>(GetGridByte(right + 1, y)) == target) {
    LoopHead();
    ++right;
  }
  const i32 colour = *tool->colour_word;
  for (i32 i = left; i <= right; ++i) {
    LoopHead();
    SetGridByte(i, y, colour);
  }
  if (y != 0) stack = PushRow(left, right, y - 1, target, stack, limit);
  if (y != kLastCell) stack = PushRow(left, right, y + 1, target, stack, limit);
  return stack;
}

void UpdateMenu2DFillPanel::Body(Ptr<Menu2DElement> panel) {
  const Ptr<Menu2DFillTool> tool = ToolOf<Menu2DFillTool>(panel);
  const u8 state = tool->state;
  if (state == kToolOpening) {
    if (tool->guide->frame_state != 1) return;
    tool->state = kToolActive;
    ShowCellEntry(tool->messages, tool->panel, 1);
    return;
  }
  if (state != kToolActive) return;
  const Ptr<Menu2DImageEditorPanel> view = tool->view;
  view->input_enable = 1;
  const Ptr<Menu2DPointerState> mouse = Menu2DPointerPtr;
  if (Pressed(kMenu2DHeldCircle) || mouse->held[1] == kMenu2DPressed) {
    PlaySoundEffect(kMenuCancelSound, kLoudest);
    // Here the undo entry stands in slot 3, where the pen and line panels put it in slot 4.
    SetRowBarEntries(tool->guide, 6, 0, 3, UndoEntryIf(tool->count_word), kEmpty);
    view->input_enable = 0;
    tool->close_request = 1;
    return;
  }
  if (!Pressed(kMenu2DHeldCross) && mouse->held[0] != kMenu2DPressed) return;
  if (view->free_move != 0) return;
  PlaySoundEffect(kMenuSwitchSound, kLoudest);
  const i32 column = *view->column_word;
  const i32 row = *view->row_word;
  const i32 target = static_cast<i32>(GetGridByte(column, row));
  tool->target = target;
  if (target == *tool->colour_word) return;
  if (*tool->count_word == 0) SetRowBarEntries(tool->guide, 6, 1, 3, 4, kUndoEntry);
  SaveMenu2DImageCopy(tool->count_word, tool->pending_word);
  const Ptr<u8> base = LoadBuffer.Load().As<u8>();
  if (!base) return;
  base[0] = static_cast<u8>(column);
  base[1] = static_cast<u8>(row);
  Ptr<u8> top = base + 2;
  while (top != base) {
    LoopHead();
    top = FloodFillGrid(tool, top);
  }
}

}  // namespace lifted

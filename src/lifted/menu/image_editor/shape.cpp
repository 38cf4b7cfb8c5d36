// The rectangle and ellipse panel: first a choice of outline or filled in two windows, then a
// box from an anchor to the cursor previewed in a mask and painted on the second Cross.
#include "lifted/menu/image_editor/panels.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

using namespace panels;

// The panel alternates between two update routines, one for choosing the style and one for
// drawing, and each hands over by replacing the element's update pointer and setting the state
// back to opening. The page tells how far the user is: choosing, no anchor yet, or anchored. While
// drawing, the preview mask is cleared and redrawn each frame from the anchor and the view's
// cursor, and a confirmed box is painted from that same mask. The panel closes from the style
// choice; Circle while drawing leads back there.
constexpr u16 kRectanglePanel = 8;
constexpr u16 kEllipsePanel = 9;
constexpr u16 kChoosing = 0;
constexpr u16 kNoAnchor = 1;
constexpr u16 kAnchored = 2;
constexpr u8 kMoving = 6;
constexpr i32 kNone = -1;
constexpr i32 kTextBytes = 32;

Menu2DElementRoutine RoutineOf(Fn<void(Ptr<Menu2DElement>)> routine) {
  return Menu2DElementRoutine(routine.pc);
}

// A held direction acts when pressed and then every sixth frame from the 24th.
bool PressedOrRepeating(Menu2DButton button) {
  // This acts at counts 1, 24, 30, 36 and so on. The lower bound is needed because 0 - 24 is also
  // a multiple of 6, so a button that is up would otherwise act.
  const i32 count = Menu2DButtons[button];
  return count == kMenu2DPressed || (count >= 24 && (count - 24) % 6 == 0);
}

// The filled ellipse, window 1 of the second pair, starts at (2 + 1) * 32 = 96 bytes.
Ptr<char> WindowText(u16 panel, i32 window) {
  const i32 first = panel == kRectanglePanel ? 0 : 2;
  return Ptr<char>(Menu2DShapeWindowTexts) + (first + window) * kTextBytes;
}

Ptr<Menu2DMask> PreviewOf(Ptr<Menu2DShapeTool> tool) {
  const Ptr<Menu2DElement> mask = tool->mask;
  return mask ? mask->data.As<Menu2DMask>() : Ptr<Menu2DMask>(nullptr);
}

// Dropping the pointer also makes the style step create a new row when the user comes back from
// drawing.
void ReleaseIconRow(Ptr<Menu2DShapeTool> tool) {
  if (tool->icon_row) tool->icon_row->close_request = 1;
  tool->icon_row = nullptr;
}

// The choice windows open one after the other; each gets its own copy of its place.
void OpenWindows(Ptr<Menu2DShapeTool> tool) {
  const bool filled = tool->filled != 0;
  Local<Menu2DBoxRect> outline_place;
  MoveQuad(outline_place, Menu2DChoiceWindowBlocks[0]);
  tool->outline_window = CreateLabelledWindow(0, outline_place, 1, 8, 5, WindowText(tool->panel, 0),
                                              0, filled ? 0 : 1);
  Local<Menu2DBoxRect> filled_place;
  MoveQuad(filled_place, Menu2DChoiceWindowBlocks[1]);
  tool->filled_window =
      CreateLabelledWindow(0, filled_place, 1, 8, 5, WindowText(tool->panel, 1), 0, filled ? 1 : 0);
  ShowLabelledWindow(tool->outline_window);
  ShowLabelledWindow(tool->filled_window);
}

}  // namespace

// If no element can be allocated, this returns null before the mask is made or the guide changed.
// Here `panel` is the command's own element, whose movement the style step waits for, not the tool
// panel being created.
Ptr<Menu2DElement> OpenMenu2DShapePanel::Body(Ptr<Menu2DRowBar> guide,
                                              Ptr<CellDisplayElement> messages, Ptr<i32> count_word,
                                              Ptr<i32> pending_word,
                                              Ptr<Menu2DImageEditorPanel> view,
                                              Ptr<i32> colour_word, Ptr<Menu2DElement> panel,
                                              i32 ellipse) {
  const Ptr<Menu2DElement> element = AllocMenu2DElement(0);
  if (!element) return element;
  const Ptr<Menu2DShapeTool> tool = ToolOf<Menu2DShapeTool>(element);
  tool->guide = guide;
  element->kind = 0;
  tool->messages = messages;
  element->update = RoutineOf(Menu2DShapeStyleStep);
  tool->count_word = count_word;
  tool->pending_word = pending_word;
  tool->panel = ellipse == 0 ? kRectanglePanel : kEllipsePanel;
  tool->own_flag = 0;
  tool->suspendable = 1;
  tool->undo_allowed = 1;
  tool->close_request = 0;
  tool->state = kToolOpening;
  tool->view = view;
  tool->colour_word = colour_word;
  tool->command_panel = panel.As<GridCellElement>();
  tool->page = kChoosing;
  tool->filled_window = nullptr;
  tool->outline_window = nullptr;
  // This may yield no mask, so later users of the pointer test it first.
  const Ptr<Menu2DElement> mask = CreatePreviewMask(view);
  tool->anchor_column = kNone;
  tool->anchor_row = kNone;
  tool->filled = 0;
  tool->icon_row = nullptr;
  tool->mask = mask;
  SetRowBarEntries(guide, 6, 0, 3, kEmpty, UndoEntryIf(count_word));
  return element;
}

// While opening, one step a frame: the command's element comes to rest, the windows open, the
// icon row appears.
void Menu2DShapeStyleStep::Body(Ptr<Menu2DElement> panel) {
  const Ptr<Menu2DShapeTool> tool = ToolOf<Menu2DShapeTool>(panel);
  const u8 state = tool->state;
  if (state == kToolOpening) {
    if (tool->command_panel->state == kMoving) return;
    // Confirming a style leaves the windows open, so on the way back from drawing they still exist
    // and only the icon row is made again.
    if (!tool->outline_window) return OpenWindows(tool);
    // The outline window's state stands for both; the filled one is not checked.
    if (tool->outline_window->state != 1) return;
    if (!tool->icon_row) {
      tool->icon_row = CreateCornerFrameElement(16, 56, 312, 152, 0);
      ShowCellEntry(tool->messages, tool->panel, tool->filled + 1);
      return;
    }
    if (tool->icon_row->state == 1) tool->state = kToolActive;
    tool->page = kChoosing;
    return;
  }
  if (state != kToolActive) return;
  const u8 before = tool->filled;
  const Ptr<Menu2DPointerState> mouse = Menu2DPointerPtr;
  // With two styles, up and down both come to the same switch, 1 - filled. The switch is tested
  // first, so a press of Cross in the same frame is ignored.
  if (PressedOrRepeating(kMenu2DHeldUp) || PressedOrRepeating(kMenu2DHeldDown) ||
      static_cast<i16>(mouse->motion3.Load()) != 0) {
    tool->filled = static_cast<u8>(1 - tool->filled);
    PlaySoundEffect(kMenuCursorSound, kLoudest);
  } else if (Confirmed()) {
    PlaySoundEffect(kMenuConfirmSound, kLoudest);
    // The draw step starts in its opening state, so it waits for the guide bar to take on the
    // entries set below before it accepts an anchor.
    tool->state = kToolOpening;
    tool->page = kNoAnchor;
    SetRowBarEntries(tool->guide, 6, 1, 3, 4, UndoEntryIf(tool->count_word));
    panel->update = RoutineOf(Menu2DShapeDrawStep);
    ReleaseIconRow(tool);
    return;
  } else if (Backed()) {
    PlaySoundEffect(kMenuCancelSound, kLoudest);
    SetRowBarEntries(tool->guide, 6, 0, 3, kEmpty, UndoEntryIf(tool->count_word));
    if (tool->outline_window) tool->outline_window->close_request = 1;
    if (tool->filled_window) tool->filled_window->close_request = 1;
    if (tool->mask) {
      tool->mask->remove = 1;
      tool->mask = nullptr;
    }
    ReleaseIconRow(tool);
    tool->close_request = 1;
    return;
  }
  if (tool->outline_window) tool->outline_window->variant = tool->filled == 0 ? 1 : 0;
  if (tool->filled_window) tool->filled_window->variant = tool->filled == 1 ? 1 : 0;
  if (tool->filled != before) ShowCellEntry(tool->messages, tool->panel, tool->filled + 1);
}

// Every cell of the box is visited once, from the anchor toward the cursor, row by row; an
// outline sets only the box's edges.
i32 DrawMaskRectangle::Body(Ptr<Menu2DShapeTool> shape) {
  const i32 x0 = shape->anchor_column;
  const i32 y0 = shape->anchor_row;
  const Ptr<Menu2DImageEditorPanel> view = shape->view;
  const i32 x1 = *view->column_word;
  const i32 y1 = *view->row_word;
  const Ptr<Menu2DMask> mask = shape->mask.Load()->data.As<Menu2DMask>();
  const bool filled = shape->filled != 0;
  const i32 sx = x0 < x1 ? 1 : -1;
  const i32 sy = y0 < y1 ? 1 : -1;
  const i32 dx = Abs(x1 - x0);
  const i32 dy = Abs(y1 - y0);
  for (i32 i = 0; i <= dy; ++i) {
    LoopHead();
    for (i32 j = 0; j <= dx; ++j) {
      LoopHead();
      if (filled || i == 0 || i == dy || j == 0 || j == dx) {
        SetMaskBit(mask, x0 + j * sx, y0 + i * sy);
      }
    }
  }
  return 1;
}

// Without a preview mask (the list was full) there is nothing to preview or to paint.
void Menu2DShapeDrawStep::Body(Ptr<Menu2DElement> panel) {
  const Ptr<Menu2DShapeTool> tool = ToolOf<Menu2DShapeTool>(panel);
  const u8 state = tool->state;
  if (state == kToolOpening) {
    if (tool->guide->frame_state != 1) return;
    tool->state = kToolActive;
    ShowCellEntry(tool->messages, tool->panel, 3);
    return;
  }
  if (state != kToolActive) return;
  const Ptr<Menu2DImageEditorPanel> view = tool->view;
  view->input_enable = 1;
  const Ptr<Menu2DMask> preview = PreviewOf(tool);
  if (preview) {
    // Drawing only adds bits, so without the clearing the boxes of earlier cursor positions would
    // stay in the preview. It also empties the mask in the frame after a box is painted or its
    // anchor dropped.
    ClearMaskBitmap(preview);
    if (tool->page == kAnchored) {
      if (tool->panel == kRectanglePanel) {
        DrawMaskRectangle(tool);
      } else {
        DrawMaskEllipse(tool);
      }
    }
  }
  // The preview above has already been redrawn for this frame's cursor, so the cells painted are
  // those up to where the cursor is now.
  if (Confirmed() && view->free_move == 0) {
    PlaySoundEffect(kMenuSwitchSound, kLoudest);
    if (tool->page == kNoAnchor) {
      tool->anchor_column = *view->column_word;
      // This steps from kNoAnchor to kAnchored, which therefore have to stay consecutive.
      tool->page = static_cast<u16>(tool->page + 1);
      tool->anchor_row = *view->row_word;
      ShowCellEntry(tool->messages, tool->panel, 4);
      return;
    }
    if (*tool->count_word == 0) SetRowBarEntries(tool->guide, 6, 1, 3, 4, kUndoEntry);
    // Saved before the grid is filled, so that undo returns to the image without this box.
    SaveMenu2DImageCopy(tool->count_word, tool->pending_word);
    if (preview) FillGridByMask(preview->bits, *tool->colour_word);
    // The style is kept and the panel stays active, ready for the anchor of another box.
    tool->page = kNoAnchor;
    tool->anchor_row = kNone;
    tool->anchor_column = kNone;
    ShowCellEntry(tool->messages, tool->panel, 3);
    return;
  }
  if (!Backed()) return;
  PlaySoundEffect(kMenuCancelSound, kLoudest);
  // The first Circle after an anchor only drops the anchor; another one, with no anchor placed,
  // leaves drawing.
  if (tool->page != kNoAnchor) {
    tool->page = kNoAnchor;
    tool->anchor_row = kNone;
    tool->anchor_column = kNone;
    ShowCellEntry(tool->messages, tool->panel, 3);
    return;
  }
  view->input_enable = 0;
  // The style step reads the same state field, and its opening branch rebuilds the icon row and
  // sets the page back to choosing before it takes input.
  tool->state = kToolOpening;
  panel->update = RoutineOf(Menu2DShapeStyleStep);
}

}  // namespace lifted

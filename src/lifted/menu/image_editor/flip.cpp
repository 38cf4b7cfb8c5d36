// The flip panel: a rectangle fixed by two corners, then mirrored top to bottom or left to right
// with the directions while four arrows glow; Cross keeps the result, Circle throws it away.
#include "lifted/library/support/routines.h"
#include "lifted/menu/image_editor/panels.h"
#include "lifted/records/work_buffers.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

using namespace panels;

// Lets the user mark a rectangle of the edited image and mirror it in place, as two routines that
// take turns in the panel's `update`. The select step gathers and sorts the corners, saves the
// image and hands over to the apply step, which mirrors on each arrow press until the result is
// kept or dropped; `Finish` then hands back. The tool record carries everything between passes:
// `page` counts the corners fixed, `state` makes each step wait for its display before taking
// input, and two image copies serve the history and the cancel.
constexpr u16 kFlipPanel = 12;
constexpr u16 kNoCorner = 0;
constexpr u16 kFirstCorner = 1;
constexpr u32 kOpenCopyArea = 5;  // The work area's buffers for the image at two moments.
constexpr u32 kSelectCopyArea = 6;
// One past the last arrow index, so `highlight` can hold either a single arrow, 0 to 3, or this
// value for the four together.
constexpr u8 kAllArrows = 4;
constexpr i8 kCursorShown = 1;
constexpr i32 kRowBytes = 128;

Menu2DElementRoutine RoutineOf(Fn<void(Ptr<Menu2DElement>)> routine) {
  return Menu2DElementRoutine(routine.pc);
}

void ShowStep(Ptr<Menu2DFlipTool> tool) {
  // Entries count from 1 and pages from 0, so page 2, with both corners fixed, shows entry 3.
  ShowCellEntry(tool->messages, tool->panel, tool->page + 1);
}

// Without a preview mask (the list was full) there is no outline to show.
Ptr<Menu2DMask> PreviewOf(Ptr<Menu2DFlipTool> tool) {
  const Ptr<Menu2DElement> mask = tool->mask;
  return mask ? mask->data.As<Menu2DMask>() : Ptr<Menu2DMask>(nullptr);
}

// Back to choosing a rectangle; the arrows go.
void Finish(Ptr<Menu2DElement> panel, Ptr<Menu2DFlipTool> tool) {
  panel->update = RoutineOf(Menu2DFlipSelectStep);
  tool->page = kNoCorner;
  // The select step starts by waiting for the guide again. `own_flag` and `open_copy` are left
  // alone on purpose of the history: later rectangles belong to the same edit.
  tool->state = kToolOpening;
  SetRowBarEntries(tool->guide, kEmpty, 0, 3, kEmpty, kEmpty);
  for (i32 i = 0; i < 4; ++i) {
    if (tool->arrows[i]) tool->arrows[i]->close_request = 1;
    tool->arrows[i] = nullptr;
  }
}

}  // namespace

// Without both image buffers there is no panel: the element stays as built so far.
Ptr<Menu2DElement> OpenMenu2DFlipPanel::Body(Ptr<Menu2DRowBar> guide,
                                             Ptr<CellDisplayElement> messages, Ptr<i32> count_word,
                                             Ptr<i32> pending_word,
                                             Ptr<Menu2DImageEditorPanel> view) {
  const Ptr<Menu2DElement> panel = AllocMenu2DElement(0);
  if (!panel) return panel;
  const Ptr<Menu2DFlipTool> tool = ToolOf<Menu2DFlipTool>(panel);
  tool->guide = guide;
  panel->kind = 0;
  panel->update = RoutineOf(Menu2DFlipSelectStep);
  tool->state = kToolOpening;
  tool->close_request = 0;
  tool->own_flag = 0;
  tool->suspendable = 0;
  tool->undo_allowed = 0;
  tool->panel = kFlipPanel;
  tool->messages = messages;
  tool->count_word = count_word;
  tool->pending_word = pending_word;
  tool->page = kNoCorner;
  tool->mask = CreatePreviewMask(view);
  tool->view = view;
  tool->corner_y = -1;
  tool->highlight = kAllArrows;
  tool->corner_x = -1;
  tool->unk6E = 0;
  tool->unk70 = 0;
  for (i32 i = 3; i >= 0; --i) tool->arrows[i] = nullptr;
  tool->select_copy = Menu2DAreaTable[kSelectCopyArea].Load().As<Menu2DImageRecord>();
  tool->open_copy = Menu2DAreaTable[kOpenCopyArea].Load().As<Menu2DImageRecord>();
  if (!Menu2DAreaTable[kOpenCopyArea] || !Menu2DAreaTable[kSelectCopyArea]) return nullptr;
  // Taken once for the panel's whole life, before any mirroring, so the history can later receive
  // the untouched image.
  CopyImage(tool->open_copy, Menu2DImagePtr);
  SetRowBarEntries(guide, kEmpty, 0, 3, kEmpty, kEmpty);
  tool->pulse_falling = 1;
  tool->pulse = kDim;
  tool->pulse_step = Menu2DFlipPulseStep;
  return panel;
}

void Menu2DFlipSelectStep::Body(Ptr<Menu2DElement> panel) {
  const Ptr<Menu2DFlipTool> tool = ToolOf<Menu2DFlipTool>(panel);
  const u8 state = tool->state;
  if (state == kToolOpening) {
    if (tool->guide->frame_state != 1) return;
    tool->state = kToolActive;
    return ShowStep(tool);
  }
  if (state != kToolActive) return;
  const Ptr<Menu2DImageEditorPanel> view = tool->view;
  view->input_enable = 1;
  const Ptr<Menu2DMask> preview = PreviewOf(tool);
  // Cleared and redrawn on each pass, so the outline follows the cursor without leaving its
  // earlier positions behind.
  if (preview) ClearMaskBitmap(preview);
  if (preview && tool->page == kFirstCorner) {
    DrawMaskDottedRect(preview, tool->corner_x, tool->corner_y, *view->column_word,
                       *view->row_word);
  }
  if (Backed()) {
    PlaySoundEffect(kMenuCancelSound, kLoudest);
    // With one corner fixed, Back only releases that corner and stays in the panel; the outline
    // just drawn goes with the next pass's clear. Back is tested before confirm, so it wins when
    // both come in one pass.
    if (tool->page != kNoCorner) {
      tool->page = static_cast<u16>(tool->page - 1);
      return ShowStep(tool);
    }
    if (*tool->count_word > 0) {
      SetRowBarEntries(tool->guide, kEmpty, 6, 0, 3, kUndoEntry);
    } else {
      SetRowBarEntries(tool->guide, 6, 0, 3, kEmpty, kEmpty);
    }
    view->input_enable = 0;
    if (tool->mask) {
      tool->mask->remove = 1;
      tool->mask = nullptr;
    }
    // With this state the routine returns early on later passes, so nothing reaches for the mask
    // that was just given up.
    tool->state = kToolClosed;
    tool->close_request = 1;
    return;
  }
  if (!Confirmed() || view->free_move != 0) return;
  if (tool->page == kNoCorner) {
    tool->corner_x = static_cast<i16>(*view->column_word);
    tool->corner_y = static_cast<i16>(*view->row_word);
    tool->page = kFirstCorner;
    ShowCellEntry(tool->messages, tool->panel, 2);
    PlaySoundEffect(kMenuSwitchSound, kLoudest);
    return;
  }
  PlaySoundEffect(kMenuSwitchSound, kLoudest);
  tool->left = tool->corner_x;
  tool->top = tool->corner_y;
  tool->right = *view->column_word;
  tool->bottom = *view->row_word;
  // `FlipMenu2DImageRect` takes its width and height as last minus first plus one, so the corners
  // must be in order whichever was set first. Corners (90, 40) and (30, 70) become left 30, right
  // 90, top 40 and bottom 70.
  if (tool->right < tool->left) {
    const i32 right = tool->right;
    tool->right = tool->left.Load();
    tool->left = right;
  }
  if (tool->bottom < tool->top) {
    const i32 bottom = tool->bottom;
    tool->bottom = tool->top.Load();
    tool->top = bottom;
  }
  // Refreshed for each rectangle, so a cancel undoes only this rectangle's mirroring and keeps
  // what earlier ones changed.
  CopyImage(tool->select_copy, Menu2DImagePtr);
  for (i32 i = 0; i < 4; ++i) {
    tool->arrows[i] = CreateGlowCursorElement(kArrows[i].sprite, kArrows[i].x, kArrows[i].y);
  }
  SetRowBarEntries(tool->guide, kEmpty, 1, 3, kEmpty, kEmpty);
  panel->update = RoutineOf(Menu2DFlipApplyStep);
  // The apply step reads the same `state` field, so it must start from opening to wait for its own
  // arrows and guide.
  tool->state = kToolOpening;
  tool->page = static_cast<u16>(tool->page + 1);
  ShowStep(tool);
}

// Rows or columns of the rectangle trade places in pairs through the scratch row; an odd middle
// one stays.
void FlipMenu2DImageRect::Body(Ptr<Menu2DFlipTool> flip, i32 across) {
  const Ptr<u8> scratch = LoadBuffer.Load().As<u8>();
  if (!scratch) return;
  const i32 left = flip->left;
  const i32 top = flip->top;
  const i32 right = flip->right;
  const i32 bottom = flip->bottom;
  const i32 width = right - left + 1;
  const i32 height = bottom - top + 1;
  if (across == 0) {
    // Half the height, rounded down, is the number of swaps: rows 10 to 14 trade 10 with 14 and 11
    // with 13, while 12 stays. A single row needs none.
    for (i32 i = 0; i < height / 2; ++i) {
      LoopHead();
      const Ptr<u8> pixels = Menu2DImagePtr.Load()->pixels;
      const Ptr<u8> upper = pixels + kRowBytes * (top + i) + left;
      const Ptr<u8> lower = pixels + kRowBytes * (bottom - i) + left;
      MemoryCopy(scratch, upper, static_cast<u32>(width));
      MemoryCopy(upper, lower, static_cast<u32>(width));
      MemoryCopy(lower, scratch, static_cast<u32>(width));
    }
    return;
  }
  for (i32 i = 0; i < width / 2; ++i) {
    LoopHead();
    const Ptr<u8> pixels = Menu2DImagePtr.Load()->pixels;
    const Ptr<u8> l = pixels + kRowBytes * top + left + i;
    const Ptr<u8> r = pixels + kRowBytes * top + right - i;
    if (height <= 0) continue;
    // A column's cells lie 128 bytes apart, so they are gathered one by one into consecutive
    // scratch bytes; the left column must be saved before the right one overwrites it.
    for (i32 j = 0; j < height; ++j) scratch[j] = l[kRowBytes * j].Load();
    for (i32 j = 0; j < height; ++j) l[kRowBytes * j] = r[kRowBytes * j].Load();
    for (i32 j = 0; j < height; ++j) r[kRowBytes * j] = scratch[j].Load();
  }
}

void Menu2DFlipApplyStep::Body(Ptr<Menu2DElement> panel) {
  const Ptr<Menu2DFlipTool> tool = ToolOf<Menu2DFlipTool>(panel);
  const Ptr<Menu2DImageEditorPanel> view = tool->view;
  view->input_enable = 0;
  const Ptr<Menu2DMask> preview = PreviewOf(tool);
  // The confirm and cancel paths return before the outline is drawn again at the end, so this
  // clear also removes it when the step is over.
  if (preview && static_cast<i16>(tool->page.Load()) > 0) ClearMaskBitmap(preview);
  const u8 state = tool->state;
  if (state == kToolOpening) {
    // An arrow that could not be made counts as shown.
    const Ptr<GlowCursorElement> first = tool->arrows[0];
    if ((!first || first->state == kCursorShown) && tool->guide->frame_state == 1) {
      tool->state = kToolActive;
    }
  } else if (state == kToolActive) {
    if (Confirmed()) {
      PlaySoundEffect(kMenuSwitchSound, kLoudest);
      // The history takes the image as it was at the opening, once; the mirrored one stays.
      const Ptr<Menu2DImageRecord> current = Menu2DImagePtr;
      // `SaveMenu2DImageCopy` is given no image, so the global pointer is turned to the opening
      // copy for the call and must be put back afterwards. Keeping two rectangles in one visit
      // saves once, as `own_flag` is then already 1.
      Menu2DImagePtr = tool->open_copy.Load();
      if (tool->own_flag == 0) {
        SaveMenu2DImageCopy(tool->count_word, tool->pending_word);
        tool->own_flag = 1;
      }
      Menu2DImagePtr = current;
      return Finish(panel, tool);
    }
    if (Backed()) {
      PlaySoundEffect(kMenuCancelSound, kLoudest);
      CopyImage(Menu2DImagePtr, tool->select_copy);
      return Finish(panel, tool);
    }
    for (i32 i = 0; i < 4; ++i) {
      if (!Pressed(kArrowButtons[i])) continue;
      PlaySoundEffect(kMenuSwitchSound, kLoudest);
      // The first two arrows both mirror top to bottom and the other two left to right, so
      // opposite directions do the same and a second press restores the image. The break allows
      // one mirroring per pass.
      FlipMenu2DImageRect(tool, i < 2 ? 0 : 1);
      break;
    }
    if (tool->pulse_falling != 0) {
      const F32 level = tool->pulse - tool->pulse_step;
      if (level > kDim) {
        tool->pulse = level;
      } else {
        // The level is set to exactly the bound, never past it, because the test below compares it
        // with `kDim` for equality.
        tool->pulse = kDim;
        tool->pulse_falling = 0;
      }
    } else {
      const F32 level = tool->pulse + tool->pulse_step;
      if (level < kBright) {
        tool->pulse = level;
      } else {
        tool->pulse = kBright;
        tool->pulse_falling = 1;
      }
    }
    // A pressed arrow glows alone until the wave is back at its lowest, then all four join in. The
    // button loop comes after this reset, so an arrow still held keeps the glow; of several held,
    // the highest index wins.
    if (tool->pulse == kDim) tool->highlight = kAllArrows;
    for (i32 i = 0; i < 4; ++i) {
      if (Menu2DButtons[kArrowButtons[i]] != 0) tool->highlight = static_cast<u8>(i);
    }
    for (i32 i = 0; i < 4; ++i) {
      const u8 highlight = tool->highlight;
      const F32 level = highlight == kAllArrows || highlight == i ? tool->pulse.Load() : kDim;
      if (tool->arrows[i]) SetGlowCursorLevel(tool->arrows[i], level);
    }
  }
  if (preview) DrawMaskDottedRect(preview, tool->left, tool->top, tool->right, tool->bottom);
}

}  // namespace lifted

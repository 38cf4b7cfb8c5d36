// The standing image editor: the colour swatch, the cursor over the 4 x 4 command grid, the buttons
// that run commands, the watch over a running dialog and the palette grid's mode, the folding of
// the grid and the exit.
#include "lifted/menu/element_menus/parts.h"
#include "lifted/menu/element_menus/routines.h"
#include "lifted/menu/image_editor/routines.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/list_overlays/routines.h"
#include "lifted/menu/prompt_screens/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

constexpr i32 kCells = 16;
constexpr i32 kGridColumns = 4;

// The buttons as `Menu2DButtons` counts them.
constexpr i32 kUp = 0;
constexpr i32 kDown = 1;
constexpr i32 kLeft = 2;
constexpr i32 kRight = 3;
constexpr i32 kTriangle = 4;
constexpr i32 kCross = 5;
constexpr i32 kSquare = 6;
constexpr i32 kCircle = 7;
constexpr i32 kL1 = 8;
constexpr i32 kR1 = 11;

// A held direction repeats from its 24th frame on, every sixth frame.
constexpr u8 kRepeatStart = 24;
constexpr u8 kRepeatEvery = 6;

constexpr i32 kSoundLevel = 127;

// The grid frame round the command cells.
constexpr i32 kGridFrameLeft = 16;
constexpr i32 kGridFrameTop = 56;
constexpr i32 kGridFrameWidth = 312;
constexpr i32 kGridFrameHeight = 152;

// The message of the palette grid's mode, and the mode the editor starts it in.
constexpr i32 kModeMessage = 17;
constexpr i32 kEditorMode = 16;

constexpr u32 kExitResult = 0x00030064;  // Result 100 with argument 3.
constexpr i16 kKeepInputResult = 15;
constexpr i32 kResumeResults = 10;

// Where the resume table of the editor's dialogs leads.
constexpr u32 kResumeZoom = 0x26FD44;
constexpr u32 kResumeTool = 0x26FD5C;
constexpr u32 kResumeResult = 0x26FD68;
constexpr u32 kResumeArgument = 0x26FD84;
constexpr u32 kResumeChoice = 0x26FD98;

constexpr i8 kStanding = 1;
constexpr i8 kFadedOut = 3;
constexpr i8 kModeEnded = 7;
constexpr i32 kSwatchFadeStep = 25;

bool Pressed(i32 button) { return Menu2DButtons[button] == 1; }

bool DirectionActs(i32 button) {
  const u8 frames = Menu2DButtons[button];
  return frames == 1 || (frames >= kRepeatStart && (frames - kRepeatStart) % kRepeatEvery == 0);
}

bool PointerPressed(i32 button) { return Menu2DPointerPtr->held[button] == 1; }

// A part that is missing has nothing to close.
template <class T>
void RequestClose(Ptr<T> part) {
  if (part) part->close_request = 1;
}

Ptr<CornerFrameElement> CreateGridFrame() {
  return CreateCornerFrameElement(kGridFrameLeft, kGridFrameTop, kGridFrameWidth, kGridFrameHeight,
                                  0)
      .As<CornerFrameElement>();
}

// Every cell, the grid frame and every part but the swatch start closing; the box closes too.
void StartExit(Ptr<Menu2DEditor> editor) {
  for (i32 n = 0; n < kCells; ++n) RequestClose(editor->cells[n].Load());
  RequestClose(editor->grid_frame.Load());
  RequestClose(editor->navigator.Load());
  RequestClose(editor->image_panel.Load());
  RequestClose(editor->palette_grid.Load());
  RequestClose(editor->editor_frame.Load());
  RequestClose(editor->zoom_window.Load());
  RequestClose(editor->zoom_number.Load());
  RequestClose(editor->grid_window.Load());
  RequestClose(editor->grid_label.Load());
  RequestClose(editor->spacing_number.Load());
  RequestClose(editor->spacing_number_2.Load());
  RequestClose(editor->message_box.Load());
  if (editor->swatch_box) CloseMenu2DBox(editor->swatch_box);
  editor->editor_state = kMenu2DEditorClosing;
  editor->update = RoutineOf(UpdateMenu2DEditorClosing);
}

// Up is tried before down and left before right; one vertical and one horizontal move may act in
// the same frame. The cursor wraps within its column or row.
bool MoveCursor(i32& cell) {
  bool moved = false;
  if (DirectionActs(kUp)) {
    if (cell < kGridColumns) cell += kCells;
    cell -= kGridColumns;
    PlaySoundEffect(kMenuCursorSound, kSoundLevel);
    moved = true;
  } else if (DirectionActs(kDown)) {
    if (cell + kGridColumns >= kCells) cell -= kCells;
    cell += kGridColumns;
    PlaySoundEffect(kMenuCursorSound, kSoundLevel);
    moved = true;
  }
  if (DirectionActs(kLeft)) {
    if ((cell & (kGridColumns - 1)) == 0) {
      cell += kGridColumns - 1;
    } else {
      cell -= 1;
    }
    PlaySoundEffect(kMenuCursorSound, kSoundLevel);
    moved = true;
  } else if (DirectionActs(kRight)) {
    if (cell % kGridColumns == kGridColumns - 1) {
      cell -= kGridColumns - 1;
    } else {
      cell += 1;
    }
    PlaySoundEffect(kMenuCursorSound, kSoundLevel);
    moved = true;
  }
  // The pointer's wheel goes past either end to the other end.
  const i32 wheel = static_cast<i16>(Menu2DPointerPtr->motion3.Load());
  if (wheel != 0) {
    cell -= wheel;
    if (cell >= kCells) {
      cell = 0;
    } else if (cell < 0) {
      cell = kCells - 1;
    }
    PlaySoundEffect(kMenuCursorSound, kSoundLevel);
    moved = true;
  }
  return moved;
}

// The first button that matches acts; square with no image buffers ends the search.
void RunCommandButtons(Ptr<Menu2DEditor> editor) {
  if (Pressed(kCross) || PointerPressed(0)) {
    RunMenu2DCommand(editor);
  } else if (Pressed(kSquare)) {
    if (editor->buffer_count == 0) return;
    StepMenu2DUndo(editor);
    PlaySoundEffect(kMenuSwitchSound, kSoundLevel);
  } else if (Pressed(kL1) || Pressed(kR1) || PointerPressed(2)) {
    PlaySoundEffect(kMenuSwitchSound, kSoundLevel);
    ActivatePaletteGrid(editor->palette_grid, kEditorMode, 0, 0, 1);
    ShowCellEntry(editor->message_box, kModeMessage, 0);
    editor->editor_state = kMenu2DEditorWaiting;
  } else if (Pressed(kCircle) || PointerPressed(1)) {
    PlaySoundEffect(kMenuWarningSound, kSoundLevel);
    editor->dialog =
        CreateMenu2DFinishConfirm(editor->editor_frame, editor->message_box, &editor->buffer_count,
                                  &editor->buffer_step, editor->image_record)
            .As<Menu2DEditorDialog>();
    editor->editor_state = kMenu2DEditorWaiting;
  }
}

// False once the exit has begun: then the selection is left alone.
bool Stand(Ptr<Menu2DEditor> editor, i32& cell) {
  editor->fold_all = 0;
  if (editor->exit_request != 0) {
    StartExit(editor);
    return false;
  }
  if (editor->editor_frame->frame_state == 0) return true;
  if (!editor->grid_frame) {
    editor->grid_frame = CreateGridFrame();
    return true;
  }
  if (editor->grid_frame->state != kStanding) return true;
  if (MoveCursor(cell)) return true;  // No command acts in a frame in which the cursor moved.
  RunCommandButtons(editor);
  return true;
}

bool PaletteModeEnded(Ptr<Menu2DEditor> editor) {
  return editor->palette_grid->grid_state == kModeEnded &&
         editor->editor_frame->frame_state == kStanding;
}

void ShowSelectedCell(Ptr<Menu2DEditor> editor) {
  ShowCellEntry(editor->message_box, editor->selected_cell, 0);
}

void ClearImageInput(Ptr<Menu2DEditor> editor) {
  if (editor->image_panel) editor->image_panel->input_enable = 0;
}

// The dialog's result is final: take it and go back to standing, or to the opening for the
// results that put the kept cell back into the grid.
void FinishDialog(Ptr<Menu2DEditor> editor, Ptr<Menu2DEditorDialog> dialog) {
  if (dialog->result_word == kExitResult) editor->exit_request = 1;
  dialog->remove = 1;
  editor->dialog = nullptr;
  ShowSelectedCell(editor);
  const i16 result = dialog->result;
  if (result != kKeepInputResult) ClearImageInput(editor);
  if (result == 0 || result == 8 || result == 9 || result == kKeepInputResult) {
    ResumeEditorPanel(editor, editor->selected_cell);
  } else {
    editor->editor_state = kMenu2DEditorStanding;
  }
}

// The dialog takes input again once the palette grid's mode it started has ended; its message
// shows where the dialog had got to. False when the table leads elsewhere, which then finishes the
// update.
bool ResumeDialog(Ptr<Menu2DEditor> editor, Ptr<Menu2DEditorDialog> dialog) {
  if (dialog->dialog_mode != kModeEnded || !PaletteModeEnded(editor)) return true;
  dialog->dialog_mode = 1;
  const i16 result = dialog->result;
  if (result < 0 || result >= kResumeResults) return true;
  const Ptr<CellDisplayElement> text = dialog->message_box;
  const i16 argument = dialog->result_arg;
  const u32 action = Menu2DEditorResultTable[result];
  switch (action) {
    case kResumeZoom: ShowCellEntry(text, 0, 4); break;
    case kResumeTool: ShowCellEntry(text, 4, 1); break;
    case kResumeResult: ShowCellEntry(text, result, 1); break;
    case kResumeArgument: ShowCellEntry(text, result, argument + 1); break;
    case kResumeChoice:
      if (argument != 0) {
        ShowCellEntry(text, result, argument + 2);
      } else {
        ShowCellEntry(text, result, 1 + dialog->unk58);
      }
      break;
    default: UpdateMenu2DEditor.JumpTo(action, editor); return false;
  }
  return true;
}

bool WatchDialog(Ptr<Menu2DEditor> editor, Ptr<Menu2DEditorDialog> dialog) {
  if (editor->fold_all != 0) return true;
  if (dialog->allow_buffer_switch != 0 && editor->buffer_count >= 1 && dialog->dialog_mode == 1 &&
      Pressed(kSquare)) {
    StepMenu2DUndo(editor);
    PlaySoundEffect(kMenuSwitchSound, kSoundLevel);
  }
  if (dialog->dialog_mode != 1) return ResumeDialog(editor, dialog);
  if (dialog->allow_mode_switch == 0) return true;
  if (Pressed(kL1) || Pressed(kR1) || PointerPressed(2)) {
    PlaySoundEffect(kMenuSwitchSound, kSoundLevel);
    const i16 result = dialog->result;
    const i16 argument = dialog->result_arg;
    if (result != 0) {
      ActivatePaletteGrid(editor->palette_grid, result, argument, 0, 1);
    } else {
      ActivatePaletteGrid(editor->palette_grid, 0, argument, 1, 1);
    }
    ClearImageInput(editor);
    dialog->dialog_mode = kModeEnded;
    ShowCellEntry(editor->message_box, kModeMessage, 0);
  }
  // The pick takes the colour of the image pixel under the cursor.
  const Ptr<Menu2DImageEditorPanel> panel = editor->image_panel;
  if (Pressed(kTriangle) && panel->free_move == 0 && dialog->result != 0) {
    editor->colour_index = static_cast<i32>(GetGridByte(*panel->column_word, *panel->row_word));
  }
  return true;
}

// False when the resume table took the update elsewhere.
bool Wait(Ptr<Menu2DEditor> editor) {
  const Ptr<CornerFrameElement> grid_frame = editor->grid_frame;
  if (grid_frame) {
    grid_frame->close_request = 1;
    editor->grid_frame = nullptr;
  }
  const Ptr<Menu2DEditorDialog> dialog = editor->dialog;
  if (!dialog) {
    if (!PaletteModeEnded(editor)) return true;
    editor->editor_state = kMenu2DEditorStanding;
    editor->grid_frame = CreateGridFrame();
    ShowSelectedCell(editor);
    return true;
  }
  if (dialog->finished != 0) {
    FinishDialog(editor, dialog);
    return true;
  }
  return WatchDialog(editor, dialog);
}

void FadeSwatch(Ptr<Menu2DEditor> editor, Ptr<Menu2DRectElement> swatch) {
  if (editor->exit_request == 0 && editor->fold_all == 0) return;
  if (!swatch) return;
  const i32 alpha = swatch->alpha - kSwatchFadeStep;
  swatch->alpha = alpha < 0 ? 0 : alpha;
}

}  // namespace

// Every part that is written through is read before the first write.
void FoldMenu2DEditorGrid::Body(Ptr<Menu2DEditor> editor, i32 keep) {
  const Ptr<Menu2DPaletteGrid> palette_grid = editor->palette_grid;
  const Ptr<Menu2DCanvasPanel> navigator = editor->navigator;
  const Ptr<Menu2DImageEditorPanel> image_panel = editor->image_panel;
  const Ptr<LabelledWindowElement> grid_window = editor->grid_window;
  const Ptr<Menu2DHeaderTextElement> grid_label = editor->grid_label;
  const Ptr<Menu2DHeaderNumberElement> spacing_number = editor->spacing_number;
  const Ptr<Menu2DHeaderNumberElement> spacing_number_2 = editor->spacing_number_2;
  const Ptr<LabelledWindowElement> zoom_window = editor->zoom_window;
  const Ptr<Menu2DHeaderNumberElement> zoom_number = editor->zoom_number;
  const Ptr<Menu2DBoxElement> swatch_box = editor->swatch_box;
  const Ptr<CornerFrameElement> grid_frame = editor->grid_frame;
  for (i32 n = 0; n < kCells; ++n) {
    if (n != keep) RequestClose(editor->cells[n].Load());
  }
  // A cell number past the grid keeps no cell, as any negative number but -1 does.
  if (keep >= 0 && keep < kCells) {
    MoveGridCellElement(editor->cells[keep], 0);
  } else if (keep == -1) {
    RequestClose(navigator);
    RequestClose(image_panel);
    RequestClose(palette_grid);
    RequestClose(zoom_window);
    RequestClose(zoom_number);
    RequestClose(grid_window);
    RequestClose(grid_label);
    RequestClose(spacing_number);
    RequestClose(spacing_number_2);
    RequestClose(swatch_box);
    editor->fold_all = 1;
  }
  RequestClose(grid_frame);
  editor->editor_state = kMenu2DEditorClosing;
  editor->update = RoutineOf(UpdateMenu2DEditorClosing);
  editor->grid_frame = nullptr;
}

// The swatch follows the colour index whatever the editor is doing.
void UpdateMenu2DEditor::Body(Ptr<Menu2DEditor> editor) {
  i32 cell = editor->selected_cell;
  const Ptr<Menu2DRectElement> swatch = editor->swatch;
  if (swatch) swatch->colour = GetPaletteRgb(editor->colour_index);
  const i8 state = static_cast<i8>(editor->editor_state.Load());
  if (state == kMenu2DEditorStanding) {
    if (!Stand(editor, cell)) return;
  } else if (state == kMenu2DEditorWaiting) {
    if (!Wait(editor)) return;
  }
  const i8 selected = editor->selected_cell;
  if (cell == selected) return;
  const Ptr<GridCellElement> old_cell = editor->cells[selected];
  if (old_cell) old_cell->lit = 0;
  const Ptr<GridCellElement> new_cell = editor->cells[cell];
  if (new_cell) new_cell->lit = 1;
  editor->selected_cell = static_cast<i8>(cell);
  ShowCellEntry(editor->message_box, cell, 0);
}

// The cells go first (the one a fold keeps does not hold the rest up), then the parts once the
// palette grid, the navigator and the image panel have faded out.
void UpdateMenu2DEditorClosing::Body(Ptr<Menu2DEditor> editor) {
  const Ptr<Menu2DRectElement> swatch = editor->swatch;
  for (i32 n = 0; n < kCells; ++n) {
    LoopHead();
    const Ptr<GridCellElement> cell = editor->cells[n];
    if (!cell) continue;
    if (cell->state == kFadedOut) {
      cell->remove = 1;
      editor->cells[n] = nullptr;
      continue;
    }
    if (n != editor->selected_cell) {
      FadeSwatch(editor, swatch);
      return;
    }
  }
  FadeSwatch(editor, swatch);
  if (editor->exit_request != 1 && editor->fold_all != 1) {
    editor->editor_state = kMenu2DEditorWaiting;
    editor->update = RoutineOf(UpdateMenu2DEditor);
    return;
  }
  const Ptr<Menu2DPaletteGrid> palette_grid = editor->palette_grid;
  if (palette_grid) {
    if (palette_grid->grid_state != kFadedOut) return;
    palette_grid->remove = 1;
    editor->palette_grid = nullptr;
  }
  const Ptr<Menu2DCanvasPanel> navigator = editor->navigator;
  if (navigator) {
    if (navigator->panel_state != kFadedOut) return;
    navigator->remove = 1;
    editor->navigator = nullptr;
  }
  const Ptr<Menu2DImageEditorPanel> image_panel = editor->image_panel;
  if (image_panel) {
    if (image_panel->panel_state != kFadedOut) return;
    image_panel->remove = 1;
    editor->image_panel = nullptr;
  }
  ReleasePart(editor->zoom_window);
  ReleasePart(editor->zoom_number);
  ReleasePart(editor->grid_window);
  ReleasePart(editor->grid_label);
  ReleasePart(editor->spacing_number);
  ReleasePart(editor->spacing_number_2);
  ReleasePart(editor->swatch_box);
  ReleasePart(editor->swatch);
  if (editor->exit_request == 0) {
    editor->editor_state = kMenu2DEditorWaiting;
    editor->update = RoutineOf(UpdateMenu2DEditor);
    return;
  }
  ReleasePart(editor->editor_frame);
  ReleasePart(editor->message_box);
  editor->editor_state = kMenu2DEditorStopped;
  editor->update = nullptr;
}

}  // namespace lifted

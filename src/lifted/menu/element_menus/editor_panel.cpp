// The editor while it opens: it makes its elements one group per walk, fades its colour swatch in
// and hands itself over to the standing editor once its zoom window is open.
#include "lifted/menu/element_menus/parts.h"
#include "lifted/menu/element_menus/routines.h"
#include "lifted/menu/image_editor/routines.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/list_overlays/routines.h"

namespace lifted {
namespace {

constexpr i32 kCells = 16;
constexpr i32 kFirstSelectedCell = 4;
constexpr i32 kNoMarkedCell = 15;
constexpr i32 kStartLevel = 4;
constexpr i32 kStartMode = 1;
constexpr i32 kStartPixel = 16;  // The column and row under the view point.
constexpr i32 kStartViewSize = 32;

constexpr i32 kEditorFrameList = 0;
constexpr u32 kNumberList = 1;
constexpr u32 kSwatchList = 5;
constexpr i8 kFrameStanding = 1;
constexpr u8 kBoxClosing = 2;

// The two windows, their titles 8 and 10 pixels into them.
constexpr i32 kGridRect = 0;
constexpr i32 kZoomRect = 1;
constexpr i32 kSwatchRect = 2;
constexpr i32 kTitleX = 8;
constexpr i32 kTitleY = 10;
constexpr i32 kWindowBoxByte = 1;
constexpr i32 kTitleByte = 1;

constexpr i16 kNumberY = 0x165;
constexpr i16 kZoomNumberX = 0x25C;
constexpr i16 kSpacingNumberX = 0x1E4;
constexpr i16 kSpacingNumber2X = 0x1FC;
constexpr i16 kGridLabelX = 0x1F0;
constexpr i16 kGridLabelY = 0x16A;
constexpr u32 kPanelDepth = 0xF5240;
constexpr i32 kNormalGrey = 0xD2;
constexpr i32 kDimGrey = 0x90;
constexpr u32 kDimBoxColour = 0x023B45;

constexpr i32 kSwatchBoxVariant = 3;
constexpr i32 kSwatchBoxColour = 0x26377;
constexpr i32 kSwatchBoxDepth = 0xF4640;
constexpr i32 kSwatchAlphaStep = 16;
constexpr i32 kOpaque = 0x80;
// The swatch lies 5, 4, 4 and 5 pixels inside its box, in 1/16 pixel.
constexpr i32 kSwatchInsetLeft = 0x50;
constexpr i32 kSwatchInsetTop = 0x40;
constexpr i32 kSwatchInsetRight = 0x40;
constexpr i32 kSwatchInsetBottom = 0x50;

// The grid overlay is hidden at low zoom with the finest spacing, and with no spacing.
bool GridHidden(i32 level, i32 mode) { return (level < 3 && mode == 1) || mode == 0; }

// A frame that is not standing lets the build go on only while its box is there and not closing.
bool FrameReady(Ptr<Menu2DEditor> editor) {
  const Ptr<Menu2DRowBar> frame = editor->editor_frame;
  if (frame->frame_state == kFrameStanding) return true;
  const Ptr<Menu2DBoxElement> box = frame->box;
  if (!box) return false;
  return static_cast<u8>(box->box_state.Load()) < kBoxClosing;
}

Ptr<LabelledWindowElement> OpenWindow(Ptr<Menu2DBoxRect> rect, Ptr<char> title) {
  const Ptr<LabelledWindowElement> window =
      CreateLabelledWindow(0, rect, kWindowBoxByte, kTitleX, kTitleY, title, kTitleByte, 0)
          .As<LabelledWindowElement>();
  if (window) ShowLabelledWindow(window);
  return window;
}

void FillNumber(Ptr<Menu2DHeaderNumber> number, i16 x, i32 value, i32 grey) {
  number->x = x;
  number->y = kNumberY;
  number->value = value;
  number->show_sign = 0;
  number->width = 1;
  number->colour = grey;
  number->alpha = 0;
  number->depth = kPanelDepth;
  number->font = 0;
  number->fade_state = 0;
}

Ptr<Menu2DHeaderNumberElement> CreateNumber(Ptr<Menu2DHeaderNumber> number) {
  return CreateMenu2DHeaderNumber(kNumberList, number).As<Menu2DHeaderNumberElement>();
}

// The zoom window with its number, the grid window with its label and numbers, and the swatch in
// its box: all in one walk.
void BuildWindows(Ptr<Menu2DEditor> editor) {
  const Local<Menu2DBoxRect[3]> rects;
  MoveBlock(rects, Menu2DEditorWindowRects, 3 * SizeOf<Menu2DBoxRect>());
  const Local<Menu2DHeaderNumber> number;
  const Local<Menu2DHeaderText> label;
  const Local<Menu2DRect> swatch;

  editor->zoom_window = OpenWindow(rects + kZoomRect, Menu2DZoomWindowTitle);
  FillNumber(number, kZoomNumberX, editor->level, kNormalGrey);
  editor->zoom_number = CreateNumber(number);

  const Ptr<LabelledWindowElement> grid_window =
      OpenWindow(rects + kGridRect, Menu2DGridWindowTitle);
  editor->grid_window = grid_window;
  i32 grey = kNormalGrey;
  if (GridHidden(editor->level, editor->mode)) {
    if (grid_window && grid_window->window) grid_window->window->colour = kDimBoxColour;
    grey = kDimGrey;
  }
  label->x = kGridLabelX;
  label->y = kGridLabelY;
  label->text = Ptr<char>(Menu2DGridWindowLabel).As<u8>();
  label->colour = grey;
  label->alpha = 0;
  label->depth = kPanelDepth;
  label->font = 1;
  label->fade_state = 0;
  editor->grid_label = CreateMenu2DHeaderText(kNumberList, label).As<Menu2DHeaderTextElement>();
  FillNumber(number, kSpacingNumberX, editor->mode, grey);
  editor->spacing_number = CreateNumber(number);
  number->x = kSpacingNumber2X;
  editor->spacing_number_2 = CreateNumber(number);

  const Ptr<Menu2DBoxRect> swatch_rect = rects + kSwatchRect;
  const Ptr<Menu2DBoxElement> box =
      CreateMenu2DBox(0, 0, kSwatchBoxVariant, swatch_rect, kSwatchBoxColour, kSwatchBoxDepth, 0);
  editor->swatch_box = box;
  if (box) OpenMenu2DBox(box);
  swatch->x0 = Trunc(swatch_rect->x0) * 16 + kSwatchInsetLeft;
  swatch->y0 = Trunc(swatch_rect->y0) * 16 + kSwatchInsetTop;
  swatch->x1 = Trunc(swatch_rect->x1) * 16 - kSwatchInsetRight;
  swatch->y1 = Trunc(swatch_rect->y1) * 16 - kSwatchInsetBottom;
  swatch->gradient = 0;
  swatch->alpha = kSwatchAlphaStep;
  swatch->colour = GetPaletteRgb(editor->colour_index);
  swatch->depth = kPanelDepth;
  editor->swatch = CreateMenu2DRect(kSwatchList, swatch).As<Menu2DRectElement>();
}

}  // namespace

// Everything but the editor frame is made later, by the editor's own walks.
Ptr<Menu2DEditor> CreateEditorPanel::Body(Ptr<Menu2DImageRecord> image) {
  const Ptr<Menu2DEditor> editor = AllocMenu2DElement(0).As<Menu2DEditor>();
  if (!editor) return editor;
  editor->kind = 0;
  editor->update = RoutineOf(BuildEditorPanel);
  editor->row = kStartPixel;
  editor->column = kStartPixel;
  for (i32 n = kCells - 1; n >= 0; --n) editor->cells[n] = nullptr;
  editor->editor_frame = CreateRowBarElement(kEditorFrameList);
  editor->image_record = image;
  editor->view_height = kStartViewSize;
  editor->level = kStartLevel;
  editor->mode = kStartMode;
  editor->editor_state = kMenu2DEditorOpening;
  editor->message_box = nullptr;
  editor->grid_frame = nullptr;
  editor->palette_grid = nullptr;
  editor->navigator = nullptr;
  editor->image_panel = nullptr;
  editor->zoom_window = nullptr;
  editor->zoom_number = nullptr;
  editor->grid_window = nullptr;
  editor->grid_label = nullptr;
  editor->spacing_number = nullptr;
  editor->spacing_number_2 = nullptr;
  editor->swatch_box = nullptr;
  editor->swatch = nullptr;
  editor->dialog = nullptr;
  editor->selected_cell = kFirstSelectedCell;
  editor->colour_index = 0;
  editor->view_column = 0;
  editor->view_row = 0;
  editor->view_width = kStartViewSize;
  editor->buffer_step = 0;
  editor->buffer_count = 0;
  editor->exit_request = 0;
  editor->fold_all = 0;
  return editor;
}

// Cell 15 and numbers outside the grid mark no cell; the editor opens again either way.
u32 ResumeEditorPanel::Body(Ptr<Menu2DEditor> editor, i32 cell) {
  if (cell >= 0 && cell != kNoMarkedCell && cell < kCells) {
    MoveGridCellElement(editor->cells[cell].Load(), 1);
  }
  editor->editor_state = kMenu2DEditorOpening;
  editor->update = RoutineOf(BuildEditorPanel);
  return BuildEditorPanel.pc;
}

// One group a walk: the image panel with the first cell, then a cell a walk, the palette grid with
// the navigator, the windows, the message box. Then the swatch fades in until the zoom window is
// open. A creator that fails leaves its field empty, and its group is made again on a later walk.
void BuildEditorPanel::Body(Ptr<Menu2DEditor> editor) {
  if (!FrameReady(editor)) return;
  if (!editor->image_panel) {
    editor->image_panel = CreateImageEditorPanel(editor->view, &editor->column, &editor->row,
                                                 editor->level, editor->mode);
  }
  for (i32 n = 0; n < kCells; ++n) {
    LoopHead();
    if (editor->cells[n]) continue;
    const i32 selected = editor->selected_cell == n ? 1 : 0;
    editor->cells[n] = CreateGridCellElement(n, selected).As<GridCellElement>();
    return;
  }
  if (!editor->palette_grid) {
    const Ptr<Menu2DPaletteGrid> grid =
        CreatePaletteGrid(editor->editor_frame, &editor->colour_index, &editor->buffer_count);
    const Ptr<Menu2DImageEditorPanel> panel = editor->image_panel;
    editor->palette_grid = grid;
    editor->navigator = CreateCanvasPanel(panel, editor->view, &editor->column, &editor->row);
    return;
  }
  if (!editor->zoom_window) {
    BuildWindows(editor);
    return;
  }
  if (!editor->message_box) {
    editor->message_box = CreateCellDisplayElement().As<CellDisplayElement>();
    return;
  }
  const Ptr<Menu2DRectElement> swatch = editor->swatch;
  if (!swatch) return;
  swatch->alpha = swatch->alpha + kSwatchAlphaStep;
  if (editor->zoom_window->state != 1) return;
  swatch->alpha = kOpaque;
  editor->editor_state = kMenu2DEditorStanding;
  editor->update = RoutineOf(UpdateMenu2DEditor);
  UpdateMenu2DGridState(editor);
}

}  // namespace lifted

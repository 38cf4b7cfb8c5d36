// The editor's command controller, and the operations that act at once: zoom, undo, grid, clear.
#include "lifted/menu/image_editor/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

constexpr i32 kCommands = 16;
constexpr u8 kPanelOpen = 7;
constexpr i32 kLoudest = 127;
constexpr i32 kAllCommands = -1;

// The controller's case blocks, which the table names.
enum CommandCase : u32 {
  kPaletteCase = 0x276238,
  kZoomCase = 0x27628C,
  kUndoCase = 0x2762B0,
  kGridCase = 0x2762D4,
  kPenCase = 0x2762F8,
  kEraserCase = 0x276340,
  kLineCase = 0x276388,
  kRectangleCase = 0x2763CC,
  kEllipseCase = 0x27641C,
  kFillCase = 0x27646C,
  kCopyCase = 0x2764B0,
  kPickCase = 0x2764F0,
  kFlipCase = 0x276534,
  kShiftCase = 0x276574,
  kClearCase = 0x2765B0,
  kGalleryCase = 0x2765D4,
};

// A panel opened over the screen: kept as the open panel, the screen waiting on it.
void Opened(Ptr<Menu2DEditor> screen, Ptr<Menu2DElement> panel) {
  screen->dialog = panel.As<Menu2DEditorDialog>();
  screen->editor_state = kPanelOpen;
}

// ---- The grid's look

constexpr i32 kGridShown = 210;
constexpr i32 kGridHidden = 144;
constexpr u8 kMarkShown = 1;
constexpr u8 kMarkHidden = 7;
constexpr i32 kFinestGridZoom = 3;  // Below it, the every-pixel grid is not drawn.

constexpr i32 kSide = 128;

// The new element replaces the old, which fades out; with no element to be had, the old one stays.
Ptr<Menu2DHeaderNumberElement> Replace(Ptr<Menu2DHeaderNumberElement> old,
                                       Ptr<Menu2DHeaderNumber> block) {
  const Ptr<Menu2DHeaderNumberElement> made =
      CreateMenu2DHeaderNumber(1, block).As<Menu2DHeaderNumberElement>();
  return made ? made : old;
}

void Retire(Ptr<Menu2DHeaderNumberElement> element) {
  element->depth = element->depth - 1;
  element->close_request = 1;
}

// Keeps the cursor at the middle of the view, within the image.
i32 Origin(i32 cursor, i32 size) {
  if (cursor < size >> 1) return 0;
  if (cursor < kSide - (size >> 1)) return cursor - (size >> 1);
  return kSide - size;
}

}  // namespace

// Commands outside 0 to 15 do nothing. Each block ends with its sound.
void RunMenu2DCommand::Body(Ptr<Menu2DEditor> screen) {
  const i8 command = screen->selected_cell;
  if (static_cast<u64>(static_cast<i64>(command)) >= kCommands) return;
  const Ptr<Menu2DElement> own_panel = screen->cells[command];
  const u32 block = Menu2DCommandTable[command];
  const Ptr<Menu2DRowBar> guide = screen->editor_frame;
  const Ptr<CellDisplayElement> messages = screen->message_box;
  const Ptr<i32> count = &screen->buffer_count;
  const Ptr<i32> pending = &screen->buffer_step;
  const Ptr<i32> colour = &screen->colour_index;
  switch (block) {
    case kPaletteCase:
      screen->dialog = OpenMenu2DPalettePanel(guide, messages, count, pending, colour, own_panel,
                                              screen->palette_grid, screen->navigator)
                           .As<Menu2DEditorDialog>();
      FoldMenu2DEditorGrid(screen, screen->selected_cell);
      screen->editor_state = kPanelOpen;
      PlaySoundEffect(kMenuConfirmSound, kLoudest);
      return;
    case kZoomCase:
      CycleMenu2DZoom(screen);
      PlaySoundEffect(kMenuSwitchSound, kLoudest);
      return;
    case kUndoCase:
      StepMenu2DUndo(screen);
      PlaySoundEffect(kMenuSwitchSound, kLoudest);
      return;
    case kGridCase:
      CycleMenu2DGridMode(screen);
      PlaySoundEffect(kMenuSwitchSound, kLoudest);
      return;
    case kPenCase:
    case kEraserCase: {
      const bool eraser = block == kEraserCase;
      Opened(screen, OpenMenu2DPenPanel(guide, messages, count, pending, screen->image_panel,
                                        eraser ? nullptr : colour, eraser ? 1 : 0));
      PlaySoundEffect(kMenuConfirmSound, kLoudest);
      return;
    }
    case kLineCase:
      Opened(screen,
             OpenMenu2DLinePanel(guide, messages, count, pending, screen->image_panel, colour));
      PlaySoundEffect(kMenuConfirmSound, kLoudest);
      return;
    case kRectangleCase:
    case kEllipseCase:
      // The shape panel stays in the state the fold gave the screen.
      screen->dialog = OpenMenu2DShapePanel(guide, messages, count, pending, screen->image_panel,
                                            colour, own_panel, block == kEllipseCase ? 1 : 0)
                           .As<Menu2DEditorDialog>();
      FoldMenu2DEditorGrid(screen, screen->selected_cell);
      PlaySoundEffect(kMenuConfirmSound, kLoudest);
      return;
    case kFillCase:
      Opened(screen,
             OpenMenu2DFillPanel(guide, messages, count, pending, screen->image_panel, colour));
      PlaySoundEffect(kMenuConfirmSound, kLoudest);
      return;
    case kCopyCase:
      Opened(screen, OpenMenu2DCopyPanel(guide, messages, count, pending, screen->image_panel));
      PlaySoundEffect(kMenuConfirmSound, kLoudest);
      return;
    case kPickCase:
      Opened(screen,
             CreateMenu2DPickPanel(guide, messages, count, pending, screen->image_panel, colour));
      PlaySoundEffect(kMenuConfirmSound, kLoudest);
      return;
    case kFlipCase:
      Opened(screen, OpenMenu2DFlipPanel(guide, messages, count, pending, screen->image_panel));
      PlaySoundEffect(kMenuConfirmSound, kLoudest);
      return;
    case kShiftCase:
      Opened(screen, CreateMenu2DShiftPanel(guide, messages, count, pending));
      PlaySoundEffect(kMenuConfirmSound, kLoudest);
      return;
    case kClearCase:
      ClearMenu2DImage(screen);
      PlaySoundEffect(kMenuApplySound, kLoudest);
      return;
    case kGalleryCase:
      screen->dialog = CreateMenu2DImageGallery(screen).As<Menu2DEditorDialog>();
      FoldMenu2DEditorGrid(screen, kAllCommands);
      PlaySoundEffect(kMenuConfirmSound, kLoudest);
      return;
    default: return Self.JumpTo(block, screen);
  }
}

// The shown image and its undo copy trade places; the pending count runs up to twice the edit
// count and starts again, so undo and redo alternate.
void StepMenu2DUndo::Body(Ptr<Menu2DEditor> screen) {
  if (screen->buffer_step >= 2 * screen->buffer_count) screen->buffer_step = 0;
  const i32 steps = screen->buffer_step;
  const i32 edits = screen->buffer_count;
  const Ptr<Ptr<Menu2DImageRecord>> ring = &Menu2DImagePtr;
  if (steps < edits) {
    const Ptr<Menu2DImageRecord> kept = ring[0];
    for (i32 i = 0; i < edits; ++i) ring[i] = ring[i + 1].Load();
    screen->buffer_step = steps + 1;
    ring[edits] = kept;
  } else if (steps < 2 * edits) {
    const Ptr<Menu2DImageRecord> kept = ring[edits];
    for (i32 i = edits; i >= 1; --i) ring[i] = ring[i - 1].Load();
    ring[0] = kept;
    screen->buffer_step = steps + 1;
  }
}

// The every-pixel grid shows only from zoom 4; the coarser ones always.
void UpdateMenu2DGridState::Body(Ptr<Menu2DEditor> screen) {
  const i32 zoom = screen->zoom_number->value;
  const i32 mode = screen->spacing_number->value;
  const Ptr<Menu2DImageEditorPanel> view = screen->image_panel;
  const Ptr<LabelledWindowElement> marker = screen->grid_window;
  const Ptr<Menu2DHeaderTextElement> frame = screen->grid_label;
  const Ptr<Menu2DHeaderNumberElement> second = screen->spacing_number_2;
  const bool shown = !(zoom < kFinestGridZoom && mode == 1) && mode != 0;
  view->grid->visible = shown ? 1 : 0;
  marker->state = shown ? kMarkShown : kMarkHidden;
  if (shown) {
    screen->spacing_number->colour = kGridShown;
    second->colour = kGridShown;
    frame->colour = kGridShown;
  } else {
    frame->colour = kGridHidden;
    screen->spacing_number->colour = kGridHidden;
    second->colour = kGridHidden;
  }
}

// 1, 2, 4, 8 and back to 1, the view halving each time about the cursor; the zoom's text line is
// made anew with the new value.
void CycleMenu2DZoom::Body(Ptr<Menu2DEditor> screen) {
  const Ptr<Menu2DHeaderNumberElement> old = screen->zoom_number;
  const u8 doubled = static_cast<u8>(2 * static_cast<u8>(screen->level.Load()));
  const i8 zoom = screen->level;
  Local<Menu2DHeaderNumber> block;
  MoveBlock(block, old->data, SizeOf<Menu2DHeaderNumber>());
  if (zoom == 8) {
    screen->level = 1;
    screen->view_height = kSide;
    screen->view_width = kSide;
  } else {
    screen->level = static_cast<i8>(doubled);
    const i32 height = screen->view_height;
    const i32 width = screen->view_width;
    screen->view_width = width >> 1;
    screen->view_height = height >> 1;
  }
  const i32 width = screen->view_width;
  const i32 height = screen->view_height;
  const i32 x = screen->column;
  const i32 y = screen->row;
  block->value = screen->level;
  screen->view_column = Origin(x, width);
  screen->view_row = Origin(y, height);
  const Ptr<Menu2DHeaderNumberElement> made = Replace(old, block);
  screen->zoom_number = made;
  PlaceImageEditorViewPoint(screen->image_panel, block->value);
  if (made != old) Retire(old);
  UpdateMenu2DGridState(screen);
}

// Off, every pixel, every 4 and every 8, and off again; both of the grid's text lines are made
// anew.
void CycleMenu2DGridMode::Body(Ptr<Menu2DEditor> screen) {
  const Ptr<Menu2DImageEditorPanel> view = screen->image_panel;
  const Ptr<Menu2DHeaderNumberElement> first = screen->spacing_number;
  const Ptr<Menu2DGridElement> picture = view->grid;
  const Ptr<Menu2DHeaderNumberElement> second = screen->spacing_number_2;
  const i8 mode = screen->mode;
  Local<Menu2DHeaderNumber[2]> blocks;
  const Ptr<Menu2DHeaderNumber> a = blocks;
  const Ptr<Menu2DHeaderNumber> b = blocks + 1;
  MoveBlock(a, first->data, SizeOf<Menu2DHeaderNumber>());
  MoveBlock(b, second->data, SizeOf<Menu2DHeaderNumber>());
  switch (mode) {
    case 0: screen->mode = 1; break;
    case 1: screen->mode = 4; break;
    case 4: screen->mode = 8; break;
    case 8: screen->mode = 0; break;
    default: break;
  }
  const i8 next = screen->mode;
  picture->spacing = next;
  a->value = next;
  b->value = picture->spacing;
  const Ptr<Menu2DHeaderNumberElement> made_first = Replace(first, a);
  screen->spacing_number = made_first;
  const Ptr<Menu2DHeaderNumberElement> made_second = Replace(second, b);
  screen->spacing_number_2 = made_second;
  UpdateMenu2DGridState(screen);
  if (made_first != first) {
    first->colour = made_first->colour;
    first->close_request = 1;
    first->depth = first->depth - 1;
  }
  if (made_second != second) {
    second->colour = made_second->colour;
    second->close_request = 1;
    second->depth = second->depth - 1;
  }
}

// The picture before the clear becomes the undo copy; the palette stays.
void ClearMenu2DImage::Body(Ptr<Menu2DEditor> screen) {
  SaveMenu2DImageCopy(&screen->buffer_count, &screen->buffer_step);
  const Ptr<u8> pixels = Menu2DImagePtr.Load()->pixels;
  for (i32 n = 0; n < kSide * kSide; ++n) pixels[n] = 0;
  SetRowBarEntries(screen->editor_frame, 6, 0, 3, -1, 5);
}

}  // namespace lifted

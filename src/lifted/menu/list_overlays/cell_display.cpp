// The cell display: a box that shows one text of a table that it loads from the disc, cross-fading
// from the text it showed before.
#include "lifted/menu/element_menus/routines.h"
#include "lifted/menu/list_overlays/element_parts.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/list_overlays/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/files/routines.h"

namespace lifted {
namespace {

using namespace parts;

constexpr i32 kCellTableFile = 3801;
constexpr u32 kTableFormat = 16;
constexpr i32 kCellsInRow = 15;
constexpr i32 kFirstRow = 4, kFirstColumn = 0;
constexpr u32 kWindowColour = 0x57D96, kWindowDepth = 0xF42C0;
constexpr u32 kTextDepth = 0xF42CC, kTextColour = 210;
constexpr u8 kLoadingFont = 3, kCellFont = 4;

}  // namespace

// Without its buffer the display cannot load: its record is let go again at the next pass.
// Parts that could not be made are left alone.
Ptr<CellDisplayElement> CreateCellDisplayElement::Body() {
  const Local<Menu2DBoxRect> rect;
  MoveRecord<Menu2DBoxRect>(rect, &CellDisplayRect);
  const Ptr<CellDisplayElement> display = AllocMenu2DElement(1).As<CellDisplayElement>();
  if (!display) return display;
  display->kind = 0;
  const Ptr<u8> buffer = Menu2DAreaTable[0];
  display->update = CellDisplayRoutine.As<void(Ptr<Menu2DElement>)>();
  display->buffer = buffer;
  if (!buffer) {
    display->update = nullptr;
    display->remove = 1;
    return Ptr<CellDisplayElement>();
  }
  const Ptr<CellTable> table = buffer.As<CellTable>(static_cast<i32>(buffer.address & 0x7F));
  display->table = table;
  LoadDiscFile(kCellTableFile, table, 0, 0);
  display->loaded = 0;
  display->window = CreateMenu2DBox(0, 0, 2, rect, kWindowColour, kWindowDepth, 0);

  const Local<HeaderTextDescriptor> text;
  text->x = static_cast<i16>(Trunc(rect->x0) + 16);
  text->y = static_cast<i16>(Trunc(rect->y0) + 4);
  text->text = CellDisplayLoadingText;
  text->colour = kTextColour;
  text->alpha = 128;
  text->depth = kTextDepth;
  text->font = kLoadingFont;
  text->fade_state = kMenu2DShown;
  const Ptr<Menu2DHeaderTextElement> back =
      CreateMenu2DHeaderText(0, text.As<void>()).As<Menu2DHeaderTextElement>();
  display->back = back;
  if (back) back->visible = 0;
  text->alpha = 0;
  text->depth = text->depth + 5;
  text->fade_state = kMenu2DFadingIn;
  display->front = CreateMenu2DHeaderText(0, text.As<void>()).As<Menu2DHeaderTextElement>();
  display->state = 0;
  display->relocated = 0;
  display->close_request = 0;
  return display;
}

// Offsets become addresses in the loaded file; cells past a row's count become 0.
void RelocateCellTable::Body(Ptr<CellTable> table) {
  if (table->format != kTableFormat) return;
  const u32 rows = table->row_count;
  for (u32 row = 0; row < rows; ++row) {
    LoopHead();
    const Ptr<CellRow> cells = table->rows + static_cast<i32>(row);
    const u32 count = cells->count;
    for (i32 column = 0; column < kCellsInRow; ++column) {
      if (static_cast<u32>(column) < count) {
        cells->cells[column] = cells->cells[column] + static_cast<i32>(table.address);
      } else {
        cells->cells[column] = 0;
      }
    }
  }
  FlushCache(0);
}

i32 GetCellWord::Body(Ptr<CellDisplayElement> display, i32 row, i32 column) {
  return (display->table.Load()->rows + row)->cells[column];
}

// The back text takes over what the front showed and fades out; the front fades the cell in.
i32 ShowCellEntry::Body(Ptr<CellDisplayElement> display, i32 row, i32 column) {
  const Ptr<Menu2DHeaderTextElement> back = display->back;
  const Ptr<Menu2DHeaderTextElement> front = display->front;
  if (back && front) {
    back->visible = 1;
    MoveBlock(back->data, front->data, kMenu2DHeaderTextBytes);
    back->fade_state = kMenu2DFadingOut;
  }
  const i32 cell = GetCellWord(display, row, column);
  if (front) {
    front->text = Ptr<char>(static_cast<u32>(cell));
    front->font = kCellFont;
    front->fade_state = kMenu2DFadingIn;
    front->alpha = 0;
  }
  return cell;
}

// Loading until the disc has read the table, shown until the owner closes it, then gone.
i32 CellDisplayRoutine::Body(Ptr<CellDisplayElement> display) {
  const Ptr<Menu2DBoxElement> window = display->window;
  const i8 state = display->state;
  if (state == 0) {
    if (display->loaded == 0) {
      PollDiscLoad();
      if (DiscLoader->finished_entry == 0) return 0;
      display->loaded = 1;
    }
    if (display->relocated == 0) {
      FlushCache(0);
      RelocateCellTable(display->table);
      ShowCellEntry(display, kFirstRow, kFirstColumn);
      display->relocated = 1;
    }
    const i8 window_state = window ? window->box_state.Load() : kBoxStanding;
    if (window_state != kBoxStanding) return window_state;
    display->state = 1;
    return 1;
  }
  if (state == 1) {
    if (display->close_request != 1) return display->close_request;
    if (window) window->close_request = 1;
    if (display->back) display->back.Load()->close_request = 1;
    if (display->front) display->front.Load()->close_request = 1;
    display->state = 2;
    return 2;
  }
  if (state == 2) {
    display->state = 3;
    display->update = nullptr;
    if (display->close_request != 0) display->remove = 1;
    return display->close_request;
  }
  return state < 0 ? 1 : 2;
}

}  // namespace lifted

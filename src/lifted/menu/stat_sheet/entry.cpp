// The list screen's entry and its post task: the one registers the screen and fills the blocks of
// every widget that the task will build; the other takes the screen down once it has left.
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/frame/screen_queues.h"
#include "lifted/menu/garage/records.h"
#include "lifted/menu/item_details/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/stat_sheet/records.h"
#include "lifted/menu/stat_sheet/routines.h"
#include "lifted/menu/widgets/param_blocks.h"
#include "lifted/records/menu.h"
#include "lifted/system/pads/routines.h"

namespace lifted {

GLOBAL(0x4D8DF0, ScreenOBarLabelY, F32);

namespace {

constexpr i32 kRowsKey = 20;  // Of table 3300: the thirteen entries' names.
constexpr i32 kBarKey = 19;   // The bottom bar's two texts are its records 2 and 3.
constexpr i32 kMenuTexts3300 = 512;
constexpr i32 kToDetailScreen = 1;
constexpr i32 kDetailScreenOffset = 0x82000;

// The look of every window of the screen.
void FillWindow(Ptr<MenuWindowParams> block, F32 left, F32 top, F32 right, F32 bottom) {
  block->left = left;
  block->top = top;
  block->right = right;
  block->bottom = bottom;
  block->left_cap_width = 16.0f;
  block->right_cap_width = 16.0f;
  block->opening_frames = 5.0f;
  block->opening_factor = 50.0f;
  block->colour[0] = 5.0f;
  block->colour[1] = 125.0f;
  block->colour[2] = 150.0f;
  block->alpha = 128.0f;
  block->top_row_offset = 0.0f;
  block->bottom_row_offset = 0.0f;
  block->texture = 1;
  block->extra = 0xFF;
}

// A window that takes part in no highlighting.
void FillPlainWindow(Ptr<MenuWindowParams> block, i32 slot) {
  block->item_word = -1;
  block->highlight_group = -1;
  block->slot_request = slot;
  block->cursor_entry = -1;
  block->style = 0;
}

void FillLabel(Ptr<MenuLabelParams> label, F32 x, F32 y, i32 slot, Ptr<u8> text, i8 font) {
  FillLabelBlock(label, {x, y, 10.0f, slot, text, font});
}

// Record `first + k` of table 3300 when `first` holds `key` and the record lies in the table. The
// look-up answers record 0 for a missing key, and the game would show whatever records 0 on hold,
// or run past the table's end; such a label shows the screen's empty text instead.
Ptr<u8> Text3300(i32 first, i32 key, i32 k) {
  if (MenuTexts3300[first]->record != key || first + k >= kMenuTexts3300) {
    Ptr<MenuScreenOWork> work = MenuScreenOWorkPointer;
    work->blank_text[0] = 0;
    return work->blank_text.As<u8>();
  }
  return MenuTexts3300[first + k]->text.As<u8>();
}

void FillSprite(Ptr<MenuSpriteParams> block, F32 x0, F32 y0, F32 x1, F32 y1, F32 green, F32 blue,
                u8 blend, const i32 (&uv)[4], i32 texture, i32 slot) {
  block->x0 = x0;
  block->y0 = y0;
  block->x1 = x1;
  block->y1 = y1;
  block->red = 255.0f;
  block->green = green;
  block->blue = blue;
  const u64 word = block->blend;
  block->blend = (word & ~u64{0xFF}) | blend;  // The upper bits stay as they were.
  block->blend_fix = 0;
  block->u0 = uv[0];
  block->v0 = uv[1];
  block->u1 = uv[2];
  block->v1 = uv[3];
  block->texture = texture;
  block->slot_request = slot;
  block->blended = 1;
}

void FillBlocks(i32 selector) {
  Ptr<MenuScreenOWork> work = MenuScreenOWorkPointer;
  const Ptr<MenuWindowParams> title = work->title_window;
  title->style = 0;
  FillWindow(title, GarageTopWindowLeft[selector], 24.0f, 464.0f, 40.0f);
  FillPlainWindow(title, 15);

  F32 v = 56.0f;
  for (i32 d = 0; d < MenuScreenOWork::kEntries; ++d) {
    LoopHead();
    const Ptr<MenuWindowParams> row = MenuScreenOWorkPointer.Load()->row_windows + d;
    FillWindow(row, 16.0f, v, 196.0f, v + 24.0f);
    row->item_word = d;
    row->highlight_group = 0;
    row->slot_request = 16 + d;
    row->cursor_entry = 0;
    row->style = 1;
    v = v + 28.0f;
  }

  work = MenuScreenOWorkPointer;
  FillWindow(work->bar_window, 16.0f, 408.0f, 624.0f, 424.0f);
  FillPlainWindow(work->bar_window, 30);

  const Ptr<MenuListParams> list = work->list;
  list->left = 12.0f;
  list->top = 52.0f;
  list->right = 200.0f;
  list->bottom = 84.0f;
  list->step = 28.0f;
  list->first_gap = -1.0f;
  list->second_gap = -1.0f;
  list->count = 12;
  list->first_gap_index = -1;
  list->second_gap_index = -1;
  list->slot_request = 32;
  list->group = 1;
  list->layout = 1;

  FillSprite(work->sprites, 200.0f, 64.0f, 216.0f, 80.0f, 134.0f, 45.0f, 0x44, {0, 144, 16, 160}, 1,
             212);
  FillSprite(work->sprites + 1, 200.0f, 364.0f, 216.0f, 380.0f, 134.0f, 45.0f, 0x44,
             {16, 144, 32, 160}, 1, 213);
  FillSprite(work->cursors, 196.0f, 60.0f, 220.0f, 84.0f, 160.0f, 128.0f, 0x48, {0, 176, 24, 200},
             3, 410);
  (work->cursors)->cursor_kind = 0;
  FillSprite(work->cursors + 1, 196.0f, 360.0f, 220.0f, 384.0f, 160.0f, 128.0f, 0x48,
             {24, 176, 48, 200}, 3, 411);
  (work->cursors + 1)->cursor_kind = 1;

  const i32 names = FindTable3300Record(kRowsKey);
  F32 y = 61.0f;
  for (i32 k = 0; k < MenuScreenOWork::kEntries; ++k) {
    LoopHead();
    FillLabel(MenuScreenOWorkPointer.Load()->row_labels + k, 24.0f, y, 145 + k,
              Text3300(names, kRowsKey, k), 1);
    y = y + 28.0f;
  }

  const i32 bar = FindTable3300Record(kBarKey);
  work = MenuScreenOWorkPointer;
  FillLabel(work->bar_labels, 476.0f, ScreenOBarLabelY, 159, Text3300(bar, kBarKey, 2), 1);
  FillLabel(work->bar_labels + 1, 604.0f, 410.0f, 160, Text3300(bar, kBarKey, 3), 0);
}

}  // namespace

// With all ten screen tasks taken the game would register one word before each table; the screen
// then does not open, and nothing outside the tables is written.
void MenuScreenOEntry::Body(i32 first_shown, i32 selector) {
  const i32 i = FindFreeScreenTask();
  if (!RegisterScreenTasks(i, MenuScreenOTask.pc, ScreenOLeave.pc)) return;
  const Ptr<MenuScreenOWork> work = MenuScreenOWorkPointer;
  work->scroll_state = 0;
  work->task_index = i;
  work->frame_count = 0;
  work->slide_step_count = 0;
  ExitSelector = static_cast<i8>(selector);
  work->leave_count = 0;
  work->list_cursor = static_cast<i8>(MenuCursorTable[0].Load());
  work->closing = 0;
  work->leave_now = 0;
  ListBottomRow = static_cast<i8>(first_shown + 11);
  ListTopRow = static_cast<i8>(first_shown);
  MenuUnk4685CC = 0;

  FillBlocks(selector);

  for (const i32 port : {0, 1}) {
    PadSetRepeat(port, 0, kMenuUp, 20, 10);
    PadSetRepeat(port, 0, kMenuDown, 20, 10);
  }
}

void ScreenOLeave::Body(i32) {
  if (MenuScreenOWorkPointer.Load()->leave_now == 0) return;
  for (const i32 port : {0, 1}) {
    PadClearRepeat(port, 0, kMenuUp);
    PadClearRepeat(port, 0, kMenuDown);
  }
  const Ptr<MenuScreenOWork> work = MenuScreenOWorkPointer;
  RemoveScreenTasks(work->task_index);
  if (work->leave_kind == kToDetailScreen) {
    LayoutWorkAreaSlot3B(ExitSelector != 0 ? kDetailScreenOffset : 0);
  }
  MenuScreenOWorkPointer = nullptr;
}

}  // namespace lifted

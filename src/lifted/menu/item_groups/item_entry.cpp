// The entry of screen Q's item page: it registers the page's tasks, resets its record, counts
// the chosen group's items and fills the blocks of every widget the page makes later, then sets
// the pad's repeat and uploads the page's image.
#include "lifted/library/support/routines.h"
#include "lifted/menu/colour_list/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/frame/screen_queues.h"
#include "lifted/menu/item_groups/pages.h"
#include "lifted/menu/item_groups/routines.h"
#include "lifted/menu/item_screen/records.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/machine_models/records.h"
#include "lifted/menu/shared_dialogs/choice_layout.h"
#include "lifted/menu/widgets/param_blocks.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/pads/routines.h"

namespace lifted {
namespace {

using namespace screen_q;

// Also the row length of the flag tables: item 3 of group 2 lies at 64 * 2 + 3 = 131.
inline constexpr i32 kGroupItems = 64;
inline constexpr i16 kVisibleRows = 12;
// The frame task makes and closes these rows as a run of twenty windows, so its own count has to
// change together with this one.
inline constexpr i32 kRows = 20;
// The frame task works out a row's window and label ids from the same two bases, written there as
// 0x10 and 0x82; they must stay equal.
inline constexpr i32 kFirstItemSlot = 16;
inline constexpr i32 kFirstLabelSlot = 130;
inline constexpr i32 kTitleTexts = 20, kFixedTexts = 19, kDialogTexts = 1;
inline constexpr u32 kClearedBytes = 0x500;
inline constexpr i32 kImageBytes = 768;
// Each slot takes 768 bytes and this image starts 0x200 into it, so slot 1 gives 0x8DF0 + 0x200 +
// 0x300 = 0x92F0. The close task sends from the slot's start instead.
inline constexpr i32 kImages = 0x8DF0 + 0x200;  // In the shared screen record.

Ptr<ScreenQItemWork> Work() { return ScreenQItemWorkPtr; }
// With n items the window blocks run: 0 the base window, 1 to n the items, n + 1 to n + 6 the
// fixed windows, n + 7 to n + 26 the striped rows. Blocks 70 to 99 hold the reservation bytes of
// the spare windows, so the run stays clear of them up to n = 43.
Ptr<MenuWindowParams> Window(i32 k) { return Work()->windows + k; }

// Whether item i of group g is present: in the third table in filter 0, else in the first two.
bool Present(i32 filter, i32 group, i32 i) {
  const i32 at = kGroupItems * group + i;
  if (filter == 0) return static_cast<i8>(ItemFlagTable0.Load()[at].Load()) != 0;
  if (static_cast<i8>(ItemFlagTable1.Load()[at].Load()) != 0) return true;
  return static_cast<i8>(ItemFlagTable2.Load()[at].Load()) != 0;
}

// Brings the page's record to its starting state. It takes over the list page's cursor before
// clearing the shared table, and it stores the filter that CountItems reads next.
void ResetWork(i32 filter) {
  Work()->leave_frames = 0;
  Work()->frames = 0;
  Work()->cursor_row = 0;
  Work()->scroll_passes = 0;
  Work()->leave_requested = 0;
  Work()->top_row = 0;
  // Rows 0 to 11 are the twelve lines in view at the start; the scrolling moves both ends together
  // and wraps them at the item count.
  Work()->bottom_row = 11;
  Work()->build_done = 0;
  Work()->rows_entering = 0;
  Work()->rows_entered = 0;
  Work()->filter = static_cast<i8>(filter);
  Work()->load_step = 0;
  const F32 y = ScreenQItemPlaceY;
  // These are the list-view positions of the sliding panel group, in the order of the field
  // numbers that the frame task's slide table uses. They have to match its list-view column, or
  // the group would jump at the first slide.
  const F32 places[10] = {304.0f, 280.0f, 272.0f, 296.0f, y, 532.0f, 296.0f, y, 420.0f, 532.0f};
  for (i32 k = 0; k < 10; ++k) Work()->places[k] = places[k];
  Work()->panel_view_shown = 0;
  Work()->panel_moving = 0;
  Work()->group_texts[1] = Ptr<u8>();
  // Saved before the table is zeroed below; the hand-over puts both values back so that the list
  // page returns to the row it was left on.
  Work()->list_selection[0] = MenuCursorTable[0];
  Work()->group_texts[0] = Ptr<u8>();
  Work()->list_selection[1] = MenuCursorTable[1];
  // A null entry tells the close task that there is nothing to restore in that place.
  for (i32 k = 7; k >= 0; --k) Work()->group_images[k] = Ptr<u8>();
  MemoryFill(Work(), 0, kClearedBytes);
  // Frees the spare windows, and the next line the spare labels, that stand in for rows leaving in
  // a one-row scroll.
  for (i32 i = 0; i < 30; ++i) Window(70 + i)->in_use = 0;
  for (i32 i = 0; i < 15; ++i) Work()->labels[50 + i]->in_use = 0;
  MenuCursorTable[1] = 0;
  // Starts the frame task in its first loading phase; it builds nothing until the loading has
  // moved this on.
  MenuScreenStep = 0;
  MenuCursorTable[0] = 0;
  Work()->closing = 0;
}

// Groups 0 to 10 are listed as they are and 11 to 14 one further on: group 11 has no row.
void CountItems(i32 group) {
  Work()->category = group;
  Work()->visited = *FirstVisitByte();
  // Keeps the number as it was passed, while the category is shifted: a request for 11 stays 11
  // here and becomes category 12. The flag tables are read by category, the texts by the passed
  // number.
  Work()->requested_group = group;
  if (group >= 11) Work()->category = group + 1;
  const i32 filter = Work()->filter;
  Work()->item_count = 0;
  const i32 g = Work()->category;
  for (i32 i = 0; i < kGroupItems; ++i) {
    LoopHead();
    if (Present(filter == 0 ? 0 : 1, g, i)) Work()->item_count = Work()->item_count + 1;
  }
  Work()->visible_count = Work()->item_count;
  // The count of lines in view: 5 items give 5, 40 items give 12.
  if (Work()->visible_count > kVisibleRows) Work()->visible_count = kVisibleRows;
  MenuCursorTable[0] = 0;
  MenuCursorTable[1] = 0;
  BrowseLock = 0;
  SelectedItemIndex = 0;
  ModelSetUpStage = 0;
  Work()->load_group = static_cast<u8>(Work()->category);
  // Puts the selection on the first item present: with items 0 and 1 absent and 2 present it
  // becomes 2. When the group has none the search stops at 64, one past its last item.
  i32 first = 0;
  while (first < kGroupItems && !Present(Work()->filter == 0 ? 0 : 1, Work()->category, first)) {
    LoopHead();
    ++first;
  }
  SelectedItemIndex = first;
}

// Needs the item count, since the blocks and ids of the fixed windows follow directly after those
// of the items.
void FillWindowBlocks() {
  const i32 n = Work()->item_count;
  FillWindowBlock(Window(0),
                  {116.0f, 24.0f, 392.0f, 40.0f, kWindowTeal, 0.0f, 0.0f, -1, -1, 15, -1, 0});
  F32 top = 52.0f;
  // Every item gets a block, also those beyond the twelve lines. Row 0 stands at 52 and row 11 at
  // 52 + 11 * 28 = 360, the two lines on which the frame task makes entering rows; it overwrites
  // the heights of a row before bringing it in.
  for (i32 i = 0; i < Work()->item_count; ++i) {
    LoopHead();
    FillWindowBlock(Window(1 + i), {16.0f, top, 196.0f, top + 24.0f, kWindowTeal, 0.0f, 0.0f, i, 0,
                                    kFirstItemSlot + i, 0, 1});
    top = top + 28.0f;
  }
  constexpr BlockColour kDark{2.0f, 59.0f, 69.0f};
  // The ids continue after the last item's, n + 15: with 10 items they are 26 to 31. The frame
  // task slides the windows n + 17 to n + 20 by these ids, so their order matters.
  const WindowBlock fixed[6] = {
      {16.0f, 392.0f, 464.0f, 424.0f, kWindowTeal, 0.0f, 0.0f, -1, -1, n + 16, -1, 2},
      {264.0f, 52.0f, 444.0f, 76.0f, kWindowTeal, 0.0f, 0.0f, -1, -1, n + 17, -1, 1},
      {288.0f, 84.0f, 552.0f, 108.0f, kWindowDeepTeal, 0.0f, 0.0f, -1, -1, n + 18, -1, 2},
      {288.0f, 108.0f, 552.0f, 272.0f, kDark, 1.0f, -1.0f, -1, -1, n + 19, -1, 2},
      {288.0f, 272.0f, 552.0f, 376.0f, kWindowDeepTeal, 1.0f, -1.0f, -1, -1, n + 20, -1, 2},
      {472.0f, 400.0f, 624.0f, 424.0f, kWindowTeal, 0.0f, 0.0f, -1, -1, n + 21, -1, 1}};
  for (i32 c = 0; c < 6; ++c) FillWindowBlock(Window(Work()->item_count + 1 + c), fixed[c]);
}

// Twenty rows of 16 pixels whose colour alternates; the first has no band above it and the last
// none below.
void FillRowBlocks() {
  constexpr BlockColour kEven{2.0f, 99.0f, 119.0f}, kOdd{2.0f, 77.0f, 99.0f};
  F32 top = 56.0f;
  // The rows run without gaps from 56 to 56 + 20 * 16 = 376. Their ids, n + 22 to n + 41, form the
  // range that the frame task closes in one call when the panel view goes.
  for (i32 r = 0; r < kRows; ++r) {
    LoopHead();
    const i32 n = Work()->item_count;
    const F32 bottom = top + 16.0f;
    FillWindowBlock(
        Window(n + r + 7),
        {320.0f, top, 624.0f, bottom, (r & 1) != 0 ? kOdd : kEven, r == 0 ? F32(0.0f) : F32(1.0f),
         r == kRows - 1 ? F32(0.0f) : F32(-1.0f), -1, 0, n + r + 22, -1, 2});
    top = bottom;
  }
}

void FillListSpritesAndCursors() {
  // The rectangle lies four pixels outside the first item window on each side, 48 to 80 around 52
  // to 76, and its step is the items' 28.
  const Ptr<MenuListParams> list = &Work()->list;
  list->left = 12.0f;
  list->top = 48.0f;
  list->right = 200.0f;
  list->bottom = 80.0f;
  list->step = 28.0f;
  list->first_gap = -1.0f;
  list->second_gap = -1.0f;
  list->count = 12;
  list->first_gap_index = -1;
  list->second_gap_index = -1;
  list->slot_request = 208;
  list->group = 1;
  list->layout = 1;
  constexpr BlockColour kArrow{255.0f, 134.0f, 45.0f}, kCursor{255.0f, 160.0f, 128.0f};
  // The first pair belongs to the list and the second to the panel view. The frame task shows and
  // hides each pair by its first id, 200 and 202, so the ids in a pair must be adjacent.
  const SpriteBlock sprites[4] = {
      {200.0f, 60.0f, 216.0f, 76.0f, kArrow, 0x44, 0, 144, 16, 160, 1, 200},
      {200.0f, 360.0f, 216.0f, 376.0f, kArrow, 0x44, 16, 144, 32, 160, 1, 201},
      {20.0f, 92.0f, 36.0f, 108.0f, kArrow, 0x44, 0, 144, 16, 160, 1, 202},
      {20.0f, 352.0f, 36.0f, 368.0f, kArrow, 0x44, 16, 144, 32, 160, 1, 203}};
  // Each one surrounds the arrow with the same index by four pixels: 196 to 220 around 200 to 216.
  const SpriteBlock cursors[4] = {
      {196.0f, 56.0f, 220.0f, 80.0f, kCursor, 0x48, 0, 176, 24, 200, 3, 204},
      {196.0f, 356.0f, 220.0f, 380.0f, kCursor, 0x48, 24, 176, 48, 200, 3, 205},
      {16.0f, 88.0f, 40.0f, 112.0f, kCursor, 0x48, 0, 176, 24, 200, 3, 206},
      {16.0f, 348.0f, 40.0f, 372.0f, kCursor, 0x48, 24, 176, 48, 200, 3, 207}};
  for (i32 j = 0; j < 4; ++j) {
    FillSpriteBlock(Work()->sprites + j, sprites[j]);
    FillSpriteBlock(Work()->cursors + j, cursors[j]);
    (Work()->cursors + j)->cursor_kind = static_cast<u8>(j & 1);  // The bottom ones light down.
  }
}

// One label for each present item, under each other, with the item's text of its group's
// section; the game's scan ends only once it has found n, so here it also ends with the group.
void FillItemLabels(i32 group) {
  // Looked up with the passed group number, whereas the presence test in the loop uses the shifted
  // category.
  const i32 texts = FindTable3303Record(group);
  F32 y = 57.0f;
  i32 k = 0;
  for (i32 j = 0; k < Work()->item_count && j < kGroupItems; ++j) {
    LoopHead();
    const i32 filter = Work()->filter;
    const bool passes = (filter != 0 && filter != 1) || Present(filter, Work()->category, j);
    if (!passes) continue;
    // The label's block, id and height follow k, the count of items found, but the text follows j,
    // the item's place in the group. If item 2 is the first one present it gets id 130 and the
    // text at texts + 2.
    FillLabel(Work()->labels + k, 24.0f, y, kFirstLabelSlot + k,
              (MenuTexts3303 + (texts + j))->text.As<u8>(), 1);
    y = y + 28.0f;
    ++k;
  }
}

// These labels stand behind the item labels, in blocks n to n + 3, so the item count must be final
// before this runs.
void FillFixedLabels(i32 group) {
  const i32 titles = FindTable3300Record(kTitleTexts);
  i32 n = Work()->item_count;
  FillLabel(Work()->labels + n, 272.0f, 57.0f, kFirstLabelSlot + n, Text3300(group + titles), 1);
  const i32 fixed = FindTable3300Record(kFixedTexts);
  n = Work()->item_count;
  FillLabel(Work()->labels + (n + 1), 476.0f, ScreenQItemCornerLabelY, kFirstLabelSlot + 1 + n,
            Text3300(fixed + 2), 1);
  n = Work()->item_count;
  FillLabel(Work()->labels + (n + 2), 604.0f, 410.0f, kFirstLabelSlot + 2 + n, Text3300(fixed + 3),
            0);
  const i32 again = FindTable3300Record(kFixedTexts);
  n = Work()->item_count;
  // Unlike the three before it this label has an id that does not depend on the item count; the
  // frame task slides it by that number, 0xDB.
  FillLabel(Work()->labels + (n + 3), 532.0f, 96.0f, 219, Text3300(again + 3), 0);
}

// The question, with its two choices below the message, and the message alone; both take the
// message's centred place.
void FillDialogBlocks() {
  const i32 first = FindTable3302Record(kDialogTexts);
  const Ptr<char> text = MenuTexts3302[first]->text;
  Local<F32> x;
  // The centred position is worked out once from this text and put into both blocks. The frame
  // task computes it again for the text it shows whenever it opens one of them.
  CenteredTextX(text, x);
  constexpr ChoiceDialogPlaces kQuestion = {.outer = {124.0f, 158.0f, 516.0f, 246.0f},
                                            .inner = {132.0f, 166.0f, 508.0f, 238.0f},
                                            .title = {140.0f, 170.0f},
                                            .text_y = 198.0f,
                                            .choices = {188.0f, 246.0f, 370.0f, 246.0f}};
  // The frames, title and text lie 22 pixels lower than in the question's layout, for example 180
  // against 158 for the outer top.
  constexpr ChoiceDialogPlaces kMessage = {.outer = {124.0f, 180.0f, 516.0f, 268.0f},
                                           .inner = {132.0f, 188.0f, 508.0f, 260.0f},
                                           .title = {140.0f, 192.0f},
                                           .text_y = 220.0f,
                                           .choices = {220.0f, 244.0f, 340.0f, 244.0f}};
  const Ptr<void> style = (&ScreenQDialogStyle).As<void>();
  FillChoiceDialogLayout(&Work()->question_dialog, kQuestion, *x, style, text);
  Work()->question_dialog->unk44 = 2;  // Two choices.
  // Left without a text here; the frame task stores one before it opens the dialog.
  FillChoiceDialogLayout(&Work()->message_dialog, kMessage, *x, style, Ptr<char>());
}

}  // namespace

// The order matters: ResetWork stores the filter, CountItems uses it to find the item count, and
// the fill steps derive their block numbers and ids from that count. Registration comes first, so
// a failed one leaves the page's record untouched.
void MenuScreenQItemEntry::Body(i32 group, i32 filter) {
  const i32 task = FindFreeScreenTask();
  // With every entry taken the game stored in front of both tables; here the page is not opened.
  if (!RegisterScreenTasks(task, ScreenQLogic.pc, ScreenQCloseTask.pc)) return;
  Work()->task = task;
  ResetWork(filter);
  CountItems(group);
  FillWindowBlocks();
  FillRowBlocks();
  FillListSpritesAndCursors();
  FillItemLabels(group);
  FillFixedLabels(group);
  FillDialogBlocks();
  // The close task clears the repeat of both directions again when the page ends.
  PadSetRepeat(0, 0, kMenuUp, kRepeatDelay, kRepeatInterval);
  PadSetRepeat(0, 0, kMenuDown, kRepeatDelay, kRepeatInterval);
  *FirstVisitByte() = 1;
  const Ptr<u8> shared = SharedScreenRecordPointer.Load().As<u8>();
  const i32 image = SharedScreenRecordPointer.Load()->class_file_row;
  SendMenuImageToGs(shared + (kImages + kImageBytes * image));
}

}  // namespace lifted

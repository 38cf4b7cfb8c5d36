// Screen P's list moves: the cursor steps with their one-row scrolls, the page jumps with the
// scroll that they prepare, the row scroll step that brings the entries in, and the rows' slide.
#include "lifted/library/soft_float/routines.h"
#include "lifted/menu/item_details/entries.h"
#include "lifted/menu/item_details/frame_steps.h"
#include "lifted/menu/item_details/routines.h"
#include "lifted/menu/item_screen/records.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/sound/routines.h"

namespace lifted::screen_p {
namespace {

constexpr i32 kRowWindowIds = 0x10;   // + entry
constexpr i32 kMarkWindowIds = 0x11;  // + entry count + entry
constexpr i32 kLabelIds = 0x91;       // + entry
constexpr i32 kPopupWindowIds = 0x73;
constexpr i32 kPopupLabelIds = 0xC3;
constexpr i32 kLongList = 13;
constexpr i32 kLastShownRow = 11;
constexpr i32 kRowsAhead = 12;  // The entry that leaves a page scroll is 12 away from the one
                                // that enters.
constexpr i32 kEitherTable = 2;
constexpr i32 kSlidePasses = 14;
constexpr i32 kSlidRows = 11;
constexpr i32 kMarkedRed = 0xFF, kMarkedGreen = 0x86, kMarkedBlue = 0x2D;
constexpr i32 kNone = -1;
// A spare pair i gives the ids 0x73 + i and 0x74 + i. The game searched all 30 blocks; with the
// 30th the second id is 0x91, the first caption's, so the search ends one block sooner.
constexpr i32 kPopupPairs = kScreenPPopupWindows - 1;

i32 WrapPosition(i32 i) {
  if (i < 0) return kScreenPPositions - 1;
  if (i >= kScreenPPositions) return 0;
  return i;
}

// The first spare window pair whose first id no window holds, marked; kNone when none is.
i32 TakePopupWindow() {
  for (i32 i = 0; i < kPopupPairs; ++i) {
    LoopHead();
    if (Work()->popup_window_blocks[i]->in_use != 0) continue;
    if (AnyWindowInRange(kPopupWindowIds + i, kPopupWindowIds + i) == 0) {
      Work()->popup_window_blocks[i]->in_use = 1;
      return i;
    }
  }
  return kNone;
}

i32 TakePopupLabel() {
  for (i32 j = 0; j < kScreenPPopupLabels; ++j) {
    LoopHead();
    if (Work()->popup_label_blocks[j]->in_use != 0) continue;
    if (AnyMenuLabelInRange(kPopupLabelIds + j, kPopupLabelIds + j) == 0) {
      Work()->popup_label_blocks[j]->in_use = 1;
      return j;
    }
  }
  return kNone;
}

// The leaving entry's window goes over to a closing copy under a spare id. The game gave a
// copy an id past the pool when the pool was full; then the window goes without a copy.
void HandOverWindow(i32 id, i32 pair, i32 second) {
  const i32 spare = kPopupWindowIds + pair + second;
  if (pair != kNone) {
    DuplicateMenuWindow(id, spare);
    Work()->popup_window_blocks[pair + second]->in_use = 0;
  }
  DestroyWindows(id, id);
  if (pair != kNone) RequestWindowsClose(spare, spare, 1);
}

struct Edge {
  F32 top, bottom, large_top, large_bottom, label_y;
};
constexpr Edge kTopEdge{52.0f, 76.0f, 20.0f, 52.0f, 57.0f};
constexpr Edge kBottomEdge{360.0f, 384.0f, 384.0f, 416.0f, 366.0f};

// The entry under the cursor comes in at the edge row it passed, and the entry at the other edge
// leaves; the rows between slide afterwards.
void ScrollOneRow(bool up) {
  const i32 pair = TakePopupWindow();
  const i32 label = TakePopupLabel();
  BrowseLock = up ? kRowsDown : kRowsUp;
  i32 leaving = 0, entering = 0;
  if (up) {
    Work()->top_row = Work()->cursor_entry.Load();
    leaving = Work()->bottom_row;
    Work()->bottom_row = static_cast<i8>(leaving - 1);
    if (Work()->bottom_row < 0) {
      Work()->bottom_row = static_cast<i8>(static_cast<u8>(Work()->entry_count.Load()) - 1);
    }
    entering = Work()->top_row;
  } else {
    Work()->bottom_row = Work()->cursor_entry.Load();
    leaving = Work()->top_row;
    Work()->top_row = static_cast<i8>(leaving + 1);
    if (Work()->entry_count - 1 < Work()->top_row) Work()->top_row = 0;
    entering = Work()->bottom_row;
  }
  const Edge& edge = up ? kTopEdge : kBottomEdge;

  const Ptr<ScreenPWindowBlock> row = Work()->window_blocks + (1 + entering);
  row->top = edge.top;
  row->bottom = edge.bottom;
  CreateMenuWindow(row);
  SetWindowsHighlightFollow(kRowWindowIds + entering, kRowWindowIds + entering);
  HandOverWindow(kRowWindowIds + leaving, pair, 0);

  const Ptr<ScreenPWindowBlock> mark = Work()->window_blocks + (Work()->entry_count + 2 + entering);
  mark->top = edge.top;
  mark->bottom = edge.bottom;
  CreateMenuWindow(mark);
  HandOverWindow(kMarkWindowIds + Work()->entry_count + leaving, pair, 1);

  if (EntryByte(EntryTableB(), Work()->list_index, SelectedItemIndex) != 0) {
    const i32 id = kMarkWindowIds + Work()->entry_count + MenuCursorTable[0];
    SetWindowsColors(id, id, kMarkedRed, kMarkedGreen, kMarkedBlue);
  }
  SetMenuListLargeEntryY(kLargeListId, Work()->cursor_entry, edge.large_top, edge.large_bottom);

  (Work()->label_blocks + entering)->y = edge.label_y;
  CreateMenuLabelC(Work()->label_blocks + entering);
  if (label != kNone) {
    CreateMenuLabelB(kLabelIds + leaving, kPopupLabelIds + label);
    Work()->popup_label_blocks[label]->in_use = 0;
  }
  DestroyMenuLabel(kLabelIds + leaving);
  if (label != kNone) CloseMenuLabel(kPopupLabelIds + label);
}

// At most 64 probes, so that the search ends; with one entry the 64th finds the selected one.
i32 NextPresentPosition(i32 d) {
  i32 i = WrapPosition(SelectedItemIndex + d);
  for (i32 misses = 0;; i = WrapPosition(i + d)) {
    LoopHead();
    if (EntryByte(EntryTableA(), Work()->list_index, i) != 0) return i;
    if (EntryByte(EntryTableB(), Work()->list_index, i) != 0) return i;
    if (++misses == kScreenPPositions) return i + d;
  }
}

void SetUpForwardScroll();
void SetUpBackwardScroll();

}  // namespace

void StepCursor(i32 d) {
  SelectedItemIndex = NextPresentPosition(d);
  Work()->scroll_shift = 2.0f;
  PlaySoundEffect(kMenuCursorSound, kLoudest);
  BrowseLock = kCursorMoved;
  MenuInputPhase = kMenuInputOff;
  const bool up = d < 0;
  Work()->cursor_entry = static_cast<i8>(Work()->cursor_entry + d);
  if (up && Work()->cursor_entry < 0) {
    Work()->cursor_entry = static_cast<i8>(static_cast<u8>(Work()->entry_count.Load()) - 1);
  } else if (!up && Work()->entry_count - 1 < Work()->cursor_entry) {
    Work()->cursor_entry = 0;
  }
  MenuCursorTable[1] = MenuCursorTable[1] + d;
  MenuCursorTable[0] = Work()->cursor_entry.Load();
  const bool left = up ? MenuCursorTable[1] < 0 : MenuCursorTable[1] > Work()->visible_rows - 1;
  if (!left) return;
  if (Work()->entry_count < kLongList) {
    MenuCursorTable[1] = up ? Work()->entry_count - 1 : 0;
    return;
  }
  MenuCursorTable[1] = up ? 0 : Work()->visible_rows - 1;
  ScrollOneRow(up);
}

void JumpPage(bool forward) {
  SelectedItemIndex =
      MoveGroupCursor(SelectedItemIndex, Work()->list_index, forward ? 1 : -1, kEitherTable);
  PlaySoundEffect(kMenuCursorSound, kLoudest);
  MenuInputPhase = kMenuInputOff;
  BrowseLock = kCursorMoved;
  const i32 old = Work()->cursor_entry;
  const i32 p = CountGroupItemsBefore(SelectedItemIndex, Work()->list_index, kEitherTable);
  Work()->cursor_entry = static_cast<i8>(p);
  const i32 now = Work()->cursor_entry;
  MenuCursorTable[0] = now;

  // The list goes round: the distance is taken the way the jump went. The caller holds the list
  // to one entry or more, so these loops end.
  i32 raised_new = now, raised_old = old;
  while (forward && raised_new < old) {
    LoopHead();
    raised_new += Work()->entry_count;
  }
  while (!forward && raised_old < now) {
    LoopHead();
    raised_old += Work()->entry_count;
  }

  bool found = false;
  i32 r = 0;
  for (i32 e = Work()->top_row; r < Work()->visible_rows; ++r, ++e) {
    LoopHead();
    if (e > Work()->entry_count - 1) e -= Work()->entry_count;
    if (e == Work()->cursor_entry) {
      found = true;
      break;
    }
  }
  if (found) {
    MenuCursorTable[1] = r;
  } else if (forward) {
    MenuCursorTable[1] = MenuCursorTable[1] + (raised_new - old);
  } else {
    MenuCursorTable[1] = MenuCursorTable[1] - (raised_old - now);
  }

  if (forward && MenuCursorTable[1] >= Work()->visible_rows) {
    MenuCursorTable[1] = Work()->entry_count < kLongList ? 0 : Work()->visible_rows - 1;
  } else if (!forward && MenuCursorTable[1] < 0) {
    if (Work()->entry_count >= kLongList) {
      MenuCursorTable[1] = 0;
    } else {
      MenuCursorTable[1] =
          CountGroupItemsBefore(SelectedItemIndex, Work()->list_index, kEitherTable);
    }
  }
  if (!found) {
    Work()->scroll_active = 1;
    Work()->scroll_step = 0;
  }
  if (Work()->scroll_active != 1) return;
  forward ? SetUpForwardScroll() : SetUpBackwardScroll();
}

namespace {

F32 Rows(i32 rows) { return ToFloat(rows) * 28.0f; }

void RecordRow(i32 k, F32 top, F32 bottom, F32 label_y) {
  const Ptr<ScreenPRowCoord> coord = Work()->row_coords + k;
  coord->row_top = top;
  coord->row_bottom = bottom;
  coord->mark_top = top;
  coord->mark_bottom = bottom;
  coord->label_y = label_y;
}

// The entries from the old bottom row on up to the target come in below the rows; the target's
// own widgets are recorded at the bottom row.
void SetUpForwardScroll() {
  const i32 from = Work()->bottom_row + 1;
  const i32 cur = MenuCursorTable[0];
  const i32 to = from < kRowsAhead ? from + Work()->entry_count : from;
  i32 steps = cur - from;
  if (steps < 0) steps += Work()->entry_count;
  i32 dist = cur - Work()->bottom_row;
  if (cur < Work()->bottom_row) dist += Work()->entry_count;
  const F32 rows = ToFloat(dist);
  Work()->scroll_shift = rows + rows;
  BrowseLock = kRowsUp;
  Work()->bottom_row = Work()->cursor_entry.Load();
  Work()->top_row = static_cast<i8>(static_cast<u8>(Work()->bottom_row.Load()) - kLastShownRow);
  if (Work()->top_row < 0) {
    Work()->top_row = static_cast<i8>(Work()->top_row + static_cast<u8>(Work()->entry_count));
  }
  Work()->scroll_to = to;
  Work()->scroll_steps = steps;
  Work()->scroll_from = from;
  i32 e = from;
  for (i32 k = 0; k <= steps; ++k, ++e) {
    LoopHead();
    if (e > Work()->entry_count - 1) e = 0;
    // The large list's entry is placed between the windows' values and the caption's; it reads
    // neither.
    if (e != cur) {
      RecordRow(k, 360.0f + Rows(k + 1), 384.0f + Rows(k + 1), 366.0f + Rows(k + 1));
    } else {
      RecordRow(k, 360.0f, 384.0f, 366.0f);
    }
    const F32 below = (ToFloat(k) + 12.0f) * 28.0f;
    SetMenuListLargeEntryY(kLargeListId, e, 48.0f + below, 80.0f + below);
  }
}

void SetUpBackwardScroll() {
  const i32 cur = MenuCursorTable[0];
  const i32 from = Work()->top_row - 1;
  i32 steps = from - cur;
  if (steps < 0) steps += Work()->entry_count;
  i32 dist = Work()->top_row - cur;
  if (Work()->top_row < cur) dist += Work()->entry_count;
  const F32 rows = ToFloat(dist);
  Work()->scroll_shift = rows + rows;
  BrowseLock = kRowsDown;
  Work()->top_row = Work()->cursor_entry.Load();
  Work()->bottom_row = static_cast<i8>(static_cast<u8>(Work()->top_row.Load()) + kLastShownRow);
  if (Work()->bottom_row > Work()->entry_count - 1) {
    Work()->bottom_row = static_cast<i8>(Work()->bottom_row - static_cast<u8>(Work()->entry_count));
  }
  Work()->scroll_to = from;
  Work()->scroll_steps = steps;
  Work()->scroll_from = from;
  i32 e = from;
  for (i32 k = 0; k <= steps; ++k, --e) {
    LoopHead();
    if (e < 0) e = Work()->entry_count - 1;
    if (e != cur) {
      RecordRow(k, 52.0f - Rows(k + 1), 76.0f - Rows(k + 1), 57.0f - Rows(k + 1));
    } else {
      RecordRow(k, 52.0f, 76.0f, 57.0f);
    }
    SetMenuListLargeEntryY(kLargeListId, e, 48.0f - Rows(k + 1), 80.0f - Rows(k + 1));
  }
}

// Returns false while a widget of the entering entry still stands: the step waits a frame.
bool EnterRow(i32 i, i32 x, i32 k, i32& queued) {
  if (AnyWindowInRange(kRowWindowIds + i, kRowWindowIds + i) != 0) return false;
  const i32 mark_id = Work()->entry_count + kMarkWindowIds + i;
  if (AnyWindowInRange(mark_id, mark_id) != 0) return false;
  if (AnyMenuLabelInRange(kLabelIds + i, kLabelIds + i) != 0) return false;
  Work()->scroll_step = Work()->scroll_step + 1;
  if (Work()->scroll_step > Work()->scroll_steps) {
    Work()->scroll_active = 0;
    Work()->scroll_step = 0;
  }
  const Ptr<ScreenPRowCoord> coord = Work()->row_coords + k;
  (Work()->window_blocks + (1 + i))->top = coord->row_top.Load();
  (Work()->window_blocks + (1 + i))->bottom = coord->row_bottom.Load();
  (Work()->window_blocks + (Work()->entry_count + 2 + i))->top = coord->mark_top.Load();
  (Work()->window_blocks + (Work()->entry_count + 2 + i))->bottom = coord->mark_bottom.Load();
  (Work()->label_blocks + i)->y = coord->label_y.Load();

  CreateMenuWindow(Work()->window_blocks + (1 + i));
  SetWindowsHighlightFollow(kRowWindowIds + i, kRowWindowIds + i);
  DestroyWindows(kRowWindowIds + x, kRowWindowIds + x);
  CreateMenuWindow(Work()->window_blocks + (Work()->entry_count + 2 + i));
  const i32 leaving_mark = Work()->entry_count + kMarkWindowIds + x;
  DestroyWindows(leaving_mark, leaving_mark);

  // The game did not bound the 32 ids that the slide's end recolours; further ids of one frame
  // are dropped rather than written past them.
  const i32 p = GroupRowToItem(Work()->list_index, i);
  if (EntryByte(EntryTableB(), Work()->list_index, p) != 0) {
    if (queued < kScreenPRecolourIds) {
      Work()->recolour_ids[queued] = static_cast<i8>(static_cast<u8>(i) + kMarkWindowIds +
                                                     static_cast<u8>(Work()->entry_count.Load()));
    }
    ++queued;
  }
  CreateMenuLabelC(Work()->label_blocks + i);
  DestroyMenuLabel(kLabelIds + x);
  return true;
}

}  // namespace

// Every frame walks the scroll again from step 0, so step k always brings in the same entry.
void StepRowScroll() {
  if (Work()->scroll_active == 0) return;
  const i32 limit = Work()->scroll_steps;
  i32 i = Work()->scroll_from;
  i32 o = Work()->scroll_to;
  const i8 mode = BrowseLock;
  if (mode != kRowsUp && mode != kRowsDown) return;
  const bool forward = mode == kRowsUp;
  i32 queued = 0;
  for (i32 k = 0; k <= limit; ++k) {
    LoopHead();
    const i32 n = Work()->entry_count;
    if (forward) {
      if (i > n - 1) i = 0;
      if (o >= n + kRowsAhead) o = i;
    } else {
      if (i < 0) i = n - 1;
      if (o < -kRowsAhead) {
        o = n - (kRowsAhead + 1);
      } else if (o > n - (kRowsAhead + 1)) {
        o = o - n;
      }
    }
    if (k == Work()->scroll_step) {
      const i32 x = forward ? o - kRowsAhead : o + kRowsAhead;
      if (!EnterRow(i, x, k, queued)) return;
    }
    i += forward ? 1 : -1;
    o += forward ? 1 : -1;
  }
}

void SlideRows() {
  if (BrowseLock == kSlideNone) return;
  for (i32 pass = 0; pass < 2; ++pass) {
    const i8 mode = BrowseLock;
    if (mode == kRowsDown || mode == kRowsUp) {
      // Down the rows move by the shift whether they stand or not; up only those that stand.
      const bool down = mode == kRowsDown;
      const i32 direction = down ? 2 : 1;
      i32 r = Work()->top_row + (down ? 2 : 1);
      for (i32 count = 0; count < kSlidRows; ++count, ++r) {
        LoopHead();
        if (Work()->entry_count < r) r = 1;
        const i32 row_id = r + (kRowWindowIds - 1);
        const i32 mark_id = Work()->entry_count + (kMarkWindowIds - 1) + r;
        const i32 label_id = r + (kLabelIds - 1);
        if (down || AnyWindowInRange(row_id, row_id) != 0) {
          ShiftMenuWindow(row_id, direction, Work()->scroll_shift);
        }
        if (down || AnyWindowInRange(mark_id, mark_id) != 0) {
          ShiftMenuWindow(mark_id, direction, Work()->scroll_shift);
        }
        if (down || AnyMenuLabelInRange(label_id, label_id) != 0) {
          FloatToDouble(Work()->scroll_shift);  // for an argument that the label does not read
          ShiftMenuLabel(label_id, direction, Work()->scroll_shift);
        }
      }
      ScrollMenuListLarge(kLargeListId, direction, Work()->scroll_shift);
    }
    const u16 passes = static_cast<u16>(Work()->slide_frames + 1);
    Work()->slide_frames = passes;
    if (static_cast<i16>(passes) < kSlidePasses) continue;
    BrowseLock = kSlideNone;
    Work()->slide_frames = 0;
    for (i32 i = 0; i < kScreenPRecolourIds; ++i) {
      LoopHead();
      const i8 id = Work()->recolour_ids[i];
      if (id == kNone) continue;
      SetWindowsColors(id, id, kMarkedRed, kMarkedGreen, kMarkedBlue);
      Work()->recolour_ids[i] = kNone;
    }
  }
}

}  // namespace lifted::screen_p

// The machine view's entry list: the entries that the player may look at as a scrolling list of
// windows, nine at a time, whose confirm opens the item screen.

#include "lifted/library/format/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/map_views/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/menu/submenus/records.h"
#include "lifted/menu/submenus/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/records/work_buffers.h"
#include "lifted/system/files/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

constexpr i32 kEntryTableFile = 2000;
// At four bytes a word this is 17920 bytes, which is 140 records of 128 bytes.
constexpr i32 kEntryTableWords = 0x1180;
constexpr u32 kListSlots = 122;
constexpr i32 kWindows = 100;
constexpr i32 kRowsShown = 9;

// The fixed list of a busy menu: entries 100 to 119 in slots 1 to 20.
constexpr i32 kFixedEntries = 20;
constexpr i32 kFirstFixedEntry = 100;

// The list's windows: two colours, a start delay growing down the list, and their rows.
constexpr i32 kColourA[3] = {2, 99, 119};
constexpr i32 kColourB[3] = {255, 134, 45};
constexpr i32 kFirstDelay = 15, kDelayStep = 5, kReopenDelayStep = 2;
constexpr F32 kWindowLeft = 68.0f, kWindowWidth = 504.0f, kWindowHeight = 32.0f;
constexpr F32 kGlideStep = 4.0f;
// Nine rows fill the range exactly: 46 + 8 * 40.5 = 370. These values and their sums are exact in
// binary floating point, so PlaceWindows can compare rows for equality and against both bounds.
constexpr F32 kTopRow = 46.0f, kBottomRow = 370.0f, kRowPitch = 40.5f;

constexpr i32 kFirstWindowFrame = 5, kSecondWindowFrame = 11;

constexpr i32 kVolume = 127;
constexpr u32 kCancelAfterFrames = 15;
constexpr u8 kCloseFrames = 16;

constexpr u32 kEntryBytes = 64, kEntryPairBytes = 128;
// This is 39 entries of 64 bytes, the same shift that DrawRow applies as "- 39". Change both
// together, or the row shown and the entry opened will differ.
constexpr i32 kSecondHalfOffset = -2496;
constexpr i32 kItemScreen = 2;

constexpr F32 kMarkerTop = 128.0f, kMarkerBottom = 28.0f;

constexpr i32 kWindowsId = 10, kLastWindowsId = 11;

Ptr<MachineViewWork> Work() { return MachineViewWorkPointer; }

// Slots count from 1 and windows from 0, so window i shows slot i + 1. The slot before the first
// entry and the one after the last must read as unused, because the cursor, the walks and the
// markers find the ends of the list that way.
bool InUse(i32 slot) { return static_cast<i8>(Work()->list_slots[slot]->in_use.Load()) != 0; }

void OpenWindow(Ptr<SubmenuWindow> window, u32 delay, F32 x, F32 y) {
  SubmenuInitWindow(window, kColourA[0], kColourA[1], kColourA[2], kColourB[0], kColourB[1],
                    kColourB[2], delay, x, y, kWindowWidth, kWindowHeight, kGlideStep);
}

// The first shown window's row: the list's windows lie a pitch apart from the top row.
F32 FirstRow(i32 first_shown) { return kTopRow - ToFloat(first_shown) * kRowPitch; }

// Every window is set closing, also those off the screen, because StepClosing waits until all 100
// report that they have closed. Clearing the hold lets DrawRow go on drawing the texts while the
// windows close.
void CloseAllWindows() {
  for (i32 i = 0; i < kWindows; ++i) {
    const Ptr<SubmenuWindow> window = Work()->entry_windows + i;
    window->state = kSubmenuClosing;
    window->hold = 0;
  }
}

// The chosen entry's data for the item screen: a half of its record in a busy menu.
void SelectEntry(i32 entry) {
  // Entries are 128 bytes apart and each holds two halves of 64. For entry 100, mode 1 copies from
  // 12800, the first half of record 100. Mode 2 copies from 12800 - 2496 = 10304, the second half
  // of record 80. Outside a busy menu both halves are copied.
  const Ptr<u8> table = ItemEntryTablePointer;
  if (MenuMachineViewState != 0 && MenuUnk4685CC == 1) {
    MenuCopyBytes(MachineViewSelectedBlock, table + static_cast<i32>(kEntryPairBytes) * entry,
                  kEntryBytes);
  } else if (MenuMachineViewState != 0 && MenuUnk4685CC == 2) {
    MenuCopyBytes(MachineViewSelectedBlock,
                  table + (static_cast<i32>(kEntryPairBytes) * entry + kSecondHalfOffset),
                  kEntryBytes);
  } else {
    MenuCopyBytes(MachineViewSelectedBlock, table + static_cast<i32>(kEntryPairBytes) * entry,
                  kEntryPairBytes);
  }
}

// Counts the closing frames and the closed windows; the close ends with the hand-over.
i32 StepClosing(u8 countdown) {
  // The count runs upward from 1 and stops at 255, since wrapping to 0 would tell EntryListUpdate
  // that no close is under way. The first call stores 2, so the limit of 16 is met on the
  // fifteenth call at the earliest.
  if (countdown < 255) Work()->close_countdown = static_cast<u8>(countdown + 1);
  i32 closed = 0;
  for (i32 i = 0; i < kWindows; ++i) {
    LoopHead();
    const Ptr<SubmenuWindow> window = Work()->entry_windows + i;
    SubmenuUpdateWindow(window);
    if (window->state == kSubmenuClosing && window->settled != 0) ++closed;
  }
  // Both conditions must hold: enough frames have passed and every window has settled. Until then
  // the current screen is returned, which keeps this list running.
  if (Work()->close_countdown < kCloseFrames || closed < kWindows) return Work()->current_screen;
  // Set by a confirm only. It is cleared as it is used, so that a later cancel does not lead to
  // the item screen; a cancel ends in the leave flag instead.
  if (Work()->go_to_item_screen != 0) {
    Work()->go_to_item_screen = 0;
    return kItemScreen;
  }
  Work()->leave_flag = 1;
  return Work()->current_screen;
}

// Up and down with their wrap-around; returns whether the shown windows are to open afresh.
bool MoveCursor(u64 buttons, bool jump) {
  // The cursor is kept as a slot number from 1 and as a row from 0 to 8 among the nine shown.
  // Their difference decides the scroll position, so each move must keep the two in step.
  const Ptr<MachineViewWork> work = Work();
  const i32 count = EntryListCount;
  if ((buttons & kMenuUp) != 0) {
    PlaySoundEffect(kMenuCursorSound, kVolume);
    const i32 c = work->cursor_entry;
    // At row 0 the row stays while the entry drops by one, which scrolls the list down by a row.
    // The pulse restarts, and the highlight value 1 names the upper marker for HighlightAlpha.
    if (InUse(c - 1)) {
      work->cursor_entry = static_cast<i16>(c - 1);
      if (work->cursor_row > 0) work->cursor_row = static_cast<i16>(work->cursor_row - 1);
      work->marker_pulse = 0;
      work->marker_highlight = 1;
    } else if (count < 10) {
      work->cursor_entry = static_cast<i16>(count);
      work->cursor_row = static_cast<i16>(count - 1);
    } else {
      // Wrapping to the end of a long list moves every shown row, so the windows open afresh
      // instead of gliding. With 12 entries the cursor lands on entry 12 in row 8, and windows 3
      // to 11 are shown.
      work->cursor_row = kRowsShown - 1;
      work->cursor_entry = static_cast<i16>(count);
      jump = true;
    }
  }
  if ((buttons & kMenuDown) != 0) {
    PlaySoundEffect(kMenuCursorSound, kVolume);
    const i32 c = work->cursor_entry;
    if (InUse(c + 1)) {
      work->cursor_entry = static_cast<i16>(c + 1);
      if (work->cursor_row <= 7) work->cursor_row = static_cast<i16>(work->cursor_row + 1);
      work->marker_pulse = 0;
      work->marker_highlight = 2;
    } else {
      work->cursor_row = 0;
      work->cursor_entry = 1;
      // With up to nine entries the whole list is already in place, so the wrap to the top only
      // moves the cursor.
      if (count >= 10) jump = true;
    }
  }
  return jump;
}

// Highlights the cursor's window and puts the shown ones on their rows.
void PlaceWindows(bool jump) {
  for (i32 j = 1; j <= kWindows; ++j) {
    const Ptr<SubmenuWindow> window = Work()->entry_windows + (j - 1);
    if (j == Work()->cursor_entry) {
      // A glow that is already running is left alone; setting it to 1 each frame would restart it.
      if (window->glow_phase == 0) window->glow_phase = 1;
    } else {
      window->glow_phase = 0;
    }
  }

  // The index of the window on the top row, counted from 0: entry 12 in row 8 gives 12 - 8 - 1 =
  // 3.
  const i32 first_shown = Work()->cursor_entry - Work()->cursor_row - 1;
  F32 y = FirstRow(first_shown);
  i32 settled = 0, count = 0;
  u32 delay = 0;
  if (InUse(1)) {
    for (i32 i = 0; i < kWindows; ++i) {
      LoopHead();
      const Ptr<SubmenuWindow> window = Work()->entry_windows + i;
      // Rows outside 46 to 370 close but are still updated below, so that their closing can play
      // out.
      if (y < kTopRow || y > kBottomRow) {
        if (window->state != kSubmenuClosing) window->state = kSubmenuClosing;
      } else if (window->state == kSubmenuClosing || jump) {
        OpenWindow(window, delay, window->target_x, y);
        delay += kReopenDelayStep;
      } else if (window->target_y != y) {
        window->target_y = y;
      } else if (window->state == kSubmenuOpening && window->settled != 0 && window->y == y) {
        ++settled;
      }
      SubmenuUpdateWindow(window);
      ++count;
      y = y + kRowPitch;
      // Slot i + 2 belongs to the next window, so the pass ends behind the last entry and the
      // windows beyond are not touched.
      if (!InUse(i + 2)) break;
    }
  }
  Work()->first_update = 0;
  // A short list is settled when all its windows are, a longer one when nine are. The flag is set
  // here and cleared only by EntryListSetup, so later scrolling does not take the markers away.
  if (settled == (count < kRowsShown ? count : kRowsShown)) Work()->rows_settled = 1;
}

void StepMarkers() {
  const Ptr<MachineViewWork> work = Work();
  if (work->rows_settled != 0) {
    // The slot on the top row. For entry 12 in row 8 it is 4, so slots 4 to 12 are shown, and
    // slots 3 and 13 decide whether the upper and lower markers appear.
    const i32 first = work->cursor_entry - work->cursor_row;
    work->upper_marker_shown = InUse(first - 1) ? 1 : 0;
    work->lower_marker_shown = InUse(first + kRowsShown) ? 1 : 0;
  } else {
    work->upper_marker_shown = 0;
    work->lower_marker_shown = 0;
  }
  if (work->markers_shown == 0) return;
  // State 0 starts at 128 and goes straight to falling, 2 falls to 28 and 1 rises to 128 again.
  switch (work->marker_pulse) {
    case 0:
      work->marker_pulse = 2;
      work->marker_alpha = kMarkerTop;
      break;
    case 1: {
      const F32 alpha = work->marker_alpha + EntryMarkerRise;
      if (alpha < kMarkerTop) {
        work->marker_alpha = alpha;
      } else {
        work->marker_alpha = kMarkerTop;
        work->marker_pulse = 2;
      }
      break;
    }
    case 2: {
      const F32 alpha = work->marker_alpha - EntryMarkerFall;
      if (alpha > kMarkerBottom) {
        work->marker_alpha = alpha;
      } else {
        work->marker_pulse = 1;
        work->marker_alpha = kMarkerBottom;
        // The emphasis on one marker ends at the bottom of the fall; from then on both follow the
        // pulse together.
        work->marker_highlight = 0;
      }
      break;
    }
    default: break;
  }
}

}  // namespace

// The request flag stays set here, because EntryListSetup needs it to know that the table is
// waiting in the load buffer. The load must be complete before that routine runs.
i32 EntryListLoadStep::Body() {
  if (Work()->load_entry_table == 0) return 0;
  LoadDiscFile(kEntryTableFile, LoadBuffer, 0, 0);
  return 1;
}

i32 EntryListSetup::Body() {
  if (Work()->load_entry_table != 0) {
    MenuCopyWords(ItemEntryTablePointer.Load().As<u32>(), LoadBuffer.Load().As<u32>(),
                  kEntryTableWords);
    // Cleared once the table is copied, so a later set-up does not copy whatever the shared load
    // buffer holds by then.
    Work()->load_entry_table = 0;
  }
  if (Work()->skip_entry_list != 0) return 1;
  for (u32 s = 0; s < kListSlots; ++s) Work()->list_slots[s]->in_use = 0;

  // An empty list is kept as it is: asking again would find nothing again, for ever.
  i32 next;
  if (MenuMachineViewState == 0) {
    next = BuildLocationEntryList();
  } else {
    // Slot s gets entry 99 + s, so slot 1 holds 100 and slot 20 holds 119. The value left in next
    // is the first slot after the list, 21 here, hence the subtraction below.
    for (i32 s = 1; s <= kFixedEntries; ++s) {
      Work()->list_slots[s]->in_use = 1;
      Work()->list_slots[s]->entry = static_cast<u8>(kFirstFixedEntry - 1 + s);
    }
    next = kFixedEntries + 1;
  }
  EntryListCount = next - 1;

  const Ptr<MachineViewWork> work = Work();
  work->rows_settled = 0;
  work->first_update = 1;
  work->upper_marker_shown = 0;
  work->lower_marker_shown = 0;
  work->marker_pulse = 0;
  work->marker_highlight = 0;
  work->marker_alpha = 0.0f;

  // The cursor is read and not reset, so the list opens at the position it already holds. The
  // delays count from the first shown window: 15 frames for the top row and 55 for the ninth.
  const i32 first_shown = Work()->cursor_entry - Work()->cursor_row - 1;
  F32 y = FirstRow(first_shown);
  for (i32 i = 0; i < kWindows; ++i) {
    LoopHead();
    OpenWindow(Work()->entry_windows + i,
               static_cast<u32>(kFirstDelay + kDelayStep * (i - first_shown)), kWindowLeft, y);
    y = y + kRowPitch;
  }
  return 1;
}

i32 EntryListWindowStep::Body() {
  if (Work()->skip_entry_list != 0) return 0;
  // The frame counter is compared for equality, so each window is made on its one frame, 5 or 11,
  // and not again on the frames after it.
  if (Work()->window_step_frames == kFirstWindowFrame) CreateMenuWindow(MenuWindowParamArea);
  if (Work()->window_step_frames == kSecondWindowFrame) CreateMenuWindow(MenuWindowParamArea + 1);
  return 0;
}

i32 EntryListUpdate::Body() {
  // Without a list the item comes from the player's word, cut to a signed byte, and the item
  // screen follows at once. Only the first 64 bytes of the record are copied.
  if (Work()->skip_entry_list != 0) {
    const i8 item = static_cast<i8>(MenuWordOfPlayer0);
    Work()->item_index = item;
    MenuCopyBytes(MachineViewSelectedBlock,
                  ItemEntryTablePointer.Load() + static_cast<i32>(kEntryPairBytes) * item,
                  kEntryBytes);
    return kItemScreen;
  }
  // Once a close has begun no buttons are read, so a confirm or cancel cannot be repeated or
  // changed.
  if (const u8 countdown = Work()->close_countdown; countdown != 0) return StepClosing(countdown);

  const u64 buttons = MenuInputBlock[0]->all;
  bool jump = false;
  // PlaceWindows clears first_update, so cursor and confirm are taken from the second update on.
  // The cursor moves first, and a confirm in the same frame applies to the entry it moved to.
  if (Work()->first_update == 0) {
    jump = MoveCursor(buttons, jump);
    // With an empty list there is no entry under the cursor to confirm.
    if ((buttons & MenuNewPress(kMenuCross)) != 0 && InUse(Work()->cursor_entry)) {
      PlaySoundEffect(kMenuConfirmSound, kVolume);
      CloseAllWindows();
      const Ptr<MachineViewWork> work = Work();
      work->close_countdown = 1;
      work->go_to_item_screen = 1;
      work->upper_marker_shown = 0;
      work->lower_marker_shown = 0;
      const i8 entry = static_cast<i8>(work->list_slots[work->cursor_entry]->entry.Load());
      work->item_index = entry;
      // The entry's data is copied now, while the cursor still names it, and the item screen finds
      // it in the selected block after the windows have closed.
      SelectEntry(entry);
      RequestWindowsClose(kWindowsId, kLastWindowsId, 1);
      return Work()->current_screen;
    }
  }
  // Cancel is accepted from frame 16 on. A confirm in the same frame has already returned above
  // and so takes precedence.
  if (static_cast<u32>(Work()->frame_count) > kCancelAfterFrames &&
      (buttons & MenuNewPress(kMenuCircle)) != 0) {
    PlaySoundEffect(kMenuCancelSound, kVolume);
    CloseAllWindows();
    const Ptr<MachineViewWork> work = Work();
    work->close_countdown = 1;
    work->upper_marker_shown = 0;
    work->lower_marker_shown = 0;
    return Work()->current_screen;
  }
  // This order matters: StepMarkers reads the settled flag that PlaceWindows may set in the same
  // frame.
  PlaceWindows(jump);
  StepMarkers();
  return Work()->current_screen;
}

namespace {

constexpr F32 kScreenLines = 448.0f;
constexpr F32 kNameX = 8.0f, kNameY = 4.0f;
constexpr F32 kOptionalLabelX = 400.0f, kFirstLabelX = 324.0f, kFirstLabelY = 20.0f;
constexpr F32 kNumberX = 412.0f, kNumberY = 15.0f, kSecondLabelX = 72.0f, kSecondLabelY = 5.0f;
constexpr F32 kShadow = 1.0f;
constexpr F32 kMarkerX = 580.0f, kUpperMarkerY = 52.0f, kLowerMarkerY = 376.0f;
constexpr F32 kRestingHighlight = 28.0f;
constexpr u8 kOptionalLabelFlag = 2;
constexpr i32 kTextLimit = 255;

// The depths of the list's drawing calls, in the order of the table.
enum Depth {
  // DrawShadowed takes a shadow's value and uses the next one for the text itself, so each shadow
  // must stand directly before its text.
  kNameDepth,
  kOptionalShadowDepth,
  kOptionalDepth,
  kFirstLabelShadowDepth,
  kFirstLabelDepth,
  kNumberShadowDepth,
  kNumberDepth,
  kSecondLabelShadowDepth,
  kSecondLabelDepth,
  kUpperMarkerDepth,
  kLowerMarkerDepth,
  kUpperHighlightDepth,
  kLowerHighlightDepth,
};

// The list's windows from the first, up to the first one not in use.
template <class Visit>
void WalkWindows(Visit visit) {
  if (Work()->list_slots[1]->in_use == 0) return;
  for (i32 j = 0; j < kWindows; ++j) {
    LoopHead();
    visit(j, Work()->entry_windows + j);
    // The test for the last window comes first, so the walk ends there without reading a further
    // slot.
    if (j == kWindows - 1 || Work()->list_slots[j + 2]->in_use == 0) return;
  }
}

void SetColour(Ptr<FlatColourWords> colour, i32 r, i32 g, i32 b, i32 a) {
  colour->r = r;
  colour->g = g;
  colour->b = b;
  colour->a = a;
}

// A window partly above the screen still counts: y = -10 with height 32 ends at 22. One without
// height is not drawn at all.
bool OnScreen(Ptr<SubmenuWindow> window) {
  const F32 y = window->y;
  const F32 h = window->height;
  return h > 0.0f && y + h > 0.0f && y < kScreenLines;
}

// A text of the row, its shadow one unit right and down first.
void DrawShadowed(Fn<i32(Ptr<char>, i32, i32, Ptr<void>, F32, F32, F32)> draw, Ptr<char> text,
                  Ptr<FlatColourWords> colour, F32 x, F32 y, Depth shadow) {
  draw(text, kTextLimit, 1, colour, x + kShadow, y + kShadow, EntryListDepths[shadow]);
  draw(text, kTextLimit, 0, colour, x, y, EntryListDepths[shadow + 1]);
}

void DrawRow(i32 j, Ptr<SubmenuWindow> window, Ptr<char> number, Ptr<FlatColourWords> colour) {
  const i8 busy = static_cast<i8>(MenuMachineViewState);
  const u8 entry_number = Work()->list_slots[j + 1]->entry;
  // An index in entries of 64 bytes. Entry 100 gives 161 in mode 2 and 200 otherwise, the same
  // places from which SelectEntry copies.
  const i32 entry = busy != 0 && MenuUnk4685CC == 2 ? 2 * entry_number - 39 : 2 * entry_number;
  if (!OnScreen(window)) return;
  SubmenuDrawWindow(window);
  if ((window->state != kSubmenuOpening && window->state != kSubmenuClosing) || window->hold != 0) {
    return;
  }
  // The texts are laid out from the full height around the window's present centre, so they keep
  // their spacing while the height changes. With a target of 32, y = 100 and height 10, the centre
  // is 105 and the top 89.
  const F32 half = window->target_height * 0.5f;
  const F32 centre = window->y + window->height * 0.5f;
  const F32 top = centre - half;
  const F32 first_line = top + kNameY;
  const F32 x = window->target_x;

  SetColour(colour, SubmenuMessageColours[0]->r, SubmenuMessageColours[0]->g,
            SubmenuMessageColours[0]->b, window->alpha);
  const Ptr<ItemEntry> record = ItemEntryTablePointer.Load().As<ItemEntry>() + entry;
  // The name is read from the very start of the record. It has to be drawn before the next
  // SetColour, which overwrites the same colour block for the labels and the number.
  SubmenuDrawText(record.As<u8>(), kTextLimit, 0, colour, x + kNameX, first_line,
                  EntryListDepths[kNameDepth]);
  SetColour(colour, TextBoxCaptionColour[0], TextBoxCaptionColour[1], TextBoxCaptionColour[2],
            window->alpha);

  const auto labels = SubmenuDrawString.As<i32(Ptr<char>, i32, i32, Ptr<void>, F32, F32, F32)>();
  const auto digits = SubmenuDrawStringAlt.As<i32(Ptr<char>, i32, i32, Ptr<void>, F32, F32, F32)>();
  // The marks are indexed by the entry's own number, not by the shifted index that selects the
  // record.
  if (((PlayerProfiles[0]->mission_marks + entry_number)[0] & kOptionalLabelFlag) != 0) {
    DrawShadowed(labels, EntryOptionalLabel, colour, x + kOptionalLabelX, first_line,
                 kOptionalShadowDepth);
  }
  DrawShadowed(labels, EntryFirstLabel, colour, x + kFirstLabelX, top + kFirstLabelY,
               kFirstLabelShadowDepth);
  FormatString(number, EntryNumberFormat, {record->numbers[0] + record->numbers[1]});
  const F32 number_x = x + kNumberX;
  const F32 number_y = top + kNumberY;
  DrawShadowed(digits, number, colour, number_x, number_y, kNumberShadowDepth);
  DrawShadowed(labels, EntrySecondLabel, colour, number_x + kSecondLabelX, number_y + kSecondLabelY,
               kSecondLabelShadowDepth);
}

// The pulse follows the marker that the highlight byte names, or both for 0.
F32 HighlightAlpha(u8 follows) {
  // After a move up (mode 1) the upper marker pulses while the lower one rests at 28; after a move
  // down it is the reverse.
  const u8 mode = Work()->marker_highlight;
  return mode == 0 || mode == follows ? Work()->marker_alpha.Load() : kRestingHighlight;
}

}  // namespace

void EntryListDraw::Body() {
  // The formatted number, then the colour of the texts.
  const Local<u8[32]> frame;
  // The number has the first 16 bytes and the colour the next 16, so the formatted text with its
  // terminator must fit in 16. Every row fills both again.
  const Ptr<char> number = frame.As<char>();
  const Ptr<FlatColourWords> colour = (frame + 16).As<FlatColourWords>();
  WalkWindows([&](i32 j, Ptr<SubmenuWindow> window) { DrawRow(j, window, number, colour); });
  if (Work()->upper_marker_shown != 0) {
    SubmenuDrawIcon(0, kMarkerX, kUpperMarkerY, EntryListDepths[kUpperMarkerDepth]);
  }
  if (Work()->lower_marker_shown != 0) {
    SubmenuDrawIcon(1, kMarkerX, kLowerMarkerY, EntryListDepths[kLowerMarkerDepth]);
  }
}

void EntryListDrawOverlay::Body() {
  // Only the glowing window gets its corners here, which PlaceWindows keeps to the one under the
  // cursor.
  WalkWindows([](i32, Ptr<SubmenuWindow> window) {
    if (OnScreen(window) && window->glow_phase != 0) SubmenuDrawWindowCorners(window);
  });
  if (Work()->upper_marker_shown != 0) {
    SubmenuDrawIconAnchored(0, kMarkerX, kUpperMarkerY, EntryListDepths[kUpperHighlightDepth],
                            HighlightAlpha(1));
  }
  if (Work()->lower_marker_shown != 0) {
    SubmenuDrawIconAnchored(1, kMarkerX, kLowerMarkerY, EntryListDepths[kLowerHighlightDepth],
                            HighlightAlpha(2));
  }
}

}  // namespace lifted

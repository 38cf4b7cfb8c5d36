// The assignment page: its set-up, its bars, the switch of its window groups and its frame. The
// player edits the fourteen entries of the profile's assignment table, puts back the default
// order on the fifteenth row, and cannot leave while two rows hold the same entry.
#include "lifted/menu/card_pages/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/option_pages/assignment_groups.h"
#include "lifted/menu/option_pages/routines.h"
#include "lifted/menu/page_menus/routines.h"
#include "lifted/menu/prompt_screens/records.h"
#include "lifted/menu/submenus/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

inline constexpr i32 kSoundPriority = 127;

inline constexpr i32 kTeal[3] = {5, 125, 150};
inline constexpr i32 kOrange[3] = {255, 134, 45};
inline constexpr u32 kSetUpDelay = 15, kReopenDelay = 0;
inline constexpr F32 kRowHeight = 24.0f, kGlideStep = 4.0f;
inline constexpr F32 kLabelWidth = 48.0f, kEntryWidth = 180.0f;
// The three values belong together: twelve lines, 28 apart, run from 56 to 56 + 11 * 28 = 364. A
// change to one needs the others and kLines changed with it.
inline constexpr F32 kFirstLineY = 56.0f, kLastLineY = 364.0f, kLinePitch = 28.0f;
inline constexpr i32 kLines = 12, kLastLine = 11;

// Rows count from 1 in the lists and the cursor, while the windows and the assignment table count
// from 0, hence the many "- 1" steps below.
inline constexpr i32 kTableRows = 15, kChooserRows = 14, kAssignableRows = 14;
inline constexpr i32 kResetRow = 15;  // The table's last row: the default order.

inline constexpr i32 kModeReopen = 1, kModeClose = 2;
inline constexpr u8 kReopenHold = 15;

inline constexpr i32 kTitleWidget = 10, kBottomWidget = 11, kWidgetClosing = 1;
inline constexpr i32 kBars = 2, kBarPasses = 11, kFirstBarFrame = 5, kBarFrameStep = 6;
inline constexpr i32 kMessageKind = 3;
inline constexpr i32 kFirstPad = 0;

inline constexpr u32 kBackFrames = 16;
inline constexpr u8 kCounterLimit = 255, kClosingFrames = 15;
inline constexpr i32 kClosedPage = 5;
inline constexpr F32 kFadeIn = 128.0f, kFadeOut = 0.0f, kFadeStep = 8.0f;

// A cursor move sets the restart state, which StepPulse turns into a fall from full brightness;
// after that the pulse swings between falling and rising.
inline constexpr u8 kPulseRestart = 0, kPulseRising = 1, kPulseFalling = 2;
inline constexpr u8 kPulseBoth = 0, kPulseUpper = 1, kPulseLower = 2;
inline constexpr F32 kPulseHigh = 128.0f, kPulseLow = 28.0f;

// The page pointer is read afresh at each call and viewed as this page's block, so these helpers
// may run only while it points to such a block.
Ptr<SubmenuScreenBlock> Block() { return SubmenuPagePointer.Load().As<SubmenuScreenBlock>(); }
u64 Input() { return MenuInputBlock[0]->all; }

void InitWindow(Ptr<SubmenuWindow> window, u32 delay, F32 x, F32 y, F32 width) {
  SubmenuInitWindow(window, kTeal[0], kTeal[1], kTeal[2], kOrange[0], kOrange[1], kOrange[2], delay,
                    x, y, width, kRowHeight, kGlideStep);
}

// ---- Set-up.

void FillRowList(Ptr<SubmenuRowEntry> list, i32 rows) {
  // Entry 0 and the entries after the last row stay absent and act as stops: the cursor and the
  // layout look one row beyond the list and rely on finding nothing there. With 17 entries a list
  // can hold 15 rows and still keep its end stop, at 16.
  for (i32 i = 0; i < 17; ++i) list[i]->present = 0;
  for (i32 r = 0; r < rows; ++r) {
    list[r + 1]->present = 1;
    list[r + 1]->number = static_cast<i8>(r);
  }
}

// The label column, with the chooser's heading in the place of the first label.
void LayOutLabels() {
  F32 y = kFirstLineY;
  for (i32 r = 0; r < kTableRows; ++r) {
    // The reset row's label is as wide as an entry, since nothing stands beside it.
    const F32 width = r == kTableRows - 1 ? kEntryWidth : kLabelWidth;
    InitWindow(Block()->row_labels + r, kSetUpDelay, 16.0f, y, width);
    if (r == 0) InitWindow(&Block()->chooser_heading, kSetUpDelay, 16.0f, y, width);
    // Rows 13 to 15 start below the last line, at 392, 420 and 448; LayOutGroup closes them until
    // the list scrolls far enough.
    y = y + kLinePitch;
  }
}

// The assigned entries and the chooser's entries beside them; the reset row has no entry.
void LayOutEntries() {
  F32 y = kFirstLineY;
  for (i32 r = 0; r < kTableRows; ++r) {
    // The fifteenth window gets no width in either column. The chooser has only fourteen rows, so
    // its list never lays that one out.
    const F32 width = r == kTableRows - 1 ? 0.0f : kEntryWidth;
    InitWindow(Block()->assignments + r, kSetUpDelay, 68.0f, y, width);
    InitWindow(Block()->chooser_entries + r, kSetUpDelay, 68.0f, y, width);
    y = y + kLinePitch;
  }
}

// The message window is sized to its text, at least 304 wide, and centred on the screen.
void SetUpMessageWindow() {
  Local<F32> measured_width;
  Local<F32> measured_height;
  SubmenuMeasureText(AssignmentMessageText, measured_width, measured_height);
  // The minimum applies to the text before the margin is added: a text 200 wide counts as 304, the
  // window becomes 352 wide and x is 320 - 176 = 144.
  if (*measured_width < 304.0f) *measured_width = 304.0f;
  const F32 height = *measured_height + 48.0f;
  const F32 width = *measured_width + 48.0f;
  const F32 x = 320.0f - width * 0.5f;
  const F32 y = 224.0f - height * 0.5f;
  // The second rectangle reaches 8 beyond the window on each side, which is why its size grows by
  // 16.
  SubmenuInitListWindow(&Block()->message_window, kMessageKind, MainMenuDialogTitle,
                        AssignmentMessageText, x, y, width, height, 0.0f, x - 8.0f, y - 8.0f,
                        width + 16.0f, height + 16.0f);
}

// ---- The frame.

bool Present(Ptr<SubmenuRowEntry> rows, i32 row) { return rows[row]->present != 0; }

// This has to test the same field as ShownRows, or the row count would belong to the other list.
i32 RowCount() { return Block()->chooser_row != 0 ? kChooserRows : kTableRows; }

Ptr<u16> AssignmentTable() { return SubmenuProfile.Load()->options->button_actions; }

i32 RunClosingFrame() {
  // The counter stops at 255 because a wrap to 0 would read as "not closing" in the update and
  // bring the page back to life.
  if (const u8 counter = Block()->close_timer; counter != kCounterLimit) {
    Block()->close_timer = static_cast<u8>(counter + 1);
  }
  // The table's two columns lie back to back.
  i32 closed = 0;
  for (i32 i = 0; i < 2 * kGroupRows; ++i) {
    const Ptr<SubmenuWindow> window = Block()->row_labels + i;
    SubmenuUpdateWindow(window);
    // A window counts only when it is both closing and settled; one that is still shrinking or
    // moving holds the page open.
    if (window->state == kSubmenuClosing && window->settled != 0) ++closed;
  }
  // Both conditions are needed. Back sets the timer to 1 and each closing frame adds one before
  // this test, so the page can end on the fifteenth closing frame at the earliest, and later if
  // one of the thirty windows is not done.
  if (Block()->close_timer > kClosingFrames && closed == 2 * kGroupRows) return kClosedPage;
  ApproachFloat(&Block()->fade, kFadeOut, kFadeStep);
  return Block()->page;
}

void SwitchGroups(i32 labels, i32 assigned, i32 heading, i32 chooser) {
  SetWindowGroupState(kLabelGroup, labels);
  SetWindowGroupState(kAssignedGroup, assigned);
  SetWindowGroupState(kHeadingGroup, heading);
  SetWindowGroupState(kChooserGroup, chooser);
}

void MoveUp(Ptr<SubmenuRowEntry> rows) {
  PlaySoundEffect(kMenuCursorSound, kSoundPriority);
  const Ptr<SubmenuScreenBlock> block = Block();
  if (!Present(rows, block->cursor_row - 1)) return;
  block->cursor_row = static_cast<i16>(block->cursor_row - 1);
  if (block->cursor_line > 0) block->cursor_line = static_cast<i16>(block->cursor_line - 1);
  block->pulse_state = kPulseRestart;
  block->pulse_selector = kPulseUpper;
}

void MoveDown(Ptr<SubmenuRowEntry> rows) {
  PlaySoundEffect(kMenuCursorSound, kSoundPriority);
  const Ptr<SubmenuScreenBlock> block = Block();
  if (!Present(rows, block->cursor_row + 1)) return;
  block->cursor_row = static_cast<i16>(block->cursor_row + 1);
  if (block->cursor_line < kLastLine) block->cursor_line = static_cast<i16>(block->cursor_line + 1);
  block->pulse_state = kPulseRestart;
  block->pulse_selector = kPulseLower;
}

// Back to the table, on the row and line that the chooser was opened from.
void CloseChooser() {
  SwitchGroups(kModeReopen, kModeReopen, kModeClose, kModeClose);
  const Ptr<SubmenuScreenBlock> block = Block();
  block->cursor_line = block->saved_line;
  block->cursor_row = block->saved_row;
  block->chooser_row = 0;
}

// Cross does one of three things: with the chooser open it stores the chosen entry and closes it,
// on the reset row it restores the default order, and on any other row it opens the chooser for
// that row.
void Confirm() {
  PlaySoundEffect(kMenuConfirmSound, kSoundPriority);
  const Ptr<SubmenuScreenBlock> block = Block();
  if (const i32 row = block->chooser_row; row != 0) {
    // The store must come before CloseChooser, which puts the table's row back into cursor_row.
    // With the chooser opened from row 3 and its cursor on row 5, slot 2 receives entry 4.
    AssignmentTable()[row - 1] = static_cast<u16>(block->cursor_row - 1);
    CloseChooser();
  } else if (block->cursor_row == kResetRow) {
    ResetAssignmentTable(&SubmenuProfile.Load()->options);
  } else {
    SwitchGroups(kModeClose, kModeClose, kModeReopen, kModeReopen);
    // The row doubles as the flag that the chooser is open, so it must not be 0. The reset row was
    // handled above, which keeps it between 1 and 14 and the later table index between 0 and 13.
    block->chooser_row = static_cast<u8>(block->cursor_row.Load());
    block->saved_line = block->cursor_line;
    block->saved_row = block->cursor_row;
    // The chooser starts at its own first row on the top line, not at the entry currently
    // assigned, so the table's place has to be saved before this.
    block->cursor_row = 1;
    block->cursor_line = 0;
  }
}

// Compares each slot with every other one and stops at the first match. The j != i test is needed
// because a slot always equals itself.
bool TableHasRepeats() {
  const Ptr<u16> table = AssignmentTable();
  for (i32 i = 0; i < kAssignableRows; ++i) {
    for (i32 j = 0; j < kAssignableRows; ++j) {
      if (j != i && table[i] == table[j]) return true;
    }
  }
  return false;
}

// Back closes the chooser, or leaves once every row holds its own entry. Answers whether the
// page starts closing.
bool Back() {
  PlaySoundEffect(kMenuCancelSound, kSoundPriority);
  if (Block()->chooser_row != 0) {
    CloseChooser();
    return false;
  }
  if (TableHasRepeats()) return false;
  // The closing frames return before SetMarkers, so markers still lit here would stay lit until
  // the page is gone.
  Block()->upper_marker = 0;
  Block()->lower_marker = 0;
  SwitchGroups(kModeClose, kModeClose, kModeClose, kModeClose);
  RequestWindowsClose(kTitleWidget, kBottomWidget, kWidgetClosing);
  // From the next update on, a timer other than 0 sends the page straight to RunClosingFrame, and
  // input is no longer read.
  Block()->close_timer = 1;
  return true;
}

// Only a phase of 0 is raised to 1, so a glow already running on the cursor's row is not restarted
// each frame. In the table only the label glows; in the chooser, the entry.
void HighlightCursorRow() {
  const i32 rows = RowCount();
  const Ptr<SubmenuWindow> first = Block()->chooser_row != 0
                                       ? Ptr<SubmenuWindow>(Block()->chooser_entries)
                                       : Ptr<SubmenuWindow>(Block()->row_labels);
  for (i32 r = 1; r <= rows; ++r) {
    const Ptr<SubmenuWindow> window = first + (r - 1);
    if (r != Block()->cursor_row) {
      window->glow_phase = 0;
    } else if (window->glow_phase == 0) {
      window->glow_phase = 1;
    }
  }
}

// Sums over the groups laid out in a frame: the table expects 24 windows at rest, two columns of
// 12 lines, and the chooser 12.
struct RestCount {
  i32 at_rest = 0;
  i32 expected = 0;
};

// A row out of view closes; one that comes back into view opens again where it now is; the
// others glide to their line, and count once they stand there.
void LayOutGroup(i32 group, i32 rows, Ptr<SubmenuRowEntry> list, RestCount& count) {
  const WindowGroup windows = WindowGroupOf(Block(), group);
  // Added before the early return, so an empty list can never pass for one at rest. It also means
  // a list must fill all twelve lines to be at rest, as 15 and 14 rows do.
  count.expected += kLines;
  if (rows < 1 || !Present(list, 1)) return;
  const Ptr<SubmenuScreenBlock> block = Block();
  F32 y = kFirstLineY - ToFloat(block->cursor_row - (block->cursor_line + 1)) * kLinePitch;
  for (i32 i = 0;; ++i) {
    const Ptr<SubmenuWindow> window = windows.first + i;
    if (y < kFirstLineY || y > kLastLineY) {
      if (window->state != kSubmenuClosing) window->state = kSubmenuClosing;
    } else if (window->state == kSubmenuClosing) {
      const bool last = i == kGroupRows - 1;
      // These widths repeat those of the set-up, because InitWindow fills the window in anew. No
      // delay is given, so a row scrolled into view starts opening without the set-up's wait.
      const F32 width =
          group == kLabelGroup ? (last ? kEntryWidth : kLabelWidth) : (last ? 0.0f : kEntryWidth);
      InitWindow(window, kReopenDelay, window->target_x, y, width);
    } else if (window->target_y != y) {
      // A window given a new target is not counted this frame even if it settled earlier, so a
      // scroll locks input at once.
      window->target_y = y;
    } else if (window->state == kSubmenuOpening && window->settled != 0 &&
               window->y == window->target_y) {
      ++count.at_rest;
    }
    SubmenuUpdateWindow(window);
    y = y + kLinePitch;
    if (i + 1 >= rows || !Present(list, i + 2)) break;
  }
}

RestCount LayOut() {
  const i32 rows = RowCount();
  const Ptr<SubmenuRowEntry> list = ShownRows(Block());
  const bool chooser = Block()->chooser_row != 0;
  RestCount count;
  for (i32 group = 0; group < kAssignmentGroups; ++group) {
    // The table shows groups 0 and 1, the chooser group 3. The remaining groups, among them the
    // heading even when it is open, are only updated in place, so that their opening or closing
    // can run on.
    const bool laid_out = chooser ? group == kChooserGroup : group <= kAssignedGroup;
    if (laid_out) {
      LayOutGroup(group, rows, list, count);
      continue;
    }
    const WindowGroup windows = WindowGroupOf(Block(), group);
    const i32 records = group == kHeadingGroup ? 1 : rows;
    for (i32 i = 0; i < records; ++i) SubmenuUpdateWindow(windows.first + i);
  }
  return count;
}

// The markers show whether rows lie above the top line or below the last, once the list rests.
void SetMarkers(const RestCount& count) {
  const Ptr<SubmenuScreenBlock> block = Block();
  const bool at_rest = count.at_rest == count.expected;
  block->at_rest = at_rest ? 1 : 0;
  // The lock takes effect in the next update, since input is handled before the layout. It keeps
  // the cursor from moving again while rows still glide.
  block->input_locked = at_rest ? 0 : 1;
  if (!at_rest) {
    block->upper_marker = 0;
    block->lower_marker = 0;
    return;
  }
  const Ptr<SubmenuRowEntry> list = ShownRows(block);
  const i32 top = block->cursor_row - block->cursor_line;
  block->upper_marker = Present(list, top - 1) ? 1 : 0;
  block->lower_marker = Present(list, top + kLines) ? 1 : 0;
}

void StepPulse() {
  const Ptr<SubmenuScreenBlock> block = Block();
  switch (block->pulse_state) {
    case kPulseRising: {
      const F32 alpha = block->pulse_alpha + AssignmentPulseRise;
      if (alpha < kPulseHigh) {
        block->pulse_alpha = alpha;
      } else {
        block->pulse_alpha = kPulseHigh;
        block->pulse_state = kPulseFalling;
      }
      break;
    }
    case kPulseRestart:
      block->pulse_state = kPulseFalling;
      block->pulse_alpha = kPulseHigh;
      break;
    case kPulseFalling: {
      const F32 alpha = block->pulse_alpha - AssignmentPulseFall;
      if (alpha > kPulseLow) {
        block->pulse_alpha = alpha;
      } else {
        block->pulse_state = kPulseRising;
        block->pulse_alpha = kPulseLow;
        // The one-sided selector set by a move lasts only through the first fall; once the low end
        // is reached, both sides pulse together.
        block->pulse_selector = kPulseBoth;
      }
      break;
    }
    default: break;  // Frozen.
  }
}

}  // namespace

i32 AssignmentScreenSetUp::Body() {
  const Ptr<SubmenuWork> blocks = SubmenuWorkPointer;
  blocks->bars[0]->SetSubmenuBar(Block()->title_left, 24.0f, 464.0f, 40.0f, kTitleWidget);
  blocks->bars[1]->SetSubmenuBar(16.0f, 408.0f, 624.0f, 424.0f, kBottomWidget);
  FillRowList(Block()->table_rows, kTableRows);
  FillRowList(Block()->chooser_rows, kChooserRows);
  LayOutLabels();
  LayOutEntries();
  SetUpMessageWindow();
  // The page opens on the table, so the two groups of the chooser, just set up like the others,
  // are sent to closing at once.
  SetWindowGroupState(kHeadingGroup, kModeClose);
  SetWindowGroupState(kChooserGroup, kModeClose);
  Block()->chooser_row = 0;
  Block()->message_shown = 0;
  Block()->fade = 0.0f;
  // Stays set until SetMarkers finds all the table's windows at rest.
  Block()->input_locked = 1;
  MenuResetInput(kFirstPad);
  return 1;
}

// The title bar opens on frame 5 of the visit and the bottom bar on frame 11.
void AssignmentScreenCreateTopBottomWindows::Body() {
  for (i32 i = 0; i < kBarPasses; ++i) {
    // The frame must match exactly, so a bar whose frame is passed over is not created later. The
    // passes from the third on create nothing, as only two bars exist.
    if (SubmenuPagePointer.Load()->page_frames == kFirstBarFrame + kBarFrameStep * i && i < kBars) {
      CreateMenuWindow(SubmenuWorkPointer.Load()->bars + i);
    }
  }
}

// Mode 1 opens every window of the group again after a pause, mode 2 closes them at once; any
// other mode or group changes nothing.
void SetWindowGroupState::Body(i32 group, i32 mode) {
  const WindowGroup windows = WindowGroupOf(Block(), group);
  for (i32 i = 0; i < windows.rows; ++i) {
    const Ptr<SubmenuWindow> window = windows.first + i;
    if (mode == kModeClose) {
      window->state = kSubmenuClosing;
      window->hold = 0;
    } else if (mode == kModeReopen) {
      window->state = kSubmenuNew;
      window->hold = kReopenHold;
    }
  }
}

// A frame runs in a fixed order: input moves the cursor or switches lists, the highlight follows
// it, the layout sends windows to their new lines, and the markers and the lock are taken from
// that result. While the message window runs, input and highlight are skipped but the lists still
// move.
i32 AssignmentScreenUpdate::Body() {
  if (Block()->close_timer != 0) return RunClosingFrame();
  ApproachFloat(&Block()->fade, kFadeIn, kFadeStep);
  bool message_runs = false;
  if (Block()->message_shown != 0) {
    SubmenuUpdateListWindow(&Block()->message_window);
    const Ptr<ListWindow> message = &Block()->message_window;
    if (message->state == kSubmenuClosing && message->settled != 0) {
      Block()->message_shown = 0;
      return Block()->page;
    }
    message_runs = true;
  }
  if (!message_runs) {
    if (Block()->input_locked == 0) {
      // Each press sees the cursor as the one before left it.
      if (Input() & kMenuUp) MoveUp(ShownRows(Block()));
      if (Input() & kMenuDown) MoveDown(ShownRows(Block()));
      if (Input() & MenuNewPress(kMenuCross)) Confirm();
    }
    // Circle stands outside the input lock, so it works while rows glide, but not until
    // ready_frames has reached 16.
    if (static_cast<u32>(Block()->ready_frames) >= kBackFrames &&
        (Input() & MenuNewPress(kMenuCircle))) {
      if (Back()) return Block()->page;
    }
    HighlightCursorRow();
  }
  SetMarkers(LayOut());
  StepPulse();
  return Block()->page;
}

}  // namespace lifted

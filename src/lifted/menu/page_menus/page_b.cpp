// Screen T1's second page: eleven options that cross turns on and off, each row with a square that
// shows its state, and a bar below that fades in the description of the row under the cursor.
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/page_menus/pages.h"
#include "lifted/menu/submenus/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/render/primitives/records.h"

namespace lifted {
namespace {

using namespace screen_t;

constexpr i32 kRows = 11;
constexpr i32 kFirstPage = 1;
constexpr i32 kSlots = 32;
constexpr i32 kAllOpen = kRows + 1;  // The rows and the description bar.
// From hidden to shown is 128 / 16 = 8 steps.
constexpr F32 kShown = 128.0f, kHidden = 0.0f, kFadeStep = 16.0f;

Ptr<SubmenuWindow> Row(i32 i) { return T1()->option_rows + i; }
Ptr<SubmenuWindow> Square(i32 i) { return T1()->option_squares + i; }
// The twelfth square is never drawn: its glow phase is the one that the squares of options that are
// on all share.
Ptr<SubmenuWindow> SharedGlow() { return T1()->option_squares + kRows; }
Ptr<SubmenuWindow> DescriptionBar() { return T1()->description_bar; }

// Bit i belongs to row i, counted from 0, so the eleven rows use bits 0 to 10.
bool OptionOn(i32 i) { return (MenuT1OptionRecordPtr->options >> i & 1) != 0; }

// The 1-based cursor is already the 0-based index of the next row, so a step of 0 moves down: 11 %
// 11 = 0 wraps to cursor 1. A step of kRows - 2 = 9 moves up: cursor 1 gives 10 % 11 = 10, so
// cursor 11, and cursor 5 gives 14 % 11 = 3, so cursor 4.
void MoveCursor(i32 step) {
  PlaySoundEffect(kMenuCursorSound, kSoundVolume);
  const i16 cursor = T1()->option_cursor;
  T1()->option_cursor_index = i16((cursor + step) % kRows);
  T1()->option_cursor = i16(T1()->option_cursor_index + 1);
}

// The title window is left alone, since the first page shows it too. Setting close_count makes
// MenuT1PageBUpdate take UpdateClosing from the next update on.
i32 BeginClosing() {
  PlaySoundEffect(kMenuCancelSound, kSoundVolume);
  for (i32 i = 0; i < kRows; ++i) {
    Row(i)->hold = 0;
    Row(i)->state = kClosing;
  }
  for (i32 i = 0; i < kRows; ++i) {
    Square(i)->state = kClosing;
    Square(i)->hold = 0;
  }
  DescriptionBar()->hold = 0;
  DescriptionBar()->state = kClosing;
  RequestWindowsClose(kFirstWidget, kLastWidget, kWidgetsClosing);
  T1()->close_count = 1;
  return T1()->current_page;
}

i32 UpdateLive() {
  if (T1()->option_not_ready == 0) {
    if (Event(kUpEvent)) MoveCursor(kRows - 2);
    if (Event(kDownEvent)) MoveCursor(0);
    if (Event(kConfirmEvent)) {
      PlaySoundEffect(kMenuConfirmSound, kSoundVolume);
      const u32 bit = u32(T1()->option_cursor - 1) & 31;
      // The shift binds tighter than the exclusive or, so just the one bit flips: cursor 3 gives
      // bit 2 and the mask 4.
      MenuT1OptionRecordPtr->options = MenuT1OptionRecordPtr->options ^ 1u << bit;
    }
  }
  // This test stands outside the readiness check, so cancel is taken while the rows are still
  // opening.
  if (u32(T1()->update_count) > kCancelAfterUpdates && Event(kCancelEvent)) return BeginClosing();
  for (i32 i = 0; i < kRows; ++i) {
    if (i + 1 == T1()->option_cursor) {
      // The phase is started only from 0; setting it on each update would hold the glow at its
      // beginning.
      if (Row(i)->glow_phase == 0) Row(i)->glow_phase = 1;
    } else {
      Row(i)->glow_phase = 0;
    }
  }
  i32 open = 0;
  for (i32 i = 0; i < kRows; ++i) {
    SubmenuUpdateWindow(Row(i));
    if (FullyOpen(Row(i))) ++open;
  }
  if (SharedGlow()->glow_phase == 0) SharedGlow()->glow_phase = 1;
  // The loop runs one past the rows so that the shared glow's window is updated too, then stops
  // before an option or colour is looked up for it. Copying the phase after each square's own
  // update keeps all lit squares in step, whenever they were switched on.
  for (i32 i = 0; i <= kRows; ++i) {
    SubmenuUpdateWindow(Square(i));
    if (i == kRows) break;
    if (OptionOn(i)) {
      Square(i)->red_b = 255;
      Square(i)->green_b = 255;
      Square(i)->blue_b = 255;
      Square(i)->glow_phase = SharedGlow()->glow_phase;
    } else {
      Square(i)->glow_phase = 0;
      Square(i)->red_b = 2;
      Square(i)->green_b = 99;
      Square(i)->blue_b = 119;
    }
  }
  SubmenuUpdateWindow(DescriptionBar());
  // Descriptions start to fade in only once the bar is fully open. After a cursor move the old one
  // fades out while the new one fades in.
  if (FullyOpen(DescriptionBar())) {
    for (i32 i = 0; i < kRows; ++i) {
      ApproachFloat(T1()->description_opacity + i,
                    i == T1()->option_cursor_index ? kShown : kHidden, kFadeStep);
    }
    ++open;
  }
  // Squares are not counted: 11 rows and the bar make 12. The flag is set after the input was
  // read, so cursor and confirm work from the following update.
  T1()->option_not_ready = open != kAllOpen ? 1 : 0;
  T1()->option_open = open == kAllOpen ? 1 : 0;
  MenuT1AnimateTitleWindow();
  return T1()->current_page;
}

i32 UpdateClosing() {
  // The count stops at its limit because a byte that wrapped to 0 would send MenuT1PageBUpdate
  // back to UpdateLive.
  if (T1()->close_count != kCloseCountLimit) T1()->close_count = u8(T1()->close_count + 1);
  i32 closed = 0;
  for (i32 i = 0; i < kRows; ++i) {
    SubmenuUpdateWindow(Row(i));
    if (FullyClosed(Row(i))) ++closed;
  }
  for (i32 i = 0; i < kRows; ++i) {
    SubmenuUpdateWindow(Square(i));
    if (FullyClosed(Square(i))) ++closed;
  }
  SubmenuUpdateWindow(DescriptionBar());
  for (i32 i = 0; i < kRows; ++i) {
    ApproachFloat(T1()->description_opacity + i, kHidden, kFadeStep);
  }
  // The 11 rows and 11 squares make 22; the description bar is updated but not waited for.
  if (closed == 2 * kRows && T1()->close_count > kClosingLongEnough) {
    const Ptr<ModalSubmenuRecord> blocks = ModalSubmenuPtrA;
    // The first page creates widgets from both of these blocks, and its init does not fill them,
    // so they must be set before its number is returned.
    blocks->windows[0]->SetSubmenuBar(164.0f, 24.0f, 464.0f, 40.0f, kFirstWidget);
    blocks->windows[1]->SetSubmenuBar(16.0f, 408.0f, 624.0f, 424.0f, kLastWidget);
    return kFirstPage;
  }
  return T1()->current_page;
}

}  // namespace

// The cursor is not reset here; the first page's init puts it on row 1.
i32 MenuT1PageBInit::Body() {
  ModalSubmenuPtrA.Load()->windows[0]->SetSubmenuBar(164.0f, 24.0f, 464.0f, 40.0f, kFirstWidget);
  F32 y = 56.0f;
  for (i32 i = 0; i < kRows; ++i) {
    SubmenuInitWindow(Row(i), 5, 125, 150, 255, 134, 45, u32(3 + 3 * i), 16.0f, y, 180.0f, 24.0f,
                      4.0f);
    y = y + 30.0f;
  }
  y = 56.0f;
  // The twelfth square is set up as well, since UpdateLive updates it for the shared glow. Delays
  // run 3, 6, up to 33 for the last row and 36 here, so the bar with 39 comes last.
  for (i32 i = 0; i <= kRows; ++i) {
    SubmenuInitWindow(Square(i), 2, 99, 119, 255, 134, 45, u32(3 + 3 * i), 200.0f, y, 24.0f, 24.0f,
                      4.0f);
    y = y + 30.0f;
  }
  SubmenuInitWindow(DescriptionBar(), 5, 125, 150, 255, 134, 45, 39, 16.0f, 396.0f, 608.0f, 32.0f,
                    4.0f);
  T1()->chosen_page = 0;
  T1()->option_open = 0;
  T1()->option_not_ready = 1;
  for (i32 i = kRows - 1; i >= 0; --i) T1()->description_opacity[i] = 0.0f;
  MenuResetInput(0);
  return 1;
}

void MenuT1PageBWindows::Body() {
  // The close request is made once, in BeginClosing, so a widget created after it would miss it.
  if (T1()->close_count != 0) return;
  // Of the 32 slots at page frames 5 + 3 * slot, only slot 0 makes a widget on this page.
  for (i32 slot = 0; slot < kSlots; ++slot) {
    if (T1()->page_frame == 5 + 3 * slot && slot == 0) {
      CreateMenuWindow(ModalSubmenuPtrA.Load()->windows[0]);
    }
  }
}

i32 MenuT1PageBUpdate::Body() { return T1()->close_count != 0 ? UpdateClosing() : UpdateLive(); }

i32 MenuT1PageBDraw::Body() {
  Local<u32[4]> colour;
  for (i32 n = 0; n < 3; ++n) colour[n] = u32(TextBoxCaptionColour[n]);
  for (i32 i = 0; i < kRows; ++i) {
    DrawLabelledWindow(Row(i), MenuT1PageBLabels[i], colour.As<u32>(), MenuT1OptionAdvance);
    SubmenuDrawWindow(Square(i));
  }
  SubmenuDrawWindow(DescriptionBar());
  const Ptr<FlatColourWords> text = SubmenuMessageColours;
  colour[0] = u32(text->r);
  colour[1] = u32(text->g);
  colour[2] = u32(text->b);
  // All eleven descriptions are drawn at the same place, and their opacities alone decide which
  // can be seen.
  for (i32 i = 0; i < kRows; ++i) {
    const Ptr<SubmenuWindow> bar = DescriptionBar();
    // A description is never brighter than its bar.
    i32 alpha = Trunc(T1()->description_opacity[i]);
    // With an opacity of 128 and a bar alpha of 40 the text is drawn at 40.
    if (bar->alpha < alpha) alpha = bar->alpha;
    colour[3] = u32(alpha);
    SubmenuDrawText(MenuT1PageBDescriptions[i].Load().As<u8>(), 255, 1, colour.As<void>(),
                    bar->target_x + 16.0f, bar->target_y + 4.0f, MenuT1DescriptionDepth);
  }
  return 0;
}

void MenuT1PageBOrnaments::Body() {
  // The description bar and the twelfth square get no corners.
  for (i32 i = 0; i < kRows; ++i) {
    SubmenuDrawWindowCorners(Row(i));
    SubmenuDrawWindowCorners(Square(i));
  }
}

}  // namespace lifted

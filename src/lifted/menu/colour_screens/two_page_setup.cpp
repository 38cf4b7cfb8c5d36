// The set-up of screen D2, the colour screen: its tasks, its control fields and cursors, the
// blocks of both pages' widgets, the colour values from the game data and from table 3301, and
// the auto-repeat of Up and Down.
#include "lifted/menu/colour_list/routines.h"
#include "lifted/menu/colour_screens/blocks.h"
#include "lifted/menu/colour_screens/colours.h"
#include "lifted/menu/colour_screens/records.h"
#include "lifted/menu/colour_screens/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/frame/screen_queues.h"
#include "lifted/menu/garage/records.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/widgets/param_blocks.h"
#include "lifted/records/menu.h"
#include "lifted/system/pads/routines.h"

namespace lifted {

namespace {

inline constexpr BlockColour kWindowDark{2.0f, 59.0f, 69.0f};
inline constexpr i32 kTextsKey = 3;   // of table 3300: the first of the screen's texts
inline constexpr i32 kValuesKey = 0;  // of table 3301: the fifteen values of every group
inline constexpr i32 kPanelTexture = 4;

Ptr<TwoPageScreenWork> Work() { return TwoPageWorkPointer; }

// The text of table-3300 record TextRecordIndex + k.
Ptr<u8> ScreenText(i32 k) { return MenuTexts3300[Work()->text_record + k]->text.As<u8>(); }

void FillPageAWindows(F32 header_left) {
  FillWindowBlock(Work()->page_a_windows + 0,
                  {header_left, 24.0f, 464.0f, 40.0f, kWindowTeal, 0.0f, 0.0f, -1, -1, 15, -1, 0});
  for (i32 k = 1; k <= 6; ++k) {
    LoopHead();
    const F32 top = ToFloat(24 + 32 * k);
    FillWindowBlock(Work()->page_a_windows + k, {16.0f, top, 196.0f, top + 24.0f, kWindowTeal, 0.0f,
                                                 0.0f, k - 1, 0, 15 + k, 0, 1});
  }
  FillWindowBlock(Work()->page_a_windows + 7,
                  {16.0f, 408.0f, 624.0f, 424.0f, kWindowTeal, 0.0f, 0.0f, -1, -1, 22, -1, 0});
}

void FillPageALabels() {
  for (i32 k = 0; k < 6; ++k) {
    LoopHead();
    FillLabelBlock(Work()->page_a_labels + k,
                   {24.0f, ToFloat(61 + 32 * k), 10.0f, 35 + k, ScreenText(k), 1});
  }
}

// A window of page B with no highlight; a banded one takes its texture band at (1, -1).
void FillPageBWindow(i32 n, F32 left, F32 top, F32 right, F32 bottom, BlockColour colour,
                     bool banded, i32 slot, i8 style) {
  const F32 band_top = banded ? F32(1.0f) : F32(0.0f);
  const F32 band_bottom = banded ? F32(-1.0f) : F32(0.0f);
  FillWindowBlock(Work()->page_b_windows + n, {left, top, right, bottom, colour, band_top,
                                               band_bottom, -1, -1, slot, -1, style});
}

// The header, three stacked windows on the left, the selector's bar, the components' panel, the
// five slot boxes and the bottom bar.
void FillPageBWindows(F32 header_left) {
  FillPageBWindow(0, header_left, 24.0f, 380.0f, 40.0f, kWindowTeal, false, 23, 0);
  FillPageBWindow(1, 16.0f, 56.0f, 280.0f, 80.0f, kWindowDeepTeal, false, 24, 2);
  FillPageBWindow(2, 16.0f, 80.0f, 280.0f, 252.0f, kWindowDark, true, 25, 2);
  FillPageBWindow(3, 16.0f, 252.0f, 280.0f, 268.0f, kWindowDeepTeal, true, 26, 2);
  FillPageBWindow(4, 40.0f, 276.0f, 316.0f, 292.0f, kWindowTeal, false, 27, 2);
  FillPageBWindow(5, 40.0f, 292.0f, 316.0f, 348.0f, kWindowDeepTeal, false, 28, 3);
  const Ptr<MenuWindowParams> panel = Work()->page_b_windows + 5;
  panel->left_cap_width = 32.0f;
  panel->right_cap_width = 52.0f;
  panel->texture = kPanelTexture;
  for (i32 k = 0; k < kColourSlots; ++k) {
    LoopHead();
    const F32 left = ToFloat(40 + 56 * k);
    FillPageBWindow(6 + k, left, 352.0f, left + 52.0f, 392.0f, kWindowDeepTeal, false, 29 + k, 4);
    (Work()->page_b_windows + (6 + k))->texture = kPanelTexture;
  }
  FillPageBWindow(11, 16.0f, 408.0f, 624.0f, 424.0f, kWindowTeal, false, 34, 0);
}

// The slot names T(6) to T(10).
void FillSelector() {
  const Ptr<MenuSelectorParams> selector = Work()->selector;
  const Ptr<F32> colour = selector->colour.As<F32>();
  colour[0] = 210.0f;
  colour[1] = 210.0f;
  colour[2] = 210.0f;
  selector->x = 48.0f;
  selector->y = 280.0f;
  selector->fade_frames = 5.0f;
  selector->items = kColourSlots;
  selector->slot_request = 41;
  for (i32 k = 0; k < kColourSlots; ++k) {
    LoopHead();
    Work()->selector->texts[k] = ScreenText(6 + k);
  }
  selector->font = 0;
  selector->gate = -1;
  selector->gate_value = -1;
  selector->input_mode = 2;
}

// The part's name, which page B's build replaces, and the three components T(11) to T(13).
void FillPageBLabels() {
  FillLabelBlock(Work()->page_b_labels + 0, {24.0f, 62.0f, 10.0f, 42, ColourPartTitle.As<u8>(), 1});
  for (i32 k = 1; k <= 3; ++k) {
    LoopHead();
    FillLabelBlock(Work()->page_b_labels + k,
                   {46.0f, ToFloat(284 + 16 * k), 10.0f, 42 + k, ScreenText(10 + k), 0});
  }
}

}  // namespace

void SetUpTwoPageScreen::Body(i32 follow_up) {
  const i32 task = FindFreeScreenTask();
  // With all ten task entries taken the game registered the screen in front of the tables; it is
  // not opened then.
  if (!RegisterScreenTasks(task, RunTwoPageScreen.pc, ColourEditScreenExit.pc)) return;
  const Ptr<TwoPageScreenWork> work = Work();
  work->unkAD8 = 0;
  work->task = task;
  work->frames = 0;
  work->state_frame = 0;
  work->state = kStatePageA;
  work->close_delay = 0;
  work->closing = 0;
  work->close_request = 0;
  work->unkADA = 0;
  ColourSettings->colour_slot = 0;
  ColourSettings->part_cursor = 0;
  ColourSettings->component = 0;
  FillPageAWindows(GarageTopWindowLeft[follow_up]);
  Work()->text_record = FindTable3300Record(kTextsKey);
  FillPageALabels();
  FillListBlock(Work()->list, {12.0f, 52.0f, 200.0f, 84.0f, 32.0f, 6, 410});
  FillPageBWindows(GarageTopWindowLeft[follow_up]);
  FillSelector();
  FillPageBLabels();
  FillListBlock(Work()->component_list, {20.0f, 296.0f, 36.0f, 312.0f, 16.0f, 3, 47});
  // The two tables come from separate sources, so filling one after the other is the same as the
  // game's slot-by-slot order.
  FillFromTable3301(ColourSettings->table_values, FindTable3301Record(kValuesKey));
  CopyColourValues(ColourSettings->values, StoredColours());
  for (const i32 port : {0, 1}) {
    PadSetRepeat(port, 0, kMenuUp, 20, 10);
    PadSetRepeat(port, 0, kMenuDown, 20, 10);
  }
  MenuCursorTable[0] = MenuUnk4685CC.Load();
}

}  // namespace lifted

// The colour list screen's set-up: its tasks, the parameter blocks of the windows, labels and list
// that its task creates on later frames, the row's colours as the shown set with a backup, and the
// pads' auto-repeat of Up and Down.
#include "lifted/menu/colour_list/records.h"
#include "lifted/menu/colour_list/routines.h"
#include "lifted/menu/colour_screens/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/frame/screen_queues.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/widgets/param_blocks.h"
#include "lifted/records/menu.h"
#include "lifted/system/pads/routines.h"

namespace lifted {
namespace {

constexpr i32 kTitleKey = 2;  // of the first label's record in table 3300
constexpr u32 kRepeatDelay = 20, kRepeatInterval = 10;
constexpr i32 kTitleSlot = 15, kFirstRowSlot = 16, kBottomSlot = 28, kFirstLabelSlot = 30;
constexpr i32 kListSlot = 410;

Ptr<ColourPresetWork> Block() { return ColourPresetWorkPointer; }

void FillWindows(i32 title) {
  FillWindowBlock(Block()->windows,
                  {0.0f, 24.0f, 464.0f, 40.0f, kWindowTeal, 0.0f, 0.0f, -1, -1, kTitleSlot, -1, 0});
  // The left edge is the table's word as it stands.
  Block()->windows->left = GarageTopWindowLeft[title];
  F32 y = 56.0f;
  i32 highlight = 65;
  for (i32 k = 0; k < kColourPresetRows; ++k) {
    LoopHead();
    const i32 shown = highlight < 0 ? 0 : highlight;
    FillWindowBlock(Block()->windows + (1 + k), {16.0f, y, 196.0f, y + 24.0f, kWindowTeal, 0.0f,
                                                 0.0f, k, shown, kFirstRowSlot + k, 0, 1});
    y = y + 28.0f;
    highlight = shown - 5;
  }
  FillWindowBlock(Block()->windows + 13, {16.0f, 408.0f, 624.0f, 424.0f, kWindowTeal, 0.0f, 0.0f,
                                          -1, -1, kBottomSlot, -1, 0});
}

// Label k shows the text of record r + k of table 3300; only the addresses are taken here.
void FillLabels(i32 r) {
  F32 y = 61.0f;
  for (i32 k = 0; k < kColourPresetRows; ++k) {
    LoopHead();
    const Ptr<MenuLabelParams> label = Block()->labels + k;
    FillLabelBlock(
        label, {24.0f, y, 10.0f, kFirstLabelSlot + k, (MenuTexts3300 + (r + k))->text.As<u8>(), 1});
    y = y + 28.0f;
  }
}

// The first row's box grown by 4 on every side, stepping as the rows do.
void FillList() {
  const Ptr<MenuListParams> list = Block()->list;
  list->left = 12.0f;
  list->top = 52.0f;
  list->right = 200.0f;
  list->bottom = 84.0f;
  list->step = 28.0f;
  list->first_gap = -1.0f;
  list->second_gap = -1.0f;
  list->count = kColourPresetRows;
  list->first_gap_index = -1;
  list->second_gap_index = -1;
  list->slot_request = kListSlot;
  list->group = 0;
  list->layout = 1;
}

// The row's current set into the shown one, word by word; the row is read for each word.
void CopyRowColoursToShown() {
  for (i32 g = 0; g < kColourGroups; ++g) {
    for (i32 c = 0; c < kColourSlots; ++c) {
      for (i32 w = 0; w < kColourComponents; ++w) {
        LoopHead();
        *ColourSettings->values->At(g, c, w) = *StoredColours()->At(g, c, w);
      }
    }
  }
}

}  // namespace

// With all ten task entries taken nothing is set up: the game stored its routines in front of the
// tables and would then have switched on a repeat that no exit switches off.
void OpenColourListScreen::Body(i32 title) {
  const i32 task = FindFreeScreenTask();
  if (!RegisterScreenTasks(task, ColourPresetScreenTask.pc, ColourPresetScreenPostTask.pc)) return;
  const Ptr<ColourPresetWork> block = Block();
  block->unk6F4 = 0;
  block->task = task;
  block->frames = 0;
  block->opening_stopped = 0;
  block->close_delay = 0;
  block->finished = 0;
  FillWindows(title);
  FillLabels(FindTable3300Record(kTitleKey));
  FillList();
  CopyRowColoursToShown();
  StoreOriginalColourBlock();
  PadSetRepeat(0, 0, kMenuUp, kRepeatDelay, kRepeatInterval);
  PadSetRepeat(0, 0, kMenuDown, kRepeatDelay, kRepeatInterval);
  PadSetRepeat(1, 0, kMenuUp, kRepeatDelay, kRepeatInterval);
  PadSetRepeat(1, 0, kMenuDown, kRepeatDelay, kRepeatInterval);
}

}  // namespace lifted

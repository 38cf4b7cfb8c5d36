// The start of screen I's build menu: its task registered, its state and the shared load state
// reset, an empty part slot 1 of each stored build given an item, and the blocks of its seven
// windows, five labels and list filled for the logic to build from frame 5 on.
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/frame/screen_queues.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/machine_models/records.h"
#include "lifted/menu/two_player_builds/players.h"
#include "lifted/menu/two_player_builds/records.h"
#include "lifted/menu/two_player_builds/routines.h"
#include "lifted/menu/widgets/param_blocks.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/pads/routines.h"

namespace lifted {

namespace {

constexpr i32 kSavedStateByte = 2;  // Of MenuScreenStates->unk09.
constexpr i32 kBuildSwitchByte = 3;
constexpr i32 kPartGroup = 1;  // Part slot 1 and its item group.
constexpr i32 kGroupItems = 64;
constexpr i32 kStoredBuilds = 3;
constexpr i32 kNoPart = -1;
constexpr i32 kRowTexts = 22;  // Of table 3300.

Ptr<ScreenIWork> Work() { return ScreenIWorkPointer; }

void ResetState(i32 task) {
  Work()->unk720 = 0;
  Work()->task_index = task;
  Work()->frame_counter = 0;
  Work()->unk724 = 0;
  Work()->fade_counter = 0;
  Work()->leaving = 0;
  Work()->pack_loaded = 0;
  Work()->model_shown = 1;
  Work()->handed_over = 0;
  Work()->saved_state_byte = MenuScreenStates->unk09[kSavedStateByte];
}

void ResetLoads() {
  PreviewLoadState->unk00 = 0;
  PreviewLoadState->load_started = 0;
  HighCategoryBlockIndex = 0;
  LowCategoryBlockIndex = 0;
  MenuLoadProgress = 0;
  LateBlockIndex = 0;
  EarlyBlockIndex = 0;
  PartLoadActive = 0;
  MenuScreenStep = 0;
  PreviewLoadState->unk04 = 0;
  PreviewLoadState->unk08 = 0;
  PreviewLoadState->category = 0;
}

// A build without a part in slot 1 takes the first flagged item of the group; failing that, the
// first of the second table, one unit of which moves to the first. With neither, the slot stays
// empty and no flag changes: the game would have moved a unit of the byte in front of the group.
void FillEmptyPartSlots() {
  for (i32 k = 0; k < kStoredBuilds; ++k) {
    LoopHead();
    if (SharedScreenRecordPointer.Load()->class_file_rows[k][kPartGroup] != kNoPart) continue;
    SharedScreenRecordPointer.Load()->class_file_rows[k][14] = 0;
    SharedScreenRecordPointer.Load()->halfwords[k] = 0;
    const i32 first = FindFlaggedItemA(kPartGroup, 0);
    SharedScreenRecordPointer.Load()->class_file_rows[k][kPartGroup] = first;
    if (first >= 0) continue;
    const i32 second = FindFlaggedItemB(kPartGroup, 0);
    SharedScreenRecordPointer.Load()->class_file_rows[k][kPartGroup] = second;
    if (second < 0) continue;
    const Ptr<u8> taken = ItemFlagTable1.Load() + (kGroupItems * kPartGroup + second);
    *taken = u8(*taken + 1);
    const i32 moved = SharedScreenRecordPointer.Load()->class_file_rows[k][kPartGroup];
    const Ptr<u8> given = ItemFlagTable2.Load() + (kGroupItems * kPartGroup + moved);
    *given = u8(*given - 1);
  }
}

// The title, the five rows 32 apart and the foot, each opening in seven frames.
void FillWindows() {
  FillWindowBlock(Work()->windows,
                  {208.0f, 24.0f, 318.0f, 40.0f, kWindowTeal, -1.0f, -1.0f, -1, -1, 15, -1, 0});
  Work()->windows->opening_frames = 7.0f;
  F32 top = 56.0f;
  for (i32 r = 0; r < kBuildMenuRows; ++r) {
    LoopHead();
    const Ptr<MenuWindowParams> row = Work()->windows + (1 + r);
    FillWindowBlock(row, {16.0f, top, 196.0f, top + 24.0f, kWindowTeal, -1.0f, -1.0f, r, 35 - 5 * r,
                          16 + r, 0, 1});
    row->opening_frames = 7.0f;
    row->extra = 0;
    top = top + 32.0f;
  }
  const Ptr<MenuWindowParams> foot = Work()->windows + (kBuildMenuRows + 1);
  FillWindowBlock(foot,
                  {16.0f, 408.0f, 624.0f, 424.0f, kWindowTeal, -1.0f, -1.0f, -1, -1, 21, -1, 0});
  foot->opening_frames = 7.0f;
}

void FillLabels(i32 first_text) {
  F32 y = 61.0f;
  for (i32 r = 0; r < kBuildMenuRows; ++r) {
    LoopHead();
    const Ptr<MenuLabelParams> label = Work()->labels + (1 + r);
    label->red = 210.0f;
    label->green = 210.0f;
    label->blue = 210.0f;
    label->x = 24.0f;
    label->y = y;
    label->fade_in_frames = 15.0f;
    label->slot_request = 50 + r;
    label->text = Text3300(first_text + r);
    label->font = 1;
    y = y + 32.0f;
  }
}

void FillList() {
  const Ptr<MenuListParams> list = Work()->list;
  list->left = 12.0f;
  list->top = 52.0f;
  list->right = 200.0f;
  list->bottom = 84.0f;
  list->step = 32.0f;
  list->first_gap = -1.0f;
  list->second_gap = -1.0f;
  list->count = kBuildMenuRows;
  list->first_gap_index = -1;
  list->second_gap_index = -1;
  list->slot_request = 410;
  list->group = 0;
  list->layout = 1;
}

}  // namespace

// With all ten screen tasks taken the game would register one word before each table; the build
// menu then does not open, and nothing else is changed.
void F_002390E8::Body(i32 cursor) {
  const i32 task = FindFreeScreenTask();
  if (!RegisterScreenTasks(task, F_002396D0.pc, F_0023A720.pc)) return;
  ResetState(task);
  MenuUnk4685CC = cursor;
  ResetLoads();
  FillEmptyPartSlots();
  FillWindows();
  FillLabels(FindTable3300Record(kRowTexts));
  FillList();
  for (const i32 port : {0, 1}) {
    PadSetRepeat(port, 0, 0x10, 20, 10);
    PadSetRepeat(port, 0, 0x40, 20, 10);
  }
  const i32 chosen = MenuUnk4685CC;
  MenuScreenStates->unk09[kBuildSwitchByte] = 1;
  MenuCursorTable[0] = chosen;
  MenuScreenStates->unk09[kSavedStateByte] = 1;
}

}  // namespace lifted

// Screen I's entry and its post task: the one registers the two-player menu and fills the blocks
// of every widget that the task will build; the other takes the screen down once it has left.
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/frame/screen_queues.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/two_player_builds/players.h"
#include "lifted/menu/two_player_builds/records.h"
#include "lifted/menu/two_player_builds/routines.h"
#include "lifted/menu/widgets/param_blocks.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {

namespace {

constexpr i32 kVisitsByte = 4;  // Of MenuScreenStates->unk09: the visits since the menus began.
constexpr i32 kMostVisits = 2;
constexpr i32 kTextsKey = 26;  // Of table 3300: the options' and panels' texts.

Ptr<MenuScreenIWork> Work() { return MenuScreenIWorkPointer; }

void FillCornerWindow(Ptr<AltWindowParams> block, F32 left, F32 right, F32 v0, F32 u1, F32 v1,
                      i32 slot) {
  FillAltWindowBlock(
      block, {left, 24.0f, right, 40.0f, 96.0f, v0, u1, v1, {5.0f, 125.0f, 150.0f}, slot, 1});
}

// The title, the four options 36 apart, the two panels, the corner windows of the first visit and
// the list over the options.
void FillWindowsAndList() {
  Work()->windows->style = 0;
  FillWindowBlock(Work()->windows,
                  {208.0f, 24.0f, 528.0f, 40.0f, kWindowTeal, 0.0f, 0.0f, -1, -1, 15, -1, 0});
  F32 y = 72.0f;
  F32 follow = 65.0f;
  for (i32 r = 0; r < kScreenIOptions; ++r) {
    LoopHead();
    if (follow < 0.0f) follow = 0.0f;  // Never with these values.
    FillWindowBlock(Work()->windows + (1 + r), {236.0f, y, 404.0f, y + 24.0f, kWindowTeal, 0.0f,
                                                0.0f, r, Trunc(follow), r + 16, 0, 1});
    y = y + 36.0f;
    follow = follow - 5.0f;
  }
  for (i32 side = 0; side < 2; ++side) {
    const F32 left = side == 0 ? F32(16.0f) : F32(328.0f);
    const F32 right = side == 0 ? F32(312.0f) : F32(624.0f);
    const i32 slot = 20 + 3 * side;
    const Ptr<MenuWindowParams> panel = Work()->windows + (5 + 3 * side);
    FillWindowBlock(panel,
                    {left, 344.0f, right, 360.0f, kWindowTeal, 0.0f, 0.0f, -1, -1, slot, -1, 2});
    FillWindowBlock(panel + 1, {left, 360.0f, right, 400.0f, kWindowDeepTeal, 1.0f, -1.0f, -1, -1,
                                slot + 1, -1, 2});
    FillWindowBlock(
        panel + 2, {left, 400.0f, right, 424.0f, kWindowTeal, 1.0f, 0.0f, -1, -1, slot + 2, -1, 2});
  }
  if (Work()->visit_count == 0) {
    FillCornerWindow(Work()->corner_windows, 16.0f, 64.0f, 168.0f, 144.0f, 184.0f, 4);
    FillCornerWindow(Work()->corner_windows + 1, 68.0f, 204.0f, 152.0f, 232.0f, 168.0f, 5);
  }
  const Ptr<MenuListParams> list = Work()->list;
  list->left = 232.0f;
  list->top = 68.0f;
  list->right = 408.0f;
  list->bottom = 100.0f;
  list->step = 36.0f;
  list->first_gap = -1.0f;
  list->second_gap = -1.0f;
  list->count = 8;
  list->first_gap_index = -1;
  list->second_gap_index = -1;
  list->slot_request = 410;
  list->group = 0;
  list->layout = 1;
}

void FillLabel(i32 j, F32 x, F32 y, i32 slot, i32 text, u8 font) {
  const Ptr<MenuLabelParams> label = Work()->labels + j;
  FillLabelBlock(label, {x, y, 10.0f, slot, Text3300(text), i8(font)});
}

void FillTextBox(Ptr<ScreenITextBoxParams> box, i32 slot, F32 x, Ptr<u8> text) {
  box->red = 128.0f;
  box->green = 128.0f;
  box->blue = 128.0f;
  box->slot_request = slot;
  box->fade_in_frames = 10;
  box->left = x;
  box->top = 368.0f;
  box->text = text;
  box->glyph_size = 24;
}

void FillNumber(i32 n, F32 x, F32 y, i32 slot, u16 value) {
  const Ptr<ScreenINumberParams> number = Work()->numbers + n;
  number->red = 210.0f;
  number->green = 210.0f;
  number->blue = 210.0f;
  number->anchor = x;
  number->y = y;
  number->slot_request = slot;
  number->fade_in_frames = 10;
  number->value = value;
  number->font_word = 1;
}

// The options' and panels' captions from record `k` of table 3300 on, each player's profile text,
// and the two sides' results as they stand now.
void FillTexts(i32 k) {
  F32 y = 77.0f;
  for (i32 j = 0; j < kScreenIOptions; ++j) {
    LoopHead();
    FillLabel(j, 244.0f, y, 50 + j, k + j, 1);
    y = y + 36.0f;
  }
  FillLabel(4, 24.0f, 348.0f, 54, k + 4, 0);
  FillLabel(5, 336.0f, 348.0f, 55, k + 5, 0);
  FillLabel(6, 48.0f, 410.0f, 56, k + 6, 0);
  FillLabel(7, 196.0f, 410.0f, 57, k + 7, 0);
  FillLabel(8, 360.0f, 410.0f, 58, k + 6, 0);
  FillLabel(9, 508.0f, 410.0f, 59, k + 7, 0);
  FillTextBox(Work()->text_boxes, 120, 20.0f, PlayerProfiles[0]->unk010);
  FillTextBox(Work()->text_boxes + 1, 121, 332.0f, PlayerProfiles[1]->unk010);
  const F32 line = ScreenINumberLayout[0];
  FillNumber(0, 115.0f, line, 125, SideResultTallies[0]);
  FillNumber(1, ScreenINumberLayout[1], line, 126, SideResultTallies[2]);
  FillNumber(2, ScreenINumberLayout[2], line, 127, SideResultTallies[1]);
  FillNumber(3, ScreenINumberLayout[3], line, 128, SideResultTallies[3]);
}

}  // namespace

// With all ten screen tasks taken the game would register one word before each table; the screen
// then does not open, and nothing outside the tables is written.
i32 MenuScreenIEntry::Body(i32 choice) {
  const i32 task = FindFreeScreenTask();
  if (!RegisterScreenTasks(task, MenuScreenITask.pc, MenuScreenIPostTask.pc)) return 1;
  const Ptr<MenuScreenIWork> work = Work();
  work->task_index = task;
  work->visit_count = MenuScreenStates->unk09[kVisitsByte];
  work->unk834 = 0;
  work->seen_this_session = MenuScreenStates->screen_i_entered;
  work->frame_counter = 0;
  work->close_request = 0;
  work->close_counter = 0;
  PreviewLoadState->unk00 = 0;
  PreviewLoadState->load_started = 0;
  PreviewLoadState->unk04 = 0;
  PreviewLoadState->unk08 = 0;
  PreviewLoadState->category = 0;
  MenuScreenStep = 0;
  ScreenIPreviewPlayer = 0;
  if (Work()->seen_this_session == 0) ScreenIUnk4D99E8 = -1;
  FillWindowsAndList();
  FillTexts(FindTable3300Record(kTextsKey));
  // Up and down on both pads, then right and left.
  constexpr u32 kRepeated[2][2] = {{0x10, 0x40}, {0x20, 0x80}};
  for (const auto& buttons : kRepeated) {
    for (const i32 port : {0, 1}) {
      PadSetRepeat(port, 0, buttons[0], 20, 10);
      PadSetRepeat(port, 0, buttons[1], 20, 10);
    }
  }
  MenuCursorTable[0] = choice;
  if (MenuScreenStates->unk09[kVisitsByte] == 0) PlayBgmTrack();
  const u8 visits = MenuScreenStates->unk09[kVisitsByte];
  if (visits < kMostVisits) MenuScreenStates->unk09[kVisitsByte] = u8(visits + 1);
  MenuScreenStates->screen_i_entered = 1;
  return 1;
}

// Up and down, then right and left, on both pads: what the entry repeats.
void MenuScreenIPostTask::Body(i32) {
  if (Work()->close_request == 0) return;
  for (const i32 port : {0, 1}) {
    for (const u32 button : {0x10u, 0x40u, 0x20u, 0x80u}) PadClearRepeat(port, 0, button);
  }
  RemoveScreenTasks(Work()->task_index);
}

}  // namespace lifted

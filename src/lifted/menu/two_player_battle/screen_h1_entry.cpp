// Screen H1's set-up: the two-player battle screen of seven rows. It registers the screen's tasks,
// lays out the block of every widget that the task creates later, and starts the load of the 15
// stage pictures.
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/frame/screen_queues.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/two_player_battle/records.h"
#include "lifted/menu/two_player_battle/routines.h"
#include "lifted/menu/widgets/param_blocks.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/files/routines.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {

namespace {

constexpr i32 kPicturesFile = 3102;
constexpr i32 kFirstWindowSlot = 15;
constexpr i32 kAdvancingPicture = 2;  // The row-4 option whose visits step through the pictures.
constexpr i32 kSceneStarted = 0;      // Of MenuScreenStates->unk09.
constexpr i32 kRowsKey = 4;           // Of table 3300: the rows', options' and panels' texts.
constexpr i32 kPicturesKey = 25;      // Of table 3300: the pictures' names from its record 6.
constexpr i32 kMenuTexts3300 = 512;

Ptr<ScreenH1Work> H1() { return ScreenH1WorkPointer; }

// Window k of the screen asks for slot 15 + k.
void FillWindow(i32 k, WindowBlock window) {
  window.slot = kFirstWindowSlot + k;
  FillWindowBlock(H1()->windows + k, window);
}

// A row's follow value falls by 5 from row to row, never below 0.
i32 Follow(F32& value) {
  if (value < 0.0f) value = 0.0f;
  const i32 follow = Trunc(value);
  value = value - 5.0f;
  return follow;
}

// The title, the seven rows 36 apart, the panels, the picture's frame and the three options of
// rows 4 and 5.
void FillWindows() {
  FillWindow(0, {168.0f, 24.0f, 528.0f, 40.0f, kWindowTeal, 0.0f, 0.0f, -1, -1, 0, -1, 0});
  F32 top = 52.0f;
  F32 follow = 65.0f;
  for (i32 i = 0; i < kScreenH1Rows; ++i) {
    LoopHead();
    FillWindow(1 + i, {16.0f, top, 196.0f, top + 24.0f, kWindowTeal, 0.0f, 0.0f, i, Follow(follow),
                       0, 0, 1});
    top = top + 36.0f;
  }
  FillWindow(8, {16.0f, 344.0f, 312.0f, 360.0f, kWindowTeal, 0.0f, 0.0f, -1, -1, 0, -1, 2});
  FillWindow(9, {16.0f, 360.0f, 312.0f, 400.0f, kWindowDeepTeal, 1.0f, -1.0f, -1, -1, 0, -1, 2});
  FillWindow(10, {16.0f, 400.0f, 312.0f, 424.0f, kWindowTeal, 1.0f, 0.0f, -1, -1, 0, -1, 2});
  FillWindow(11, {328.0f, 344.0f, 624.0f, 360.0f, kWindowTeal, 0.0f, 0.0f, -1, -1, 0, -1, 2});
  FillWindow(12, {328.0f, 360.0f, 624.0f, 400.0f, kWindowDeepTeal, 1.0f, -1.0f, -1, -1, 0, -1, 2});
  FillWindow(13, {328.0f, 400.0f, 624.0f, 424.0f, kWindowTeal, 1.0f, 0.0f, -1, -1, 0, -1, 2});
  FillWindow(14, {228.0f, 52.0f, 476.0f, 184.0f, kWindowDeepTeal, 1.0f, -1.0f, -1, -1, 0, -1, 2});
  F32 left = 228.0f;
  follow = 65.0f;
  for (i32 k = 0; k < 3; ++k) {
    LoopHead();
    const i32 f = Follow(follow);
    FillWindow(15 + k,
               {left, 196.0f, left + 80.0f, 220.0f, kWindowDeepTeal, 0.0f, 0.0f, k, f, 0, 1, 1});
    FillWindow(18 + k,
               {left, 232.0f, left + 80.0f, 256.0f, kWindowDeepTeal, 0.0f, 0.0f, k, f, 0, 2, 1});
    left = left + 84.0f;
  }
}

// A sprite's block: its colour's three channels follow its corners.
void FillSprite(Ptr<MenuSpriteParams> block, const SpriteBlock& sprite) {
  FillSpriteBlock(block, sprite);
}

// The arrows beside the picture, their cursors, the strip of the first visit, the picture and the
// list over the rows.
void FillArrowsAndList() {
  FillSprite(
      H1()->arrows + 0,
      {204.0f, 164.0f, 220.0f, 180.0f, {255.0f, 134.0f, 45.0f}, 0x44, 32, 144, 48, 160, 1, 80});
  FillSprite(
      H1()->arrows + 1,
      {484.0f, 164.0f, 500.0f, 180.0f, {255.0f, 134.0f, 45.0f}, 0x44, 48, 144, 64, 160, 1, 81});
  FillSprite(
      H1()->cursors + 0,
      {200.0f, 160.0f, 224.0f, 184.0f, {255.0f, 160.0f, 128.0f}, 0x48, 48, 176, 72, 200, 3, 415});
  (H1()->cursors + 0)->cursor_kind = 3;  // Left.
  FillSprite(
      H1()->cursors + 1,
      {480.0f, 160.0f, 504.0f, 184.0f, {255.0f, 160.0f, 128.0f}, 0x48, 72, 176, 96, 200, 3, 416});
  (H1()->cursors + 1)->cursor_kind = 2;  // Right.
  if (H1()->alt_window_off == 0) {
    FillAltWindowBlock(
        H1()->title_strip,
        {16.0f, 24.0f, 164.0f, 40.0f, 96.0f, 168.0f, 244.0f, 184.0f, {5.0f, 125.0f, 150.0f}, 4, 1});
  }
  FillAltWindowBlock(
      H1()->picture,
      {240.0f, 56.0f, 464.0f, 160.0f, 0.0f, 0.0f, 224.0f, 104.0f, {128.0f, 128.0f, 128.0f}, 66, 5});
  const Ptr<MenuListParams> list = H1()->item_list;
  list->left = 12.0f;
  list->top = 48.0f;
  list->right = 200.0f;
  list->bottom = 80.0f;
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

// Record n of table 3300. The look-ups answer record 0 for a missing key, and a record past the
// table's end would be read from whatever follows it: such a text is the table's last.
Ptr<u8> Text3300(i32 n) {
  return MenuTexts3300[n < kMenuTexts3300 ? n : kMenuTexts3300 - 1]->text.As<u8>();
}

void FillLabel(i32 k, F32 x, F32 y, i32 slot, i32 text, i8 font) {
  const Ptr<MenuLabelParams> label = H1()->labels + (k - 1);
  FillLabelBlock(label, {x, y, 10.0f, slot, Text3300(text), font});
}

// The rows' names (the second and third from records 18 and 19 on), the options of rows 4 and 5
// and the panels' captions; then the selector, which starts on the current picture's name.
void FillLabelsAndSelector() {
  constexpr i32 kRowTexts[kScreenH1Rows] = {0, 18, 19, 2, 3, 4, 5};
  i32 r = FindTable3300Record(kRowsKey);
  F32 y = 57.0f;
  for (i32 k = 1; k <= kScreenH1Rows; ++k) {
    LoopHead();
    FillLabel(k, 24.0f, y, 39 + k, r + kRowTexts[k - 1], 1);
    y = y + 36.0f;
  }
  r = FindTable3300Record(kRowsKey);
  const F32 row4_x[3] = {232.0f, 316.0f, 412.0f};
  for (i32 j = 0; j < 3; ++j) {
    LoopHead();
    FillLabel(8 + j, row4_x[j], 201.0f, 47 + j, r + 6 + j, 1);
  }
  r = FindTable3300Record(kRowsKey);
  const F32 row5_x[3] = {246.0f, 330.0f, 400.0f};
  for (i32 j = 0; j < 3; ++j) {
    LoopHead();
    FillLabel(11 + j, row5_x[j], 237.0f, 50 + j, r + 9 + j, 1);
  }
  FillLabel(14, 24.0f, 348.0f, 53, r + 20, 0);
  FillLabel(15, 336.0f, 348.0f, 54, r + 21, 0);
  FillLabel(16, 48.0f, 410.0f, 55, r + 14, 0);
  FillLabel(17, 196.0f, 410.0f, 56, r + 15, 0);
  FillLabel(18, 360.0f, 410.0f, 57, r + 14, 0);
  FillLabel(19, 508.0f, 410.0f, 58, r + 15, 0);

  const Ptr<MenuSelectorParams> selector = H1()->selector;
  const Ptr<F32> colour = selector->colour.As<F32>();
  colour[0] = 210.0f;
  colour[1] = 210.0f;
  colour[2] = 210.0f;
  selector->x = 240.0f;
  selector->y = 165.0f;
  selector->fade_frames = 5.0f;
  selector->items = kScreenH1Pictures;
  selector->slot_request = 59;
  selector->font = 1;
  selector->gate = -1;
  selector->gate_value = 2;
  selector->input_mode = 3;
  const i32 names = FindTable3300Record(kPicturesKey);
  i32 c = H1()->picture_index;
  for (i32 n = 0; n < kScreenH1Pictures; ++n) {
    LoopHead();
    if (c >= kScreenH1Pictures) c = 0;
    H1()->selector->texts[n] = Text3300(names + 6 + c);
    c += 1;
  }
}

void FillTextBox(Ptr<MenuTextBoxParams> box, F32 x, i32 slot, Ptr<u8> text) {
  box->red = 128.0f;
  box->green = 128.0f;
  box->blue = 128.0f;
  box->left = x;
  box->top = 368.0f;
  box->slot_request = slot;
  box->fade_in_frames = 10;
  box->text = text;
}

void FillNumber(i32 n, F32 x, i32 slot, i32 value) {
  const Ptr<ScreenH1NumberParams> number = H1()->numbers + n;
  number->red = 210.0f;
  number->green = 210.0f;
  number->blue = 210.0f;
  number->anchor = x;
  number->y = ScreenH1NumberLayout[0];
  number->slot_request = slot;
  number->fade_in_frames = 10;
  number->value = u32(value);
  number->font = 1;
}

// Each player's text and two tallies: the part, and what the total holds beyond it.
void FillPanels() {
  FillTextBox(H1()->first_text_box, 20.0f, 70, PlayerProfiles[0]->unk010);
  FillTextBox(H1()->second_text_box, 332.0f, 71, PlayerProfiles[1]->unk010);
  for (i32 p = 0; p < 2; ++p) {
    const Ptr<PlayerProfileRecord> profile = PlayerProfiles[p];
    const i32 part = i16(profile->versus_wins.Load());
    const i32 total = i16(profile->versus_matches.Load());
    const F32 part_x = p == 0 ? F32(115.0f) : ScreenH1NumberLayout[2].Load();
    FillNumber(2 * p, part_x, 75 + 2 * p, part);
    FillNumber(2 * p + 1, ScreenH1NumberLayout[1 + 2 * p], 76 + 2 * p, total - part);
  }
}

}  // namespace

// With every task entry taken the screen is not set up, and no load is started.
i32 MenuScreenH1Entry::Body(i32 row) {
  const i32 task = FindFreeScreenTask();
  if (!RegisterScreenTasks(task, ScreenH1Logic.pc, MenuScreenH1PostTask.pc)) return 1;
  const Ptr<ScreenH1Work> work = H1();
  work->on_item4 = 0;
  work->task_index = task;
  work->on_item4_before = 0;
  work->on_item5 = 0;
  work->on_item5_before = 0;
  work->upload_stage = 0;
  work->alt_window_off = MenuScreenStates->unk09[kSceneStarted];
  work->handed_over = 0;
  work->frame_count = 0;
  work->handover_count = 0;
  ScreenHPlayer = 0;
  MenuScreenStep = 0;
  // The picture steps on by one on the first visit since the menus began, while row 4 says the
  // pictures take turns.
  if (i8(MenuLinkUnk468639.Load()) == kAdvancingPicture && MenuUnk46863B == 0) {
    MenuLinkUnk468634 = u16(MenuLinkUnk468634 + 1);
    if (i16(MenuLinkUnk468634.Load()) >= kScreenH1Pictures) MenuLinkUnk468634 = 0;
  }
  H1()->picture_index = i16(MenuLinkUnk468634.Load());
  MenuUnk46863B = 1;
  MenuCursorTable[2] = i8(MenuLinkBattleTime.Load());
  MenuCursorTable[1] = i8(MenuLinkUnk468639.Load());
  FillWindows();
  FillArrowsAndList();
  FillLabelsAndSelector();
  FillPanels();
  for (const i32 port : {0, 1}) {
    for (const u32 button : {0x10u, 0x40u, 0x20u, 0x80u}) PadSetRepeat(port, 0, button, 20, 10);
  }
  if (H1()->alt_window_off == 0) {
    QueueMenuModel();
    CreateBackdropVignette(1);
  }
  MenuCursorTable[0] = row;
  if (MenuScreenStates->unk09[kSceneStarted] == 0) PlayBgmTrack();
  const i32 loading = LoadDiscFile(kPicturesFile, ScreenH1Pack.Load().As<void>(), 0, 0);
  MenuScreenStates->unk09[kSceneStarted] = 1;
  return loading;
}

}  // namespace lifted

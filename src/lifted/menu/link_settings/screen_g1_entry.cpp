// Screen G1's set-up: the versus link's six-row settings screen. It registers the screen's tasks,
// lays out the block of every widget that the task creates later, and starts the load of the 21
// preview pictures.
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/frame/screen_queues.h"
#include "lifted/menu/frame/versus.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/link_settings/link_node.h"
#include "lifted/menu/link_settings/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/widgets/param_blocks.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/files/routines.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {

namespace {

inline constexpr i32 kPicturesFile = 3103;
inline constexpr i32 kFirstWindowSlot = 15;

// Window k of the screen asks for slot 15 + k.
void FillWindow(i32 k, WindowBlock window) {
  window.slot = kFirstWindowSlot + k;
  FillWindowBlock(ScreenG1RecordPointer.Load()->windows + k, window);
}

// The windows of the six rows, 36 apart with a gap before row 2, then the panels, the frame of the
// preview and the three values of rows 3 and 4. A window's group falls by 5 from row to row.
void FillWindows() {
  FillWindow(0, {168.0f, 24.0f, 528.0f, 40.0f, kWindowTeal, 0.0f, 0.0f, -1, -1, 0, -1, 0});
  F32 y = 52.0f;
  F32 group = 65.0f;
  const F32 floor = ScreenG1RecordPointer.Load()->windows->top_row_offset;
  for (i32 i = 0; i < 6; ++i) {
    if (i == 2) y = y + 36.0f;
    if (floor > group) group = 0.0f;  // Never with these values.
    FillWindow(1 + i,
               {16.0f, y, 196.0f, y + 24.0f, kWindowTeal, 0.0f, 0.0f, i, Trunc(group), 0, 0, 1});
    y = y + 36.0f;
    group = group + -5.0f;
  }
  FillWindow(7, {16.0f, 344.0f, 312.0f, 360.0f, kWindowTeal, 0.0f, 0.0f, -1, -1, 0, -1, 2});
  FillWindow(8, {16.0f, 360.0f, 312.0f, 400.0f, kWindowDeepTeal, 1.0f, 0.0f, -1, -1, 0, -1, 2});
  FillWindow(9, {16.0f, 408.0f, 312.0f, 424.0f, kWindowTeal, 0.0f, 0.0f, -1, -1, 0, -1, 0});
  FillWindow(10, {328.0f, 344.0f, 624.0f, 360.0f, kWindowTeal, 0.0f, 0.0f, -1, -1, 0, -1, 2});
  FillWindow(11, {328.0f, 360.0f, 624.0f, 400.0f, kWindowDeepTeal, 1.0f, -1.0f, -1, -1, 0, -1, 2});
  FillWindow(12, {328.0f, 400.0f, 624.0f, 424.0f, kWindowTeal, 1.0f, 0.0f, -1, -1, 0, -1, 2});
  FillWindow(13, {228.0f, 52.0f, 476.0f, 184.0f, kWindowDeepTeal, 1.0f, -1.0f, -1, -1, 0, -1, 2});
  F32 x = 228.0f;
  group = 65.0f;
  for (i32 i = 0; i < 3; ++i) {
    if (0.0f > group) group = 0.0f;  // Never with these values.
    const F32 right = x + 80.0f;
    const i32 g = Trunc(group);
    FillWindow(14 + i, {x, 196.0f, right, 220.0f, kWindowDeepTeal, 0.0f, 0.0f, i, g, 0, 1, 1});
    group = group + -5.0f;
    FillWindow(17 + i, {x, 232.0f, right, 256.0f, kWindowDeepTeal, 0.0f, 0.0f, i, g, 0, 2, 1});
    x = x + 84.0f;
  }
}

// The arrows beside the preview, their cursors, the strip of the first visit, the preview's
// window and the list over the rows.
void FillArrowsAndList() {
  const Ptr<ScreenG1Record> record = ScreenG1RecordPointer;
  FillPictureArrows(record->arrows, record->cursors);
  if (record->visited == 0) {
    FillAltWindowBlock(record->title_strip, {16.0f, 24.0f, 164.0f, 40.0f, 96.0f, 168.0f, 244.0f,
                                             184.0f, kWindowTeal, 4, 1});
  }
  FillAltWindowBlock(
      record->picture_window,
      {240.0f, 56.0f, 464.0f, 160.0f, 0.0f, 0.0f, 224.0f, 104.0f, {128.0f, 128.0f, 128.0f}, 66, 5});
  FillListBlock(record->list, {12.0f, 48.0f, 200.0f, 80.0f, 36.0f, 7, 410, 0, 1, 36.0f, 2});
}

Ptr<u8> Text3300(i32 n) { return (MenuTexts3300 + n)->text.As<u8>(); }

void FillLabel(i32 k, F32 x, F32 y, i32 slot, i32 text, i8 font) {
  FillLabelBlock(ScreenG1RecordPointer.Load()->labels + k,
                 {x, y, 10.0f, slot, Text3300(text), font});
}

// The rows' names, the values of rows 3 and 4, the panels' texts from record `first` of table 3300
// on; the selector of row 2 starts on the current picture's text and runs through all 21.
void FillLabelsAndSelector(i32 first) {
  F32 y = 57.0f;
  for (i32 i = 0; i < 6; ++i) {
    if (i == 2) y = y + 36.0f;
    FillLabel(i, 24.0f, y, 40 + i, first + i, 1);
    y = y + 36.0f;
  }
  const F32 row3_x[3] = {232.0f, 316.0f, 412.0f};
  for (i32 i = 0; i < 3; ++i) FillLabel(6 + i, row3_x[i], 201.0f, 47 + i, first + 6 + i, 1);
  const F32 row4_x[3] = {246.0f, 330.0f, 400.0f};
  for (i32 i = 0; i < 3; ++i) FillLabel(9 + i, row4_x[i], 237.0f, 50 + i, first + 9 + i, 1);
  FillLabel(12, 24.0f, 348.0f, 53, first + 12, 0);
  FillLabel(13, 336.0f, 348.0f, 54, first + 13, 0);
  FillLabel(14, 360.0f, 410.0f, 55, first + 14, 0);
  FillLabel(15, 508.0f, 410.0f, 56, first + 15, 0);

  FillPictureSelector(ScreenG1RecordPointer.Load()->selector, kScreenG1Pictures, 57,
                      FindTable3300Record(25), ScreenG1RecordPointer.Load()->picture_index,
                      Text3300);
}

void FillTextBox(Ptr<MenuTextBoxParams> box, F32 x, i32 slot, Ptr<u8> text) {
  FillTextBoxBlock(box, x, 368.0f, slot, text);
  box->glyph_size = 24;
}

void FillNumber(Ptr<ScreenGNumberParams> number, F32 x, i32 slot, i32 value) {
  FillNumberBlock(number, x, ScreenG1NumberY, slot, u32(value));
  number->font_word = 1;
}

// The left panel names the row of the player's machines in use, the right one this player; the
// numbers are its versus wins and the matches not won.
void FillPanels() {
  const Ptr<SharedScreenRecord> shared = SharedScreenRecordPointer;
  const i32 row = shared->class_file_row;
  FillTextBox(ScreenG1RecordPointer.Load()->first_text, 20.0f, 70, shared->tails[row]);
  const Ptr<PlayerProfileRecord> profile = PlayerProfiles + VersusLocalPlayer;
  FillTextBox(ScreenG1RecordPointer.Load()->second_text, 332.0f, 71, profile->unk010);
  const i32 wins = i16(profile->versus_wins.Load());
  FillNumber(ScreenG1RecordPointer.Load()->numbers + 0, ScreenG1NumberX[0], 75, wins);
  const i32 matches = i16(profile->versus_matches.Load());
  FillNumber(ScreenG1RecordPointer.Load()->numbers + 1, ScreenG1NumberX[1], 76,
             matches - i16(profile->versus_wins.Load()));
}

}  // namespace

// With every task entry taken the screen is not set up, and no load is started.
i32 MenuScreenG1Entry::Body(i32 row) {
  const i32 node = ScreenG1LinkNode();
  VersusLocalPlayer = node;
  VersusNodeNumber = node;
  const i32 task = FindFreeScreenTask();
  if (!RegisterScreenTasks(task, MenuScreenG1Task.pc, MenuScreenG1PostTask.pc)) return 1;
  const Ptr<ScreenG1Record> record = ScreenG1RecordPointer;
  record->on_row3 = 0;
  record->task_index = task;
  record->was_on_row3 = 0;
  record->on_row4 = 0;
  record->was_on_row4 = 0;
  record->upload_stage = 0;
  record->visited = MenuScreenStates->unk09[0];
  record->handed_over = 0;
  record->frame_count = 0;
  record->handover_count = 0;
  AdvanceKeptPicture(kScreenG1Pictures);
  ScreenG1RecordPointer.Load()->picture_index = i16(MenuLinkUnk468634.Load());
  MenuCursorTable[1] = i8(MenuLinkUnk468639.Load());
  MenuCursorTable[2] = i8(MenuLinkBattleTime.Load());
  MenuUnk46863B = 1;
  const i32 texts = FindTable3300Record(4);
  FillWindows();
  FillArrowsAndList();
  FillLabelsAndSelector(texts);
  FillPanels();
  PadSetRepeat(0, 0, 0x10, 20, 10);
  PadSetRepeat(0, 0, 0x40, 20, 10);
  PadSetRepeat(0, 0, 0x20, 20, 10);
  PadSetRepeat(0, 0, 0x80, 20, 10);
  if (ScreenG1RecordPointer.Load()->visited == 0) {
    QueueMenuModel();
    CreateBackdropVignette(1);
  }
  MenuCursorTable[0] = row;
  if (MenuScreenStates->unk09[0] == 0) PlayBgmTrack();
  const i32 loading = LoadDiscFile(kPicturesFile, ScreenG1Pictures.Load().As<void>(), 0, 0);
  MenuScreenStates->unk09[0] = 1;
  return loading;
}

}  // namespace lifted

// Screen K's entry: the versus link shut down, the screen's tasks, its settings taken over from the
// menu's state, and the block of every widget that its frame creates later; the pictures' load,
// the pad's auto-repeat, the model and the music. And the screen's end: its post task, and the
// answer to its leave question.
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/frame/screen_queues.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/link_check/records.h"
#include "lifted/menu/link_pictures/records.h"
#include "lifted/menu/link_pictures/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/modes/records.h"
#include "lifted/menu/widgets/param_blocks.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/network/comm/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/files/routines.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {

namespace {

inline constexpr i32 kPicturesFile = 0xC1F;
inline constexpr i8 kRotatingPictures = 2;  // the index mode whose visits step the picture on
inline constexpr i8 kLinkDevice = 4;        // what the first entry gives the profiles' link byte

// Option words: the cursor's row, the index mode, the three-way choice, the picture.
inline constexpr i32 kIndexMode = 1, kChoice = 2, kPicture = 3;

Ptr<ScreenKWork> Work() { return MenuScreenKWork; }

// Window block k asks for slot 15 + k.
void FillWindow(i32 k, WindowBlock window) {
  window.slot = 15 + k;
  FillWindowBlock(Work()->windows + k, window);
}

// The top window; the seven rows' boxes, 36 apart with 36 more before the third, their highlight
// falling by 5 to no lower than the top window's band word; the panels at the foot and the frame of
// the picture.
void FillWindows0To14() {
  FillWindow(0, {168.0f, 24.0f, 528.0f, 40.0f, kWindowTeal, 0.0f, 0.0f, -1, -1, 0, -1, 0});
  const F32 floor = Work()->windows[0]->top_row_offset;
  F32 y = 52.0f;
  F32 x = 65.0f;
  for (i32 r = 0; r < kScreenKRows; ++r) {
    LoopHead();
    if (r == 2) y = y + 36.0f;
    if (floor > x) x = floor;
    FillWindow(1 + r, {16.0f, y, 196.0f, y + 24.0f, kWindowTeal, 0.0f, 0.0f, r, Trunc(x), 0, 0, 1});
    y = y + 36.0f;
    x = x - 5.0f;
  }
  FillWindow(8, {16.0f, 344.0f, 312.0f, 360.0f, kWindowTeal, 0.0f, 0.0f, -1, -1, 0, -1, 2});
  FillWindow(9, {16.0f, 360.0f, 312.0f, 400.0f, kWindowDeepTeal, 1.0f, 0.0f, -1, -1, 0, -1, 2});
  FillWindow(10, {16.0f, 408.0f, 312.0f, 424.0f, kWindowTeal, 0.0f, 0.0f, -1, -1, 0, -1, 0});
  FillWindow(11, {328.0f, 344.0f, 624.0f, 360.0f, kWindowTeal, 0.0f, 0.0f, -1, -1, 0, -1, 2});
  FillWindow(12, {328.0f, 360.0f, 624.0f, 400.0f, kWindowDeepTeal, 1.0f, -1.0f, -1, -1, 0, -1, 2});
  FillWindow(13, {328.0f, 400.0f, 624.0f, 424.0f, kWindowTeal, 1.0f, 0.0f, -1, -1, 0, -1, 2});
  FillWindow(14, {228.0f, 52.0f, 476.0f, 184.0f, kWindowDeepTeal, 1.0f, -1.0f, -1, -1, 0, -1, 2});
}

// The three boxes of each of rows 3 and 4, which follow the index mode and the three-way choice.
void FillOptionBoxes() {
  F32 x = 228.0f;
  F32 v = 65.0f;
  for (i32 i = 0; i < 3; ++i) {
    LoopHead();
    const i32 highlight = Trunc(0.0f > v ? F32(0.0f) : v);
    FillWindow(15 + i, {x, 196.0f, x + 80.0f, 220.0f, kWindowDeepTeal, 0.0f, 0.0f, i, highlight, 0,
                        kIndexMode, 1});
    FillWindow(18 + i, {x, 232.0f, x + 80.0f, 256.0f, kWindowDeepTeal, 0.0f, 0.0f, i, highlight, 0,
                        kChoice, 1});
    x = x + 84.0f;
    v = v - 5.0f;
  }
}

// The picture's arrows on row 2, mixed over the picture, and the cursors about them, added.
void FillArrowsAndCursors() {
  constexpr BlockColour kArrow{255.0f, 134.0f, 45.0f}, kCursor{255.0f, 160.0f, 128.0f};
  FillSpriteBlock(Work()->arrows + 0,
                  {204.0f, 164.0f, 220.0f, 180.0f, kArrow, 0x44, 0x20, 0x90, 0x30, 0xA0, 1, 0x50});
  FillSpriteBlock(Work()->arrows + 1,
                  {484.0f, 164.0f, 500.0f, 180.0f, kArrow, 0x44, 0x30, 0x90, 0x40, 0xA0, 1, 0x51});
  FillSpriteBlock(Work()->cursors + 0, {200.0f, 160.0f, 224.0f, 184.0f, kCursor, 0x48, 0x30, 0xB0,
                                        0x48, 0xC8, 3, 0x19F});
  (Work()->cursors + 0)->cursor_kind = 3;
  FillSpriteBlock(Work()->cursors + 1, {480.0f, 160.0f, 504.0f, 184.0f, kCursor, 0x48, 0x48, 0xB0,
                                        0x60, 0xC8, 3, 0x1A0});
  (Work()->cursors + 1)->cursor_kind = 2;
}

// The title plate on a first entry, the picture's panel, and the list over the seven rows with
// the rows' gap before the third.
void FillPanelsAndRowsList() {
  if (Work()->entered == 0) {
    FillAltWindowBlock(Work()->title_plate, {16.0f, 24.0f, 164.0f, 40.0f, 96.0f, 168.0f, 244.0f,
                                             184.0f, kWindowTeal, 4, 1});
  }
  FillAltWindowBlock(
      Work()->picture_panel,
      {240.0f, 56.0f, 464.0f, 160.0f, 0.0f, 0.0f, 224.0f, 104.0f, {128.0f, 128.0f, 128.0f}, 66, 5});
  const Ptr<MenuListParams> list = Work()->rows_list;
  list->left = 12.0f;
  list->top = 48.0f;
  list->right = 200.0f;
  list->bottom = 80.0f;
  list->step = 36.0f;
  list->first_gap = 36.0f;
  list->second_gap = -1.0f;
  list->count = kScreenKRows;
  list->first_gap_index = 2;
  list->second_gap_index = -1;
  list->slot_request = 0x19A;
  list->group = 0;
  list->layout = 1;
}

Ptr<u8> Text3300(i32 n) { return (MenuTexts3300 + n)->text.As<u8>(); }

void FillLabel(i32 k, F32 x, F32 y, i32 text, i8 font) {
  const Ptr<MenuLabelParams> label = Work()->labels + k;
  FillLabelBlock(label, {x, y, 10.0f, 0x28 + k, Text3300(text), font});
}

// The rows' names from the first record of key 28; the values of rows 3 and 4 and the panels'
// captions from the seventh of key 4 on.
void FillLabels() {
  const i32 names = FindTable3300Record(28);
  F32 y = 57.0f;
  for (i32 k = 0; k < kScreenKRows; ++k) {
    LoopHead();
    if (k == 2) y = y + 36.0f;
    FillLabel(k, 24.0f, y, names + k, 1);
    y = y + 36.0f;
  }
  const i32 texts = FindTable3300Record(4);
  const F32 row3_x[3] = {232.0f, 316.0f, 412.0f};
  for (i32 i = 0; i < 3; ++i) {
    LoopHead();
    FillLabel(7 + i, row3_x[i], 201.0f, texts + 6 + i, 1);
  }
  const F32 row4_x[3] = {246.0f, 330.0f, 400.0f};
  for (i32 i = 0; i < 3; ++i) {
    LoopHead();
    FillLabel(10 + i, row4_x[i], 237.0f, texts + 9 + i, 1);
  }
  FillLabel(13, 24.0f, 348.0f, texts + 12, 0);
  FillLabel(14, 336.0f, 348.0f, texts + 13, 0);
  FillLabel(15, 360.0f, 410.0f, texts + 14, 0);
  FillLabel(16, 508.0f, 410.0f, texts + 15, 0);
}

// The pictures' names turned so that the current one's comes first. An index of 21 or more starts
// at the first name; so does a negative one, where the game read names in front of the table.
void FillPictureSelector() {
  const Ptr<MenuSelectorParams> selector = Work()->pictures;
  selector->font = 1;
  selector->items = kScreenKPictures;
  selector->x = 240.0f;
  selector->y = 165.0f;
  selector->fade_frames = 5.0f;
  const Ptr<F32> colour = selector->colour.As<F32>();
  colour[2] = 210.0f;
  colour[0] = 210.0f;
  colour[1] = 210.0f;
  selector->input_mode = 3;
  selector->gate = -1;
  selector->gate_value = 2;
  selector->slot_request = 0x39;
  const i32 names = FindTable3300Record(25);
  i32 j = MenuCursorTable[kPicture];
  for (i32 k = 0; k < kScreenKPictures; ++k) {
    LoopHead();
    if (u32(j) >= u32(kScreenKPictures)) j = 0;
    selector->texts[k] = Text3300(names + j);
    j = j + 1;
  }
}

void FillTextBox(Ptr<MenuTextBoxParams> box, F32 x, i32 slot, Ptr<u8> text) {
  box->left = x;
  box->top = 368.0f;
  box->red = 128.0f;
  box->green = 128.0f;
  box->blue = 128.0f;
  box->fade_in_frames = 10;
  box->glyph_size = 24;
  box->text = text;
  box->slot_request = slot;
}

void FillNumber(Ptr<ScreenGNumberParams> number, F32 x, i32 slot, i32 value) {
  number->slot_request = slot;
  number->anchor = x;
  number->y = ScreenKNumberY;
  number->fade_in_frames = 10;
  number->red = 210.0f;
  number->green = 210.0f;
  number->blue = 210.0f;
  number->value = u32(value);
  number->font_word = 1;
}

// The left panel names the class file row of the player's machines, the right one the second
// profile; the numbers are that profile's versus wins and the matches it did not win.
void FillPanels() {
  const Ptr<SharedScreenRecord> shared = SharedScreenRecordPointer;
  FillTextBox(Work()->game_text, 20.0f, 0x46, shared->tails[i8(shared->class_file_row.Load())]);
  FillTextBox(Work()->profile_text, 332.0f, 0x47, (PlayerProfiles + 2)->unk010);
  const Ptr<PlayerProfileRecord> profile = PlayerProfiles + 2;
  FillNumber(Work()->numbers + 0, ScreenKNumberX[0], 0x4B, i16(profile->versus_wins.Load()));
  FillNumber(Work()->numbers + 1, ScreenKNumberX[1], 0x4C,
             i16(profile->versus_matches.Load()) - i16(profile->versus_wins.Load()));
}

// The first entry after the menu data were reset starts the second profile as a copy of the
// first, 32 bytes a pass.
void CopyFirstProfile() {
  const Ptr<u64> from = (PlayerProfiles + 0).As<u64>(), to = (PlayerProfiles + 2).As<u64>();
  for (i32 pass = 0; pass < 25; ++pass) {
    LoopHead();
    for (i32 i = 4 * pass; i < 4 * pass + 4; ++i) to[i] = from[i];
  }
}

}  // namespace

// With every task entry taken the screen is not registered and nothing of it is set up, where the
// game stored its two tasks in front of both tables.
void MenuScreenKEntry::Body(i32 row) {
  CommFlushPending();
  CommClockStop();
  CommClose(0);
  const i32 task = FindFreeScreenTask();
  if (MenuScreenStates->screen_k_entries == 0) CopyFirstProfile();
  if (!RegisterScreenTasks(task, MenuScreenKFrame.pc, MenuScreenKFinish.pc)) return;
  const Ptr<ScreenKWork> work = Work();
  work->row3->now = 0;
  work->task = task;
  work->row3->before = 0;
  work->row4->now = 0;
  work->row4->before = 0;
  work->entries = MenuScreenStates->screen_k_entries;
  work->load_state = 0;
  work->entered = MenuScreenStates->screen_k_entered;
  work->finished = 0;
  work->frames = 0;
  work->leave_frames = 0;
  if (Work()->entries == 0) {
    (PlayerProfiles + 0)->link_choice = kLinkDevice;
    (PlayerProfiles + 2)->link_choice = kLinkDevice;
  }
  // In the rotating mode each visit of the menus shows the next picture.
  if (i8(MenuLinkUnk468639.Load()) == kRotatingPictures && i8(MenuUnk46863B.Load()) == 0) {
    MenuLinkUnk468634 = u16(MenuLinkUnk468634 + 1);
    if (i16(MenuLinkUnk468634.Load()) >= kScreenKPictures) MenuLinkUnk468634 = 0;
  }
  MenuCursorTable[kPicture] = i16(MenuLinkUnk468634.Load());
  MenuUnk46863B = 1;
  MenuCursorTable[kChoice] = i8(MenuLinkBattleTime.Load());
  MenuCursorTable[kIndexMode] = i8(MenuLinkUnk468639.Load());
  MenuLinkCheckPending = 0;
  FillWindows0To14();
  FillOptionBoxes();
  FillArrowsAndCursors();
  FillPanelsAndRowsList();
  FillLabels();
  FillPictureSelector();
  FillPanels();
  PadSetRepeat(0, 0, 0x10, 20, 10);
  PadSetRepeat(0, 0, 0x40, 20, 10);
  PadSetRepeat(0, 0, 0x20, 20, 10);
  PadSetRepeat(0, 0, 0x80, 20, 10);
  if (Work()->entered == 0) {
    QueueMenuModel();
    CreateBackdropVignette(1);
  }
  MenuCursorTable[0] = row;
  LoadDiscFile(kPicturesFile, ScreenKLPictures.Load().As<void>(), 0, 0);
  if (MenuScreenStates->screen_k_entered == 0) PlayBgmTrack();
  const u8 entries = MenuScreenStates->screen_k_entries;
  if (entries <= 1) MenuScreenStates->screen_k_entries = u8(entries + 1);
  MenuScreenStates->screen_k_entered = 1;
}

// Once the leave has run its frames: the pad's auto-repeat off, unless row 5 was chosen, whose
// frame turned it off already, and both of the screen's tasks gone. An index outside the tables
// removes nothing.
void MenuScreenKFinish::Body(i32) {
  if (i8(Work()->finished.Load()) == 0) return;
  if (MenuScreenStates->unk14 != 5) {
    PadClearRepeat(0, 0, 0x10);
    PadClearRepeat(0, 0, 0x40);
    PadClearRepeat(0, 0, 0x20);
    PadClearRepeat(0, 0, 0x80);
  }
  const i32 task = Work()->task;
  if (task >= 0 && task < kScreenTasks) RemoveScreenTasks(task);
}

// The first answer of the leave question ends the menus with result 3 and closes every window of
// the screen.
void MenuScreenKLeaveDialogDone::Body() {
  if (i8(DialogChoiceResult.Load()) != 0) return;
  MenuLeaveRequest = 5;
  MenuResult = 3;
  MenuInputPhase = kMenuInputOff;
  MenuFrameReport = 1;
  MenuUnk4685C4 = 0;
  MenuInputLock = 1;
  RequestWindowsClose(4, 4, 1);
  RequestWindowsClose(15, 35, 1);
  RequestWindowsClose(66, 66, 1);
}

}  // namespace lifted

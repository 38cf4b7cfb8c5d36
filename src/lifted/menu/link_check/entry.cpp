// Screen L's entry: the link check with the other console between two waits of 120 frames, then
// the screen's tasks and the block of every widget that its task creates later, the pad's
// auto-repeat, the model, the chosen picture and the music. And the layouts of work area slot 15
// for screens K and L.
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/frame/screen_queues.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/link_check/records.h"
#include "lifted/menu/link_check/routines.h"
#include "lifted/menu/link_pictures/records.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/menu/modes/routines.h"
#include "lifted/menu/widgets/param_blocks.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/files/routines.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {

namespace {

inline constexpr i32 kWaitFrames = 120;
inline constexpr i32 kPicturesFile = 3103;
inline constexpr i32 kPictures = 21;
inline constexpr i32 kPictureTexture = 0x3840;
inline constexpr i32 kPicturePalette = 0x3D20;

// Option words: the cursor's row, then the values of rows 6, 7, 5 and 8.
inline constexpr i32 kRow6Choice = 1, kRow7Choice = 2, kPicture = 3, kRow8Choice = 4;

// Window block n of the screen.
void FillLWindow(i32 n, const WindowBlock& window) {
  FillWindowBlock(ScreenLWorkPointer.Load()->windows + n, window);
}

// A window's highlight value falls by 5 from one to the next, and is 0 below the bound.
i32 Highlight(F32 bound, F32 value) { return Trunc(bound > value ? F32(0.0f) : value); }

// The top window; the nine rows' boxes, 36 apart with 12 more before the fifth; the bottom and
// middle windows; the boxes of the three choices of rows 6 and 7.
void FillWindows0To17() {
  FillLWindow(0, {168.0f, 24.0f, 528.0f, 40.0f, kWindowTeal, 0.0f, 0.0f, -1, -1, 15, -1, 0});
  F32 y = 52.0f;
  F32 v = 65.0f;
  for (i32 k = 0; k < kScreenLRows; ++k) {
    LoopHead();
    if (k == 4) y = y + 12.0f;
    FillLWindow(1 + k, {16.0f, y, 196.0f, y + 24.0f, kWindowTeal, 0.0f, 0.0f, k, Highlight(0.0f, v),
                        16 + k, 0, 1});
    y = y + 36.0f;
    v = v - 5.0f;
  }
  FillLWindow(10, {16.0f, 392.0f, 624.0f, 424.0f, kWindowTeal, 0.0f, 0.0f, -1, -1, 25, -1, 2});
  FillLWindow(11,
              {228.0f, 136.0f, 476.0f, 268.0f, kWindowDeepTeal, 1.0f, -1.0f, -1, -1, 26, -1, 2});
  v = 65.0f;
  for (i32 k = 0; k < 3; ++k) {
    LoopHead();
    const F32 left = 228.0f + 84.0f * ToFloat(k);
    const i32 highlight = Highlight(0.0f, v);
    FillLWindow(12 + k, {left, 280.0f, left + 80.0f, 304.0f, kWindowDeepTeal, 0.0f, 0.0f, k,
                         highlight, 27 + k, kRow6Choice, 1});
    FillLWindow(15 + k, {left, 316.0f, left + 80.0f, 340.0f, kWindowDeepTeal, 0.0f, 0.0f, k,
                         highlight, 30 + k, kRow7Choice, 1});
    v = v - 5.0f;
  }
}

// The two choices of row 8. Their highlight's bound is the band word of window 17, which the
// first windows left at 0.
void FillWindows18And19() {
  const F32 bound = ScreenLWorkPointer.Load()->windows[17]->top_row_offset;
  F32 x = 228.0f;
  F32 v = 65.0f;
  for (i32 k = 0; k < 2; ++k) {
    LoopHead();
    FillLWindow(18 + k, {x, 352.0f, x + 80.0f, 376.0f, kWindowDeepTeal, 0.0f, 0.0f, k,
                         Highlight(bound, v), 33 + k, kRow8Choice, 1});
    x = x + 84.0f;
    v = v - 5.0f;
  }
}

// The picture's arrows, mixed over the picture, and the cursors about them, added.
void FillArrowsAndCursors() {
  const Ptr<ScreenLWork> work = ScreenLWorkPointer;
  constexpr BlockColour kArrow{255.0f, 134.0f, 45.0f}, kCursor{255.0f, 160.0f, 128.0f};
  FillSpriteBlock(work->arrows + 0,
                  {204.0f, 248.0f, 220.0f, 264.0f, kArrow, 0x44, 32, 144, 48, 160, 1, 80});
  FillSpriteBlock(work->arrows + 1,
                  {484.0f, 248.0f, 500.0f, 264.0f, kArrow, 0x44, 48, 144, 64, 160, 1, 81});
  FillSpriteBlock(work->cursors + 0,
                  {200.0f, 244.0f, 224.0f, 268.0f, kCursor, 0x48, 48, 176, 72, 200, 3, 415});
  (work->cursors + 0)->cursor_kind = 3;
  FillSpriteBlock(work->cursors + 1,
                  {480.0f, 244.0f, 504.0f, 268.0f, kCursor, 0x48, 72, 176, 96, 200, 3, 416});
  (work->cursors + 1)->cursor_kind = 2;
}

// The title strip, the picture's frame, and the list over the nine rows, with the rows' gap before
// the fifth.
void FillAltWindowsAndRowsList() {
  const Ptr<ScreenLWork> work = ScreenLWorkPointer;
  FillAltWindowBlock(work->title_strip, {16.0f, 24.0f, 164.0f, 40.0f, 96.0f, 168.0f, 244.0f, 184.0f,
                                         kWindowTeal, 4, 1});
  FillAltWindowBlock(work->panel, {240.0f,
                                   140.0f,
                                   464.0f,
                                   244.0f,
                                   0.0f,
                                   0.0f,
                                   224.0f,
                                   104.0f,
                                   {128.0f, 128.0f, 128.0f},
                                   66,
                                   5});
  const Ptr<MenuListParams> list = work->rows_list;
  list->left = 12.0f;
  list->top = 48.0f;
  list->right = 200.0f;
  list->bottom = 80.0f;
  list->step = 36.0f;
  list->first_gap = 12.0f;
  list->second_gap = -1.0f;
  list->count = kScreenLRows;
  list->first_gap_index = 4;
  list->second_gap_index = -1;
  list->slot_request = 410;
  list->group = 0;
  list->layout = 1;
}

Ptr<u8> Text3300(i32 n) { return (MenuTexts3300 + n)->text.As<u8>(); }
Ptr<u8> Text3302(i32 n) { return (MenuTexts3302 + n)->text.As<u8>(); }

void FillLabel(i32 row, F32 x, F32 y, i32 slot, i32 text) {
  const Ptr<MenuLabelParams> label = ScreenLWorkPointer.Load()->labels + row;
  FillLabelBlock(label, {x, y, 10.0f, slot, Text3300(text), 1});
}

// The rows' names, from record 9 of key 28 on; the choices of rows 6 and 7 from record 6 of key 4
// on, and of row 8 from record 18 of key 28.
void FillLabels() {
  i32 names = FindTable3300Record(28);
  F32 y = 57.0f;
  for (i32 i = 0; i < kScreenLRows; ++i) {
    LoopHead();
    if (i == 4) y = y + 12.0f;
    FillLabel(i, 24.0f, y, 40 + i, names + 9 + i);
    y = y + 36.0f;
  }
  const i32 choices = FindTable3300Record(4);
  const F32 row6_x[3] = {232.0f, 316.0f, 412.0f};
  const F32 row6_y = ScreenLChoiceLabelY[0];
  for (i32 j = 0; j < 3; ++j) {
    LoopHead();
    FillLabel(9 + j, row6_x[j], row6_y, 49 + j, choices + 6 + j);
  }
  const F32 row7_x[3] = {246.0f, 330.0f, 400.0f};
  const F32 row7_y = ScreenLChoiceLabelY[1];
  for (i32 j = 0; j < 3; ++j) {
    LoopHead();
    FillLabel(12 + j, row7_x[j], row7_y, 52 + j, choices + 9 + j);
  }
  names = FindTable3300Record(28);
  const F32 row8_x[2] = {246.0f, 338.0f};
  const F32 row8_y = ScreenLChoiceLabelY[2];
  for (i32 j = 0; j < 2; ++j) {
    LoopHead();
    FillLabel(15 + j, row8_x[j], row8_y, 55 + j, names + 18 + j);
  }
}

// The 21 pictures' names, turned so that the current picture's comes first. A picture index of 21
// or more starts the list at the first name; so does a negative one, where the game read names in
// front of the table.
void FillPictureSelector() {
  const Ptr<MenuSelectorParams> selector = ScreenLWorkPointer.Load()->pictures;
  selector->font = 1;
  selector->items = kPictures;
  selector->x = 240.0f;
  selector->y = 249.0f;
  const Ptr<F32> colour = selector->colour.As<F32>();
  colour[0] = 210.0f;
  colour[1] = 210.0f;
  colour[2] = 210.0f;
  selector->fade_frames = 5.0f;
  selector->input_mode = 3;
  selector->gate = -1;
  selector->gate_value = 2;
  selector->slot_request = 57;
  const i32 names = FindTable3300Record(25);
  i32 s = MenuCursorTable[kPicture];
  for (i32 m = 0; m < kPictures; ++m) {
    LoopHead();
    if (u32(s) >= u32(kPictures)) s = 0;
    ScreenLWorkPointer.Load()->pictures->texts[m] = Text3300(names + s);
    s = s + 1;
  }
}

// One text of table 3302 for each row, under the cursor's row.
void FillRowTexts() {
  const Ptr<ValueTextParams> texts = ScreenLWorkPointer.Load()->row_texts;
  texts->slot_request = 58;
  texts->texts = kScreenLRows;
  texts->value = 0;
  texts->left = 32.0f;
  texts->top = 396.0f;
  texts->cell_width = 12.0f;
  texts->cell_height = 24.0f;
  texts->red = 128.0f;
  texts->green = 128.0f;
  texts->blue = 128.0f;
  const i32 first = FindTable3302Record(12);
  for (i32 m = 0; m < kScreenLRows; ++m) {
    LoopHead();
    ScreenLWorkPointer.Load()->row_texts->text_list[m] = Text3302(first + 3 + m);
  }
}

void EmptyMessages() {
  const Ptr<ScreenLWork> work = ScreenLWorkPointer;
  work->shown->argument = kNoMessage;
  work->outgoing->code = kNoMessage;
  work->outgoing->argument = kNoMessage;
  work->pending->code = kNoMessage;
  work->pending->argument = kNoMessage;
  work->shown->code = kNoMessage;
}

}  // namespace

// A failed link check ends the menu with nothing of the screen set up. So does a full task table,
// where the game stored the two tasks in front of both tables.
i32 MenuScreenLEntry::Body() {
  CreateBackdropVignette(1);
  for (i32 i = 0; i < kWaitFrames; ++i) {
    LoopHead();
    MenuFrame();
  }
  const i32 check = RunCommSessionCheck(0, 1);
  for (i32 i = 0; i < kWaitFrames; ++i) {
    LoopHead();
    MenuFrame();
  }
  CloseMessageWindow();
  if (check != 0) {
    MenuInputLock = 1;
    return 1;
  }
  MenuInputPhase = kMenuInputOff;
  const i32 task = FindFreeScreenTask();
  if (!RegisterScreenTasks(task, MenuScreenLUpdate.pc, MenuScreenLExit.pc)) {
    MenuInputLock = 1;
    return 1;
  }
  const Ptr<ScreenLWork> work = ScreenLWorkPointer;
  work->task = task;
  work->link_status = 0;
  work->close_link = 0;
  work->phase = 0;
  work->built = 0;
  work->ending = 0;
  for (i32 k = 0; k < kScreenLChoiceLists; ++k) {
    work->list_requests[k]->now = 0;
    work->list_requests[k]->before = 0;
  }
  work->left = 0;
  work->frames = 0;
  work->leave_frames = 0;
  work->unkFBC = 0;
  work->idle_frames = 0;
  MenuCursorTable[kRow6Choice] = i8(MenuLinkUnk468639.Load());
  MenuCursorTable[kRow7Choice] = i8(MenuLinkBattleTime.Load());
  MenuCursorTable[kPicture] = i16(MenuLinkUnk468634.Load());
  MenuCursorTable[kRow8Choice] = 0;
  FillWindows0To17();
  FillWindows18And19();
  FillArrowsAndCursors();
  FillAltWindowsAndRowsList();
  FillLabels();
  FillPictureSelector();
  FillRowTexts();
  PadSetRepeat(0, 0, 0x10, 20, 10);
  PadSetRepeat(0, 0, 0x40, 20, 10);
  PadSetRepeat(0, 0, 0x20, 20, 10);
  PadSetRepeat(0, 0, 0x80, 20, 10);
  QueueMenuModel();
  LoadDiscFile(kPicturesFile, ScreenKLPictures.Load().As<void>(), 0, 1);
  ScreenLWorkPointer.Load()->picture_image =
      PackEntryAddress(ScreenKLPictures, MenuCursorTable[kPicture]);
  UploadMenuTextureB(ScreenLWorkPointer.Load()->picture_image, 0, 1, kPictureTexture,
                     kPicturePalette);
  PlayBgmTrack();
  EmptyMessages();
  return -1;
}

// Screen K's three records, the selector's work, the shared buffer, and the text widget's work.
void LayoutWorkAreaSlot15::Body() {
  u32 p = RoundUpMultiple(MenuWorkAreaTable[15].Load().address, 16);
  MenuScreenKWork = Ptr<ScreenKWork>(p);
  p = RoundUpMultiple(p + 4048, 16);
  MenuScreenK2Work = Ptr<ScreenK2Work>(p);
  p = RoundUpMultiple(p + 848, 16);
  ScreenKConfirmWork = Ptr<ScreenKConfirmRecord>(p);
  p = RoundUpMultiple(p + 1216, 16);
  const i32 selector = InitSelectorWork(Ptr<void>(p));
  p = RoundUpMultiple(p + u32(selector), 16);
  ScreenKLPictures = Ptr<DataPack>(p);
  p = RoundUpMultiple(p + 0xB4000, 16);
  InitValueTextWork(Ptr<void>(p));
}

// Screen L's record on a 128-byte boundary, then as for screen K.
void LayoutWorkAreaSlot15B::Body() {
  u32 p = RoundUpMultiple(MenuWorkAreaTable[15].Load().address, 128);
  ScreenLWorkPointer = Ptr<ScreenLWork>(p);
  p = RoundUpMultiple(p + 4096, 16);
  const i32 selector = InitSelectorWork(Ptr<void>(p));
  p = RoundUpMultiple(p + u32(selector), 16);
  ScreenKLPictures = Ptr<DataPack>(p);
  p = RoundUpMultiple(p + 0xB4000, 16);
  InitValueTextWork(Ptr<void>(p));
}

}  // namespace lifted

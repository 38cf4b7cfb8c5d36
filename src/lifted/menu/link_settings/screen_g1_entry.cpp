// Screen G1's set-up: the versus link's six-row settings screen. It registers the screen's tasks,
// lays out the block of every widget that the task creates later, and starts the load of the 21
// preview pictures.
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/frame/screen_queues.h"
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
inline constexpr i32 kRandomPictures =
    2;  // The row-3 value whose visits step through the pictures.

struct G1Window {
  F32 left, top, right, bottom;
  bool second_colour;  // (2, 99, 119) rather than (5, 125, 150)
  F32 band_top, band_bottom;
  i32 item, group, cursor_entry;
  i8 style;
};

void FillWindow(i32 k, const G1Window& window) {
  const Ptr<MenuWindowParams> block = ScreenG1RecordPointer.Load()->windows + k;
  FillWindowBlock(block, {window.left, window.top, window.right, window.bottom,
                          BlockColour{window.second_colour ? F32(2.0f) : F32(5.0f),
                                      window.second_colour ? F32(99.0f) : F32(125.0f),
                                      window.second_colour ? F32(119.0f) : F32(150.0f)},
                          window.band_top, window.band_bottom, window.item, window.group,
                          kFirstWindowSlot + k, window.cursor_entry, window.style});
}

// The windows of the six rows, 36 apart with a gap before row 2, then the panels, the frame of the
// preview and the three values of rows 3 and 4. A window's group falls by 5 from row to row.
void FillWindows() {
  FillWindow(0, {168.0f, 24.0f, 528.0f, 40.0f, false, 0.0f, 0.0f, -1, -1, -1, 0});
  F32 y = 52.0f;
  F32 group = 65.0f;
  const F32 floor = ScreenG1RecordPointer.Load()->windows->top_row_offset;
  for (i32 i = 0; i < 6; ++i) {
    if (i == 2) y = y + 36.0f;
    if (floor > group) group = 0.0f;  // Never with these values.
    FillWindow(1 + i, {16.0f, y, 196.0f, y + 24.0f, false, 0.0f, 0.0f, i, Trunc(group), 0, 1});
    y = y + 36.0f;
    group = group + -5.0f;
  }
  FillWindow(7, {16.0f, 344.0f, 312.0f, 360.0f, false, 0.0f, 0.0f, -1, -1, -1, 2});
  FillWindow(8, {16.0f, 360.0f, 312.0f, 400.0f, true, 1.0f, 0.0f, -1, -1, -1, 2});
  FillWindow(9, {16.0f, 408.0f, 312.0f, 424.0f, false, 0.0f, 0.0f, -1, -1, -1, 0});
  FillWindow(10, {328.0f, 344.0f, 624.0f, 360.0f, false, 0.0f, 0.0f, -1, -1, -1, 2});
  FillWindow(11, {328.0f, 360.0f, 624.0f, 400.0f, true, 1.0f, -1.0f, -1, -1, -1, 2});
  FillWindow(12, {328.0f, 400.0f, 624.0f, 424.0f, false, 1.0f, 0.0f, -1, -1, -1, 2});
  FillWindow(13, {228.0f, 52.0f, 476.0f, 184.0f, true, 1.0f, -1.0f, -1, -1, -1, 2});
  F32 x = 228.0f;
  group = 65.0f;
  for (i32 i = 0; i < 3; ++i) {
    if (0.0f > group) group = 0.0f;  // Never with these values.
    const F32 right = x + 80.0f;
    const i32 g = Trunc(group);
    FillWindow(14 + i, {x, 196.0f, right, 220.0f, true, 0.0f, 0.0f, i, g, 1, 1});
    group = group + -5.0f;
    FillWindow(17 + i, {x, 232.0f, right, 256.0f, true, 0.0f, 0.0f, i, g, 2, 1});
    x = x + 84.0f;
  }
}

// A sprite's block: its colour's three channels follow its corners.
void FillSprite(Ptr<MenuSpriteParams> block, const SpriteBlock& sprite) {
  FillSpriteBlock(block, sprite);
}

void FillAltWindow(Ptr<AltWindowParams> block, F32 left, F32 top, F32 right, F32 bottom, F32 u0,
                   F32 v0, F32 u1, F32 v1, const F32 (&colour)[3], i32 slot, i32 texture) {
  block->left = left;
  block->top = top;
  block->right = right;
  block->bottom = bottom;
  block->left_cap_width = 16.0f;
  block->right_cap_width = 16.0f;
  block->u0 = u0;
  block->v0 = v0;
  block->u1 = u1;
  block->v1 = v1;
  block->opening_frames = 5.0f;
  block->opening_factor = 50.0f;
  block->colour[0] = colour[0];
  block->colour[1] = colour[1];
  block->colour[2] = colour[2];
  block->alpha = 128.0f;
  block->unk40 = F32::FromBits(0);
  block->unk44 = F32::FromBits(0);
  block->slot_request = slot;
  block->texture = texture;
}

// The arrows beside the preview, their cursors, the strip of the first visit, the preview's
// window and the list over the rows.
void FillArrowsAndList() {
  const Ptr<ScreenG1Record> record = ScreenG1RecordPointer;
  FillSprite(
      record->arrows + 0,
      {204.0f, 164.0f, 220.0f, 180.0f, {255.0f, 134.0f, 45.0f}, 0x44, 32, 144, 48, 160, 1, 80});
  FillSprite(
      record->arrows + 1,
      {484.0f, 164.0f, 500.0f, 180.0f, {255.0f, 134.0f, 45.0f}, 0x44, 48, 144, 64, 160, 1, 81});
  FillSprite(
      record->cursors + 0,
      {200.0f, 160.0f, 224.0f, 184.0f, {255.0f, 160.0f, 128.0f}, 0x48, 48, 176, 72, 200, 3, 415});
  (record->cursors + 0)->cursor_kind = 3;
  FillSprite(
      record->cursors + 1,
      {480.0f, 160.0f, 504.0f, 184.0f, {255.0f, 160.0f, 128.0f}, 0x48, 72, 176, 96, 200, 3, 416});
  (record->cursors + 1)->cursor_kind = 2;
  if (record->visited == 0) {
    FillAltWindow(record->title_strip, 16.0f, 24.0f, 164.0f, 40.0f, 96.0f, 168.0f, 244.0f, 184.0f,
                  {5.0f, 125.0f, 150.0f}, 4, 1);
  }
  FillAltWindow(record->preview, 240.0f, 56.0f, 464.0f, 160.0f, 0.0f, 0.0f, 224.0f, 104.0f,
                {128.0f, 128.0f, 128.0f}, 66, 5);
  const Ptr<MenuListParams> list = record->list;
  list->left = 12.0f;
  list->top = 48.0f;
  list->right = 200.0f;
  list->bottom = 80.0f;
  list->step = 36.0f;
  list->first_gap = 36.0f;
  list->second_gap = -1.0f;
  list->count = 7;
  list->first_gap_index = 2;
  list->second_gap_index = -1;
  list->slot_request = 410;
  list->group = 0;
  list->layout = 1;
}

Ptr<u8> Text3300(i32 n) { return (MenuTexts3300 + n)->text.As<u8>(); }

void FillLabel(i32 k, F32 x, F32 y, i32 slot, i32 text, i8 font) {
  const Ptr<ScreenGLabelParams> label = ScreenG1RecordPointer.Load()->labels + k;
  label->red = 210.0f;
  label->green = 210.0f;
  label->blue = 210.0f;
  label->x = x;
  label->y = y;
  label->fade_in_frames = 10.0f;
  label->slot_request = slot;
  label->text = Text3300(text);
  label->font = font;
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

  const Ptr<MenuSelectorParams> selector = ScreenG1RecordPointer.Load()->selector;
  const Ptr<F32> colour = selector->colour.As<F32>();
  colour[0] = 210.0f;
  colour[1] = 210.0f;
  colour[2] = 210.0f;
  selector->x = 240.0f;
  selector->y = 165.0f;
  selector->fade_frames = 5.0f;
  selector->items = kScreenG1Pictures;
  selector->slot_request = 57;
  selector->font = 1;
  selector->gate = -1;
  selector->gate_value = 2;
  selector->input_mode = 3;
  const i32 pictures = FindTable3300Record(25);
  i32 k = ScreenG1RecordPointer.Load()->picture;
  for (i32 i = 0; i < kScreenG1Pictures; ++i) {
    if (k >= kScreenG1Pictures) k = 0;
    ScreenG1RecordPointer.Load()->selector->texts[i] = Text3300(pictures + k);
    k += 1;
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
  box->glyph_size = 24;
  box->text = text;
}

void FillNumber(Ptr<ScreenGNumberParams> number, F32 x, i32 slot, i32 value) {
  number->red = 210.0f;
  number->green = 210.0f;
  number->blue = 210.0f;
  number->anchor = x;
  number->y = ScreenG1NumberY;
  number->slot_request = slot;
  number->fade_in_frames = 10;
  number->font_word = 1;
  number->value = u32(value);
}

// The left panel names the row of the player's machines in use, the right one this player; the
// numbers are its versus wins and the matches not won.
void FillPanels() {
  const Ptr<SharedScreenRecord> shared = SharedScreenRecordPointer;
  const i32 row = shared->class_file_row;
  FillTextBox(ScreenG1RecordPointer.Load()->left_text, 20.0f, 70, shared->tails[row]);
  const Ptr<PlayerProfileRecord> profile = PlayerProfiles + VersusLocalPlayer;
  FillTextBox(ScreenG1RecordPointer.Load()->right_text, 332.0f, 71, profile->unk010);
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
  record->task = task;
  record->was_on_row3 = 0;
  record->on_row4 = 0;
  record->was_on_row4 = 0;
  record->upload_state = 0;
  record->visited = MenuScreenStates->unk09[0];
  record->leaving = 0;
  record->frames = 0;
  record->leave_frames = 0;
  // The picture steps on by one on the first visit since the menus were reset, while row 3 says
  // the pictures take turns.
  if (i8(MenuLinkUnk468639.Load()) == kRandomPictures && i8(MenuUnk46863B.Load()) == 0) {
    MenuLinkUnk468634 = u16(MenuLinkUnk468634 + 1);
    if (i16(MenuLinkUnk468634.Load()) >= kScreenG1Pictures) MenuLinkUnk468634 = 0;
  }
  ScreenG1RecordPointer.Load()->picture = i16(MenuLinkUnk468634.Load());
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

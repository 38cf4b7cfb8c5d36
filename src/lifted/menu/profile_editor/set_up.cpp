// Screen M's set-up: the task pair, the state, the working copies of the profile's texts, and the
// parameter blocks from which the screen's code later makes every widget.
#include "lifted/library/strings/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/frame/screen_queues.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/profile_editor/guards.h"
#include "lifted/menu/profile_editor/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/pads/routines.h"

namespace lifted {

namespace {

constexpr u32 kCursorButtons[] = {0x10, 0x40, 0x80, 0x20};  // up, down, left, right
constexpr u32 kRepeatDelay = 20;
constexpr u32 kRepeatInterval = 10;
constexpr i32 kOfferedItems = 3;
constexpr i32 kNoPage = -1;
constexpr i64 kHelpTextKey = 20;
constexpr i32 kMenuTexts3302Records = 160;

// The two characters the keypad's symbol keys stand for are kept as two others while edited.
constexpr u8 kStar = '*', kStarShown = '^';
constexpr u8 kHash = '#', kHashShown = ';';

enum Colour { kBlue, kDark };
constexpr F32 kColours[2][3] = {{5.0f, 125.0f, 150.0f}, {2.0f, 99.0f, 119.0f}};

struct WindowSpec {
  i32 block;
  F32 left, top, right, bottom;
  Colour colour;
  i32 item, highlight, cursor_entry;
  i8 style;
};

// Every window block requests slot 110 + its number.
constexpr i32 kFirstWindowSlot = 110;

void FillWindow(const WindowSpec& spec) {
  const Ptr<MenuWindowParams> window = ScreenMWorkPointer.Load()->windows + spec.block;
  window->left = spec.left;
  window->top = spec.top;
  window->right = spec.right;
  window->bottom = spec.bottom;
  window->left_cap_width = 16.0f;
  window->right_cap_width = 16.0f;
  window->opening_frames = 5.0f;
  window->opening_factor = 50.0f;
  for (i32 c = 0; c < 3; ++c) window->colour[c] = kColours[spec.colour][c];
  window->alpha = 128.0f;
  window->top_row_offset = 0.0f;
  window->bottom_row_offset = 0.0f;
  window->item_word = spec.item;
  window->highlight_group = spec.highlight;
  window->slot_request = kFirstWindowSlot + spec.block;
  window->texture = 1;
  window->cursor_entry = spec.cursor_entry;
  window->style = spec.style;
  window->extra = 0xFF;
}

constexpr WindowSpec kFixedWindows[] = {
    {0, 168.0f, 24.0f, 464.0f, 40.0f, kBlue, -1, -1, -1, 0},
    {6, 224.0f, 52.0f, 624.0f, 76.0f, kDark, -1, -5, -1, 1},
    {13, 224.0f, 196.0f, 410.0f, 220.0f, kDark, -1, -5, -1, 1},
    {14, 224.0f, 232.0f, 410.0f, 256.0f, kDark, -1, -5, -1, 1},
    {15, 16.0f, 386.0f, 624.0f, 418.0f, kBlue, -1, -1, -1, 1},
    {26, 16.0f, 52.0f, 152.0f, 76.0f, kBlue, 0, 15, 0, 1},
    {27, 224.0f, 52.0f, 624.0f, 76.0f, kDark, -1, -1, -1, 1},
    {44, 16.0f, 408.0f, 624.0f, 424.0f, kBlue, -1, -1, -1, 1},
};

// Copies a text of the profile into its working slot and swaps the two symbol characters in all
// of the slot, behind the end too.
void CopyWorkingText(Ptr<char> to, Ptr<char> from, i32 slot) {
  CopyWithinSlot(to, from, slot);
  for (i32 n = 0; n < slot; ++n) {
    LoopHead();
    const u8 c = static_cast<u8>(to[n]);
    if (c == kStar) to[n] = static_cast<char>(kStarShown);
    if (c == kHash) to[n] = static_cast<char>(kHashShown);
  }
}

void ResetState(Ptr<ScreenMWork> work, i32 task) {
  work->handed_over = 0;
  work->task = task;
  work->build_step = 0;
  work->hand_over_frames = 0;
  work->ended = 0;
  work->page_changed = 1;
  work->page = 0;
  work->outcome = 0;
  for (i32 k = 0; k < 6; ++k) work->page1_row_flags[k] = 0;
  work->keypad_state = 0;
  work->page1_saved[0] = 0;
}

// The offered items from the chosen one on, in turn; and the cursor: how many offered items lie
// below the chosen one, or 0 when the chosen one is not offered.
void ChooseItems(Ptr<ScreenMWork> work, Ptr<PlayerProfileRecord> profile) {
  const i32 chosen = profile->link_choice;
  const i32 start = chosen >= 0 ? chosen : 0;
  work->cursor = start;
  const u32 options = work->options;
  i32 written = 0;
  for (i32 n = 0; n < kOfferedItems; ++n) {
    LoopHead();
    const i32 item = (start + n) % kOfferedItems;
    if ((options >> item) & 1) work->selector->texts[written++] = ScreenMItemTexts[item].As<u8>();
  }
  work->cursor = 0;
  if (chosen > 0) {
    for (i32 i = 0; i < profile->link_choice; ++i) {
      LoopHead();
      if ((work->options >> (i % 32)) & 1) work->cursor = work->cursor + 1;
    }
  }
  const u8 chosen_bits = static_cast<u8>(profile->link_choice);
  if (((work->options >> (chosen_bits % 32)) & 1) == 0) work->cursor = 0;
  work->offered_items = 0;
  for (i32 b = 0; b < kOfferedItems; ++b) {
    LoopHead();
    work->offered_items = work->offered_items + static_cast<i32>((work->options >> b) & 1);
  }
}

// The first page's column: four rows, a gap, and a fifth; each row highlights five steps less.
void FillFirstColumn() {
  F32 y = 52.0f;
  F32 highlight = 65.0f;
  for (i32 n = 0; n < 4; ++n) {
    LoopHead();
    const F32 floor = ScreenMWorkPointer.Load()->windows[0]->top_row_offset;
    const F32 value = floor > highlight ? F32(0.0f) : highlight;
    FillWindow({1 + n, 16.0f, y, 196.0f, y + F32(24.0f), kBlue, n, Trunc(value), 0, 1});
    highlight = value - F32(5.0f);
    y += 36.0f;
  }
  const F32 top = y + F32(36.0f);
  FillWindow({5, 16.0f, top, 196.0f, top + F32(24.0f), kBlue, 4, Trunc(highlight), 0, 1});
}

// Three rows of two option buttons side by side.
void FillOptionButtons() {
  constexpr F32 kRowTops[] = {88.0f, 124.0f, 160.0f};
  for (i32 row = 0; row < 3; ++row) {
    F32 x = 224.0f;
    for (i32 i = 0; i < 2; ++i) {
      LoopHead();
      const F32 top = kRowTops[row];
      FillWindow(
          {7 + 2 * row + i, x, top, x + F32(91.0f), top + F32(24.0f), kDark, i, -5, row + 1, 1});
      x += 95.0f;
    }
  }
}

// The second page's column of ten rows.
void FillTextColumn() {
  F32 y = 52.0f;
  F32 highlight = 65.0f;
  for (i32 i = 0; i < kScreenMTexts; ++i) {
    LoopHead();
    const F32 value = Max(highlight, F32(0.0f));
    FillWindow({16 + i, 16.0f, y, 212.0f, y + F32(24.0f), kBlue, i, Trunc(value), 0, 1});
    y += 36.0f;
    highlight = value - F32(5.0f);
  }
}

struct SpriteSpec {
  F32 left, top, right, bottom;
  F32 red, green, blue;
  u8 selectors;
  i32 texels[4];
  i32 unk48, unk4C;
  i32 unk51;  // -1: left as it is
};

constexpr SpriteSpec kSprites[kScreenMSprites] = {
    {204.0f, 236.0f, 220.0f, 252.0f, 255.0f, 134.0f, 45.0f, 0x44, {32, 144, 48, 160}, 1, 240, -1},
    {414.0f, 236.0f, 430.0f, 252.0f, 255.0f, 134.0f, 45.0f, 0x44, {48, 144, 64, 160}, 1, 241, -1},
    {200.0f, 232.0f, 224.0f, 256.0f, 255.0f, 160.0f, 128.0f, 0x48, {48, 176, 72, 200}, 3, 428, 3},
    {410.0f, 232.0f, 434.0f, 256.0f, 255.0f, 160.0f, 128.0f, 0x48, {72, 176, 96, 200}, 3, 429, 2},
};

void FillSprites() {
  for (i32 j = 0; j < kScreenMSprites; ++j) {
    const SpriteSpec& spec = kSprites[j];
    const Ptr<ScreenMSpriteRecord> sprite = ScreenMWorkPointer.Load()->sprites + j;
    sprite->left = spec.left;
    sprite->top = spec.top;
    sprite->right = spec.right;
    sprite->bottom = spec.bottom;
    sprite->colour[0] = spec.red;
    sprite->colour[1] = spec.green;
    sprite->colour[2] = spec.blue;
    const u64 blend = sprite->blend;
    sprite->blend = (blend & ~u64{0xFF}) | spec.selectors;
    sprite->blend_fix = 0;
    for (i32 k = 0; k < 4; ++k) sprite->texels[k] = spec.texels[k];
    sprite->unk48 = spec.unk48;
    sprite->unk4C = spec.unk4C;
    sprite->unk50 = 1;
    if (spec.unk51 >= 0) sprite->unk51 = static_cast<u8>(spec.unk51);
  }
}

struct ListSpec {
  i32 block;
  F32 left, top, right, bottom, step, first_gap;
  i32 count, first_gap_index, slot;
};

constexpr ListSpec kLists[] = {
    {0, 12.0f, 48.0f, 200.0f, 80.0f, 36.0f, 36.0f, 5, 4, 418},
    {4, 12.0f, 48.0f, 216.0f, 80.0f, 36.0f, -1.0f, 10, -1, 422},
    {5, 12.0f, 48.0f, 156.0f, 80.0f, 36.0f, -1.0f, 1, -1, 423},
};

void FillList(const ListSpec& spec) {
  const Ptr<ScreenMList> list = ScreenMWorkPointer.Load()->lists + spec.block;
  list->left = spec.left;
  list->top = spec.top;
  list->right = spec.right;
  list->bottom = spec.bottom;
  list->step = spec.step;
  list->first_gap = spec.first_gap;
  list->second_gap = -1.0f;
  list->count = spec.count;
  list->first_gap_index = spec.first_gap_index;
  list->second_gap_index = -1;
  list->slot_request = spec.slot;
  list->group = 0;
  list->layout = 1;
}

void FillLabel(i32 k, F32 x, F32 y, i32 slot, Ptr<u8> text) {
  const Ptr<ScreenMLabel> label = ScreenMWorkPointer.Load()->labels + k;
  label->red = 210.0f;
  label->green = 210.0f;
  label->blue = 210.0f;
  label->x = x;
  label->y = y;
  label->fade_in_frames = 10.0f;
  label->slot_request = slot;
  label->text = text;
  label->font = 1;
}

void FillLabels() {
  F32 y = 57.0f;
  for (i32 k = 0; k < 4; ++k) {
    LoopHead();
    FillLabel(1 + k, 24.0f, y, 171 + k, ScreenMRowCaptions[k].As<u8>());
    y += 36.0f;
  }
  FillLabel(5, 24.0f, y + F32(36.0f), 175, ScreenMRowCaptions[4].As<u8>());
  const Ptr<ScreenMWork> work = ScreenMWorkPointer;
  FillLabel(6, 232.0f, 57.0f, 176, work->header_text.As<u8>());
  FillLabel(7, 245.0f, 93.0f, 177, ScreenMFirstOptionOn.As<u8>());
  FillLabel(8, 334.0f, 93.0f, 178, ScreenMFirstOptionOff.As<u8>());
  FillLabel(9, ScreenMSecondRowX, 129.0f, 179, ScreenMOptionOn.As<u8>());
  FillLabel(10, 346.0f, 129.0f, 180, ScreenMOptionOff.As<u8>());
  FillLabel(11, ScreenMThirdRowX, 165.0f, 181, ScreenMOptionOn.As<u8>());
  FillLabel(12, 346.0f, 165.0f, 182, ScreenMOptionOff.As<u8>());
  FillLabel(13, ScreenMShortTextX, 201.0f, 183, work->short_text.As<u8>());
  y = 57.0f;
  for (i32 i = 0; i < kScreenMTexts; ++i) {
    LoopHead();
    FillLabel(16 + i, 24.0f, y, 186 + i, ScreenMWorkPointer.Load()->row_texts[i].As<u8>());
    y += 36.0f;
  }
  FillLabel(26, 24.0f, 57.0f, 196, ScreenMWorkPointer.Load()->short_text.As<u8>());
  FillLabel(27, 232.0f, 57.0f, 197, ScreenMWorkPointer.Load()->header_text.As<u8>());
}

// The five help texts follow the cursor over the first page's rows: the key's record and the four
// after it (records 0 to 4 when the key is missing). A record so near the table's end that the
// five would run past it takes the table's last five instead.
void FillHelpBoxes() {
  const i32 first =
      TextRunStart(FindTable3302Record(kHelpTextKey), kScreenMTextBoxes, kMenuTexts3302Records);
  for (i32 i = 0; i < kScreenMTextBoxes; ++i) {
    LoopHead();
    const Ptr<ScreenMTextBox> box = ScreenMWorkPointer.Load()->text_boxes + i;
    box->red = 128.0f;
    box->green = 128.0f;
    box->blue = 128.0f;
    box->slot_request = 230 + i;
    box->fade_in_frames = 10;
    box->left = 24.0f;
    box->top = 390.0f;
    box->text = (MenuTexts3302 + (first + i))->text.As<u8>();
    box->glyph_size = 24;
  }
}

void FillSelector() {
  const Ptr<MenuSelectorParams> selector = ScreenMWorkPointer.Load()->selector;
  selector->colour.As<F32>()[0] = 210.0f;
  selector->colour.As<F32>()[1] = 210.0f;
  selector->colour.As<F32>()[2] = 210.0f;
  selector->x = 235.0f;
  selector->y = 237.0f;
  selector->fade_frames = 5.0f;
  selector->items = ScreenMWorkPointer.Load()->offered_items;
  selector->slot_request = 198;
  selector->font = 1;
  selector->gate = -1;
  selector->gate_value = 2;
  selector->input_mode = 3;
}

}  // namespace

// Runs once before the screen's first frame. With no free screen task the screen has no task to
// run or end it: it shows no page and ends at once, leaving the profile as it was.
void MenuScreenMSetup::Body() {
  const i32 task = FindFreeScreenTask();
  Ptr<ScreenMWork> work = ScreenMWorkPointer;
  if (!RegisterScreenTasks(task, ScreenMTask.pc, ScreenMPostTask.pc)) {
    work->task = task;
    work->page_changed = 0;
    work->page = kNoPage;
    work->ended = 1;
    return;
  }
  ResetState(work, task);
  const Ptr<PlayerProfileRecord> profile = work->profile;
  ChooseItems(work, profile);
  for (i32 k = 0; k < 3; ++k) work->page1_saved[1 + k] = profile->link_settings[k];
  // The selected text comes with the save: one outside the ten is taken as the first.
  work->page2_saved_cursor = IndexOrFirst(profile->link_settings[3], kScreenMTexts);
  for (i32 i = 0; i < kScreenMTexts; ++i) {
    LoopHead();
    CopyWorkingText(ScreenMWorkPointer.Load()->texts[i], profile->link_texts[i], kScreenMTextSlot);
  }
  CopyWorkingText(ScreenMWorkPointer.Load()->short_text, profile->link_short_text,
                  kScreenMShortSlot);
  for (const u32 buttons : kCursorButtons)
    PadSetRepeat(0, 0, buttons, kRepeatDelay, kRepeatInterval);
  FillWindow(kFixedWindows[0]);
  FillFirstColumn();
  FillWindow(kFixedWindows[1]);
  FillOptionButtons();
  for (i32 k = 2; k < 5; ++k) FillWindow(kFixedWindows[k]);
  FillSprites();
  FillList(kLists[0]);
  FillTextColumn();
  for (i32 k = 5; k < 8; ++k) FillWindow(kFixedWindows[k]);
  FillList(kLists[1]);
  FillList(kLists[2]);
  FillLabels();
  FillHelpBoxes();
  FillSelector();
}

}  // namespace lifted

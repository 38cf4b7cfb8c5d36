// Screen M's numeric keypad: fourteen keys in five rows of three (the last row has two), edited
// one button a frame, with a list widget following the cursor's row in the cursor's column.
#include "lifted/library/strings/routines.h"
#include "lifted/menu/profile_editor/keypad_layout.h"
#include "lifted/menu/profile_editor/routines.h"
#include "lifted/menu/widgets/param_blocks.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

// The keypad's words among the screens' selections.
constexpr i32 kKeypadCursor = 1;
constexpr i32 kFirstColumnRow =
    2;  // the row of column c is at 2 + c; -1 when the cursor is not in it

constexpr i32 kStartKey = 4;
constexpr i32 kStartColumn = 1;
constexpr i32 kStartRow = 1;
constexpr i32 kClearKey = 12;
constexpr i32 kMissingKey = 14;
constexpr i32 kKeys = 15;              // with the missing one
constexpr i32 kColumnListIds = 0x1A8;  // + the column

constexpr i32 kKeypadClosed = 0;
constexpr i32 kKeypadOpen = 1;
constexpr i32 kKeypadChanged = 2;

constexpr i32 kStillOpen = 0;
constexpr i32 kClosedChanged = 1;
constexpr i32 kClosedUnchanged = 2;

constexpr i32 kSoundLevel = 127;

// The input words: the pressed word above the repeat word. CROSS and CIRCLE are the menu's own
// order of bits 13 and 14.

u8 KeyCharacter(i32 key) {
  switch (key) {
    case 9: return '^';  // stands for '*'
    case 10: return '0';
    case 11: return ';';  // stands for '#'
    case 13: return '-';
    default: return static_cast<u8>('1' + key);
  }
}

// Rows wrap within their row and columns within their column, over the missing key.
i32 MovedKey(i32 c, u64 direction) {
  i32 key;
  if (direction == kMenuLeft) {
    key = c % 3 == 0 ? c + 2 : c - 1;
    return key == kMissingKey ? 13 : key;
  }
  if (direction == kMenuRight) {
    key = (c + 1) % 3 == 0 ? c - 2 : c + 1;
    return key == kMissingKey ? 12 : key;
  }
  if (direction == kMenuUp) {
    key = c - 3 < 0 ? c + 12 : c - 3;
    return key == kMissingKey ? 11 : key;
  }
  key = c + 3 >= kKeys ? c - 12 : c + 3;
  return key == kMissingKey ? 2 : key;
}

void DestroyListIfThere(i32 id) {
  if (FindMenuList(id) > 0) DestroyMenuList(id);
}

void EnterKey(Ptr<char> text, i32 limit) {
  const Ptr<ScreenMWork> work = ScreenMWorkPointer;
  if (MenuCursorTable[kKeypadCursor] == kClearKey) {
    work->text_length = 0;
    work->text_changed = 1;
    text[0] = 0;
    work->keypad_state = kKeypadChanged;
    return;
  }
  const i32 length = work->text_length;
  if (length >= limit) return;
  work->keypad_state = kKeypadChanged;
  work->text_changed = 1;
  text[length] = static_cast<char>(KeyCharacter(MenuCursorTable[kKeypadCursor]));
  work->text_length = length + 1;
  text[length + 1] = 0;
  if (work->text_length > limit) work->text_length = limit;
}

i32 CloseKeypad() {
  MenuCursorTable[kFirstColumnRow] = -1;
  MenuCursorTable[kKeypadCursor] = -1;
  MenuCursorTable[kFirstColumnRow + 2] = -1;
  MenuCursorTable[kFirstColumnRow + 1] = -1;
  // The lists go at once, without their closing.
  for (i32 c = 0; c < kKeypadColumns; ++c) DestroyListIfThere(kColumnListIds + c);
  const Ptr<ScreenMWork> work = ScreenMWorkPointer;
  const i32 state = work->keypad_state;
  work->keypad_state = kKeypadClosed;
  return state == kKeypadOpen ? kClosedUnchanged : kClosedChanged;
}

void DeleteLast(Ptr<char> text) {
  const Ptr<ScreenMWork> work = ScreenMWorkPointer;
  work->text_changed = 1;
  work->keypad_state = kKeypadChanged;
  if (work->text_length != 0) work->text_length = work->text_length - 1;
  text[work->text_length] = 0;
}

// Only the cursor's column keeps an open list; entering a column makes its list afresh, after
// letting go at once of the list made before the last one and of this column's own, if either is
// still closing. So at most two of the three lists live at a time.
void FollowCursor(bool moved) {
  if (moved) {
    MenuCursorTable[kFirstColumnRow] = -1;
    const i32 cursor = MenuCursorTable[kKeypadCursor];
    const i32 row = cursor / 3;
    const i32 column = cursor % 3;
    MenuCursorTable[kFirstColumnRow + 2] = -1;
    MenuCursorTable[kFirstColumnRow + 1] = -1;
    MenuCursorTable[kFirstColumnRow + column] = row;
  }
  Ptr<ScreenMWork> work = ScreenMWorkPointer;
  for (i32 c = 0; c < kKeypadColumns; ++c)
    work->keypad_rows[c]->requested = MenuCursorTable[kFirstColumnRow + c];
  for (i32 c = 0; c < kKeypadColumns; ++c) {
    const i32 id = kColumnListIds + c;
    work = ScreenMWorkPointer;
    const i32 requested = work->keypad_rows[c]->requested;
    const i32 shown = work->keypad_rows[c]->shown;
    if (requested == -1) {
      if (shown != -1) CloseMenuList(id);
      continue;
    }
    if (shown != -1) continue;
    if (work->previous_list_column != work->last_list_column &&
        FindMenuList(kColumnListIds + work->previous_list_column) > 0) {
      DestroyMenuList(kColumnListIds + ScreenMWorkPointer.Load()->previous_list_column);
    }
    DestroyListIfThere(id);
    work = ScreenMWorkPointer;
    work->previous_list_column = work->last_list_column;
    work->last_list_column = MenuCursorTable[kKeypadCursor] % 3;
    CreateMenuList(ScreenMWorkPointer.Load()->lists + (6 + c));
  }
  work = ScreenMWorkPointer;
  work->keypad_rows[0]->shown = work->keypad_rows[0]->requested;
  work->keypad_rows[2]->shown = work->keypad_rows[2]->requested;
  work->keypad_rows[1]->shown = work->keypad_rows[1]->requested;
}

constexpr i32 kKeypadRows = 5;
constexpr i32 kFirstKeyWindow = 28;
constexpr i32 kFirstKeyLabel = 28;  // of the set-up's labels
constexpr i32 kFirstColumnList = 6;
constexpr i32 kFirstKeyWindowSlot = 138, kFirstKeyLabelSlot = 198;
constexpr i32 kFirstColumnListId = 424;

bool HasKey(i32 row, i32 column) { return row < kKeypadRows - 1 || column < 2; }

}  // namespace

void LayOutKeypad(const KeypadLayout& layout) {
  F32 y = layout.top;
  for (i32 r = 0; r < kKeypadRows; ++r) {
    LoopHead();
    F32 x = layout.left;
    for (i32 c = 0; c < 3; ++c) {
      LoopHead();
      if (!HasKey(r, c)) continue;
      const i32 n = 3 * r + c;
      const Ptr<MenuWindowParams> window =
          ScreenMWorkPointer.Load()->windows + (kFirstKeyWindow + n);
      FillWindowBlock(window, {x, y, x + F32(32.0f), y + layout.key_height, kWindowDeepTeal, 0.0f,
                               0.0f, n, 0, kFirstKeyWindowSlot + n, 1, 1});
      const Ptr<ScreenMLabel> label = ScreenMWorkPointer.Load()->labels + (kFirstKeyLabel + n);
      label->red = 210.0f;
      label->green = 210.0f;
      label->blue = 210.0f;
      label->x = x + F32(10.0f);
      label->y = y + F32(4.0f);
      label->fade_in_frames = 10.0f;
      label->slot_request = kFirstKeyLabelSlot + n;
      label->text = ScreenMKeyCaptions[r][c].As<u8>();
      label->font = 1;
      x += 48.0f;
    }
    y += 30.0f;
  }
  for (i32 c = 0; c < 3; ++c) {
    const Ptr<ScreenMList> list = ScreenMWorkPointer.Load()->lists + (kFirstColumnList + c);
    list->left = layout.list_lefts[c];
    list->top = layout.list_top;
    list->right = layout.list_rights[c];
    list->bottom = layout.list_bottom;
    list->step = 30.0f;
    list->first_gap = -1.0f;
    list->second_gap = -1.0f;
    list->count = c == 2 ? 4 : 5;
    list->first_gap_index = -1;
    list->second_gap_index = -1;
    list->slot_request = kFirstColumnListId + c;
    list->group = static_cast<u8>(2 + c);  // follows the column's row word
    list->layout = 1;
  }
}

// Opens the keypad on a text: the cursor on the middle key of the second row, no column list yet.
i32 ScreenMOpenKeypad::Body(Ptr<char> text) {
  const Ptr<ScreenMWork> opened = ScreenMWorkPointer;
  opened->keypad_state = kKeypadOpen;
  opened->text_length = StringLength(text);
  const Ptr<ScreenMWork> work = ScreenMWorkPointer;
  MenuCursorTable[kFirstColumnRow + 1] = kStartRow;
  MenuCursorTable[kKeypadCursor] = kStartKey;
  MenuCursorTable[kFirstColumnRow + 2] = -1;
  MenuCursorTable[kFirstColumnRow] = -1;
  work->previous_list_column = kStartColumn;
  work->last_list_column = kStartColumn;
  work->keypad_rows[2]->shown = -1;
  work->keypad_rows[0]->requested = -1;
  work->keypad_rows[0]->shown = -1;
  work->keypad_rows[1]->requested = -1;
  work->keypad_rows[1]->shown = -1;
  work->keypad_rows[2]->requested = -1;
  return -1;
}

// One button a frame: CROSS enters the key under the cursor (key 12 clears the text), CIRCLE
// closes the keypad, SQUARE deletes the last character, the directions move the cursor. Answers
// 0 while the keypad stays open, 2 when it closed on an unchanged text and 1 otherwise.
i32 ScreenMKeypadStep::Body(Ptr<char> text, i32 limit) {
  ScreenMWorkPointer.Load()->text_changed = 0;
  if (MenuInputPhase != kMenuInputOpen) return kStillOpen;
  if (static_cast<i8>(MenuDialogOpen.Load()) != 0) return kStillOpen;
  const u64 input = MenuInputBlock[0]->all;
  bool moved = false;
  if (input & MenuNewPress(kMenuCross)) {
    EnterKey(text, limit);
    LoopHead();
  } else if (input & MenuNewPress(kMenuCircle)) {
    return CloseKeypad();
  } else if (input & MenuNewPress(kMenuSquare)) {
    DeleteLast(text);
  } else {
    for (const u64 direction : {kMenuLeft, kMenuRight, kMenuUp, kMenuDown}) {
      if ((input & direction) == 0) continue;
      PlaySoundEffect(kMenuCursorSound, kSoundLevel);
      MenuCursorTable[kKeypadCursor] = MovedKey(MenuCursorTable[kKeypadCursor], direction);
      moved = true;
      break;
    }
  }
  FollowCursor(moved);
  return kStillOpen;
}

}  // namespace lifted

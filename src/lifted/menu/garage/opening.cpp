// The garage's opening: its tasks, its work record's parameter blocks, the player's machine in the
// part slot tables, and the pads' repeat. Also the post task that undoes it.
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/garage/records.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/garage/task_steps.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/system/pads/routines.h"

namespace lifted {
namespace {

constexpr u32 kDirections[] = {kMenuRight, kMenuLeft, kMenuUp,
                               kMenuDown};  // In the order they are switched.
constexpr u32 kRepeatDelay = 20, kRepeatInterval = 10;

constexpr i64 kMessageKey = 2;    // Of table 3302: the notice about slots the garage filled.
constexpr i32 kSlotNamesKey = 6;  // Of table 3300: the fourteen part slots' names.
constexpr i32 kMenuTexts3300 = 512;

struct WindowLayout {
  i32 entry;
  i32 id;
  i8 style;
  float top, right, bottom, left;  // The left edge of entry 0 comes from the mode.
  float red, green, blue;
  float top_shift, bottom_shift;
};

constexpr WindowLayout kWindowLayouts[] = {
    {0, 14, 0, 24, 392, 40, 0, 5, 125, 150, 0, 0},
    {1, 15, 1, 52, 196, 76, 16, 5, 125, 150, 32, 0},
    {2, 16, 2, 84, 304, 108, 40, 2, 99, 119, 0, 0},
    {3, 17, 2, 272, 304, 376, 40, 2, 99, 119, 1, -1},
    {4, 18, 2, 392, 624, 424, 16, 5, 125, 150, 0, 0},
    {25, 10, 2, 107, 304, 272, 40, 2, 59, 69, 1, -1},
};

struct SpriteLayout {
  i32 id;
  float x0, y0, x1, y1;
  float red, green, blue;
  u8 blend;
  i32 texture;
  i32 u0, v0, u1, v1;
  u8 cursor_kind;
};

// The tables' values exactly as the game's code holds them.
F32 Value(float value) { return F32::FromBits(__builtin_bit_cast(u32, value)); }

constexpr u8 kBlendNormal = 0x44, kBlendAdditive = 0x48;
constexpr u8 kNoKind = 0;  // Sprites that are no cursors leave the kind byte alone.

constexpr SpriteLayout kSpriteLayouts[GarageWork::kSprites] = {
    {410, 20, 92, 36, 108, 255, 134, 45, kBlendNormal, 1, 0, 144, 16, 160, kNoKind},
    {411, 20, 352, 36, 368, 255, 134, 45, kBlendNormal, 1, 16, 144, 32, 160, kNoKind},
    {412, 44, 184, 60, 200, 255, 134, 45, kBlendNormal, 1, 32, 144, 48, 160, kNoKind},
    {413, 284, 184, 300, 200, 255, 134, 45, kBlendNormal, 1, 48, 144, 64, 160, kNoKind},
    {19, 308, 114, 564, 146, 128, 128, 128, kBlendAdditive, 6, 0, 32, 256, 64, kNoKind},
    {20, 564, 114, 616, 146, 128, 128, 128, kBlendAdditive, 6, 0, 128, 52, 160, kNoKind},
    {21, 308, 178, 564, 210, 128, 128, 128, kBlendAdditive, 6, 0, 96, 256, 128, kNoKind},
    {22, 564, 178, 616, 210, 128, 128, 128, kBlendAdditive, 6, 0, 128, 52, 160, kNoKind},
    {23, 308, 82, 564, 114, 128, 128, 128, kBlendAdditive, 6, 0, 0, 256, 32, kNoKind},
    {24, 564, 82, 616, 114, 128, 128, 128, kBlendAdditive, 6, 0, 128, 52, 160, kNoKind},
    {25, 308, 146, 564, 178, 128, 128, 128, kBlendAdditive, 6, 0, 64, 256, 96, kNoKind},
    {26, 564, 146, 616, 178, 128, 128, 128, kBlendAdditive, 6, 52, 128, 104, 160, kNoKind},
    {47, 44, 112, 300, 180, 128, 128, 128, kBlendAdditive, 7, 0, 0, 256, 68, kNoKind},
    {48, 44, 208, 300, 268, 128, 128, 128, kBlendAdditive, 7, 0, 68, 256, 128, kNoKind},
    {414, 16, 88, 40, 112, 255, 160, 128, kBlendAdditive, 3, 0, 176, 24, 200, 0},
    {415, 16, 348, 40, 372, 255, 160, 128, kBlendAdditive, 3, 24, 176, 48, 200, 1},
    {416, 40, 180, 64, 204, 255, 160, 128, kBlendAdditive, 3, 48, 176, 72, 200, 3},
    {417, 280, 180, 304, 204, 255, 160, 128, kBlendAdditive, 3, 72, 176, 96, 200, 2},
};
constexpr i32 kFirstCursor = 14;

void FillWindow(Ptr<MenuWindowParams> window, const WindowLayout& layout) {
  window->top = Value(layout.top);
  window->right = Value(layout.right);
  window->bottom = Value(layout.bottom);
  window->left_cap_width = 16.0f;
  window->right_cap_width = 16.0f;
  window->opening_frames = 5.0f;
  window->opening_factor = 50.0f;
  window->colour[0] = Value(layout.red);
  window->colour[1] = Value(layout.green);
  window->colour[2] = Value(layout.blue);
  window->alpha = 128.0f;
  window->top_row_offset = Value(layout.top_shift);
  window->bottom_row_offset = Value(layout.bottom_shift);
  window->item_word = -1;
  window->highlight_group = -1;
  window->slot_request = layout.id;
  window->texture = 1;
  window->cursor_entry = -1;
  window->style = layout.style;
  window->extra = 0xFF;
}

void FillSprite(Ptr<MenuSpriteParams> sprite, const SpriteLayout& layout, bool cursor) {
  sprite->x0 = Value(layout.x0);
  sprite->y0 = Value(layout.y0);
  sprite->x1 = Value(layout.x1);
  sprite->y1 = Value(layout.y1);
  sprite->red = Value(layout.red);
  sprite->green = Value(layout.green);
  sprite->blue = Value(layout.blue);
  // Only the ALPHA image's selectors are written; its other bytes keep what the area held.
  sprite->blend = (sprite->blend & ~u64{0xFF}) | layout.blend;
  sprite->blend_fix = 0;
  sprite->u0 = layout.u0;
  sprite->v0 = layout.v0;
  sprite->u1 = layout.u1;
  sprite->v1 = layout.v1;
  sprite->texture = layout.texture;
  sprite->slot_request = layout.id;
  sprite->blended = 1;
  if (cursor) sprite->cursor_kind = layout.cursor_kind;
}

void FillSlotList(Ptr<TextListParams> list) {
  list->red = 210.0f;
  list->green = 210.0f;
  list->blue = 210.0f;
  list->x = 24.0f;
  list->y = 57.0f;
  list->fade_frames = 10.0f;
  list->line_count = kPartSlots;
  list->id = 51;
  list->unk88 = 1;
  list->gate_index = -1;
  list->gate_value = -1;
  list->unk8B = 0;
}

}  // namespace

void GarageScreenOpen::Body(i32 mode) {
  const i32 slot = FindFreeScreenTask();
  // The game registers at whatever index comes back; with all ten taken that is -1, one word
  // before each table, where the last slot final and the last screen task lie. The garage then
  // stays shut rather than overwrite them.
  if (slot < 0) return;
  MenuSlotTables->screen_tasks[slot] = GarageScreenTask;
  GarageRefreshedSlot = 0;
  GarageCursorSlot = 0;
  GarageCommittedIndex = 0;
  GaragePartIndex = 0;
  MenuSlotTables->screen_post_tasks[slot] = EndGarageScreen;

  Ptr<GarageWork> work = GarageWorkPointer;
  work->unk1054 = 0;
  work->task_slot = slot;
  work->frame_count = 0;
  work->unk104D = 0;
  work->unk104E = 0;
  work->skip_opening = 0;
  work->mode = mode;
  work->exit_frame_count = 0;
  work->notice_flags = 0;
  work->state = 0;
  for (i32 k = 0; k < 4; ++k) work->warning_shown[k] = 0;
  work->close_request = 0;
  work->alt_text_set = (mode == 3 && MenuSecondPadMode == 2) ? 1 : 0;
  for (i32 i = 0; i < 8; ++i) {
    LoopHead();
    work->mark_a[i] = -1;
    work->mark_b[i] = -1;
  }
  GarageLeaveCommitted = 0;

  work = GarageWorkPointer;
  work->windows[0]->left = GarageTopWindowLeft[work->mode];
  for (const WindowLayout& layout : kWindowLayouts) FillWindow(work->windows[layout.entry], layout);
  FillSlotList(work->slot_list);
  for (i32 j = 0; j < GarageWork::kSprites; ++j) {
    FillSprite(work->sprites[j], kSpriteLayouts[j], j >= kFirstCursor);
  }

  const i32 message = FindTable3302Record(kMessageKey);
  const Ptr<char> text = MenuTexts3302[message]->text;
  const Local<F32> text_x;
  CenteredTextX(text, text_x);
  // The same block as the notice's own, kept but handed to no dialog.
  garage::FillNoticeBlock(GarageWorkPointer.Load()->message_window, *text_x, text);

  const i32 names = FindTable3300Record(kSlotNamesKey);
  // The look-up answers record 0 for a key the table lacks, and the game would name the slots
  // with whatever records 0 to 13 hold; and names from the table's last records would run past
  // its end. The list shows only the lines that are the slots' names.
  i32 lines = MenuTexts3300[names]->record == kSlotNamesKey ? kPartSlots : 0;
  if (names + lines > kMenuTexts3300) lines = kMenuTexts3300 - names;
  for (i32 i = 0; i < lines; ++i) {
    LoopHead();
    GarageWorkPointer.Load()->slot_list->text[i] = MenuTexts3300[names + i]->text;
  }
  GarageWorkPointer.Load()->slot_list->line_count = lines;

  const Ptr<SharedScreenRecord> data = SharedScreenRecordPointer;
  GarageCursorSlot = 0;
  do {
    LoopHead();
    const i32 i = GarageCursorSlot;
    const i32 part = data->class_file_rows[data->class_file_row][i];
    GarageCursorSlot = i + 1;
    PartSlotTables[0][i] = part;
    PartSlotTables[3][i] = part;
    PartSlotTables[2][i] = part;
    PartSlotTables[1][i] = part;
  } while (GarageCursorSlot < kPartSlots);
  GarageCursorSlot = 0;
  GarageCommittedSlot11Part = PartSlotTables[0][11];
  GarageCommittedSlot10Part = PartSlotTables[0][10];

  GarageWorkPointer.Load()->last_slot = 0;
  DialogStyle = 0xFF;  // no dialog
  DialogUnk48F134 = 0;
  GarageInfoPanelState = 0;
  GarageInfoPanelBlock = 0;
  GaragePanelCloseRequest = 0;
  MenuDialogOpen = 0;
  GarageRuleWarningShown = 0;
  GaragePreviewLoadStatus = 0;
  MenuScreenStep = 0;
  GaragePairFlag = 0;
  GaragePairFlagBefore = 0;

  for (const i32 port : {0, 1}) {
    for (const u32 button : kDirections) {
      PadSetRepeat(port, 0, button, kRepeatDelay, kRepeatInterval);
    }
  }
}

void EndGarageScreen::Body(i32) {
  if (GarageWorkPointer.Load()->close_request == 0) return;
  for (const i32 port : {0, 1}) {
    for (const u32 button : kDirections) PadClearRepeat(port, 0, button);
  }
  const i32 slot = GarageWorkPointer.Load()->task_slot;
  GarageWorkPointer = Ptr<GarageWork>();
  MenuSlotTables->screen_tasks[slot] = nullptr;
  MenuSlotTables->screen_post_tasks[slot] = nullptr;
}

}  // namespace lifted

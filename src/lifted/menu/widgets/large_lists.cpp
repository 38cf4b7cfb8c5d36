// The large list: a column of marks beside the rows of a screen's list. The screen switches marks
// on and off; a mark switched on shows at full strength at once and all marked rows then pulse in
// step between 64 and 128. The screen may move rows; only those inside the drawing window show.
#include "lifted/kit/packet.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/menu/widgets/glow.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"

namespace lifted {

using namespace menu_widgets;

namespace {

constexpr i32 kPoolAlignment = 16;
constexpr F32 kWindowTop = 44.0f;
constexpr F32 kWindowBottom = 392.0f;
constexpr i32 kMarkTexture = 3;
constexpr i32 kMoveUp = 1;
constexpr i32 kMoveDown = 2;
// In the state doubleword: the closing byte and the fade-all latch.
constexpr u64 kFadingBytes = 0x00FF000000FF0000;

Ptr<MenuListLarge> FindLargeList(i32 id) {
  for (i32 p = 0; p < kLargeLists; ++p) {
    LoopHead();
    const Ptr<MenuListLarge> list = MenuListLargePool[p];
    if (list->in_use != 0 && list->id == id) return list;
  }
  return nullptr;
}

// A count beyond the record's 64 rows would run on into the next record: the loops stop at 64,
// and a row index outside them changes nothing.
u32 RowsOf(Ptr<MenuListLarge> list) {
  const u32 count = list->count;
  return count < kLargeListRows ? count : kLargeListRows;
}
bool IsRow(i32 row) { return static_cast<u32>(row) < kLargeListRows; }

void MoveRow(Ptr<MenuSpriteRecord> row, i32 direction, F32 distance) {
  if (direction == kMoveUp) {
    row->y0 = row->y0 - distance;
    row->y1 = row->y1 - distance;
  } else if (direction == kMoveDown) {
    row->y0 = row->y0 + distance;
    row->y1 = row->y1 + distance;
  }
}

}  // namespace

i32 InitMenuListLargePool::Body(Ptr<void> area) {
  const Ptr<MenuListLarge> first =
      Ptr<MenuListLarge>(RoundUpMultiple(area.address, kPoolAlignment));
  for (i32 p = 0; p < kLargeLists; ++p) {
    LoopHead();
    MenuListLargePool[p] = first + p;
    MenuListLargePool[p]->in_use = 0;
  }
  return kLargeLists * SizeOf<MenuListLarge>();
}

// Rows are stacked one step apart in layout 1, a gap row taking one step more; in layout 0 all lie
// on the first. No free slot or no free record makes no list.
void CreateMenuListLarge::Body(Ptr<MenuListLargeParams> params) {
  const i32 slot = FindFreeMenuSlot(params->slot_request);
  if (slot < 0) return;
  Ptr<MenuListLarge> list = nullptr;
  for (i32 p = 0; p < kLargeLists && !list; ++p) {
    LoopHead();
    if (MenuListLargePool[p]->in_use == 0) list = MenuListLargePool[p];
  }
  if (!list) return;
  list->in_use = 1;
  list->id = slot;
  list->frames = 0;
  MenuSlotTables->updates[slot] = UpdateMenuListLarge;
  MenuSlotTables->draws[slot] = DrawMenuListLarge;
  MenuSlotTables->finals[slot] = FinishMenuListLarge;

  list->restart_pulse = 0;
  list->count = params->count;
  list->first_gap_row = params->first_gap_row;
  list->second_gap_row = params->second_gap_row;
  list->unk1903 = params->unk38;
  list->layout = params->layout;
  list->closing = 0;
  list->unk1C = 0;
  list->unk20 = 0;
  list->fading_for_good = 0;
  list->done = 0;
  list->fade_step = 32.0f;

  F32 offset = 0.0f;
  for (u32 i = 0; i < RowsOf(list); ++i) {
    LoopHead();
    list->marked[i] = 0;
    list->pulse_rising[i] = 0;
    list->full_strength[i] = 0;
    if (static_cast<i32>(i) == list->first_gap_row) offset = offset + params->step;
    if (static_cast<i32>(i) == list->second_gap_row) offset = offset + params->step;
    const Ptr<MenuSpriteRecord> row = list->rows[i];
    if (list->layout == 1) {
      row->x0 = params->left;
      row->y0 = params->top + offset;
      row->x1 = params->right;
      row->y1 = params->bottom + offset;
    } else if (list->layout == 0) {
      row->x0 = params->left;
      row->y0 = params->top;
      row->x1 = params->right;
      row->y1 = params->bottom;
    }
    StartGlow(row);
    row->u0 = 0, row->v0 = 220, row->u1 = 32, row->v1 = 252;
    offset = offset + params->step;
  }
}

// While it closes, or the menu fades, every row fades out, and the list is done in the first
// frame in which all of them end at 0. Otherwise a marked row fades in by the fade step and then
// pulses; an unmarked one fades to 0.
void UpdateMenuListLarge::Body(i32 id) {
  const Ptr<MenuListLarge> list = FindLargeList(id);
  if (!list) return;
  if (list->restart_pulse == 1) {
    for (u32 i = 0; i < RowsOf(list); ++i) {
      LoopHead();
      if (list->marked[i] != 0) {
        list->full_strength[i] = 0;
        list->pulse_rising[i] = 1;
        list->rows[i]->alpha = 128.0f;  // full strength
      }
    }
    list->restart_pulse = 0;
  }
  if (MenuFadeAllLists != 0) list->fading_for_good = 1;
  if (list->count != 0) {
    const F32 fade_step = LargeListFadeStep;
    const F32 pulse_step = LargeListPulseStep;
    u32 faded = 0;
    for (u32 i = 0; i < RowsOf(list); ++i) {
      LoopHead();
      const Ptr<F32> alpha = &list->rows[i]->alpha;
      const F32 a = *alpha;
      if (MenuLeaveRequest != 0 || (list->state_bytes & kFadingBytes) != 0) {
        const F32 next = a - fade_step;
        if (next > 0.0f) {
          *alpha = next;
        } else {
          *alpha = 0.0f;
          ++faded;
          if (faded >= RowsOf(list)) list->done = 1;
        }
      } else if (list->marked[i] == 1) {
        PulseGlow(alpha, &list->full_strength[i], &list->pulse_rising[i], list->fade_step,
                  pulse_step);
      } else {
        const F32 next = a - list->fade_step;
        *alpha = next > 0.0f ? next : F32(0.0f);
      }
    }
  }
  const u32 frames = list->frames;
  if (frames < kMaximumWindowAge) list->frames = frames + 1;
}

// Each marked row that lies wholly inside the window from line 44 to line 392, whatever its
// strength; there is no partial clipping.
void DrawMenuListLarge::Body(i32 id) {
  const Ptr<MenuListLarge> list = FindLargeList(id);
  if (!list) return;
  EmitGsRegisterPacket(static_cast<u32>(gs::Reg::kTest_1), 0x30000,
                       static_cast<u32>(DmaTagId::kCall), 1);
  for (u32 i = 0; i < RowsOf(list); ++i) {
    LoopHead();
    const Ptr<MenuSpriteRecord> row = list->rows[i];
    if (list->marked[i] != 0 && !(row->y0 < kWindowTop) && !(row->y1 > kWindowBottom)) {
      EmitSpritePacket(kMarkTexture, row, static_cast<u32>(DmaTagId::kCnt));
    }
  }
  EmitDmaRetTag();
}

void FinishMenuListLarge::Body(i32 id) {
  const Ptr<MenuListLarge> list = FindLargeList(id);
  if (!list || list->done == 0) return;
  const i32 slot = list->id;
  MenuSlotTables->updates[slot] = nullptr;
  MenuSlotTables->draws[slot] = nullptr;
  MenuSlotTables->finals[slot] = nullptr;
  list->in_use = 0;
}

// Switching a mark off leaves a pending restart of the others' pulse as it is.
void ToggleMenuListLargeMark::Body(i32 id, i32 row) {
  const Ptr<MenuListLarge> list = FindLargeList(id);
  if (!list || !IsRow(row)) return;
  if (list->marked[row] != 0) {
    list->marked[row] = 0;
  } else {
    list->marked[row] = 1;
    list->restart_pulse = 1;
  }
}

void SetMenuListLargeEntryY::Body(i32 id, i32 row, F32 top, F32 bottom) {
  const Ptr<MenuListLarge> list = FindLargeList(id);
  if (!list || !IsRow(row)) return;
  list->rows[row]->y1 = bottom;
  list->rows[row]->y0 = top;
}

void ScrollMenuListLarge::Body(i32 id, i32 direction, F32 distance) {
  const Ptr<MenuListLarge> list = FindLargeList(id);
  if (!list) return;
  if (direction != kMoveUp && direction != kMoveDown) return;
  for (u32 i = 0; i < RowsOf(list); ++i) {
    LoopHead();
    MoveRow(list->rows[i], direction, distance);
  }
}

void ShiftMenuListLargeEntry::Body(i32 id, i32 row, i32 direction, F32 distance) {
  const Ptr<MenuListLarge> list = FindLargeList(id);
  if (list && IsRow(row)) MoveRow(list->rows[row], direction, distance);
}

void CloseMenuListLarge::Body(i32 id) {
  if (const Ptr<MenuListLarge> list = FindLargeList(id)) list->closing = 1;
}

}  // namespace lifted

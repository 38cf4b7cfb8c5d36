// The menu list: a row or column of up to 12 bars, of which the one that the screen's selection
// names lights up and then pulses while the others fade; on a close all fade out and the list is
// freed. A bar is a body with a 32-wide cap at each end, cut side by side from one texture strip.
#include "lifted/kit/packet.h"
#include "lifted/library/soft_float/routines.h"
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
constexpr F32 kCapWidth = 32.0f;
constexpr i32 kBarTexture = 3;
constexpr u32 kCountTag = static_cast<u32>(DmaTagId::kCnt);
constexpr u64 kHalfBits = 0x3FE0000000000000;  // 0.5 as a double

// Texel columns of the strip's left cap, body and right cap, over the rows of the strip.
constexpr i32 kLeftCapU = 0, kBodyU = 32, kRightCapU = 64, kStripEndU = 96;
constexpr i32 kStripTop = 144, kStripBottom = 176;

Ptr<MenuListRecord> FindList(i32 id) {
  for (i32 p = 0; p < kMenuLists; ++p) {
    LoopHead();
    const Ptr<MenuListRecord> list = MenuListPool[p];
    if (list->in_use != 0 && list->id == id) return list;
  }
  return nullptr;
}

// The game's answer from where its scan stopped: 1 for a list in pool positions 0 to 3, and 0
// for one in position 4 as for none.
template <class Change>
i32 ChangeList(i32 id, Change change) {
  for (i32 p = 0; p < kMenuLists; ++p) {
    LoopHead();
    const Ptr<MenuListRecord> list = MenuListPool[p];
    if (list->in_use != 0 && list->id == id) {
      change(list);
      return p + 1 < kMenuLists ? 1 : 0;
    }
  }
  return 0;
}

// A count beyond the record's 12 bars would run on into the next record: the loops stop at 12.
u32 BarsOf(Ptr<MenuListRecord> list) {
  const u32 count = static_cast<u32>(list->count.Load());
  return count < kListEntries ? count : kListEntries;
}

void ReleaseList(Ptr<MenuListRecord> list) {
  const i32 slot = list->id;
  MenuSlotTables->updates[slot] = nullptr;
  MenuSlotTables->draws[slot] = nullptr;
  MenuSlotTables->finals[slot] = nullptr;
  list->in_use = 0;
}

void SetTexels(Ptr<MenuSpriteRecord> bar, i32 u0, i32 u1) {
  bar->u0 = u0, bar->v0 = kStripTop, bar->u1 = u1, bar->v1 = kStripBottom;
}

void DrawBarPiece(Ptr<MenuSpriteRecord> bar, F32 x0, F32 y0, F32 x1, F32 y1) {
  bar->x0 = x0, bar->y0 = y0, bar->x1 = x1, bar->y1 = y1;
  EmitSpritePacket(kBarTexture, bar, kCountTag);
}

}  // namespace

i32 InitMenuListPool::Body(Ptr<void> area) {
  const Ptr<MenuListRecord> first =
      Ptr<MenuListRecord>(RoundUpMultiple(area.address, kPoolAlignment));
  for (i32 p = 0; p < kMenuLists; ++p) {
    LoopHead();
    MenuListPool[p] = first + p;
    MenuListPool[p]->in_use = 0;
  }
  return kMenuLists * SizeOf<MenuListRecord>();
}

// The bars' bodies are laid out one step apart, with the two gaps in front of the bars they name;
// the caps are added when they are drawn. No free slot or no free record makes no list.
void CreateMenuList::Body(Ptr<MenuListParams> params) {
  const i32 slot = FindFreeMenuSlot(params->slot_request);
  if (slot < 0) return;
  Ptr<MenuListRecord> list = nullptr;
  for (i32 p = 0; p < kMenuLists && !list; ++p) {
    LoopHead();
    if (MenuListPool[p]->in_use == 0) list = MenuListPool[p];
  }
  if (!list) return;
  list->in_use = 1;
  list->id = slot;
  list->frames = 0;
  MenuSlotTables->updates[slot] = UpdateMenuList;
  MenuSlotTables->draws[slot] = DrawMenuList;
  MenuSlotTables->finals[slot] = FinishMenuList;

  list->hidden = 0;
  list->count = params->count;
  list->full_strength = 0;
  list->pulse_rising = 0;
  list->first_gap_index = params->first_gap_index;
  list->second_gap_index = params->second_gap_index;
  list->group = params->group;
  list->layout = params->layout;
  list->closing = 0;
  list->unk4BE = 0;
  list->fading_for_good = 0;
  list->done = 0;
  list->highlight_step = 32.0f;

  F32 offset = 0.0f;
  for (u32 j = 0; j < BarsOf(list); ++j) {
    LoopHead();
    list->lit[j] = 0;
    if (static_cast<i32>(j) == list->first_gap_index) offset = offset + params->first_gap;
    if (static_cast<i32>(j) == list->second_gap_index) offset = offset + params->second_gap;
    const Ptr<MenuSpriteRecord> bar = list->bars[j];
    if (list->layout == 0) {
      bar->x0 = offset + (params->left + kCapWidth);
      bar->y0 = params->top;
      bar->x1 = offset + (params->right - kCapWidth);
      bar->y1 = params->bottom;
    } else if (list->layout == 1) {
      bar->x0 = params->left + kCapWidth;
      bar->y0 = params->top + offset;
      bar->x1 = params->right - kCapWidth;
      bar->y1 = params->bottom + offset;
    }
    StartGlow(bar);
    SetTexels(bar, kBodyU, kRightCapU);
    offset = offset + params->step;
  }
  list->lit[0] = 1;
}

// The selected bar ramps up by the highlight step to full strength, then swings between 64 and
// 128 by the pulse step, falling first; the others fade by the highlight step and go unlit at 0.
// On a close, the fade-all latch, or while the leave request stands, every bar fades out, and the
// list is done in the first frame in which all of them end at 0.
void UpdateMenuList::Body(i32 id) {
  const Ptr<MenuListRecord> list = FindList(id);
  if (!list) return;
  if (MenuCursorTable[list->group] != list->last_selection) {
    list->full_strength = 0;
    list->pulse_rising = 0;
  }
  if (MenuFadeAllLists != 0) list->fading_for_good = 1;
  if (list->count != 0) {
    const F32 fade_step = MenuListFadeStep;
    const F32 pulse_step = MenuListPulseStep;
    u32 faded = 0;
    for (u32 j = 0; j < BarsOf(list); ++j) {
      LoopHead();
      const Ptr<F32> alpha = &list->bars[j]->alpha;
      const F32 a = *alpha;
      if (MenuLeaveRequest != 0 || list->fading_for_good != 0 || list->closing != 0) {
        const F32 next = a - fade_step;
        if (next > 0.0f) {
          *alpha = next;
        } else {
          *alpha = 0.0f;
          ++faded;
          if (faded >= BarsOf(list)) list->done = 1;
        }
      } else if (MenuCursorTable[list->group] == static_cast<i32>(j)) {
        list->lit[j] = 1;
        PulseGlow(alpha, &list->full_strength, &list->pulse_rising, list->highlight_step,
                  pulse_step);
      } else {
        const F32 next = a - list->highlight_step;
        if (next > 0.0f) {
          *alpha = next;
        } else {
          *alpha = 0.0f;
          list->lit[j] = 0;
        }
      }
    }
  }
  const u32 frames = list->frames;
  if (frames < kMaximumWindowAge) list->frames = frames + 1;
  list->last_selection = MenuCursorTable[list->group];
}

// Each lit bar: its body, then the caps outside its ends; a bar shorter than its caps is two
// halves meeting in its middle. The bar's own rectangles are lent to the pieces and given back.
void DrawMenuList::Body(i32 id) {
  const Ptr<MenuListRecord> list = FindList(id);
  if (!list || list->hidden != 0) return;
  EmitGsRegisterPacket(static_cast<u32>(gs::Reg::kTest_1), 0x30000,
                       static_cast<u32>(DmaTagId::kCall), 1);
  for (u32 j = 0; j < BarsOf(list); ++j) {
    LoopHead();
    if (list->lit[j] == 0) continue;
    const Ptr<MenuSpriteRecord> bar = list->bars[j];
    const F32 x0 = bar->x0, y0 = bar->y0, x1 = bar->x1, y1 = bar->y1;
    const F32 u0 = UnsignedToFloat(bar->u0), v0 = UnsignedToFloat(bar->v0);
    const F32 u1 = UnsignedToFloat(bar->u1), v1 = UnsignedToFloat(bar->v1);
    if (x1 - x0 < 0.0f) {
      const F64 sum = FloatToDouble(x0 + x1);
      const F64 half = DoubleMultiply(sum, F64::FromBits(kHalfBits));
      const F32 middle = DoubleToFloat(half);
      SetTexels(bar, kLeftCapU, kBodyU);
      DrawBarPiece(bar, x0 - kCapWidth, y0, middle, y1);
      SetTexels(bar, kRightCapU, kStripEndU);
      DrawBarPiece(bar, middle, y0, x1 + kCapWidth, y1);
    } else {
      EmitSpritePacket(kBarTexture, bar, kCountTag);
      SetTexels(bar, kLeftCapU, kBodyU);
      DrawBarPiece(bar, x0 - kCapWidth, y0, x0, y1);
      SetTexels(bar, kRightCapU, kStripEndU);
      DrawBarPiece(bar, x1, y0, x1 + kCapWidth, y1);
    }
    bar->x0 = x0, bar->y0 = y0, bar->x1 = x1, bar->y1 = y1;
    bar->u0 = static_cast<i32>(FloatToUInt(u0));
    bar->v0 = static_cast<i32>(FloatToUInt(v0));
    bar->u1 = static_cast<i32>(FloatToUInt(u1));
    bar->v1 = static_cast<i32>(FloatToUInt(v1));
  }
  EmitDmaRetTag();
}

void FinishMenuList::Body(i32 id) {
  const Ptr<MenuListRecord> list = FindList(id);
  if (list && list->done != 0) ReleaseList(list);
}

i32 CloseMenuList::Body(i32 id) {
  return ChangeList(id, [](Ptr<MenuListRecord> list) { list->closing = 1; });
}

i32 FindMenuList::Body(i32 id) { return FindList(id) ? 1 : -1; }

void DestroyMenuList::Body(i32 id) {
  if (const Ptr<MenuListRecord> list = FindList(id)) ReleaseList(list);
}

i32 HideMenuList::Body(i32 id) {
  return ChangeList(id, [](Ptr<MenuListRecord> list) { list->hidden = 1; });
}

i32 ShowMenuList::Body(i32 id) {
  return ChangeList(id, [](Ptr<MenuListRecord> list) { list->hidden = 0; });
}

}  // namespace lifted

// The colour component marker: a pulsing marker with an orange glow inside on the bar row of the
// component that the player changes. Up and Down restart the newly selected row and let the row
// left fade out; a close fades every row out and then takes the widget out of its slot.
#include "lifted/menu/colour_list/records.h"
#include "lifted/menu/colour_list/routines.h"
#include "lifted/menu/colour_list/widget_slots.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"

namespace lifted {
namespace {

using namespace colour_list;

constexpr u64 kUpOrDown = 0x10 | 0x40;

Ptr<ComponentMarkerBlock> Block() { return CurrentComponentMarker(); }

// The game's row loops test the count after each row, so a count of 0 runs none only because each
// loop is guarded by it first; this is that loop.
bool MoreRows(u32 i) { return i < Block()->row_count; }

void FillRowMarker(Ptr<MenuSpriteRecord> marker, Ptr<MenuListParams> params, F32 acc) {
  marker->u0 = 72;
  marker->v0 = 176;
  marker->u1 = 96;
  marker->v1 = 200;
  marker->x0 = params->left - 4.0f;
  marker->y0 = (params->top + acc) - 4.0f;
  marker->z0 = 1.0f;
  marker->x1 = 4.0f + params->right;
  marker->y1 = 4.0f + (params->bottom + acc);
  marker->z1 = 1.0f;
  marker->red = 128.0f;
  marker->green = 128.0f;
  marker->blue = 128.0f;
  marker->alpha = 0.0f;
  SetBlend(&marker->blend, &marker->blend_fix, kAdditive);
  marker->blended = 1;
}

// The selected row pulses between 32 and 128; its glow rises with the marker and then stays.
void Pulse(Ptr<ComponentMarkerBlock> block, u32 i) {
  const Ptr<MenuSpriteRecord> marker = block->row_markers + static_cast<i32>(i);
  const F32 a = marker->alpha;
  const F32 g = block->glow_alpha[i];
  block->visible[i] = 1;
  if (block->rising != 0) {
    const F32 rise = ComponentMarkerRiseStep;
    if (a + rise < 128.0f) {
      marker->alpha = a + rise;
      const F32 glow = g + rise;
      block->glow_alpha[i] = glow > 128.0f ? F32(128.0f) : glow;
    } else {
      block->glow_alpha[i] = 128.0f;
      marker->alpha = 128.0f;
      block->rising = 0;
    }
  } else {
    const F32 fall = ComponentMarkerFallStep;
    if (a - fall > 32.0f) {
      marker->alpha = a - fall;
    } else {
      marker->alpha = 32.0f;
      block->rising = 1;
    }
  }
}

// A row that lost the selection fades by its own steps; when either would end at 0 or below the
// row goes dark, glow and all.
void FadeDeselected(Ptr<ComponentMarkerBlock> block, u32 i) {
  const Ptr<MenuSpriteRecord> marker = block->row_markers + static_cast<i32>(i);
  const F32 a = marker->alpha;
  const F32 g = block->glow_alpha[i];
  if (a - block->marker_fade_step[i] > 0.0f && g - block->glow_fade_step[i] > 0.0f) {
    marker->alpha = a - block->marker_fade_step[i];
    block->glow_alpha[i] = g - block->glow_fade_step[i];
  } else {
    marker->alpha = 0.0f;
    block->glow_alpha[i] = 0.0f;
    block->visible[i] = 0;
  }
}

// The closing fade of one row: true when its glow is dark.
bool FadeClosing(Ptr<ComponentMarkerBlock> block, u32 i) {
  const Ptr<MenuSpriteRecord> marker = block->row_markers + static_cast<i32>(i);
  const F32 a = marker->alpha;
  const F32 g = block->glow_alpha[i];
  const F32 d = ComponentMarkerCloseStep;
  if (g - d > 0.0f) {
    const F32 lower = a - d;
    marker->alpha = lower < 0.0f ? F32(0.0f) : lower;
    block->glow_alpha[i] = g - d;
    return false;
  }
  marker->alpha = 0.0f;
  block->glow_alpha[i] = 0.0f;
  return true;
}

}  // namespace

// The record gives the rows' glow box, their step and count, and the slot. More rows than the
// block holds would write over its glow and state, so the count is kept to the block's ten.
void CreateColourComponentMarker::Body(Ptr<MenuListParams> params) {
  const i32 slot = FindFreeMenuSlot(params->slot_request);
  if (slot < 0 || slot >= kMenuSlots) return;
  const Ptr<ComponentMarkerBlock> block = Block();
  block->slot = slot;
  InstallWidget(slot, UpdateColourComponentMarker, DrawColourComponentMarker,
                FinishColourComponentMarker);
  block->previous_row = 0;
  const u32 count = static_cast<u32>(params->count.Load());
  block->row_count = count < kComponentMarkerRows ? count : kComponentMarkerRows;
  block->rising = 0;
  block->closing = 0;
  block->finished = 0;
  F32 acc = 0.0f;
  for (u32 i = 0; MoreRows(i); ++i) {
    LoopHead();
    block->visible[i] = 0;
    block->glow_alpha[i] = 0.0f;
    block->glow_fade_step[i] = 0.0f;
    block->marker_fade_step[i] = 0.0f;
    FillRowMarker(block->row_markers + static_cast<i32>(i), params, acc);
    acc = acc + params->step;
  }
  const Ptr<MenuSpriteRecord> glow = block->row_glow;
  CopyWidgetParams(glow, block->row_markers);
  glow->u0 = 48;
  glow->v0 = 144;
  glow->u1 = 64;
  glow->v1 = 160;
  glow->x0 = params->left;
  glow->x1 = params->right;
  glow->red = 255.0f;
  glow->green = 134.0f;
  glow->blue = 45.0f;
  glow->alpha = 128.0f;
  glow->blend_selectors = kBlended;
  block->visible[0] = 1;
}

// Up or Down restarts the selected row at 32, rising, and gives the row of the last update fade
// steps of a fifth of its alphas as they then stand; then the close request is latched.
void UpdateColourComponentMarker::Body(i32) {
  const Ptr<ComponentMarkerBlock> block = Block();
  if ((MenuInputBlock[0]->all & kUpOrDown) != 0) {
    block->rising = 1;
    const i32 s = ColourSettings->component;
    (block->row_markers + s)->alpha = 32.0f;
    block->glow_alpha[s] = 32.0f;
    const i32 p = block->previous_row;
    block->marker_fade_step[p] = (block->row_markers + p)->alpha / 5.0f;
    block->glow_fade_step[p] = block->glow_alpha[p] / 5.0f;
  }
  if (MenuFadeAllLists != 0) block->closing = 1;
  u32 dark = 0;
  for (u32 i = 0; MoreRows(i); ++i) {
    LoopHead();
    if (MenuLeaveRequest != 0 || block->closing != 0) {
      if (FadeClosing(block, i) && ++dark >= block->row_count) block->finished = 1;
    } else if (static_cast<u32>(ColourSettings->component.Load()) == i) {
      Pulse(block, i);
    } else {
      FadeDeselected(block, i);
    }
  }
  block->previous_row = static_cast<i8>(ColourSettings->component.Load());
}

// The glow is moved to each visible row, 4 inside its marker top and bottom, and drawn first.
void DrawColourComponentMarker::Body(i32) {
  const Ptr<ComponentMarkerBlock> block = Block();
  BeginSubChainDraw();
  for (u32 i = 0; MoreRows(i); ++i) {
    LoopHead();
    if (block->visible[i] == 0) continue;
    const Ptr<MenuSpriteRecord> marker = block->row_markers + static_cast<i32>(i);
    block->row_glow->y0 = marker->y0 + 4.0f;
    block->row_glow->y1 = marker->y1 - 4.0f;
    block->row_glow->alpha = block->glow_alpha[i];
    EmitSpritePacket(kGlowTexture, block->row_glow, kCntTag);
    EmitSpritePacket(kMarkerTexture, marker, kCntTag);
  }
  EndSubChainDraw();
}

void FinishColourComponentMarker::Body(i32) {
  if (Block()->finished != 0) RemoveWidget(Block()->slot);
}

}  // namespace lifted

// The swatch selection markers: for each of the five colours of a group, a marker over the upper
// left and one over the lower right corner of its swatch, each with an orange glow inside. The
// selected colour's markers pulse; those of a colour that lost the selection fade out.
#include "lifted/menu/colour_list/records.h"
#include "lifted/menu/colour_list/routines.h"
#include "lifted/menu/colour_list/widget_slots.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"

namespace lifted {
namespace {

using namespace colour_list;

constexpr i32 kSlot = 46;
constexpr u64 kChangeTrigger = 0x10000000;  // of the menu input doubleword
constexpr i32 kDarkAll = kColourSlots;

Ptr<SwatchMarkerBlock> Block() { return CurrentSwatchMarkers(); }

void SetTexels(Ptr<MenuSpriteRecord> sprite, i32 u0, i32 v0, i32 u1, i32 v1) {
  sprite->u0 = u0;
  sprite->v0 = v0;
  sprite->u1 = u1;
  sprite->v1 = v1;
}

void SetCorners(Ptr<MenuSpriteRecord> sprite, F32 x0, F32 y0, F32 x1, F32 y1) {
  sprite->x0 = x0;
  sprite->y0 = y0;
  sprite->x1 = x1;
  sprite->y1 = y1;
}

// The orange of a glow, opaque, blended normally; the rest is its marker's.
void MakeGlow(Ptr<MenuSpriteRecord> glow) {
  glow->red = 255.0f;
  glow->green = 134.0f;
  glow->blue = 45.0f;
  glow->alpha = 128.0f;
  glow->blend_selectors = kBlended;
}

// The upper marker of the colour whose swatch starts at x, added to the picture, dark at first.
void FillUpperMarker(Ptr<MenuSpriteRecord> marker, F32 x) {
  SetTexels(marker, 0, 200, 20, 220);
  SetCorners(marker, x - 4.0f, 348.0f, (x + 12.0f) + 4.0f, 368.0f);
  marker->z0 = 1.0f;
  marker->z1 = 1.0f;
  marker->red = 128.0f;
  marker->green = 128.0f;
  marker->blue = 128.0f;
  marker->alpha = 0.0f;
  SetBlend(&marker->blend, &marker->blend_fix, kAdditive);
  marker->blended = 1;
}

// The selected colour pulses between 32 and 128; its glow rises to 128 and stays.
void Pulse(Ptr<SwatchMarkerBlock> block, i32 j) {
  const Ptr<MenuSpriteRecord> marker = block->upper_markers + j;
  block->visible[j] = 1;
  if (block->rising != 0) {
    const F32 rise = SwatchMarkerRiseStep;
    const F32 a = marker->alpha + rise;
    if (a < 128.0f) {
      marker->alpha = a;
      const F32 glow = block->glow_alpha[j] + rise;
      block->glow_alpha[j] = glow > 128.0f ? F32(128.0f) : glow;
    } else {
      block->glow_alpha[j] = 128.0f;
      marker->alpha = 128.0f;
      block->rising = 0;
    }
  } else {
    const F32 a = marker->alpha - SwatchMarkerFallStep;
    if (a > 32.0f) {
      marker->alpha = a;
    } else {
      marker->alpha = 32.0f;
      block->rising = 1;
    }
  }
}

// A colour that lost the selection fades by its own steps and goes dark when a step would leave
// either alpha at 0 or below; its glow then keeps its value.
void FadeDeselected(Ptr<SwatchMarkerBlock> block, i32 j) {
  const Ptr<MenuSpriteRecord> marker = block->upper_markers + j;
  const F32 a = marker->alpha - block->marker_fade_step[j];
  if (a > 0.0f) {
    const F32 g = block->glow_alpha[j] - block->glow_fade_step[j];
    if (g > 0.0f) {
      marker->alpha = a;
      block->glow_alpha[j] = g;
      return;
    }
  }
  marker->alpha = 0.0f;
  block->visible[j] = 0;
}

// The closing fade of one colour: true when its glow is dark.
bool FadeClosing(Ptr<SwatchMarkerBlock> block, i32 j) {
  const Ptr<MenuSpriteRecord> marker = block->upper_markers + j;
  const F32 d = SwatchMarkerCloseStep;
  if (block->glow_alpha[j] - d > 0.0f) {
    const F32 a = marker->alpha - d;
    marker->alpha = a < 0.0f ? F32(0.0f) : a;
    block->glow_alpha[j] = block->glow_alpha[j] - d;
    return false;
  }
  marker->alpha = 0.0f;
  block->glow_alpha[j] = 0.0f;
  return true;
}

// The glow rides inside its marker, 4 in from each side.
void DrawWithGlow(Ptr<MenuSpriteRecord> glow, Ptr<MenuSpriteRecord> marker, F32 glow_alpha) {
  glow->x0 = marker->x0 + 4.0f;
  glow->x1 = marker->x1 - 4.0f;
  glow->alpha = glow_alpha;
  EmitSpritePacket(kGlowTexture, glow, kCntTag);
  EmitSpritePacket(kMarkerTexture, marker, kCntTag);
}

}  // namespace

Ptr<SwatchMarkerBlock> CreateSwatchMarkers::Body() {
  const i32 slot = FindFreeMenuSlot(kSlot);
  if (!InstallWidget(slot, UpdateSwatchMarkers, DrawSwatchMarkers, FinishSwatchMarkers)) {
    return Block();
  }
  const Ptr<SwatchMarkerBlock> block = Block();
  block->previous_index = 0;
  block->slot = slot;
  block->rising = 0;
  block->closing = 0;
  block->finished = 0;
  F32 x = 40.0f;
  for (i32 i = 0; i < kColourSlots; ++i) {
    LoopHead();
    block->visible[i] = 0;
    block->glow_alpha[i] = 0.0f;
    block->marker_fade_step[i] = 51.0f;
    block->glow_fade_step[i] = 51.0f;
    const Ptr<MenuSpriteRecord> upper = block->upper_markers + i;
    const Ptr<MenuSpriteRecord> lower = block->lower_markers + i;
    FillUpperMarker(upper, x);
    CopyWidgetParams(lower, upper);
    SetTexels(lower, 20, 200, 40, 220);
    SetCorners(lower, x + 40.0f, 380.0f, (x + 12.0f) + 40.0f, 392.0f);
    x = x + 56.0f;
  }
  CopyWidgetParams(block->upper_glow, block->upper_markers);
  SetTexels(block->upper_glow, 64, 144, 76, 156);
  SetCorners(block->upper_glow, 40.0f, 352.0f, 52.0f, 364.0f);
  MakeGlow(block->upper_glow);
  CopyWidgetParams(block->lower_glow, block->lower_markers);
  SetTexels(block->lower_glow, 76, 144, 88, 156);
  SetCorners(block->lower_glow, 80.0f, 380.0f, 92.0f, 392.0f);
  MakeGlow(block->lower_glow);
  block->visible[0] = 1;
  return block;
}

// The change trigger restarts the selected colour at 16, rising, and gives the colour of the last
// update fade steps of a fifth of its alphas as they then stand.
void UpdateSwatchMarkers::Body(i32) {
  const Ptr<SwatchMarkerBlock> block = Block();
  if (MenuFadeAllLists != 0) block->closing = 1;
  if ((MenuInputBlock[0]->all & kChangeTrigger) != 0) {
    block->rising = 1;
    const i32 s = ColourSettings->colour_slot;
    (block->upper_markers + s)->alpha = 16.0f;
    block->glow_alpha[s] = 16.0f;
    const i32 p = block->previous_index;
    block->marker_fade_step[p] = (block->upper_markers + p)->alpha / 5.0f;
    block->glow_fade_step[p] = block->glow_alpha[p] / 5.0f;
  }
  i32 dark = 0;
  for (i32 j = 0; j < kColourSlots; ++j) {
    LoopHead();
    if (MenuLeaveRequest != 0 || block->closing != 0) {
      if (FadeClosing(block, j) && ++dark == kDarkAll) block->finished = 1;
    } else if (ColourSettings->colour_slot == j) {
      Pulse(block, j);
    } else {
      FadeDeselected(block, j);
    }
  }
  block->previous_index = static_cast<i8>(ColourSettings->colour_slot.Load());
}

// The lower marker takes the upper one's place 40 right and 28 down, and its alpha.
void DrawSwatchMarkers::Body(i32) {
  const Ptr<SwatchMarkerBlock> block = Block();
  BeginSubChainDraw();
  for (i32 i = 0; i < kColourSlots; ++i) {
    LoopHead();
    if (block->visible[i] == 0) continue;
    const Ptr<MenuSpriteRecord> upper = block->upper_markers + i;
    const Ptr<MenuSpriteRecord> lower = block->lower_markers + i;
    DrawWithGlow(block->upper_glow, upper, block->glow_alpha[i]);
    lower->x0 = upper->x0 + 40.0f;
    lower->y0 = upper->y0 + 28.0f;
    lower->x1 = upper->x1 + 40.0f;
    lower->y1 = upper->y1 + 28.0f;
    lower->alpha = upper->alpha;
    DrawWithGlow(block->lower_glow, lower, block->glow_alpha[i]);
  }
  EndSubChainDraw();
}

void FinishSwatchMarkers::Body(i32) {
  if (Block()->finished != 0) RemoveWidget(Block()->slot);
}

}  // namespace lifted

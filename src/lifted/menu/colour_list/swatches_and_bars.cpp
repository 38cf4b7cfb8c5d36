// Two widgets of the colour editor that fade in after they are made and out when the screen
// closes: the row of five swatches of the edited group, each tinted with its colour, and the three
// bars whose lengths are the components of the edited colour.
#include "lifted/menu/colour_list/records.h"
#include "lifted/menu/colour_list/routines.h"
#include "lifted/menu/colour_list/widget_slots.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"

namespace lifted {
namespace {

using namespace colour_list;

constexpr i32 kSwatchRowSlot = 321;
constexpr i32 kBarsSlot = 50;
constexpr i32 kSwatchTexture = 1;

Ptr<SwatchRowBlock> Row() { return CurrentSwatchRow(); }
Ptr<ComponentBarsBlock> Bars() { return CurrentComponentBars(); }

// The fade while neither request is seen: up to 128 and no further.
F32 FadedIn(F32 alpha, F32 step) {
  const F32 a = alpha + step;
  return a < 128.0f ? a : F32(128.0f);
}

}  // namespace

void CreateColourSwatchRow::Body() {
  const i32 slot = FindFreeMenuSlot(kSwatchRowSlot);
  if (!InstallWidget(slot, UpdateColourSwatchRow, DrawColourSwatchRow, FinishColourSwatchRow)) {
    return;
  }
  const Ptr<SwatchRowBlock> row = Row();
  row->slot = slot;
  row->group = ShownGroup(ColourSettings->part_cursor);
  row->u0 = 5;
  row->v0 = 117;
  row->u1 = 55;
  row->v1 = 127;
  row->x0 = 48.0f;
  row->y0 = 360.0f;
  row->z0 = 1.0f;
  row->x1 = 84.0f;
  row->y1 = 384.0f;
  row->z1 = 1.0f;
  row->red = 220.0f;
  row->green = 220.0f;
  row->blue = 220.0f;
  row->alpha = 0.0f;
  SetBlend(&row->blend, &row->blend_fix, kBlended);
  row->blended = 1;
  row->closing = 0;
  row->finished = 0;
}

// The close request latches; the fade request only holds while it is set.
void UpdateColourSwatchRow::Body(i32) {
  const Ptr<SwatchRowBlock> row = Row();
  if (MenuFadeAllLists != 0) row->closing = 1;
  if (MenuLeaveRequest == 0 && row->closing == 0) {
    row->alpha = FadedIn(row->alpha, SwatchRowFadeInStep);
    return;
  }
  const F32 a = row->alpha - SwatchRowFadeOutStep;
  if (a > 0.0f) {
    row->alpha = a;
  } else {
    row->alpha = 0.0f;
    row->finished = 1;
  }
}

// One sprite for each colour, 56 apart, in the colour scaled; the record's edges are put back.
void DrawColourSwatchRow::Body(i32) {
  const Ptr<SwatchRowBlock> row = Row();
  BeginSubChainDraw();
  const F32 x0 = row->x0, x1 = row->x1;
  const F32 scale = SwatchColourScale;
  for (i32 i = 0; i < kColourSlots; ++i) {
    LoopHead();
    const i32 group = row->group;
    row->red = ToFloat(*ColourSettings->values->At(group, i, 0)) * scale;
    row->green = ToFloat(*ColourSettings->values->At(group, i, 1)) * scale;
    row->blue = ToFloat(*ColourSettings->values->At(group, i, 2)) * scale;
    EmitSpritePacket(kSwatchTexture, row, kCntTag);
    row->x0 = row->x0 + 56.0f;
    row->x1 = row->x1 + 56.0f;
  }
  row->x0 = x0;
  row->x1 = x1;
  EndSubChainDraw();
}

void FinishColourSwatchRow::Body(i32) {
  if (Row()->finished != 0) RemoveWidget(Row()->slot);
}

void CreateColourComponentBars::Body() {
  const i32 slot = FindFreeMenuSlot(kBarsSlot);
  if (!InstallWidget(slot, UpdateColourComponentBars, DrawColourComponentBars,
                     FinishColourComponentBars)) {
    return;
  }
  const Ptr<ComponentBarsBlock> bars = Bars();
  bars->slot = slot;
  bars->group = ShownGroup(ColourSettings->part_cursor);
  bars->x0 = 64.0f;
  bars->y0 = ComponentBarsTop;
  bars->z0 = 1.0f;
  bars->x1 = 0.0f;
  bars->y1 = 308.0f;
  bars->z1 = 1.0f;
  bars->left_alpha = 0.0f;
  bars->right_alpha = 0.0f;
  SetBlend(&bars->blend, &bars->blend_fix, kBlended);
  bars->u0 = 5;
  bars->v0 = 117;
  bars->u1 = 55;
  bars->v1 = 127;
  bars->blended = 1;
  // Deep hues at the bars' left ends, lighter ones at their right.
  bars->palette[0]->Set(245.0f, 9.0f, 23.0f);
  bars->palette[1]->Set(8.0f, 163.0f, 79.0f);
  bars->palette[2]->Set(49.0f, 26.0f, 212.0f);
  bars->palette[3]->Set(249.0f, 131.0f, 26.0f);
  bars->palette[4]->Set(139.0f, 210.0f, 66.0f);
  bars->palette[5]->Set(37.0f, 117.0f, 217.0f);
  bars->closing = 0;
  bars->finished = 0;
}

// The left alpha decides; the right one moves by the same steps, so the two stay equal.
void UpdateColourComponentBars::Body(i32) {
  const Ptr<ComponentBarsBlock> bars = Bars();
  if (MenuFadeAllLists != 0) bars->closing = 1;
  if (MenuLeaveRequest == 0 && bars->closing == 0) {
    const F32 step = ComponentBarsFadeInStep;
    if (bars->left_alpha + step < 128.0f) {
      bars->left_alpha = bars->left_alpha + step;
      bars->right_alpha = bars->right_alpha + step;
    } else {
      bars->left_alpha = 128.0f;
      bars->right_alpha = 128.0f;
    }
    return;
  }
  const F32 step = ComponentBarsFadeOutStep;
  if (bars->left_alpha - step > 0.0f) {
    bars->left_alpha = bars->left_alpha - step;
    bars->right_alpha = bars->right_alpha - step;
  } else {
    bars->right_alpha = 0.0f;
    bars->finished = 1;
    bars->left_alpha = 0.0f;
  }
}

// Bar i runs from 64 to 64 plus component i of the edited colour, 16 below the one before.
void DrawColourComponentBars::Body(i32) {
  const Ptr<ComponentBarsBlock> bars = Bars();
  BeginSubChainDraw();
  const F32 y0 = bars->y0, y1 = bars->y1;
  for (i32 i = 0; i < kColourComponents; ++i) {
    LoopHead();
    const i32 slot = ColourSettings->colour_slot;
    const i32 value = *ColourSettings->values->At(bars->group, slot, i);
    bars->x1 = 64.0f + ToFloat(value);
    const Ptr<Vec4> left = bars->palette + i;
    const Ptr<Vec4> right = bars->palette + (i + 3);
    bars->left_colour[0] = left->x;
    bars->left_colour[1] = left->y;
    bars->left_colour[2] = left->z;
    bars->right_colour[0] = right->x;
    bars->right_colour[1] = right->y;
    bars->right_colour[2] = right->z;
    EmitGradientQuadPacket(kSwatchTexture, bars, kCntTag);
    bars->y0 = bars->y0 + 16.0f;
    bars->y1 = bars->y1 + 16.0f;
  }
  bars->y0 = y0;
  bars->y1 = y1;
  EndSubChainDraw();
}

void FinishColourComponentBars::Body(i32) {
  if (Bars()->finished != 0) RemoveWidget(Bars()->slot);
}

}  // namespace lifted

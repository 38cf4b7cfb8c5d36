// The gradient bar: a quad over a strip of a menu texture, its left and right edges in their own
// colours. It opens sideways from its centre, standing tall at first and settling to its height,
// while both colours fade in; while the menu closes it collapses to its middle line, spreading
// sideways, and its left colour fades out, after which it is freed.
#include "lifted/kit/packet.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"

namespace lifted {

namespace {

enum BlendMode : i8 { kNormalBlend = 0, kAdditiveBlend = 1, kSubtractiveBlend = 2 };
constexpr i8 kInsetModes = 5;

Ptr<MenuGradientBar> FindBar(i32 id) {
  for (i32 i = 0; i < kGradientBars; ++i) {
    LoopHead();
    const Ptr<MenuGradientBar> bar = MenuGradientBarPool[i];
    if (bar->in_use != 0 && bar->id == id) return bar;
  }
  return nullptr;
}

void ReleaseBar(Ptr<MenuGradientBar> bar) {
  const i32 slot = bar->id;
  MenuSlotTables->updates[slot] = nullptr;
  MenuSlotTables->draws[slot] = nullptr;
  MenuSlotTables->finals[slot] = nullptr;
  bar->in_use = 0;
}

// One 2-bit selector field of the ALPHA image, the others kept.
void SetSelector(Ptr<MenuQuadParams> quad, u32 field, u64 value) {
  const u32 shift = 2 * field;
  quad->blend = (quad->blend & ~(u64{3} << shift)) | value << shift;
}

void OpenStep(Ptr<MenuGradientBar> bar) {
  const Ptr<MenuQuadParams> quad = bar->quad;
  const F32 step = bar->opening_step;
  bar->spread = bar->spread + step;
  const F32 left = quad->x0 - step;
  if (bar->target_left < left) {
    quad->x0 = left;
    bar->overshoot = bar->easing / bar->spread;
    quad->y0 = bar->target_top - bar->overshoot;
  } else {
    quad->x0 = bar->target_left;
    quad->y0 = bar->target_top;
  }
  const F32 right = quad->x1 + step;
  if (right < bar->target_right) {
    quad->x1 = right;
    bar->overshoot = bar->easing / bar->spread;
    quad->y1 = bar->target_bottom + bar->overshoot;
  } else {
    quad->x1 = bar->target_right;
    quad->y1 = bar->target_bottom;
  }
  const F32 left_alpha = quad->left_alpha + bar->left_alpha_step;
  quad->left_alpha =
      bar->left_target_alpha > left_alpha ? left_alpha : bar->left_target_alpha.Load();
  const F32 right_alpha = quad->right_alpha + bar->right_alpha_step;
  quad->right_alpha =
      bar->right_target_alpha > right_alpha ? right_alpha : bar->right_target_alpha.Load();
}

// The right colour keeps its alpha while the bar closes.
void CloseStep(Ptr<MenuGradientBar> bar) {
  const Ptr<MenuQuadParams> quad = bar->quad;
  const u32 frames = bar->closing_frames;
  if (frames == 0) {
    bar->spread = 0.0f;
    bar->collapse_speed = 0.0f;
    bar->closing_line = (bar->target_top + bar->target_bottom) * 0.5f;
  }
  bar->closing_frames = frames + 1;
  const F32 square = UnsignedToFloat((frames + 2) * (frames + 2));
  const F32 collapse = bar->collapse_speed + GradientBarCollapseStep;
  const F32 spread = bar->spread + square * GradientBarSpreadFactor;
  bar->collapse_speed = collapse;
  bar->spread = spread;
  quad->x0 = quad->x0 - spread;
  const F32 top = quad->y0 + collapse;
  quad->y0 = top < bar->closing_line ? top : bar->closing_line.Load();
  quad->x1 = quad->x1 + bar->spread;
  const F32 bottom = quad->y1 - bar->collapse_speed;
  quad->y1 = bar->closing_line < bottom ? bottom : bar->closing_line.Load();
  const F32 alpha = quad->left_alpha - GradientBarFadeStep;
  if (alpha > 0.0f) {
    quad->left_alpha = alpha;
  } else {
    quad->left_alpha = 0.0f;
    bar->released = 1;
  }
}

}  // namespace

i32 InitMenuGradientBarPool::Body(Ptr<MenuGradientBar> area) {
  for (i32 i = 0; i < kGradientBars; ++i) {
    LoopHead();
    MenuGradientBarPool[i] = area + i;
    MenuGradientBarPool[i]->in_use = 0;
  }
  return kGradientBars * SizeOf<MenuGradientBar>();
}

// The bar starts as a line at the centre of its rectangle, both colours unlit; v1 is left holding
// the record. No free slot or no free record makes no bar and answers -1.
i32 CreateMenuGradientBar::Body(Ptr<MenuGradientBarParams> params) {
  const i32 slot = FindFreeMenuSlot(params->slot_request);
  if (slot < 0) return -1;
  Ptr<MenuGradientBar> bar = nullptr;
  for (i32 i = 0; i < kGradientBars && !bar; ++i) {
    LoopHead();
    if (MenuGradientBarPool[i]->in_use == 0) bar = MenuGradientBarPool[i];
  }
  if (!bar) return -1;
  bar->in_use = 1;
  MenuSlotTables->updates[slot] = UpdateMenuGradientBar;
  bar->id = slot;
  MenuSlotTables->draws[slot] = DrawMenuGradientBar;
  MenuSlotTables->finals[slot] = FinishMenuGradientBar;

  bar->unk97 = 0;
  bar->texture = params->texture;
  bar->frames = 0;
  bar->unk98 = 0;
  bar->closing_frames = 0;
  bar->inset_mode = static_cast<u8>(params->inset_mode);
  bar->spread = 0.0f;
  bar->unk9B = params->unk48;
  bar->closes = 1;
  bar->unk94 = 1;
  bar->unk88 = 0;
  bar->unk8C = params->unk4C;
  bar->hidden = 0;
  bar->released = 0;
  for (i32 c = 0; c < 3; ++c) bar->left_colour[c] = params->left_colour[c];
  bar->unk90 = params->unk58;
  bar->left_target_alpha = params->left_alpha;
  for (i32 c = 0; c < 3; ++c) bar->right_colour[c] = params->right_colour[c];
  bar->close_requested = 0;
  bar->right_target_alpha = params->right_alpha;
  bar->unk9C = 0;

  const i8 inset_mode = params->inset_mode;
  if (inset_mode >= 0 && inset_mode < kInsetModes) {
    bar->right_inset = 0.0f;
    bar->left_inset = 0.0f;
  }
  bar->target_left = params->left + bar->left_inset;
  bar->target_top = params->top;
  bar->target_right = params->right - bar->right_inset;
  bar->target_bottom = params->bottom;
  bar->lit_steps[0] = (240.0f - bar->left_colour[0]) * 0.25f;
  bar->lit_steps[1] = (110.0f - bar->left_colour[1]) * 0.25f;
  bar->lit_steps[2] = (15.0f - bar->left_colour[2]) * 0.25f;
  const F32 half = (bar->target_right - bar->target_left) * 0.5f;
  const F32 centre = (bar->target_left + bar->target_right) * 0.5f;
  bar->left_alpha_step = bar->left_target_alpha / params->fade_frames;
  bar->right_alpha_step = bar->right_target_alpha / params->fade_frames;
  bar->opening_step = half / (params->fade_frames + 1.0f);

  const Ptr<MenuQuadParams> quad = bar->quad;
  quad->x0 = centre;
  quad->x1 = centre;
  bar->easing = bar->opening_step * params->easing_factor;
  quad->y0 = params->top;
  quad->y1 = params->bottom;
  quad->z0 = 1.0f;
  quad->blended = 1;
  quad->z1 = 1.0f;
  for (i32 c = 0; c < 3; ++c) quad->left_colour[c] = bar->left_colour[c];
  for (i32 c = 0; c < 3; ++c) quad->right_colour[c] = bar->right_colour[c];
  quad->left_alpha = 0.0f;
  quad->right_alpha = 0.0f;

  // Selector fields A, B, C, D: 0, 2, 0, 1 adds the colour by its alpha; 2, 0, 0, 1 takes it
  // away; 0, 1, 0, 1 blends it over what is there. Another mode leaves the image as it was.
  const i8 mode = params->blend_mode;
  if (mode <= kSubtractiveBlend) {
    const u64 a = mode == kSubtractiveBlend ? 2 : 0;
    const u64 b = mode == kAdditiveBlend ? 2 : mode == kSubtractiveBlend ? 0 : 1;
    SetSelector(quad, 0, a);
    SetSelector(quad, 1, b);
    SetSelector(quad, 2, 0);
    SetSelector(quad, 3, 1);
    quad->blend_fix = 0;
  }
  quad->v1 = 127;
  quad->u0 = 5;
  quad->v0 = 117;
  quad->u1 = 55;
  RunningContext().SetWord(reg::v1, bar.address);
  return slot;
}

void UpdateMenuGradientBar::Body(i32 id) {
  const Ptr<MenuGradientBar> bar = FindBar(id);
  if (!bar) return;
  if (MenuLeaveRequest != 0 || bar->close_requested != 0) {
    if (bar->closes != 0) CloseStep(bar);
  } else {
    OpenStep(bar);
  }
  const u32 frames = bar->frames;
  if (frames < kMaximumWindowAge) bar->frames = frames + 1;
}

void DrawMenuGradientBar::Body(i32 id) {
  const Ptr<MenuGradientBar> bar = FindBar(id);
  if (!bar || bar->hidden != 0) return;
  EmitGsRegisterPacket(static_cast<u32>(gs::Reg::kTest_1), 0x30000,
                       static_cast<u32>(DmaTagId::kCall), 1);
  EmitGradientQuadPacket(static_cast<i32>(bar->texture.Load()), bar->quad,
                         static_cast<u32>(DmaTagId::kCnt));
  EmitDmaRetTag();
}

void FinishMenuGradientBar::Body(i32 id) {
  const Ptr<MenuGradientBar> bar = FindBar(id);
  if (bar && bar->released != 0) ReleaseBar(bar);
}

void DestroyMenuGradientBar::Body(i32 id) {
  if (const Ptr<MenuGradientBar> bar = FindBar(id)) ReleaseBar(bar);
}

}  // namespace lifted

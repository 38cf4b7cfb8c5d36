// The bordered and the alternative window styles, made from their parameters. Both live, close and
// are freed as the standard window does.
#include "lifted/library/soft_float/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/widgets/windows.h"

namespace lifted {

using namespace menu_widgets;

namespace {

constexpr u8 kBorderedLayout = 2;  // the one style with caps and texels of its own

u32 Texel(F32 value) { return FloatToUInt(value); }

}  // namespace

// Like the standard window, inset by one line at the top and bottom for the border strips. No free
// slot or no free record makes no window and answers -1.
i32 CreateBorderedWindow::Body(Ptr<MenuWindowParams> params) {
  const i32 slot = FindFreeMenuSlot(params->slot_request);
  if (slot < 0) return -1;
  const Ptr<MenuWindowRecord> window = TakeFreeWindow();
  if (!window) return -1;
  window->id = slot;
  MenuSlotTables->updates[slot] = UpdateBorderedWindow;
  MenuSlotTables->draws[slot] = MenuBorderedWindow;
  window->texture = params->texture;
  MenuSlotTables->finals[slot] = FinishMenuWindow.As<void(i32)>();

  window->age = 0;
  window->closing_frames = 0;
  window->style = static_cast<u8>(params->style);
  window->spread = 0.0f;
  window->item = static_cast<i8>(params->item);
  window->highlight_group = params->highlight_group;
  window->unk133 = params->extra;
  window->finished = 0;
  for (i32 channel = 0; channel < 3; ++channel) {
    window->base_colour[channel] = params->colour[channel];
  }
  window->close_requested = 0;
  window->target_alpha = params->alpha;

  // Another style keeps the record's last cap widths and texels.
  if (static_cast<u8>(params->style) == kBorderedLayout) {
    window->left_cap_width = params->left_cap_width;
    window->right_cap_width = params->right_cap_width;
  }
  const F32 left = params->left + window->left_cap_width;
  window->target_left = left;
  const F32 top = params->top + 1.0f;
  window->target_top = top;
  const F32 right = params->right - window->right_cap_width;
  window->target_right = right;
  const F32 bottom = params->bottom - 1.0f;
  window->target_bottom = bottom;
  window->highlight_steps[0] = (240.0f - window->base_colour[0]) * 0.25f;
  window->highlight_steps[1] = (110.0f - window->base_colour[1]) * 0.25f;
  window->highlight_steps[2] = (15.0f - window->base_colour[2]) * 0.25f;
  window->fade_step = window->target_alpha / params->opening_frames;
  const F32 half = (right - left) * 0.5f;
  window->opening_step = half / (params->opening_frames + 1.0f);
  window->excess_numerator = window->opening_step * params->opening_factor;
  StartMiddleAsLine(window, (left + right) * 0.5f, top, bottom);
  CopyMiddleToCaps(window);

  if (static_cast<u8>(params->style) == kBorderedLayout) {
    // The right cap's texels are as wide as the right cap, unlike the standard window's band.
    const Ptr<MenuSpriteRecord> left_cap = window->left_cap;
    const Ptr<MenuSpriteRecord> middle = window->middle;
    const Ptr<MenuSpriteRecord> right_cap = window->right_cap;
    left_cap->u0 = 0;
    left_cap->v0 = Texel(params->top_row_offset + 112.0f);
    left_cap->u1 = Texel(window->left_cap_width);
    left_cap->v1 = Texel(params->bottom_row_offset + 144.0f);
    middle->u0 = Texel(window->left_cap_width);
    middle->v0 = Texel(params->top_row_offset + 112.0f);
    middle->u1 = Texel(96.0f - window->right_cap_width);
    middle->v1 = Texel(params->bottom_row_offset + 144.0f);
    right_cap->u0 = Texel(96.0f - window->right_cap_width);
    right_cap->v0 = Texel(params->top_row_offset + 112.0f);
    right_cap->u1 = 96;
    right_cap->v1 = Texel(params->bottom_row_offset + 144.0f);
  }
  return slot;
}

// The texture rectangle of the parameters is split at the cap widths. No free slot or no free
// record makes no window and answers -1.
i32 CreateAltWindow::Body(Ptr<AltWindowParams> params) {
  const i32 slot = FindFreeMenuSlot(params->slot_request);
  if (slot < 0) return -1;
  const Ptr<MenuWindowRecord> window = TakeFreeWindow();
  if (!window) return -1;
  MenuSlotTables->updates[slot] = UpdateAltWindow;
  window->id = slot;
  MenuSlotTables->draws[slot] = MenuAltWindow;
  MenuSlotTables->finals[slot] = FinishMenuWindow.As<void(i32)>();

  window->finished = 0;
  window->spread = 0.0f;
  window->texture = params->texture;
  window->base_colour[0] = params->colour[0];
  window->age = 0;
  window->closing_frames = 0;
  window->base_colour[1] = params->colour[1];
  window->base_colour[2] = params->colour[2];
  window->close_requested = 0;
  window->target_alpha = params->alpha;
  window->unk136 = 0;
  window->left_cap_width = params->left_cap_width;
  window->right_cap_width = params->right_cap_width;

  const F32 left = params->left + params->left_cap_width;
  window->target_left = left;
  window->target_top = params->top;
  const F32 right = params->right - params->right_cap_width;
  window->target_right = right;
  window->target_bottom = params->bottom;
  const F32 half = (right - left) * 0.5f;
  const F32 centre = (left + right) * 0.5f;
  window->fade_step = window->target_alpha / params->opening_frames;
  window->opening_step = half / (params->opening_frames + 1.0f);
  window->excess_numerator = window->opening_step * params->opening_factor;
  StartMiddleAsLine(window, centre, params->top, params->bottom);
  CopyMiddleToCaps(window);

  const Ptr<MenuSpriteRecord> left_cap = window->left_cap;
  const Ptr<MenuSpriteRecord> middle = window->middle;
  const Ptr<MenuSpriteRecord> right_cap = window->right_cap;
  left_cap->u0 = Texel(params->u0);
  left_cap->v0 = Texel(params->v0);
  left_cap->u1 = Texel(params->u0 + window->left_cap_width);
  left_cap->v1 = Texel(params->v1);
  middle->u0 = Texel(params->u0 + window->left_cap_width);
  middle->v0 = Texel(params->v0);
  middle->u1 = Texel(params->u1 - window->right_cap_width);
  middle->v1 = Texel(params->v1);
  right_cap->u0 = Texel(params->u1 - window->right_cap_width);
  right_cap->v0 = Texel(params->v0);
  right_cap->u1 = Texel(params->u1);
  right_cap->v1 = Texel(params->v1);
  return slot;
}

}  // namespace lifted

// The standard window: made from a screen's parameters, with its sprites' texels taken from one of
// five bands of the menu texture.
#include "lifted/library/soft_float/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/widgets/windows.h"

namespace lifted {

using namespace menu_widgets;

namespace {

// Where each style's layout begins in CreateMenuWindow, as the style table names them.
enum StyleLayout : u32 {
  kLayoutA = 0x1C8998,
  kLayoutB = 0x1C89E4,
  kLayoutC = 0x1C8A34,
  kLayoutD = 0x1C8ACC,
  kLayoutE = 0x1C8B40,
};
constexpr i32 kStyles = 5;

void SetTexels(Ptr<MenuSpriteRecord> piece, i32 u0, i32 v0, i32 u1, i32 v1) {
  piece->u0 = u0, piece->v0 = v0, piece->u1 = u1, piece->v1 = v1;
}

i32 Texel(F32 value) { return static_cast<i32>(FloatToUInt(value)); }

// A band of rows from `top` to `bottom`, split into the three pieces at two columns.
void SetBand(Ptr<MenuWindowRecord> window, i32 start, i32 left_split, i32 right_split, i32 end,
             i32 top, i32 bottom) {
  SetTexels(window->left_cap, start, top, left_split, bottom);
  SetTexels(window->middle, left_split, top, right_split, bottom);
  SetTexels(window->right_cap, right_split, top, end, bottom);
}

}  // namespace

// The game used the slot without a test, and a full pool's search ended on the word after the
// table: with no free slot or no free record this makes no window and answers -1.
i32 CreateMenuWindow::Body(Ptr<MenuWindowParams> params) {
  const i32 slot = FindFreeMenuSlot(params->slot_request);
  if (slot < 0) return -1;
  const Ptr<MenuWindowRecord> window = TakeFreeWindow();
  if (!window) return -1;
  MenuSlotTables->updates[slot] = UpdateMenuWindow;
  window->id = slot;
  MenuSlotTables->draws[slot] = Menu3SliceWindow;
  MenuSlotTables->finals[slot] = FinishMenuWindow.As<void(i32)>();  // its result goes unread

  window->follows_cursor = 0;
  window->texture = params->texture;
  window->age = 0;
  window->unk132 = 0;
  window->closing_frames = 0;
  window->style = static_cast<u8>(params->style);
  window->spread = 0.0f;
  window->item = static_cast<i8>(params->item);
  window->visible = 1;
  window->close_mode = 1;
  window->unk116 = 0;
  window->highlight_group = params->highlight_group;
  window->hidden = 0;
  window->finished = 0;
  for (i32 channel = 0; channel < 3; ++channel) {
    window->base_colour[channel] = params->colour[channel];
  }
  window->cursor_entry = params->cursor_entry;
  window->close_requested = 0;
  window->target_alpha = params->alpha;
  window->unk136 = 0;

  // Another style keeps the cap widths, and below the texels, of the record's last window.
  const i8 style = params->style;
  if (style >= 0 && style < kStyles) {
    window->left_cap_width = params->left_cap_width;
    window->right_cap_width = params->right_cap_width;
  }
  const F32 left = params->left + window->left_cap_width;
  window->target_left = left;
  window->target_top = params->top;
  const F32 right = params->right - window->right_cap_width;
  window->target_right = right;
  window->target_bottom = params->bottom;
  window->highlight_steps[0] = (240.0f - window->base_colour[0]) * 0.25f;
  window->highlight_steps[1] = (110.0f - window->base_colour[1]) * 0.25f;
  window->highlight_steps[2] = (15.0f - window->base_colour[2]) * 0.25f;
  window->fade_step = window->target_alpha / params->opening_frames;
  const F32 step = (right - left) * 0.5f / (params->opening_frames + 1.0f);
  window->opening_step = step;
  window->excess_numerator = step * params->opening_factor;

  StartMiddleAsLine(window, (left + right) * 0.5f, params->top, params->bottom);
  CopyMiddleToCaps(window);

  if (style < 0 || style >= kStyles) return slot;
  const F32 left_width = window->left_cap_width;
  const F32 right_width = window->right_cap_width;
  switch (const u32 layout = WindowStyleLayouts[style]) {
    case kLayoutA: {
      const i32 left_split = Texel(left_width);
      SetBand(window, 0, left_split, Texel(96.0f - right_width), 96, 72, 88);
      break;
    }
    case kLayoutB: {
      const i32 left_split = Texel(left_width);
      SetBand(window, 0, left_split, Texel(96.0f - right_width), 96, 88, 112);
      break;
    }
    case kLayoutC: {
      // The right cap's texels are as wide as the left cap's, whatever its own width.
      const i32 top = Texel(params->top_row_offset + 112.0f);
      const i32 left_split = Texel(left_width);
      const i32 bottom = Texel(params->bottom_row_offset + 144.0f);
      SetBand(window, 0, left_split, Texel(96.0f - left_width), 96, top, bottom);
      break;
    }
    case kLayoutD: {
      const i32 left_split = Texel(left_width + 128.0f);
      SetBand(window, 128, left_split, Texel(224.0f - right_width), 224, 168, 224);
      break;
    }
    case kLayoutE: {
      const i32 left_split = Texel(left_width + 128.0f);
      SetBand(window, 128, left_split, Texel(180.0f - right_width), 180, 128, 168);
      break;
    }
    default: return Self.JumpTo(layout, params);
  }
  return slot;
}

// The copy starts in its source's state, closing or hidden alike, and is always a standard window.
// A missing source, no free slot or a full pool make nothing and answer -1, where the game copied
// from or onto the word after the pool's table, or wrote in front of the slot tables.
i32 DuplicateMenuWindow::Body(i32 source_id, i32 slot_request) {
  const Ptr<MenuWindowRecord> source = FindWindow(source_id);
  const i32 slot = FindFreeMenuSlot(slot_request);
  if (!source || slot < 0) return -1;
  const Ptr<MenuWindowRecord> copy = TakeFreeWindow();
  if (!copy) return -1;
  RegisterWindowSlot(slot, UpdateMenuWindow, Menu3SliceWindow, FinishMenuWindow.As<void(i32)>());
  MoveRecord<MenuWindowRecord>(copy, source);
  copy->id = slot;
  return slot;
}

}  // namespace lifted

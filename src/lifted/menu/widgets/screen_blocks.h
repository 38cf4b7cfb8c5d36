// How the screens with teal windows fill their windows' parameter blocks: caps of 16, opening in
// five steps, the teal or the dark teal colour, opaque, the first texture.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/menu/widgets/records.h"

namespace lifted {

struct ScreenWindowBlock {
  F32 left, top, right, bottom;
  bool dark;  // (2, 99, 119) rather than (5, 125, 150)
  F32 band_u, band_v;
  i32 item, follow, slot, group;
  i8 style;
};

inline void FillScreenWindow(Ptr<MenuWindowParams> block, const ScreenWindowBlock& window) {
  block->left = window.left;
  block->top = window.top;
  block->right = window.right;
  block->bottom = window.bottom;
  block->left_cap_width = 16.0f;
  block->right_cap_width = 16.0f;
  block->opening_frames = 5.0f;
  block->opening_factor = 50.0f;
  block->colour[0] = window.dark ? F32(2.0f) : F32(5.0f);
  block->colour[1] = window.dark ? F32(99.0f) : F32(125.0f);
  block->colour[2] = window.dark ? F32(119.0f) : F32(150.0f);
  block->alpha = 128.0f;
  block->top_row_offset = window.band_u;
  block->bottom_row_offset = window.band_v;
  block->item_word = window.item;
  block->highlight_group = window.follow;
  block->slot_request = window.slot;
  block->texture = 1;
  block->cursor_entry = window.group;
  block->style = window.style;
  block->extra = 0xFF;
}

// A window that shows a rectangle of a texture, opening in five steps, opaque.
inline void FillScreenAltWindow(Ptr<AltWindowParams> block, const F32 (&box)[4], const F32 (&uv)[4],
                                const F32 (&colour)[3], i32 slot, i32 texture) {
  block->left = box[0];
  block->top = box[1];
  block->right = box[2];
  block->bottom = box[3];
  block->left_cap_width = 16.0f;
  block->right_cap_width = 16.0f;
  block->u0 = uv[0];
  block->v0 = uv[1];
  block->u1 = uv[2];
  block->v1 = uv[3];
  block->opening_frames = 5.0f;
  block->opening_factor = 50.0f;
  block->colour[0] = colour[0];
  block->colour[1] = colour[1];
  block->colour[2] = colour[2];
  block->alpha = 128.0f;
  block->unk40 = F32::FromBits(0);
  block->unk44 = F32::FromBits(0);
  block->slot_request = slot;
  block->texture = texture;
}

}  // namespace lifted
